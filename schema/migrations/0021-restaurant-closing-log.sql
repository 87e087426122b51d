-- The log of the restaurant's verified closings: what a register held before its closing, and what the closing
-- found in the history, kept by the two routines below outside the closing's own transaction.

-- One logged closing of a restaurant register.
create table fabiciecaj (
    nconscierr integer not null default 0,                   -- provisional closing number
    ccodigocaj varchar(4) collate es not null default '',    -- register
    dfeccierre timestamp not null,                           -- closing date of the log
    ncanfacant integer not null default 0,                   -- the register's bills before the closing
    nconiniant numeric(18,0) not null default 0,             -- their lowest identity
    nconfinant numeric(18,0) not null default 0,             -- their highest identity
    nconsefina integer,                                      -- closing number that the closing took
    ncanfacdes integer,                                      -- bills found in the history
    nconinides numeric(18,0),                                -- their lowest identity
    nconfindes numeric(18,0),                                -- their highest identity
    cdetaadici varchar(500) collate es not null default '',  -- the difference found, empty when none
    ccompleto  varchar(1) collate es not null default 'N',   -- S once the closing has completed the row
    primary key (nconscierr, ccodigocaj, dfeccierre)
);

-- Writes the log row of a closing about to start, with the register's bills as they stand. A provisional number that
-- the register has logged already is refused, with the text in cmensainco, unless that closing was rolled back on a
-- difference: the next try draws the same number.
create function usp_ins_facturacion_salvabitaciecaj_filter(prmnconscierr varchar, prmdfeccierre varchar,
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
    from fafactsoda f where f.ccodigocaj = prmccodigocaj collate es;
    return query select cast('' as varchar);
end
$$;

-- Completes the log row of a closing: the number that it took, and what it found in the history.
create function usp_upd_facturacion_actubitaciecaj_filter(prmnconscierr varchar, prmnconsefina varchar,
                                                          prmdfeccierre varchar, prmccodigocaj varchar,
                                                          prmncanfacdes varchar, prmnconinides varchar,
                                                          prmnconfindes varchar, prmcdetaadici varchar)
returns table (cmensainco varchar)
language plpgsql as $$
begin
    update fabiciecaj
    set nconsefina = cast(nullif(prmnconsefina, '') as integer), ncanfacdes = cast(nullif(prmncanfacdes, '') as integer),
        nconinides = cast(nullif(prmnconinides, '') as numeric), nconfindes = cast(nullif(prmnconfindes, '') as numeric),
        cdetaadici = left(prmcdetaadici, 500), ccompleto = 'S'
    where nconscierr = cast(prmnconscierr as integer) and ccodigocaj = prmccodigocaj collate es
      and dfeccierre = cast(to_timestamp(prmdfeccierre, 'DD/MM/YYYY HH24:MI:SS') as timestamp);
    if not found then
        return query select cast('No existe la bitácora de cierre con el consecutivo ' || prmnconscierr || '.'
                                 as varchar);
        return;
    end if;
    return query select cast('' as varchar);
end
$$;
