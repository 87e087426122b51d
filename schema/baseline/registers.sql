-- Invoicing parameters, cash registers, payment forms and print formats.

-- The one row of invoicing parameters.
create table faparametr (
    nnumdocume numeric(15,0) not null default 1,              -- next global invoice number
    nnumpedido numeric(15,0) not null default 1,              -- next order number
    nnotacredi integer not null default 0,                    -- last certified credit-note number
    nconsautor numeric(15,0) not null default 1,              -- authorisation counter
    nconseparq numeric(15,0) not null default 1,              -- parking entry counter
    ncodiorden numeric(15,0) not null default 1,              -- laboratory order counter
    nnumfaclot numeric(15,0) not null default 0,              -- invoice batch counter
    nnumpedrep numeric(15,0) not null default 0,              -- repeated order counter
    cinterfase varchar(4) collate es not null default 'RT80', -- accounting interface RT80 or PM30
    cconexpm30 varchar(250) collate es not null default '',   -- connection to the older suite
    crutamirvo varchar(250) collate es not null default '',   -- folder of the older suite's tables
    ctipasifac varchar(3) collate es not null default '',     -- entry type of invoicing
    cmantipoas varchar(1) collate es not null default 'N',    -- entry type comes from the register
    casixtrans varchar(1) collate es not null default 'S',    -- one entry per transaction
    ccodconcep varchar(4) collate es not null default '',     -- credit concept for notes
    ccodmovimi varchar(4) collate es not null default '',     -- deduction movement voiding savings payments
    ccuentclie varchar(1) collate es not null default 'N',    -- cost account comes from the supplier
    cajusteasi varchar(1) collate es not null default 'N',    -- balance entries with an adjustment line
    ccuentacon varchar(35) collate es not null default '',    -- adjustment account
    ccobcarcxc varchar(1) collate es not null default 'N',    -- add charges to credit invoices
    cctacarcxc varchar(20) collate es not null default '',    -- charges account
    ccobracarg varchar(1) collate es not null default 'N',    -- charges apply from a threshold
    nmtorefcar numeric(15,2) not null default 0,              -- charges threshold
    cmoviventa varchar(4) collate es not null default '',     -- movement type of sales
    cmovidevol varchar(4) collate es not null default '',     -- movement type of voids and returns
    cvalidispo varchar(1) collate es not null default 'S',    -- credit limit rule S, C or N
    comitedisp varchar(1) collate es not null default 'N',    -- ask instead of refusing over the limit
    nplazo     numeric(10,0) not null default 0,              -- default credit term in days
    cvalidasoc varchar(1) collate es not null default 'S',    -- may invoice inactive associates
    cvalidgest varchar(1) collate es not null default 'N',    -- show collection notices
    cemitemoro varchar(1) collate es not null default 'N',    -- orders check overdue clients
    cvalidalet varchar(1) collate es not null default 'N',    -- orders check the bill of exchange
    cvalicomis varchar(1) collate es not null default 'N',    -- commission by client contract
    cmodinumfa varchar(1) collate es not null default 'N',    -- cashier may type the invoice number
    cestibaxpr varchar(1) collate es not null default 'N',    -- stowage per product
    crangocuot varchar(1) collate es not null default 'N',    -- use instalment ranges
    capldesaso varchar(1) collate es not null default 'N',    -- discounts for associates only
    cmostdispo varchar(1) collate es not null default 'N',    -- show available credit
    csolboleta varchar(1) collate es not null default 'N',    -- ask for a service ticket
    cpidetipop varchar(1) collate es not null default 'N',    -- require the operation type
    cutisuperv varchar(1) collate es not null default 'N',    -- line changes need a supervisor
    cvaldcarne varchar(1) collate es not null default 'N',    -- identify associates by card
    crefinannd varchar(1) collate es not null default 'N',    -- offer total refinancing
    cutibodped varchar(1) collate es not null default 'N',    -- orders use no warehouse
    ccreasolic varchar(1) collate es not null default 'N',    -- orders create credit requests
    chabilexis varchar(1) collate es not null default 'N',    -- product searches show stock
    cvalidplaz varchar(1) collate es not null default 'N',    -- receivables have one payment
    cvalafilia varchar(1) collate es not null default 'N',    -- check membership time
    cbloqueaso varchar(1) collate es not null default 'N',    -- refuse frozen credit lines
    clincredca varchar(1) collate es not null default 'N',    -- only the register's credit lines
    cmaxiprodu varchar(1) collate es not null default 'N',    -- monthly quantity limit per associate
    nprodumaxi numeric(15,0) not null default 0,              -- maximum product quantity, unused
    csaldocaja varchar(1) collate es not null default 'N',    -- check balances before closing
    ncierredia numeric(10,0) not null default 2,              -- closings allowed per day
    cconecthac varchar(1) collate es not null default 'N',    -- connected to the tax authority
    ccedulajur varchar(150) collate es not null default '',   -- issuer's legal identity
    cfacturfin varchar(1) collate es not null default 'N',    -- resend pending electronic documents
    cconewenda varchar(1) collate es not null default 'N',    -- second connectivity option
    cconedorne varchar(1) collate es not null default 'N',    -- own connectivity option
    cactecoxca varchar(1) collate es not null default 'N',    -- economic activity per register
    ccodicabys varchar(1) collate es not null default 'N',    -- products carry the CABYS code
    cincludato varchar(1) collate es not null default 'N',    -- allow a further invoice reference
    cfactconsi varchar(1) collate es not null default 'N',    -- electronic documents for consignment sales
    clogicasie varchar(1) collate es not null default 'N',    -- consignment invoicing enabled
    cusredonfe varchar(1) collate es not null default 'N',    -- electronic documents use the rounding setting
    ccodrefere varchar(20) collate es not null default '',    -- default credit-note reference code
    csiemprenc varchar(1) collate es not null default 'N',    -- keep voided invoices in contingency
    crutaxmlss varchar(250) collate es not null default '',   -- folder for saved XML documents
    crutxmldes varchar(250) collate es not null default '',   -- folder for sent XML documents
    crutxmlres varchar(250) collate es not null default '',   -- folder for XML responses
    cgarantia  varchar(1500) collate es not null default '',  -- guarantee text on invoices
    cmencoprep varchar(1500) collate es not null default '',  -- additional guarantee text
    cleyendatr varchar(249) collate es not null default '',   -- tax legend
    cobservafa varchar(4000) collate es not null default '',  -- invoice observations
    cemitepaga varchar(1) collate es not null default 'N',    -- print a promissory note
    creppagare varchar(20) collate es not null default '',    -- promissory note layout
    cenvfactur varchar(1) collate es not null default 'N',    -- e-mail each saved invoice
    cdircorcon varchar(250) collate es not null default '',   -- addresses receiving mailed invoices
    cenviamail varchar(1) collate es not null default 'N',    -- e-mail the generated receipt
    cprodconca varchar(1) collate es not null default 'N',    -- join brand, model and description
    crutaimpre varchar(45) collate es not null default '',    -- cafeteria printer
    crutalogos varchar(250) collate es not null default '',   -- second monitor logo file
    crutaimgfa varchar(250) collate es not null default '',   -- invoice logo file
    cconsolida varchar(1) collate es not null default 'N',    -- stock comes from the consolidation database
    cbasedatos varchar(60) collate es not null default '',    -- consolidation database name
    cconsolidp varchar(1) collate es not null default 'N',    -- this is the main consolidation database
    cidasociad varchar(60) collate es not null default '',    -- client of consolidated orders
    clistaprec varchar(60) collate es not null default '',    -- price list of consolidated orders
    caccesuser varchar(1) collate es not null default 'N',    -- transfers check warehouse access
    cusdbrepcr varchar(1) collate es not null default 'N',    -- replicate credits into another database
    cdbreplcre varchar(60) collate es not null default '',    -- replication database name
    cctarepcre varchar(20) collate es not null default '',    -- receivable account of replicated credits
    cvalidprod varchar(1) collate es not null default 'N',    -- offer payment by product withdrawal
    ccoddeducc varchar(4) collate es not null default '',     -- deduction product for withdrawal or discount
    cperiodop1 date,                                          -- first bonus period start
    cperiodop2 date,                                          -- first bonus period end
    cperiodop3 date,                                          -- second bonus period start
    cperiodop4 date,                                          -- second bonus period end
    nporcentaj numeric(9,4) not null default 0,               -- bonus percentage
    cchkapldes varchar(1) collate es not null default 'N',    -- use associate and family discounts
    nporceasoc numeric(9,4) not null default 0,               -- associate discount percentage
    nporcefami numeric(9,4) not null default 0,               -- family discount percentage
    ctipomovim varchar(4) collate es not null default '',     -- deduction movement type of the discount
    nporctasub numeric(9,4) not null default 0,               -- subsidy percentage
    ccarritweb varchar(1) collate es not null default 'N',    -- web shopping cart enabled
    cbancocarr varchar(20) collate es not null default '',    -- bank named in cart messages
    ccuentacar varchar(20) collate es not null default '',    -- bank account named in cart messages
    cemailpedi varchar(100) collate es not null default '',   -- e-mail address for orders
    cusalector varchar(1) collate es not null default 'N',    -- invoice with a proximity reader
    cpuertocom varchar(5) collate es not null default '',     -- proximity reader port
    cconspedid varchar(1) collate es not null default '',     -- first letter of orders
    cclavefact varchar(250) collate es not null default '',   -- invoicing authorisation key, secret
    cenvcorreo varchar(1) collate es not null default 'N',    -- e-mail the orders
    cbodeapart varchar(4) collate es not null default '',     -- layaway warehouse, unused
    cnuevowsfe varchar(1) collate es not null default 'N',    -- products carry a tax tariff
    cactivacte varchar(1) collate es not null default 'N',    -- products carry an economic activity
    clogexoner varchar(1) collate es not null default 'N'     -- use client exoneration data
);

