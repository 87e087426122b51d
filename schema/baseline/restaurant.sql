-- Restaurant sales.

-- The one row of restaurant parameters.
create table faparasoda (
    cvalidispo varchar(1) collate es not null default 'N',    -- credit limit rule S, C or N
    cprodinvbo varchar(1) collate es not null default 'N',    -- categories offer the daily-menu box
    cconecthac varchar(1) collate es not null default 'N',    -- connected to the tax authority
    ctipasient varchar(3) collate es not null default '',     -- entry type of sales
    ccodconcep varchar(4) collate es not null default '',     -- loan debit-note concept
    ccodconce1 varchar(4) collate es not null default '',     -- loan credit-note concept
    ccodtipcli varchar(4) collate es not null default '',     -- price list for internal customers
    ccodtipcl1 varchar(4) collate es not null default '',     -- price list for the public
    cservicios varchar(1) collate es not null default '1',    -- service charge: 1 never, 2 ask, 3 always
    nservicios numeric(9,4) not null default 0,               -- service-charge rate
    ccuentaser varchar(35) collate es not null default '',    -- service-charge account
    ccodtipdoc varchar(4) collate es not null default '',     -- service-charge document type
    cimpuestos varchar(1) collate es not null default '1',    -- tax: 1 never, 2 ask, 3 always, 4 product
    nimpuestos numeric(9,4) not null default 0,               -- sales-tax rate
    nimpurecet numeric(9,4) not null default 0,               -- general tax rate of recipes
    ccuentaimp varchar(35) collate es not null default '',    -- sales-tax account
    clogespeci varchar(1) collate es not null default '0',    -- tax selectable per product, 0 or 1
    cnolinimpu varchar(1) collate es not null default 'N',    -- summary omits the tax line
    ccuentatiq varchar(35) collate es not null default '',    -- account of ticket payments
    cctaredond varchar(35) collate es not null default '',    -- rounding account
    cctarepcre varchar(20) collate es not null default '',    -- receivable account of replicated credits
    ccontroles varchar(1) collate es not null default 'N',    -- large buttons
    cmultiplica varchar(1) collate es not null default 'N',   -- quantities typed on screen
    csinexiste varchar(1) collate es not null default 'N',    -- sell without stock
    cactvenmen varchar(1) collate es not null default 'N',    -- record sales on the menu
    cimprcompr varchar(1) collate es not null default 'N',    -- print no receipt
    cusamonitr varchar(1) collate es not null default 'N',    -- use a customer display
    cutimenbod varchar(1) collate es not null default 'N',    -- menus per warehouse
    cutisuperv varchar(1) collate es not null default 'N',    -- changes need a supervisor
    cexivtarec varchar(1) collate es not null default 'N',    -- recipe sales move ingredient stock
    ccondiasoc varchar(1) collate es not null default 'N',    -- invoice inactive associates
    cvalafilia varchar(1) collate es not null default 'N',    -- check membership time
    cvalidplaz varchar(1) collate es not null default 'N',    -- receivable term is always one
    cvaldcarne varchar(1) collate es not null default 'N',    -- identify associates by card
    cusasubsid varchar(1) collate es not null default 'N',    -- subsidy by pay frequency
    ctiposubsi varchar(1) collate es not null default 'P',    -- subsidy: P percentage, M amount
    nporcsubsi numeric(9,4) not null default 0,               -- subsidy percentage
    nmntosubsi numeric(15,2) not null default 0,              -- subsidy amount
    cutisubsid varchar(1) collate es not null default 'N',    -- applies when a subsidy is used
    ccodsubsid varchar(4) collate es not null default '',     -- general subsidy type
    ndiasanula integer not null default 0,                    -- days to void special orders
    cvalidprod varchar(1) collate es not null default 'N',    -- prepayment draws on a deduction product
    ccoddeducc varchar(4) collate es not null default '',     -- prepayment savings product
    corigmovim varchar(2) collate es not null default '',     -- prepayment movement origin
    cproximida varchar(1) collate es not null default 'N',    -- card reader settings chosen
    cpuerto    varchar(4) collate es not null default 'COM1', -- serial port
    cbaudrate  varchar(5) collate es not null default '9600', -- baud rate
    cdatabit   varchar(1) collate es not null default '8',    -- data bits
    cstopbit   varchar(3) collate es not null default '1',    -- stop bits
    cparidad   varchar(1) collate es not null default 'N',    -- parity
    ctimeout   varchar(4) collate es not null default '1000', -- time-out in milliseconds
    cciersomej varchar(1) collate es not null default 'N'     -- logged register closing
);

