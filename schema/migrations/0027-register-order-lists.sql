-- A register's list of the associates whose receipts print as orders ("Comanda: ") rather than as invoices.
create table falistinter (
    ccodigocaj varchar(4) collate es not null,              -- register
    cidasociad varchar(20) collate es not null,             -- associate
    cimpcomand char(1) not null default 'S',                -- 'S': the receipt prints as an order
    primary key (ccodigocaj, cidasociad)
);

-- Whether the associate's receipt at the register prints as an order: one row when the register lists the associate.
create or replace function usp_sel_facturacion_validlistainter_filter(prmcidasociad varchar, prmccodigocaj varchar)
returns table (cimpcomand char(1))
language sql stable as $$
    select l.cimpcomand from falistinter l
    where l.cidasociad = trim(prmcidasociad) collate es and l.ccodigocaj = trim(prmccodigocaj) collate es
$$;

-- The payment rows of a document of the register, with their form's short name and their loan's terms; the history
-- too on a reprint ("S"). Payments that do not add up to the document's total are refused with a message.
create or replace function usp_sel_raziz_detallepagraziz_filter(prmnconsdocum integer, prmccodigocaj varchar,
                                                                 prmreimpres varchar)
returns table (nconsdocum integer, ccodformpa varchar, cdetacorto varchar, cdocumento varchar, nmontoreci numeric,
               nmontoapli numeric, ncuotapres numeric, nnumcuotas numeric, nfrecupago numeric)
language plpgsql stable as $$
begin
    return query
    with pagos as (
        select p.nconsdocum, p.ccodformpa, p.cdocumento, p.nmontoreci, p.nmontoapli, d.nmontotota
        from fapagodocu p join fadocument d on d.nconsdocum = p.nconsdocum and d.cnumdocume = p.cnumdocume
        where p.nconsdocum = prmnconsdocum and d.ccodigocaj = trim(prmccodigocaj) collate es
        union all
        select p.nconsdocum, p.ccodformpa, p.cdocumento, p.nmontoreci, p.nmontoapli, d.nmontotota
        from fahpagodoc p join fahdocumen d on d.nconsdocum = p.nconsdocum and d.cnumdocume = p.cnumdocume
        where prmreimpres = 'S' and p.nconsdocum = prmnconsdocum and d.ccodigocaj = trim(prmccodigocaj) collate es
    )
    select cast(g.nconsdocum as integer), cast(g.ccodformpa as varchar), cast(f.cdetacorto as varchar),
           cast(g.cdocumento as varchar), g.nmontoreci, g.nmontoapli, l.ncuotapres, cast(l.nnumcuotas as numeric),
           cast(l.nfrecupago as numeric)
    from pagos g left join faformapag f on f.ccodformpa = g.ccodformpa
    left join crprestamo l on l.cnumoperac = g.cdocumento and g.cdocumento <> ''
    order by g.ccodformpa, g.cdocumento;
    if exists (select 1 from (select sum(p.nmontoapli) as aplicado, max(d.nmontotota) as total
                              from fapagodocu p join fadocument d on d.nconsdocum = p.nconsdocum
                              where p.nconsdocum = prmnconsdocum) s
               where s.aplicado is not null and s.aplicado <> s.total) then
        raise exception 'Los pagos de la factura % no corresponden con su total.', prmnconsdocum;
    end if;
end
$$;
