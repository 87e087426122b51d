#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

using namespace banded;

/// `REMOTE24`: the receipt with the total in dollars under it, on the receipt printer.
Layout dollarReceipt() {
    return {.names = {"REMOTE24"},
            .title = "Comprobante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresion}").bold().centered(),
                       paragraph("{vpbc_nomempresa}").bold().centered(), paragraph("{vpcb_vlcc_segunlin}").centered(),
                       caption("Factura {vpb_cnumdocume}"),
                       facts({{"Fecha", "{dfechacrea}"},
                              {"Caja", "{ccodigocaj}"},
                              {"Cliente", "{cnombrecli}"},
                              {"Identificación", "{cidasociad}"},
                              {"Notas", "{cnotadocum}"}})},
            .columns = {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cantidad"),
                        column("cnombcorto", "Unidad"), amount("npreciotot", "Precio")},
            .total = {},
            .footer = {rule(), paragraph("{vpb_totalarticulos}"), paragraph("{vpb_subtotal}"),
                       facts({{"Descuento", "{vpb_descuento}"}}).right(), paragraph("{vpb_impuestos}"),
                       paragraph("{vpb_total}").bold(),
                       facts({{"Monto en dólares", "{vlcc_signodolar} {vpb_montodolar}"}}).right(),
                       paragraph("{vpb_detapago1}"), paragraph("{vpb_detapago33}"), paragraph("{vpb_detapago2}"),
                       paragraph("{vpb_detapago3}"), paragraph("{vpb_vuelto}"), paragraph("{vpb_asiento}"),
                       paragraph("{vpb_cgarantia}").muted(), gap(6), signatures({"Recibe conforme", "Cédula"})}};
}

} // namespace

std::vector<Layout> installationReceiptLayouts() {
    return {dollarReceipt()};
}

} // namespace nivar
