/*
 * Turns the session's installation code into a StandardLayout and prints the receipt's blocks from
 * it. standardLayout takes the decisions, and the printing functions read the layout's fields
 * instead of asking for the installation again. All of them append to the caller's Tape, so the
 * order of calls is the order on paper. itemBlock returns nothing, so totalsBlock gets the line
 * total from its caller. documentLines and customerLines still use the session, for the server's
 * time and the cashier's name.
 */
#include "receipts/routines/standard_layout.h"

#include "core/server_time.h"

namespace nivar::receipt {

bool is(Session& session, const char* installation) {
    return session.installation() == QLatin1String(installation);
}

// One code can set several fields. At "0170" the layout gets two names, the telephone after the
// legal id, the creation time, the name below its caption and the balance, while the totals stay
// Standard.
StandardLayout standardLayout(Session& session, const Company& company, const Format& format) {
    /// Installations that print the customer's balance.
    constexpr Installations balanceShown{"0064", "0171", "0170", "0229", "0146"};
    StandardLayout layout{.names = {session.vpbc_nomempresa}};
    if (is(session, "0170")) {
        layout.names = QStringList{ownText(session, "association_name_1"), ownText(session, "association_name_2")};
        layout.afterLegalId += "Telefono: " + company.phone;
    }
    // The telephone stands before the legal id here, and after it at "0170".
    if (is(session, "0115"))
        layout.afterNames = QStringList{ownText(session, "firm_name"), "Telefono: " + company.phone};
    if (is(session, "0170") || is(session, "0064"))
        layout.date = DateLine::WithCreationTime;
    if (is(session, "0008") || is(session, "0135") || is(session, "0146"))
        layout.date = DateLine::WithServerTime;
    layout.cashier = is(session, "0229");
    if (is(session, "0170"))
        layout.client = ClientLines::NameBelowCaption;
    if (is(session, "0385"))
        layout.client = ClientLines::NameOnly;

    // "0115" and "0064" choose their item style whatever the format says. "E006", "0229" and
    // "0171" do so only when the format marks tax-free items. Without marks "0229" falls to the
    // last branch and loses its whole quantities too, but keeps its cashier and totals switches,
    // which are set apart from this chain.
    const bool marked = format.marksTaxFree();
    if (is(session, "0115"))
        layout.items = {.marker = marked, .wholeQuantity = true};
    else if (is(session, "0064"))
        layout.items = {.marker = true, .withTax = true};
    else if (marked && is(session, "E006"))
        layout.items = {.marker = true, .exemptMark = u' ', .withTax = true};
    else if (marked && is(session, "0229"))
        layout.items = {.marker = true,
                        .taxedMark = u'*',
                        .exemptMark = u' ',
                        .markerAfterAmount = true,
                        .withTax = true,
                        .wholeQuantity = true};
    else if (marked && is(session, "0171"))
        layout.items = {.marker = true, .pieces = 16};
    else
        layout.items = {.marker = marked};

    if (is(session, "E006"))
        layout.totals = Totals::Blank;
    if (is(session, "0229"))
        layout.totals = Totals::CashierFirst;
    if (is(session, "0341"))
        layout.totals = Totals::Subsidy;
    if (is(session, "0064"))
        layout.totals = Totals::Gross;
    // The net amount is not known here; paymentAndChange fills it in for each invoice.
    layout.payments = {.withCommission = is(session, "0374"), .loansOnly = is(session, "0341")};
    layout.balance = session.fnc_eselcliente(balanceShown);
    return layout;
}

void heading(Tape& tape, const StandardLayout& layout, const Company& company) {
    companyLines(tape, layout.names);
    for (const QString& line : layout.afterNames)
        textLine(tape, line);
    textLine(tape, "C. Juridica: " + company.legalId);
    for (const QString& line : layout.afterLegalId)
        textLine(tape, line);
}

// The date is the invoice's creation date in every style. With the server's time, a reprint
// therefore pairs the original date with the present hour.
void documentLines(Session& session, Tape& tape, const Row& header, DateLine dateLine) {
    const QDateTime created = header.dateTime("dfechacrea");
    if (dateLine == DateLine::WithServerTime)
        textLine(tape, "Fecha  : " + date(created.date()) + gethora(session));
    else
        textLine(tape, "Fecha   : " + date(created.date()) + " " +
                           (dateLine == DateLine::WithCreationTime ? timeOfDay(created) : QString()));
    textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")));
}

void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call,
                   const StandardLayout& layout) {
    // The associate's id saved on the invoice comes first, then the caller's id, then the saved
    // customer id. The first test is for null, not for empty text.
    const QString customerId =
        header["cidasociad"].isNull()
            ? (call.vlcc_cidasociad.isEmpty() ? field(header, "cidcliente") : plain(call.vlcc_cidasociad))
            : field(header, "cidasociad");
    if (layout.cashier) {
        // The name is looked up by the user code saved on the invoice, not by the user of the
        // session, and only where the layout shows it.
        const QString cashier = session.db
                                    .value("select cnomusuari from geadminusu where ccodigousu = :user",
                                           {{"user", header.text("ccodigousu")}})
                                    .text();
        textLine(tape, "Caja   : " + field(header, "ccodigocaj") + " Cajero : " + plain(cashier), 60);
    } else {
        textLine(tape, "Caja   : " + field(header, "ccodigocaj"));
    }
    if (layout.client == ClientLines::NameBelowCaption) {
        tape.line(QStringLiteral("Nombre del Cliente: "));
        textLine(tape, field(header, "cnombrecli"));
        textLine(tape, "Cedula: " + customerId);
    } else {
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
        if (layout.client == ClientLines::NameAndId)
            textLine(tape, "ID Clte: " + customerId);
    }
    textLine(tape, "Notas: " + field(header, "cnotadocum"));
}

