-- The sale of bus tickets: its master data (carriers, routes, schedules, non-member customers), the assignments of a
-- ticket register and the associates' departments. Ticket credit sales are held to the available credit by default.

alter table fpparametr alter column cvalidispo set default 'S';

-- A workstation's session holds the ticket register it occupied ("S"), or the administrator marked it ("N").
alter table fpcajas add column cocupsesio varchar(1) collate es not null default 'N';

-- Credit line that a ticket register's sales may charge.
create table fplineaxca (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccodigolin varchar(10) collate es not null default '', -- credit line
    primary key (ccodigocaj, ccodigolin)
);

-- Payment form that a ticket register's sales may use.
create table fppagoxcaj (
    ccodigocaj varchar(4) collate es not null default '', -- register
    ccodformpa varchar(2) collate es not null default '', -- payment form
    primary key (ccodigocaj, ccodformpa)
);

-- Deduction product that a ticket register's sales may take as payment.
create table fpprodxcaj (
    ccodigocaj varchar(4) collate es not null default '',  -- register
    ccoddeducc varchar(10) collate es not null default '', -- deduction product
    primary key (ccodigocaj, ccoddeducc)
);

-- Bus carrier.
create table fpemptrans (
    cidempresa varchar(20) collate es not null default '',  -- code
    cdeempresa varchar(100) collate es not null default '', -- name
    ccuentacon varchar(35) collate es not null default '',  -- payable account
    primary key (cidempresa)
);

-- Travel route.
create table fprutas (
    cidruta    varchar(20) collate es not null default '',  -- code
    cderuta    varchar(100) collate es not null default '', -- name
    cidempresa varchar(20) collate es not null default '',  -- carrier
    nprecioaso numeric(15,2) not null default 0,            -- price of a trip for an associate
    npreciotro numeric(15,2) not null default 0,            -- price of a trip for a non-member
    npreciocos numeric(15,2) not null default 0,            -- cost of a trip, owed to the carrier
    ccuentacon varchar(35) collate es not null default '',  -- income account
    npasajeros integer not null default 0,                  -- passengers
    cobserruta varchar(500) collate es not null default '', -- observations
    crutahabil varchar(1) collate es not null default 'S',  -- S enabled, N not
    dfechavenc timestamp,                                   -- expiry, null without one
    primary key (cidruta)
);
create index on fprutas (cidempresa);

-- Schedule: an entry hour and an exit hour, as hh:mm.
create table fphorarios (
    cidhorario varchar(10) collate es not null default '',  -- code
    cdehorario varchar(100) collate es not null default '', -- name
    choraentra varchar(5) collate es not null default '',   -- entry hour
    chorasale  varchar(5) collate es not null default '',   -- exit hour
    primary key (cidhorario)
);

-- Ticket customer who is not an associate.
create table fpclientes (
    cidcliente varchar(20) collate es not null default '',  -- identifier
    cdecliente varchar(100) collate es not null default '', -- name
    cinstdepto varchar(10) collate es not null default '',  -- department
    primary key (cidcliente)
);

-- Department of the associates' employer.
create table asdepartam (
    cinstdepto varchar(10) collate es not null default '',  -- code
    cnombdepto varchar(100) collate es not null default '', -- name
    primary key (cinstdepto)
);

create index on fpdetadocu (cidhorario);
create index on fphdocumen (cidruta);
create index on fpdocument (cidruta);
