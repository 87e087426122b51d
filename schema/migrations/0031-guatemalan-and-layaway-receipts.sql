-- The electronic-invoice web service's answer for each document, by its number of 15 digits and its register.
create table fabitwebse (
    cnumdocume varchar(15) collate es not null default '',  -- document number, zero-padded
    ccodigocaj varchar(4) collate es not null default '',   -- register
    cnumrespue varchar(60) collate es not null default '',  -- the service's answer number
    cipcaenume varchar(60) collate es not null default '',  -- electronic authorisation code returned with it
    dfechacrea timestamp                                    -- date of the answer
);
create index on fabitwebse (cnumdocume, ccodigocaj);

-- The tax number and address recorded on an invoice for the pre-printed form.
alter table fadocument add column ccedulasoc varchar(30) collate es not null default '',
    add column cdireccaso varchar(250) collate es not null default '';
alter table fahdocumen add column ccedulasoc varchar(30) collate es not null default '',
    add column cdireccaso varchar(250) collate es not null default '';
alter table fadocumori add column ccedulasoc varchar(30) collate es not null default '',
    add column cdireccaso varchar(250) collate es not null default '';

-- The associate's name as the shared database gives it: the name, with the form and kind asked for.
create or replace function Fun_NombreAsoc(prmcidasociad varchar, prmformato integer, prmtipo varchar)
returns table (nombre varchar) language sql stable as $$
    select cast(trim(cnombrecom) as varchar) from asmaestras where cidasociad = prmcidasociad;
$$;
