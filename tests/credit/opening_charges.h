#pragma once

namespace nivar {

/// The database's routine for a new loan's opening charges, as a test sets it up: a charge of 100.00 that is
/// capitalised and one of 25.00 that the loan records.
constexpr auto twoOpeningCharges =
    "create function usp_sel_raziz_calcucargosfact_filter(varchar, varchar, varchar, numeric, numeric, numeric,"
    " numeric, integer, varchar, varchar) returns table (ccodigocar text, nmontoapli integer, ccapitaliz text,"
    " caplisobre text, nvalorporc integer, ctipoperad text, caplicable text, ccuentacon text, ccoddeducc text,"
    " cnumdeducc text, cutilnumer text, ccalsobpri text, ccodmovimi text, cctamovimi text) language sql as $$"
    " select c, n, k, 'Principal', 0, '+', 'M', '', '', '', 'N', 'N', '', null"
    " from (values ('1', 100, 'S'), ('2', 25, 'N')) v (c, n, k) $$";

} // namespace nivar
