/*
 * Describes the printed invoice, voided invoice, promissory note and dispatch note as data for the
 * banded report engine. `printingLayouts` gathers the layouts and the macro at the end registers
 * them under their names. Their texts are either templates, where braces name a column or value,
 * or functions that receive a `Scope` when the report is printed. The sample functions supply
 * made-up reports with the names that the layouts read, so a renamed column or value has to change
 * in both places.
 */
#include "printing/layouts/printing_layouts.h"
#include "output/layout_registry.h"

namespace nivar {
namespace {

using namespace banded;

/// Every name of the graphical invoice: the formats' own and those that the print rules choose.
const QStringList invoiceNames{
    "farefactur",      "farefactu3",      "farefactu7",          "factura_asa2",        "FACT_PEMDRILO",
    "FACTURA_GENERAL", "FACTURA_BROVA",   "FACTURA_BROVA2",      "FACTURA_BROVA3",      "FACTURA_ZIMPAR_ELECTRON",
    "FACTUGRAF_ZELU1", "FACTUGRAF_ZELU2", "FACT_ZELU1_ELECTRON", "FACT_ZELU2_ELECTRON", "FACT_DORNE",
    "FACTUR_KOP",      "FACTUR_LUR",      "fact_dorne_electron", "factur_kop_electron"};
// These names share the layout of the valid invoice. The list in which a name stands decides
// whether "ANULADA" is printed.
const QStringList voidNames{"farefacanu", "farefacan1", "farefacan2"};

/// A value's text with its carriage returns as line breaks.
Text lines(const QString& name) {
    // The name is captured by value because the function runs at print time, long after the
    // argument is gone. The two conditions below do the same.
    return [name](const Scope& scope) { return Value(scope.lines(name)); };
}

Condition isTrue(const QString& name) {
    return [name](const Scope& scope) { return scope.optional(name).yes(); };
}

// For values that hold the letter "S" as text, such as "vlcc_muestracopia". Logical values such as
// "tbreimpresion" go through `isTrue`.
Condition isYes(const QString& name) {
    return [name](const Scope& scope) { return scope.optional(name).text().trimmed() == "S"; };
}

// Even the first label comes from the report, since its wording is a value of its own next to the
// number.
Block electronicBlock() {
    return facts({{"{vlcc_cdetfacele?}", "{vlcc_cnumfacele?}"},
                  {"Clave numérica", "{vlcc_clavenume?}"},
                  {"Consecutivo", "{vlcc_consecutivohacienda?}"},
                  {"Emitida en contingencia", [](const Scope& scope) {
                       // Anything other than exactly "S" gives a blank text, not a "No".
                       return Value(scope.optional("vlcc_contigencia").text() == "S" ? "Sí" : "");
                   }}});
}

// The report hands over the plan as numbered values and not as a table: "vlcc_fecha1" to
// "vlcc_fecha12" and "vlcc_cuota1" to "vlcc_cuota12". Each slot becomes one fact with its date in
// the label, and the total follows.
Block instalmentPlan() {
    std::vector<Fact> slots;
    for (int slot = 1; slot <= 12; ++slot) {
        // Both functions below keep their own copy of the number, as they run when the loop is
        // over.
        const QString number = QString::number(slot);
        const Text label = [number](const Scope& scope) {
            const Value due = scope.optional("vlcc_fecha" + number);
            // Slot 3 due on 5 April 2024 reads "Cuota 3 — 05/04/2024"; without a valid date it is
            // just "Cuota 3".
            return Value("Cuota " + number + (due.date().isValid() ? " — " + due.date().toString("dd/MM/yyyy") : ""));
        };
        slots.push_back({label, [number](const Scope& scope) {
                             // A zero amount becomes an empty value, so an unused slot shows no
                             // figure.
                             const Value amount = scope.optional("vlcc_cuota" + number);
                             return amount.number().isZero() ? Value() : amount;
                         }});
    }
    slots.push_back({"Total del plan", "{vlcc_cuotatotal?}"});
    // The condition covers the whole box. The sample sets it to false, which is why it carries no
    // instalment values.
    return boxed("Plan de pagos", {facts(std::move(slots))}).when(isTrue("vlcc_muestraplan"));
}

// Builds an invoice of five lines whose figures agree with each other: the net amount is
// 49,315.00, the tax 6,410.95 and the total 55,725.95.
Report sampleInvoice() {
    Table rows({"cnumdocume", "dfechacrea", "cnombrecli", "cnombrecaj", "cnomusuari", "cdescmoned", "j", "cdescprodu",
                "cnombcorto", "ncantidad", "npreciouni", "Expr3", "nmtoimpues", "npreciotot", "nmontoneto",
                "nmontodesc", "nmontoimpu", "nmontotota"});
    const std::vector<std::tuple<const char*, const char*, const char*, Decimal, Decimal>> lines{
        {"1", "Queso fresco por kilo", "KG", Decimal(2), 4000},
        {"7441000000012", "Arroz blanco 99% grano entero 1.8 kg", "UND", Decimal(6), 2150},
        {"7441000000034", "Café molido 500 g", "UND", Decimal(3), 3475},
        {"7441000000051", "Leche semidescremada 1 l", "UND", Decimal(12), 925},
        {"7441000000078", "Jabón líquido para ropa, aroma limón 3 l", "UND", Decimal(1), 6890}};
    // The totals are summed in a pass of their own, because every row repeats them and they must
    // be complete before the first row is added.
    Decimal net;
    Decimal tax;
    for (const auto& [code, description, unit, quantity, price] : lines) {
        net += quantity * price;
        // The tax is rounded line by line. Three units at 3,475 make 10,425, and 13 % of that is
        // 1,355.25.
        tax += (quantity * price * Decimal(13) / Decimal(100)).rounded(2);
    }
    for (const auto& [code, description, unit, quantity, price] : lines) {
        // The same formula and rounding as in the first pass, so that the tax of the lines adds up
        // to the tax of the invoice. For the first line it gives 1,040 on 8,000, a line total of
        // 9,040.
        const Decimal lineTax = (quantity * price * Decimal(13) / Decimal(100)).rounded(2);
        // The values go by position and must follow the column list above. The two plain
        // `Decimal()` entries are the discounts of the line and of the invoice, both zero.
        rows.add({"000000000004512", QDateTime(QDate(2024, 3, 5), QTime(10, 30)), "ARAYA MONGE ANA LUCÍA",
                  "Caja principal", "Marta Solís Vega", "Colones", code, description, unit, quantity, price, Decimal(),
                  lineTax, quantity * price + lineTax, net, Decimal(), tax, net + tax});
    }
    // The payment text holds a carriage return on purpose, to show the break that `lines` makes of
    // it. The bank table has columns but no rows.
    return {
        .layout = "farefactur",
        .rows = rows,
        .values = {{"lc_ccedulajuridica", "3-002-123456"},
                   {"lcdireccion", "Cartago, 200 m al norte del parque"},
                   {"lctelefono1", "2550-0100"},
                   {"lcemail", "comisariato@valleazul.example"},
                   {"vlcc_cidasociad", "1001"},
                   {"vlcc_ccedulasoc", "304120731"},
                   {"vlcc_direccion", "Cartago centro"},
                   {"vlcc_telefono", "8800-1001"},
                   {"vlcc_email", "socio1001@valleazul.example"},
                   {"vllcc_documento", "000000000004512"},
                   {"vlcc_condicidrelm", "CONTADO"},
                   {"vlcc_copia", ""},
                   {"vlcd_fechvenci", ""},
                   {"vlcn_numpedido", ""},
                   {"vlcc_cproyecto", ""},
                   {"vlcc_numoperac", ""},
                   {"lctipocopia", ""},
                   {"vlcc_muestracopia", "N"},
                   {"tbreimpresion", false},
                   {"vpbc_marca", " "},
                   {"vlcc_cdetfacele", "Factura electrónica No:"},
                   {"vlcc_cnumfacele", "00100001010000004512"},
                   {"vlcc_clavenume", "50605032400310112345600100001010000004512112345678"},
                   {"vlcc_consecutivohacienda", "00100001010000004512"},
                   {"vlcc_contigencia", "N"},
                   {"vlcc_pagos", "Condiciones de Pago: Efectivo Monto 50,000.00\rVuelto: 3,412.10"},
                   {"vlcc_observacionesdrelm", "Entregar en la bodega de la soda."},
                   {"vlcc_signo", "¢"},
                   {"vlcc_muestraplan", false},
                   {"vlcc_texto", ""},
                   {"lc_cgarantia", "Los productos perecederos no tienen cambio. Conserve esta factura para cualquier "
                                    "reclamo de garantía."},
                   {"vlcc_leyendatributa", "AUTORIZADA MEDIANTE RESOLUCIÓN NO DGT-R-033-2019 DEL 20 DE JUNIO 2019, "
                                           "VERSIÓN 4.3"}},
        .tables = {{"arregbancos", Table({"cnombancos", "ccuentcorr", "ccuentclie"})}}};
}

// One builder serves valid and voided invoices. `voided` is fixed when the layout is built and
// captured in the condition for "ANULADA", so it does not depend on anything in the report. In the
// sample, the names with a question mark are the report's values and the plain ones are columns of
// its rows.
Layout invoice(const QStringList& names, const Text& title, bool voided) {
    // The conditions on the identity number and the telephone keep their fixed words, such as
    // "Tel.", from standing alone when the value is missing.
    Blocks header{letterhead({paragraph("Cédula jurídica {lc_ccedulajuridica?}").when(filled("lc_ccedulajuridica")),
                              paragraph("{lcdireccion?}"), paragraph("Tel. {lctelefono1?}").when(filled("lctelefono1")),
                              paragraph("{lcemail?}")}),
                  beside({boxed("Cliente", {facts({{"Nombre", "{cnombrecli}"},
                                                   {"Código", "{vlcc_cidasociad?}"},
                                                   {"Cédula", "{vlcc_ccedulasoc?}"},
                                                   {"Dirección", "{vlcc_direccion?}"},
                                                   {"Teléfono", "{vlcc_telefono?}"},
                                                   {"Correo", "{vlcc_email?}"}})})
                              .share(1.4),
                          boxed(title, {facts({{"Número", "{vllcc_documento?}"},
                                               {"Fecha", "{dfechacrea:date}"},
                                               {"Caja", "{cnombrecaj}"},
                                               {"Vendedor", "{cnomusuari}"},
                                               {"Moneda", "{cdescmoned}"},
                                               {"Condición", "{vlcc_condicidrelm?}"},
                                               {"Vence", "{vlcd_fechvenci?}"},
                                               {"Pedido", "{vlcn_numpedido?}"},
                                               {"Proyecto", "{vlcc_cproyecto?}"},
                                               {"Operación", "{vlcc_numoperac?}"},
                                               {"Copia", "{vlcc_copia?}"}})})}),
                  paragraph("{vpbc_marca?}").bold().centered(),
                  paragraph("{lctipocopia?}").bold().centered(),
                  paragraph("COPIA").bold().centered().when(isYes("vlcc_muestracopia")),
                  paragraph("REIMPRESIÓN").bold().centered().when(isTrue("tbreimpresion")),
                  paragraph("ANULADA").bold().size(16).centered().when([voided](const Scope&) { return voided; }),
                  electronicBlock(),
                  gap(2)};
    // The layout has no total row of its own. The footer shows the invoice's stored amounts, which
    // each row repeats, so nothing is summed here and a discount or tax on the whole invoice
    // appears as it was saved.
    return {
        .names = names,
        .title = title,
        .ownHeading = true,
        .header = std::move(header),
        .columns = {column("j", "Código"), column("cdescprodu", "Descripción"), column("cnombcorto", "Unidad"),
                    quantity("ncantidad", "Cantidad"), amount("npreciouni", "Precio unitario"),
                    amount("Expr3", "Descuento").blankWhenZero(), amount("nmtoimpues", "Impuesto").blankWhenZero(),
                    amount("npreciotot", "Total")},
        .total = {},
        .footer = {rule(),
                   beside({stacked({paragraph(lines("vlcc_pagos")), paragraph("{vlcc_observacionesdrelm?}").italic(),
                                    sideTable("arregbancos", "Cuentas bancarias",
                                              {column("cnombancos", "Banco"), column("ccuentcorr", "Cuenta corriente"),
                                               column("ccuentclie", "Cuenta cliente")})})
                               .share(1.6),
                           totals({{"Subtotal", "{nmontoneto}"},
                                   {"Descuento", "{nmontodesc}"},
                                   {"Impuestos", "{nmontoimpu}"},
                                   {"Total {vlcc_signo?}", "{nmontotota}"}})}),
                   instalmentPlan(), paragraph(lines("vlcc_texto")), paragraph("{lc_cgarantia?}").muted(), gap(8),
                   signatures({"Hecho por", "Recibido conforme"})},
        .pageFooter = {paragraph("{vlcc_leyendatributa?}").muted().size(7).centered()},
        .sample = sampleInvoice};
}

/// The debtor's qualities that the associate's file holds, each after a comma.
QString qualities(const Scope& note) {
    // Each part brings its own leading comma, so absent ones leave no gap in the sentence. The
    // sample gives ", soltero, operario, de nacionalidad costarricense, vecino de cartago centro",
    // and a file without any of them gives an empty text.
    QString text;
    for (const char* column : {"calidades", "cnombprofe"}) {
        if (!note.text(column).isEmpty())
            text += ", " + note.text(column);
    }
    if (!note.text("cnombnacio").isEmpty())
        text += ", de nacionalidad " + note.text("cnombnacio");
    if (!note.text("cdireccaso").isEmpty())
        text += ", vecino de " + note.text("cdireccaso");
    return text;
}

// Composes the sentence at print time from the row of the note. The amount appears twice, in words
// from "montolet" and in figures from "cmontoform". The words are not derived here, so the report
// must bring two that agree.
Value promise(const Scope& note) {
    return "Yo, " + note.text("cnombrecom") + qualities(note) + ", portador de la cédula de identidad número " +
           note.text("ccedulasoc") + ", debo y pagaré incondicionalmente a la orden de " +
           note.text("vpbc_nomempresa") + " la suma de " + note.text("montolet") + " (" +
           displayed(note["cmontoform"]) + "), saldo de la operación " + note.text("cnumoperac") +
           ", con intereses corrientes del " + note.number("ntasainter").toString(2) + " % anual sobre saldos.";
}

// The values stand in the order of the column list. Those that depend on each other must be
// changed together: 156000.50 with its words ending in "50/100", and the date in March with
// "Marzo".
Report sampleNote() {
    const Table note({"ccedulasoc", "cnumoperac", "cnombrecom", "cmontoform", "ntasainter", "vpbdfechahoy",
                      "cdireccaso", "cnombnacio", "cnombprofe", "montolet", "calidades", "meses"},
                     {{"304120731", "CRED000077", "araya monge ana lucía", 156000.50_d, 18.5_d,
                       QDateTime(QDate(2024, 3, 5), QTime(10, 30)), "cartago centro", "costarricense", "operario",
                       "CIENTO CINCUENTA Y SEIS MIL CON 50/100", "soltero", "Marzo"}});
    return {.layout = "fapagare", .rows = note};
}

// The note is a text and not a list, so the layout has a detail and no columns. Grouping by
// operation with a new page keeps two operations from sharing a sheet when the report holds
// several.
Layout promissoryNote() {
    return {.names = {"fapagare"},
            .title = "Pagaré",
            .ownHeading = true,
            .header = {letterhead()},
            .groups = {{.by = {"cnumoperac"}, .newPage = true}},
            .detail = {caption("Pagaré por {cmontoform}"), paragraph("Operación No. {cnumoperac}").bold(), gap(4),
                       paragraph(promise), gap(4),
                       paragraph("Renuncio a mi domicilio y a los trámites del juicio ejecutivo. Firmo en el mes de "
                                 "{meses}, el {vpbdfechahoy:date}."),
                       gap(20), signatures({"Deudor: {cnombrecom}", "Cédula {ccedulasoc}"})},
            .total = {},
            .sample = sampleNote};
}

// The quantity and the freight are the two columns marked for totals, and they feed the row named
// "Totales". Lines of 2 and 6 units show 8 there.
Layout dispatchNote() {
    return {.names = {"remito_pendra"},
            .title = "Remito de despacho",
            .ownHeading = true,
            .header = {letterhead({paragraph("{vlcc_cdireccion?}"), paragraph("Tel. {vlcc_ctelefono1?}")}),
                       beside({boxed("Despacho", {facts({{"Factura", "{cnumdocume}"},
                                                         {"Fecha", "{dfechacrea:date}"},
                                                         {"Guía", "{cguia}"},
                                                         {"Copia", "{copia}"}})}),
                               boxed("Cliente", {facts({{"Nombre", "{cnombrecli}"},
                                                        {"Dirección", "{vlcc_direccion?}"},
                                                        {"Teléfono", "{vlcc_ctelefono?}"},
                                                        {"Solicitado por", "{vlcc_cdecliente?}"}})}),
                               boxed("Transporte", {facts({{"Transportista", "{transportista}"},
                                                           {"Placa", "{cnumeplaca}"},
                                                           {"Chofer", "{cnomchofer}"},
                                                           {"Ruta", "{ccodigorut}"}})})}),
                       gap(2)},
            .columns = {column("j", "Código"), column("cdescprodu", "Descripción"), column("cnombcorto", "Unidad"),
                        quantity("ncantidad", "Cantidad").total(), column("puesto", "Bodega"),
                        amount("nmontoflte", "Flete").total()},
            .total = "Totales",
            .footer = {gap(12), signatures({"Despachado por", "Transportista", "Recibido conforme"})}};
}

} // namespace

// A layout function takes effect only when it is listed here, since the registration below goes
// through this function. `invoice` is called twice, once for each list of names, with its title
// and voided flag.
std::vector<Layout> printingLayouts() {
    return {
        invoice(invoiceNames, "Factura", false),
        invoice(voidNames, "Factura anulada", true),
        promissoryNote(),
        dispatchNote(),
    };
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(printingLayouts);

} // namespace nivar
