-- Purchase documents: a supplier's invoice typed in purchasing, with its lines, other charges, the order it
-- received, other suppliers' invoices and its payment plan, and the suite's tables that its screens read.

-- A typed purchase document is born typed ("D") and applied later ("V").
alter table cpdocument alter column cstatdocum set default 'D';
alter table cphdocumen alter column cstatdocum set default 'D';
comment on column cpdetadocu.npreciotot is 'line total after discount, before tax';
comment on column cpdetadocu.cllavedeta is 'document key and trimmed product code, unique';

-- The kinds of other charges: whether the amount may change on each document, and the amount proposed.
alter table cpotrocarg add column ctipomonto varchar(1) collate es not null default 'V'; -- V: may change
alter table cpotrocarg add column nmontocarg numeric(15,2) not null default 0;           -- amount proposed

-- One other charge of a purchase document, in its own currency.
create table cpcargodoc (
    cllavecarg varchar(60) collate es not null default '',  -- document key and charge code
    cllavedocu varchar(50) collate es not null default '',  -- document key
    ccodicargo varchar(4) collate es not null default '',   -- charge kind, of cpotrocarg
    nmontocarg numeric(15,2) not null default 0,            -- amount, above zero
    ccodmoneda varchar(3) collate es not null default '',   -- currency of the amount
    ctipodistr varchar(1) collate es not null default 'G',  -- G expense, C by quantity, P by value, M equal parts
    ccodcentro varchar(4) collate es not null default ' ',  -- cost centre of an expense charge
    cconcgasto varchar(4) collate es not null default '',   -- expense concept of an expense charge
    ccuentacon varchar(35) collate es not null default '',  -- account of an expense charge
    cadicional varchar(1) collate es not null default 'N',  -- N: a charge of the document itself
    primary key (cllavecarg)
);
create index on cpcargodoc (cllavedocu);

-- A purchase document receives at most one order, and an order goes into one document.
create unique index cpordedocu_document on cpordedocu (cllavedocu);

-- The follow-up states of purchase orders.
create table cpestorden (
    cprefestad varchar(4) collate es not null default '',   -- state code
    cdescestad varchar(60) collate es not null default '',  -- name
    cestafinal varchar(1) collate es not null default 'N',  -- S: the state of an order received into a document
    primary key (cprefestad)
);

-- The follow-up of an order's states, one row per change.
create table cpsegorden (
    cnumeorden varchar(10) collate es not null default '',  -- order
    dfecestant timestamp,                                   -- start of the previous state
    dfecestnue timestamp,                                   -- start of the new state
    cestadoant varchar(4) collate es,                       -- previous state, null for the first
    cestadonue varchar(4) collate es not null default ''    -- new state
);
create index on cpsegorden (cnumeorden, dfecestnue);

-- Another supplier's invoice attached to a purchase document.
create table cpdetprove (
    cllavefact varchar(80) collate es not null default '',  -- document key, padded number and supplier
    cllavedocu varchar(50) collate es not null default '',  -- document key
    ccodprovee varchar(4) collate es not null default '',   -- the other supplier
    cnumdocume varchar(15) collate es not null default '',  -- the invoice's number as typed
    nmontotota numeric(15,2) not null default 0,            -- amount, 0 on a tax invoice
    nmtoimpues numeric(15,2) not null default 0,            -- tax, only on a tax invoice
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ntipocambi numeric(18,4) not null default 1,            -- rate in local currency
    cafectacos varchar(1) collate es not null default 'N',  -- S: adds to the cost of the goods
    cpagaimpue varchar(1) collate es not null default 'N',  -- S: the document's tax is paid to this supplier
    cpartidaar varchar(20) collate es not null default '',  -- tariff heading whose lines take the cost
    cnotadocum varchar(250) collate es not null default '', -- remarks
    dfechainic timestamp,                                   -- start of its term, where the parameters allow
    ntotaldias integer,                                     -- days to pay
    nfrecupago integer,                                     -- days between instalments
    primary key (cllavefact)
);
create index on cpdetprove (cllavedocu);

-- The projected instalments of a payable document.
create table cpprojpago (
    cllavedocu varchar(50) collate es not null default '',  -- document key
    dfechaproj timestamp not null,                          -- projected day
    nmontoproj numeric(15,2) not null default 0,            -- projected amount
    dfechareal timestamp,                                   -- day really paid
    nmontoreal numeric(15,2) not null default 0,            -- amount really paid
    nmontofalt numeric(15,2) not null default 0,            -- what the instalment still owes
    primary key (cllavedocu, dfechaproj)
);

-- The tax types of a supplier, and what each one charges.
create table cptimpxpro (
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    ccodtipimp varchar(2) collate es not null default '',   -- tax type
    primary key (ccodprovee, ccodtipimp)
);
create table cpcuenimpu (
    ccodtipimp varchar(2) collate es not null default '',   -- tax type
    cdesctipim varchar(60) collate es not null default '',  -- name
    ccuentimpu varchar(35) collate es not null default '',  -- account
    nporcimpu2 numeric(9,2) not null default 0,             -- second percentage
    nporcimpue numeric(9,2) not null default 0,             -- percentage in use
    primary key (ccodtipimp)
);

-- The warehouses each user may buy into.
create table cpusubodeg (
    ccodigousu varchar(20) collate es not null default '',  -- user
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    primary key (ccodigousu, ccodbodega)
);

-- Sources and departments that purchase lines of some warehouses name.
create table infuentesd (
    ccodigofue varchar(4) collate es not null default '',   -- source
    cdescfuent varchar(60) collate es not null default '',  -- name
    primary key (ccodigofue)
);
create table indeptosdp (
    ccodigodep varchar(4) collate es not null default '',   -- department
    cdescdepto varchar(60) collate es not null default '',  -- name
    primary key (ccodigodep)
);

-- The marks of an expense type of the distribution by department.
alter table cocontipgd add column cvalidmant varchar(1) collate es not null default 'N'; -- S: a maintenance expense
alter table cocontipgd add column cvalidcomb varchar(1) collate es not null default 'N'; -- S: a fuel expense

-- The warehouse that receives a product, for the installation that routes purchases by product: the warehouse of
-- its stock row with the most stock.
create function usp_sel_bodegaproducto_filter(prmcnumproduc varchar)
returns table (bodega varchar)
language sql stable as $$
    select e.ccodbodega from inexistenc e
    where e.cnumproduc = lpad(trim(prmcnumproduc), 15, '0')
    order by e.nexistenci desc, e.ccodbodega limit 1
$$;
