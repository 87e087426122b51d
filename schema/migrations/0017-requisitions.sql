-- Requisitions: the requests that a requisition can be made from, and the suite's tables that the requisition form
-- lists its cost centres, expense types, accounts and people from.

-- Requisitions prepared in advance, waiting to be taken out of the warehouses. They are written outside the program
-- and numbered from inparametr.nconsrequi, so that a requisition never takes a pending request's number.
create table inrequisol (
    nconsresol integer not null primary key,                -- request number, the requisition's too
    dfechasoli timestamp,                                   -- date of the request
    codcentsol varchar(4) collate es not null default '',   -- cost centre
    cnotaresol varchar(500) collate es not null default '', -- notes
    cnomretsol varchar(150) collate es not null default '', -- who will collect the goods
    ccodigousu varchar(20) collate es not null default '',  -- user who made the request
    cstatussol varchar(1) collate es not null default 'S'   -- S pending, N processed, A voided
);

-- The lines of a request.
create table inmovsolre (
    nidlinea serial primary key,
    nconsresol integer not null,                            -- request number
    cnumproduc varchar(15) collate es not null default '',  -- product
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    cunimedida varchar(4) collate es not null default '',   -- unit of the quantity
    ncantidad numeric(15,4) not null default 0,             -- quantity
    npreciouni numeric(15,2) not null default 0,            -- unit cost
    npreciotot numeric(15,2) not null default 0,            -- total cost
    ccuentacon varchar(35) collate es not null default '',  -- expense account
    cconcgasto varchar(10) collate es not null default '',  -- expense type
    ccodmovinv varchar(4) collate es not null default '',   -- movement type
    ctipodocum varchar(2) collate es not null default '',   -- document kind
    dfechamovi timestamp,                                   -- date of the line
    npreciodes numeric(15,2) not null default 0             -- cost after
);
create index on inmovsolre (nconsresol);

-- Whether the distribution of costs over cost centres governs inventory's cost centres, types and accounts.
alter table codistcdep1 add column cmodifinv varchar(1) collate es not null default 'N'; -- S: in use for inventory

-- The suite's cost centres by department.
create table cocentcdep (
    ccodcentro varchar(4) collate es not null primary key,  -- code
    cdescentro varchar(100) collate es not null default ''  -- name
);

-- The suite's expense types of the distribution by department.
create table cocontipgd (
    cconcgasto varchar(4) collate es not null primary key,  -- expense type
    cdescgasto varchar(100) collate es not null default ''  -- name
);

-- The expense accounts of a cost centre's expense type in the distribution by department.
create table codisdptcd (
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    ccodgasto varchar(4) collate es not null default '',    -- expense type
    ccuentadis varchar(35) collate es not null default '',  -- account
    primary key (ccodcentro, ccodgasto, ccuentadis)
);

-- The employees, who may collect the goods of a requisition.
create table rhempleado (
    ccodperson varchar(20) collate es not null primary key, -- employee code
    cnombre varchar(150) collate es not null default ''     -- name
);

-- Whether a requisition of that number was saved with that entry: nCantRequi above zero says so.
create function usp_sel_inventario_valconsrequisic_filter(requisition integer, entry varchar, entrytype varchar)
    returns table (ncantrequi bigint) language sql stable as $$
    select count(*) from inrequisic
    where nconsrequi = requisition and cnumasient = entry and ctipasient = entrytype
$$;
