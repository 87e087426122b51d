-- The routines of the tax-difference report: the classes of warehouses, the taxes of a document by rate, and the
-- amount and tax of a supplier note.

-- The ledger accounts of the tax on supplier credit and debit notes. The notes enter the report only where it exists.
create table cpcuentiva (
    ccuentacon varchar(35) collate es not null default '',  -- ledger account of the notes' tax
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccuentacon)
);

-- The classes of warehouses that the report may be asked for: its own stock ("01") and consignment ("02").
create function usp_sel_fac_seleccionbodegas_filter()
returns table (cdescripci varchar, cclasebod varchar)
language sql stable as $$
    select cast('Inventario propio' as varchar), cast('01' as varchar)
    union all select cast('Inventario en consignación' as varchar), cast('02' as varchar)
$$;

-- A line's tax rate in whole percent: its tax over its amount after discount, or 0 for a line without tax.
create function fun_tasaimpuestolinea(impuesto numeric, precio numeric, cantidad numeric, descuento numeric)
returns numeric language sql immutable as $$
    select case when impuesto = 0 then 0
                else round(impuesto * 100 / case when precio * cantidad - descuento > 0
                                                 then precio * cantidad - descuento else 1 end, 0) end
$$;

-- The taxes of an invoice, current or closed, by rate.
create function usp_sel_fact_obtenerimpuestosventas(prmnconsdocum integer)
returns table (nimpuestos numeric, nmonto numeric)
language sql stable as $$
    select fun_tasaimpuestolinea(l.nmtoimpues, l.npreciouni, l.ncantidad, l.nmontodesc), sum(l.nmtoimpues)
    from (select nconsdocum, nmtoimpues, npreciouni, ncantidad, nmontodesc from fadetadocu
          union all select nconsdocum, nmtoimpues, npreciouni, ncantidad, nmontodesc from fahdetadoc) l
    where l.nconsdocum = prmnconsdocum
    group by 1
    order by 1
$$;

-- The taxes of a payable document by rate.
create function usp_sel_fact_obtenerimpuestoscompras(prmcllavedocu varchar)
returns table (nimpuestos numeric, nmonto numeric)
language sql stable as $$
    select fun_tasaimpuestolinea(l.nmtoimpues, l.npreciouni, l.ncantidad, l.nmontodesc), sum(l.nmtoimpues)
    from cpdetadocu l
    where l.cllavedocu = prmcllavedocu
    group by 1
    order by 1
$$;

-- A supplier note's amount without tax ("M") or its tax ("I"), from the amount applied, which includes the tax, and
-- the note's percentage.
create function fun_calcimpuestosnotascxp(monto numeric, porcentaje numeric, tipo varchar)
returns numeric language sql immutable as $$
    select case upper(tipo)
               when 'M' then round(monto * 100 / (100 + greatest(porcentaje, 0)), 2)
               when 'I' then monto - round(monto * 100 / (100 + greatest(porcentaje, 0)), 2)
           end
$$;

-- The tax of a supplier note by its rate: the note of that number applied to that payable document.
create function usp_sel_fact_obtenerimpuestosnotas(prmcllavedocu varchar, prmnnumdocume numeric)
returns table (nimpuestos numeric, nmonto numeric)
language sql stable as $$
    select n.nporceniva, sum(fun_calcimpuestosnotascxp(n.nmontoapli, n.nporceniva, 'I'))
    from cppagosapl n
    where n.cllavedocu = prmcllavedocu and n.nnumdocume = prmnnumdocume and n.ctipodocum in ('ND', 'NDB', 'NC')
    group by 1
    order by 1
$$;
