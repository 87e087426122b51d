insert into inunihacie (cunidhacie, cnombunime)
values ('Unid', 'Unidad'), ('kg', 'Kilogramo'), ('L', 'Litro'), ('Sp', 'Servicios profesionales');
insert into inunidades (cunimedida, cnomunidad, cnombcorto, nvalordefe, cunidhacie)
values ('0001', 'Unidad', 'UND', 1, 'Unid'), ('0002', 'Kilogramo', 'KG', 1, 'kg'), ('0003', 'Litro', 'LT', 1, 'L'),
       ('0004', 'Caja', 'CAJA', 1, 'Unid'), ('0005', 'Docena', 'DOC', 1, 'Unid');
insert into intipclien (ccodtipcli, cnomtipcli) values ('0001', 'Asociados'), ('0002', 'Público general');
insert into intarimpue (ccodtarimp, cdescripta, nporcentaj) values ('01', 'Exento', 0), ('08', 'Tarifa general', 13);

insert into incateprod (ccateprodu, cdesccateg, nimpuestos, ccodtarimp, ccuentauti, ccuentacos, ccuentaimp, ccuentadev,
                        ccuentades, ccuentaing, ccuentagas, ccuentadep, ccuentaiva)
select code, name, tax, case tax when 0 then '01' else '08' end,
       case name when 'Servicios' then '4-01-01-002' else '4-01-01-001' end, '5-01-01-001', '2-01-02-001',
       '4-01-02-002', '4-01-02-001', '4-02-01-003', '6-01-01-003', '4-02-01-004', '1-01-05-001'
from (values ('0001', 'Canasta básica', 0), ('0002', 'Abarrotes', 13), ('0003', 'Bebidas', 13),
             ('0004', 'Limpieza y cuidado personal', 13), ('0005', 'Hogar', 13), ('0006', 'Servicios', 13))
     as c (code, name, tax);

-- Forty articles in five brands. Product n has the bar code 7441000000000 + n; the first forty are the articles in
-- this order, and the valuations go round: 1 "P", 2 "C", 3 "F", 4 "L". The cost is four fifths of the price.
insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, ccodprovee, nimpuestos, ccodtarimp, nprecioven,
                        npreciouni, nmtoutilid, ctipvaluac, ccodmoneda, cpermventa, cmarcaprod, dfechaprod)
select lpad(cast(7441000000000 + n as text), 15, '0'), article || ' ' || brand, c.ccateprodu, '0001',
       case c.ccateprodu when '0003' then '0002' when '0005' then '0003' else '0001' end, c.nimpuestos, c.ccodtarimp,
       price + (b - 1) * 100, (price + (b - 1) * 100) * 0.8, 25, (array['P', 'C', 'F', 'L'])[(n - 1) % 4 + 1], '001',
       'S', brand, current_date - 90
from unnest(array['ARROZ PRECOCIDO 1 KG', 'FRIJOLES NEGROS 900 G', 'AZÚCAR BLANCA 2 KG', 'LECHE ENTERA 1 L',
                  'SAL REFINADA 500 G', 'HARINA DE MAÍZ 1 KG', 'ACEITE DE SOYA 900 ML', 'HUEVOS 15 UNIDADES',
                  'CAFÉ MOLIDO 500 G', 'ATÚN EN ACEITE 160 G', 'GALLETAS DE VAINILLA', 'SALSA DE TOMATE 400 G',
                  'MAYONESA 400 G', 'CEREAL DE MAÍZ 500 G', 'JALEA DE PIÑA 300 G', 'ESPAGUETI 250 G',
                  'JUGO DE NARANJA 1 L', 'AGUA MINERAL 600 ML', 'REFRESCO DE COLA 2 L', 'TÉ FRÍO 500 ML',
                  'YOGUR DE FRESA 750 ML', 'SIROPE 750 ML', 'NÉCTAR DE MANGO 330 ML', 'CHOCOLATE LÍQUIDO 250 ML',
                  'DETERGENTE 1 KG', 'JABÓN DE BAÑO', 'CLORO 1 L', 'PAPEL HIGIÉNICO 4 ROLLOS',
                  'CHAMPÚ 400 ML', 'PASTA DENTAL 100 ML', 'LAVAPLATOS 425 G', 'DESINFECTANTE 900 ML',
                  'SARTÉN 24 CM', 'BOMBILLO LED 9 W', 'PAÑO DE COCINA', 'OLLA ARROCERA',
                  'CAFETERA 12 TAZAS', 'LICUADORA', 'JUEGO DE SÁBANAS', 'VENTILADOR DE MESA'],
            array[1000, 1500, 1600, 900, 400, 1200, 1800, 2000, 3000, 1200, 800, 1000, 1500, 2500, 1100, 500,
                  1400, 600, 1700, 800, 1900, 1300, 500, 600, 2200, 700, 900, 1800, 3200, 1500, 1100, 1300,
                  9000, 1500, 1200, 20000, 18000, 25000, 15000, 22000]) with ordinality as a (article, price, place)
