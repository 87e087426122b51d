-- November's sales and purchases, alone in their tables, for the tax-difference report.
-- Invoice 201, open: 2 of product 1 at 1000 less 200 of discount, taxed 13 % after it (234), from the shop (0001),
-- and 1 exempt of 500 from the consignment warehouse (0003); one of the first line was returned on the 25th.
-- Invoice 202, closed: 1000 taxed 130, stamped 23:59:30 on the last day; invoice 203 of December 1st.
-- Invoice 204, voided and then closed, and its backup copy, which still says "N".
-- Invoice 205, closed after its returns (a taxed line on the 20th, an exempt one on the 21st and 22nd); its backup copy holds
-- what it was before them.
-- Purchase F-100, paid: two identical lines of product 2 and one of 4 of product 1, one of which went back to the
-- supplier on the 18th; F-103, paid, whose 2 of product 3 all went back on the 19th. Each return lowered its line to
-- what remains, as the purchase return does, and left the paid headers as they were. F-101 still typed and F-102
-- voided. A credit note and a debit note on F-100.
delete from fadocument;
delete from fadetadocu;
delete from fahdocumen;
delete from fahdetadoc;
delete from fadocumori;
delete from fadetadori;
delete from cpdocument;
delete from cpdetadocu;
delete from cppagosapl;
delete from inmovinven;
delete from inhmovinve;

insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cstatdocum, dfechacrea, nmontoneto,
                        nmontodesc, nmontoimpu, nmontotota)
values (9201, '000000000000201', '0001', 'Ana Mora', 'N', '2026-11-10 10:00', 2500, 200, 234, 2534),
       (9203, '000000000000203', '0001', 'Luis Solano', 'N', '2026-12-01 00:00', 1000, 0, 130, 1130);
insert into fadetadocu (nconsdocum, norden, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, npreciouni,
                        nmontodesc, ndescuento, nmtoimpues, npreciotot, nmontocost)
values (9201, 1, '000000000000201', '0001', '0001', '007441000000001', 2, 1000, 200, 10, 234, 2034, 600),
       (9201, 2, '000000000000201', '0001', '0003', '000000000000001', 1, 500, 0, 0, 0, 500, 300),
       (9203, 1, '000000000000203', '0001', '0001', '007441000000001', 1, 1000, 0, 0, 130, 1130, 600);
insert into fahdocumen (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cstatdocum, dfechacrea, nmontoneto,
                        nmontodesc, nmontoimpu, nmontotota)
values (9202, '000000000000202', '0001', 'Luis Solano', 'N', '2026-11-30 23:59:30', 1000, 0, 130, 1130),
       (9204, '000000000000204', '0001', 'Marta Vega', 'A', '2026-11-15 09:00', 1000, 0, 130, 1130),
       (9205, '000000000000205', '0001', 'Pedro Rojas', 'N', '2026-11-16 09:00', 1000, 0, 130, 1130);
insert into fahdetadoc (nconsdocum, norden, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, npreciouni,
                        nmtoimpues, npreciotot, nmontocost, ncantdevol)
values (9202, 1, '000000000000202', '0001', '0001', '007441000000001', 1, 1000, 130, 1130, 600, 0),
       (9204, 1, '000000000000204', '0001', '0001', '007441000000001', 1, 1000, 130, 1130, 600, 0),
       (9205, 1, '000000000000205', '0001', '0001', '007441000000001', 2, 1000, 260, 2260, 600, 1),
       (9205, 2, '000000000000205', '0001', '0001', '000000000000001', 3, 500, 0, 1500, 300, 3);
insert into fadocumori (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cstatdocum, dfechacrea, nmontoneto,
                        nmontodesc, nmontoimpu, nmontotota)
values (9204, '000000000000204', '0001', 'Marta Vega', 'N', '2026-11-15 09:00', 1000, 0, 130, 1130),
       (9205, '000000000000205', '0001', 'Pedro Rojas', 'N', '2026-11-16 09:00', 3500, 0, 260, 3760);
