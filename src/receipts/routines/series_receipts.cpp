#include "receipts/frames/plan.h"
#include "receipts/frames/series.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

namespace nivar::receipt {
namespace {

const JobSource both = JobSource::CurrentOrHistory;
/// The shared reads with the warranty's blanks, which the receipt prints.
const JobReads withWarrantyAsStored = [] {
    JobReads reads = withoutElectronic;
    reads.warrantyAsStored = true;
    return reads;
}();

/// The item lines of a series routine, whose marking format shows the amount with tax and no mark where an
/// installation says so.
ItemStyle itemsOf(Session& session, const Format& format, bool accented, ItemSource amount = ItemSource::NetAmount) {
    return seriesItems(
        format,
        {.accented = accented, .amount = amount, .unmarkedExempt = session.fnc_eselcliente(unmarkedExemptItems)});
}
/// The routine's totals rows, or the blank ones where an installation says so.
Totals totalsOf(Session& session, std::vector<TotalRow> rows) {
    return seriesTotals(std::move(rows), session.fnc_eselcliente(blankTotals));
}

/// The drawer of the routines that open it with the fixed pulse at one installation, and with the register's
/// command, or nothing, elsewhere.
Drawer registersDrawer(Session& session) {
    return session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly;
}

/// "  Firma: ______________" where the format asks for a signature; not counted.
void signatureOnly(Tape& tape, const Format& format) {
    reprintAndSignature(tape, false, format);
}

/// The model, the serial numbers, the guarantee terms and the damage notes of an article, under its line: the
/// guarantee and the damage in pieces of 40 of which the blank ones after the first are left out.
void articleDetails(Tape& tape, const Row& line) {
    const QString indent(5, u' ');
    const auto text = [&](const char* column) { return blanked(line.text(column)); };
    tape.line(indent + text("cmodelodes").left(40));
    tape.line(indent + text("cseriesdes").left(40));
    const QString guarantee = text("cgarantias");
    tape.line(indent + "Garantia: " + guarantee.left(40));
    for (int at : {40, 80}) {
        if (!guarantee.mid(at, 40).trimmed().isEmpty())
            tape.line(indent + guarantee.mid(at, 40));
    }
    const QString damage = text("cdanosdess");
    for (int at : {0, 40, 80}) {
        if (!damage.mid(at, 40).trimmed().isEmpty())
            tape.line(indent + damage.mid(at, 40));
    }
    tape.blankLines(1);
}

bool drovintReceipt(Session& session, const ReceiptCall& call) {
    // Current invoices only, also on a reprint; never electronic.
    const StandardJob job =
        readStandardJob(session, call, withoutElectronic.from(JobSource::Current, JobSource::Current));
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {});
    itemBlock(tape, job.invoice, itemsOf(session, job.format, true));
    totalsBlock(tape, job.invoice, totalsOf(session, wideTaxTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    signatureOnly(tape, job.format);
    // Its own bytes in place of the register's cut, and no drawer.
    return finish(session, job, tape,
                  {.drawer = Drawer::None,
                   .paper = {.after = 0, .builtInCut = QByteArray("9DH"), .uncutEnding = QByteArray("',0")},
                   .registerCommands = false});
}
// Current invoices only, with fixed cut bytes.
NIVAR_RECEIPT("COMPRODROVINT", drovintReceipt);

bool haskerlReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    const Plan plan = planOf(session, job.invoice);
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {.serverTime = true});
    itemBlock(tape, job.invoice, itemsOf(session, job.format, true));
    totalsBlock(tape, job.invoice,
                totalsOf(session, {{"Impuestos  ", 25, "", TotalSource::Tax},
                                   {"Subtotal   ", 25, "", TotalSource::Net},
                                   {"Descuento ", 24, "-", TotalSource::Discount}}));
    paymentLines(tape, job.invoice.payments, {});
    {
        // What the loans finance less what payroll is already deducting; no journal entry.
        const Tape::Uncounted closing(tape);
        tape.line("  Pl. Tránsito: " + amount18(plan.transit).trimmed());
        tape.line("  Fin. Real: " + amount18(plan.financed - plan.transit).trimmed());
        amountLine(tape, "**VUELTO**", plan.change);
    }
    signatureOnly(tape, job.format);
    return finish(session, job, tape, {.drawer = Drawer::None, .paper = {.after = 0}, .registerCommands = false});
}
// With the payroll instalments in transit.
NIVAR_RECEIPT("COMPROHASKERL", haskerlReceipt);

bool tolpiReceipt(Session& session, const ReceiptCall& call) {
    // Neither the electronic invoice nor the warranty is read.
    const StandardJob job =
        readStandardJob(session, call, {.document = both, .payments = both, .electronic = false, .warranty = false});
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {.legalIdLabel = "C. Juridica: ", .emptyAfter = true});
    ItemStyle items = itemsOf(session, job.format, false);
    items.below = articleDetails;
    itemBlock(tape, job.invoice, items);
    totalsBlock(tape, job.invoice, totalsOf(session, standardTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    {
        const Tape::Uncounted blank(tape);
        tape.blankLines(1);
    }
    return finish(session, job, tape, {.drawer = registersDrawer(session), .reprintAndSignature = true});
}
// With the articles' details.
NIVAR_RECEIPT("COMPROBANTETOLPI", tolpiReceipt);

bool gendrupoReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withWarrantyAsStored);
    const Row& header = job.invoice.header;
    // The guarantee goes with a sale on credit only.
    const QString warranty = job.invoice.payments.find("ccodformpa", "99") ? job.warranty : QString();
    SeriesHeading heading;
    if (!field(header, "cidentidad").isEmpty())
        heading.afterCustomer += "Nombre: " + field(header, "cidentidad");
    if (!field(header, "ccedulajur").isEmpty())
        heading.afterId += "Cedula: " + field(header, "ccedulajur");
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, heading);
    itemBlock(tape, job.invoice, itemsOf(session, job.format, true, ItemSource::UnitTimesQuantity));
    totalsBlock(tape, job.invoice, totalsOf(session, wideTaxTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    {
        const Tape::Uncounted footer(tape);
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresión"));
        if (job.format.signs())
            tape.line(QStringLiteral("  Firma: ______________"));
    }
    // The invoice form's flag, 1, prints the guarantee; the quick sale's, 0, does not.
    if (call.plcc_bandera == 1) {
        {
            const Tape::Uncounted blanks(tape);
            tape.blankLines(2);
        }
        warrantyLines(tape, warranty, 41);
    }
    return finish(
        session, job, tape,
        {.drawer = registersDrawer(session), .drawerEmptyLines = 0, .paper = {.beforeBuiltInCut = 1, .after = 0}});
}
// With the guarantee flag.
NIVAR_RECEIPT("COMPROBANTEGENDRUPO", gendrupoReceipt);

bool narpoReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withWarrantyAsStored);
    const Table& payments = job.invoice.payments;
    const QString firstForm = payments.empty() ? QString() : payments.front().text("ccodformpa");
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {});
    itemBlock(tape, job.invoice, itemsOf(session, job.format, true));
    totalsBlock(tape, job.invoice, totalsOf(session, wideTaxTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    {
        // The guarantee of a sale whose first payment is on credit; none of the footer counts.
        const Tape::Uncounted footer(tape);
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresión"));
        if (firstForm == "99") {
            tape.line(QStringLiteral("  "));
            warrantyLines(tape, job.warranty, 44);
        }
        tape.line(QStringLiteral("  "));
        if (job.format.signs())
            tape.line(QStringLiteral("  Firma: ______________________________"));
    }
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOrBuiltIn});
}
// With the guarantee of a credit sale.
NIVAR_RECEIPT("COMPROB_NARPO", narpoReceipt);

