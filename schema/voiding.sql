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

-- The accounting suite's open period, as its special parameters keep it.
create table coparaespe (
    dfechainic timestamp, -- first day of the open accounting period
    dfechafina timestamp  -- last day of the open accounting period
);

-- The open accounting period: its first and last day.
create function usp_sel_conta_fechaspericonta_all()
returns table (dfechainic timestamp, dfechafina timestamp)
language sql stable as $$
    select p.dfechainic, p.dfechafina from coparaespe p order by p.dfechainic desc limit 1
$$;
