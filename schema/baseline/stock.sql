-- Warehouses, stock, cost layers and movements.

-- One physical-count location.
create table inlocafisi (
    cidlocaliz varchar(10) collate es not null default '', -- location code
    primary key (cidlocaliz)
);

-- Count location of a product in a warehouse.
create table inprolocbo (
    cidlocaliz varchar(10) collate es not null default '' -- location
);

-- One warehouse.
create table inbodegas (
    ccodbodega varchar(4) collate es not null default '',   -- code
    cdesbodega varchar(60) collate es not null default '',  -- name
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    ccuentacon varchar(35) collate es not null default '',  -- inventory account
    ccuentagas varchar(35) collate es not null default '',  -- count shortages account
    ccuentaing varchar(35) collate es not null default '',  -- count surpluses account
    nconsfactu numeric(10,0) not null default 0,            -- next invoice number by warehouse
    cconsforma varchar(4) collate es not null default '',   -- print format
    cmanconsig varchar(1) collate es not null default 'N',  -- consignment warehouse
    cproddespr varchar(1) collate es not null default 'N',  -- purchases name source and department
    cautmovint varchar(1) collate es not null default 'N',  -- transfers need authorisation
    cmodipreco varchar(1) collate es not null default 'N',  -- purchase price may be changed
    cadicdatos varchar(1) collate es not null default 'N',  -- ask additional data at invoicing
    cvalidaser varchar(1) collate es not null default 'N',  -- validate the user
    cvalidacos varchar(1) collate es not null default 'N',  -- weighs in the purchase cost
    cmostexweb varchar(1) collate es not null default 'N',  -- stock shown in the web shop
    cescomedor integer not null default 0,                  -- 1 shows prices in the web cart
    ccuentaflt varchar(35) collate es not null default '',  -- freight account
    ccuentaest varchar(35) collate es not null default '',  -- stowage account
    ccuentafin varchar(35) collate es not null default '',  -- financing account
    nmntoestib numeric(18,4) not null default 0,            -- stowage amount
    ccuentacos varchar(35) collate es not null default '',  -- own cost account
    ccuentauti varchar(35) collate es not null default '',  -- own income or exit-cost account
    cusacucobo varchar(1) collate es not null default 'N',  -- uses its own cost accounts
    cctaprorra varchar(35) collate es not null default '',  -- pro-rata tax inventory account
    ccuencuota varchar(35) collate es not null default '',  -- extraordinary fee account
    cfpctrcost integer not null default 0,                  -- 1 accepts the cost-centre payment form
    ccodctrcos varchar(4) collate es not null default '',   -- cost centre proposed at payment
    cdesctrcos varchar(100) collate es not null default '', -- name of that cost centre
    cuticuenbo varchar(1) collate es not null default 'N',  -- own accounts replace the category's
    ccueutipro varchar(35) collate es not null default '',  -- sales income account
    ccuecospro varchar(35) collate es not null default '',  -- cost of goods account
    ccueimppro varchar(35) collate es not null default '',  -- sales tax account
    ccuedevpro varchar(35) collate es not null default '',  -- customer returns account
    ccuedespro varchar(35) collate es not null default '',  -- customer discounts account
    ccuegaspro varchar(35) collate es not null default '',  -- cost change expense account
    ccueingpro varchar(35) collate es not null default '',  -- cost change income account
    ccuedeppro varchar(35) collate es not null default '',  -- supplier discounts account
    ccuevencom varchar(35) collate es not null default '',  -- meal sales income account
    primary key (ccodbodega)
);

-- Stock of a product and lot in a warehouse.
-- Room on each page, as for the products: a sale's update of the stock stays off the indexes.
create table inexistenc (
    ccodbodega varchar(4) collate es not null default '',  -- warehouse
    cnumproduc varchar(15) collate es not null default '', -- product
    clote      varchar(15) collate es not null default '', -- lot, empty for none
    cunimedida varchar(4) collate es not null default '',  -- unit
    nexistenci numeric(15,4) not null default 0,           -- quantity on hand
    nminexiste numeric(15,4) not null default 0,           -- minimum stock
    nmaxexiste numeric(15,4) not null default 0,           -- maximum stock
    clocalizac varchar(30) collate es not null default '', -- location
    ntransito  numeric(18,4) not null default 0,           -- quantity committed by pending orders
    dfechavenc date,                                       -- lot expiry date
    ncanunisue numeric(18,4) not null default 0,           -- loose units on hand
    nmontodesc numeric(18,4) not null default 0,           -- purchase discount per unit
    primary key (ccodbodega, cnumproduc, clote)
) with (fillfactor = 90);
create index on inexistenc (cnumproduc);

