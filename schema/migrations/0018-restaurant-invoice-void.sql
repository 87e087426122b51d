-- What the restaurant's invoice void asks of the database: the register's cash, and the return of a sold recipe's
-- ingredients to stock.

-- The cash that a register holds in its open period, in one currency.
create function usp_sel_restaurante_getsaldoefeccaj_filter(prmccodigocaj varchar, prmccodmoneda varchar)
returns table (nsaldoefec numeric)
language sql stable as $$
    select s.nsaldoefec from fasaldocaj s where s.ccodigocaj = prmccodigocaj and s.ccodmoneda = prmccodmoneda
$$;

-- The ingredients that a sold quantity of a recipe consumed, in each product's stock unit and with its shrinkage,
-- and what they cost: the recipe's lines (current, or else of history), each converted from the product's unit to
-- the line's (a missing factor, or one of 0 or less, counts as 1), at the product's unit cost.
create function usp_sel_restaurante_getcostprorecet_filter(prmcidreceta varchar, prmncantidad numeric,
                                                           prmccodbodega varchar, prmccodigocaj varchar)
returns table (cnumproduc varchar, cnomproduc varchar, ncantifact numeric, cdesbodega varchar, ncostounit numeric)
language sql stable as $$
    with lines as (
        select l.cnumproduc, l.ncantidad, l.cunimedida from faprodrece l where l.cidreceta = prmcidreceta
        union all
        select l.cnumproduc, l.ncantidad, l.cunimedida from fahprodrec l
        where l.cidreceta = prmcidreceta and not exists (select 1 from farecetas r where r.cidreceta = prmcidreceta)
    ), consumed as (
        select l.cnumproduc, p.cnomproduc, p.npreciouni,
               l.ncantidad * prmncantidad /
                   coalesce((select case when c.nconversio > 0 then c.nconversio end from inconvunid c
                             where c.cunimedida = p.cunimedida and c.cunimedid1 = l.cunimedida
                               and l.cunimedida <> p.cunimedida
                             order by c.cllaveconv limit 1), 1) as quantity
        from lines l join inproducto p on p.cnumproduc = l.cnumproduc
    )
    select c.cnumproduc, c.cnomproduc, round(c.quantity, 4), coalesce(b.cdesbodega, ''),
           round(c.quantity * c.npreciouni, 2)
    from consumed c left join inbodegas b on b.ccodbodega = prmccodbodega
    where prmccodigocaj is not null
    order by c.cnumproduc
$$;

-- Records the movement of an ingredient given back by a void, under the void's document key.
create function usp_gen_restaurante_moviprodrecetas_filter(
    prmcnumproduc varchar, prmccodmovinv varchar, prmctipodocum varchar, prmcllavedocu varchar,
    prmdfechamovi varchar, prmcunimedida varchar, prmncantidad numeric, prmccodbodega varchar,
    prmccodbodego varchar, prmnpreciouni numeric, prmnpreciotot numeric, prmnexistante numeric,
    prmnexistdesp numeric, prmnprecioant numeric, prmnpreciodes numeric, prmctipasient varchar,
    prmcnumasient varchar, prmccuentacon varchar, prmcdescripci varchar, prmcidreceta varchar,
    prmccodigocaj varchar)
returns table (nresultado integer)
language sql as $$
    insert into inmovinven (cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, cunimedida, ncantidad,
                            ccodbodega, ccodbodego, npreciouni, npreciotot, nexistante, nexistdesp, nprecioant,
                            npreciodes, ctipasient, cnumasient, ccuentacon, cdescripci)
    values (prmcnumproduc, prmccodmovinv, prmctipodocum, prmcllavedocu, to_timestamp(prmdfechamovi, 'DD/MM/YYYY HH24:MI:SS'),
            prmcunimedida, prmncantidad, prmccodbodega, prmccodbodego, prmnpreciouni, prmnpreciotot, prmnexistante,
            prmnexistdesp, prmnprecioant, prmnpreciodes, prmctipasient, prmcnumasient, prmccuentacon, prmcdescripci)
    returning 1
$$;
