-- The discount sources to which credit invoices are ceded. The suite keeps them; nothing here writes them.
create table seclientes (
    ccodclient varchar(4) collate es not null primary key,   -- code of the source
    ccompania  varchar(100) collate es not null default '',  -- company name
    cactivocli varchar(1) collate es not null default 'S'    -- S active, N not offered
);

-- The credit invoices ceded to a discount source: one row per invoice, current or in history, never deleted.
create table fafactced (
    nconsdocum       integer not null primary key,                 -- invoice identity, kept in history
    cnumdocume       varchar(15) collate es not null default '',   -- invoice number, written once
    dfechacesion     timestamp,                                    -- cession date, at midnight
    cusuario         varchar(20) collate es not null default '',   -- user who ran the cession
    cestado          integer not null default 1,                   -- 1 ceded; an invoice without a row is 0
    cfuentedescuento varchar(4) collate es not null default '',    -- discount source, seclientes.ccodclient
    canotaciones     varchar(500) collate es not null default ''   -- annotations of the run
);
