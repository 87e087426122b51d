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

-- Layaways: goods set aside for a customer who pays for them over time. The first pair carries the balance, the
-- second the seller.
create table faencaapar (
    nconsdocum integer not null,                             -- identity
    cnumaparta varchar(15) collate es not null default '',   -- layaway number, digits
    ccodigocaj varchar(4) collate es not null default '',    -- register
    ccodbodega varchar(4) collate es not null default '',    -- warehouse
    cstatdocum varchar(1) collate es not null default '',    -- state
    cnombrecli varchar(100) collate es not null default '',  -- customer's name
    cidcliente varchar(30) collate es not null default '',   -- customer's identification
    cntelefono varchar(30) collate es not null default '',   -- customer's telephone
    ccodigousu varchar(20) collate es not null default '',   -- user who made it
    cnotadocum varchar(250) collate es not null default '',  -- note
    dfechacrea timestamp,                                    -- date of creation
    nmontoneto numeric(18,2) not null default 0,             -- subtotal
    nmontoimpu numeric(18,2) not null default 0,             -- tax
    nmontotota numeric(18,2) not null default 0,             -- total
    ctipasient varchar(4) collate es not null default '',    -- journal entry's type
    cnumasient varchar(20) collate es not null default '',   -- journal entry's number
    nmontodesc numeric(18,2) not null default 0,             -- discount
    ccodmoneda varchar(4) collate es not null default '',    -- currency
    nmontosaldo numeric(18,2) not null default 0,            -- balance
    primary key (nconsdocum)
);
create table faencapar1 (
    like faencaapar including defaults,
    ccodvendor varchar(10) collate es not null default '',   -- seller
    primary key (nconsdocum)
);
alter table faencapar1 drop column nmontosaldo;

create table fadetaapar (
    nconsdocum integer not null,                             -- the layaway
    cnumaparta varchar(15) collate es not null default '',
    norden integer not null default 0,                       -- order of the line
    cnumproduc varchar(15) collate es not null default '',   -- product
    ccodbodega varchar(4) collate es not null default '',
    ccodigocaj varchar(4) collate es not null default '',
    cunimedida varchar(4) collate es not null default '',    -- unit
    npreciouni numeric(18,2) not null default 0,             -- unit price
    ncantidad numeric(18,4) not null default 0,              -- quantity
    ndescuento numeric(18,2) not null default 0,
    npreciotot numeric(18,2) not null default 0,
    nmtoimpues numeric(18,2) not null default 0,             -- the line's tax
    cmaneexist varchar(1) collate es not null default '',
    cdescprodu varchar(100) collate es not null default '',  -- description
    nmontocost numeric(18,2) not null default 0,
    nmontodesc numeric(18,2) not null default 0,
    nmontocomi numeric(18,2) not null default 0,
    ncantdevol numeric(18,4) not null default 0,
    clote varchar(20) collate es not null default '',
    primary key (nconsdocum, norden)
);
create table fadetapar1 (
    like fadetaapar including defaults,
    primary key (nconsdocum, norden)
);
