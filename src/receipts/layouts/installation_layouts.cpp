/*
 * Describes six receipt layouts as data: each function returns a Layout whose strings name, in
 * braces, the values that a receipt routine prepares, and whose columns name the fields of the
 * article lines. The common tops, facts and totals come from layout_blocks.h, and joined puts them
 * in front of or behind a layout's own blocks. installationReceiptLayouts hands the six to
 * receiptLayouts, which appends them to its own list. The compiler cannot check a placeholder, so
 * renaming a prepared value means searching these strings too.
 */
#include "receipts/layouts/layout_blocks.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

using namespace banded;
using namespace receipt_layout;

/// `REMOTE24`: the receipt with the total in dollars under it, on the receipt printer.
Layout dollarReceipt() {
    // The footer takes two nested calls of joined because each call appends just one list: first
    // the dollar amount and the payment lines go behind the prepared totals, then the warranty and
    // the signatures behind those. The payment lines keep the order 1, 33, 2, 3, so the line
    // numbered 33 prints directly under the first. The totals already open with a rule, so none is
    // added here.
    return {.names = {"REMOTE24"},
            .title = "Comprobante",
            .paper = roll,
            .ownHeading = true,
            .header = joined(reprintAndCompany(),
                             {paragraph("{vpcb_vlcc_segunlin}").centered(), caption("Factura {vpb_cnumdocume}"),
                              facts({{"Fecha", "{dfechacrea}"},
                                     {"Caja", "{ccodigocaj}"},
                                     {"Cliente", "{cnombrecli}"},
                                     {"Identificación", "{cidasociad}"},
                                     {"Notas", "{cnotadocum}"}})}),
            .columns = {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cantidad"),
                        column("cnombcorto", "Unidad"), amount("npreciotot", "Precio")},
            .total = {},
            .footer = joined(
                joined(preparedTotals(),
                       {facts({{"Monto en dólares", "{vlcc_signodolar} {vpb_montodolar}"}}).right(),
                        paragraph("{vpb_detapago1}"), paragraph("{vpb_detapago33}"), paragraph("{vpb_detapago2}"),
                        paragraph("{vpb_detapago3}"), paragraph("{vpb_vuelto}"), paragraph("{vpb_asiento}")}),
                warrantyAndSignature())};
}

/// `REMOTE15` and `REMOTE16`: the receipt of a sale with a vehicle's stay in the parking lot.
Layout parkingReceipt() {
    // The heading is written out instead of taken from reprintAndCompany, so this receipt has no
    // line for the reprint mark. The document's key is marked with ? as a value that may be
    // missing. In the footer {vpb_detapago1} is the label of the amount beside it, not a full line
    // as in the dollar receipt. The comment stands between the warranty and the signatures, which
    // is why warrantyAndSignature does not fit.
    return {.names = {"REMOTE15", "REMOTE16"},
            .title = "Comprobante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}").centered(),
                       paragraph("{vlcc_cdireccion}  Tel. {vlcc_ctelefono1}").centered(),
                       caption("Factura {vpb_cnumdocume}"), paragraph("{vlcc_clavenume?}").centered(),
                       facts({{"Fecha", "{dfechacrea}"},
                              {"Caja", "{ccodigocaj}"},
                              {"Cliente", "{cnombrecli}"},
                              {"Identificación", "{cidasociad}"},
                              {"Tiquete", "{vlcn_numconsec}"},
                              {"Placa", "{vlcc_numplacas}"},
                              {"Ingreso", "{vlcd_fecingre0} {vlcc_horingres}"},
                              {"Salida", "{vlcd_fecsalid0} {vlcc_horsalida}"}})},
            .columns = articleColumns(),
            .total = {},
            .footer =
                joined(preparedTotals(),
                       {facts({{"{vpb_detapago1}", "{vpb_montorec}"}}).right(), paragraph("{vpb_detapago2} {vpb_cuot}"),
                        paragraph("{vpb_vuelto}"), paragraph("{vpb_asiento}"), paragraph("{vpb_cgarantia}").muted(),
                        paragraph("{vlcc_coment1}").muted(), gap(6), signatures({"Recibe conforme", "Cédula"})})};
}

