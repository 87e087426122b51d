-- The restaurant: its supplies, recipe categories, menu types, recipes with their sale codes, and a daily menu.
-- Loaded before the stock, so that the supplies get their opening stock as every product does.

insert into inunidades (cunimedida, cnomunidad, cnombcorto, nvalordefe, cunidhacie)
values ('0015', 'Gramo', 'GR', 1, 'g'), ('0016', 'Mililitro', 'ML', 1, 'mL');
-- A kilogram holds a thousand grams, and a litre a thousand millilitres.
insert into inconvunid (cllaveconv, cunimedida, cunimedid1, nconversio)
values ('00020015', '0002', '0015', 1000), ('00030016', '0003', '0016', 1000);

insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, ccodprovee, nimpuestos, ccodtarimp, nprecioven,
                        npreciouni, ccodmoneda, cpermventa, cmaneexist, dfechaprod)
values ('000000000000101', 'PECHUGA DE POLLO POR KILO', '0001', '0002', '0001', 0, '01', 3750, 3000, '001', 'N', 'S',
        current_date - 90),
       ('000000000000102', 'ACEITE VEGETAL POR LITRO', '0002', '0003', '0001', 13, '08', 2250, 1800, '001', 'N', 'S',
        current_date - 90),
       ('000000000000103', 'TORTILLAS POR DOCENA', '0001', '0005', '0001', 0, '01', 1500, 1200, '001', 'N', 'S',
        current_date - 90);

insert into facatrecet (cidcatrece, cdecatrece, ccuentacon, nindiccatg)
values ('PLA', 'Platos fuertes', '4-01-01-001', 1), ('BEB', 'Bebidas', '4-01-01-001', 2), ('ENT', 'Entradas', '', 3);

insert into fatipomenu (cidmenu, cdemenu) values ('ALMUERZO', 'Almuerzo ejecutivo'), ('DESAYUNO', 'Desayuno');

-- Chicken in grams, oil in millilitres and tortillas by the unit, from products kept by the kilo, the litre and the
-- dozen: 600 + 90 + 300 = 990 a plate.
insert into farecetas (cidreceta, cdereceta, cidcatrece, nutilidad, nincrement, nprecioven, nrecalcula, cpreparaci,
                       ncantporc, nporcestan, cmetodcocc, dfechacrea)
values ('PLA001', 'POLLO A LA PLANCHA CON TORTILLAS', 'PLA', 50, 10, 1500, 1, 'Sazonar y asar la pechuga.', 1, 1,
        'PLANCHA', current_date - 30),
       ('BEB001', 'REFRESCO NATURAL', 'BEB', 100, 10, 600, 0, 'Licuar la fruta con agua.', 1, 1, 'LICUADO',
        current_date - 30);
insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot, dfechacrea)
values ('PLA001', '000000000000101', 200, '0015', 3000, 600, current_date - 30),
       ('PLA001', '000000000000102', 50, '0016', 1800, 90, current_date - 30),
       ('PLA001', '000000000000103', 3, '0001', 1200, 300, current_date - 30),
       ('BEB001', '007441000000017', 0.25, '0001', 1120, 280, current_date - 30);
insert into fainfnurec (cidreceta, cdescrnutr, nporcnutri)
values ('PLA001', 'PROTEÍNA', 35), ('PLA001', 'CARBOHIDRATOS', 40), ('BEB001', 'VITAMINA C', 20);
insert into facodventa (cidventa, ctipoprodu, cidreceta) values ('PL01', 'RE', 'PLA001'), ('BE01', 'RE', 'BEB001');
-- Water is sold as it comes.
insert into facodventa (cidventa, ctipoprodu, cnumproduc, nactivo, nindiccdve)
values ('AGUA', 'IN', '007441000000018', 1, 1);

insert into famenusoda (cidmenu, dfechamenu, cobservaci) values ('ALMUERZO', current_date, 'Menú de la casa');
insert into fadetamenu (nidmenu, cidreceta, ncantidad, npreciouni, ncostounit, nvendido)
values (1, 'PLA001', 40, 1500, 990, 0), (1, 'BEB001', 60, 600, 280, 0);
