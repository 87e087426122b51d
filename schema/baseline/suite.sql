-- The administrative suite's general tables, with the columns that this program uses: company, users,
-- rights, associates and banks.

-- The one company row (also has two unnamed telephone columns).
create table gecompania (
    cbasehisto varchar(60) collate es not null default '',  -- history database name
    cemail     varchar(100) collate es not null default '', -- company sender address
    cdetalle   varchar(250) collate es not null default '', -- company text appended to mail subjects
    ccodiclien varchar(10) collate es not null default '',  -- company code
    cnombrecom varchar(100) collate es not null default '', -- trade name
    ccedjurid  varchar(30) collate es not null default '',  -- legal id
    cdireccion varchar(250) collate es not null default '', -- address
    ctelefono1 varchar(20) collate es not null default '',  -- first telephone
    ctelefono2 varchar(20) collate es not null default '',  -- second telephone
    cnumerofax varchar(20) collate es not null default '',  -- fax
    cnumerofa0 varchar(20) collate es not null default '',  -- second fax
    cpagweb    varchar(100) collate es not null default '', -- web page
    crutalogo  varchar(250) collate es not null default ''  -- logo path
);

-- The one row of general parameters.
create table geparamgen (
    cusername  varchar(100) collate es not null default '', -- SMTP user name
    cpassword  varchar(250) collate es not null default '', -- SMTP password
    cdireccip  varchar(100) collate es not null default '', -- SMTP server address
    cusamapi   varchar(1) collate es not null default 'N',  -- mail goes through MAPI
    cenviaxdll varchar(1) collate es not null default 'N',  -- send through the mail component
    ntipopuert integer not null default 0,                  -- SMTP port
    ceslanubec varchar(1) collate es not null default 'N',  -- runs on the hosted service
    crutarctem varchar(250) collate es not null default '', -- folder for exported files
    crutaimpre varchar(250) collate es not null default '', -- folder of printed files
    civacredit varchar(1) collate es not null default 'N'   -- offer creditable VAT on purchases
);

-- One user or group.
create table geadminusu (
    ccodigousu varchar(20) collate es not null default '',  -- user or group code
    cnomusuari varchar(100) collate es not null default '', -- name
    cstatususu varchar(1) collate es not null default '',   -- A active
    ctipusario varchar(1) collate es not null default '',   -- user type, A administrator
    cesungrupo varchar(1) collate es not null default 'N',  -- row is a group
    cusuavende varchar(1) collate es not null default 'N',  -- user is a salesperson
    cconfirmas varchar(1) collate es not null default 'N',  -- confirm before closing a form
    nnumregcon integer,                                     -- rows shown by lookups
    ccriterbus integer not null default 0,                  -- position of the preferred lookup operator
    cemailusua varchar(100) collate es not null default '', -- e-mail address
    cversaldos varchar(1) collate es not null default 'S',  -- N hides register balances
    cautingcar varchar(1) collate es not null default 'S',  -- N forces the card reader
    nprioridad integer not null default 0,                  -- group rank, lowest first (table not certain)
    cpermitmod varchar(1) collate es not null default 'N',  -- may change other users' purchase orders
    cclavehash varchar(250) collate es not null default '', -- Argon2id hash of the password; empty forbids signing on
    primary key (ccodigousu)
);

-- Membership of a user in a group.
create table geuserxgro (
    ccodigousu varchar(20) collate es not null default '', -- user
    ccodigousg varchar(20) collate es not null default '', -- group
    nprioridad integer not null default 0,                 -- group rank, lowest first (table not certain)
    primary key (ccodigousu, ccodigousg)
);

-- Menu option of a form.
create table gesistemas (
    cformasist varchar(100) collate es not null default '', -- form name
    menugener  varchar(20) collate es not null default ''   -- option code
);

-- Rights of a user or group on an option.
create table gederechos (
    maestro    varchar(20) collate es not null default '', -- option code
    cidusuario varchar(20) collate es not null default '', -- user or group
    cingredato varchar(1) collate es not null default 'N', -- may add
    cborrdatos varchar(1) collate es not null default 'N', -- may delete
    cmodidatos varchar(1) collate es not null default 'N', -- may modify
    cconsdatos varchar(1) collate es not null default 'N', -- may consult
    cimpredato varchar(1) collate es not null default 'N', -- may print
    cprocdatos varchar(1) collate es not null default 'N', -- may process
    primary key (maestro, cidusuario)
);

-- A note or coin of a currency.
create table gemonedas (
    ccodmoneda varchar(3) collate es not null default '',  -- currency
    cdenominac varchar(30) collate es not null default '', -- name
    ncifradeno numeric(15,2) not null default 0            -- face value
);

