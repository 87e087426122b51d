-- What invoice entry asks the database.

-- Each product that may be sought at a sale: its stock per warehouse, and once without a warehouse when it has no
-- stock row at all, as a service has none. The stock is summed for each product apart, so that a search that picks a
-- few products by their name reads only their stock rows.
create view vexistencias as
select p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega, e.nexistenci
from inproducto p cross join lateral (
    select i.ccodbodega, sum(i.nexistenci) as nexistenci from inexistenc i where i.cnumproduc = p.cnumproduc
    group by i.ccodbodega) as e
union all
select p.cnumproduc, p.cnomproduc, p.cpermventa, cast('' as varchar(4)) collate es, cast(0 as numeric(15,4))
from inproducto p where not exists (select 1 from inexistenc e where e.cnumproduc = p.cnumproduc);

-- The stock of each product in each warehouse that holds it, lots together: what installation 0509 seeks at a sale,
-- among the warehouses of the register.
create view vexistencias2 as
select p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega, e.nexistenci
from inproducto p cross join lateral (
    select i.ccodbodega, sum(i.nexistenci) as nexistenci from inexistenc i where i.cnumproduc = p.cnumproduc
    group by i.ccodbodega) as e;

-- Whether the work date, as the workstation holds it in day/month/year, is behind the server's: then "S" and the
-- server's date in the same form.
create function usp_sel_raziz_validafechaserv_filter(workdate varchar)
returns table (cactualiza varchar, cfechaserv varchar) language sql stable as $$
    select case when to_char(current_date, 'DD/MM/YYYY') = workdate then 'N' else 'S' end,
           to_char(current_date, 'DD/MM/YYYY')
$$;

-- Whether the product may be invoiced to the customer: one whose monthly maximum per associate applies goes to
-- associates only.
create function usp_sel_validarasociadofacturacion_filter(product varchar, customer varchar)
returns table (permitefact varchar) language sql stable as $$
    select case when p.cvalmaxven = 'S' and not exists (select 1 from asmaestras a where a.cidasociad = customer collate es)
                then 'N' else 'S' end
    from inproducto p where p.cnumproduc = product collate es
$$;

-- Whether the quantity takes the associate past the product's monthly maximum: sobrepaso "S" when it does, mensaje1 "S"
-- when the maximum is already reached, mensaje2 "S" when part of it is still allowed, and that part.
create function usp_sel_validacantidadmaximaventasmesproducto_filter(product varchar, quantity varchar, customer varchar)
returns table (sobrepaso varchar, mensaje1 varchar, mensaje2 varchar, disponible numeric) language sql stable as $$
    select case when limited and bought + cast(quantity as numeric) > maximum then 'S' else 'N' end,
           case when limited and bought >= maximum then 'S' else 'N' end,
           case when limited and bought < maximum and bought + cast(quantity as numeric) > maximum then 'S' else 'N' end,
           greatest(maximum - bought, 0)
    from (select p.cvalmaxven = 'S' and p.nmaxvenmes > 0 as limited, p.nmaxvenmes as maximum,
                 (select coalesce(sum(b.ncantidad), 0) from fabitaxsoc b
                  where b.cidasociad = customer collate es and b.cnumproduc = p.cnumproduc
                    and b.dfechamovi >= date_trunc('month', current_date)) as bought
          from inproducto p where p.cnumproduc = product collate es) as month
$$;
