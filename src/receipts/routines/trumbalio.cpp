#include "core/session_core.h"
#include "receipts/frames/series.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/deduction.h"

namespace nivar::receipt {
namespace {

/// Whether the invoice asked for the tax breakdown, where both periods' headers record it.
bool breakdownAsked(Session& session, const Row& header) {
    return session.catalogue.fnc_existecampotabla("fadocument", "cdesglofac") &&
           session.catalogue.fnc_existecampotabla("fahdocumen", "cdesglofac") &&
           header.text("cdesglofac").trimmed() == "S";
}

/// The subtotal and the tax only where the breakdown was asked for; never a discount.
Totals breakdownTotals(bool breakdown) {
    std::vector<TotalRow> rows{{}, {}, {}, {}};
    if (breakdown)
        rows = {{"Subtotal", 25, "", TotalSource::Net}, {"Impuestos", 24, "+", TotalSource::Tax}};
    return {.rows = rows, .emptyBeforeTotal = false};
}

bool trumbalioReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withElectronic.probingCompany());
    const SavedInvoice& invoice = job.invoice;
    const bool onCredit = invoice.payments.find("ccodformpa", "99") != nullptr;

    // Counted from 10: the electronic block as 4, the items, the totals as 9, the payments, the guarantee's pieces
    // and the legal block.
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {.electronic = &job.electronic, .emptyAfter = true});
    itemBlock(tape, invoice, seriesItems(job.format, {.accented = true, .unmarkedExempt = true}));
    totalsBlock(tape, invoice, breakdownTotals(breakdownAsked(session, invoice.header)));
    paymentAndChange(tape, invoice, {.financed = false});
    {
        const Tape::Uncounted closing(tape);
        tape.line();
        if (call.nsaldoactu)
            amountLine(tape, "Saldo Cliente:", *call.nsaldoactu);
        tape.line();
        tape.blankLines(2);
    }
    warrantyLines(tape, job.warranty, 35);
    {
        const Tape::Uncounted signatures(tape);
        tape.blankLines(2);
        receivedInGoodOrder(tape, 2, 19);
        tape.blankLines(2);
        tape.line(QStringLiteral("  Cédula No: _________________________"));
        tape.blankLines(3);
    }
    deductionLegalLines(session, tape, job.electronic, onCredit,
                        {.widths = {32, 36, 32},
                         .blankBeforeSecondPart = true,
                         .settlementWhenElectronic = false,
                         .registerCode = job.registerCode.trimmed()});
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly, .paper = {.beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0}});
}
// With the tax breakdown that the invoice asked for, and the payroll-deduction authorisation.
NIVAR_RECEIPT("COMPROTRUMBALIO", trumbalioReceipt);

} // namespace
} // namespace nivar::receipt
