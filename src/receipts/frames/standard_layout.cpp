/*
 * Decides how the standard receipt looks at the session's installation and writes its parts.
 * standardLayout turns the installation switches into one StandardLayout, and the writing
 * functions mostly follow that value instead of asking about installations again. keyedOpening
 * writes all that stands before the items, and body then writes items, totals and payments in that
 * order. Rows of the totals are plain data: each names a TotalSource, which totalOf resolves
 * against the saved invoice when the row is printed. Guards on the tape control which lines count
 * towards its length, so their scopes matter as much as the order of the calls.
 */
#include "receipts/frames/standard_layout.h"
#include "core/session.h"

#include "core/server_time.h"
#include "receipts/routines/shared_switches.h"

namespace nivar::receipt {
namespace {

/// Installations that print the association's name in two halves in place of the company's, the phone after the
/// legal id, and the customer's name below its caption with "Cedula: ".
NIVAR_QUIRK(associationHeading, "0170");
/// Installations that print the firm's own name and the phone after the company line, and whole quantities.
NIVAR_QUIRK(firmHeading, "0115");
/// Installations whose date line carries the creation time.
NIVAR_QUIRK(creationTime, "0170", "0064");
/// Installations whose date line is "Fecha  : " with the server's time.
NIVAR_QUIRK(serverTime, "0008", "0135", "0146");
/// Installations that name the cashier on the register line, print the tax marker after the amount, and begin the
/// totals with the cashier's three lines.
NIVAR_QUIRK(cashierReceipt, "0229");
/// Installations whose item lines always carry the marker and the amount with tax, and whose totals show the
/// document total as subtotal with no tax line.
NIVAR_QUIRK(grossTotals, "0064");
/// Installations that split a marked item's long description over further lines of 16.
NIVAR_QUIRK(splitDescriptions, "0171");
/// Installations whose first payment is a subsidy: shown under the totals, and only loans among the payments.
NIVAR_QUIRK(subsidisedSales, "0341");
/// Installations that print the customer's balance.
NIVAR_QUIRK(balanceShown, "0064", "0171", "0170", "0229", "0146");

} // namespace

// Starts from the defaults and applies the switches one after another. More than one can hold at
// once: "0170" is named in associationHeading, creationTime and balanceShown, so it gets the
// two-part name, the creation time and the balance together. Where two switches set the same
// field, the later assignment wins.
StandardLayout standardLayout(Session& session, const Company& company, const Format& format) {
    StandardLayout layout{.names = {session.values().vpbc_nomempresa}};
    if (session.fnc_eselcliente(associationHeading)) {
        layout.names = QStringList{ownText(session, "association_name_1"), ownText(session, "association_name_2")};
        layout.afterLegalId += "Telefono: " + company.phone;
    }
    if (session.fnc_eselcliente(firmHeading))
        layout.afterNames = QStringList{ownText(session, "firm_name"), "Telefono: " + company.phone};
    if (session.fnc_eselcliente(creationTime))
        layout.date = DateLine::WithCreationTime;
    if (session.fnc_eselcliente(serverTime))
        layout.date = DateLine::WithServerTime;
    layout.cashier = session.fnc_eselcliente(cashierReceipt);
    if (session.fnc_eselcliente(associationHeading))
        layout.client = ClientLines::NameBelowCaption;
    // Comes after the association's test, so the name alone would win if both switches held.
    if (session.fnc_eselcliente(customerNameOnly))
        layout.client = ClientLines::NameOnly;

    const bool marked = format.marksTaxFree();
    // The first match wins, so the order is the priority. The firm and gross-total switches apply
    // whatever the format says, and the gross one passes true to get the marker column even when
    // the format does not mark. The three after them need a marking format, and without one the
    // installation falls through to the plain columns.
    if (session.fnc_eselcliente(firmHeading))
        layout.items = {.columns = itemColumns(marked, ItemSource::NetAmount, ItemSource::WholeQuantity),
                        .wholeTotal = true};
    else if (session.fnc_eselcliente(grossTotals))
        layout.items = {.columns = itemColumns(true, ItemSource::GrossAmount)};
    else if (marked && session.fnc_eselcliente(unmarkedExemptItems))
        layout.items = {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    else if (marked && session.fnc_eselcliente(cashierReceipt))
        layout.items = {.columns = markAfterGrossAmount(), .taxedMark = u'*', .exemptMark = u' ', .wholeTotal = true};
    else if (marked && session.fnc_eselcliente(splitDescriptions))
        layout.items = {.columns = itemColumns(true), .pieces = 16};
    else
        layout.items = {.columns = itemColumns(marked)};

    if (session.fnc_eselcliente(blankTotals))
        layout.totals = {.rows = blankTotalRows()};
    // Only the rows are replaced, so the total and its label stay as they were. The cashier's
    // three rows come first and the standard three are appended, which makes six.
    if (session.fnc_eselcliente(cashierReceipt)) {
        layout.totals.rows = cashierTotalRows();
        std::ranges::copy(standardTotalRows(), std::back_inserter(layout.totals.rows));
    }
    // This and the next switch replace the whole Totals, dropping what the earlier ones set.
    if (session.fnc_eselcliente(subsidisedSales))
        layout.totals = subsidyTotals();
    if (session.fnc_eselcliente(grossTotals))
        layout.totals = {.rows = grossTotalRows()};
    // loansOnly hangs on the same switch as subsidyTotals, which already shows the first payment
    // as the subsidy. The two must change together.
    layout.payments = {.withSurcharge = session.fnc_eselcliente(paymentsWithSurcharge),
                       .loansOnly = session.fnc_eselcliente(subsidisedSales)};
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

// The caption has one blank less before the colon with the server's time. The other form adds a
// blank after the date even when no time follows, and gethora is called only where its time is
// shown.
void documentLines(Session& session, Tape& tape, const Row& header, DateLine dateLine) {
    const QDateTime created = header.dateTime("dfechacrea");
    if (dateLine == DateLine::WithServerTime)
        textLine(tape, "Fecha  : " + date(created.date()) + gethora(session));
    else
        textLine(tape, "Fecha   : " + date(created.date()) + " " +
                           (dateLine == DateLine::WithCreationTime ? timeOfDay(created) : QString()));
    textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")));
}

void registerAndCashier(Session& session, Tape& tape, const Row& header, const StandardLayout& layout) {
    if (layout.cashier) {
        // The user's name is read only when the layout shows the cashier, so other receipts cannot
        // fail on that read.
        const QString cashier = readUserName(session, header.text("ccodigousu"), layout.cashierFailureTitle);
        textLine(tape, registerCaption(field(header, "ccodigocaj")) + " Cajero : " + plain(cashier), 60);
    } else {
        registerLine(tape, header);
    }
}

void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call,
                   const StandardLayout& layout) {
    // The header's cidasociad wins whenever it is not null, even if it is empty. When it is null,
    // the caller's id is used, and cidcliente only if the caller gave none: a null field with "77"
    // from the caller prints "77".
    const QString customerId =
        header["cidasociad"].isNull()
            ? (call.vlcc_cidasociad.isEmpty() ? field(header, "cidcliente") : plain(call.vlcc_cidasociad))
            : field(header, "cidasociad");
    registerAndCashier(session, tape, header, layout);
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

void keyedOpening(Session& session, Tape& tape, const ReceiptCall& call, const StandardJob& job,
                  const StandardLayout& layout) {
    const Row& header = job.invoice.header;
    {
        // The inner scope ends this guard before the electronic block, which must count its own
        // lines. A second guard then covers the customer's lines; merging the two would leave the
        // key out of the count.
        const Tape::Uncounted top(tape);
        reprintBanner(tape, job.reprint, session.workDate());
        heading(tape, layout, job.company);
        documentLines(session, tape, header, layout.date);
    }
    electronicBlock(tape, job.electronic, ElectronicCaption::KeyOnly);
    const Tape::Uncounted customer(tape);
    customerLines(session, tape, header, call, layout);
}

void itemBlock(Tape& tape, const SavedInvoice& invoice, const ItemStyle& style) {
    itemCaption(tape, style);
    // The lines are printed while the argument is evaluated, so they stand before the total that
    // uses their quantity. The same style goes to all three calls to keep caption, columns and
    // total in agreement.
    itemTotal(tape, itemLines(tape, invoice.lines, style).quantity, style);
}

std::vector<ItemColumn> markAfterGrossAmount() {
    // The widths 16 + 10 + 13 place the mark after column 39.
    return {{ItemSource::Description, 16, Align::Left},
            {ItemSource::WholeQuantity, 10},
            {ItemSource::GrossAmount, 13},
            {ItemSource::TaxMark}};
}

// Width and sign together take 25 columns in each row (25 + 0 or 24 + 1), so the amounts line up.
// The order matters to callers: subsidyTotals changes the first row, and wideTaxTotalRows widens
// the last.
std::vector<TotalRow> standardTotalRows() {
    return {{"Subtotal   ", 25, "", TotalSource::Net},
            {"Descuento ", 24, "-", TotalSource::Discount},
            {"Impuestos  ", 24, "+", TotalSource::Tax}};
}

std::vector<TotalRow> blankTotalRows() {
    // A default TotalRow has the source Empty, which totalRows prints as an empty line.
    return {{}, {}, {}};
}

std::vector<TotalRow> grossTotalRows() {
    return {{"Subtotal   ", 25, "", TotalSource::Total}, {"Descuento ", 24, "-", TotalSource::Discount}};
}

std::vector<TotalRow> cashierTotalRows(int taxLabelWidth, const QString& taxLabel) {
    return {{"Subtotal   ", 25, "", TotalSource::Total},
            {"Descuento ", 24, "-", TotalSource::Discount},
            {taxLabel, taxLabelWidth, "I.V.A.", TotalSource::Label}};
}

Totals subsidyTotals() {
    std::vector<TotalRow> rows = standardTotalRows();
    // The first row is the subtotal, which here shows nmontotota, while the block's total shows
    // nmontoneto: the reverse of the standard receipt.
    rows.front().source = TotalSource::Total;
    rows.push_back({"Subsidio  ", 25, "", TotalSource::FirstPayment});
    return {.rows = rows, .total = TotalSource::Net};
}

namespace {

// The default branch answers for Total, and would also do so for Label and Empty. totalRows
// handles those two itself before it gets here. A sale without payments gives a default Decimal
// for FirstPayment.
Decimal totalOf(const SavedInvoice& invoice, TotalSource source) {
    const Row& header = invoice.header;
    switch (source) {
    case TotalSource::Net:
        return header.number("nmontoneto");
    case TotalSource::Discount:
        return header.number("nmontodesc");
    case TotalSource::Tax:
        return header.number("nmontoimpu");
    case TotalSource::LineSum:
        return invoice.lines.sum("npreciotot");
    case TotalSource::FirstPayment:
        return invoice.payments.empty() ? Decimal() : invoice.payments.front().number("nmontoreci");
    default:
        return header.number("nmontotota");
    }
}

} // namespace

void totalRows(Tape& tape, const SavedInvoice& invoice, const std::vector<TotalRow>& rows) {
    for (const TotalRow& row : rows) {
        if (row.source == TotalSource::Empty)
            tape.line();
        else if (row.source == TotalSource::Label)
            tape.line(padded(row.label, row.width) + row.sign);
        else
            tape.line(padded(row.label, row.width) + row.sign + amount15(totalOf(invoice, row.source)));
    }
}

void totalsBlock(Tape& tape, const SavedInvoice& invoice, const Totals& totals) {
    // The count is fixed whatever is printed: two gross rows or the cashier's six still count as
    // 9. A change to the rows therefore leaves the counted length as it was.
    const Tape::CountedAs block(tape, 9);
    totalRows(tape, invoice, totals.rows);
    if (totals.emptyBeforeTotal)
        tape.line();
    amountLine(tape, totals.totalLabel, totalOf(invoice, totals.total));
    if (totals.emptyAfterTotal)
        tape.line();
    for (const QString& line : totals.after)
        tape.line(line);
}

void paymentAndChange(Tape& tape, const SavedInvoice& invoice, const PaymentStyle& style) {
    PaymentStyle payments = style;
    // The style is copied because it comes in as const and lacks the invoice's net amount, which
    // paymentLines receives through it.
    payments.netAmount = invoice.header.number("nmontoneto");
    Decimal change;
    // Without a summed label each payment is passed to paymentLines, which also gives the change.
    // With one, a single line shows the sum received and the change is worked out here: 10000
    // received and 7500 applied leave 2500.
    if (style.summedLabel.isEmpty()) {
        change = paymentLines(tape, invoice.payments, payments);
    } else {
        amountLine(tape, style.summedLabel, invoice.payments.sum("nmontoreci"), style.labelWidth);
        change = invoice.payments.sum("nmontoreci") - invoice.payments.sum("nmontoapli");
    }
    // Declared after the payments so that they keep their own count; everything from here to the
    // change is left out of it.
    const Tape::Uncounted closing(tape);
    if (style.entryLine)
        textLine(tape, "  Asiento: " + field(invoice.header, "cnumasient"));
    if (style.emptyBeforeChange)
        tape.line();
    amountLine(tape, style.changeLabel, change, style.labelWidth);
}

// The totals must follow the items directly, because their fixed count of 9 includes the item
// total that itemBlock has just written.
void body(Tape& tape, const SavedInvoice& invoice, const StandardLayout& layout) {
    itemBlock(tape, invoice, layout.items);
    totalsBlock(tape, invoice, layout.totals);
    paymentAndChange(tape, invoice, layout.payments);
}

} // namespace nivar::receipt