cross join unnest(array['EL VALLE', 'DOÑA INÉS', 'MONTE ALTO', 'LA CARRETA', 'SOL TICO']) with ordinality as m (brand, b)
cross join lateral (select (b - 1) * 40 + place as n) as numbered
join incateprod c on c.ccateprodu = '000' || (place - 1) / 8 + 1;

-- Product 1 is sold by weight; product 2 is a service, without stock and with a free price.
insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, ccodprovee, nimpuestos, ccodtarimp, nprecioven,
                        npreciouni, ccodmoneda, cpermventa, cdecimales, cmaneexist, cproesserv, cmodipreci, dfechaprod)
values ('000000000000001', 'QUESO FRESCO POR KILO', '0001', '0002', '0002', 0, '01', 4000, 3200, '001', 'S', 'S', 'S',
        'N', 'N', current_date - 90),
       ('000000000000002', 'ENTREGA A DOMICILIO', '0006', '0001', '0001', 13, '08', 2000, 0, '001', 'S', 'N', 'N',
        'S', 'S', current_date - 90);

insert into inactiecon (ccodacteco, cdescactec)
values ('523101', 'Venta al por menor en supermercados'), ('552004', 'Servicio de entrega a domicilio');
update incateprod set ccodacteco = case ccateprodu when '0006' then '552004' else '523101' end;

insert into incatgener (ccodigocat, cdescripci) values ('ALIM', 'Alimentos'), ('HOGA', 'Hogar y limpieza');
insert into incatxgene (ccateprodu, ccodigocat)
values ('0001', 'ALIM'), ('0002', 'ALIM'), ('0003', 'ALIM'), ('0004', 'HOGA'), ('0005', 'HOGA');

-- A box holds two dozen, and a dozen twelve units.
insert into inconvunid (cllaveconv, cunimedida, cunimedid1, nconversio)
values ('00040001', '0004', '0001', 24), ('00040005', '0004', '0005', 2), ('00050001', '0005', '0001', 12);

insert into intipclien (ccodtipcli, cnomtipcli) values ('0003', 'Mayoristas');

-- Products that keep stock have limits, as their stock rows do.
update inproducto set nminexiste = 10, nmaxexiste = 200 where cmaneexist = 'S';

insert into trtipopera (ccodoperac, cdesoperac, ctipformul)
values ('01', 'Ventas locales', 'D-154'), ('02', 'Ventas a instituciones exentas', 'D-154'),
       ('03', 'Exportaciones', 'D-154'), ('99', 'Otras operaciones', 'XXXXX');
insert into intipopera (cnumproduc, ccodoperac)
select cnumproduc, '01' from inproducto where ccateprodu <> '0006';

insert into inestatusv (ccodstatve, cdescripci) values ('0001', 'Venta normal'), ('0002', 'Liquidación');
insert into inestatusc (ccodstatco, cdescripci) values ('0001', 'Compra normal'), ('0002', 'Compra suspendida');
insert into inestatusr (ccodstatro, cdescripci, nrangoinic, nrangofina)
values ('0001', 'Alta rotación', 6, 9999), ('0002', 'Baja rotación', 0, 5.999);
insert into inrotcompr (ccodcompra, cdescripci) values ('0001', 'Compras de abarrotes'), ('0002', 'Compras de hogar');
insert into infamiprod (ccodfamili, ccateprodu, cdescripci)
values ('ELEC', '0005', 'Electrodomésticos'), ('COCI', '0005', 'Cocina'), ('GRAN', '0001', 'Granos');
insert into insubfampr (ccodsubfam, ccodfamili, cdescripci)
values ('LICUA', 'ELEC', 'Licuadoras'), ('VENTI', 'ELEC', 'Ventiladores'), ('OLLAS', 'COCI', 'Ollas y sartenes');
insert into incodcabys (ccodihacie, cnombservi, cimpuehaci)
values ('2399999000000', 'Otros productos de molinería', '13%'), ('4471100000100', 'Ventiladores de mesa', '13%');

-- The table fan is priced per list: ten, fifteen and twenty per cent over its cost.
update inproducto set cvariaprec = 'S', ccodfamili = 'ELEC', ccodsubfam = 'VENTI'
where cnumproduc = '007441000000040';
insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nmtoutilid, nporcutili, nprecioven)
select p.cnumproduc || l.ccodtipcli, p.cnumproduc, l.ccodtipcli, l.profit, l.profit, p.npreciouni * (1 + l.profit / 100.0)
from inproducto p
cross join (values ('0001', 10), ('0002', 15), ('0003', 20)) as l (ccodtipcli, profit)
where p.cnumproduc = '007441000000040';