/// `REMOTE23`: the invoice with its tax by rate, the client's exoneration and the loan's real financing.
Layout taxByRateInvoice() {
    // The taxes are split by rate in a block of facts, so preparedTotals, with its single tax
    // line, is not used. Count, subtotal and total are paragraphs without a label, so those values
    // bring their own words, while "Neto a cobrar" is written here and its value is the amount
    // alone. The four exoneration facts share one condition and appear together, only when
    // vlcb_mostrarexoneracion is true.
    return {
        .names = {"REMOTE23"},
        .title = "Factura",
        .paper = roll,
        .ownHeading = true,
        .header = joined(reprintAndCompany(),
                         {paragraph("{vpb_direccion}").centered(), paragraph("{vpb_telefono}  {vp_correo}").centered(),
                          caption("Factura {vpb_cnumdocume}"),
                          facts({{"Fecha", "{dfechacrea}"},
                                 {"Caja", "{ccodigocaj}"},
                                 {"Cajero", "{cnomusuari}"},
                                 {"Cliente", "{cnombrecli}"},
                                 {"Identificación", "{vp_ciclient}"},
                                 {"Destino", "{cnotadocum}"}}),
                          paragraph("{vlcc_pagos}"), paragraph("{vlcc_vence}")}),
        .columns = {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cantidad"), amount("npreciotot", "Total")},
        .total = {},
        .footer = {rule(), paragraph("{vpb_totalarticulos}"), paragraph("{vpb_subtotal}"),
                   facts({{"Descuento", "{vpb_descuento}"},
                          {"IVA 1 %", "{vlcn_ivaunomonto}"},
                          {"IVA 13 %", "{vlcn_ivatrecemonto}"},
                          {"Impuestos", "{vlcn_totalimpu}"}})
                       .right(),
                   paragraph("{vpb_total}").bold(), paragraph("Neto a cobrar {vlc_netocobrar}").bold(),
                   facts({{"Exonerada el", "{vcdfechaexon}"},
                          {"Institución", "{vccinstexone}"},
                          {"Documento", "{vccnumexoner}"},
                          {"Porcentaje", "{vcnporcexone}"}})
                       .when(equals("vlcb_mostrarexoneracion", true)),
                   facts({{"{vlcc_detapago1}", "{vlcc_montorecibo}"}}).right(),
                   paragraph("{vlcc_credito} {vlcc_cuota}"), paragraph("{vlcc_fin}"), paragraph("{vlc_ptransito}"),
                   paragraph("{vlc_financia}"), paragraph("{vpb_vuelto}"), paragraph("{vlcc_garantia}").muted(),
                   paragraph("{vlcc_leyenda}").muted(), gap(6), signatures({"Firma y cédula del cliente"})}};
}

/// `REMOTE13`: the association's invoice with its totals, the change and the legend.
Layout associationInvoice() {
    // Two names head the invoice: {vpbc_nomempresa} from the shared top and {vlcc_nomcompania}
    // under it. Date and time arrive as one value. The change is the last row of the totals, after
    // the total itself, so withOwn would put an added row between those two. No payments and no
    // signature follow, just the legend.
    return {.names = {"REMOTE13"},
            .title = "Factura",
            .paper = roll,
            .ownHeading = true,
            .header =
                joined(reprintAndCompany(),
                       {paragraph("{vlcc_nomcompania}").centered(),
                        paragraph("C. Jurídica: {vlcc_ccedulajuridica}").centered(),
                        paragraph("{vlcc_direccion}").centered(), paragraph("Tel. {vlcc_telefdirec}").centered(),
                        caption("Factura {vlcc_factura}"), paragraph("{vlcc_cclavenume}").centered(),
                        facts({{"Fecha", "{vlcc_fechayhora}"}, {"Caja", "{vlcc_caja}"}, {"Cliente", "{vlcc_cliente}"}}),
                        paragraph("{vlcc_notas}")}),
            .columns = articleColumns(),
            .total = {},
            .footer = {rule(), paragraph("{vlcc_gravado}").muted(),
                       totals({{"Subtotal", "{vlcn_subtotal}"},
                               {"Imp. ventas", "{vlcn_impventa}"},
                               {"Total", "{vlcn_totalmon}"},
                               {"Vuelto", "{vlcn_vuelto}"}}),
                       paragraph("{vlcc_autoriz1}").centered().muted()}};
}

/// `REMOTE8`: the association's invoice with its acronym, its numbered payments and the tax office's authorisation.
Layout acronymInvoice() {
    // The shared facts and totals are used unchanged, so an edit to either in layout_blocks.cpp
    // shows here as well. numberedPayments can stand directly in the footer's list because it
    // stacks its parts into a single Block; helpers that return Blocks need joined instead.
    return {
        .names = {"REMOTE8"},
        .title = "Factura",
        .paper = roll,
        .ownHeading = true,
        .header = joined(reprintAndAssociation(), {caption("Factura {vlcc_factura}"),
                                                   paragraph("{vlcc_clavenume}").centered(), facts(documentFacts())}),
        .columns = articleColumns(),
        .total = {},
        .footer = {rule(), totals(documentTotals()), numberedPayments(), facts({{"Vuelto", "{vpb_vuelto}"}}).right(),
                   paragraph("{vpb_asiento}"), paragraph("{vlcc_autoriz1}").centered().muted(),
                   paragraph("{vlcc_autoriz2}").centered().muted(), paragraph("{vlcc_piereimp}").centered()}};
}

/// `REMOTE17`: the invoice with the company's telephone, the charges, the first and later payments, the loan that the
/// buyer authorises to deduct, and the electronic invoice's legends.
Layout deductionInvoice() {
    // withOwn slips the charges in before the last shared row, so the totals read Artículos,
    // Subtotal, Descuento, Impuestos, Cargos, Total. The payments block already prints the change,
    // so the footer has no row of its own for it. "Asiento" is written here, whereas the other
    // layouts that show {vpb_asiento} print it without a label.
    return {.names = {"REMOTE17"},
            .title = "Factura",
            .paper = roll,
            .ownHeading = true,
            .header = joined(reprintAndCompany(),
                             {paragraph("Cédula jurídica: {vlcc_cedjurid}  Tel. {vlcc_ctelefono1}").centered(),
                              paragraph("{vlcc_sininter}").centered(), caption("Factura {vlcc_factura}"),
                              paragraph("{vlcc_cnumfacte}"), paragraph("{vlcc_clavenume}").muted(),
                              facts({{"Fecha", "{vlcc_fecha}"},
                                     {"Caja", "{vlcc_caja}"},
                                     {"Cliente", "{vlcc_cliente}"},
                                     {"ID Clte", "{vlcc_idclien}"},
                                     {"Notas", "{vlcc_notas}"}})}),
            .columns = {column("cnumproduc", "Código"), column("cdescprodu", "Artículo"),
                        quantity("ncantidad", "Cantidad"), amount("npreciotot", "Precio")},
            .total = {},
            .footer = {rule(), totals(withOwn(documentTotals(), {{"Cargos", "{vlcc_nmtocargos}"}})),
                       firstAndLaterPaymentsBlock(), paragraph("Asiento {vpb_asiento}"),
                       paragraph("{vlcc_autorizo}").centered(), paragraph("{vlcc_autorizo2}").muted(), gap(4),
                       signatures({"Recibo conforme"})}};
}

} // namespace

// The layout functions above are local to this file, so a new one reaches the program only when it
// is added to this list.
std::vector<Layout> installationReceiptLayouts() {
    return {dollarReceipt(),      parkingReceipt(), taxByRateInvoice(),
            associationInvoice(), acronymInvoice(), deductionInvoice()};
}

} // namespace nivar
