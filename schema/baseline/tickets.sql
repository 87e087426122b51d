-- Bus tickets.

-- The one row of bus-ticket parameters.
create table fpparametr (
    cvalidispo varchar(1) collate es not null default 'N',  -- credit limit rule S, C or N
    nnumdocume numeric(15,0) not null default 1,            -- next ticket number
    ctipasient varchar(3) collate es not null default '',   -- entry type
    ccodconcep varchar(4) collate es not null default '',   -- loan movement concept
    cvalifecha varchar(1) collate es not null default 'S',  -- move Sunday travel dates
    cimptiquet varchar(1) collate es not null default 'S',  -- print the 40-column ticket
    ccodigolin varchar(10) collate es not null default '',  -- credit line to invoice
    cdesactweb varchar(1) collate es not null default 'N',  -- web purchase switched off
    ncantpaque integer not null default 0,                  -- packages a month
    cobservsms varchar(250) collate es not null default '', -- text of SMS messages
    nmaxrutxas integer not null default 1,                  -- most routes per person
    nmaxtiqsub integer not null default 0,                  -- most subsidised tickets
    ncanttiqbr integer not null default 0                   -- most fully subsidised brigade tickets
);