-- The one row of additional invoicing parameters.
create table faparamet2 (
    cvalianude varchar(1) collate es not null default 'N', -- credit notes replace returns and voids
    capliaranc varchar(1) collate es not null default 'N', -- products show the tariff heading
    cinsdevolu varchar(1) collate es not null default 'N'  -- sales report offers original invoice data
);

-- One cash register.
create table facajas (
    ccodigocaj varchar(4) collate es not null default '',   -- code
    cnombrecaj varchar(60) collate es not null default '',  -- name
    ccodigousu varchar(20) collate es not null default '',  -- cashier
    cusuasuper varchar(20) collate es not null default '',  -- supervisor
    nconsfactu numeric(15,0) not null default 0,            -- next invoice number
    cestadoact varchar(1) collate es not null default 'D',  -- O occupied, D free
    cocupsesio varchar(1) collate es not null default 'N',  -- S: occupied by a workstation, free once its session ends
    dultcierre timestamp,                                   -- last closing
    ctipoclien varchar(1) collate es not null default 'T',  -- customers: T both, A associates, C clients
    cpermidesc varchar(1) collate es not null default 'N',  -- line discounts allowed
    cdescgener varchar(1) collate es not null default 'N',  -- one discount for the whole invoice
    csinexiste varchar(1) collate es not null default 'N',  -- sells items without stock
    cautosave  varchar(1) collate es not null default 'N',  -- lines are stored automatically
    cguardcant varchar(1) collate es not null default 'N',  -- store the line after its quantity
    chabitgrid varchar(1) collate es not null default 'N',  -- quantities typed in the grid
    cresumeasi varchar(1) collate es not null default 'N',  -- summarise journal entries
    cimpuestos varchar(1) collate es not null default 'N',  -- ask whether the sale is exempt
    cusodescho varchar(1) collate es not null default 'N',  -- lines carry a product use
    cselecimpr varchar(1) collate es not null default 'N',  -- cashier chooses the printer
    csolobarra varchar(1) collate es not null default 'N',  -- customers only by bar code
    cnouselect varchar(1) collate es not null default 'N',  -- current reader not used
    comiteimpr varchar(1) collate es not null default 'N',  -- skip automatic printing
    cautordesc varchar(1) collate es not null default 'N',  -- discounts need authentication
    cusalector varchar(1) collate es not null default 'N',  -- uses a proximity reader
    cpuertocom varchar(5) collate es not null default '',   -- proximity reader port
    cusawebser varchar(1) collate es not null default 'N',  -- works through the web service
    ccortarpap varchar(250) collate es not null default '', -- paper-cut command
    cabrircaja varchar(250) collate es not null default '', -- cash-drawer command
    ctipasifac varchar(3) collate es not null default '',   -- entry type of its invoices
    cctaingres varchar(35) collate es not null default '',  -- revenue account
    cctacostos varchar(35) collate es not null default '',  -- cost account
    capartado  varchar(1) collate es not null default 'N',  -- may invoice layaways
    ccodbodega varchar(4) collate es not null default '',   -- layaway warehouse
    cidlinea   varchar(10) collate es not null default '',  -- default layaway credit line
    cdireccion varchar(150) collate es not null default '', -- establishment address
    ctelefonos varchar(30) collate es not null default '',  -- establishment telephones
    cfondocaja numeric(15,2) not null default 0,            -- cash fund (numeric despite its prefix)
    csiempimpr varchar(1) collate es not null default 'P',  -- print receipts: N never, P ask, S always
    cutiliboto varchar(1) collate es not null default 'N',  -- uses the button-panel form
    cbodproexi varchar(4) collate es not null default '',   -- warehouse of the button-panel form
    cperfacexc varchar(1) collate es not null default 'N',  -- products entered from a spreadsheet
    ccajaresta varchar(1) collate es not null default 'N',  -- restaurant register
    cdesalogic varchar(1) collate es not null default 'N',  -- electronic invoice generation off
    cdefactele varchar(1) collate es not null default 'N',  -- electronic invoicing off
    cperautser varchar(1) collate es not null default 'N',  -- self-service register
    cmanecuent varchar(1) collate es not null default 'N',  -- presence selects the newer register form
    cdescautor varchar(250) collate es not null default '', -- authorisation legend on receipts
    chckexcel  varchar(1) collate es not null default 'N',  -- opens spreadsheet batch invoicing
    ccopiareim varchar(1) collate es not null default 'N',  -- mark reprints
    primary key (ccodigocaj)
);

