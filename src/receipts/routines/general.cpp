#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose general receipt prints each product on two lines, the tax as "I.V.A.", no journal entry, and
/// closes with the credit total, the exemption note and the observations.
NIVAR_QUIRK(associationReceipt, "0170");
/// Installations whose general receipt keeps the standard receipt's item lines.
NIVAR_QUIRK(generalStandardItems, "E006", "0229");
/// Installations whose general receipt prints whole quantities, and the amount with tax only with a marking format.
NIVAR_QUIRK(wholeQuantities, "0115");
/// Installations whose general receipt prints the customer's balance.
NIVAR_QUIRK(generalBalanceShown, "0064", "0171", "0229");

/// The switches of the standard receipt that this one keeps, and its own.
StandardLayout generalLayout(Session& session, const Company& company, const Format& format) {
    StandardLayout layout = standardLayout(session, company, format);
    layout.date = session.fnc_eselcliente(creationTimeInVariants) ? DateLine::WithCreationTime
                  : session.fnc_eselcliente(serverTimeInVariants) ? DateLine::WithServerTime
                                                                  : DateLine::Plain;
    const bool marked = format.marksTaxFree();
    const bool wholeQuantity = session.fnc_eselcliente(wholeQuantities);
    if (session.fnc_eselcliente(associationReceipt)) {
        layout.items = {.columns = {{ItemSource::Quantity, 26}}, .above = ItemAbove::Description};
        if (marked)
            layout.items.columns.push_back({ItemSource::TaxMark});
        layout.items.columns.push_back({ItemSource::NetAmount, 13});
    } else if (!session.fnc_eselcliente(generalStandardItems) && !(wholeQuantity && !marked)) {
        layout.items = {.columns = itemColumns(marked, ItemSource::GrossAmount,
                                               wholeQuantity ? ItemSource::WholeQuantity : ItemSource::Quantity),
                        .wholeTotal = wholeQuantity};
    }
    layout.balance = session.fnc_eselcliente(generalBalanceShown);
    layout.payments.entryLine = !session.fnc_eselcliente(associationReceipt);
    layout.payments.emptyBeforeChange = true;
    // The subsidy keeps the standard totals; the blank ones close with the lines' total, and the others are the
    // general receipt's own: the subtotal, an empty line and the discount, closing with the lines' total too.
    const bool blank =
        std::ranges::all_of(layout.totals.rows, [](const TotalRow& row) { return row.source == TotalSource::Empty; });
    if (layout.totals.total == TotalSource::Net)
        return layout;
    layout.totals.total = TotalSource::LineSum;
    if (blank)
        return layout;
    layout.totals.rows = layout.cashier ? cashierTotalRows() : std::vector<TotalRow>();
    for (const TotalRow& row : std::vector<TotalRow>{
             {"Subtotal   ", 25, "", TotalSource::Net}, {}, {"Descuento ", 24, "-", TotalSource::Discount}})
        layout.totals.rows.push_back(row);
    if (session.fnc_eselcliente(associationReceipt))
        layout.totals.rows.push_back({"I.V.A.  ", 24, "+", TotalSource::Tax});
    return layout;
}

/// Justified pieces of 40, each a counted line.
void pieces(Tape& tape, const QString& text) {
    for (const QString& piece : fnc_cadenatrozos(text, 40, "J"))
        tape.line(piece);
}

void closing(Session& session, Tape& tape, const ReceiptCall& call, const SavedInvoice& invoice,
             const ElectronicInvoice& electronic, const StandardLayout& layout) {
    // Only the observations and the authorisation legend are counted.
    const bool association = session.fnc_eselcliente(associationReceipt);
    {
        const Tape::Uncounted lines(tape);
        if (layout.balance)
            balanceLines(tape, call.nsaldoactu);
        if (association) {
            if (call.nsaldoactu) {
                tape.line();
                amountLine(tape, "Total credito:", *call.nsaldoactu);
            }
            tape.line();
            tape.line(QStringLiteral("* Articulo exento del I.V.A."));
            tape.line();
            tape.line(QStringLiteral("Observaciones:"));
        }
    }
    if (association)
        pieces(tape, field(invoice.header, "cgaranfact"));
    {
        const Tape::Uncounted lines(tape);
        if (association)
            tape.emptyLines(2);
        tape.line(rule());
        if (!electronic.accepted) {
            tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
            return;
        }
    }
    authorisationLines(session, tape, call.plcc_ccodigocaj);
}

bool generalReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    // A price list that has no row no longer hides the invoice.
    const JobSource source = reprint ? JobSource::CurrentOrHistory : JobSource::Current;
    // The general receipt reads the warranty only so that a failed read stops it; it does not print it.
    StandardJob job = readStandardJob(session, call, {.document = source, .payments = source});
    job.electronic.ticket = false;
    const SavedInvoice& invoice = job.invoice;
    const StandardLayout layout = generalLayout(session, job.company, job.format);

    // Counted as the standard receipt is.
    Tape tape = Tape::countingFrom(10);
    keyedOpening(session, tape, call, job, layout);
    body(tape, invoice, layout);
    closing(session, tape, call, invoice, job.electronic, layout);
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly,
                   .paper = {.counts = 6},
                   .reprintAndSignature = true});
}
// The general receipt, whose total is that of its lines.
NIVAR_RECEIPT("COMPROGENERAL", generalReceipt);

} // namespace
} // namespace nivar::receipt
