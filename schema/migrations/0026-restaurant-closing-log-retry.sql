-- A closing that was rolled back, on a difference or on a failure, leaves its log row completed with what stopped it;
-- the next try draws the same provisional number and may come within the same second, under the same key: it then
-- starts that row again instead of failing on the key.
create or replace function usp_ins_facturacion_salvabitaciecaj_filter(prmnconscierr varchar, prmdfeccierre varchar,
                                                                      prmccodigocaj varchar)
returns table (cmensainco varchar)
language plpgsql as $$
begin
    if exists (select 1 from fabiciecaj b
               where b.nconscierr = cast(prmnconscierr as integer) and b.ccodigocaj = prmccodigocaj collate es
                 and (b.ccompleto = 'N' or b.cdetaadici = '')) then
        return query select cast('Ya existe una bitácora de cierre con el consecutivo ' || prmnconscierr ||
                                 ' para la caja ' || prmccodigocaj || '.' as varchar);
        return;
    end if;
    insert into fabiciecaj (nconscierr, ccodigocaj, dfeccierre, ncanfacant, nconiniant, nconfinant)
    select cast(prmnconscierr as integer), prmccodigocaj, cast(to_timestamp(prmdfeccierre, 'DD/MM/YYYY HH24:MI:SS') as timestamp),
           count(*), coalesce(min(f.nconsfactu), 0), coalesce(max(f.nconsfactu), 0)
    from fafactsoda f where f.ccodigocaj = prmccodigocaj collate es
    on conflict (nconscierr, ccodigocaj, dfeccierre) do update
    set ncanfacant = excluded.ncanfacant, nconiniant = excluded.nconiniant, nconfinant = excluded.nconfinant,
        nconsefina = null, ncanfacdes = null, nconinides = null, nconfindes = null, cdetaadici = '', ccompleto = 'N';
    return query select cast('' as varchar);
end
$$;
