/*
 * Describes the receipt printer's layouts as data and gathers them, with those of
 * installationReceiptLayouts, into the list that NIVAR_LAYOUTS registers. Each function returns
 * one Layout: names it answers to, heading blocks, columns of the line table, and the footer with
 * totals, payments and legends. Text in braces stands for a value that the receipt's routine
 * prepares, and a ? after the name marks one that may be missing. One function, graphicReceipt,
 * yields two layouts, a printed and a mailed one.
 */
#include "receipts/layouts/receipt_layouts.h"
#include "output/layout_registry.h"
#include "receipts/layouts/layout_blocks.h"

namespace nivar {
namespace {

using namespace banded;
using namespace receipt_layout;

/// The order of financing that a receipt printer prints for a sale on credit, with the supplier of the goods.
Layout financingOrder() {
    // withOwn is used twice, and each time the shared list keeps its last row last: the supplier
    // goes between Identificación and Notas, the administrative charges between Impuestos and
    // Total. The warranty is read from {vlcc_cgarantia}, not from the {vpb_cgarantia} that
    // warrantyAndSignature takes by default, and the balance and authorisation lines stand between
    // it and the signatures, so the footer is written out in full.
    return {.names = {"REMOTE10"},
            .title = "Orden de financiamiento",
            .paper = roll,
            .ownHeading = true,
            .header = joined(reprintAndCompany(),
                             {paragraph("C. Jurídica: {vlcc_cedjurid}").centered(),
                              caption("Orden de financiamiento {vlcc_factura}"), paragraph("{vlcc_cnumfacte}"),
                              facts(withOwn(documentFacts(), {{"Proveedor", "{vlcc_nombproveed}"}}))}),
            .columns = articleColumns(),
            .total = {},
            .footer = {rule(), totals(withOwn(documentTotals(), {{"Cargos administrativos", "{vlcc_nmtocargos}"}})),
                       numberedPayments(),
                       facts({{"Vuelto", "{vpb_vuelto}"}, {"Saldo en créditos", "{vlcc_nsaldocreditos}"}}).right(),
                       paragraph("{vpb_asiento}"), paragraph("{vlcc_cgarantia}").muted(), paragraph("{vlcc_saldo}"),
                       paragraph("{vlcc_leyenda}"), paragraph("{vlcc_autoriz1} {vlcc_autoriz2}").centered(),
                       paragraph("{vlcc_autorizo}").centered(), paragraph("{vlcc_sininter}").centered(),
                       paragraph("{vlcc_autorizo2}").muted(), gap(6), signatures({"Recibe conforme", "Cédula"})}};
}

/// The receipt of a sale on payment plan, or of consignment goods, as a report on the receipt printer.
Layout consignmentReceipt() {
    // One layout serves both kinds of receipt, and vlcl_factuconsignacion tells them apart. The
    // consignment title and the notice that the document has no tax value depend on that same
    // flag, so their conditions have to change together. The client's signature is a separate
    // choice and appears only when vlcc_firma is "S". In several facts the label is a placeholder
    // too, as in {vlcc_pltran} beside {vlcc_pltranmonto}, so the routine supplies the wording as
    // well as the amount.
    return {.names = {"COMPRODEWN"},
            .title = "Comprobante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("COMPROBANTE DE PRODUCTOS EN CONSIGNACIÓN")
                           .bold()
                           .centered()
                           .when(equals("vlcl_factuconsignacion", true)),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}").centered(), caption("{vlcc_factura}"),
                       paragraph("{vlcc_ppago}"), paragraph("{vlcc_vence} {vlcn_numpago}"),
                       facts({{"Caja", "{ccodigocaj}"},
                              {"Cliente", "{cnombrecli}"},
                              {"Identificación", "{vlcc_cidasociad}"}})},
            .columns = articleColumns(),
            .total = {},
            .footer = {rule(), totals({{"Descuento", "{nmontodesc}"}, {"Neto a cobrar", "{nmontotota}"}}),
                       facts({{"{vlcc_cdetacorto}", "{vlcc_montocred}"}}).right(), paragraph("{vlcc_credito}"),
                       paragraph("{vlcc_finan}"),
                       facts({{"{vlcc_pltran}", "{vlcc_pltranmonto}"},
                              {"{vlcc_finanreal}", "{vlcc_finanrealmonto}"},
                              {"{vlcn_vueltoreal}", "{vlcn_vueltorealmonto}"}})
                           .right(),
                       paragraph("{vlcc_resolu}").centered(),
                       paragraph("Este documento no tiene valor tributario")
                           .centered()
                           .when(equals("vlcl_factuconsignacion", true)),
                       signatures({"Firma y cédula del cliente"}).when(equals("vlcc_firma", "S")),
                       paragraph("Gracias por su visita").centered()}};
}

