-- The service that a request for a requisition is made for, which the movements report may filter by.
alter table inrequisol add column ccodiservi varchar(10) collate es not null default '';

-- The services that a user may report on, with their caption and their value: those that the requests name.
create function usp_sel_inventario_cargaservicxusu_filter(prmccodigousu varchar)
returns table (cdesservic varchar, ccodiservi varchar)
language sql stable as $$
    select distinct trim(r.ccodiservi)::varchar, r.ccodiservi::varchar
    from inrequisol r
    where trim(r.ccodiservi) <> '' and prmccodigousu is not null
    order by 1
$$;
