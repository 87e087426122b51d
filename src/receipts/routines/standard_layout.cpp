#include "receipts/routines/standard_layout.h"

#include "core/server_time.h"

namespace nivar::receipt {

bool is(Session& session, const char* installation) {
    return session.installation() == QLatin1String(installation);
}

void heading(Session& session, Tape& tape, const Company& company) {
    if (is(session, "0170")) {
        companyLines(tape, {session.settings.text("receipts/association_name_1"),
                            session.settings.text("receipts/association_name_2")});
    } else {
        companyLines(tape, {session.vpbc_nomempresa});
        if (is(session, "0115")) {
            textLine(tape, session.settings.text("receipts/firm_name"));
            textLine(tape, "Telefono: " + company.phone);
        }
    }
    textLine(tape, "C. Juridica: " + company.legalId);
    if (is(session, "0170"))
        textLine(tape, "Telefono: " + company.phone);
}

void documentLines(Session& session, Tape& tape, const Row& header, bool creationTime, bool serverTime) {
    const QDateTime created = header.dateTime("dfechacrea");
    if (serverTime)
        textLine(tape, "Fecha  : " + date(created.date()) + gethora(session));
    else
        textLine(tape, "Fecha   : " + date(created.date()) + " " + (creationTime ? timeOfDay(created) : QString()));
    textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")));
}

void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call) {
    const QString customerId =
        header["cidasociad"].isNull()
            ? (call.vlcc_cidasociad.isEmpty() ? field(header, "cidcliente") : plain(call.vlcc_cidasociad))
            : field(header, "cidasociad");
    if (is(session, "0229")) {
        const QString cashier = session.db
                                    .value("select cnomusuari from geadminusu where ccodigousu = :user",
                                           {{"user", header.text("ccodigousu")}})
                                    .text();
        textLine(tape, "Caja   : " + field(header, "ccodigocaj") + " Cajero : " + plain(cashier), 60);
    } else {
        textLine(tape, "Caja   : " + field(header, "ccodigocaj"));
    }
    if (is(session, "0170")) {
        tape.line(QStringLiteral("Nombre del Cliente: "));
        textLine(tape, field(header, "cnombrecli"));
        textLine(tape, "Cedula: " + customerId);
    } else {
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
        if (!is(session, "0385"))
            textLine(tape, "ID Clte: " + customerId);
    }
    textLine(tape, "Notas: " + field(header, "cnotadocum"));
}

ItemStyle standardItemStyle(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (is(session, "0115"))
        return {.marker = marked, .wholeQuantity = true};
    if (is(session, "0064"))
        return {.marker = true, .withTax = true};
    if (!marked)
        return {};
    if (is(session, "E006"))
        return {.marker = true, .blankMarker = true, .withTax = true};
    if (is(session, "0229"))
        return {.marker = true, .markerAfterAmount = true, .withTax = true, .wholeQuantity = true};
    if (is(session, "0171"))
        return {.marker = true, .pieces = 16};
    return {.marker = true};
}

void standardTotals(Session& session, Tape& tape, const SavedInvoice& invoice) {
    const Row& header = invoice.header;
    const Decimal total = header.number("nmontotota");
    Decimal finalAmount = total;
    if (is(session, "E006")) {
        tape.emptyLines(3);
    } else {
        if (is(session, "0229"))
            cashierTotals(tape, header);
        const bool grossShown = is(session, "0341") || is(session, "0064");
        amountLine(tape, "Subtotal   ", grossShown ? total : header.number("nmontoneto"));
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        if (!is(session, "0064"))
            signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
        if (is(session, "0341")) {
            amountLine(tape, "Subsidio  ",
                       invoice.payments.empty() ? Decimal() : invoice.payments.front().number("nmontoreci"));
            finalAmount = header.number("nmontoneto");
        }
    }
    tape.line();
    amountLine(tape, "**TOTAL", finalAmount);
    tape.line();
    tape.count(9);
}

void cashierTotals(Tape& tape, const Row& header) {
    amountLine(tape, "Subtotal   ", header.number("nmontotota"));
    signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
    tape.line(padded("Impuestos  ", 35) + "I.V.A.");
}

} // namespace nivar::receipt
