-- Accounting: chart of accounts, currencies and journal entries.

-- The one row of accounting parameters.
create table coparametr (
    cmonelocal varchar(3) collate es not null default '',  -- local currency
    cmascaraco varchar(35) collate es not null default '', -- account input mask
    cmodctacon varchar(1) collate es not null default 'N', -- account fields may be typed
    cmonerefer varchar(3) collate es not null default ''   -- reference currency
);

-- One currency.
create table comoneda (
    ccodmoneda varchar(3) collate es not null default '',  -- code
    cdescmoned varchar(60) collate es not null default '', -- description
    csigmoneda varchar(5) collate es not null default '',  -- symbol
    primary key (ccodmoneda)
);

-- Rates of a currency on a day.
create table cotipocambio (
    ccodmoneda varchar(3) collate es not null default '', -- currency
    dfechatipo date,                                      -- day
    ntipocamco numeric(18,4) not null default 0,          -- buy rate
    ntipocamve numeric(18,4) not null default 0,          -- sell rate
    primary key (ccodmoneda, dfechatipo)
);

-- One account of the chart.
create table cocatalogo (
    ccuentacon varchar(35) collate es not null default '',  -- account code
    cdescripci varchar(150) collate es not null default '', -- description
    crangocont varchar(3) collate es not null default '',   -- range, first letter picks the rate side
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    cauxiliarc varchar(1) collate es not null default 'N',  -- takes postings
    cctaactiva varchar(1) collate es not null default 'S',  -- active account
    primary key (ccuentacon)
);

-- One line of an unposted journal entry.
create table codesgnoapli (
    ctipasient varchar(3) collate es not null default '',   -- entry type
    cnumasient varchar(10) collate es not null default '',  -- entry number
    ccuentacon varchar(35) collate es not null default '',  -- account
    ctipomovim varchar(2) collate es not null default '',   -- DB debit, CR credit
    nmontomovi numeric(18,2) not null default 0,            -- amount in local currency
    cdocurefer varchar(30) collate es not null default '',  -- document reference
    cdetalleli varchar(250) collate es not null default '', -- line text
    ntipocambi numeric(18,4) not null default 0,            -- exchange rate
    cidasociad varchar(20) collate es,                      -- associate
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    nidlinea   bigserial                                    -- keeps the lines in the order written
);
create index on codesgnoapli (ctipasient, cnumasient);

-- Journal lines that have been posted.
create table codesgaplic (
    like codesgnoapli including defaults
);

-- History of codesgnoapli.
create table codesghist (
    like codesgnoapli including defaults
);

-- Exchange-difference accounts of a currency.
create table coparamdif (
    ccodmoneda varchar(3) collate es not null default '',  -- currency
    ccuengasto varchar(35) collate es not null default '', -- expense account
    ccueningre varchar(35) collate es not null default '', -- income account
    primary key (ccodmoneda)
);

-- One journal-entry type.
create table cotipasien (
    ctipasient varchar(3) collate es not null default '',   -- code
    cdesasien  varchar(100) collate es not null default '', -- description
    cutilconta varchar(1) collate es not null default 'N',  -- used by accounting
    nconsecuti integer not null default 0,                  -- next entry number
    primary key (ctipasient)
);

-- One cost centre.
create table cocentcost (
    ccodcentro varchar(4) collate es not null default '',   -- code
    cdescentro varchar(100) collate es not null default '', -- name
    cconsecuti varchar(15) collate es not null default '',  -- next requisition consecutive
    cmodifinv  varchar(1) collate es not null default 'S', -- open to inventory
    cmodiffact varchar(1) collate es not null default 'S', -- open to invoicing
    primary key (ccodcentro)
);

-- The cost centres, with the modules that may use each.
create view vr_modulos_ccostoxdepto as select ccodcentro, cdescentro, cmodifinv, cmodiffact from cocentcost;

-- Expense account of a concept in a cost centre.
create table cocentxgas (
    ccodcentro varchar(4) collate es not null default '',  -- cost centre
    cconcgasto varchar(4) collate es not null default '',  -- expense concept
    ccuentacon varchar(35) collate es not null default '', -- account
    cmodificue varchar(1) collate es not null default 'N', -- account may be changed
    primary key (ccodcentro, cconcgasto)
);

-- Income account of an activity.
create table coingxacti (
    cidactivid varchar(10) collate es not null default '', -- activity
    cidingreso varchar(10) collate es not null default '', -- income kind
    ccuentacon varchar(35) collate es not null default '', -- account
    primary key (cidactivid, cidingreso)
);

-- Journal entry header.
create table coasientos (
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    cdescrip01 varchar(250) collate es not null default '', -- description
    cdescrip02 varchar(250) collate es not null default '', -- second description
    dfechaasie timestamp,                                   -- entry date
    cstatusasi varchar(1) collate es not null default 'N',  -- N unposted, H historic, else posted
    cmarcadoas varchar(1) collate es not null default 'N',  -- marked for posting
    cusuariosi varchar(20) collate es not null default '',  -- creating user
    cusumodifi varchar(20) collate es not null default '',  -- modifying user
    cusuaplica varchar(20) collate es not null default '',  -- applying user
    dfechacrea timestamp,                                   -- creation date and time
    dfechamodi timestamp,                                   -- last change
    dfechaapli timestamp,                                   -- date applied
    ccodsucurs varchar(3) collate es not null default '',   -- branch
    casieforan varchar(1) collate es not null default 'N',  -- made by another module
    cautomodif varchar(1) collate es not null default 'N',  -- may be modified
    primary key (ctipasient, cnumasient)
);

-- Expense type.
create table cocongasto (
    cconcgasto varchar(4) collate es not null default '',   -- expense type
    cdescgasto varchar(100) collate es not null default '', -- expense type name
    primary key (cconcgasto)
);

-- Cost centre allowed to a user.
create table cocentxusu (
    ccodcentro varchar(4) collate es not null default '' -- cost centre
);
