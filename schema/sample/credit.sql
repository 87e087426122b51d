insert into crparametr (nconsecope) values (1);
insert into crcodlinea (ccodigolin, cdetalleli, cligafactu, ccodmoneda, nmontomaxi, nplaminfin, nplamaxfin, nnumcreaut,
                        cmodcalcin, nddiasbase, ccuentacxc, ccuentinte)
values ('01', 'Compras en el comisariato', 'S', '001', 300000, 15, 360, 1, 'CN', 1, '1-01-03-003', '4-02-01-001'),
       ('02', 'Electrodomésticos', 'S', '001', 1000000, 30, 720, 3, 'CN', 1, '1-01-03-003', '4-02-01-001');
insert into falineaxca (ccodigocaj, ccodigolin) select ccodigocaj, ccodigolin from facajas, crcodlinea;

-- Line 01 charges 18% whatever the term; line 02 goes by the amount.
update crcodlinea set ndispxsala = 20, ccapacpago = 'S', nporccapag = 30, cpagsalbru = 'B';
update crcodlinea set ctasarefer = 'P', nmontomini = 10000 where ccodigolin = '02';
insert into crtipotasa (ccodigolin, nrangoinic, nrangofina, ntasarefer, ntasamargi, ntasainter, ccoditaint)
values ('01', 0, 9999, 15, 3, 18, '0001'),
       ('02', 0, 500000, 18, 6, 24, '0002'), ('02', 500000.01, 99999999, 18, 3, 21, '0003');
insert into facapapago (ndiasminim, ndiasmaxim, nporcentaj) values (0, 365, 20), (366, 1825, 30), (1826, 18250, 40);

-- The concept of the notes that extend and reduce loans.
insert into crconcepto (ccodconcep, cdetaconce, cnormaglob, nconsecnom) values ('FACT', 'Facturación', 'S', 1);
insert into caaboxconc (ccodtipabo, ccodconcep) values ('0012', 'FACT'), ('0013', 'FACT');
update faparametr set ccodconcep = 'FACT';

-- Every associate has compulsory savings, which back credit, and Christmas savings, which can pay an invoice.
-- That gives associate 1001 an available credit of 200,000 on line 01: 80% of 127,500 and 20% of a net 490,000.
insert into deparamgen (nconsecut1, nconsecut2) values (1, 1);
insert into decdeducci (ccoddeducc, cdesdeducc, cutilfactu, caceegreso, caceingres, ccodmoneda, ccuentacon, cutilcuota,
                        cdispocred, ndispgloba)
values ('0001', 'Ahorro obligatorio', 'N', 'N', 'S', '001', '2-01-03-001', 'S', 'S', 100),
       ('0002', 'Ahorro navideño', 'S', 'S', 'S', '001', '2-01-03-001', 'S', 'N', 0);
insert into detipmovim (ccodmovimi, cnombretip, coperadora, cutilconse, nnumconsec, cnumeconse)
values ('0001', 'Aporte', '+', 'N', 0, 'nconsecut1'), ('0002', 'Retiro por compra', '-', 'S', 1, '');
insert into dederemovi (ccoddeducc, ccodmovimi) values ('0001', '0001'), ('0002', '0001'), ('0002', '0002');
insert into dededucaso (cidasociad, ccoddeducc, cnumdeducc, nmtoprinci, nmtocuotas)
select cidasociad, '0001', '001', 127500 * (cast(cidasociad as integer) - 1000), 15000 from asmaestras
where cidasociad between '1001' and '1012'
union all
select cidasociad, '0002', '001', 60000, 5000 from asmaestras where cidasociad between '1001' and '1012';
insert into crdispxlin (ccodigolin, cproductos, npordispon) values ('01', '0001', 80), ('02', '0001', 100);
insert into faprodxcaj (ccodigocaj, ccoddeducc) select ccodigocaj, '0002' from facajas;

-- The same associates and one line in the older suite.
insert into pm30.masoc01 (cta, nombre, codigo, fecha, aaporte, aahorro, salario, direccion, nivel, "in")
select cidasociad, cnombrecom, ccedulasoc, dfechainga, 100000, 100000, nsalarioas, cdireccaso, 1, 'Q' from asmaestras;
insert into pm30.mlinea01 (codigo, tipo, nivar, plazo, taza, tipotasa, tinte, prioridad)
values ('01', 'Compras en el comisariato', 'S', 12, 1.5, 'Q', 'S', '1');
insert into fagrupolin (ccodigolin, nmontomaxi, nmtoaporte, nmtoahorro, cutilsaldo) values ('01', 300000, 50, 100, 'S');
insert into faperixlin (ccodigolin, nlimitemin, nlimitemax, nmtomaximo) values ('01', 0, 90, 25000), ('01', 91, 180, 50000);
