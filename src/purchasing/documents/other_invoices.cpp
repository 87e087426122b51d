/*
 * Checks another supplier's invoice attached to a purchase document and completes its row for
 * `cpdetprove`. `busca_prov` looks up the supplier's company and payment days.
 * `completeOtherInvoice` builds the key with `otherInvoiceKey`, refuses one already stored, then
 * checks supplier, number, amounts, exchange rate and payment terms in that order. It changes the
 * row only after the last check, so a refused invoice keeps what was typed.
 */
#include "purchasing/documents/other_invoices.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/session_core.h"

namespace nivar {

// The number is padded to 15 places, so "123" and "00123" give one key and count as the same
// invoice of that supplier.
QString otherInvoiceKey(const QString& cllavedocu, const QString& cnumdocume, const QString& ccodprovee) {
    return cllavedocu + zeroPadded(cnumdocume, 15) + ccodprovee.trimmed();
}

std::optional<OtherSupplier> busca_prov(Session& session, const QString& ccodprovee) {
    std::optional<Row> row;
    // A failed query and an unknown code both return nothing, so the caller can't tell them apart.
    if (session.db.attempt([&] {
            row = session.db.row("select p.ccompania, t.nnumerdias from cpprovedor p left join astipoplan t "
                                 "on t.ctipoplani = p.ctipoplani and p.ctipoplani <> '' where p.ccodprovee = :code",
                                 {{"code", zeroPadded(ccodprovee, 4)}});
        }))
        return std::nullopt;
    if (!row)
        return std::nullopt;
    // The left join leaves the days null for a supplier without a payment plan, who then gets 30;
    // a plan of 0 days stays 0.
    const Value days = (*row)["nnumerdias"];
    return OtherSupplier{.ccompania = row->text("ccompania").trimmed(),
                         .days = days.isNull() ? 30 : int(days.integer())};
}

void completeOtherInvoice(Session& session, const OtherInvoiceContext& context, Row& invoice,
                          const std::optional<Row>& before) {
    const QString number = invoice.text("cnumdocume").trimmed();
    const QString typed = invoice.text("ccodprovee").trimmed();
    // An empty code is not padded, or it would become zeros and pass the test for a missing
    // supplier below.
    const QString supplier = typed.isEmpty() ? typed : zeroPadded(typed, 4);
    const QString key = otherInvoiceKey(context.cllavedocu, number, supplier);
    // An edited invoice whose key stays the same skips the search, which would otherwise find its
    // own row.
    const bool rekeyed = !before || before->text("cllavefact") != key;
    if (rekeyed && !number.isEmpty() && !supplier.isEmpty()) {
        refuseIf(session.db.orSay(stop("{error}", "Error"))
                     .exists("select 1 from cpdetprove where cllavefact = :key and cllavefact <> :own",
                             {{"key", key}, {"own", before ? before->text("cllavefact") : QString()}}),
                 stop("Ya fue incluido el la factura seleccionada"));
    }
    refuseIf(supplier.isEmpty(), Message("Debe seleccionar el código del proveedor"), "ccodprovee");
    refuseIf(number.isEmpty(), Message("Debe incluir el número de factura."), "cnumdocume");
    // A tax invoice may have a total of zero but needs a tax other than zero; any other needs a
    // total above zero.
    const bool tax = invoice.text("cpagaimpue") == "S";
    refuseIf(!tax && invoice.number("nmontotota") <= Decimal(), Message("El monto de la factura es incorrecto"),
             "nmontotota");
    refuseIf(tax && invoice.number("nmtoimpues").isZero(),
             Message(before ? "El monto del impuesto no puede ser 0. " : "El monto del impuesto no puede ser 0"));
    refuseBeyond(invoice.number("nmontotota"), lineAmount, "El monto de la factura", "nmontotota");
    refuseBeyond(invoice.number("nmtoimpues"), lineAmount, "El monto del impuesto", "nmtoimpues");
    // In local currency the rate counts as 1 in the checks, whatever the row holds, and 1 is
    // stored at the end. A foreign rate below 1 is refused.
    const bool local = same(invoice.text("ccodmoneda"), context.localCurrency);
    refuseIf(!local && invoice.number("ntipocambi") < Decimal(1), Message("El tipo de cambio es incorrecto."));
    // `cpdetprove.ntipocambi`, numeric(18,4).
    refuseBeyond(local ? Decimal(1) : invoice.number("ntipocambi"), NumericColumn{14, 4}, "El tipo de cambio",
                 "ntipocambi");
    // Its amount in the document's currency goes to the costs or the payables of the document's application.
    refuseBeyond(invoice.number("nmontotota") * (local ? Decimal(1) : invoice.number("ntipocambi")), lineAmount,
                 "El monto de la factura en moneda local", "nmontotota");
    if (context.termsAllowed) {
        const Message control("", Icon::Information, "CONTROL");
        const auto refuse = [&](bool condition, const QString& text) {
            Message message = control;
            message.text = text;
            refuseIf(condition, message);
        };
        // Compared only when both dates are valid; the same day as the parent invoice passes.
        refuse(context.dfechainic.isValid() && invoice.date("dfechainic").isValid() &&
                   context.dfechainic > invoice.date("dfechainic"),
               "La fecha de Inicio no puede ser menor a la Fecha de Inicio de la Factura Padre.");
        refuse(invoice.integer("ntotaldias") < 1, "La cantidad de días para pagar debe ser mayor a 0.");
        refuse(invoice.integer("nfrecupago") < 1, "La frecuencia de pago debe ser mayor a 0.");
        // With 30 days to pay, a frequency of 30 passes and one of 31 is refused. The two tests
        // above have already put both at 1 or more.
        refuse(invoice.integer("nfrecupago") > invoice.integer("ntotaldias"),
               "La frecuencia de pago debe ser menor o igual a la cantidad de días para pagar.");
    } else {
        // Where terms are not allowed they are stored as null, even if the form sent some.
        invoice.set("dfechainic", Value());
        invoice.set("ntotaldias", Value());
        invoice.set("nfrecupago", Value());
    }
    if (local)
        invoice.set("ntipocambi", 1);
    // The padded code is stored, the same one that went into the key.
    invoice.set("ccodprovee", supplier);
    invoice.set("cpartidaar", invoice.text("cpartidaar").trimmed());
    invoice.set("cllavedocu", context.cllavedocu);
    invoice.set("cllavefact", key);
}

} // namespace nivar
