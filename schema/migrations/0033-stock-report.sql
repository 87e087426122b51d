-- The stock report's physical locations: each location's description, and the product that a location holds.
alter table inlocafisi add column cdescripci varchar(60) collate es not null default '';
alter table inprolocbo add column cnumproduc varchar(15) collate es not null default '';
create index on inprolocbo (cnumproduc);

-- The warehouses that a user may report on, with their caption and their value.
create function usp_sel_inventario_cargarbodegausu_filter(prmccodigousu varchar)
returns table (cdesbodega varchar, ccodbodega varchar)
language sql stable as $$
    select b.cdesbodega::varchar, b.ccodbodega::varchar
    from fausuxbode u join inbodegas b on b.ccodbodega = u.ccodbodega
    where u.ccodigousu = prmccodigousu
    order by b.cdesbodega
$$;

-- The budget codes that a user may report on, with their caption and their value.
create function usp_sel_inventario_cargacodpresupu_filter(prmccodigousu varchar)
returns table (cdescodpre varchar, ccodpresup varchar)
language sql stable as $$
    select cdescodpre::varchar, ccodpresup::varchar
    from incodpresu
    where prmccodigousu is not null
    order by cdescodpre
$$;

-- The unit and cost columns of the stock report, as a list ending in a comma: the unit's short name, and the unit
-- cost of the closing's snapshot or of the product.
create function usp_sel_inventario_cadenarepexiste_filter(prmccierre varchar, prmccodbodega varchar, prmctipo varchar)
returns table (cadena varchar)
language sql stable as $$
    select case when prmccierre = 'S' then 'inunidades.cnombcorto, inhexisten.npreciouni,'
                else 'inunidades.cnombcorto, inproducto.npreciouni,' end::varchar
    where prmccodbodega is not null and prmctipo is not null
$$;

-- The converted cost of a product in a warehouse, now or at a closing: none is converted here.
create function usp_sel_proveduria_validarpreciounidadmedidaconver_filter(prmcnumproduc varchar, prmccodbodega varchar,
                                                                         prmccierre varchar, prmcanio varchar,
                                                                         prmcmes varchar, prmcdia varchar)
returns table (valor varchar, costo numeric)
language sql stable as $$
    select 'N'::varchar, 0::numeric
    where prmcnumproduc is not null or prmccodbodega is not null or prmccierre is not null or prmcanio is not null
       or prmcmes is not null or prmcdia is not null
$$;