-- One menu type.
create table fatipomenu (
    cidmenu    varchar(4) collate es not null default '',   -- code
    cdemenu    varchar(100) collate es not null default '', -- description
    ccodplatos varchar(10) collate es not null default '',  -- dish code
    primary key (cidmenu)
);

-- Restaurant invoice header.
create table fafactsoda (
    nconsfactu integer generated by default as identity,    -- invoice identity
    nnumdocume numeric(15,0) not null default 0,            -- invoice number shown
    ccodigocaj varchar(4) collate es not null default '',   -- register
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    dfechacrea timestamp,                                   -- creation date and time
    ccodigousu varchar(20) collate es not null default '',  -- user
    nidmenu    integer not null default 0,                  -- menu
    cidasociad varchar(20) collate es,                      -- associate code
    cnombrecli varchar(200) collate es not null default '', -- customer name
    nmontotota numeric(15,2) not null default 0,            -- amount of the lines
    ndescuento numeric(15,2) not null default 0,            -- discount or subsidy
    cestado    varchar(1) collate es not null default 'N',  -- N normal, A voided
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ctipasianu varchar(3) collate es not null default '',   -- voiding entry type
    cnumasianu varchar(10) collate es not null default '',  -- voiding entry number
    ccodusuanu varchar(20) collate es not null default '',  -- voiding user
    dfechanula timestamp,                                   -- void date
    ctipoclien varchar(1) collate es not null default '',   -- customer kind
    nimpservic numeric(15,2) not null default 0,            -- service charge
    nimpventas numeric(15,2) not null default 0,            -- sales tax
    cclavenume varchar(50) collate es not null default '',  -- electronic document key
    ccontigenc varchar(1) collate es not null default 'N',  -- S issued in contingency, N accepted
    ctiquefact varchar(2) collate es not null default '',   -- 01 electronic invoice, 04 electronic ticket
    cobservaci varchar(250) collate es not null default '', -- observation
    nmontoahor numeric(15,2) not null default 0,            -- savings balance before the sale
    nmontovuel numeric(15,2) not null default 0,            -- change given
    cregistrtn varchar(30) collate es not null default '',  -- customer's tax number
    cconselega varchar(30) collate es not null default '',  -- legal invoice number
    primary key (nconsfactu)
);

-- History of fafactsoda.
create table fahfacsoda (
    nconscierr integer not null default 0,
    like fafactsoda including defaults,
    primary key (nconsfactu)
);

-- Restaurant invoice line.
create table fadetasoda (
    nconsfactu integer not null default 0,                  -- invoice identity
    cidventa   varchar(4) collate es not null default '',   -- sale code
    norden     integer not null default 0,                  -- line order
    cdeproduct varchar(100) collate es not null default '', -- description
    ncantidad  numeric(15,2) not null default 0,            -- quantity
    npreciouni numeric(15,2) not null default 0,            -- unit price
    npreciotot numeric(15,2) not null default 0,            -- line total with tax
    ncostounit numeric(15,2) not null default 0,            -- unit cost
    ncostotota numeric(15,2) not null default 0,            -- total cost
    ctipoprodu varchar(2) collate es not null default '',   -- RE recipe, IN article
    creferenci varchar(20) collate es not null default '',  -- recipe or article reference
    nmtosubven numeric(15,2) not null default 0,            -- subsidy of the line
    nmtoimpues numeric(15,2) not null default 0             -- tax amount
);
create index on fadetasoda (nconsfactu);

-- Restaurant invoice payment line.
create table fapagosoda (
    nconsfactu integer not null default 0,                 -- invoice identity
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodformpa varchar(2) collate es not null default '',  -- payment form
    nmontoreci numeric(15,2) not null default 0,           -- amount received
    nmontoapli numeric(15,2) not null default 0,           -- amount applied
    cdocumento varchar(15) collate es not null default '', -- payment document number
    nnumdocume numeric(15,0) not null default 0,           -- ticket number
    ccodmoneda varchar(3) collate es not null default '',  -- currency
    ccodigolin varchar(10) collate es not null default '', -- deduction product and number
    ccodibanca varchar(4) collate es not null default '',  -- bank
    ccodtarjet varchar(4) collate es not null default '',  -- card
    ntipocambi numeric(18,4) not null default 0,           -- exchange rate
    nmontomone numeric(15,2) not null default 0,           -- amount in payment currency
    cestadoact varchar(1) collate es not null default 'N'  -- N open, T deposited, A voided
);
create index on fapagosoda (nconsfactu);

