-- The recreation club.

-- One club activity.
create table mcactivida (
    ccodactivi varchar(10) collate es not null default '',  -- code
    cnomactivi varchar(100) collate es not null default '', -- name
    cusacontr  varchar(1) collate es not null default 'N',  -- usage time is controlled
    nmintiempo integer not null default 0,                  -- shortest use in minutes
    nmaxtiempo integer not null default 0,                  -- longest use in minutes
    primary key (ccodactivi)
);

-- One booking.
create table mcreservac (
    cnumreserv varchar(15) collate es not null default '', -- booking number
    ccodclient varchar(20) collate es not null default '', -- customer
    nclierelac integer not null default 0,                 -- 1 when the customer is an associate
    primary key (cnumreserv)
);

-- Activity booked in a booking.
create table mcresvacti (
    cnumreserv varchar(15) collate es not null default '', -- booking
    ccodactivi varchar(10) collate es not null default '', -- activity
    dfechainic timestamp,                                  -- start
    dfechafina timestamp,                                  -- end
    canulada   varchar(1) collate es not null default 'N', -- voided
    crealizada varchar(1) collate es not null default 'N', -- carried out
    cpagada    varchar(1) collate es not null default 'N', -- paid
    nmonprecio numeric(15,2) not null default 0,           -- price
    nporcdesc  numeric(9,4) not null default 0             -- discount percentage
);

-- Activity now in use.
create table mcactensuo (
    ccodclient varchar(20) collate es not null default '', -- customer
    nclierelac integer not null default 0,                 -- 1 when the customer is an associate
    ccodactivi varchar(10) collate es not null default '', -- activity
    dfechainic timestamp,                                  -- start
    dfechafina timestamp,                                  -- end
    cpagada    varchar(1) collate es not null default 'N', -- paid
    nmonto     numeric(15,2) not null default 0,           -- amount
    nporcdesc  numeric(9,4) not null default 0             -- discount percentage
);

-- Club register of a site.
create table mccajas (
    cidsitio   varchar(10) collate es not null default '', -- site
    ccodigocaj varchar(4) collate es not null default '',  -- register
    cestadocaj varchar(1) collate es not null default '',  -- state
    primary key (cidsitio, ccodigocaj)
);

-- The one row of club parameters.
create table mcparametr (
    nminprevio integer not null default 0 -- warning minutes, 0 means 5
);

-- One club customer.
create table mcclientes (
    ccodclient varchar(20) collate es not null default '',  -- code
    cnomclient varchar(100) collate es not null default '', -- name
    primary key (ccodclient)
);
