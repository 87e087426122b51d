-- Bus tickets: a carrier with two routes and their schedules, a non-member customer, and one ticket register that
-- sells in cash, by cheque and on the associates' credit.
insert into cocatalogo (ccuentacon, cdescripci, crangocont, ccodmoneda, cauxiliarc)
values ('2-01-01-003', 'Cuentas por pagar a transportistas', 'P', '001', 'S'),
       ('4-01-01-003', 'Ventas de pasajes', 'I', '001', 'S');
insert into cotipasien (ctipasient, cdesasien, nconsecuti, cutilconta) values ('PAS', 'Pasajes de autobús', 1, 'S');

insert into fpparametr (nnumdocume, ctipasient, ccodconcep, cvalidispo, cvalifecha, cimptiquet)
values (1, 'PAS', 'FACT', 'S', 'S', 'S');

insert into asdepartam (cinstdepto, cnombdepto)
values ('0001', 'Producción'), ('0002', 'Administración'), ('0003', 'Transporte');
update asmaestras set cinstdepto = '0001';

insert into fpemptrans (cidempresa, cdeempresa, ccuentacon)
values ('TRANSVA', 'Transportes del Valle S.A.', '2-01-01-003');
insert into fprutas (cidruta, cderuta, cidempresa, nprecioaso, npreciotro, npreciocos, ccuentacon, npasajeros,
                     crutahabil)
values ('CARSJO', 'CARTAGO - SAN JOSÉ', 'TRANSVA', 650, 900, 500, '4-01-01-003', 45, 'S'),
       ('CARPAR', 'CARTAGO - PARAÍSO', 'TRANSVA', 400, 550, 300, '4-01-01-003', 30, 'S');
insert into fphorarios (cidhorario, cdehorario, choraentra, chorasale)
values ('DIURNO', 'Turno diurno', '07:00', '16:00'), ('NOCHE', 'Turno de noche', '22:00', '06:00');
insert into fpclientes (cidcliente, cdecliente, cinstdepto) values ('C-2001', 'PATRICIA VARGAS ROJAS', '0003');

insert into fpcajas (ccodigocaj, cnombrecaj, ccodigousu, ccodigous1) values ('0005', 'Pasajes', 'ADMIN', 'CAJERA');
insert into fpparacaja (ccodigocaj, ccodmoneda, ccuentacon, ccuentaefe, creimprime)
values ('0005', '001', '1-01-01-001', '1-01-01-003', 'S');
insert into fppagoxcaj (ccodigocaj, ccodformpa) values ('0005', '01'), ('0005', '02'), ('0005', '99');
insert into fplineaxca (ccodigocaj, ccodigolin) values ('0005', '01');
