-- What invoice entry asks the database.

-- Each product that may be sought at a sale: its stock per warehouse, and once without a warehouse when it has no
-- stock row at all, as a service has none.
create view vexistencias as
select p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega, sum(e.nexistenci) as nexistenci
from inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc
group by p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega
union all
select p.cnumproduc, p.cnomproduc, p.cpermventa, cast('' as varchar(4)) collate es, cast(0 as numeric(15,4))
from inproducto p where not exists (select 1 from inexistenc e where e.cnumproduc = p.cnumproduc);

-- Whether the work date, as the workstation holds it in day/month/year, is behind the server's: then "S" and the
-- server's date in the same form.
create function usp_sel_raziz_validafechaserv_filter(workdate varchar)
returns table (cactualiza varchar, cfechaserv varchar) language sql stable as $$
    select case when to_char(current_date, 'DD/MM/YYYY') = workdate then 'N' else 'S' end,
           to_char(current_date, 'DD/MM/YYYY')
$$;
