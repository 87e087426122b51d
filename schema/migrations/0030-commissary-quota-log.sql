-- The extraordinary quotas that the commissary's voucher logs once for each document and register: what the
-- cafeteria's lines and the commissary's lines earned over their cost when the voucher was first printed.
create table facuotaext (
    cnumdocume varchar(15) collate es not null,              -- invoice number, with its leading zeros
    ccodigocaj varchar(4) collate es not null,               -- the invoice's register
    ccarneaso varchar(20) collate es not null default '',    -- the associate's card number
    cnombre varchar(210) collate es not null default '',     -- the voucher's name line
    dfechadoc date,                                          -- the invoice's creation date
    ncuotacaf numeric(18,2) not null default 0,              -- the cafeteria's quota
    ncuotacom numeric(18,2) not null default 0,              -- the commissary's quota
    cnumasient varchar(15) collate es not null default '',   -- the invoice's journal entry
    cyaimprime char(1) not null default 'N',                 -- 'S': logged, never again
    dfechacrea timestamp not null default localtimestamp,    -- when it was logged
    primary key (cnumdocume, ccodigocaj)
);

-- The documents whose voucher prices the lines at their sale price and measures the quota against the product's
-- replacement cost; any other prints at cost.
create table fafadodesc (
    cnumdocume varchar(15) collate es not null,              -- invoice number, with its leading zeros
    ccodigocaj varchar(4) collate es not null,               -- the invoice's register
    primary key (cnumdocume, ccodigocaj)
);

-- Logs a document's quotas once: a second call for the same document and register, also from another workstation
-- at the same moment, changes nothing. Answers the rows logged.
create or replace function usp_ins_ingresarbitacoracuotasraziz(prmccodigocaj varchar, prmcnumdocume varchar,
                                                               prmccarneaso varchar, prmcnombre varchar,
                                                               prmdfecha varchar, prmncuotacaf numeric,
                                                               prmncuotacom numeric, prmcnumasient varchar)
returns integer
language plpgsql as $$
declare
    logged integer;
begin
    insert into facuotaext (cnumdocume, ccodigocaj, ccarneaso, cnombre, dfechadoc, ncuotacaf, ncuotacom, cnumasient,
                            cyaimprime)
    values (trim(prmcnumdocume), trim(prmccodigocaj), coalesce(trim(prmccarneaso), ''),
            left(coalesce(prmcnombre, ''), 210), to_date(nullif(trim(prmdfecha), ''), 'DD/MM/YYYY'),
            coalesce(prmncuotacaf, 0), coalesce(prmncuotacom, 0), coalesce(trim(prmcnumasient), ''), 'S')
    on conflict (cnumdocume, ccodigocaj) do update
        set ccarneaso = excluded.ccarneaso, cnombre = excluded.cnombre, dfechadoc = excluded.dfechadoc,
            ncuotacaf = excluded.ncuotacaf, ncuotacom = excluded.ncuotacom, cnumasient = excluded.cnumasient,
            cyaimprime = 'S', dfechacrea = localtimestamp
        where facuotaext.cyaimprime <> 'S';
    get diagnostics logged = row_count;
    return logged;
end
$$;
