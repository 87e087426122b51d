-- The movement types that a user may use for transfers into a warehouse, where transfers check the users' access.
create table fauserbode (
    ccodigousu varchar(20) collate es not null default '',  -- user
    ccodbodega varchar(4) collate es not null default '',   -- destination warehouse
    ccodmovinv varchar(4) collate es not null default '',   -- movement type
    centrabode varchar(1) collate es not null default 'N',  -- S allowed
    primary key (ccodigousu, ccodbodega, ccodmovinv)
);

-- The rotation statuses hold the range of rotations that each stands for, and the rotation keeps three decimals.
alter table inestatusr add column nrangoinic numeric(15,3) not null default 0, -- lowest rotation of the range
    add column nrangofina numeric(15,3) not null default 0;                     -- highest rotation of the range
alter table inproducto alter column nmtorotaci type numeric(15,3);

-- One row per inventory period closing.
create table incierres (
    dfeccierre timestamp,                                   -- closing date and time
    ccodigousu varchar(20) collate es not null default ''   -- user who closed
);
create index on incierres (dfeccierre);

-- The stock of every stock row at each closing, with the product's unit cost then.
create table inhexisten (
    dfeccierre timestamp,                                   -- closing date and time
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    cnumproduc varchar(15) collate es not null default '',  -- product
    nexistenci numeric(15,4) not null default 0,            -- stock at the closing
    npreciouni numeric(18,4) not null default 0,            -- the product's unit cost at the closing
    clote      varchar(15) collate es not null default '',  -- lot, empty for none
    cunimedida varchar(4) collate es not null default '',   -- unit
    ncanunisue numeric(18,4) not null default 0,            -- loose units on hand
    clocalizac varchar(30) collate es not null default ''   -- location
);
create index on inhexisten (dfeccierre, cnumproduc);

-- One requisition of goods for a cost centre.
create table inrequisic (
    nconsrequi integer not null primary key,                -- requisition number
    dfecharequ timestamp,                                   -- requisition date
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    cnotarequi varchar(500) collate es not null default '', -- notes
    cnomretira varchar(150) collate es not null default '', -- who collected the goods
    ccodigousu varchar(20) collate es not null default '',  -- user who saved it
    cstatusreq varchar(1) collate es not null default 'N',  -- N normal, A voided
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    cconsecuti varchar(15) collate es not null default '',  -- the cost centre's consecutive
    cdescripci varchar(250) collate es not null default '', -- description of the expense account
    cdescgasto varchar(250) collate es not null default '', -- description of the expense concept
    cusuaanula varchar(20) collate es not null default '',  -- user who voided it
    nconsresol integer not null default 0,                  -- the request it came from
    cconxbodeg varchar(1) collate es not null default 'N'   -- consecutive by warehouse
);

-- Requisitions of closed periods.
create table inhrequisi (
    like inrequisic including defaults
);
create index on inhrequisi (nconsrequi);

-- The products' budget of the current period, where budgets are kept by product.
create table inprodsipr (
    cnumproduc varchar(15) collate es not null default '',  -- product
    npresupini numeric(18,2) not null default 0,            -- initial budget
    canopresup varchar(4) collate es not null default '',   -- budget year
    npresupmod numeric(18,2) not null default 0,            -- budget modification
    csignopres varchar(1) collate es not null default '+'   -- + raises, - lowers
);

-- The products' budget at each closing.
create table inhprodsip (
    cnumproduc varchar(15) collate es not null default '',  -- product
    npresupini numeric(18,0) not null default 0,            -- initial budget
    canopresup varchar(4) collate es not null default '',   -- budget year
    npresupmod numeric(18,0) not null default 0,            -- net modification, without its sign
    csignopres varchar(1) collate es not null default '+',  -- sign of the net modification
    dfechacier timestamp                                    -- when the closing wrote it
);

-- The receipts and issues of the suite's second inventory, kept outside this program.
create table iaingresos (
    cnumingres varchar(15) collate es not null default '',  -- receipt number
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    cnumdocume varchar(20) collate es not null default '',  -- document
    dfecentrad timestamp,                                   -- date received
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    ccodtipinv varchar(4) collate es not null default '',   -- inventory type
    ccodproyec varchar(10) collate es not null default '',  -- project
    ccodunimed varchar(4) collate es not null default '',   -- unit
    ccodtipgar varchar(4) collate es not null default '',   -- guarantee type
    ccodcatego varchar(4) collate es not null default '',   -- category
    cnumpartes varchar(30) collate es not null default '',  -- part number
    cnumseries varchar(30) collate es not null default '',  -- serial number
    cnumproduc varchar(15) collate es not null default '',  -- product
    ncanproduc numeric(18,4) not null default 0,            -- quantity
    ncansalien numeric(18,4) not null default 0,            -- quantity issued
    ncosprecio numeric(18,4) not null default 0,            -- unit cost
    ncosimport numeric(18,4) not null default 0,            -- import cost
    ncostotale numeric(18,2) not null default 0,            -- total cost
    ccodestant varchar(10) collate es not null default '',  -- shelf
    ccodpasill varchar(10) collate es not null default ''   -- aisle
);
create table iasalidass (
    cnumsalida varchar(15) collate es not null default '',  -- issue number
    cnumdocume varchar(20) collate es not null default '',  -- document
    dfecsalida timestamp,                                   -- date issued
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    ccodtipinv varchar(4) collate es not null default '',   -- inventory type
    ccodproyec varchar(10) collate es not null default '',  -- project
    ccodunimed varchar(4) collate es not null default '',   -- unit
    ccodtipgar varchar(4) collate es not null default '',   -- guarantee type
    ccodcatego varchar(4) collate es not null default '',   -- category
    cnumpartes varchar(30) collate es not null default '',  -- part number
    cnumseries varchar(30) collate es not null default '',  -- serial number
    cnumproduc varchar(15) collate es not null default '',  -- product
    ncanproduc numeric(18,4) not null default 0,            -- quantity
    ncansalien numeric(18,4) not null default 0,            -- quantity issued
    ccodestant varchar(10) collate es not null default '',  -- shelf
    ccodpasill varchar(10) collate es not null default '',  -- aisle
    ccoddestin varchar(10) collate es not null default ''   -- destination
);
-- Their copies at each closing, the closing's date and time first.
create table iahingreso (
    dfeccieres timestamp,                                   -- closing date and time
    like iaingresos including defaults
);
create table iahsalidas (
    dfeccieres timestamp,                                   -- closing date and time
    like iasalidass including defaults
);
