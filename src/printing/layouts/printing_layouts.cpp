#include "printing/layouts/printing_layouts.h"

namespace nivar {
namespace {

using namespace banded;

/// Every name of the graphical invoice: the formats' own and those that the print rules choose.
const QStringList invoiceNames{
    "farefactur",      "farefactu3",      "farefactu7",          "factura_asa2",        "FACT_PEMDRILO",
    "FACTURA_GENERAL", "FACTURA_BROVA",   "FACTURA_BROVA2",      "FACTURA_BROVA3",      "FACTURA_ZIMPAR_ELECTRON",
    "FACTUGRAF_ZELU1", "FACTUGRAF_ZELU2", "FACT_ZELU1_ELECTRON", "FACT_ZELU2_ELECTRON", "FACT_DORNE",
    "FACTUR_KOP",      "FACTUR_LUR",      "fact_dorne_electron", "factur_kop_electron", "REMOTE2",
    "REMOTE3"};
const QStringList voidNames{"farefacanu", "farefacan1", "farefacan2"};

/// A value's text with its carriage returns as line breaks.
Text lines(const QString& name) {
    return [name](const Scope& scope) { return Value(scope.optional(name).text().replace('\r', '\n').trimmed()); };
}

Condition isTrue(const QString& name) {
    return [name](const Scope& scope) { return scope.optional(name).yes(); };
}

Block electronicBlock() {
    return facts({{"{vlcc_cdetfacele}", "{vlcc_cnumfacele}"},
                  {"Clave numérica", "{vlcc_clavenume}"},
                  {"Consecutivo", "{vlcc_consecutivohacienda}"},
                  {"Emitida en contingencia",
                   [](const Scope& scope) { return Value(scope.text("vlcc_contigencia") == "S" ? "Sí" : ""); }}});
}

Block instalmentPlan() {
    std::vector<Fact> slots;
    for (int slot = 1; slot <= 12; ++slot) {
        const QString number = QString::number(slot);
        slots.push_back({"Cuota " + number + " — {vlcc_fecha" + number + ":date}", [number](const Scope& scope) {
                             const Value amount = scope["vlcc_cuota" + number];
                             return amount.number().isZero() ? Value() : amount;
                         }});
    }
    slots.push_back({"Total del plan", "{vlcc_cuotatotal}"});
    return boxed("Plan de pagos", {facts(std::move(slots))}).when(isTrue("vlcc_muestraplan"));
}

Layout invoice(const QStringList& names, const Text& title, bool voided) {
    Blocks header{letterhead({paragraph("Cédula jurídica {lc_ccedulajuridica?}").when(filled("lc_ccedulajuridica")),
                              paragraph("{lcdireccion?}"), paragraph("Tel. {lctelefono1?}").when(filled("lctelefono1")),
                              paragraph("{lcemail?}")}),
                  beside({boxed("Cliente", {facts({{"Nombre", "{cnombrecli}"},
                                                   {"Código", "{vlcc_cidasociad}"},
                                                   {"Cédula", "{vlcc_ccedulasoc}"},
                                                   {"Dirección", "{vlcc_direccion}"},
                                                   {"Teléfono", "{vlcc_telefono}"},
                                                   {"Correo", "{vlcc_email}"}})})
                              .share(1.4),
                          boxed(title, {facts({{"Número", "{vllcc_documento}"},
                                               {"Fecha", "{dfechacrea:date}"},
                                               {"Caja", "{cnombrecaj}"},
                                               {"Vendedor", "{cnomusuari}"},
                                               {"Moneda", "{cdescmoned}"},
                                               {"Condición", "{vlcc_condicidrelm}"},
                                               {"Copia", "{vlcc_copia?}"}})})}),
                  paragraph("{vpbc_marca?}").bold().centered(),
                  paragraph("ANULADA").bold().size(16).centered().when([voided](const Scope&) { return voided; }),
                  electronicBlock(),
                  gap(2)};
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
                   beside({stacked({paragraph(lines("vlcc_pagos")), paragraph("{vlcc_observacionesdrelm}").italic(),
                                    sideTable("arregbancos", "Cuentas bancarias",
                                              {column("cnombancos", "Banco"), column("ccuentcorr", "Cuenta corriente"),
                                               column("ccuentclie", "Cuenta cliente")})})
                               .share(1.6),
                           totals({{"Subtotal", "{nmontoneto}"},
                                   {"Descuento", "{nmontodesc}"},
                                   {"Impuestos", "{nmontoimpu}"},
                                   {"Total {vlcc_signo}", "{nmontotota}"}})}),
                   instalmentPlan(), paragraph(lines("vlcc_texto?")), paragraph("{lc_cgarantia}").muted(), gap(8),
                   signatures({"Hecho por", "Recibido conforme"})},
        .pageFooter = {paragraph("{vlcc_leyendatributa}").muted().size(7).centered()}};
}

Layout promissoryNote() {
    return {.names = {"fapagare"},
            .title = "Pagaré",
            .ownHeading = true,
            .header = {letterhead()},
            .detail = {caption("Pagaré por {cmontoform}"), paragraph("Operación No. {cnumoperac}").bold(), gap(4),
                       paragraph("Yo, {cnombrecom}, {calidades}, {cnombprofe}, de nacionalidad {cnombnacio}, vecino de "
                                 "{cdireccaso}, portador de la cédula de identidad número {ccedulasoc}, debo y pagaré "
                                 "incondicionalmente a la orden de {vpbc_nomempresa} la suma de {montolet} "
                                 "({cmontoform}), saldo de la operación {cnumoperac}, con intereses corrientes del "
                                 "{ntasainter:2} % anual sobre saldos."),
                       gap(4),
                       paragraph("Renuncio a mi domicilio y a los trámites del juicio ejecutivo. Firmo en el mes de "
                                 "{meses}, el {vpbdfechahoy:date}."),
                       gap(20), signatures({"Deudor: {cnombrecom}", "Cédula {ccedulasoc}"})},
            .total = {}};
}

} // namespace

std::vector<Layout> printingLayouts() {
    return {
        invoice(invoiceNames, "Factura", false),
        invoice(voidNames, "Factura anulada", true),
        promissoryNote(),
    };
}

} // namespace nivar
