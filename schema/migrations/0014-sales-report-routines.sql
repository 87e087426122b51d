-- The charges of an invoice, current or closed, as the sales report lists them under its lines: one row with the
-- header's charges when it has any.
create function usp_raziz_sel_consultacargosfactura_reportventas_filter(number varchar, register varchar)
returns table (nhaycargos integer, nmontocarg numeric, cdescripci varchar) language sql stable as $$
    select 1, d.nmontcargo, cast('Cargos de la factura' as varchar)
    from (select nmontcargo, cnumdocume, ccodigocaj from fadocument
          union all select nmontcargo, cnumdocume, ccodigocaj from fahdocumen) d
    where ltrim(d.cnumdocume, '0') = ltrim(number, '0') and d.ccodigocaj = register and d.nmontcargo > 0
$$;

-- A register's normal invoices of a period, by invoice (type "2") or by client (type "5"), in the report's currency,
-- each with the count of the client's invoices at the register up to it: 1 the client's first voucher.
create function usp_sel_ventasporcaja_filter(desde varchar, hasta varchar, moneda varchar, cambio varchar,
                                             tipo varchar, caja varchar)
returns table (cnumdocume varchar, nconsdocum integer, ccodigocaj varchar, cnombrecli varchar, cnumpedido varchar,
               cnumoperac varchar, dfechacrea timestamp, nmontoimpu numeric, nmontodesc numeric, nmontotota numeric,
               nmontocost numeric, nmontoexce numeric, nmontograb numeric, ccodmoneda varchar, ctipasient varchar,
               cnumasient varchar, cnombrecaj varchar, cstatdocum varchar, cidcliente varchar, cfactenvia varchar,
               cnumguia varchar, ccodformpa varchar, ncantidadv integer)
language sql stable as $$
    with lines as (
        select nconsdocum, nmtoimpues, nmontodesc, npreciotot, nmontocost, ncantidad from fadetadocu
        union all select nconsdocum, nmtoimpues, nmontodesc, npreciotot, nmontocost, ncantidad from fahdetadoc),
    chosen as (
        select d.nconsdocum, d.cnumdocume, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, d.dfechacrea,
               d.ccodmoneda, d.ctipasient, d.cnumasient, d.cstatdocum, d.cidcliente, d.cidasociad
        from fadocument d
        where d.ccodigocaj = caja and d.cstatdocum = 'N'
          and d.dfechacrea >= to_date(desde, 'DD/MM/YYYY') and d.dfechacrea < to_date(hasta, 'DD/MM/YYYY') + 1
        union all
        select d.nconsdocum, d.cnumdocume, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, d.dfechacrea,
               d.ccodmoneda, d.ctipasient, d.cnumasient, d.cstatdocum, d.cidcliente, d.cidasociad
        from fahdocumen d
        where d.ccodigocaj = caja and d.cstatdocum = 'N'
          and d.dfechacrea >= to_date(desde, 'DD/MM/YYYY') and d.dfechacrea < to_date(hasta, 'DD/MM/YYYY') + 1)
    select c.cnumdocume, c.nconsdocum, c.ccodigocaj, c.cnombrecli, c.cnumpedido, c.cnumoperac, c.dfechacrea,
           convertir_monto(sum(l.nmtoimpues), c.ccodmoneda, moneda, to_date(cambio, 'DD/MM/YYYY'), 1),
           convertir_monto(sum(l.nmontodesc), c.ccodmoneda, moneda, to_date(cambio, 'DD/MM/YYYY'), 1),
           convertir_monto(sum(l.npreciotot), c.ccodmoneda, moneda, to_date(cambio, 'DD/MM/YYYY'), 1),
           convertir_monto(sum(l.nmontocost * l.ncantidad), (select max(cmonelocal) from coparametr), moneda,
                           to_date(cambio, 'DD/MM/YYYY'), 1),
           convertir_monto(sum(case when l.nmtoimpues = 0 then l.npreciotot - l.nmtoimpues else 0 end), c.ccodmoneda,
                           moneda, to_date(cambio, 'DD/MM/YYYY'), 1),
           convertir_monto(sum(case when l.nmtoimpues > 0 then l.npreciotot - l.nmtoimpues else 0 end), c.ccodmoneda,
                           moneda, to_date(cambio, 'DD/MM/YYYY'), 1),
           c.ccodmoneda, c.ctipasient, c.cnumasient, r.cnombrecaj, c.cstatdocum,
           case tipo when '5' then coalesce(nullif(c.cidasociad, ''), c.cidcliente) else c.cidcliente end,
           e.cfactenvia, e.cobservaci, cast('  ' as varchar),
           cast(row_number() over (partition by coalesce(nullif(c.cidasociad, ''), c.cidcliente, c.cnombrecli)
                                   order by c.dfechacrea, c.nconsdocum) as integer)
    from chosen c
    join lines l on l.nconsdocum = c.nconsdocum
    join facajas r on r.ccodigocaj = c.ccodigocaj
    left join fafactuenv e on e.nconsdocum = c.nconsdocum
    group by c.cnumdocume, c.nconsdocum, c.ccodigocaj, c.cnombrecli, c.cnumpedido, c.cnumoperac, c.dfechacrea,
             c.ccodmoneda, c.ctipasient, c.cnumasient, r.cnombrecaj, c.cstatdocum, c.cidcliente, c.cidasociad,
             e.cfactenvia, e.cobservaci
    order by case tipo when '5' then r.cnombrecaj else '' end, case tipo when '5' then c.cnombrecli else '' end,
             c.cnumdocume
$$;