-- Offline database copy made for a register.
create table gedbcreada (
    ccodigocaj varchar(4) collate es not null default '', -- register
    dfecharecu timestamp                                  -- when brought back, empty while out
);

-- Price list granted to a user.
create table gelistprus (
    ccodigousu varchar(20) collate es not null default '', -- user
    ccodlistpr varchar(4) collate es not null default '',  -- price list
    primary key (ccodigousu, ccodlistpr)
);

-- One associate.
create table asmaestras (
    cidasociad varchar(20) collate es not null default '',  -- associate code
    cidasocia2 varchar(20) collate es not null default '',  -- employee number
    cnombreaso varchar(42) collate es not null default '',  -- name in pieces of 12, 12, 18
    cnombrecom varchar(100) collate es not null default '', -- full name
    ccedulasoc varchar(20) collate es not null default '',  -- national identity number
    ccarneaso  varchar(20) collate es not null default '',  -- card number
    cestasocio varchar(1) collate es not null default '',   -- R resigned, L settled, else active
    cemailasoc varchar(100) collate es not null default '', -- e-mail address
    nsalarioas numeric(15,2) not null default 0,            -- gross salary
    dfechainga date,                                        -- joining date
    ctipoplani varchar(4) collate es not null default '',   -- payroll plan
    ccondlabor varchar(2) collate es not null default '',   -- labour condition
    ccodtipcli varchar(4) collate es not null default '',   -- price list
    cexoneraiv varchar(1) collate es not null default 'N',  -- exempt from sales tax
    nmtodispex numeric(15,2) not null default 0,            -- stored extraordinary available credit
    ccondasoci varchar(2) collate es not null default '',   -- associate condition
    cinstuasoc varchar(4) collate es not null default '',   -- employer institution
    dfechasali date,                                        -- leaving date
    nsalarione numeric(15,2) not null default 0,            -- net salary
    csuprvisor varchar(1) collate es not null default 'N',  -- is a supervisor
    cdireccaso varchar(250) collate es not null default '', -- address
    cteledomic varchar(20) collate es not null default '',  -- home telephone
    ctelecelul varchar(20) collate es not null default '',  -- mobile telephone
    ctelefofax varchar(20) collate es not null default '',  -- fax
    cnacionaso varchar(4) collate es not null default '',   -- nationality
    cprofesaso varchar(4) collate es not null default '',   -- profession
    cestadociv varchar(4) collate es not null default '',   -- civil status
    czonageogr varchar(15) collate es not null default '',  -- geographic zone code
    cinstdepto varchar(10) collate es not null default '',  -- department
    ccodpuesto varchar(10) collate es not null default '',  -- post
    cidivision varchar(10) collate es not null default '',  -- division
    primary key (cidasociad)
);
create index on asmaestras (ccarneaso);
create index on asmaestras (ccedulasoc);
create index on asmaestras (cnombrecom);

-- One payroll plan.
create table astipoplan (
    ctipoplani varchar(4) collate es not null default '',   -- plan code
    nnumerdias integer not null default 0,                  -- days between pay days
    ndiasxano  integer not null default 0,                  -- days per year for interest
    cnombtipop varchar(100) collate es not null default '', -- plan name
    primary key (ctipoplani)
);

-- One labour condition.
create table ascondlabo (
    ccondlabor varchar(4) collate es not null default '',   -- code
    cnombcondl varchar(100) collate es not null default '', -- name
    primary key (ccondlabor)
);

-- Instalment sent to payroll.
create table plenvitran (
    cidasociad varchar(20) collate es not null default '', -- associate
    cstatuspla varchar(1) collate es not null default '',  -- P pending
    cnumoperac varchar(20) collate es not null default '', -- loan number
    ccodigolin varchar(10) collate es not null default '', -- credit line
    ncuotareal numeric(15,2) not null default 0,           -- instalment amount
    nmtoamorti numeric(15,2) not null default 0,           -- principal part
    caplicareg varchar(1) collate es not null default 'N', -- row is applied
    corigdeduc varchar(2) collate es not null default ''   -- origin, CR credit
);
create index on plenvitran (cidasociad);

-- Credit concept linked to a payment type.
create table caaboxconc (
    ccodtipabo varchar(4) collate es not null default '', -- payment type
    ccodconcep varchar(4) collate es not null default '', -- credit concept
    primary key (ccodtipabo, ccodconcep)
);

-- Register and currency pair.
create table camonecaja (
    ccodigocaj varchar(4) collate es not null default '', -- register
    ccodmoneda varchar(3) collate es not null default '', -- currency
    primary key (ccodigocaj, ccodmoneda)
);

