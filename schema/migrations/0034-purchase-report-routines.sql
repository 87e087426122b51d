-- The exempt amount of a payable document: the net of its lines that bear no tax. A line without a tax amount bears
-- none. A document without such lines gives NULL, which the reports read as 0.
create function fn_monto_exento(documento varchar)
returns numeric language sql stable as $$
    select sum(coalesce(l.npreciotot, 0)) from cpdetadocu l
    where l.cllavedocu = documento and coalesce(l.nmtoimpues, 0) = 0
$$;

-- The taxed amount of a payable document: the net of its lines that bear tax.
create function fn_monto_gravado(documento varchar)
returns numeric language sql stable as $$
    select sum(coalesce(l.npreciotot, 0)) from cpdetadocu l
    where l.cllavedocu = documento and coalesce(l.nmtoimpues, 0) <> 0
$$;

-- The document a journal entry was made for, as text: the loan whose entry it is, else the invoice whose entry it is,
-- else NULL.
create function fun_get_documentoreferencia(asiento varchar, tipo varchar)
returns varchar language sql stable as $$
    select coalesce(
        (select min(p.cnumoperac) from crprestamo p
         where p.cnumasient = asiento and p.ctipasient = tipo and trim(p.cnumoperac) <> ''),
        (select min(f.cnumdocume) from fadocument f
         where f.cnumasient = asiento and f.ctipasient = tipo and trim(f.cnumdocume) <> ''))::varchar
$$;