/// A cafeteria and commissary ticket, at prices with tax.
Layout cafeteriaTicket() {
    // The reprint mark is read from {vlcc_reimpresio}, without the final n that other layouts use,
    // so reprintAndCompany cannot replace the first two blocks. The lines show both the unit price
    // and the line's total. Date, cashier and associate are bare paragraphs, so any label they
    // need must come inside the value. The ticket ends at the totals, with no payments, legend or
    // signature.
    return {.names = {"TIQUETECAFE"},
            .title = "Tiquete",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresio}").bold().centered(),
                       paragraph("{vpbc_nomempresa}").bold().centered(), paragraph("{vlcc_cnombrecaj}").centered(),
                       caption("{vlcc_cnumdocume}"), paragraph("{vlcc_fechayhora}"), paragraph("{vlcc_nombcajero}"),
                       paragraph("{vlcc_codigoasoc}"), paragraph("{vlcc_nombreasoc}")},
            .columns = {column("cdescprodu", "Artículo"), quantity("ncantidad", "Cant."),
                        amount("npreciouni", "Precio"), amount("npreciotot", "Total")},
            .total = {},
            .footer = {rule(), totals({{"Subtotal", "{vlcc_subtotal}"},
                                       {"Descuento", "{vlcc_descuento}"},
                                       {"Total", "{vlcc_total}"}})}};
}

/// The receipt that graphic receipt routines print, from the values they prepare. Mailed, it is the copy of receipts
/// that prepare other values, so that each value it reads may be missing.
Layout graphicReceipt(bool mailed = false) {
    // Spells a placeholder for either use: value("cnombrecli") gives "{cnombrecli}" for the
    // printed receipt and "{cnombrecli?}" for the mailed copy. Placeholders typed out below with
    // their own ? are optional in both uses and need no help from it.
    const auto value = [mailed](const QString& name) { return "{" + name + (mailed ? "?}" : "}"); };
    // Eight routines share this layout, so a value added through the helper has to be prepared by
    // each of them; one that only some prepare needs a written ?, as {vlcc_autorizo?} has. The
    // mark goes right after the name and before any format, as in {vpb_leyenda?:lines}. Names,
    // title and paper given here hold for the printed receipt; receiptLayouts replaces all three
    // for the mailed copy.
    return {.names = {"REMOTE2", "REMOTE3", "REMOTE5", "REMOTE6", "REMOTE7", "REMOTE11", "REMOTE14", "REMOTE25"},
            .title = "Comprobante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresion?}").bold().centered(),
                       paragraph(value("vpbc_nomempresa")).bold().centered(),
                       paragraph("{vlcc_nombreasociac?}").centered(),
                       paragraph("C. Jurídica: " + value("vlcc_ccedulajuridica")).centered(),
                       paragraph(value("vlcc_cdireccion")).centered(),
                       paragraph("Tel. " + value("vlcc_ctelefono1") + "  " + value("vlcc_cemail")).centered(),
                       caption("Factura " + value("vpb_cnumdocume")),
                       facts({{"Fecha", "{dfechacrea:date}"},
                              {"Caja", value("ccodigocaj")},
                              {"Cliente", value("cnombrecli")},
                              {"Identificación", value("cidasociad")},
                              {"Clave", value("vlcc_clavenume")},
                              {"Notas", value("cnotadocum")}})},
            .columns = articleColumns(),
            .total = {},
            .footer = {rule(), paragraph(value("vpb_totalarticulos")), paragraph(value("vpb_subtotal")),
                       paragraph(value("vpb_impuestos")), paragraph(value("vpb_total")).bold(),
                       paragraph(value("vpb_detapago1")), paragraph(value("vpb_detapago2")),
                       paragraph(value("vlcc_cuota")), paragraph(value("vpb_vuelto")), paragraph(value("vpb_asiento")),
                       paragraph("{vlcc_autorizo?}").centered(), paragraph("{vlcc_detcredi?}").muted(),
                       paragraph("{vlcc_coment1?}").muted(), paragraph("{vpb_leyenda?:lines}").muted(),
                       paragraph(value("vpb_cgarantia")).muted(), gap(6), signatures({"Recibe conforme", "Cédula"})}};
}

