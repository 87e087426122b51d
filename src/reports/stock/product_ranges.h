#pragma once

#include "core/report_query.h"

/// The name letters and the product codes that the valuation and the price lists filter by, over options with the
/// members `letters`, `firstLetter`, `lastLetter`, `products`, `firstProduct` and `lastProduct`.
namespace nivar {

/// Both ranges are checked, ticked or not.
template <class Options>
void checkProductRanges(const Options& options) {
    refuseIf(options.firstLetter > options.lastLetter, {"El rango de letras es incorrecto", Icon::Stop});
    refuseIf(options.firstProduct > options.lastProduct, {"El rango de productos es incorrecto", Icon::Stop});
}

/// The first letter of the product's name and its code, each between its two bounds where it is ticked.
template <class Options>
void addProductRanges(ReportFilters& filters, const Options& options) {
    if (options.letters)
        filters.add(Sql("left(i.cnomproduc, 1) between :letra1 and :letra2",
                        {{"letra1", options.firstLetter}, {"letra2", options.lastLetter}}));
    if (options.products)
        filters.add(Sql("i.cnumproduc between :producto1 and :producto2",
                        {{"producto1", options.firstProduct}, {"producto2", options.lastProduct}}));
}

} // namespace nivar
