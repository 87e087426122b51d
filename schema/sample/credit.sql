insert into crparametr (nconsecope) values (1);
insert into crcodlinea (ccodigolin, cdetalleli, cligafactu, ccodmoneda, nmontomaxi, nplaminfin, nplamaxfin, nnumcreaut,
                        cmodcalcin, nddiasbase, ccuentacxc, ccuentinte)
values ('01', 'Compras en el comisariato', 'S', '001', 300000, 15, 360, 1, 'CN', 1, '1-01-03-003', '4-02-01-001'),
       ('02', 'Electrodomésticos', 'S', '001', 1000000, 30, 720, 3, 'CN', 1, '1-01-03-003', '4-02-01-001');
insert into falineaxca (ccodigocaj, ccodigolin) select ccodigocaj, ccodigolin from facajas, crcodlinea;
