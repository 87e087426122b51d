#include "receipts/routines.h"
#include "receipts/routines/standard_layout.h"

#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose payments always come from both periods, with the card commission.
constexpr Installations commissionShown{"0374"};
/// Installations that print the customer's balance as "Saldo Cliente:".
constexpr Installations balanceShown{"0064", "0171", "0229"};

ItemStyle itemStyle(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (is(session, "0170"))
        return {.marker = marked, .descriptionAbove = true};
    if (is(session, "E006") || is(session, "0229") || (is(session, "0115") && !marked))
        return standardItemStyle(session, format);
    return {.marker = marked, .withTax = true, .wholeQuantity = is(session, "0115")};
}

void totals(Session& session, Tape& tape, const SavedInvoice& invoice, Decimal lineTotal) {
    const Row& header = invoice.header;
    if (is(session, "0341"))
        return standardTotals(session, tape, invoice);
    if (is(session, "E006")) {
        tape.emptyLines(3);
    } else {
        if (is(session, "0229"))
            cashierTotals(tape, header);
        amountLine(tape, "Subtotal   ", header.number("nmontoneto"));
        tape.line();
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        if (is(session, "0170"))
            signedAmountLine(tape, "I.V.A.  ", "+", header.number("nmontoimpu"));
    }
    tape.line();
    amountLine(tape, "**TOTAL", lineTotal);
    tape.line();
    tape.count(9);
}

/// Justified pieces of 40, each adding 1.
void pieces(Tape& tape, const QString& text) {
    for (const QString& piece : fnc_cadenatrozos(text, 40, "J")) {
        tape.line(piece);
        tape.count();
    }
}

void closing(Session& session, Tape& tape, const ReceiptCall& call, const SavedInvoice& invoice,
             const ElectronicInvoice& electronic, const Format& format) {
    if (session.fnc_eselcliente(balanceShown))
        balanceLines(tape, call.nsaldoactu);
    if (is(session, "0170")) {
        if (call.nsaldoactu) {
            tape.line();
            amountLine(tape, "Total credito:", *call.nsaldoactu);
        }
        tape.line();
        tape.line(QStringLiteral("* Articulo exento del I.V.A."));
        tape.line();
        tape.line(QStringLiteral("Observaciones:"));
        pieces(tape, field(invoice.header, "cgaranfact"));
        tape.emptyLines(2);
    }
    tape.line(rule());
    if (electronic.accepted) {
        const QString authorisation = plain(session.db
                                                .value("select cdescautor from facajas where ccodigocaj = :register",
                                                       {{"register", call.plcc_ccodigocaj.trimmed()}})
                                                .text());
        if (authorisation.contains("DGT-", Qt::CaseInsensitive)) {
            pieces(tape, authorisation);
        } else {
            tape.line(QStringLiteral("AUTORIZADA MEDIANTE RESOLUCIÓN NO"));
            tape.line(QStringLiteral("DGT-R-033-2019 DEL 20 DE JUNIO 2019,"));
            tape.line(QStringLiteral("VERSIÓN 4.3"));
            tape.count(3);
        }
    } else {
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
    }
    if (call.tbreimpresion)
        tape.line(QStringLiteral("  Reimpresion"));
    if (format.signs())
        tape.line(QStringLiteral("  Firma: ______________"));
}

} // namespace

bool generalReceipt(Session& session, const ReceiptCall& call) {
    const QString registerCode = call.plcc_ccodigocaj;
    const Company company = readCompany(session);
    const Format format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, registerCode);
    refuseIf(
        !format.readsDocument(),
        {"El formato de impresión de la caja " + registerCode + " no es de comprobante ni de factura.", Icon::Stop});
    const bool reprint = call.tbreimpresion;
    const InvoiceSource source = reprint ? InvoiceSource::CurrentOrHistory : InvoiceSource::Current;
    const SavedInvoice invoice = readInvoice(session, call.plcc_nconsdocum, source, source);
    ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum);
    electronic.ticket = false;
    readWarranty(session);
    const Row& header = invoice.header;

    Tape tape;
    tape.count(10);
    reprintBanner(tape, reprint, session.workDate());
    heading(session, tape, company);
    documentLines(session, tape, header, is(session, "0170"), is(session, "0008"));
    electronicBlock(tape, electronic, ElectronicCaption::KeyOnly);
    customerLines(session, tape, header, call);
    itemCaption(tape);
    const ItemStyle style = itemStyle(session, format);
    itemTotal(tape, itemLines(tape, invoice.lines, style), style.wholeQuantity);
    totals(session, tape, invoice, invoice.lines.sum("npreciotot"));
    const Decimal change = paymentLines(tape, invoice.payments,
                                        {.withCommission = session.fnc_eselcliente(commissionShown),
                                         .loansOnly = is(session, "0341"),
                                         .netAmount = header.number("nmontoneto")});
    if (!is(session, "0170"))
        textLine(tape, "  Asiento: " + field(header, "cnumasient"));
    tape.line();
    amountLine(tape, "**VUELTO**", change);
    closing(session, tape, call, invoice, electronic, format);

    const RegisterCommands commands = readRegisterCommands(session, registerCode);
    paperEnd(tape, format.cuts(), commands.cut, 6);
    if (is(session, "0013")) {
        tape.line(defaultDrawerPulse());
        tape.count();
    } else {
        tape.line(commands.drawer);
        tape.emptyLines(4);
    }
    return printTape(session, tape, {.pageLength = format.wantsPageLength()});
}

} // namespace nivar::receipt