void itemBlock(Tape& tape, const SavedInvoice& invoice, const ItemStyle& style) {
    itemCaption(tape);
    // The inner itemLines call prints the lines while the argument is evaluated, so they come out
    // before the total built from their quantity.
    itemTotal(tape, itemLines(tape, invoice.lines, style).quantity, style.wholeQuantity);
}

void totalsBlock(Tape& tape, const SavedInvoice& invoice, Totals totals, Decimal lineTotal) {
    const Row& header = invoice.header;
    const Decimal total = header.number("nmontotota");
    switch (totals) {
    case Totals::Blank:
        tape.emptyLines(3);
        break;
    // Written out instead of calling cashierTotalLines because the tax caption is padded to 24
    // here and to 35 there.
    case Totals::CashierOnly:
        amountLine(tape, "Subtotal   ", total);
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        tape.line(padded("Impuestos ", 24) + "I.V.A.");
        break;
    // Prints two subtotals: the cashier's from nmontotota, then, falling through, the standard one
    // from nmontoneto.
    case Totals::CashierFirst:
        cashierTotalLines(tape, header);
        [[fallthrough]];
    default:
        amountLine(tape, "Subtotal   ",
                   totals == Totals::Subsidy || totals == Totals::Gross ? total : header.number("nmontoneto"));
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        if (totals != Totals::Gross)
            signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
    }
    // The caller's line total is replaced by the net amount. With a total of 10,000, a first
    // payment of 2,000 and a net of 8,000, the block shows 10,000 as subtotal, 2,000 as subsidy
    // and 8,000 as total. An invoice without payments shows a subsidy of zero.
    if (totals == Totals::Subsidy) {
        amountLine(tape, "Subsidio  ",
                   invoice.payments.empty() ? Decimal() : invoice.payments.front().number("nmontoreci"));
        lineTotal = header.number("nmontoneto");
    }
    tape.line();
    amountLine(tape, "**TOTAL", lineTotal);
    tape.line();
    // The same 9 is passed whichever case ran, though Gross prints five lines here and
    // CashierFirst nine.
    tape.count(9);
}

void cashierTotalLines(Tape& tape, const Row& header) {
    amountLine(tape, "Subtotal   ", header.number("nmontotota"));
    signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
    tape.line(padded("Impuestos  ", 35) + "I.V.A.");
}

void paymentAndChange(Tape& tape, const SavedInvoice& invoice, const PaymentStyle& style, bool emptyBeforeChange) {
    // Copied because the layout's style is shared and const, while the net amount belongs to this
    // invoice; a value already in the style is overwritten.
    PaymentStyle payments = style;
    payments.netAmount = invoice.header.number("nmontoneto");
    // The change is a result of printing the payments, so they must come before the "**VUELTO**"
    // line.
    const Decimal change = paymentLines(tape, invoice.payments, payments);
    textLine(tape, "  Asiento: " + field(invoice.header, "cnumasient"));
    if (emptyBeforeChange)
        tape.line();
    amountLine(tape, "**VUELTO**", change);
}

} // namespace nivar::receipt
