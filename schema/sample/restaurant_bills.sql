-- The restaurant's register, its waiter, the restaurant's parameters and what its bills are paid with: a register of
-- its own, with its own entry type, warehouse and associate, so that the shop's registers and counters stay as they
-- are. The bills themselves are written by the program's bill builder once it is built (nivar-sample-bills); the
-- running program's company has one of them voided, which takes the shop's void counters.
create temporary table waiter as select * from geadminusu where ccodigousu = 'CAJERA';
update waiter set ccodigousu = 'MESERO', cnomusuari = 'Mesero del restaurante';
insert into geadminusu select * from waiter;
drop table waiter;

insert into facajas (ccodigocaj, cnombrecaj, ccodigousu, cusuasuper, nconsfactu, ctipasifac, cpermidesc, cautosave,
                     cselecimpr, csiempimpr)
values ('0090', 'Restaurante', 'MESERO', 'ADMIN', 1, 'FAC', 'S', 'S', 'S', 'S');
insert into faparacaja (ccodigocaj, ccodmoneda, cconsforma, ccuentacon, ccuentaefe, cventacred, cmuessalef, ctipodelec,
                        ctiasidepo)
select '0090', ccodmoneda, '0002', '1-01-01-' || ccodmoneda, '1-01-01-003', 'S', 'S', '04', 'DEP' from comoneda;
insert into fapagoxcaj (ccodigocaj, ccodformpa) select '0090', ccodformpa from faformapag;
insert into fabodexcaj (ccodigocaj, ccodbodega) values ('0090', '0002');

-- The restaurant's entries are numbered in a range of their own, and its loans' debit notes have their own concept.
insert into cotipasien (ctipasient, cdesasien, nconsecuti, cutilconta)
values ('RES', 'Ventas de restaurante', 7000001, 'S');
insert into crconcepto (ccodconcep, cdetaconce, cnormaglob, nconsecnom) values ('REST', 'Restaurante', 'S', 1);
insert into caaboxconc (ccodtipabo, ccodconcep) values ('0012', 'REST');
-- The service charge is always charged, under a document type of its own.
insert into fatipdocar (ccodtipdoc, cnomtipdoc) values ('01', 'Impuesto de servicio');
insert into faparasoda (ctipasient, ccodconcep, cservicios, nservicios, cimpuestos, nimpuestos, ccuentaser, ccuentaimp,
                        ccodtipdoc)
values ('RES', 'REST', '3', 10, '3', 13, '4-01-01-002', '2-01-02-001', '01');

-- Lunch on the payroll: associate 1010 pays from the Christmas savings, by a movement type of the restaurant's own,
-- or on a loan of the restaurant's purchases.
insert into detipmovim (ccodmovimi, cnombretip, coperadora, cutilconse, nnumconsec, cnumeconse)
values ('0004', 'Consumo en restaurante', '-', 'S', 1, '');
insert into crprestamo (cnumoperac, cidasociad, ccodigolin, ncuotapres, nmontoapro, nsaldocred, nprincapro, nfrecupago,
                        nnumcuotas, ccoditaint, dfechaform)
values ('REST000001', '1010', '01', 2000, 20000, 20000, 20000, 15, 10, '0001', current_date - 60);

-- The administrator may void the restaurant's bills, which its receipt routine prints.
insert into faderanufa (ccodigocaj, ccodigousu) values ('0090', 'ADMIN');
insert into faencimpre (cconsforma, cdetaforma, cformacons, ccomproban, cpredeterm, ccortar, ntotalines, ndetalines)
values ('0004', 'Comprobante de restaurante', 'C', 'SODAREMOTO', 'N', 'S', 66, 200);
update faparacaja set cconsforma = '0004' where ccodigocaj = '0090';
-- A closed period's bills may be voided.
create function fun_res_getcanufachis() returns varchar language sql immutable as $$ select cast('S' as varchar) $$;
