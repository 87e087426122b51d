-- A register's list of the associates whose receipts print as orders ("Comanda: ") rather than as invoices.
create table falistinter (
    ccodigocaj varchar(4) collate es not null,              -- register
    cidasociad varchar(20) collate es not null,             -- associate
    cimpcomand char(1) not null default 'S',                -- 'S': the receipt prints as an order
    primary key (ccodigocaj, cidasociad)
);

-- Whether the associate's receipt at the register prints as an order: one row when the register lists the associate.
create or replace function usp_sel_facturacion_validlistainter_filter(prmcidasociad varchar, prmccodigocaj varchar)
returns table (cimpcomand char(1))
language sql stable as $$
    select l.cimpcomand from falistinter l
    where l.cidasociad = trim(prmcidasociad) collate es and l.ccodigocaj = trim(prmccodigocaj) collate es
$$;
