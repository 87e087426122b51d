-- The accounting period that the sample company keeps open.
insert into coparaespe (dfechainic, dfechafina) values ('2026-01-01', '2026-12-31 23:59:59');

-- What a void gives back to a savings product is a movement of its own type.
insert into detipmovim (ccodmovimi, cnombretip, coperadora, cutilconse, nnumconsec, cnumeconse)
values ('0003', 'Anulación de compra', '+', 'S', 1, '');
insert into dederemovi (ccoddeducc, ccodmovimi) values ('0002', '0003');
update faparametr set ccodmovimi = '0003';