/// The receipt whose lines show packages and loose units apart.
Layout packagesReceipt() {
    // Passing "npreciouni" makes the price column show the unit price, where the default would
    // show npreciotot under the same "Precio" heading. The facts repeat Operación, Saldo, Cuota
    // and Plazo for two loans, told apart only by the 1 or 2 that ends the placeholder, so the
    // rows have to stay in groups of four. The change closes that block and is not repeated
    // elsewhere.
    return {.names = {"REMOTE9"},
            .title = "Factura",
            .paper = roll,
            .ownHeading = true,
            .header = joined(reprintAndAssociation(),
                             {caption("Factura {vlcc_factura}"), paragraph("{vlcc_cencafacel} {vlcc_clavenume}"),
                              facts(documentFacts())}),
            .columns = articleColumns("npreciouni"),
            .total = {},
            .footer = {rule(), totals(documentTotals()), numberedPayments(),
                       facts({{"Operación", "{vlcc_operacion1}"},
                              {"Saldo", "{vlcc_saldo1}"},
                              {"Cuota", "{vlcc_cuota1}"},
                              {"Plazo", "{vlcc_plazo1}"},
                              {"Operación", "{vlcc_operacion2}"},
                              {"Saldo", "{vlcc_saldo2}"},
                              {"Cuota", "{vlcc_cuota2}"},
                              {"Plazo", "{vlcc_plazo2}"},
                              {"Vuelto", "{vpb_vuelto}"}}),
                       paragraph("{vpb_asiento}"), paragraph("{vlcc_autoriz1} {vlcc_autoriz2}").centered(),
                       paragraph("{vlcc_piereimp}").bold().centered()}};
}

/// A restaurant bill's discount: the subsidised installation's, or else the one of the installations that print it.
Value billDiscount(const Scope& scope) {
    // Both are read as optional because an installation may prepare only one of the two names.
    const Value subsidised = scope.optional("vlcc_montodescsoda");
    const Value own = scope.optional("vlcc_montodescuento");
    // The installation's own discount is used only when the subsidised one is empty and the own
    // one exists. With no subsidised value and an own one of 500 the bill shows 500; with 200 and
    // 500 it shows 200, never their sum. When neither is there, the empty subsidised value is
    // returned.
    return subsidised.isEmpty() && !own.isNull() ? own : subsidised;
}

