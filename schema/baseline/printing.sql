-- What the invoice print reads beyond the invoicing set-up.

-- The client account that the general invoice prints under each bank.
alter table facuenbanc add column ccuentclie varchar(35) collate es not null default ''; -- client account

-- An invoice's rows as its graphical print reads them at one installation: the header with each line, from the open
-- period and from the closings.
create view fadatosfactura as
with headers as (
    select nconsdocum, cnumdocume, ccodigocaj, cnumpedido, ctipdocume, cstatdocum, cnombrecli, cidasociad, cidcliente,
           ccodigousu, cnotadocum, dfechacrea, nmontoneto, nmontoimpu, nmontotota, nmontodisp, nfrecupago, ccodigolin,
           nnumepagos, cnumoperac, ctipasient, cnumasient, ccodtipcli, nmontodesc, ccodvendor, cguia, ccodmoneda,
           cnumcontra, ctipofactu, cproyecto, 'A' as origen
    from fadocument
    union all
    select nconsdocum, cnumdocume, ccodigocaj, cnumpedido, ctipdocume, cstatdocum, cnombrecli, cidasociad, cidcliente,
           ccodigousu, cnotadocum, dfechacrea, nmontoneto, nmontoimpu, nmontotota, nmontodisp, nfrecupago, ccodigolin,
           nnumepagos, cnumoperac, ctipasient, cnumasient, ccodtipcli, nmontodesc, ccodvendor, cguia, ccodmoneda,
           cnumcontra, ctipofactu, cproyecto, 'H'
    from fahdocumen),
lines as (
    select nconsdocum, norden, cnumdocume, cnumproduc, ccodbodega, ccodigocaj, cunimedida, npreciouni, ncantidad,
           ndescuento, npreciotot, nmtoimpues, cmaneexist, cdescprodu, nmontocost, nmontodesc, nmontocomi, ncantdevol,
           'A' as origen
    from fadetadocu
    union all
    select nconsdocum, norden, cnumdocume, cnumproduc, ccodbodega, ccodigocaj, cunimedida, npreciouni, ncantidad,
           ndescuento, npreciotot, nmtoimpues, cmaneexist, cdescprodu, nmontocost, nmontodesc, nmontocomi, ncantdevol,
           'H'
    from fahdetadoc)
select h.nconsdocum, h.cnumdocume, h.ccodigocaj, h.cnumpedido, h.ctipdocume, h.cstatdocum, h.cnombrecli, h.cidasociad,
       h.cidcliente, h.ccodigousu, h.cnotadocum, h.dfechacrea, h.nmontoneto, h.nmontoimpu, h.nmontotota, h.nmontodisp,
       h.nfrecupago, h.ccodigolin, h.nnumepagos, h.cnumoperac, h.ctipasient, h.cnumasient, h.ccodtipcli, h.nmontodesc,
       d.cnumdocume as expr1, d.cnumproduc, d.ccodbodega, d.ccodigocaj as expr2, d.cunimedida, d.npreciouni,
       d.ncantidad, d.ndescuento, d.npreciotot, d.nmtoimpues, d.cmaneexist, d.cdescprodu, d.nmontocost,
       d.nmontodesc as expr3, d.nmontocomi, d.ncantdevol, c.cnombrecaj, ltrim(d.cnumproduc, '0') as j, h.ccodvendor,
       h.cguia, h.ccodmoneda, k.crutacobro, h.cnumcontra, b.cdesbodega, u.cnomusuari, m.cdescmoned, m.csigmoneda,
       h.ctipofactu, k.cnomcomerc, d.nmontodesc as descuento, h.cproyecto, d.norden
from headers h
join lines d on d.nconsdocum = h.nconsdocum and d.origen = h.origen
left join facajas c on c.ccodigocaj = h.ccodigocaj
left join ccclientes k on k.cidcliente = h.cidcliente
left join inbodegas b on b.ccodbodega = d.ccodbodega
left join geadminusu u on u.ccodigousu = h.ccodvendor
left join comoneda m on m.ccodmoneda = h.ccodmoneda;

-- The rows of fadatosfactura of one invoice, in the order of its lines.
create function usp_sel_datosfactura_filter(identity integer) returns setof fadatosfactura language sql stable as $$
    select * from fadatosfactura where nconsdocum = identity order by cnumoperac, norden
$$;
