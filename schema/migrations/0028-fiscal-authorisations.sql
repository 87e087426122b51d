-- The fiscal authorisations of the registers: the authorisation code, the range of legal numbers and the last date
-- of issue that a fiscal receipt prints. Register "9999" is one authorisation shared by all registers.
create table fainflegal (
    ccodigcaja varchar(4) collate es not null default '',   -- register, or '9999' for all
    cregistcai varchar(50) collate es not null default '',  -- authorisation code
    cestadofac varchar(1) collate es not null default 'A',  -- 'A' in force
    crazonsoci varchar(100) collate es not null default '', -- issuer's legal name
    ccrtnfactu varchar(30) collate es not null default '',  -- issuer's tax number
    cfactuinic varchar(30) collate es not null default '',  -- first number of the range
    cfactufina varchar(30) collate es not null default '',  -- last number of the range
    dfechaemis timestamp,                                   -- last date of issue
    cregistrof varchar(30) collate es not null default '',  -- prefix of the range's legal numbers
    primary key (ccodigcaja, cregistcai)
);

-- The installation's document kinds; the one in force titles the fiscal document.
create table famantdocu (
    ccoddocume varchar(4) collate es not null default '',   -- kind
    cdescdocum varchar(60) collate es not null default '',  -- its name
    cestatusdo varchar(1) collate es not null default 'S',  -- 'S' in force
    primary key (ccoddocume)
);

-- The cafeteria's consumer cards: the person who holds each.
create table faautocons (
    cnumecarne varchar(20) collate es not null default '',  -- card number
    cnombreper varchar(100) collate es not null default '', -- holder's full name
    primary key (cnumecarne)
);