/// A restaurant bill read from its tables.
Layout restaurantBill() {
    // Seven names share this layout, so what only some of their routines prepare is marked with ?:
    // the two void labels, the electronic document's detail and number, and the legend. The
    // discount is the function billDiscount rather than a placeholder, since the value's name
    // varies. Payments are not numbered values here but rows of the side table cur_detpago, which
    // the routine has to supply with cdetacorto and nmontoreci.
    return {
        .names = {"sodaremoto", "SODAREMOT4", "SODAREMOT6", "SODAREMOT7", "SODAREMOT8", "sodaremot9", "sodafrudel"},
        .title = "Factura de restaurante",
        .paper = roll,
        .ownHeading = true,
        .header = {paragraph("{vc_label_anula?}").bold().centered(), paragraph("{vpbc_nomempresa}").bold().centered(),
                   paragraph("C. Jurídica: {vlcc_ccedulajuridica}  Tel. {vlcc_ctelefono}").centered(),
                   caption("Factura {nnumdocume:whole}"), paragraph("{vlcc_cdetfacele?} {vlcc_cnumfacele?}"),
                   facts({{"Fecha", "{dfechacrea}"}, {"Caja", "{vlcc_ccaja}"}, {"Clave", "{vlcc_clavenume}"}}),
                   paragraph("{vlcc_cliente}")},
        .columns = {column("cdeproduct", "Artículo"), quantity("ncantidad", "Cant."), amount("npreciotot", "Total")},
        .total = {},
        .footer = {
            rule(),
            totals({{"Artículos", "{vlcn_cantidad}"},
                    {"Servicio", "{nimpservic}"},
                    {"Impuesto de ventas", "{nimpventas}"},
                    {"Descuento", billDiscount},
                    {"Total", "{vlcn_total}"}}),
            sideTable("cur_detpago", "Pagos",
                      {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido")}),
            facts({{"Vuelto", "{vlcn_vuelto}"}, {"Operación", "{vlcc_cdocumento}"}, {"Financiado", "{vlcn_finreal}"}}),
            paragraph("{vlcc_leyenda?}").centered(), paragraph("{vlcc_cgarantia}").muted(),
            paragraph("{vc_label_anula_fin?}").bold().centered()}};
}

/// The kitchen's order of what a restaurant bill sold.
Layout preparationOrder() {
    // Each value and field read here is also read by restaurantBill under the same name, so data
    // prepared for the bill is enough for the order. The quantity comes first, no price is shown,
    // and the footer is left at its empty default.
    return {.names = {"sodarechef"},
            .title = "Orden de preparación",
            .paper = roll,
            .ownHeading = true,
            .header = {caption("Orden de preparación {nnumdocume:whole}"),
                       facts({{"Caja", "{vlcc_ccaja}"}, {"Fecha", "{dfechacrea}"}}), paragraph("{vlcc_cliente}")},
            .columns = {quantity("ncantidad", "Cant."), column("cdeproduct", "Preparar")},
            .total = {}};
}

/// A restaurant bill read through the stored procedures, with its taxes by rate in the last.
Layout procedureBill() {
    // The two rates carry ? because not all three routines prepare them; the other values are
    // expected from each. The lines use ncantidadp and npretotrea, unlike the ncantidad and
    // npreciotot of restaurantBill, so the column lists of the two bills cannot be exchanged. How
    // the bill was paid is a single fact in the heading, and no table of payments follows the
    // totals.
    return {
        .names = {"sodaremot2", "sodaremot3", "sodaremot5"},
        .title = "Factura de restaurante",
        .paper = roll,
        .ownHeading = true,
        .header = {paragraph("{vlcc_nombcompania}").bold().centered(),
                   paragraph("C. Jurídica: {vlcc_cedjurid}").centered(), caption("Factura {vlcc_factura}"),
                   facts({{"Fecha", "{vlcc_fecha}"},
                          {"Caja", "{vlcc_cnombrecaj}"},
                          {"Cliente", "{vlcc_cliente}"},
                          {"Identificación", "{vlcc_idclien}"},
                          {"Pago", "{vlcc_formapago}"},
                          {"Clave", "{vlcc_clavenume}"}})},
        .columns = {column("cdeproduct", "Artículo"), quantity("ncantidadp", "Cant."), amount("npretotrea", "Total")},
        .total = {},
        .footer = {rule(),
                   totals({{"Subtotal", "{vlcn_subtotal}"},
                           {"Subsidio", "{vlcn_subsidio}"},
                           {"I.V.A. 1 %", "{vlcn_ivaunomonto?}"},
                           {"I.V.A. 13 %", "{vlcn_ivatrecemonto?}"},
                           {"Total", "{vlcn_totalfact}"}}),
                   paragraph("{vlcc_autoriz1}").centered()}};
}

/// `fprepasaj4`: the label of one trip of a bus ticket.
Layout busTicketLabel() {
    // The wording, down to the voucher line, is fixed text, and the label shows no quantity or
    // amount: each one stands for a single passage. The line table carries the way in and the way
    // out in the fields centrada and csalida. Name and identity share one paragraph, kept apart by
    // literal spaces in the string.
    return {.names = {"fprepasaj4"},
            .title = "Tiquete de autobús",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("Tiquete de Autobus").bold().centered(), paragraph("No. {vlcc_cnumdocume}").centered(),
                       paragraph("{vlcc_cnombrecli}    No: {vlcc_cidasociad}"), paragraph("Fecha: {vlcc_fecha}"),
                       paragraph("Ruta: {vlcc_ruta}")},
            .columns = {column("centrada", "Entrada"), column("csalida", "Salida")},
            .total = {},
            .footer = {banded::rule(), paragraph("VALE POR UN PASAJE DE AUTOBUS").bold().centered()}};
}

/// `COMSODREMO`: the standard restaurant voucher's own layout.
Layout restaurantLayoutBill() {
    // The sums come straight from fields whose names do not match their labels: nmontotota is
    // printed as the subtotal and ndescuento as the subsidy, while the total is {vlcn_total}. The
    // caption has no fixed word, so {vlcc_tipodocume} has to bring the whole title. The payment is
    // one prepared line plus the amounts paid and returned, with no side table. Only the key and
    // the consecutive number may be missing.
    return {.names = {"COMSODREMO"},
            .title = "Factura de restaurante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}  Tel. {vlcc_ctelefono}").centered(),
                       caption("{vlcc_tipodocume}"),
                       facts({{"Fecha", "{dfechacrea}"},
                              {"Caja", "{vlcc_ccaja}"},
                              {"Clave", "{vlcc_clavenume?}"},
                              {"Consecutivo", "{vlcc_consecthacienda?}"}}),
                       paragraph("{cnombrecli}")},
            .columns = {column("cdeproduct", "Artículo"), banded::quantity("ncantidad", "Cant."),
                        amount("npreciotot", "Total")},
            .total = {},
            .footer = {banded::rule(),
                       totals({{"Subtotal", "{nmontotota}"},
                               {"Subvención", "{ndescuento}"},
                               {"Servicio", "{nimpservic}"},
                               {"Impuesto de ventas", "{nimpventas}"},
                               {"Total", "{vlcn_total}"}}),
                       paragraph("{vlcc_detapago}"), facts({{"Pago", "{vlcn_pago}"}, {"Vuelto", "{vlcn_vuelto}"}}),
                       paragraph("{vlcc_cgarantia}").muted(), paragraph("Impreso el {vlcd_fechacrea}").muted()}};
}

