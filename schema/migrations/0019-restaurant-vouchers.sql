-- What the restaurant vouchers ask of the database: the subsidy that an associate is granted.

-- The associate's meal subsidy: the amount of the associate's subsidy row, 0 for an associate without one.
create function usp_carga_subsidio(prmcidasociad varchar)
returns table (nmtosubsid numeric)
language sql stable as $$
    select coalesce((select s.nmtosubven from fasubasoci s where s.cidasociad = prmcidasociad), 0)
$$;
