-- Clients and what they owe.

-- One receivables client.
create table ccclientes (
    cidcliente varchar(20) collate es not null default '',   -- client code
    cdecliente varchar(100) collate es not null default '',  -- name
    cinactivo  varchar(1) collate es not null default 'N',   -- inactive
    cemail     varchar(100) collate es not null default '',  -- e-mail address
    cestamoro  varchar(1) collate es not null default 'N',   -- overdue
    cnobloquea varchar(1) collate es not null default 'N',   -- overdue flag never blocks
    cexoneraiv varchar(1) collate es not null default 'N',   -- exempt from sales tax
    cbloqueacl varchar(1) collate es not null default 'N',   -- blocked
    cestadovir varchar(1) collate es not null default 'N',   -- virtual file has a pending document
    cdestadovi varchar(100) collate es not null default '',  -- name of the pending document
    dfechacadu timestamp,                                    -- expiry of the pending document
    cutifacele varchar(1) collate es not null default 'N',   -- receives electronic invoices
    nmtomaximo numeric(15,2) not null default 0,             -- credit limit
    ccodtipcli varchar(4) collate es not null default '',    -- price list
    ccodcentro varchar(4) collate es not null default '',    -- cost centre
    cconcgasto varchar(4) collate es not null default '',    -- expense concept
    cidactivid varchar(10) collate es not null default '',   -- activity
    cidingreso varchar(10) collate es not null default '',   -- income kind
    cnumcedula varchar(30) collate es not null default '',   -- identity number
    cnomrepres varchar(100) collate es not null default '',  -- legal representative
    cnombempres varchar(100) collate es not null default '', -- company name
    cnomcomerc varchar(100) collate es not null default '',  -- trade name
    cdireccion varchar(250) collate es not null default '',  -- address
    ctelefono  varchar(20) collate es not null default '',   -- telephone
    cfax       varchar(20) collate es not null default '',   -- fax
    cemailcon2 varchar(250) collate es not null default '',  -- address for mailed invoices
    cemailcocc varchar(250) collate es not null default '',  -- copy address
    ccontact3  varchar(250) collate es not null default '',  -- address for void notices
    crutacobro varchar(100) collate es not null default '',  -- collection route
    cfrecupago varchar(10) collate es not null default '',   -- payment frequency
    nmntsalcxp numeric(15,2) not null default 0,             -- balance in favour
    ccuentacxp varchar(35) collate es not null default '',   -- payable account
    ccuentauti varchar(35) collate es not null default '',   -- sales income account
    ccuentasrv varchar(35) collate es not null default '',   -- service income account
    dfechaboq  timestamp,                                    -- blocking date
    dfechainic timestamp,                                    -- start date
    cciudad    varchar(60) collate es not null default '',   -- city
    dfechaexon timestamp,                                    -- exoneration date
    cinstexone varchar(160) collate es not null default '',  -- exonerating institution
    cnumexoner varchar(40) collate es not null default '',   -- exoneration document number
    nporcexone numeric(9,4) not null default 0,              -- exoneration percentage
    primary key (cidcliente)
);

-- One receivable line.
create table cclineas (
    cidlinea   varchar(10) collate es not null default '',  -- line code
    cdelinea   varchar(100) collate es not null default '', -- name
    cligafactu varchar(1) collate es not null default 'N',  -- usable in invoicing
    ccodmoneda varchar(3) collate es not null default '',   -- currency
    cfactcarne varchar(1) collate es not null default 'N',  -- bills per card
    ctipoconce varchar(1) collate es not null default '',   -- numbering kind, F invoice number
    nplazomaxi integer not null default 0,                  -- maximum term in days
    ntasamorep numeric(9,4) not null default 0,             -- moratory rate
    ndiasmoros integer not null default 0,                  -- days past due before arrears
    ccuentacon varchar(35) collate es not null default '',  -- receivable account
    primary key (cidlinea)
);

