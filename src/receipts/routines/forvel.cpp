#include "core/session_core.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

namespace nivar::receipt {
namespace {

/// Installations whose marked item lines show the whole quantity, the amount with tax and the mark after it.
NIVAR_QUIRK(markAfterAmount, "0229", "1530");
/// Installations that print whole quantities, and their total too.
NIVAR_QUIRK(wholeQuantitiesWithFirm, "0115");
/// Installations whose totals begin with the document's total as subtotal and its discount.
NIVAR_QUIRK(totalBeforeSubtotal, "0229");
/// Installations whose first payment is a subsidy, and whose payments show only the loans.
NIVAR_QUIRK(subsidyOfFirstPayment, "0341");

/// The standard receipt's heading and customer lines, with the variant's own dates, item lines and totals.
StandardLayout forvelLayout(Session& session, const StandardJob& job, const QString& term) {
    StandardLayout layout = standardLayout(session, job.company, job.format);
    layout.date = session.fnc_eselcliente(serverTimeInVariants)     ? DateLine::WithServerTime
                  : session.fnc_eselcliente(creationTimeInVariants) ? DateLine::WithCreationTime
                                                                    : DateLine::Plain;
    const bool marked = job.format.marksTaxFree();
    if (marked && session.fnc_eselcliente(unmarkedExemptItems))
        layout.items = {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    else if (marked && session.fnc_eselcliente(markAfterAmount))
        layout.items = {.columns = markAfterGrossAmount(), .taxedMark = u'*', .exemptMark = u' '};
    else if (session.fnc_eselcliente(wholeQuantitiesWithFirm))
        layout.items = {.columns = itemColumns(marked, ItemSource::NetAmount, ItemSource::WholeQuantity),
                        .wholeTotal = true};
    else
        layout.items = {.columns = itemColumns(marked)};

    // No tax line: the amounts include it, as the legend under the total says.
    const TotalRow discount{"Descuento ", 24, "-", TotalSource::Discount};
    std::vector<TotalRow> rows;
    if (session.fnc_eselcliente(totalBeforeSubtotal))
        rows = {{"Subtotal   ", 25, "", TotalSource::Total}, discount};
    rows.push_back({"Subtotal   ", 25, "", TotalSource::Net});
    rows.push_back(discount);
    layout.totals = {.rows = rows, .after = {"* = I.V.A. incluido", " "}};
    if (session.fnc_eselcliente(subsidyOfFirstPayment))
        layout.totals = {.rows = {{"Subtotal   ", 25, "", TotalSource::Total},
                                  discount,
                                  {"Subsidio  ", 25, "", TotalSource::FirstPayment}},
                         .total = TotalSource::Net,
                         .after = layout.totals.after};
    if (session.fnc_eselcliente(blankTotals))
        layout.totals.rows = blankTotalRows();

    // The term of a financed sale follows what the loan finances.
    const std::optional<Decimal> instalments = Decimal::parse(term.trimmed());
    if (instalments && *instalments != Decimal())
        layout.payments.termSuffix = "   Plazo: " + wholeQuantity(*instalments);
    layout.balance = session.fnc_eselcliente(balanceInVariants);
    layout.cashierFailureTitle = "Error";
    return layout;
}

bool forvelReceipt(Session& session, const ReceiptCall& call) {
    // "T" reads the header and lines of the open period only; the payments are always read from both.
    const StandardJob job = readStandardJob(
        session, call,
        withContingencyAsElectronic.from(call.plcc_raziz ? JobSource::Current : JobSource::CurrentOrHistory,
                                         JobSource::CurrentOrHistory));
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const StandardLayout layout = forvelLayout(session, job, call.extra);

    // The page length starts at 10 and counts the items, the totals as 9, the payments and the paper end.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        reprintBanner(tape, job.reprint, session.workDate());
        heading(tape, layout, job.company);
        documentLines(session, tape, header, layout.date);
        electronicBlock(tape, job.electronic, ElectronicCaption::KeyOnly, 0);
        customerLines(session, tape, header, call, layout);
    }
    body(tape, invoice, layout);
    {
        const Tape::Uncounted closing(tape);
        if (layout.balance)
            balanceLines(tape, call.nsaldoactu);
        reprintAndSignature(tape, job.reprint, job.format);
        // Not electronic, the tax office's letter that authorises the receipt, printed whole.
        electronicFooter(tape, job.electronic,
                         {" ", "Autorizado mediante el Oficio Num. " + ownText(session, "tax_office_letter")});
    }
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly});
}
// An installation's receipt nearest the standard one, with the instalment term.
NIVAR_RECEIPT("COMPROBANTEFORVEL", forvelReceipt, .marker = {.invoice = true, .byCustomer = true});

} // namespace
} // namespace nivar::receipt
