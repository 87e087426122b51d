-- The cash office of the sample shop.

insert into caformapag (ccodformpa, cdetformpa)
values ('01', 'Efectivo'), ('02', 'Cheque'), ('03', 'Tarjeta de débito'), ('04', 'Tarjeta de crédito');
update bainstbanc set cctabancar = '100-01-000123-4', cescogeban = 'S' where ccodibanca = '0001';
