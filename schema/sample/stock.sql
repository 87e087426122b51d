insert into intipmovin (ccodmovinv, cdesmovimi, ctipoperad, ccuentacon, nconmovinv)
values ('0001', 'Compra', 'E', '', 1), ('0002', 'Venta', 'S', '', 1), ('0003', 'Devolución de venta', 'E', '', 1),
       ('0004', 'Ajuste de entrada', 'E', '4-02-01-003', 2), ('0005', 'Ajuste de salida', 'S', '6-01-01-003', 1),
       ('0006', 'Traslado entre bodegas', 'I', '', 1), ('0007', 'Requisición', 'S', '6-01-01-001', 1),
       ('0008', 'Devolución de compra', 'S', '', 1);
insert into inparametr (ccodmovinv, cmovimanul, centrafisi, csalidfisi, cmovirequi, ccodmovanu, ctipasireq, ctipasintb,
                        ctipvaluac, cultcostco)
values ('0001', '0004', '0004', '0005', '0007', '0008', 'INV', 'INV', 'P', 'S');

insert into inbodegas (ccodbodega, cdesbodega, ccodcentro, ccuentacon, ccuentagas, ccuentaing, nconsfactu, cconsforma)
values ('0001', 'Tienda', '0001', '1-01-04-001', '6-01-01-003', '4-02-01-003', 1, '0001'),
       ('0002', 'Bodega central', '0001', '1-01-04-002', '6-01-01-003', '4-02-01-003', 1, '0001');
insert into fausuxbode (ccodigousu, ccodbodega) select ccodigousu, ccodbodega from geadminusu, inbodegas;

-- The opening stock: 100 of everything in the shop and 50 in the central warehouse, with its movements and layers.
insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci, nminexiste, nmaxexiste)
select ccodbodega, cnumproduc, cunimedida, quantity, 10, 200
from inproducto, (values ('0001', 100), ('0002', 50)) as w (ccodbodega, quantity) where cmaneexist = 'S';
update inproducto set nexistenci = 150 where cmaneexist = 'S';
insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega,
                        npreciouni, npreciotot, nexistdesp, npreciodes, cdescripci, ccodigousu)
select e.cnumproduc, e.cunimedida, '0004', 'AJ', 'AJ000400000000001', current_date - 30, e.nexistenci, e.ccodbodega,
       p.npreciouni, p.npreciouni * e.nexistenci, e.nexistenci, p.npreciouni, 'Inventario inicial', 'ADMIN'
from inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc;
insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci)
select cnumproduc, current_date - 30, 'AJ000400000000001', nexistenci, npreciouni, nexistenci
from inproducto where ctipvaluac in ('F', 'L') order by cnumproduc;
-- The bed sheets (product 39) came in two lots: a third of them was bought from the first supplier at a lower cost.
update invalprodu set ncantidad = 100, nexistenci = 100 where cnumproduc = '007441000000039';
insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci)
select cnumproduc, current_date - 20, 'CO000000000000457' || '0001', 50, round(npreciouni * 0.9, 2), 50
from inproducto where cnumproduc = '007441000000039';

-- Where transfers check the users' access, the administrator and the storekeeper may transfer into either warehouse.
insert into fauserbode (ccodigousu, ccodbodega, ccodmovinv, centrabode)
values ('ADMIN', '0001', '0006', 'S'), ('ADMIN', '0002', '0006', 'S'), ('BODEGA', '0002', '0006', 'S');

-- Two shelves of the shop, with the first products placed on them, and one shelf count still pending.
insert into inestantes (cidestante, cdesestant) values ('E01', 'Estante de granos'), ('E02', 'Estante de aceites');
insert into inproxesta (cnumproduc, cidestante)
values ('007441000000001', 'E01'), ('007441000000002', 'E01'), ('007441000000003', 'E02');
insert into inencaxest (nconfisico, cidestante, dfechacrea, cestadofis) values (1, 'E01', '2026-01-05 09:00', 'P');
insert into indetaxest (nconfisico, cnumproduc, nexistfisi) values (1, '007441000000001', 98), (1, '007441000000002', 100);

-- Requisitions: the expense distribution by department is not in use; two employees may collect the goods; and one
-- request of the administration is pending, numbered from the requisitions' counter.
insert into cocentcdep (ccodcentro, cdescentro) values ('0001', 'Comisariato'), ('0002', 'Administración');
insert into cocontipgd (cconcgasto, cdescgasto) values ('0001', 'Suministros');
insert into codisdptcd (ccodcentro, ccodgasto, ccuentadis)
values ('0001', '0001', '6-01-01-003'), ('0002', '0001', '6-01-01-003');
insert into rhempleado (ccodperson, cnombre) values ('E001', 'MARIA SOLANO'), ('E002', 'JOSE ARIAS');
insert into inrequisol (nconsresol, dfechasoli, codcentsol, cnotaresol, cnomretsol, ccodigousu, cstatussol)
values (1, '2026-01-06 10:00', '0002', 'Suministros de la oficina', 'MARIA SOLANO', 'ADMIN', 'S');
insert into inmovsolre (nconsresol, cnumproduc, ccodbodega, cunimedida, ncantidad, npreciouni, npreciotot, ccuentacon,
                        cconcgasto)
select 1, p.cnumproduc, '0002', p.cunimedida, 5, p.npreciouni, 5 * p.npreciouni, '6-01-01-001', '0001'
from inproducto p where p.cnumproduc in ('007441000000001', '007441000000003') order by p.cnumproduc;
update inparametr set nconsrequi = 2;
-- The suite's option of requisitions, every right of it granted to the administrator.
insert into gesistemas (cformasist, menugener) values ('INFPREQUIS', 'INV0739');
insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato, cprocdatos)
values ('INV0739', 'ADMIN', 'S', 'S', 'S', 'S', 'S', 'S');

-- The warehouses each user may buy into.
insert into cpusubodeg (ccodigousu, ccodbodega) select ccodigousu, ccodbodega from geadminusu, inbodegas;

-- Physical locations for the stock count: the shop's two aisles, the first products placed in them, one in both.
insert into inlocafisi (cidlocaliz, cdescripci) values ('P01', 'Pasillo 1, granos'), ('P02', 'Pasillo 2, aceites');
insert into inprolocbo (cnumproduc, cidlocaliz)
values ('007441000000001', 'P01'), ('007441000000002', 'P01'), ('007441000000002', 'P02');