-- Parameters of a register in one currency.
create table faparacaja (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodmoneda varchar(3) collate es not null default '',  -- currency
    cconsforma varchar(4) collate es,                      -- print format
    cconsgener varchar(1) collate es not null default 'G', -- numbering: G global, C register, B warehouse
    ccuentacon varchar(35) collate es not null default '', -- transactions account
    ccuentaefe varchar(35) collate es not null default '', -- deposits in transit account
    cutibascul varchar(1) collate es not null default 'N', -- reads a weighing scale
    cmuessalef varchar(1) collate es not null default 'N', -- quick sale shows the cash balance
    cventacred varchar(1) collate es not null default 'N', -- credit sales allowed
    nfondocaja numeric(15,2) not null default 0,           -- cash fund
    ctipodelec varchar(2) collate es,                      -- electronic document: 04 ticket, 01 invoice
    cvalconcie varchar(1) collate es not null default 'N', -- closing refuses invoices in contingency
    cactifeinf varchar(1) collate es not null default 'N', -- certifies with the Guatemalan certifier
    ccodactivi varchar(10) collate es,                     -- economic activity
    ctiasidepo varchar(3) collate es not null default '',  -- entry type of movements and deposits
    ntiemdevan integer not null default 0,                 -- minutes to await the certifier on voids
    primary key (ccodigocaj, ccodmoneda)
);