bool dunkarReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job, {.legalIdLabel = "C. Juridica: ", .storedLegalId = false, .customerId = false});
    itemBlock(tape, job.invoice, itemsOf(session, job.format, false));
    totalsBlock(tape, job.invoice, totalsOf(session, standardTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    // Two identical receipts on the printer chosen once.
    return finish(session, job, tape, {.drawer = Drawer::RegisterOnly, .reprintAndSignature = true, .copies = 2});
}
// In two copies.
NIVAR_RECEIPT("COMPRODUNKAR", dunkarReceipt);

bool dunkarReceipt2(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    Tape tape = Tape::countingFrom(10);
    seriesHeading(session, tape, job,
                  {.plainName = true, .legalIdLabel = "Ced. Juridica: ", .storedLegalId = false, .customerId = false});
    ItemStyle items = itemsOf(session, job.format, false);
    items.caption = QStringLiteral("PRODUCTO               CANTIDAD     PRECIO");
    itemBlock(tape, job.invoice, items);
    totalsBlock(tape, job.invoice, totalsOf(session, standardTotalRows()));
    paymentAndChange(tape, job.invoice, {});
    reprintAndSignature(tape, job.reprint, job.format);
    {
        const Tape::Uncounted empty(tape);
        tape.emptyLines(2);
    }
    // The cut adds nothing to the page length, and the drawer follows it at once.
    return finish(session, job, tape, {.drawer = Drawer::RegisterOnly, .paper = {.after = 0, .counts = 0}});
}
// Once, with the company as stored.
NIVAR_RECEIPT("COMPRODUNKAR2", dunkarReceipt2);

} // namespace
} // namespace nivar::receipt