-- Warehouse a user may work with.
create table fausuxbode (
    ccodigousu varchar(20) collate es not null default '', -- user
    ccodbodega varchar(4) collate es not null default '',  -- warehouse
    primary key (ccodigousu, ccodbodega)
);

-- The one row of inventory parameters.
create table inparametr (
    nconsrequi numeric(10,0) not null default 1,            -- next requisition number
    cidrequisi varchar(1) collate es not null default 'U',  -- requester is U user or E employee
    nconfisico numeric(10,0) not null default 0,            -- next physical count number
    ccodmovinv varchar(4) collate es not null default '',   -- movement type of purchases
    cmovimanul varchar(4) collate es not null default '',   -- movement type voiding requisitions
    centrafisi varchar(4) collate es not null default '',   -- movement type of count surpluses
    csalidfisi varchar(4) collate es not null default '',   -- movement type of count shortages
    cmovirequi varchar(4) collate es not null default 'P',  -- movement type of requisitions
    ccodmovanu varchar(4) collate es not null default '',   -- movement type of purchase returns
    ctipasireq varchar(3) collate es not null default '',   -- entry type of requisitions and adjustments
    ctipasintb varchar(3) collate es not null default '',   -- entry type of transfers and counts
    cdecimales varchar(1) collate es not null default '1',  -- price rounding mode 1 to 8
    credoprecu varchar(1) collate es not null default 'N',  -- round the unit price first
    ctipvaluac varchar(1) collate es not null default '',   -- default valuation
    cultcostco varchar(1) collate es not null default '1',  -- S offers last-cost valuation
    cinifiscero varchar(1) collate es not null default 'N', -- counts start at zero
    creqnumser varchar(1) collate es not null default 'N',  -- products need a serial number
    cvalutcenc varchar(1) collate es not null default 'N',  -- warehouses by expense concepts of cost centre
    cbodegacos varchar(1) collate es not null default 'N',  -- warehouses assigned per cost centre
    cutisoltra varchar(1) collate es not null default 'N',  -- transfers need a request
    cusaconsec varchar(1) collate es not null default 'N',  -- requisitions numbered per cost centre
    cvalminimo varchar(1) collate es not null default 'N',  -- warn at minimum stock
    ncantmeses numeric(10,0) not null default 0,            -- months of the rotation calculation
    ncantfacto numeric(10,0) not null default 0,            -- factor annualising the rotation
    nconcsolmi numeric(10,0) not null default 0,            -- transfer request counter
    nconcmovin numeric(10,0) not null default 0,            -- transfer counter
    cemailasoc varchar(50) collate es not null default '',  -- purchasing manager's e-mail
    casientrad varchar(3) collate es not null default '',   -- entry type of entry adjustments
    casisalida varchar(3) collate es not null default '',   -- entry type of exit adjustments
    cnewlogica varchar(1) collate es not null default 'N'   -- alternate transfer processing
);

-- One inventory movement type.
create table intipmovin (
    ccodmovinv varchar(4) collate es not null default '',  -- code
    cdesmovimi varchar(60) collate es not null default '', -- description
    ctipoperad varchar(1) collate es not null default '',  -- E entry, S exit, I transfer
    ccuentacon varchar(35) collate es not null default '', -- proposed counter account
    cmodicuent varchar(1) collate es not null default 'N', -- account may be changed
    cvalnumenc varchar(1) collate es not null default 'N', -- needs a credit-note number
    nconmovinv integer not null default 0,                 -- running document number
    primary key (ccodmovinv)
);

-- Cost layer (found by product, date and document key).
-- Room on each page, as for the products: a sale's update of a layer stays off the indexes.
create table invalprodu (
    cnumproduc varchar(15) collate es not null default '', -- product
    dfechacomp timestamp,                                  -- purchase date and time
    cllavedocu varchar(50) collate es not null default '', -- document key
    ncantidad  numeric(18,4) not null default 0,           -- quantity bought
    npreciocos numeric(18,4) not null default 0,           -- unit cost
    nexistenci numeric(18,4) not null default 0,           -- quantity left
    nidcapa    integer generated by default as identity,   -- row key; breaks ties between layers of one instant
    primary key (nidcapa)
) with (fillfactor = 90);
create index on invalprodu (cnumproduc, dfechacomp);

