-- February's 406 invoices at registers 0001 and 0002, each paid in cash: every third has no seller, the others are
-- by one of two users. Those of register 0002 went to the history with their closing.
insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, cidasociad, cidcliente,
                        cnombrecli, ccodmoneda, dfechacrea, nmontoimpu, nmontodesc, nmontotota, ctipasient, cnumasient,
                        ccodigousu, ccodvendor)
select 20000 + n, lpad((500 + n)::text, 15, '0'), case when n % 2 = 0 then '0001' else '0002' end, '0001', 'N', 'CO',
       '', '', 'Contado', '001', timestamp '2027-02-01 08:00' + (n % 28) * interval '1 day', 0, 0, 100, 'FAC',
       (500 + n)::text, 'ADMIN', case n % 3 when 0 then '' when 1 then 'ADMIN' else 'CAJERA' end
from generate_series(1, 406) n;
insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, npreciouni,
                        npreciotot, nmtoimpues, nmontodesc, nmontocost)
select nconsdocum, cnumdocume, ccodigocaj, '0001', '007441000000001', '0001', 1, 100, 100, 0, 0, 40
from fadocument where nconsdocum > 20000;
insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli, cestadoact)
select nconsdocum, cnumdocume, ccodigocaj, '001', '01', 100, 100, 'N' from fadocument where nconsdocum > 20000;
insert into fahdocumen (nconscierr, nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, cidasociad,
                        cidcliente, cnombrecli, ccodmoneda, dfechacrea, nmontoimpu, nmontodesc, nmontotota, ctipasient,
                        cnumasient, ccodigousu, ccodvendor)
select 1, nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, cidasociad, cidcliente, cnombrecli,
       ccodmoneda, dfechacrea, nmontoimpu, nmontodesc, nmontotota, ctipasient, cnumasient, ccodigousu, ccodvendor
from fadocument where nconsdocum > 20000 and ccodigocaj = '0002';
insert into fahdetadoc (nconscierr, nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad,
                        npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost)
select 1, nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, npreciouni, npreciotot,
       nmtoimpues, nmontodesc, nmontocost from fadetadocu where nconsdocum > 20000 and ccodigocaj = '0002';
insert into fahpagodoc (nconscierr, nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli,
                        cestadoact)
select 1, nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli, cestadoact
from fapagodocu where nconsdocum > 20000 and ccodigocaj = '0002';
delete from fapagodocu where nconsdocum > 20000 and ccodigocaj = '0002';
delete from fadetadocu where nconsdocum > 20000 and ccodigocaj = '0002';
delete from fadocument where nconsdocum > 20000 and ccodigocaj = '0002';
