/*
 * Describes the commission spreadsheet as data: headings paired with the row columns they show, a
 * total and, for some installations, signature lines. One test on the session chooses both the
 * column list and the signatures, so the two go together. The column names must match those that
 * the commission statements select, because they are the only link between the layout and its
 * rows.
 */
#include "reports/commissions/commission_workbooks.h"

#include "core/installations.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// The installations whose commissions carry the sale's amounts and are signed, by the first characters of the code.
NIVAR_QUIRK(signedCommissions, "K001");

} // namespace

SpreadsheetLayout commissionLayout(Session& session, const QString& filter) {
    // The trailing underscore is needed because signed is a C++ keyword.
    const bool signed_ = session.startsAs(signedCommissions);
    SpreadsheetLayout layout{
        .title = "Análisis de Pago de Comisiones", .module = "Núcleo de Facturación.", .filter = {filter}};
    // The first list uses npreciotot, nabono and cnombempres, which the report by credit line
    // selects and the standard statement does not, so it belongs with rows of that report. It also
    // shows the seller from ccvendedor, where the second list takes ccodigousu. In grouped rows
    // the columns outside the group hold empty texts, so the same lists serve them.
    const std::vector<std::pair<QString, QString>> columns =
        signed_ ? std::vector<std::pair<QString, QString>>{{"Id Comisión", "nidcomisio"},
                                                           {"Número de Factura", "cnumdocume"},
                                                           {"Monto de la Factura", "npreciotot"},
                                                           {"Nombre Cliente", "cnombempres"},
                                                           {"Línea de Crédito", "cidlinea"},
                                                           {"Vendedor", "ccvendedor"},
                                                           {"Código de producto", "cnumproduc"},
                                                           {"Fecha pago real", "dfechapago"},
                                                           {"Fecha emisión Factura", "dfechafact"},
                                                           {"Monto del Abono", "nabono"},
                                                           {"Comisión", "nmontotalp"},
                                                           {"Porcentaje Aplicado", "nporcentaj"},
                                                           {"Estado del Documento", "cestadocom"}}
                : std::vector<std::pair<QString, QString>>{{"Id Comisión", "nidcomisio"},
                                                           {"Número de Factura", "cnumdocume"},
                                                           {"Proveedor", "ccodprovee"},
                                                           {"Vendedor", "ccodigousu"},
                                                           {"Código de producto", "cnumproduc"},
                                                           {"Fecha pago real", "dfechapago"},
                                                           {"Fecha emisión Factura", "dfechafact"},
                                                           {"Fecha tenía que pagar", "dfechafina"},
                                                           {"Días de Atraso", "ndiasatras"},
                                                           {"Monto a Pagar", "nmontotalp"},
                                                           {"Porcentaje aplicado", "nporcentaj"},
                                                           {"Estado del Documento", "cestadocom"},
                                                           {"Cajero", "ccodicajer"}};
    for (const auto& [heading, column] : columns)
        layout.columns.push_back(generalColumn(heading, column));
    layout.totalsLabel = " TOTALES :  ";
    layout.totalsBelow = 2;
    // The total adds nmontotalp, which the commission statements select with or without grouping;
    // a statement that left it out would leave this sum without its source.
    layout.totals = {{.column = 1, .of = [](const Row& row) { return row.number("nmontotalp"); }, .fontSize = 14}};
    // The entries work in pairs: the underscores at 6 are the lines to sign on, and the captions
    // at 7 name who signs. Both use 5 and 8 as their second number, so a line and its caption must
    // be moved together.
    if (signed_)
        layout.cells = {{6, 5, "________________________ ", 12},
                        {6, 8, "____________________ ", 12},
                        {7, 5, " Gerencia Comercial  ", 12},
                        {7, 8, "      Vendedor  ", 12}};
    return layout;
}

} // namespace nivar
