#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/deduction.h"
#include "receipts/routines/shared_switches.h"

namespace nivar::receipt {
namespace {

/// Installations whose payroll receipt prints the standard item lines.
NIVAR_QUIRK(payrollStandardItems, "0064", "0171");
/// Installations whose payroll receipt prints only the cashier's three lines before the total.
NIVAR_QUIRK(cashierTotals, "0229");
/// Installations whose payroll receipt prints the standard totals.
NIVAR_QUIRK(standardTotals, "0064");

/// The switches of the standard receipt that this one keeps, and its own.
StandardLayout payrollLayout(Session& session, const Company& company, const Format& format) {
    StandardLayout layout = standardLayout(session, company, format);
    layout.date = session.fnc_eselcliente(creationTimeInVariants) ? DateLine::WithCreationTime
                  : session.fnc_eselcliente(serverTimeInVariants) ? DateLine::WithServerTime
                                                                  : DateLine::Plain;
    if (session.fnc_eselcliente(payrollStandardItems))
        layout.items = {.columns = itemColumns(format.marksTaxFree())};
    if (session.fnc_eselcliente(cashierTotals))
        layout.totals = {.rows = cashierTotalRows(24, "Impuestos ")};
    if (session.fnc_eselcliente(standardTotals))
        layout.totals = {.rows = standardTotalRows()};
    layout.payments.withSurcharge = false;
    layout.balance = session.fnc_eselcliente(balanceInVariants);
    return layout;
}

bool payrollReceipt(Session& session, const ReceiptCall& call) {
    // The payroll receipt reads the warranty only so that a failed read stops it; it does not print it.
    StandardJob job = readStandardJob(session, call,
                                      {.document = call.plcc_raziz ? JobSource::Current : JobSource::CurrentOrHistory,
                                       .payments = JobSource::CurrentOrHistory});
    job.electronic.ticket = false;
    const SavedInvoice& invoice = job.invoice;
    const StandardLayout layout = payrollLayout(session, job.company, job.format);
    const bool onCredit = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "99";

    // Counted as the standard receipt is; the authorisation and the legal lines add nothing.
    Tape tape = Tape::countingFrom(10);
    keyedOpening(session, tape, call, job, layout);
    body(tape, invoice, layout);
    {
        const Tape::Uncounted closing(tape);
        if (layout.balance)
            balanceLines(tape, call.nsaldoactu);
        deductionLegalLines(session, tape, job.electronic, onCredit);
    }
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly,
                   .reprintAndSignature = true});
}
// With the payroll-deduction authorisation.
NIVAR_RECEIPT("COMPROBANTE7", payrollReceipt, .marker = {.invoice = true, .byCustomer = true});

} // namespace
} // namespace nivar::receipt
