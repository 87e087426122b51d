#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

using namespace banded;

/// The order of financing that a receipt printer prints for a sale on credit, with the supplier of the goods.
Layout financingOrder() {
    std::vector<Fact> payments;
    for (const QString number : {"1", "2", "3", "4", "5"})
        payments.push_back({"{vlcc_detapa" + number + "}", "{vlcc_mtopa" + number + "}"});
    return {.names = {"REMOTE10"},
            .title = "Orden de financiamiento",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresion}").bold().centered(),
                       paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_cedjurid}").centered(),
                       caption("Orden de financiamiento {vlcc_factura}"), paragraph("{vlcc_cnumfacte}"),
                       facts({{"Fecha", "{vlcc_fecha}"},
                              {"Caja", "{vlcc_caja}"},
                              {"Cliente", "{vlcc_cliente}"},
                              {"Identificación", "{vlcc_idclien}"},
                              {"Proveedor", "{vlcc_nombproveed}"},
                              {"Notas", "{vlcc_notas}"}})},
            .columns = {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cantidad"),
                        amount("npreciotot", "Precio")},
            .total = {},
            .footer = {rule(),
                       totals({{"Artículos", "{vpb_totalarticulos}"},
                               {"Subtotal", "{vpb_subtotal}"},
                               {"Descuento", "{vpb_descuento}"},
                               {"Impuestos", "{vpb_impuestos}"},
                               {"Cargos administrativos", "{vlcc_nmtocargos}"},
                               {"Total", "{vpb_total}"}}),
                       facts(payments), paragraph("{vlcc_detapacre1}"), paragraph("{vlcc_detapacre2}"),
                       facts({{"Vuelto", "{vpb_vuelto}"}, {"Saldo en créditos", "{vlcc_nsaldocreditos}"}}),
                       paragraph("{vpb_asiento}"), paragraph("{vlcc_cgarantia}").muted(), paragraph("{vlcc_leyenda}"),
                       paragraph("{vlcc_autoriz1} {vlcc_autoriz2}").centered(), paragraph("{vlcc_autorizo}").centered(),
                       paragraph("{vlcc_sininter}").centered(), paragraph("{vlcc_autorizo2}").muted(), gap(6),
                       signatures({"Recibe conforme", "Cédula"})}};
}

} // namespace

std::vector<Layout> receiptLayouts() {
    return {financingOrder()};
}

} // namespace nivar
