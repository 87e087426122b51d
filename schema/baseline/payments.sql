-- What the payment dialog asks the database.

-- What a client owes.
create function getsaldocxc(client varchar) returns numeric language sql stable as $$
    select coalesce(sum(nsaldoactu), 0) from cccreditos where cidcliente = client collate es and nsaldoactu > 0
$$;

-- Whether the amount takes a client's receivables of this month past the credit limit. "P" is the only kind of check.
create function usp_sel_factuacion_validacionmontomaximocxc(client varchar, amount numeric, kind varchar)
returns table (csobrepasa varchar, mensaje varchar) language sql stable as $$
    select case when amount > available then 'S' else 'N' end,
           'El monto excede el disponible del cliente para este periodo: '
           || to_char(greatest(available, 0), 'FM999,999,999,990.00')
    from (select c.nmtomaximo - (select coalesce(sum(r.nmtoinicia), 0) from cccreditos r
                                 where r.cidcliente = c.cidcliente and r.cestadoact <> 'A'
                                   and r.dfechainic >= date_trunc('month', current_date)) as available
          from ccclientes c where c.cidcliente = client collate es) as period
$$;

-- The share of the gross salary that an associate may invoice, by salary band.
create table faporcdisp (
    nsalarioin numeric(15,2) not null default 0, -- lowest salary of the band
    nsalariofi numeric(15,2) not null default 0, -- highest salary of the band
    nporcentaj numeric(9,4) not null default 0,  -- percentage that may be invoiced
    primary key (nsalarioin)
);

-- That share, less the associate's loans on the line. nodefinido is "S" when no band holds the salary.
create function usp_sel_porcentajedisponiblefacturacion_filter(associate varchar, line varchar)
returns table (nodefinido varchar, nsalarioas numeric) language sql stable as $$
    select case when b.nporcentaj is null then 'S' else 'N' end,
           round(s.nsalarioas * b.nporcentaj / 100, 2)
           - (select coalesce(sum(p.nsaldocred), 0) from crprestamo p
              where p.cidasociad = s.cidasociad and p.ccodigolin = line collate es and p.nsaldocred > 0)
    from asmaestras s left join faporcdisp b on s.nsalarioas between b.nsalarioin and b.nsalariofi
    where s.cidasociad = associate collate es
    order by b.nsalarioin limit 1
$$;