-- Economic activity offered to registers.
create table faactiecon (
    ccodactivi varchar(10) collate es not null default '', -- activity code
    primary key (ccodactivi)
);

-- One invoice print format.
create table faencimpre (
    cconsforma varchar(4) collate es not null default '',   -- code
    cdetaforma varchar(50) collate es not null default '',  -- name
    ntotalines integer not null default 0,                  -- invoice height in lines
    ndetalines integer not null default 0,                  -- most product lines per invoice
    nlongprodu integer not null default 0,                  -- description letters printed, 0 all
    cpredeterm varchar(1) collate es not null default 'N',  -- default format
    cformacons varchar(1) collate es not null default 'M',  -- kind: C receipt, G graphic, M matrix
    creporte   varchar(20) collate es not null default '',  -- report layout file
    ccomproban varchar(20) collate es not null default '',  -- receipt routine name
    cfirma     varchar(1) collate es not null default 'N',  -- print a signature
    cidartimpu varchar(1) collate es not null default 'N',  -- mark tax-free articles
    ccortar    varchar(1) collate es not null default 'N',  -- cut the paper at the end
    cmsjecompr varchar(40) collate es not null default '',  -- restaurant receipt message
    cnotafactu varchar(150) collate es not null default '', -- invoice receipt legend
    primary key (cconsforma)
);

-- Position of a field in a print format.
create table fadetimpre (
    cconsforma varchar(4) collate es not null default '',  -- format
    cparametro varchar(2) collate es not null default '',  -- field code 01 to 25
    cnombparam varchar(50) collate es not null default '', -- field name
    nrowparame integer not null default 0,                 -- row, 0 not printed
    ncolparame integer not null default 0,                 -- column, 0 not printed
    cusanegrit varchar(1) collate es not null default 'N', -- bold
    cusacompri varchar(1) collate es not null default 'N', -- condensed
    primary key (cconsforma, cparametro)
);

-- The one row of proforma texts.
create table fatextopro (
    cobligapro varchar(2000) collate es not null default '', -- supplier's commitment text
    ctextgaran varchar(2000) collate es not null default ''  -- guarantee text
);

