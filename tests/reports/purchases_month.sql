-- November's payables of three suppliers in two currencies, two of them paid in part on two days.
-- F-100 of 0001 (colones, origin 01): lines of 500 taxed (products 1 and 2), total 1,130, paid 300 on the 10th and 300
--   on the 20th at 14:00; its first line is split between departments 0001 and 0003.
-- F-100 of 0002 (colones, origin 02, same number, created at the same time): one exempt line of 500.
-- F-300 of 0003 (dollars, origin 04, dated the 30th at 15:30): no lines, the loan of associate 1001.
-- F-050 of 0001 (colones): one taxed line of product 3 without quantity, in warehouse 0009 that does not exist, and
--   an expense type and a cost centre.
delete from cppagosapl;
delete from cpdetadocu;
delete from cpdocument;
insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodigousu, ccodmoneda, cnumasient, ctipasient, cstatdocum,
                        dfechacrea, dfechdocum, dfechainic, dfechafina, dfechapago, dfechaulti, nmontoneto,
                        nmontoimpu, nmontotota, nsaldodocu, corigmovim, nmontodesc)
values ('FA0001F-100', '0001', 'F-100', 'ADMIN', '001', '11', 'CXP', 'P', '2026-11-02 10:00', '2026-11-02',
        '2026-11-02', '2026-12-02', '2026-12-02', '2026-11-20 14:00', 1000, 130, 1130, 530, '01', 0),
       ('FA0002F-100', '0002', 'F-100', 'ADMIN', '001', '', 'CXP', 'V', '2026-11-02 10:00', '2026-11-05',
        '2026-11-05', '2026-12-05', '2026-12-05', null, 500, 0, 500, 500, '02', 0),
       ('FA0003F-300', '0003', 'F-300', 'ADMIN', '002', '12', 'CXP', 'V', '2026-11-30 15:30', '2026-11-30 15:30',
        '2026-11-30', '2026-11-30 15:30', '2026-12-30', null, 200, 0, 200, 200, '04', 0),
       ('FA0001F-050', '0001', 'F-050', 'ADMIN', '001', '', 'CXP', 'V', '2026-11-15 09:00', '2026-11-15',
        '2026-11-15', '2026-12-15', '2026-12-15', null, 87, 13, 100, 100, '01', 0);
insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, ccodbodega, cunimedida, npreciouni, ncantidad, npreciotot,
                        cdescprodu, nmtoimpues, ccodigodep, ccodigofue, cconcgasto, ccodcentro)
values ('FA0001F-100', 'FA0001F-100007441000000001', '007441000000001', '0001', '0001', 250, 2, 500, 'Producto 1', 65,
        '0001', '0001', null, null),
       ('FA0001F-100', 'FA0001F-100007441000000002', '007441000000002', '0001', '0001', 500, 1, 500, 'Producto 2', 65,
        '0002', '0001', null, null),
       ('FA0002F-100', 'FA0002F-100007441000000001', '007441000000001', '0001', '0001', 125, 4, 500, 'Producto 1', 0,
        '0001', '0002', null, null),
       ('FA0001F-050', 'FA0001F-050007441000000003', '007441000000003', '0009', '0001', 87, 0, 87, 'Producto 3', 13,
        '0002', '0001', '0001', '0002');
insert into cpdistrdep (cllavedeta, cnumproduc, ccodigodep, ncantidad)
values ('FA0001F-100007441000000001', '007441000000001', '0001', 1),
       ('FA0001F-100007441000000001', '007441000000001', '0003', 1);
insert into cppagosapl (ccodprovee, cformapago, cllavedocu, ctipodocum, cnumrecibo, dfechaapli, nsaldoactu, nmontoapli,
                        ccodmoneda)
values ('0001', '01', 'FA0001F-100', 'REC', '1', '2026-11-10', 830, 300, '001'),
       ('0001', '01', 'FA0001F-100', 'REC', '2', '2026-11-20 14:00', 530, 300, '001');
insert into crprestamo (cnumoperac, cidasociad, ctipasient, cnumasient, ccomentari)
values ('F-300', '1001', 'CRE', '5', 'Compra a crédito');
-- A loan whose entry is blank of the payables' type, which no document's blank entry may match.
insert into crprestamo (cnumoperac, cidasociad, ctipasient, cnumasient) values ('X-1', '1002', 'CXP', '');