-- Inventory movement line of the open period.
create table inmovinven (
    cnumproduc varchar(15) collate es not null default '',  -- product
    cunimedida varchar(4) collate es not null default '',   -- unit
    ccodmovinv varchar(4) collate es not null default '',   -- movement type
    ctipodocum varchar(2) collate es not null default '',   -- document kind, VE sale, AF void
    cllavedocu varchar(50) collate es not null default '',  -- document key
    dfechamovi timestamp,                                   -- movement date
    ncantidad  numeric(18,4) not null default 0,            -- quantity
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    ccodbodego varchar(4) collate es not null default '',   -- destination warehouse
    npreciouni numeric(18,4) not null default 0,            -- unit cost
    npreciotot numeric(15,2) not null default 0,            -- total cost
    nexistante numeric(18,4) not null default 0,            -- stock before
    nexistdesp numeric(18,4) not null default 0,            -- stock after
    nprecioant numeric(18,4) not null default 0,            -- unit cost before
    npreciodes numeric(18,4) not null default 0,            -- unit cost after
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    cdescripci varchar(250) collate es not null default '', -- description
    clote      varchar(15) collate es not null default '',  -- lot, empty when none
    ccodigousu varchar(20) collate es not null default '',  -- user
    ccodcentro varchar(4) collate es not null default '',   -- cost centre
    nmtoimpues numeric(15,2) not null default 0,            -- line percentage or tax
    cnumeroncr varchar(15) collate es not null default '',  -- credit-note number
    cconseajus varchar(15) collate es not null default '',  -- internal adjustment consecutive
    ccodentreg varchar(15) collate es not null default '',  -- delivery code
    cobservaci varchar(500) collate es not null default '', -- observations
    cidcliente varchar(20) collate es not null default '',  -- consignment client
    cconcgasto varchar(10) collate es not null default '',  -- expense concept
    nconsrequi integer not null default 0,                  -- requisition number
    ncantsolit numeric(18,4) not null default 0,            -- quantity requested
    nmtoflete  numeric(15,2) not null default 0             -- freight of the line
);
create index on inmovinven (cllavedocu);
create index on inmovinven (cnumproduc);

-- History of inmovinven.
create table inhmovinve (
    like inmovinven including defaults
);
create index on inhmovinve (cllavedocu);
create index on inhmovinve (cnumproduc);

-- Line of a transfer request.
create table inaumovint (
    cnumproduc varchar(15) collate es not null default '',  -- product
    ncantidad  numeric(18,4) not null default 0,            -- requested quantity
    cllavedocu varchar(50) collate es not null default '',  -- request key
    ctipodocum varchar(3) collate es not null default '',   -- always IN
    ccodmovinv varchar(4) collate es not null default '',   -- movement type
    clote      varchar(15) collate es not null default '',  -- lot
    cunimedida varchar(4) collate es not null default '',   -- unit
    ccodbodega varchar(4) collate es not null default '',   -- destination warehouse
    ccodbodego varchar(4) collate es not null default '',   -- origin warehouse
    dfechamovi timestamp,                                   -- request date
    npreciouni numeric(18,4) not null default 0,            -- unit cost
    npreciotot numeric(15,2) not null default 0,            -- line total
    nprecioant numeric(18,4) not null default 0,            -- unit cost before
    npreciodes numeric(18,4) not null default 0,            -- unit cost after
    nexistante numeric(18,4) not null default 0,            -- destination stock before
    nexistdesp numeric(18,4) not null default 0,            -- destination stock after
    ccuentacon varchar(35) collate es not null default '',  -- destination account
    ctipasient varchar(3) collate es not null default '',   -- entry type
    cnumasient varchar(10) collate es not null default '',  -- entry number, empty
    cdescripci varchar(250) collate es not null default '', -- description
    ccodigousu varchar(20) collate es not null default '',  -- user
    cidcliente varchar(20) collate es not null default '',  -- consignment client
    cobservaci varchar(500) collate es not null default '', -- observations
    cestadomov varchar(1) collate es not null default 'N',  -- N pending, P posted, U unused, A voided
    ccondimovi varchar(1) collate es not null default 'N',  -- N unprocessed, P processed
    cnombrsoli varchar(100) collate es not null default '', -- request name
    nconcsolmi integer not null default 0                   -- request number
);

-- Expiry date of a lot.
create table invencprod (
    cnumproduc varchar(15) collate es not null default '', -- product
    clote      varchar(15) collate es not null default '', -- lot
    dfechavenc date                                        -- expiry date
);

-- Warehouse allowed for a cost centre.
create table inbodxcent (
    ccodcentro varchar(4) collate es not null default '', -- cost centre
    ccodbodega varchar(4) collate es not null default '', -- warehouse
    primary key (ccodcentro, ccodbodega)
);

-- Expense concept allowed for a cost centre.
create table incentxgas (
    ccodcentro varchar(4) collate es not null default '',  -- cost centre
    cconcgasto varchar(10) collate es not null default '', -- expense concept
    ccodbodega varchar(4) collate es not null default '',  -- warehouse
    ccuentacon varchar(35) collate es not null default ''  -- expense account
);
