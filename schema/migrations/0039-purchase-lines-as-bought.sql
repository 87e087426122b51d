-- The lines of the payable documents as they were bought. A return to the supplier lowers its line to what remains:
-- it raises `ncantdevol` by the quantity that went back and takes off that quantity's discount, at the line's
-- percentage, and its tax, at the product's, when the line keeps stock and was taxed. The view puts them back, so
-- that a purchase counts whole in its period and each return in its own.
create view vwdetallecompra as
select l.cllavedocu, l.cllavedeta, l.cnumproduc, l.ccodbodega, l.npreciouni, l.ndescuento,
       l.ncantidad + l.ncantdevol as ncantidad,
       l.nmontodesc + r.ndescuento as nmontodesc,
       l.nmtoimpues + case when l.ncantdevol > 0 and l.cmaneexist = 'S' and (l.nmtoimpues > 0 or l.ncantidad <= 0)
                           then round(r.nneto * coalesce(i.nimpuestos, 0) / 100, 2) else 0 end as nmtoimpues,
       l.npreciotot + r.nneto as npreciotot,
       l.ncantdevol
from cpdetadocu l
left join inproducto i on i.cnumproduc = l.cnumproduc
cross join lateral (select round(l.ndescuento * l.npreciouni * l.ncantdevol / 100, 2) as ndescuento) d
cross join lateral (select d.ndescuento, round(l.npreciouni * l.ncantdevol - d.ndescuento, 2) as nneto) r;

-- The taxes of a payable document by rate, as it was bought.
create or replace function usp_sel_fact_obtenerimpuestoscompras(prmcllavedocu varchar)
returns table (nimpuestos numeric, nmonto numeric)
language sql stable as $$
    select fun_tasaimpuestolinea(l.nmtoimpues, l.npreciouni, l.ncantidad, l.nmontodesc), sum(l.nmtoimpues)
    from vwdetallecompra l
    where l.cllavedocu = prmcllavedocu
    group by 1
    order by 1
$$;
