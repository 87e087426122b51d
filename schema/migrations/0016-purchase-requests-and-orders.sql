-- Purchase requests, the lines of purchase orders, their approval levels, and the suite's views and tables that
-- the request and order screens read.

-- A purchase request: a numbered list of products that a user asks purchasing to buy.
create table cpsolicitu (
    cnumsolici varchar(10) collate es not null default '',  -- request number, ten digits
    ccodigousu varchar(20) collate es not null default '',  -- requesting user
    cnotaorden varchar(250) collate es not null default '', -- notes
    dfechacrea timestamp,                                   -- creation date
    dfechasoli timestamp,                                   -- date by which the goods are wanted
    dfechaapro timestamp,                                   -- date of the whole request's approval or rejection
    cstatusord varchar(1) collate es not null default 'P',  -- state: P, A, R or C
    ctiposolic varchar(1) collate es not null default '',   -- kind: blank ordinary, C consignment
    cnumeorden varchar(10) collate es not null default '',  -- purchase order that took it
    ccodprovee varchar(4) collate es not null default '',   -- supplier of a consignment request
    ccodbodega varchar(4) collate es not null default '',   -- warehouse of a consignment request
    primary key (cnumsolici)
);
create index cpsolicitu_estado on cpsolicitu (cstatusord, ccodigousu);

-- A product line of a purchase request.
create table cpdetasoli (
    cnumsolici varchar(10) collate es not null default '',  -- request
    nnumlinea  integer not null default 0,                  -- line number; gaps stay after a deletion
    cnumproduc varchar(15) collate es not null default '',  -- product
    cdescprodu varchar(60) collate es not null default '',  -- description
    cunimedida varchar(4) collate es not null default '',   -- the product's unit
    ncantidad  numeric(14,4) not null default 0,            -- quantity asked for
    ccodoperac varchar(2) collate es not null default '',   -- operation type; 00 none
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    ccuentacon varchar(35) collate es not null default '',  -- account of the cost centre
    cstatuspro varchar(1) collate es not null default 'P',  -- line state: P, A or R
    primary key (cnumsolici, nnumlinea),
    foreign key (cnumsolici) references cpsolicitu (cnumsolici)
);

-- A product line of a purchase order.
create table cpdetaorde (
    cnumeorden varchar(10) collate es not null default '',  -- order
    nnumlinea  integer not null default 0,                  -- line number, 1, 2, 3 without gaps
    cnumproduc varchar(15) collate es not null default '',  -- product
    cdescprodu varchar(60) collate es not null default '',  -- description
    cunimedida varchar(4) collate es not null default '',   -- the product's unit
    ncantidad  numeric(14,4) not null default 0,            -- quantity ordered
    npreciouni numeric(15,2) not null default 0,            -- unit price
    ndescuento numeric(5,2) not null default 0,             -- discount percentage
    nmtodescue numeric(15,2) not null default 0,            -- discount amount
    npreciotot numeric(15,2) not null default 0,            -- total after discount, before tax
    nmtoimpues numeric(15,2) not null default 0,            -- tax
    ccodbodega varchar(4) collate es not null default '',   -- destination: a warehouse, GAST or ACTI
    ccuentacon varchar(35) collate es not null default '',  -- account
    ccodoperac varchar(2) collate es not null default '',   -- operation type; 00 none
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    primary key (cnumeorden, nnumlinea),
    foreign key (cnumeorden) references cpordenes (cnumeorden)
);

-- The copy of an order's lines that "Guardar Histórico" keeps.
create table cphdetorde (like cpdetaorde including defaults);
alter table cphdetorde add primary key (cnumeorden, nnumlinea);

-- A user who approves purchase requests and orders, and the largest amount he approves at one time.
create table cpaprorden (
    ccodigousu varchar(20) collate es not null default '',  -- approver
    nmontomaxi numeric(15,2) not null default 0,            -- largest amount approved at one time, any currency
    primary key (ccodigousu),
    check (nmontomaxi >= 0)
);

-- A user whose requests and orders an approver approves.
create table cpaprosoli (
    ccodigousu varchar(20) collate es not null default '',  -- approver
    ccodigous1 varchar(20) collate es not null default '',  -- covered user
    cmodiorden varchar(1) collate es not null default 'N',  -- S: may change the approver's purchase orders
    primary key (ccodigousu, ccodigous1),
    foreign key (ccodigousu) references cpaprorden (ccodigousu),
    check (ccodigousu <> ccodigous1)
);

-- The purchase order that a purchase document received.
create table cpordedocu (
    cllavedocu varchar(50) collate es not null default '',  -- purchase document
    cnumeorden varchar(10) collate es not null default '',  -- order
    primary key (cnumeorden)
);

-- Forwarders of international purchase orders.
create table cpreenviad (
    cidreenvia varchar(10) collate es not null default '',  -- key
    cnombre    varchar(60) collate es not null default '',  -- name
    cdireccion varchar(100) collate es not null default '', -- address
    cciudad    varchar(40) collate es not null default '',  -- city
    cpais      varchar(40) collate es not null default '',  -- country
    ctelefono1 varchar(20) collate es not null default '',  -- telephones
    ctelefono2 varchar(20) collate es not null default '',
    cfax1      varchar(20) collate es not null default '',  -- faxes
    cfax2      varchar(20) collate es not null default '',
    cemail1    varchar(60) collate es not null default '',  -- mail addresses
    cemail2    varchar(60) collate es not null default '',
    ccontact1  varchar(60) collate es not null default '',  -- contacts
    ccontact2  varchar(60) collate es not null default '',
    primary key (cidreenvia)
);

-- The distribution of costs over cost centres.
create table codistcdep1 (
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    cmodiffact varchar(1) collate es not null default 'N',  -- S: in use for invoicing and purchases
    primary key (ccodcentro)
);

-- The one-row heading of some installations' reports.
create table faencarepo (
    ccodiclien varchar(4) collate es not null default '',   -- installation
    cnomcompan varchar(100) collate es not null default '', -- company name
    ccedjuridi varchar(30) collate es not null default '',  -- legal identification
    cnumetelef varchar(30) collate es not null default '',  -- telephone
    cemailasoc varchar(60) collate es not null default '',  -- mail address
    crutalogo  varchar(250) collate es not null default ''  -- logo file
);

-- The accounts of each cost centre, with the modules that may use them.
create view vr_nucleo_cuentasxccostoxdepto as
select g.ccuentacon, c.cdescripci, g.ccodcentro as cconcgasto, t.cmodifinv, t.cmodiffact
from cocentxgas g
join cocatalogo c on c.ccuentacon = g.ccuentacon
join cocentcost t on t.ccodcentro = g.ccodcentro;
