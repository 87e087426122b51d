-- The invoices that the credit office was sent, one row at most per invoice; written by the suite, read by the sales
-- report.
create table fafactuenv (
    nconsdocum integer not null primary key,                  -- invoice identity
    cfactenvia varchar(1) collate es not null default 'N',     -- S sent, N not sent
    cobservaci varchar(250) collate es not null default ''     -- free text, the shipping guide's number
);

-- The payment forms charged to an order; read by the sales report to find the orders of special prizes.
create table faforpacar (
    cnumpedido varchar(15) collate es not null default '',   -- order number
    ccodformpa varchar(2) collate es not null default '',    -- payment form
    nmontoapli numeric(15,2) not null default 0              -- amount charged
);
create index on faforpacar (cnumpedido);

-- The suite's general codes, by kind: '04' the associates' positions.
create table gecodigosv (
    ctipo   varchar(2) collate es not null,                   -- kind of code
    ccodigo varchar(10) collate es not null,                  -- code
    cdetalle varchar(100) collate es not null default '',     -- description
    primary key (ctipo, ccodigo)
);
