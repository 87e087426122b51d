-- A few stock rows, alone in the stock tables, and a closing.
-- Rice (1, cost 100, min 10) holds 12 in the shop at A1 and 5 in the central warehouse: the latter under its minimum.
-- Beans (2, cost 50) hold -2 of batch L1, expired on January 1st, in the shop at B2, placed on two aisles.
-- Sugar (3, cost 10, no supplier) holds 300 in the central warehouse at A1: over its maximum of 200.
-- The closing of November 30th at 18:00 kept rice at 20 in the shop at cost 90, and sugar at 100.
delete from inexistenc;
delete from inhexisten;
delete from incierres;
update inproducto set npreciouni = 100, nminexiste = 15 where cnumproduc = '007441000000001';
update inproducto set npreciouni = 50 where cnumproduc = '007441000000002';
update inproducto set npreciouni = 10, ccodprovee = '', clocalizac = 'Z9' where cnumproduc = '007441000000003';
insert into inexistenc (ccodbodega, cnumproduc, clote, cunimedida, nexistenci, nminexiste, nmaxexiste, clocalizac)
values ('0001', '007441000000001', '', '0001', 12, 10, 200, 'A1'),
       ('0002', '007441000000001', '', '0001', 5, 10, 200, ''),
       ('0001', '007441000000002', 'L1', '0001', -2, 0, 1, 'B2'),
       ('0002', '007441000000003', '', '0001', 300, 10, 200, 'A1');
insert into invencprod (cnumproduc, clote, dfechavenc) values ('007441000000002', 'L1', '2026-01-01');
insert into incierres (dfeccierre, ccodigousu) values ('2026-11-30 18:00', 'ADMIN');
insert into inhexisten (dfeccierre, ccodbodega, cnumproduc, nexistenci, npreciouni, clote, cunimedida, clocalizac)
values ('2026-11-30 18:00', '0001', '007441000000001', 20, 90, '', '0001', 'A1'),
       ('2026-11-30 18:00', '0002', '007441000000003', 100, 10, '', '0001', '');
