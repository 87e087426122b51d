-- The restaurant: its supplies, recipe categories, menu types, recipes with their sale codes, and a daily menu.
-- Loaded before the stock, so that the supplies get their opening stock as every product does.

insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, ccodprovee, nimpuestos, ccodtarimp, nprecioven,
                        npreciouni, ccodmoneda, cpermventa, cmaneexist, dfechaprod)
values ('000000000000101', 'HUEVOS POR CAJA', '0001', '0004', '0001', 0, '01', 6000, 4800, '001', 'N', 'S',
        current_date - 90),
       ('000000000000102', 'ACEITE VEGETAL POR LITRO', '0002', '0003', '0001', 13, '08', 2250, 1800, '001', 'N', 'S',
        current_date - 90),
       ('000000000000103', 'TORTILLAS POR CAJA', '0001', '0004', '0001', 0, '01', 3000, 2400, '001', 'N', 'S',
        current_date - 90);

insert into facatrecet (cidcatrece, cdecatrece, ccuentacon, nindiccatg)
values ('PLA', 'Platos fuertes', '4-01-01-001', 1), ('BEB', 'Bebidas', '4-01-01-001', 2), ('ENT', 'Entradas', '', 3);

insert into fatipomenu (cidmenu, cdemenu) values ('ALMUERZO', 'Almuerzo ejecutivo'), ('DESAYUNO', 'Desayuno');

-- Eggs by the unit and tortillas by the dozen from boxes, and oil by the litre: 600 + 90 + 1200 = 1890 a plate.
insert into farecetas (cidreceta, cdereceta, cidcatrece, nutilidad, nincrement, nprecioven, nrecalcula, cpreparaci,
                       ncantporc, nporcestan, cmetodcocc, dfechacrea)
values ('PLA001', 'HUEVOS RANCHEROS CON TORTILLAS', 'PLA', 50, 10, 2800, 1, 'Freír los huevos y bañar en salsa.', 1,
        1, 'FRITO', current_date - 30),
       ('BEB001', 'REFRESCO NATURAL', 'BEB', 100, 10, 600, 0, 'Licuar la fruta con agua.', 1, 1, 'LICUADO',
        current_date - 30);
insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot, dfechacrea)
values ('PLA001', '000000000000101', 3, '0001', 4800, 600, current_date - 30),
       ('PLA001', '000000000000102', 0.05, '0003', 1800, 90, current_date - 30),
       ('PLA001', '000000000000103', 1, '0005', 2400, 1200, current_date - 30),
       ('BEB001', '007441000000017', 0.25, '0001', 1120, 280, current_date - 30);
insert into fainfnurec (cidreceta, cdescrnutr, nporcnutri)
values ('PLA001', 'PROTEÍNA', 35), ('PLA001', 'CARBOHIDRATOS', 40), ('BEB001', 'VITAMINA C', 20);
insert into facodventa (cidventa, ctipoprodu, cidreceta) values ('PL01', 'RE', 'PLA001'), ('BE01', 'RE', 'BEB001');
-- Water is sold as it comes.
insert into facodventa (cidventa, ctipoprodu, cnumproduc, nactivo, nindiccdve)
values ('AGUA', 'IN', '007441000000018', 1, 1);

insert into famenusoda (cidmenu, dfechamenu, cobservaci) values ('ALMUERZO', current_date, 'Menú de la casa');
insert into fadetamenu (nidmenu, cidreceta, ncantidad, npreciouni, ncostounit, nvendido)
values (1, 'PLA001', 40, 2800, 1890, 0), (1, 'BEB001', 60, 600, 280, 0);
