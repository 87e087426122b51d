-- Each line's tax rate after its discount, indexed where the tax-difference report lists the rates, so that the list
-- is a walk over the rates themselves and not over every line of the history.
create index ix_cpdetadocu_tasa on cpdetadocu ((fun_tasaimpuestolinea(nmtoimpues, npreciouni, ncantidad, nmontodesc)))
    where npreciouni > 0 and ncantidad > 0;
create index ix_fadetadocu_tasa on fadetadocu ((fun_tasaimpuestolinea(nmtoimpues, npreciouni, ncantidad, nmontodesc)))
    where npreciouni > 0 and ncantidad > 0;
create index ix_fahdetadoc_tasa on fahdetadoc ((fun_tasaimpuestolinea(nmtoimpues, npreciouni, ncantidad, nmontodesc)))
    where npreciouni > 0 and ncantidad > 0;