/// `sodaumbrek`: the layout of an electronic restaurant bill, printed or mailed.
Layout electronicRestaurantBill() {
    // Close to restaurantBill, and it needs the same side table of payments, but the values are
    // not interchangeable: service and sales tax are read as {vlcc_nimpservic} and
    // {vlcc_nimpventas}, not as the plain nimpservic and nimpventas. It adds a subtotal and the
    // amount in transit on the payroll, and has no discount row. The electronic numbers, the key,
    // the operation and the remarks are optional.
    return {.names = {"sodaumbrek"},
            .title = "Factura de restaurante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}  Tel. {vlcc_ctelefono}").centered(),
                       caption("Factura {vlcc_tiquete}"), paragraph("{vlcc_ctiquefact?} {vlcc_facthacien?}"),
                       facts({{"Fecha", "{dfechacrea}"}, {"Caja", "{vlcc_ccaja}"}, {"Clave", "{vlcc_clavenume?}"}}),
                       paragraph("{vlcc_cliente}")},
            .columns = {column("cdeproduct", "Artículo"), banded::quantity("ncantidad", "Cant."),
                        amount("npreciotot", "Total")},
            .total = {},
            .footer = {banded::rule(),
                       totals({{"Artículos", "{vlcn_cantidad}"},
                               {"Subtotal", "{vlcc_nsubtotalf}"},
                               {"Servicio", "{vlcc_nimpservic}"},
                               {"Impuesto de ventas", "{vlcc_nimpventas}"},
                               {"Total", "{vlcn_total}"}}),
                       sideTable("cur_detpago", "Pagos",
                                 {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido")}),
                       facts({{"Vuelto", "{vlcn_vuelto}"},
                              {"Operación", "{vlcc_cdocumento?}"},
                              {"Planilla en tránsito", "{ntottrans}"},
                              {"Financiado", "{vlcn_finreal}"}}),
                       paragraph("Observaciones: {vlcc_observacion?}"), paragraph("{vlcc_cgarantia}").muted()}};
}

