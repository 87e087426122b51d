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

insert into faencimpre (cconsforma, cdetaforma, cformacons, creporte, ccomproban, ntotalines, ndetalines, nlongprodu)
values ('0003', 'Factura preimpresa (matriz de punto)', 'M', 'FAREFACTUR.FRX', 'COMPROBANTE', 33, 12, 28);
insert into fadetimpre (cconsforma, cparametro, cnombparam, nrowparame, ncolparame, cusanegrit)
select '0003', *
from (values ('01', 'Día del mes', 4, 62, 'N'), ('02', 'Mes', 4, 66, 'N'), ('03', 'Año', 4, 70, 'N'),
             ('04', 'No. Factura', 2, 62, 'S'), ('05', 'ID Cliente', 5, 2, 'N'), ('06', 'Nombre del Cliente', 6, 2, 'S'),
             ('07', 'ID Vendedor', 6, 62, 'N'), ('08', 'Observaciones', 30, 2, 'N'), ('09', 'Cantidad', 11, 1, 'N'),
             ('10', 'Nombre del producto', 11, 22, 'N'), ('11', 'ID Producto', 11, 12, 'N'),
             ('12', 'Unidad de medida', 0, 0, 'N'), ('13', 'Precio unitario', 11, 51, 'N'),
             ('14', 'Total del producto', 11, 66, 'N'), ('15', 'Subtotal general', 25, 66, 'N'),
             ('16', 'Total del descuento', 26, 66, 'N'), ('17', 'Total de impuestos', 27, 66, 'N'),
             ('18', 'Total de la factura', 28, 66, 'S'), ('19', 'Financiamiento', 25, 2, 'N'), ('20', 'Plazo', 26, 2, 'N'),
             ('21', 'Cuota', 27, 2, 'N'), ('22', 'No. Operación', 28, 2, 'N'), ('23', 'Dirección del Cliente', 7, 2, 'N'),
             ('24', 'Teléfono', 8, 2, 'N'), ('25', 'Condiciones de Pago', 8, 62, 'N')) as positions;
-- The other formats have their fields too, unplaced.
insert into fadetimpre (cconsforma, cparametro, cnombparam)
select f.cconsforma, d.cparametro, d.cnombparam from faencimpre f, fadetimpre d where f.cconsforma <> '0003';
-- A void's voucher looks for a format with a placed field: the invoice number stands first on every format.
update fadetimpre set nrowparame = 1, ncolparame = 1 where cconsforma in ('0001', '0002') and cparametro = '04';

insert into fatextopro (cobligapro, ctextgaran)
values ('El proveedor se compromete a mantener los precios y las cantidades de esta proforma por treinta días.',
        'Garantía de un año contra defectos de fabricación.');
insert into fasubvenci (ccodsubven, cdessubven, ctipoperac, nnumeveces, nporcinter, nporccontr, ccuentacon)
values ('0001', 'Almuerzo diario', 'N', 22, 0, 0, '6-01-01-001'), ('0002', 'Soda, parcial', 'P', 0, 50, 25, '6-01-01-001');
insert into fasubasoci (cidasociad, ccodsubven, nmtosubven) select min(cidasociad), '0001', 1500 from asmaestras;