-- History of fapagosoda.
create table fahpagsoda (
    nconscierr integer not null default 0,
    like fapagosoda including defaults
);

-- Deposit of a restaurant register.
create table faencadeso (
    niddeposit integer generated by default as identity,    -- deposit identity
    ccodigocaj varchar(4) collate es not null default '',   -- register
    cnumdeposi varchar(10) collate es not null default '',  -- voucher number, zero-padded
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ctipodepos varchar(1) collate es not null default '',   -- C cash and cheques, T cards
    cctabancar varchar(35) collate es,                      -- destination bank account
    dfechacrea timestamp,                                   -- creation date and time
    cobservaci varchar(500) collate es not null default '', -- observations
    nsaldodocu numeric(15,2) not null default 0,            -- documents balance
    nsaldoefec numeric(15,2) not null default 0,            -- cash balance
    cestadoact varchar(1) collate es not null default 'N',  -- N in transit, B banked, A voided
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasanul varchar(10) collate es,                      -- voiding entry number
    ctipasanul varchar(3) collate es,                       -- voiding entry type
    nmontodepo numeric(15,2) not null default 0,            -- deposit total
    nconscierr integer,                                     -- closing number
    nconseregi integer,                                     -- bank document that applied it
    primary key (niddeposit)
);

-- History of faencadeso.
create table fahencades (
    like faencadeso including defaults,
    primary key (niddeposit)
);

-- Restaurant bill line of a closed period.
create table fahdetsoda (
    nconscierr integer not null default 0,                  -- closing number
    nconsfactu numeric(15,0) not null default 0,            -- sale consecutive
    norden     integer not null default 0,                  -- line order
    cidventa   varchar(4) collate es not null default '',   -- sale code
    cdeproduct varchar(100) collate es not null default '', -- description
    ctipoprodu varchar(2) collate es not null default '',   -- RE recipe, IN inventory article
    creferenci varchar(20) collate es not null default '',  -- recipe or product code
    ncantidad  numeric(15,2) not null default 0,            -- quantity
    npreciouni numeric(15,2) not null default 0,            -- unit price
    npreciotot numeric(15,2) not null default 0,            -- line total
    ncostounit numeric(15,2) not null default 0,            -- unit cost
    ncostotota numeric(15,2) not null default 0,            -- total cost
    mntoimpues numeric(15,2) not null default 0,            -- tax amount
    nmtosubven numeric(15,2) not null default 0             -- subsidy amount
);

-- Restaurant deposit line.
create table fadetadeso (
    niddeposit integer not null default 0,                  -- deposit identity
    nlineadepo integer not null default 0,                  -- line number
    cnumdocume varchar(15) collate es not null default '',  -- bill number
    ccodformpa varchar(2) collate es not null default '',   -- payment form
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    cdocumento varchar(30) collate es not null default '',  -- cheque or voucher number
    ccodibanca varchar(4) collate es not null default '',   -- issuing bank
    ccodtarjet varchar(4) collate es not null default '',   -- card
    nmontoreci numeric(15,2) not null default 0,            -- amount received
    nmontoapli numeric(15,2) not null default 0,            -- amount applied
    ccuentacon varchar(35) collate es not null default '',  -- cash-in-transit account
    ctipomovim varchar(2) collate es not null default '',   -- DB debit
    nmontomovi numeric(15,2) not null default 0,            -- amount booked
    cdocurefer varchar(30) collate es not null default '',  -- reference document
    cdetalleli varchar(250) collate es not null default '', -- entry line text
    ntipocambi numeric(18,4) not null default 0,            -- exchange rate
    cidasociad varchar(20) collate es not null default '',  -- associate
    primary key (niddeposit, nlineadepo)
);

-- History of fadetadeso.
create table fahdetades (
    like fadetadeso including defaults
);
