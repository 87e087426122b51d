-- The older suite, a database of its own, used under the accounting interface "PM30".

create schema pm30;

-- The one parameter row of the older suite.
create table pm30.param01 (
    mascara    varchar(35) collate es not null default '', -- account input mask
    asociacion integer not null default 0                  -- association number
);

-- One associate of the older suite.
create table pm30.masoc01 (
    cta        varchar(20) collate es not null default '',  -- associate key
    nombre     varchar(100) collate es not null default '', -- name
    codigo     varchar(20) collate es not null default '',  -- identity number
    fecha      date,                                        -- membership date
    aaporte    numeric(15,2) not null default 0,            -- contributions balance
    aahorro    numeric(15,2) not null default 0,            -- savings balance
    salario    numeric(15,2) not null default 0,            -- salary
    avolunt    numeric(15,2) not null default 0,            -- voluntary savings
    aauxces    numeric(15,2) not null default 0,            -- severance balance
    aadicio    numeric(15,2) not null default 0,            -- additional savings
    aaho3la    numeric(15,2) not null default 0,            -- third savings balance, first kind
    aaho3ob    numeric(15,2) not null default 0,            -- third savings balance, second kind
    aextr20    numeric(15,2) not null default 0,            -- first extraordinary savings
    aextr21    numeric(15,2) not null default 0,            -- second extraordinary savings
    direccion  varchar(250) collate es not null default '', -- address
    nivel      integer not null default 0,                  -- level
    "in"       varchar(1) collate es not null default '',   -- pay frequency S, B, Q or M
    primary key (cta)
);

-- One loan of the older suite.
create table pm30.mcobra01 (
    cta        varchar(30) collate es not null default '',  -- loan account
    codigo     varchar(15) collate es not null default '',  -- line
    saldo      numeric(15,2) not null default 0,            -- balance
    int_acu    numeric(15,2) not null default 0,            -- accrued interest
    int_peri   numeric(15,2) not null default 0,            -- period interest
    nombre     varchar(200) collate es not null default '', -- customer name
    direccion  varchar(250) collate es not null default '', -- address
    monto      numeric(15,2) not null default 0,            -- loan amount
    cuota      numeric(15,2) not null default 0,            -- instalment
    amortiza   numeric(15,2) not null default 0,            -- amount repaid
    fecha      date,                                        -- loan date
    plazo      integer not null default 0,                  -- number of payments
    taza       numeric(18,10) not null default 0,           -- rate per period
    pagos      integer not null default 0,                  -- payments made
    cedula     varchar(20) collate es not null default '',  -- associate code
    princ      numeric(15,2) not null default 0,            -- principal
    tipotasa   varchar(1) collate es not null default '',   -- rate period
    en_linea   varchar(1) collate es not null default 'S',  -- online loan
    usu        varchar(20) collate es not null default '',  -- user
    aplico     varchar(1) collate es not null default 'S',  -- applied
    tinte      varchar(1) collate es not null default 'N',  -- charges interest
    tip_gar    integer not null default 0,                  -- guarantee kind
    prioridad  varchar(4) collate es not null default '',   -- deduction priority
    niv        integer not null default 0                   -- associate's level
);

-- One account of the older chart.
create table pm30.ezco0101 (
    cuenta     varchar(35) collate es not null default '',  -- account code
    descrip    varchar(100) collate es not null default '', -- description
    tipo       varchar(3) collate es not null default '',   -- range
    nivelmov   varchar(1) collate es not null default 'N',  -- takes postings
    primary key (cuenta)
);

-- One loan line of the older suite.
create table pm30.mlinea01 (
    codigo     varchar(15) collate es not null default '',  -- line code
    tipo       varchar(100) collate es not null default '', -- line name
    nivar      varchar(1) collate es not null default 'N',  -- usable in invoicing
    refe1      varchar(10) collate es not null default '',  -- referenced line 1
    refe2      varchar(10) collate es not null default '',  -- referenced line 2
    refe3      varchar(10) collate es not null default '',  -- referenced line 3
    refe4      varchar(10) collate es not null default '',  -- referenced line 4
    refe5      varchar(10) collate es not null default '',  -- referenced line 5
    refe6      varchar(10) collate es not null default '',  -- referenced line 6
    refe7      varchar(10) collate es not null default '',  -- referenced line 7
    refe8      varchar(10) collate es not null default '',  -- referenced line 8
    refe9      varchar(10) collate es not null default '',  -- referenced line 9
    refe10     varchar(10) collate es not null default '',  -- referenced line 10
    refe11     varchar(10) collate es not null default '',  -- referenced line 11
    refe12     varchar(10) collate es not null default '',  -- referenced line 12
    refe13     varchar(10) collate es not null default '',  -- referenced line 13
    refe14     varchar(10) collate es not null default '',  -- referenced line 14
    refe15     varchar(10) collate es not null default '',  -- referenced line 15
    refe16     varchar(10) collate es not null default '',  -- referenced line 16
    refe17     varchar(10) collate es not null default '',  -- referenced line 17
    refe18     varchar(10) collate es not null default '',  -- referenced line 18
    refe19     varchar(10) collate es not null default '',  -- referenced line 19
    refe20     varchar(10) collate es not null default '',  -- referenced line 20
    refe21     varchar(10) collate es not null default '',  -- referenced line 21
    refe22     varchar(10) collate es not null default '',  -- referenced line 22
    refe23     varchar(10) collate es not null default '',  -- referenced line 23
    refe24     varchar(10) collate es not null default '',  -- referenced line 24
    refe25     varchar(10) collate es not null default '',  -- referenced line 25
    refe26     varchar(10) collate es not null default '',  -- referenced line 26
    plazo      integer not null default 0,                  -- standard number of payments
    taza       numeric(18,10) not null default 0,           -- monthly rate
    tipotasa   varchar(1) collate es not null default '',   -- rate period S, B, Q or M
    tinte      varchar(1) collate es not null default 'N',  -- charges interest
    prioridad  varchar(4) collate es not null default '',   -- deduction priority
    primary key (codigo)
);

-- Older suite's loan movement.
create table pm30.mrecxc01 (
    ccta       varchar(30) collate es not null default '', -- loan account
    cced       varchar(20) collate es not null default '', -- associate code
    cnum       integer not null default 0,                 -- movement number
    csal       numeric(15,2) not null default 0,           -- loan balance
    cint       numeric(15,2) not null default 0,           -- interest
    crec       numeric(15,2) not null default 0,           -- surcharge
    ctip       integer not null default 0,                 -- movement kind
    cfepa      date,                                       -- movement date
    usu        varchar(20) collate es not null default '', -- user
    crecibo    numeric(15,0) not null default 0,           -- invoice number
    status     integer not null default 0,                 -- movement status
    camo       numeric(15,2) not null default 0,           -- amortisation, negative for a charge
    clinea     varchar(10) collate es not null default ''  -- credit line
);
create index on pm30.mcobra01 (cta);
