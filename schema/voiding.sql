-- What voiding an invoice needs beyond the invoice tables.

-- Certifier's answer for a staged document.
create table feel_dtes (
    id         numeric(18,0) not null default 0,            -- document identifier
    serie      varchar(20) collate es,                      -- series, empty until certified
    resultado  varchar(250) collate es not null default '', -- certifier's verdict
    numero     varchar(30) collate es not null default '',  -- certified number
    uuid       varchar(50) collate es not null default '',  -- certified unique identifier
    primary key (id)
);
