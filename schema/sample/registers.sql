insert into faparametr (ctipasifac, cmoviventa, cmovidevol, ccuentacon, ncierredia, nplazo)
values ('FAC', '0002', '0003', '6-01-01-005', 5, 30);
insert into faparamet2 default values;

insert into faformapag (ccodformpa, cdetformpa, cdetacorto, cutilcajas, cformefect, ccuentacon)
values ('01', 'Efectivo', 'Efectivo', 'S', 'S', ''), ('02', 'Cheque', 'Cheque', 'S', 'N', ''),
       ('03', 'Tarjeta de débito', 'T. débito', 'S', 'N', ''), ('04', 'Tarjeta de crédito', 'T. crédito', 'S', 'N', ''),
       ('50', 'Saldo a favor', 'Saldo a favor', 'S', 'N', ''), ('51', 'Cuenta contable', 'Cuenta', 'S', 'N', '6-01-01-001'),
       ('98', 'Deducción de planilla', 'Deducción', 'S', 'N', ''), ('99', 'Crédito', 'Crédito', 'S', 'N', '');

insert into faencimpre (cconsforma, cdetaforma, cformacons, ccomproban, cpredeterm, ccortar, ntotalines, ndetalines)
values ('0001', 'Factura gráfica', 'G', '', 'S', 'N', 66, 200),
       ('0002', 'Tiquete de 40 columnas', 'C', 'COMPROBANTE', 'N', 'S', 66, 200);

insert into facajas (ccodigocaj, cnombrecaj, ccodigousu, cusuasuper, nconsfactu, ctipasifac, cpermidesc, cautosave,
                     cselecimpr, csiempimpr)
values ('0001', 'Caja principal', 'ADMIN', 'ADMIN', 1, 'FAC', 'S', 'S', 'S', 'S'),
       ('0002', 'Caja rápida', 'CAJERA', 'ADMIN', 1, 'FAC', 'S', 'S', 'S', 'S');
insert into faparacaja (ccodigocaj, ccodmoneda, cconsforma, ccuentacon, ccuentaefe, cventacred, cmuessalef, ctipodelec,
                        ctiasidepo)
select ccodigocaj, ccodmoneda, ccodigocaj, '1-01-01-' || ccodmoneda, '1-01-01-003', 'S', 'S', '04', 'DEP'
from facajas, comoneda;
insert into fapagoxcaj (ccodigocaj, ccodformpa) select ccodigocaj, ccodformpa from facajas, faformapag;
insert into fabodexcaj (ccodigocaj, ccodbodega) values ('0001', '0001'), ('0001', '0002'), ('0002', '0001');
insert into faderanufa (ccodigocaj, ccodigousu) select ccodigocaj, 'ADMIN' from facajas;
