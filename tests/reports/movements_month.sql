-- November's movements, some of them in the history of an inventory closing, alone in the movement tables.
-- A transfer of 5 of product 1 from the shop (0001) to the central warehouse (0002), its two rows current.
-- An adjustment of 10 of product 1 into 0001, closed, typed with the consecutive AJ-77, entry INV 7.
-- A sale of 2 of the cheese from 0001 whose invoice 9101 a register closing moved to the history.
-- A purchase of 3 of product 1 into 0001, closed, whose payable document is in the closed periods' table.
-- An adjustment of product 2, whose supplier is unknown, at 23:59:30 on the last day; another on December 1st.
delete from inmovinven;
delete from inhmovinve;
update inproducto set ccodprovee = '0009' where cnumproduc = '007441000000002';
insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega,
                        ccodbodego, npreciouni, npreciotot, ctipasient, cnumasient, cidcliente, nmtoflete)
values ('007441000000001', '0001', '0006', 'IN', 'IN0006000000000000001', '2026-11-10 09:00', 5, '0002', '0001', 100,
        500, 'INV', '5', '', 0),
       ('007441000000001', '0001', '0006', 'IN', 'IN0006000000000000001', '2026-11-10 09:00', -5, '0002', '0001', 100,
        500, 'INV', '5', '', 0),
       ('000000000000001', '0002', '0002', 'VE', 'VE000000000009101', '2026-11-12 10:00', 2, '0001', '', 3200, 6400,
        'FAC', '101', 'C-01', 40),
       ('007441000000002', '0001', '0004', 'AJ', 'AJ0004000000000000009', '2026-11-30 23:59:30', 1, '0001', '', 50,
        50, 'INV', '9', '', 0),
       ('007441000000002', '0001', '0004', 'AJ', 'AJ0004000000000000010', '2026-12-01 00:00', 1, '0001', '', 50, 50,
        'INV', '10', '', 0);
insert into inhmovinve (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega,
                        ccodbodego, npreciouni, npreciotot, ctipasient, cnumasient, cconseajus)
values ('007441000000001', '0001', '0004', 'AJ', 'AJ0004000000000000007', '2026-11-03 08:00', 10, '0001', '', 100,
        1000, 'INV', '7', 'AJ-77'),
       ('007441000000001', '0001', '0001', 'FA', 'FA0000000000000010001', '2026-11-05 11:00', 3, '0001', '', 100, 300,
        'COM', '8', '');
insert into fahdocumen (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, dfechacrea, nmontotota)
values (9101, '000000000000101', '0001', '0001', 'N', '2026-11-12 10:00', 6400);
insert into fahdetadoc (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, npreciotot,
                        nmontoflte)
values (9101, '000000000000101', '0001', '0001', '000000000000001', '0002', 2, 6400, 60);
insert into cphdocumen (cllavedocu, ccodprovee, cnumdocume) values ('FA0000000000000010001', '0001', 'F-55');
-- The entries of the movements, and another type's entry of the same number as the transfer's.
insert into coasientos (ctipasient, cnumasient, cdescrip01, cusuariosi, dfechacrea)
values ('INV', '5', 'Traslado', 'ADMIN', '2026-11-10 09:00'), ('INV', '7', 'Ajuste', 'ADMIN', '2026-11-03 08:00'),
       ('FAC', '5', 'Factura', 'ADMIN', '2026-11-10 10:00');
insert into codesgnoapli (ctipasient, cnumasient, ccuentacon, ctipomovim, nmontomovi, cdetalleli)
values ('INV', '5', '1-01-04-002', 'DB', 500, 'Entrada'), ('INV', '5', '1-01-04-001', 'CR', 500, 'Salida'),
       ('INV', '7', '1-01-04-001', 'DB', 1000, ''), ('FAC', '5', '1-01-04-001', 'CR', 999, 'Otra');
