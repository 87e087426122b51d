#include "core/session_core.h"
#include "receipts/frames/series.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

/// The association store's receipts: the heading of the series, the supplier of a financing order, the guarantee,
/// the receiver's lines and the legal resolution, and the store's returns policy where the routine prints it.
namespace nivar::receipt {
namespace {

/// What the store's receipts differ in.
struct StoreVariant {
    /// The header and the lines come from the open period alone.
    bool currentOnly = false;
    /// The item lines show the unit price, rather than the amount.
    ItemSource amount = ItemSource::NetAmount;
    /// The date line carries the server's time where the installation asks for it.
    bool serverTime = false;
    /// The exchange and returns policy and the packages line close the receipt.
    bool returnsPolicy = false;
};

/// The item lines of a marking format show a blank for a taxed line and "*" for one without tax; one installation
/// marks neither and shows the line's amount with tax, or the unit price where the routine shows that.
ItemStyle storeItems(Session& session, const Format& format, ItemSource amount) {
    const bool marked = format.marksTaxFree();
    const bool unmarked = marked && session.fnc_eselcliente(unmarkedExemptItems);
    ItemStyle style{
        .columns = itemColumns(marked, unmarked && amount == ItemSource::NetAmount ? ItemSource::GrossAmount : amount)};
    if (unmarked)
        style.exemptMark = u' ';
    return style;
}

void returnsPolicy(Tape& tape) {
    tape.line(QStringLiteral("Estimado cliente: para  cambios, reclamos"));
    tape.line(QStringLiteral("o devoluciones usted cuenta  con un plazo"));
    tape.line(QStringLiteral("maximo  de Cinco   dias,  presentando  la"));
    tape.line(QStringLiteral("Factura respectiva."));
    tape.line(QStringLiteral("  *La  ropa  interior  NO  se  cambia*"));
    tape.line(QStringLiteral("N°. BULTOS:______________________________"));
}

bool storeReceipt(Session& session, const ReceiptCall& call, const StoreVariant& variant) {
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job = readStandardJob(
        session, call, withoutElectronic.from(variant.currentOnly ? JobSource::Current : both, both).probingCompany());
    // The supplier is read for every installation, so that its failure stops the receipt everywhere.
    const QString supplier = readFirstSupplier(session, job.invoice);
    const bool financingOrder = session.fnc_eselcliente(financingOrders);

    Tape tape = Tape::countingFrom(10);
    if (session.fnc_eselcliente(drawerPulseFirst)) {
        const Tape::Uncounted pulse(tape);
        tape.commandLine(QByteArray("\x1bp0t1"));
    }
    SeriesHeading heading{.legalIdLabel = "C. Juridica: ", .serverTime = variant.serverTime, .emptyAfter = true};
    if (financingOrder) {
        heading.numberLabel = QStringLiteral("Orden de Financiamiento: ");
        heading.afterNotes += "Sr.: " + supplier;
    }
    seriesHeading(session, tape, job, heading);
    itemBlock(tape, job.invoice, storeItems(session, job.format, variant.amount));
    totalsBlock(tape, job.invoice, seriesTotals(wideTaxTotalRows(), session.fnc_eselcliente(blankTotals)));
    paymentAndChange(tape, job.invoice, {.financed = false});
    {
        const Tape::Uncounted blanks(tape);
        tape.blankLines(2);
    }
    warrantyLines(tape, job.warranty, 35);
    {
        const Tape::Uncounted footer(tape);
        tape.blankLines(2);
        receivedInGoodOrder(tape, 2, 19);
        tape.blankLines(2);
        tape.line(QStringLiteral("  Cedula No: _________________________"));
        tape.blankLines(2);
        tape.line(QStringLiteral(" De acuerdo a resolucion N 11-97 D.G.T.D   "));
        tape.line(QStringLiteral(" publicada en la Gaceta 171 del 05/09/1997 "));
        tape.blankLines(2);
        if (variant.returnsPolicy)
            returnsPolicy(tape);
    }
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly,
                   .paper = {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0}});
}

bool kamrunReceipt(Session& session, const ReceiptCall& call) {
    return storeReceipt(session, call, {.returnsPolicy = true});
}
// The store's receipt with its returns policy.
NIVAR_RECEIPT("COMPROKAMRUN", kamrunReceipt);

bool wontrelukReceipt(Session& session, const ReceiptCall& call) {
    return storeReceipt(session, call,
                        {.currentOnly = call.plcc_raziz,
                         .amount = ItemSource::UnitPrice,
                         .serverTime = session.fnc_eselcliente(serverTimeInVariants)});
}
// The unit prices, and the open period alone where the caller asks.
NIVAR_RECEIPT("COMPROWONTRELUK", wontrelukReceipt, .marker = {.invoice = true, .byCustomer = true});

} // namespace
} // namespace nivar::receipt