-- One bank.
create table cainstbanc (
    ccodibanca varchar(4) collate es not null default '',   -- bank code
    cnombbanca varchar(100) collate es not null default '', -- name
    cbanactivo varchar(1) collate es not null default 'N',  -- bank is active
    primary key (ccodibanca)
);

-- One card of a bank.
create table catarjetas (
    ccodibanca varchar(4) collate es not null default '',   -- bank
    ccodtarjet varchar(4) collate es not null default '',   -- card code
    ctipotarje varchar(2) collate es not null default '',   -- CR credit, DB debit
    cnombtarje varchar(100) collate es not null default '', -- name
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    primary key (ccodibanca, ccodtarjet)
);

-- One tax operation type.
create table trtipopera (
    ccodoperac varchar(2) collate es not null default '',   -- code
    cdesoperac varchar(100) collate es not null default '', -- description
    ctipformul varchar(5) collate es not null default '',   -- tax form, D-154 or XXXXX
    primary key (ccodoperac)
);

-- Employer institution.
create table asinttrab (
    cinstasoc  varchar(4) collate es not null default '',   -- employer institution
    ccodplani1 varchar(4) collate es not null default '',   -- first payroll plan
    ccodplani2 varchar(4) collate es not null default '',   -- second payroll plan
    ccodplani3 varchar(4) collate es not null default '',   -- third payroll plan
    ccodplani4 varchar(4) collate es not null default '',   -- fourth payroll plan
    dfeccorte1 date,                                        -- first payroll's cut-off date
    dfeccorte2 date,                                        -- second payroll's cut-off date
    dfeccorte3 date,                                        -- third payroll's cut-off date
    dfeccorte4 date,                                        -- fourth payroll's cut-off date
    cnombinsti varchar(100) collate es not null default '', -- institution name
    primary key (cinstasoc)
);

-- Associate module parameters.
create table asparamete (
    ccapacespe varchar(1) collate es not null default 'N' -- special capacity factor in use
);

-- Nationality.
create table asnacional (
    cnacionaso varchar(4) collate es not null default '',   -- nationality code
    cnombnacio varchar(100) collate es not null default '', -- nationality name
    primary key (cnacionaso)
);

-- Profession.
create table asprofesia (
    cprofesaso varchar(4) collate es not null default '',   -- profession code
    cnombprofe varchar(100) collate es not null default '', -- profession name
    primary key (cprofesaso)
);

-- Civil status.
create table asestadoci (
    cestadociv varchar(4) collate es not null default '',   -- civil status code
    cnombestci varchar(100) collate es not null default '', -- civil status name
    primary key (cestadociv)
);

-- Geographic zone.
create table geografia (
    codigo     varchar(15) collate es not null default '',  -- zone code
    detalle    varchar(100) collate es not null default '', -- place name from the fourth character
    primary key (codigo)
);

-- Cost centre of a user.
create table geadimcdep (
    ccodigousu varchar(20) collate es not null default '', -- user
    ccodcentro varchar(4) collate es not null default '',  -- cost centre
    primary key (ccodigousu)
);

-- Bank.
create table bainstbanc (
    ccodibanca varchar(4) collate es not null default '',   -- bank
    cnombbanca varchar(100) collate es not null default '', -- bank name
    cctabancar varchar(35) collate es not null default '',  -- default account
    cescogeban varchar(1) collate es not null default 'N',  -- listed first
    primary key (ccodibanca)
);

-- Bank account.
create table bactasbanc (
    ccodibanca varchar(4) collate es not null default '',   -- bank
    cctabancar varchar(35) collate es not null default '',  -- bank account
    cbenefbanc varchar(100) collate es not null default '', -- account holder
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    nconsecdep integer not null default 0,                  -- deposit counter
    cgenasicon varchar(1) collate es not null default 'N',  -- generates journal entries
    cemicomdep varchar(1) collate es not null default 'N',  -- issues deposit vouchers
    nsaldactu  numeric(15,2) not null default 0,            -- balance
    cdepocajas varchar(1) collate es not null default 'N',  -- takes register deposits
    cmodcondep varchar(1) collate es not null default 'N',  -- deposit number may be changed
    primary key (ccodibanca, cctabancar)
);

-- Bank account a user may use.
create table bactasusua (
    ccodigousu varchar(20) collate es not null default '', -- user
    cctabancar varchar(35) collate es not null default '', -- bank account
    primary key (ccodigousu, cctabancar)
);