-- One credit of a client.
create table cccreditos (
    cidcliente varchar(20) collate es not null default '',   -- client
    nsaldoactu numeric(15,2) not null default 0,             -- current balance
    cctacobrar varchar(10) collate es not null default '',   -- receivable number
    cidlinea   varchar(10) collate es not null default '',   -- receivable line
    cestadoact varchar(1) collate es not null default 'N',   -- N active
    ctipasient varchar(3) collate es not null default '',    -- journal entry type
    cnumasient varchar(10) collate es not null default '',   -- journal entry number
    dfechafina date,                                         -- final date
    nconsdocum integer not null default 0,                   -- invoice identity
    cobservaci varchar(4000) collate es not null default '', -- note
    ntasainter numeric(9,4) not null default 0,              -- interest rate
    cfrecupago varchar(10) collate es not null default '',   -- payment frequency
    ncuota     numeric(15,2) not null default 0,             -- instalment
    nplazo     integer not null default 0,                   -- number of instalments
    nmtoinicia numeric(15,2) not null default 0,             -- initial amount
    npreciouni numeric(18,4) not null default 0,             -- unit price
    ncantcarne numeric(15,2) not null default 0,             -- cards sold
    nnumperson integer not null default 0,                   -- persons per card
    nmtorefund numeric(15,2) not null default 0,             -- refinanced amount
    nmtodesemb numeric(15,2) not null default 0,             -- disbursed amount
    dfechainic date,                                         -- start date
    ctipodesem varchar(15) collate es not null default '',   -- disbursement kind
    cctabancar varchar(35) collate es not null default '',   -- bank account
    ccuentacon varchar(35) collate es not null default '',   -- ledger account
    nformapago integer not null default 0,                   -- disbursement form
    cnumdocume varchar(20) collate es not null default '',   -- invoice number
    primary key (cctacobrar, cidcliente)
);
create index on cccreditos (cidcliente);

-- Client allowed at a register.
create table ccclixcafa (
    cidcliente varchar(20) collate es not null default '', -- client
    ccodigocaj varchar(4) collate es not null default '',  -- register
    primary key (cidcliente, ccodigocaj)
);

-- Receivable line assigned to a client.
create table cclinexcli (
    cidcliente varchar(20) collate es not null default '', -- client code
    ccodigolin varchar(10) collate es not null default '', -- receivable line
    primary key (cidcliente, ccodigolin)
);

-- Payment frequency.
create table ccfrecuenc (
    cfrecupago varchar(10) collate es not null default '',  -- frequency code
    cnombfrecu varchar(100) collate es not null default '', -- frequency name
    ndiasxperi integer not null default 0,                  -- days per period
    primary key (cfrecupago)
);

-- Instalment of a receivable.
create table ccplanpago (
    cctacobrar varchar(10) collate es not null default '', -- receivable number
    cidcliente varchar(20) collate es not null default '', -- client code
    ncuotainic numeric(15,2) not null default 0,           -- instalment amount
    dfechafina date                                        -- due date
);

-- Movement of a client's balance in favour.
create table cctranscxp (
    nnumconsec integer not null default 0,                 -- movement number
    ccodigocaj varchar(4) collate es not null default '',  -- register
    cidconsecu varchar(15) collate es not null default '', -- consecutive identifier
    nnumrecibo integer not null default 0,                 -- receipt number
    cidcliente varchar(20) collate es not null default '', -- client code
    nsignotran integer not null default 0,                 -- sign, 1 or -1
    nconsdocum integer not null default 0,                 -- invoice identity
    nmontotran numeric(15,2) not null default 0,           -- amount
    dfechatran timestamp,                                  -- movement date
    primary key (nnumconsec)
);

-- Whoever can be invoiced: active associates ('A') and clients ('C').
create view clientefac as
select cidasociad as cid, cnombrecom as cnombre, cast('A' as varchar(1)) collate es as ctipoclien, ccarneaso,
       cnombrecom as cnomcomerc
from asmaestras where cestasocio not in ('R', 'L')
union all
select cidcliente, cdecliente, cast('C' as varchar(1)) collate es, cast('' as varchar(20)) collate es, cnomcomerc
from ccclientes where cinactivo = 'N';

-- The same customers, under the names by which some installations ask for them.
create view clientefacko as select cid, cnombre, ctipoclien, cnomcomerc from clientefac;
create view clientefan as select cid, cnombre, ctipoclien, ccarneaso from clientefac;
