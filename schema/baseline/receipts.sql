-- How the restaurant receipts read a bill, of the open period or of a closing. Each answers, on every row, the
-- flag cinconsis ('1' when the bill can be read) and the message cmensaje that says why not; a bill that is in
-- neither period gives no row.

-- The bill's header.
create function usp_sel_raziz_getencabfact_filter(bill bigint)
returns table (nconsfactu integer, nnumdocume numeric, dfechacrea varchar, ccodigocaj varchar, cnombrecaj varchar,
               cnombrecli varchar, cidasociad varchar, ctipoclien varchar, cestado varchar, nmontotota numeric,
               ndescuento numeric, nimpservic numeric, nimpventas numeric, cinconsis varchar, cmensaje varchar)
language sql stable as $$
    select null::integer, null::numeric, null::varchar, null::varchar, null::varchar, null::varchar, null::varchar,
           null::varchar, null::varchar, null::numeric, null::numeric, null::numeric, null::numeric, '0'::varchar,
           'El consecutivo de la factura no es válido.'::varchar
    where bill is null or bill <= 0
    union all
    select f.nconsfactu, f.nnumdocume, to_char(f.dfechacrea, 'DD/MM/YYYY HH12:MI:SS:000AM'), f.ccodigocaj,
           c.cnombrecaj, f.cnombrecli, f.cidasociad, f.ctipoclien, f.cestado, f.nmontotota, f.ndescuento,
           f.nimpservic, f.nimpventas, '1', ''
    from (select nconsfactu, nnumdocume, dfechacrea, ccodigocaj, cnombrecli, cidasociad, ctipoclien, cestado,
                 nmontotota, ndescuento, nimpservic, nimpventas from fafactsoda where nconsfactu = bill
          union
          select nconsfactu, nnumdocume, dfechacrea, ccodigocaj, cnombrecli, cidasociad, ctipoclien, cestado,
                 nmontotota, ndescuento, nimpservic, nimpventas from fahfacsoda where nconsfactu = bill) f
    left join facajas c on c.ccodigocaj = f.ccodigocaj
    where bill > 0
    limit 1
$$;

-- The bill's lines: npreciotot without tax, npretotrea at full price (with tax, before the subsidy), npretotsub
-- the subsidy, ncantidadp the quantity; the rates: nimpuestos the article's, nimpuestos1 that of the recipes and
-- nporceimpu the one that the line's own tax amounts to.
create function usp_sel_raziz_getdetabfact_filter(bill bigint)
returns table (nconsfactu integer, norden integer, cdeproduct varchar, ctipoprodu varchar, creferenci varchar,
               ncantidadp numeric, npreciouni numeric, npreciotot numeric, nmtoimpues numeric, npretotrea numeric,
               npretotsub numeric, nimpuestos numeric, nimpuestos1 numeric, nporceimpu numeric, cinconsis varchar,
               cmensaje varchar)
language sql stable as $$
    select d.nconsfactu::integer, d.norden, d.cdeproduct, d.ctipoprodu, d.creferenci, d.ncantidad, d.npreciouni,
           d.npreciotot - d.nmtoimpues, d.nmtoimpues, d.npreciotot + d.nmtosubven, d.nmtosubven,
           case when d.ctipoprodu = 'IN' then coalesce(p.nimpuestos, 0) else 0 end,
           case when d.ctipoprodu = 'RE' then coalesce((select nimpurecet from faparasoda limit 1), 0) else 0 end,
           case when d.npreciotot - d.nmtoimpues > 0
                then round(d.nmtoimpues * 100 / (d.npreciotot - d.nmtoimpues), 2) else 0 end,
           '1'::varchar, ''::varchar
    from (select nconsfactu, norden, cdeproduct, ctipoprodu, creferenci, ncantidad, npreciouni, npreciotot,
                 nmtoimpues, nmtosubven from fadetasoda where nconsfactu = bill
          union all
          select nconsfactu, norden, cdeproduct, ctipoprodu, creferenci, ncantidad, npreciouni, npreciotot,
                 mntoimpues, nmtosubven from fahdetsoda
          where nconsfactu = bill and not exists (select from fadetasoda where nconsfactu = bill)) d
    left join inproducto p on p.cnumproduc = d.creferenci
    order by d.norden
$$;

-- The bill's payments, by payment form.
create function usp_sel_raziz_getformapago_filter(bill bigint)
returns table (ccodformpa varchar, cdetacorto varchar, nmontoreci numeric, nmontoapli numeric, cdocumento varchar,
               cinconsis varchar, cmensaje varchar)
language sql stable as $$
    select p.ccodformpa, f.cdetacorto, p.nmontoreci, p.nmontoapli, p.cdocumento, '1'::varchar, ''::varchar
    from (select ccodformpa, nmontoreci, nmontoapli, cdocumento from fapagosoda where nconsfactu = bill
          union all
          select ccodformpa, nmontoreci, nmontoapli, cdocumento from fahpagsoda
          where nconsfactu = bill and not exists (select from fapagosoda where nconsfactu = bill)) p
    left join faformapag f on f.ccodformpa = p.ccodformpa
    order by p.ccodformpa
$$;
