-- Orders, contracts and quotations.

-- One order header.
create table faencapedi (
    cnumpedido varchar(15) collate es not null default '',  -- order number
    cstatdocum varchar(1) collate es not null default 'P',  -- P pending, F invoiced, A voided
    cestadoped varchar(3) collate es not null default '',   -- PED order, PRO proforma
    ccodtipcli varchar(4) collate es not null default '',   -- price list
    cnumdocume varchar(15) collate es not null default '',  -- invoice number
    cnombrecli varchar(200) collate es not null default '', -- customer name
    cidasociad varchar(20) collate es not null default '',  -- associate or client
    ctipoclien varchar(1) collate es not null default '',   -- A associate, C client
    ccodigousu varchar(20) collate es not null default '',  -- user
    cnotadocum varchar(500) collate es not null default '', -- notes
    dfechacrea timestamp,                                   -- order date
    nmontoneto numeric(15,2) not null default 0,            -- gross amount
    nmontoimpu numeric(15,2) not null default 0,            -- tax
    nmontotota numeric(15,2) not null default 0,            -- total
    nmontocost numeric(15,2) not null default 0,            -- cost
    nmontodesc numeric(15,2) not null default 0,            -- discount
    ccodvendor varchar(20) collate es not null default '',  -- salesperson
    ccodformpa varchar(2) collate es not null default '',   -- payment form
    cproyecto  varchar(35) collate es not null default '',  -- project
    clineacred varchar(10) collate es not null default '',  -- credit line
    cnumsolici varchar(15) collate es not null default '',  -- credit request
    nfacturao  varchar(15) collate es not null default '',  -- invoice number made from the order
    cbasedatos varchar(100) collate es not null default '', -- database holding that invoice
    catencion  varchar(30) collate es not null default '',  -- contact person
    ctiementre varchar(30) collate es not null default '',  -- delivery time
    dvigencia  timestamp,                                   -- valid until, 1900-01-01 for none
    cpresupues varchar(20) collate es not null default '',  -- budget
    cexoneraiv varchar(1) collate es not null default 'N',  -- tax-exempt customer
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ctipodispo varchar(2) collate es not null default '',   -- availability kind, DG own credit request
    cbloqueape varchar(1) collate es not null default '',   -- 1 awaits deposit, 2 deposit applied
    primary key (cnumpedido)
);

-- One order line.
create table fadetapedi (
    cnumpedido varchar(15) collate es not null default '',  -- order
    cnumproduc varchar(15) collate es not null default '',  -- product
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    cunimedida varchar(4) collate es not null default '',   -- unit
    npreciouni numeric(15,2) not null default 0,            -- unit price
    ncantidad  numeric(18,4) not null default 0,            -- quantity
    ndescuento numeric(9,2) not null default 0,             -- discount percentage
    npreciotot numeric(15,2) not null default 0,            -- line total
    nmtoimpues numeric(15,2) not null default 0,            -- tax amount
    cmaneexist varchar(1) collate es not null default 'N',  -- product keeps stock
    cdescprodu varchar(200) collate es not null default '', -- description
    nmontocost numeric(15,2) not null default 0,            -- unit cost
    nmontodesc numeric(15,2) not null default 0,            -- discount amount
    nmontoflte numeric(15,2) not null default 0,            -- freight
    nmontoesti numeric(15,2) not null default 0,            -- stowage
    ccodoperac varchar(2) collate es not null default '',   -- operation type
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    nimpuestos numeric(9,2) not null default 0,             -- tax percentage
    nporcexone numeric(9,2) not null default 0,             -- exemption percentage
    nidlinea   integer not null default 0                   -- web-cart line identifier
);
create index on fadetapedi (cnumpedido);

-- Ticket authorisation attached to an invoice.
create table faencautor (
    nconsdocum integer not null default 0,                  -- invoice identity
    cestadauto varchar(1) collate es not null default 'N',  -- N new, I printed, R reprinted, A voided
    nconsautor numeric(15,0) not null default 0,            -- invoice number as a number
    cnumdocume varchar(15) collate es not null default '',  -- invoice number
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    ntipocambi numeric(18,4) not null default 0,            -- sell rate of reference currency
    nmontonaci numeric(15,2) not null default 0,            -- total in local currency
    nmontoextr numeric(15,2) not null default 0,            -- total in reference currency
    nimpuestos numeric(15,2) not null default 0,            -- ICT tax
    nimpuesato numeric(15,2) not null default 0,            -- ATO tax
    nimpuesusa numeric(15,2) not null default 0,            -- IUSA tax
    nseguroato numeric(15,2) not null default 0,            -- ATO insurance
    ntiquetes  integer not null default 0,                  -- number of tickets
    nderechos  numeric(15,2) not null default 0,            -- total rights
    cobservaci varchar(250) collate es not null default '', -- observations
    creservaci varchar(100) collate es not null default '', -- reservation reference
    ccodigousu varchar(20) collate es not null default '',  -- user
    dfechautor timestamp,                                   -- authorisation date
    dfechacrea timestamp,                                   -- invoice date
    cperiodo   varchar(100) collate es not null default ''  -- period
);

-- Web-cart order whose tax percentages were refreshed.
create table fapediactu (
    cnumpedido varchar(15) collate es not null default '', -- order number
    cactualiza varchar(1) collate es not null default 'N'  -- taxes refreshed
);
