-- What the sample company's sales need besides the registers: more payment forms and goods sold on consignment.

-- Company vouchers, taken like cash; and a payment charged to an account that the cashier chooses.
insert into faformapag (ccodformpa, cdetformpa, cdetacorto, cutilcajas, cformefect, ccuentacon, cpermimodi)
values ('40', 'Vale de la empresa', 'Vale', 'S', 'N', '', 'N'),
       ('77', 'Cargo a cuenta contable', 'Cuenta', 'S', 'N', '6-01-01-001', 'S');
insert into fapagoxcaj (ccodigocaj, ccodformpa) select ccodigocaj, f.ccodformpa from facajas, faformapag f
where f.ccodformpa in ('40', '77');

-- Goods charged to a supplier, who then issues the customer's bus tickets against the invoice: the main register only.
insert into faformapag (ccodformpa, cdetformpa, cdetacorto, cutilcajas, cformefect, ccuentacon, cpermimodi)
values ('05', 'Cargo a proveedor', 'Proveedor', 'S', 'N', '', 'N');
insert into fapagoxcaj (ccodigocaj, ccodformpa) values ('0001', '05');

-- Crafts that Lácteos del Volcán leaves on consignment: each sale owes the supplier its price less the tax.
insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, ccodprovee, nimpuestos, ccodtarimp, nprecioven,
                        npreciouni, nmtoutilid, ctipvaluac, ccodmoneda, cpermventa, cgeneracxp, dfechaprod)
values ('000000000000003', 'CANASTA ARTESANAL EN CONSIGNACIÓN', '0005', '0001', '0002', 13, '08', 8000, 6000, 0, 'P',
        '001', 'S', 'S', current_date - 90);
insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci, nminexiste, nmaxexiste)
values ('0001', '000000000000003', '0001', 20, 2, 40);
update inproducto set nexistenci = 20 where cnumproduc = '000000000000003';
insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega,
                        npreciouni, npreciotot, nexistdesp, npreciodes, cdescripci, ccodigousu)
values ('000000000000003', '0001', '0004', 'AJ', 'AJ000400000000001', current_date - 30, 20, '0001', 6000, 120000, 20,
        6000, 'Inventario inicial', 'ADMIN');

-- Discount sources to which credit invoices are ceded; the last one is no longer offered.
insert into seclientes (ccodclient, ccompania, cactivocli)
values ('0001', 'Financiera Cartago S.A.', 'S'), ('0002', 'Banco del Valle', 'S'), ('0003', 'Factoreo Antiguo', 'N');