-- One payment form.
create table faformapag (
    ccodformpa varchar(2) collate es not null default '',  -- code
    cdetformpa varchar(30) collate es not null default '', -- name
    cdetacorto varchar(15) collate es not null default '', -- short name
    cutilcajas varchar(1) collate es not null default 'N', -- registers may offer it
    cformefect varchar(1) collate es not null default 'N', -- S cash, N document
    ccuentacon varchar(35) collate es not null default '', -- account
    cpermimodi varchar(1) collate es not null default 'N', -- cashier may change the account
    ccuentapro varchar(35) collate es not null default '', -- bonus account
    nporcencom numeric(9,4) not null default 0,            -- card commission percentage
    ccuentacoc varchar(35) collate es not null default '', -- commission or ticket account
    nporcenret numeric(9,4) not null default 0,            -- card tax retention percentage
    ccuentacor varchar(35) collate es not null default '', -- retention account
    ccuentasop varchar(35) collate es not null default '', -- special account of payment form 51
    nconstarje numeric(11,0) not null default 0,           -- running number of card payments
    primary key (ccodformpa)
);

-- One subsidy type.
create table fasubvenci (
    ccodsubven varchar(4) collate es not null default '',  -- code
    cdessubven varchar(60) collate es not null default '', -- description
    ctipoperac varchar(1) collate es not null default 'A', -- A accumulated, N times, P percentage
    nnumeveces integer not null default 0,                 -- times it applies
    nporcinter numeric(12,4) not null default 0,           -- percentage for internal clients
    nporccontr numeric(12,4) not null default 0,           -- percentage for contractors
    ccuentacon varchar(35) collate es not null default '', -- account
    primary key (ccodsubven)
);

-- Subsidy of an associate.
create table fasubasoci (
    cidasociad varchar(20) collate es not null default '', -- associate
    ccodsubven varchar(4) collate es not null default '',  -- subsidy type
    nmtosubven numeric(15,2) not null default 0,           -- amount
    primary key (cidasociad)
);

-- Loan line allowed at a register.
create table falineaxca (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodigolin varchar(10) collate es not null default '', -- loan line
    primary key (ccodigocaj, ccodigolin)
);

-- Receivable line allowed at a register.
create table factacoxca (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    cidlinea   varchar(10) collate es not null default '', -- receivable line
    primary key (ccodigocaj, cidlinea)
);

-- Payment form allowed at a register.
create table fapagoxcaj (
    ccodigocaj varchar(4) collate es not null default '', -- register
    ccodformpa varchar(2) collate es not null default '', -- payment form
    primary key (ccodigocaj, ccodformpa)
);

-- Warehouse a register sells from.
create table fabodexcaj (
    ccodigocaj varchar(4) collate es not null default '', -- register
    ccodbodega varchar(4) collate es not null default '', -- warehouse
    primary key (ccodigocaj, ccodbodega)
);

-- Deduction product accepted at a register.
create table faprodxcaj (
    ccodigocaj varchar(4) collate es not null default '', -- register
    ccoddeducc varchar(4) collate es not null default '', -- deduction product
    primary key (ccodigocaj, ccoddeducc)
);

-- User who may void a register's invoices.
create table faderanufa (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodigousu varchar(20) collate es not null default '', -- user
    primary key (ccodigocaj, ccodigousu)
);

-- Additional cashier of a register.
create table facajrxcaj (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodigousu varchar(20) collate es not null default '', -- user
    primary key (ccodigocaj, ccodigousu)
);

-- Authorised invoice series of a register.
create table facorrefac (
    cllaveprim varchar(30) collate es not null default '',  -- key, starts with the register code
    cestaresol varchar(1) collate es not null default '',   -- A active
    nfactuinic numeric(15,0) not null default 0,            -- first number
    nfactufina numeric(15,0) not null default 0,            -- last number
    cresolucnc varchar(50) collate es not null default '',  -- resolution for credit notes
    cseriefact varchar(20) collate es not null default '',  -- series
    cnumecorre varchar(10) collate es not null default '',  -- sequence number
    cnombempre varchar(100) collate es not null default '', -- company name on the resolution
    ntipofactu integer not null default 0,                  -- document kind
    cresolufac varchar(50) collate es not null default '',  -- invoice resolution number
    cautorizac varchar(250) collate es not null default '', -- authorisation text
    primary key (cllaveprim)
);

-- Bank account printed on invoices.
create table facuenbanc (
    cnombancos varchar(100) collate es not null default '', -- bank name
    ccuentcorr varchar(35) collate es not null default '',  -- current account
    cemailinf  varchar(100) collate es not null default '', -- contact e-mail
    ctelefoinf varchar(20) collate es not null default '',  -- contact telephone
    cfaxinf    varchar(20) collate es not null default ''   -- contact fax
);