/// The invoice titled by the register, as a report on the receipt printer: the kind of sale, the work centre, the
/// exempt and taxed sums, the payments and the loan that the buyer authorises to deduct.
Layout registerTitledInvoice() {
    // The totals are written out because withOwn can add rows only in front of the last one, while
    // the exempt and taxed sums belong right after the count of articles. The names vlcnexcenta
    // and vlcngrabada have no underscore, and the routines behind all three layout names have to
    // prepare them in that form. The change is missing from the totals because
    // firstAndLaterPaymentsBlock prints it.
    return {.names = {"REMOTE19", "REMOTE27", "REMOTE28"},
            .title = "Factura",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresion}").bold().centered(),
                       paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("Cédula jurídica: {vlcc_cedjurid}").centered(),
                       caption("Factura {vlcc_detalle} No. {vlcc_factura}"), paragraph("{vlcc_cnumfacte}"),
                       facts({{"Fecha", "{vlcc_fecha}"}, {"Caja", "{vlcc_caja}"}, {"Cajero", "{vlcc_cajero}"}}),
                       paragraph("{vlcc_cliente}"), paragraph("{vlcc_centro}"), paragraph("{vlcc_notas}").muted()},
            .columns = {quantity("ncantidad", "Cant."), column("cdescprodu", "Descripción"),
                        amount("npreciouni", "Prec.Unit"), amount("npreciotot", "Total")},
            .total = {},
            .footer = {rule(),
                       totals({{"Artículos", "{vpb_totalarticulos}"},
                               {"Total exento", "{vlcnexcenta}"},
                               {"Total gravado", "{vlcngrabada}"},
                               {"Subtotal", "{vpb_subtotal}"},
                               {"Descuento", "{vpb_descuento}"},
                               {"Impuestos", "{vpb_impuestos}"},
                               {"Cargos administrativos", "{vlcc_nmtocargos}"},
                               {"Total", "{vpb_total}"}}),
                       firstAndLaterPaymentsBlock(), paragraph("{vlcc_autorizo}").centered(),
                       paragraph("{vlcc_sininter}").centered(), paragraph("{vlcc_autorizo2}").muted(), gap(6),
                       signatures({"Recibe conforme"})}};
}

