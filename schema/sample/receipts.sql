-- The quick register's receipt printer cuts the paper and opens the drawer.
update facajas set ccortarpap = 'CHR(29) + "V" + CHR(66) + CHR(0)', cabrircaja = 'CHR(27) + "p" + CHR(0) + CHR(25) + CHR(250)'
where ccodigocaj = '0002';

-- The first register's fiscal authorisation in force, and a cafeteria's consumer card.
insert into fainflegal (ccodigcaja, cregistcai, cestadofac, crazonsoci, ccrtnfactu, cfactuinic, cfactufina,
                        dfechaemis, cregistrof)
values ('0001', '1A2B3C-4D5E6F-7A8B9C-0D1E2F-3A4B5C-6D', 'A', 'Asociación de Ejemplo', '08019000000009', '00000001',
        '00005000', '2027-12-31', '000-001-01-');
insert into faautocons (cnumecarne, cnombreper) values ('C-01', 'Consumidor de Ejemplo');

-- A layaway of each pair, with its lines, and the web service's answer to an invoice of the quick register.
insert into faencaapar (nconsdocum, cnumaparta, ccodigocaj, cnombrecli, cidcliente, cntelefono, ccodigousu,
                        dfechacrea, nmontoneto, nmontoimpu, nmontotota, cnumasient, nmontosaldo)
values (1, '000001', '0001', 'Cliente de Apartado', '1-0000-0001', '2222-0000', 'ADMIN', '2026-01-15 10:00:00', 100,
        13, 113, '1', 63);
insert into fadetaapar (nconsdocum, cnumaparta, norden, cnumproduc, cdescprodu, ncantidad, npreciouni, nmtoimpues,
                        npreciotot)
values (1, '000001', 1, '000000000000001', 'Artículo apartado', 1, 100, 13, 113);
insert into faencapar1 (nconsdocum, cnumaparta, ccodigocaj, cnombrecli, cidcliente, cntelefono, ccodigousu,
                        dfechacrea, nmontoneto, nmontoimpu, nmontotota, ccodvendor)
values (1, '000001', '0001', 'Cliente de Apartado', '1-0000-0001', '2222-0000', 'ADMIN', '2026-01-15 10:00:00', 100,
        13, 113, '01');
insert into fadetapar1 (nconsdocum, cnumaparta, norden, cnumproduc, cdescprodu, ncantidad, npreciouni, nmtoimpues,
                        npreciotot)
values (1, '000001', 1, '000000000000001', 'Artículo apartado', 1, 100, 13, 113);
insert into fabitwebse (cnumdocume, ccodigocaj, cnumrespue, cipcaenume, dfechacrea)
values ('000000000000001', '0002', 'R-000001', 'CAE-000001', '2026-01-15');

-- Two stays of one vehicle in the parking lot, the later still inside, for the parking receipts.
insert into faentparqu (cnumplacas, dfecingres, choringres, dfecsalida, chorsalida)
values ('BCD-123', current_date - 1 + time '08:10', '08:10 AM', current_date - 1 + time '11:45', '11:45 AM'),
       ('BCD-123', current_date + time '07:55', '07:55 AM', null, '');
