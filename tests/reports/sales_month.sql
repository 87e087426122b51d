-- December's sales at registers 0001 and 0002, as the postings and the closings leave them.
-- 9101 open: a taxed line of 1,130 (tax 130, discount 20) and an exempt one of 500, paid by cheque and card.
-- 9102 open: 2,000 in cash, voided within the month.
-- 9103 closed: 3,000 in cash at register 0002, in the history.
-- 9104 open: four units of 250, one of them returned within the month.
-- 9105 closed: 1,200 of November, voided in December after its period closed.
-- 9106 open: 600 of the month, voided in January.
-- 9107 open: another register's invoice with 9101's number, 800 on credit.
insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, cidasociad, cidcliente,
                        cnombrecli, ccodmoneda, dfechacrea, nmontoimpu, nmontodesc, nmontotota, ctipasient, cnumasient,
                        ccodigousu)
values (9101, '000000000000101', '0001', '0001', 'N', 'CO', '', 'C-01', 'Bruno Brenes', '001', '2026-12-03 09:10', 130,
        20, 1630, 'FAC', '101', 'ADMIN'),
       (9102, '000000000000102', '0001', '0001', 'A', 'CO', '', '', 'Contado', '001', '2026-12-04 10:20', 0, 0, 2000,
        'FAC', '102', 'ADMIN'),
       (9104, '000000000000104', '0001', '0001', 'N', 'CO', '1-0101-0101', '', 'Ana Arias', '001', '2026-12-05 12:40',
        0, 0, 1000, 'FAC', '104', 'ADMIN'),
       (9106, '000000000000106', '0001', '0001', 'A', 'CO', '', '', 'Contado', '001', '2026-12-31 23:59:30', 0, 0, 600,
        'FAC', '106', 'ADMIN'),
       (9107, '000000000000101', '0002', '0001', 'N', 'CR', '1-0101-0101', '', 'Ana Arias', '001', '2026-12-06 08:00',
        0, 0, 800, 'FAC', '107', 'ADMIN');
insert into fahdocumen (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, cidasociad, cidcliente,
                        cnombrecli, ccodmoneda, dfechacrea, nmontotota, ctipasient, cnumasient, ccodigousu)
values (9103, '000000000000103', '0002', '0001', 'N', 'CO', '', '', 'Contado', '001', '2026-12-02 11:30', 3000, 'FAC',
        '103', 'ADMIN'),
       (9105, '000000000000105', '0001', '0001', 'A', 'CO', '1-0101-0101', '', 'Ana Arias', '001',
        '2026-11-20 13:50', 1200, 'FAC', '105', 'ADMIN');
insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, npreciouni,
                        npreciotot, nmtoimpues, nmontodesc, nmontocost)
values (9101, '000000000000101', '0001', '0001', '000000000000001', '0002', 1, 1020, 1130, 130, 20, 600),
       (9101, '000000000000101', '0001', '0001', '007441000000001', '0001', 2, 250, 500, 0, 0, 100),
       (9102, '000000000000102', '0001', '0001', '007441000000001', '0001', 8, 250, 2000, 0, 0, 100),
       (9104, '000000000000104', '0001', '0001', '007441000000001', '0001', 4, 250, 1000, 0, 0, 100),
       (9106, '000000000000106', '0001', '0001', '007441000000001', '0001', 2, 300, 600, 0, 0, 100),
       (9107, '000000000000101', '0002', '0001', '007441000000001', '0001', 2, 400, 800, 0, 0, 100);
insert into fahdetadoc (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, npreciouni,
                        npreciotot, nmtoimpues, nmontodesc, nmontocost)
values (9103, '000000000000103', '0002', '0001', '007441000000001', '0001', 12, 250, 3000, 0, 0, 100),
       (9105, '000000000000105', '0001', '0001', '007441000000001', '0001', 4, 300, 1200, 0, 0, 100);
insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli, cestadoact)
values (9101, '000000000000101', '0001', '001', '02', 800, 800, 'N'),
       (9101, '000000000000101', '0001', '001', '03', 830, 830, 'N'),
       (9102, '000000000000102', '0001', '001', '01', 2000, 2000, 'A'),
       (9104, '000000000000104', '0001', '001', '01', 1000, 1000, 'N'),
       (9106, '000000000000106', '0001', '001', '01', 600, 600, 'A'),
       (9107, '000000000000101', '0002', '001', '99', 800, 800, 'N');
insert into fahpagodoc (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli, cestadoact)
values (9103, '000000000000103', '0002', '001', '01', 3000, 3000, 'N'),
       (9105, '000000000000105', '0001', '001', '01', 1200, 1200, 'A');
insert into inmovinven (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, ctipasient,
                        cnumasient)
values ('007441000000001', '0001', 'AF', 'AF00000000000010231', '2026-12-10 15:00', 8, '0001', 'ANU', '902'),
       ('007441000000001', '0001', 'DE', 'DE000000000000104', '2026-12-12 10:00', 1, '0001', 'DEV', '904'),
       ('007441000000001', '0001', 'AF', 'AF00000000000010632', '2027-01-02 09:00', 2, '0001', 'ANU', '906');
insert into inhmovinve (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, ctipasient,
                        cnumasient)
values ('007441000000001', '0001', 'AF', 'AF00000000000010533', '2026-12-15 11:00', 4, '0001', 'ANU', '905');
update fadetadocu set norden = case cnumproduc when '000000000000001' then 1 else 2 end where nconsdocum = 9101;