/// The Guatemalan invoice on the receipt printer, with what the certifier and the web service returned.
Layout certifiedGuatemalanInvoice() {
    // Similar names hold different things here: {vlcc_cdireccion} is the company's address and
    // {vlcc_direccion} the client's, and the first NIT is the company's, the second the client's.
    // {vpb_cnumdocume}, the invoice number in graphicReceipt, is shown here as the response, and
    // the number in the caption is {vlcc_factur}. The second payment is optional, which
    // numberedPayments would not allow. The totals repeat the rows of documentTotals, so a change
    // there does not reach this invoice.
    return {.names = {"FACPOLDRUN"},
            .title = "Factura",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vlcc_reimpresion}").bold().centered(),
                       paragraph("{vlcc_nombrecom}").bold().centered(), paragraph("{vlcc_sigla}").centered(),
                       paragraph("NIT: {vlcc_cedjurid}").centered(), paragraph("{vlcc_cdireccion}").centered(),
                       paragraph("Teléfono: {vlcc_telefono}").centered(),
                       caption("Factura {vlcc_tipodocume} No. {vlcc_factur}"), paragraph("{vlcc_uuid}"),
                       paragraph("{vlcc_fechae}"), paragraph("{vlcc_cserie}  {vlcc_cnumero}"),
                       facts({{"Respuesta", "{vpb_cnumdocume}"}, {"CAE", "{vpb_cipcaenume}"}}),
                       facts({{"Fecha", "{vlcc_fecha}"}, {"Hora", "{vlcc_hora}"}, {"Caja", "{vlcc_caja}"}}),
                       facts({{"Cliente", "{vlcc_cliente}"},
                              {"NIT", "{vlcc_nidcliente}"},
                              {"Dirección", "{vlcc_direccion}"}}),
                       paragraph("{vlcc_notas}").muted()},
            .columns = {quantity("ncantidad", "Cant."), column("cdescprodu", "Descripción"),
                        amount("npreciouni", "Prec.Unit"), amount("npreciotot", "Total")},
            .total = {},
            .footer = {rule(),
                       totals({{"Artículos", "{vpb_totalarticulos}"},
                               {"Subtotal", "{vpb_subtotal}"},
                               {"Descuento", "{vpb_descuento}"},
                               {"Impuestos", "{vpb_impuestos}"},
                               {"Total", "{vpb_total}"}}),
                       paragraph("{vlcc_cmontoletr}"),
                       facts({{"{vlcc_detapa1}", "{vlcc_mtopa1}"}, {"{vlcc_detapa2?}", "{vlcc_mtopa2?}"}}).right(),
                       facts({{"Vuelto", "{vpb_vuelto}"}}).right(), paragraph("{vlcc_detapacre1}"),
                       paragraph("{vlcc_detapacre2}"), paragraph("{vpb_asiento}"),
                       paragraph("{vlcc_autoriz1}").centered(), paragraph("{vlcc_autoriz2}").muted(),
                       paragraph("{vlcc_cgarantia}").muted(), paragraph("{vlcc_piereimp}").centered()}};
}

} // namespace

// Stands outside the unnamed namespace because deductionInvoice, in installation_layouts.cpp, uses
// it as well as registerTitledInvoice.
banded::Block firstAndLaterPaymentsBlock() {
    using namespace banded;
    // {vpb_detapago1} is the right-hand value here, with {vlcc_detalpag} as its label, whereas
    // other layouts print it as a line of its own or as a label. A layout that includes this block
    // should not add a change row, since one is already in it.
    return stacked({facts({{"{vlcc_detalpag}", "{vpb_detapago1}"}}).right(), paragraph("{vpb_detapago2}"),
                    facts({{"Vuelto", "{vpb_vuelto}"}}).right(),
                    facts({{"Operación", "{vlcc_cnumop}"}, {"Cuota", "{vlcc_cuota}"}, {"Financiado", "{vlcc_finan}"}}),
                    paragraph("{vlcc_rebaj}")});
}

std::vector<Layout> receiptLayouts() {
    // The mailed copy starts from the same blocks with optional placeholders and takes a name and
    // title of its own, so both variants can stand in the list side by side.
    Layout mailed = renamed(graphicReceipt(true), {"REMOTE4"}, "Factura");
    // The paper has to be set before the list below is built, because the list takes a copy of
    // this layout and later changes would not reach it.
    mailed.paper = banded::portrait;
    std::vector<Layout> layouts{financingOrder(),
                                consignmentReceipt(),
                                cafeteriaTicket(),
                                graphicReceipt(),
                                mailed,
                                packagesReceipt(),
                                restaurantBill(),
                                preparationOrder(),
                                procedureBill(),
                                busTicketLabel(),
                                restaurantLayoutBill(),
                                electronicRestaurantBill(),
                                registerTitledInvoice(),
                                certifiedGuatemalanInvoice()};
    // The temporary vector lives until the loop ends, so its elements can be moved out one by one.
    // They follow the fourteen above, which makes twenty layouts in all.
    for (Layout& layout : installationReceiptLayouts())
        layouts.push_back(std::move(layout));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(receiptLayouts);

} // namespace nivar
