-- A day of sales at register 0001, as the invoice posting leaves it: headers, lines, payment lines and the period's
-- balances. Cash 10,000.00 paid with 12,000.00, a cheque of 5,000.00, a debit card of 3,000.00, a sale on credit of
-- 2,000.00, and a voided cash sale whose payment no longer counts.
insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, cidasociad, cnombrecli, ccodmoneda,
                        dfechacrea, nmontotota, ccodigousu)
values (9001, '000000000000101', '0001', '0001', 'N', null, 'Contado', '001', '2026-12-28 09:10', 10000, 'ADMIN'),
       (9002, '000000000000102', '0001', '0001', 'N', '1-0101-0101', 'Ana Arias', '001', '2026-12-28 10:20', 5000, 'ADMIN'),
       (9003, '000000000000103', '0001', '0001', 'N', null, 'Contado', '001', '2026-12-28 11:30', 3000, 'ADMIN'),
       (9004, '000000000000104', '0001', '0001', 'N', '1-0101-0101', 'Ana Arias', '001', '2026-12-28 12:40', 2000, 'ADMIN'),
       (9005, '000000000000105', '0001', '0001', 'A', null, 'Contado', '001', '2026-12-28 13:50', 700, 'ADMIN');
insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, npreciouni, npreciotot)
select nconsdocum, cnumdocume, ccodigocaj, ccodbodega, '000000000000001', 1, nmontotota, nmontotota from fadocument
where nconsdocum between 9001 and 9005;
insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, ccodibanca, ccodtarjet,
                        ccodigolin, nmontoreci, nmontoapli, cestadoact)
values (9001, '000000000000101', '0001', '001', '01', '', '', '', '', 12000, 10000, 'N'),
       (9002, '000000000000102', '0001', '001', '02', '77001', '0001', '', '', 5000, 5000, 'N'),
       (9003, '000000000000103', '0001', '001', '03', '445566', '0001', '0001', '', 3000, 3000, 'N'),
       (9004, '000000000000104', '0001', '001', '99', '0000000042', '', '', '01', 2000, 2000, 'N'),
       (9005, '000000000000105', '0001', '001', '01', '', '', '', '', 700, 700, 'A');
insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nsaldodocu, nmontoinic, dfechainic)
values ('0001', '001', 10000, 8000, 0, '2026-12-28 08:00');
