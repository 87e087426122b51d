/*
 * Turns a saved invoice into the named values that report layouts print, and reads the extra facts
 * that depend on the installation. `printFinancingLayout` gathers everything into one `Row`, by
 * way of `documentTotalValues`, `paymentValues` and `electronicValues`, and hands it to the
 * receipt printer with the invoice's lines and payments. The `Extras` it prints must be filled
 * beforehand, since it only formats them. Setters that may have nothing to show blank their names
 * first, so a layout still finds them without a payment or an electronic key. Payment code "99"
 * stands for credit throughout.
 */
#include "receipts/routines/financing.h"

#include "base/picture.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "output/text_pieces.h"
#include "receipts/blocks.h"

namespace nivar::receipt {
namespace {

// Trimming suits a value printed on its own. Where the width of the picture matters, `pictured` is
// called directly, as in `firstAndLaterPayments`.
QString pictureOf(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

} // namespace

// The change is the sum over all rows of the amount received less the amount applied: 10,000
// received for 8,500 applied, then a second row with 2,000 for both, gives 1,500. No payments give
// zero.
Decimal paymentValues(Row& values, const Table& payments) {
    Decimal change;
    // Two payments leave pairs 3 to 5 blank; seven payments get pairs 1 to 7.
    for (int number = 1; number <= std::max<qsizetype>(5, payments.size()); ++number) {
        values.set("vlcc_detapa" + QString::number(number), "");
        values.set("vlcc_mtopa" + QString::number(number), "");
    }
    values.set("vlcc_detapacre1", "");
    values.set("vlcc_detapacre2", "");
    int number = 0;
    for (const Row& payment : payments) {
        const QString suffix = QString::number(++number);
        values.set("vlcc_detapa" + suffix, pageLeft(pageField(payment, "cdetacorto"), 15));
        values.set("vlcc_mtopa" + suffix, pictureOf(payment.number("nmontoreci"), "999,999,999.99"));
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        // Both tests count: a "99" row without an instalment is credit, but has no loan to
        // describe.
        const bool loan = payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull();
        const Decimal instalment = payment.number("ncuotapres");
        // Every row writes the credit pair again, and a row that is no loan empties it. A loan
        // followed by a cash payment therefore leaves both values blank.
        values.set("vlcc_detapacre1",
                   loan ? "  " + pageField(payment, "cdocumento") + " Cuota " + pictureOf(instalment, "999,999,999.99")
                        : QString());
        // The financed amount is worked out, not read: an instalment of 25,000 over 12 instalments
        // prints 300,000.00.
        values.set("vlcc_detapacre2",
                   loan ? "  Financ. " + pictureOf(instalment * payment.number("nnumcuotas"), "999,999,999,999.99")
                        : QString());
    }
    return change;
}

void firstAndLaterPayments(Row& values, const Table& payments) {
    for (const char* name :
         {"vlcc_detalpag", "vpb_detapago1", "vpb_detapago2", "vlcc_cnumop", "vlcc_cuota", "vlcc_finan", "vlcc_rebaj"})
        values.set(name, "");
    for (qsizetype at = 0; at < payments.size(); ++at) {
        const Row& payment = payments[at];
        // Cutting to 19 and padding to 25 makes the amount that follows a later payment's name
        // start in the same column for short and long names.
        const QString form = pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25);
        const QString received = pictured(payment.number("nmontoreci"), "99999,999.99");
        if (at == 0) {
            values.set("vlcc_detalpag", form.toUpper());
            values.set("vpb_detapago1", received);
        } else {
            // Name and amount share one value here, unlike the first payment, so the amount stays
            // untrimmed to keep its column.
            values.set("vpb_detapago2", form + received);
        }
    }
    if (payments.empty())
        return;
    const Row& last = payments.back();
    // Only the final row is examined, so the order of the payments decides whether the loan values
    // and the salary authorisation are printed.
    if (last.text("ccodformpa") != "99" || last["ncuotapres"].isNull())
        return;
    const Decimal instalment = last.number("ncuotapres");
    values.set("vlcc_cnumop", pageField(last, "cdocumento"));
    values.set("vlcc_cuota", pictureOf(instalment, "9999,999,999.99"));
    values.set("vlcc_finan", pictureOf(instalment * last.number("nnumcuotas"), "999,999,999,999.99"));
    values.set("vlcc_rebaj", "Autorizo a que se rebaje de mi salario");
}

void documentTotalValues(Row& values, const SavedInvoice& invoice) {
    const Row& header = invoice.header;
    values.set("vpb_descuento", pictureOf(header.number("nmontodesc"), "999,999,999.99"));
    values.set("vpb_impuestos", pictureOf(header.number("nmontoimpu"), "999,999,999.99"));
    values.set("vpb_total", pictureOf(header.number("nmontotota"), "999,999,999.99"));
    values.set("vpb_totalarticulos", pictureOf(invoice.lines.sum("ncantidad"), "9,999.9999"));
    // The line totals carry their tax, which is taken off here: lines adding up to 11,300 with
    // 1,300 of tax give 10,000.00. The header's discount plays no part in it.
    values.set("vpb_subtotal",
               pictureOf(invoice.lines.sum("npreciotot") - invoice.lines.sum("nmtoimpues"), "999,999,999.99"));
}

// One "99" row is enough, wherever it stands and even without an instalment, so this is wider than
// the loan test in `paymentValues`.
bool paidOnCredit(const SavedInvoice& invoice) {
    return invoice.payments.find("ccodformpa", "99") != nullptr;
}

// `allowance` is left empty here; its text comes from `readAllowance`.
Extras readExtras(Session& session, const ReceiptCall& call, const SavedInvoice& invoice, const Format& format) {
    Extras extras;
    extras.supplier = readFirstSupplier(session, invoice);
    if (session.fnc_eselcliente(creditsShown)) {
        extras.creditLegend = pageText(format.header.text("cnotafactu"));
        // Without a client id `credits` stays unset, which differs from the 0 that `coalesce`
        // yields for a client with nothing open.
        if (!invoice.header["cidcliente"].isNull())
            extras.credits = session.db
                                 .value("select coalesce(sum(nsaldoactu), 0) from cccreditos where cidcliente = :client"
                                        " and nsaldoactu > 0 and cestadoact = 'N'",
                                        {{"client", invoice.header.text("cidcliente")}})
                                 .number();
    }
    if (session.fnc_eselcliente(currencyShown)) {
        // Only this read swaps a database error for its own refusal; an error from the credits
        // query above leaves the method unchanged.
        try {
            extras.currency = pageText(session.db
                                           .value("select m.cdescmoned from faparacaja p join comoneda m"
                                                  " on m.ccodmoneda = p.ccodmoneda where p.ccodigocaj = :register"
                                                  " order by p.ccodmoneda",
                                                  {{"register", call.plcc_ccodigocaj}})
                                           .text());
        } catch (const DbError&) {
            throw Refusal("No fue posible obtener el signo de la moneda", Icon::Warning);
        }
    }
    extras.charges = readCharges(session, invoice);
    return extras;
}

std::optional<Decimal> readCharges(Session& session, const SavedInvoice& invoice, bool onlyFromRow) {
    // The tests run left to right, so the catalogue is asked only for a credit invoice at an
    // installation that prints charges. An unset result means that charges do not apply, and
    // `printFinancingLayout` then prints a blank instead of a zero.
    if (!session.fnc_eselcliente(administrativeCharges) || !paidOnCredit(invoice) ||
        !session.catalogue.fnc_existeusp("USP_Sel_Raziz_GetCargosFactur_Filter"))
        return std::nullopt;
    // A failed call is reported, and counts as no row.
    Table charges;
    // The table is assigned only after the call returns, so an error leaves it empty for the test
    // below.
    tolerate(session, [&] {
        charges = session.db.call("USP_Sel_Raziz_GetCargosFactur_Filter", {invoice.header["nconsdocum"]});
    });
    if (charges.empty())
        return onlyFromRow ? std::nullopt : std::optional(Decimal());
    return charges.front().number("ntotcargos");
}

void electronicValues(Session& session, Row& values, qint64 identity, const std::optional<QString>& registerCode) {
    for (const char* name :
         {"vlcc_clavenume", "vlcc_contigenc", "vlcc_cnumfacte", "vlcc_autorizo", "vlcc_sininter", "vlcc_autorizo2"})
        values.set(name, "");
    const ElectronicInvoice electronic = readElectronicInvoice(session, identity);
    if (!electronic.inUse)
        return;
    values.set("vlcc_clavenume", electronic.key);
    values.set("vlcc_contigenc", electronic.contingency);
    // Characters 22 to 41 of the key form the printed number, as `mid` counts from 0. A key of 21
    // characters or fewer would leave only the caption.
    if (electronic.accepted)
        values.set("vlcc_cnumfacte", (electronic.ticket ? "Tiquete electrónico No: " : "Factura electrónica No: ") +
                                         electronic.key.mid(21, 20));
    // With any other flag the key, contingency and number stay set, but none of the legends is
    // filled.
    if (electronic.consignment != "N")
        return;
    if (electronic.accepted) {
        // Without a register code the legend is empty, fails the "DGT-" test and gives way to the
        // fixed resolution text.
        const QString legend = registerCode ? pageText(readAuthorisation(session, *registerCode).text()) : QString();
        values.set("vlcc_autorizo", legend.contains("DGT-", Qt::CaseInsensitive)
                                        ? legend
                                        : "AUTORIZADO MEDIANTE RESOLUCIÓN NO DGT-R-48-2016 DEL 07 DE OCTUBRE 2016");
        return;
    }
    // Reached only by a document in use that is not accepted; these two legends never appear
    // together with `vlcc_autorizo`.
    values.set("vlcc_sininter", "(*)Comprobante provisional");
    values.set("vlcc_autorizo2", "Este comprobante provisional no puede ser  utilizado para  el  respaldo  de "
                                 "créditos  fiscales  ni  como  gastos deducibles");
}

QString readAllowance(Session& session, const ReceiptCall& call) {
    // A database without the routine gives an empty text, the same as a routine that returns no
    // row.
    if (!session.catalogue.fnc_existeusp("USP_SEL_Facturacion_Saldo_Producto_FILTER"))
        return {};
    // The routine receives just the first four characters of the register code.
    const Table allowance =
        session.db.orSay({"{error}", Icon::Warning})
            .call("USP_SEL_Facturacion_Saldo_Producto_FILTER", {call.plcc_nconsdocum, call.plcc_ccodigocaj.left(4)});
    if (allowance.empty())
        return {};
    return "Disponible consumo soda:" + pictureOf(allowance.front().number("nmtoprinci"), "9,999,999.99");
}

bool printFinancingLayout(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                          const Company& company, const QString& warranty, const Extras& extras) {
    const Row& header = invoice.header;
    Row values;
    documentTotalValues(values, invoice);
    values.set("vpb_asiento", "Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_cgarantia", warranty);
    values.set("vpb_efectivo", "");
    values.set("vpb_cnumdocume", documentNumber(header.text("cnumdocume")));
    values.set("vlcc_factura", documentNumber(header.text("cnumdocume")));
    values.set("vlcc_reimpresion",
               call.tbreimpresion ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    values.set("vlcc_cedjurid", company.legalId);
    values.set("vlcc_fecha", date(header.date("dfechacrea")));
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cliente", pageField(header, "cnombrecli"));
    values.set("vlcc_idclien", pageField(header, "cidasociad"));
    values.set("vlcc_notas", pageField(header, "cnotadocum"));
    // The picture keeps its padding here, unlike the other amounts, and unset charges print
    // nothing.
    values.set("vlcc_nmtocargos", extras.charges ? pictured(*extras.charges, "9999,999,999.99") : QString());
    const Decimal change = paymentValues(values, invoice.payments);
    values.set("vpb_vuelto", pictureOf(change, "999,999.99"));
    // The register's own legend is split at 41 and only two pieces are used; further ones are
    // dropped. `value` gives an empty string for a missing piece, so a short legend is no error.
    const QStringList legend =
        fnc_cadenatrozos(pageText(readAuthorisation(session, header.text("ccodigocaj")).text()), 41);
    values.set("vlcc_autoriz1", legend.value(0).trimmed());
    values.set("vlcc_autoriz2", legend.value(1).trimmed());
    // No register code is passed, so an accepted document gets the fixed resolution text in
    // `vlcc_autorizo`, while the register's legend stands in the two values above.
    electronicValues(session, values, header.integer("nconsdocum"), std::nullopt);
    values.set("vlcc_cgarantia", warranty);
    values.set("vlcc_leyenda", extras.creditLegend);
    values.set("vlcc_nombproveed", extras.supplier);
    // Unread credits become 0 here, so the layout cannot tell them from a client who owes nothing.
    values.set("vlcc_nsaldocreditos", extras.credits.value_or(Decimal()));
    values.set("vlcc_saldo", extras.allowance);

    // The layout repeats over the invoice lines, with the single values beside them and the
    // payments as a second table under the name `cur_detpago`.
    printOnReceiptPrinter(
        session,
        {.layout = "REMOTE10", .rows = invoice.lines, .values = values, .tables = {{"cur_detpago", invoice.payments}}});
    return true;
}

} // namespace nivar::receipt