-- Bank document header.
create table baencadocu (
    nconseregi integer generated by default as identity,    -- document identity
    cctabancar varchar(35) collate es not null default '',  -- bank account
    ctipodocum varchar(3) collate es not null default '',   -- document kind, DEP deposit
    nnumdocume numeric(15,0) not null default 0,            -- document number
    nnumeorden integer not null default 0,                  -- order number
    nnumdocanu numeric(15,0) not null default 0,            -- voiding document number
    cbenefbanc varchar(100) collate es not null default '', -- beneficiary
    dfechaapli timestamp,                                   -- date applied
    dfechamodi timestamp,                                   -- last change
    dfechacrea timestamp,                                   -- creation date and time
    nmontomovi numeric(18,2) not null default 0,            -- amount
    cdescripc1 varchar(250) collate es not null default '', -- description
    cdescripc2 varchar(250) collate es not null default '', -- description, continued
    cstatusmov varchar(1) collate es not null default '',   -- document status N, A or I
    ctransitom varchar(1) collate es not null default '',   -- in-transit mark
    cusuariosi varchar(20) collate es not null default '',  -- creating user
    cusuaplica varchar(20) collate es not null default '',  -- applying user
    cusumodifi varchar(20) collate es not null default '',  -- modifying user
    ctipasient varchar(3) collate es not null default '',   -- journal entry type
    cnumasient varchar(10) collate es not null default '',  -- journal entry number
    ccodprovee varchar(4) collate es not null default '',   -- supplier
    ntipocamco numeric(18,4) not null default 0,            -- buying rate
    ntipocamve numeric(18,4) not null default 0,            -- selling rate
    cmovextern varchar(1) collate es not null default 'N',  -- made by another module
    cautorizar varchar(20) collate es not null default '',  -- authorisation
    cnoautoriz varchar(20) collate es not null default '',  -- authorisation refusal
    ctiposaldo varchar(1) collate es not null default '',   -- balance kind P or N
    nigualadoc numeric(15,2) not null default 0,            -- matched document
    cautoanula varchar(1) collate es not null default 'N',  -- void authorised
    primary key (nconseregi),
    unique (cctabancar, ctipodocum, nnumdocume)
);

-- Bank document line.
create table badetadocu (
    cctabancar varchar(35) collate es not null default '',  -- bank account
    ctipodocum varchar(3) collate es not null default '',   -- document kind
    nnumdocume numeric(15,0) not null default 0,            -- document number
    ccuentacon varchar(35) collate es not null default '',  -- ledger account
    ctipomovim varchar(2) collate es not null default '',   -- DB debit or CR credit
    nmontomovi numeric(18,2) not null default 0,            -- amount
    cdocurefer varchar(30) collate es not null default '',  -- reference document
    cdetalleli varchar(250) collate es not null default '', -- line text
    ntipocambi numeric(18,4) not null default 0             -- exchange rate
);

-- Cash-office payment form.
create table caformapag (
    ccodformpa varchar(2) collate es not null default '',   -- payment form
    cdetformpa varchar(100) collate es not null default '', -- description
    primary key (ccodformpa)
);

-- Cash-office parameters.
create table caparametr (
    cuticotref varchar(1) collate es not null default 'N', -- deposits take the cash-transfer number
    nconstraef integer not null default 0                  -- next cash-transfer number
);

-- Payroll deduction already sent.
create table plenviados (
    cidasociad varchar(20) collate es not null default '', -- associate code
    cdeduccion varchar(15) collate es not null default ''  -- loan number
);

-- Payroll charge of a loan.
create table plcargospc (
    cidasociad varchar(20) collate es not null default '', -- associate code
    cnumoperac varchar(20) collate es not null default ''  -- loan number
);

-- Budget code of a line and institution.
create table plcodpresu (
    ccodigolin varchar(10) collate es not null default '', -- credit line
    cinstuasoc varchar(4) collate es not null default '',  -- employer institution
    ccodpresup varchar(20) collate es not null default ''  -- budget code
);

-- Bank account type.
create table astipoctas (
    ctipoctaba varchar(4) collate es not null default '',   -- code
    cdesctipob varchar(100) collate es not null default '', -- description
    primary key (ctipoctaba)
);

-- Bank for transfers.
create table babancostr (
    ccodigoban varchar(3) collate es not null default '',   -- code
    cdescripba varchar(100) collate es not null default '', -- description
    primary key (ccodigoban)
);

-- Associate's bank account.
create table asctasbanc (
    ccodbancas varchar(3) collate es not null default '' -- transfer bank
);

-- Benefit type.
create table asbenefaso (
    ccodibenef varchar(4) collate es not null default '',   -- code
    cdescbenef varchar(100) collate es not null default '', -- description
    primary key (ccodibenef)
);

-- Movement origin.
create table georigmovi (
    corigmovim varchar(2) collate es not null default '',   -- origin code
    cdescmovim varchar(100) collate es not null default '', -- description
    ctipomovim varchar(2) collate es not null default '',   -- family: CP payables, PR prepayments
    primary key (ctipomovim, corigmovim)
);
