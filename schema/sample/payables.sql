insert into cpparametr (nconsorden, nconssolic, nconspagos, ctipasifac, ctipasipro) values (1, 1, 1, 'CXP', 'CXP');
insert into cptipoprov (ctipoprove, cdescripci) values ('0001', 'Nacional');
insert into cpprovedor (ccodprovee, ccompania, cnumcedula, ctipoprove, cactivopro, ccodmoneda, ccuentacon, cctaconsig)
select code, name, '3-101-20' || code, '0001', 'S', '001', '2-01-01-001', '2-01-01-002'
from (values ('0001', 'Distribuidora La Cosecha S.A.'), ('0002', 'Lácteos del Volcán S.A.'),
             ('0003', 'Importadora Hogar Feliz S.A.')) as s (code, name);
-- The first supplier may be charged a sale (payment form "05"), against which it issues bus tickets.
update cpprovedor set nsobregiro = 1000000 where ccodprovee = '0001';

-- The operation types of purchases, of the tax form "D-153", and those that the sample's suppliers may carry.
insert into trtipopera (ccodoperac, cdesoperac, ctipformul)
values ('10', 'Compras locales de bienes', 'D-153'), ('11', 'Compras locales de servicios', 'D-153'),
       ('12', 'Importaciones', 'D-153'), ('13', 'Compras a régimen simplificado', 'D-153');
insert into cptipopera (ccodprovee, ccodoperac) values ('0001', '10'), ('0001', '11'), ('0002', '10'), ('0003', '12');

-- A second supplier type, the bank account types and a benefit of the associates.
insert into cptipoprov (ctipoprove, cdescripci) values ('0002', 'Extranjero');
insert into astipoctas (ctipoctaba, cdesctipob) values ('01', 'Cuenta corriente'), ('02', 'Cuenta de ahorros');
insert into asbenefaso (ccodibenef, cdescbenef) values ('0001', 'Descuento por planilla');

-- The kinds of other charges on purchases.
insert into cpotrocarg (ccodicargo, cnombcargo)
values ('0001', 'Flete'), ('0002', 'Seguro'), ('0003', 'Desalmacenaje'), ('0004', 'Agente aduanal');

-- The invoice-issue alert of the suppliers is in use, and one supplier has a limit date.
insert into geopccampo (ctablacamp, cnombcampo, cenusocamp) values ('cpprovedor', 'cgenalertf', 'S');
update cpprovedor set dfechlimit = current_date + 20, ndiasaviso = 5, cgenalertf = 'S' where ccodprovee = '0002';

-- The cashier's commissions on two suppliers' goods, and some that she has earned.
insert into cpcomision (ccodigousu, ccodprovee, ncomision1, ndiasatra1, ncomision2, ndiasatra2, ncomision3, ndiasatra3,
                        ncomision4, ndiasatra4)
values ('CAJERA', '0001', 5, 0, 3, 30, 1, 60, 0, 90), ('CAJERA', '0002', 4, 0, 2, 30, 0, 60, 0, 90);
insert into cppagocomi (nconsdocum, cnumdocume, cnumproduc, ccodigousu, ccodprovee, cidcliente, dfechafact, dfechafina,
                        dfechapago, ndiasatras, nporcentaj, nmontotalp, ccodmoneda, ccodicajer, cestadocom)
select 0, lpad(cast(100 + n as text), 15, '0'), lpad(cast(7441000000000 + n as text), 15, '0'), 'CAJERA',
       case when n % 2 = 0 then '0001' else '0002' end, '1001', current_date - 40, current_date - 10,
       current_date - 5 + interval '23 hours 59 minutes 30 seconds', 5, 5, 100 * n, '001', 'CAJERA',
       case when n > 4 then 'A' else 'P' end
from generate_series(1, 6) as n;

-- "00" stands for no operation type on request and order lines.
insert into trtipopera (ccodoperac, cdesoperac, ctipformul) values ('00', 'No Aplica', 'XXXXX');

-- The administrator approves requests and orders of the cashier and the storekeeper, up to 500,000; the storekeeper
-- may change the orders that the administrator creates.
insert into cpaprorden (ccodigousu, nmontomaxi) values ('ADMIN', 500000);
insert into cpaprosoli (ccodigousu, ccodigous1, cmodiorden) values ('ADMIN', 'BODEGA', 'S'), ('ADMIN', 'CAJERA', 'N');

-- A forwarder of international orders, the cost centre that purchases use, and the heading of some reports.
insert into cpreenviad (cidreenvia, cnombre, cdireccion, cciudad, cpais, ctelefono1, cemail1, ccontact1)
values ('0001', 'Transportes del Pacífico', 'Bodega 12, Zona Franca', 'Puntarenas', 'Costa Rica', '2661-0000',
        'carga@pacifico.example', 'Rosa Arias');
insert into codistcdep1 (ccodcentro, cmodiffact) values ('0001', 'S');
insert into faencarepo (ccodiclien, cnomcompan, ccedjuridi, cnumetelef, cemailasoc, crutalogo)
values ('0475', 'Asociación Solidarista Valle Azul', '3-002-000000', '2222-0000', 'info@valleazul.example', '');

-- What the kinds of other charges propose, and the follow-up states of orders, the last one being received.
update cpotrocarg set ctipomonto = 'V', nmontocarg = 0;
update cpotrocarg set ctipomonto = 'F', nmontocarg = 15000 where ccodicargo = '0003';
insert into cpestorden (cprefestad, cdescestad, cestafinal)
values ('SOLI', 'Solicitada', 'N'), ('APRO', 'Aprobada', 'N'), ('RECI', 'Recibida en factura', 'S');

-- The suppliers' tax types, sources and departments.
insert into cpcuenimpu (ccodtipimp, cdesctipim, ccuentimpu, nporcimpu2, nporcimpue)
values ('01', 'Factura electrónica', '1-01-05-001', 0, 13), ('03', 'Otros documentos', '1-01-05-001', 0, 0);
insert into cptimpxpro (ccodprovee, ccodtipimp) values ('0001', '01'), ('0002', '01'), ('0003', '03');
insert into infuentesd (ccodigofue, cdescfuent) values ('0001', 'Recursos propios'), ('0002', 'Donación');
insert into indeptosdp (ccodigodep, cdescdepto) values ('0001', 'Abarrotes'), ('0002', 'Limpieza'), ('0003', 'Bodega');

-- The origins of payable documents, which the purchase report filters by.
insert into georigmovi (ctipomovim, corigmovim, cdescmovim)
values ('CP', '01', 'Cuentas por pagar'), ('CP', '02', 'Facturación'), ('CP', '04', 'Créditos');
