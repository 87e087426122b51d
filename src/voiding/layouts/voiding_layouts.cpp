/*
 * Builds the void vouchers' layouts from one shared function and registers them, so a change to
 * the header, columns, totals or observations reaches both. They differ only in name and in the
 * payment lines that close the footer.
 */
#include "voiding/layouts/voiding_layouts.h"
#include "output/layout_registry.h"

namespace nivar {
namespace {

using namespace banded;

/// The voided invoice, its lines and the totals that the void gives back.
Layout voucher(const QString& name, const Blocks& lastLines) {
    Blocks footer{
        rule(), totals({{"Subtotal", "{nmontoneto:2}"}, {"Impuestos", "{nmontoimpu:2}"}, {"Total", "{nmontotota:2}"}}),
        paragraph("Observaciones: {vpbc_notas?}").italic()};
    // The caller's lines go in last, below the observations: one payment line for fcanulacio, two
    // for fareanulac.
    footer.insert(footer.end(), lastLines.begin(), lastLines.end());
    return {.names = {name},
            .title = "Anulación de factura",
            .header = {facts({{"Factura", "{cnumdocume}"},
                              {"Fecha", "{dfechacrea:date}"},
                              {"Cliente", "{cnombrecli}"},
                              {"Anulada el", "{vpbd_fechimpr:date}"},
                              {"Por", "{vpbc_hechopor?}"}}),
                       gap(1)},
            .columns = {quantity("ncantidad", "Cantidad"), column("cdescprodu", "Descripción"),
                        amount("npreciouni", "Precio unitario"), amount("npreciotot", "Total")},
            .footer = footer};
}

} // namespace

// The names given here must differ, since nothing else in a layout identifies which voucher it is.
std::vector<Layout> voidingLayouts() {
    return {
        voucher("fcanulacio", {paragraph("Forma de pago: {vpbc_formpago?}")}),
        voucher("fareanulac", {paragraph("{vlcc_pago1?}"), paragraph("{vlcc_pago2?}")}),
    };
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(voidingLayouts);

} // namespace nivar