insert into fadetadori (nconsdocum, norden, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, npreciouni,
                        nmtoimpues, npreciotot, nmontocost)
values (9204, 1, '000000000000204', '0001', '0001', '007441000000001', 1, 1000, 130, 1130, 600),
       (9205, 1, '000000000000205', '0001', '0001', '007441000000001', 2, 1000, 260, 2260, 600),
       (9205, 2, '000000000000205', '0001', '0001', '000000000000001', 3, 500, 0, 1500, 300);
insert into inmovinven (cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, npreciouni)
values ('007441000000001', '0003', 'DE', 'DE000000000000201', '2026-11-25 12:00', 1, '0001', 600),
       ('007441000000001', '0003', 'DE', 'DE000000000000205', '2026-11-20 12:00', 1, '0001', 600),
       ('000000000000001', '0003', 'DE', 'DE000000000000205', '2026-11-21 12:00', 1, '0001', 300),
       ('000000000000001', '0003', 'DE', 'DE000000000000205', '2026-11-22 12:00', 2, '0001', 300),
       ('007441000000001', '0002', 'DC', 'DE0000000000100010001', '2026-11-18 08:00', 1, '0001', 250),
       ('007441000000003', '0002', 'DC', 'DE0000000000100130001', '2026-11-19 08:00', 2, '0001', 100),
       ('007441000000001', '0001', 'FA', 'FA0000000000100010001', '2026-11-05 08:00', 4, '0001', 250),
       ('007441000000002', '0001', 'FA', 'FA0000000000100010001', '2026-11-05 08:00', 4, '0001', 500);

insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, cstatdocum, dfechacrea, dfechdocum, nmontoneto,
                        nmontoimpu, nmontotota)
values ('FA0000000000100010001', '0001', 'F-100', 'C', '2026-11-05 08:00', '2026-11-04 00:00', 3000, 390, 3390),
       ('FA0000000000100130001', '0001', 'F-103', 'C', '2026-11-07 08:00', '2026-11-07 00:00', 200, 26, 226),
       ('FA0000000000100110001', '0001', 'F-101', 'D', '2026-11-06 08:00', '2026-11-06 00:00', 1000, 130, 1130),
       ('FA0000000000100120001', '0001', 'F-102', 'N', '2026-11-06 08:00', '2026-11-06 00:00', 1000, 130, 1130);
-- A purchase line's total is its amount before the tax, as the purchase document keeps it.
insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, ccodbodega, cmaneexist, npreciouni, ncantidad, ncantdevol,
                        nmtoimpues, npreciotot)
values ('FA0000000000100010001', 'FA0000000000100010001-1', '007441000000002', '0001', 'S', 500, 2, 0, 130, 1000),
       ('FA0000000000100010001', 'FA0000000000100010001-2', '007441000000002', '0001', 'S', 500, 2, 0, 130, 1000),
       ('FA0000000000100010001', 'FA0000000000100010001-3', '007441000000001', '0001', 'S', 250, 3, 1, 97.5, 750),
       ('FA0000000000100130001', 'FA0000000000100130001-1', '007441000000003', '0001', 'S', 100, 0, 2, 0, 0),
       ('FA0000000000100110001', 'FA0000000000100110001-1', '007441000000001', '0001', 'S', 1000, 1, 0, 130, 1000),
       ('FA0000000000100120001', 'FA0000000000100120001-1', '007441000000001', '0001', 'S', 1000, 1, 0, 130, 1000);
-- The percentages that the returns took the tax at.
update inproducto set nimpuestos = 13 where cnumproduc in ('007441000000001', '007441000000002', '007441000000003');
insert into cppagosapl (ccodprovee, cllavedocu, ctipodocum, nnumdocume, dfechaapli, nmontoapli, nporceniva,
                        caplicniva)
values ('0001', 'FA0000000000100010001', 'NC', 55, '2026-11-20 10:00', 113, 13, 'S'),
       ('0001', 'FA0000000000100010001', 'ND', 56, '2026-11-21 10:00', 226, 13, 'S');
