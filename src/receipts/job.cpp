/*
 * Brackets a text receipt: readStandardJob gathers what a routine needs into a StandardJob, the
 * routine writes its lines on a Tape, and finish closes and prints that tape. Register code,
 * printer, reprint mark and format travel inside the job from the first call to the second, so
 * finish has to get the job that was read for this tape.
 */
#include "receipts/job.h"

namespace nivar::receipt {
namespace {

InvoiceSource resolved(JobSource source, bool backup) {
    switch (source) {
    case JobSource::Current:
        return InvoiceSource::Current;
    case JobSource::AsIssued:
        // With a backup copy, a document asked for as issued and payments asked for as Current
        // resolve to BeforeVoid and Current.
        return backup ? InvoiceSource::BeforeVoid : InvoiceSource::CurrentOrHistory;
    case JobSource::CurrentOrHistory:
        break;
    }
    return InvoiceSource::CurrentOrHistory;
}

} // namespace

StandardJob readStandardJob(Session& session, const ReceiptCall& call, const JobReads& reads) {
    const RegisterArgument argument =
        reads.printerInArgument ? splitPrinterSuffix(call.plcc_ccodigocaj) : RegisterArgument{call.plcc_ccodigocaj, {}};
    const bool asIssued = reads.document == JobSource::AsIssued || reads.payments == JobSource::AsIssued;
    // One answer serves both sources, and the lookup is skipped when neither is AsIssued.
    const bool backup = asIssued && hasBackupCopy(session, call.plcc_nconsdocum, argument.code);
    if (reads.companyProbe)
        checkCompanyCode(session);
    StandardJob job{.registerCode = argument.code, .printer = argument.printer, .reprint = call.tbreimpresion};
    job.company = readCompany(session);
    job.format = readReceiptFormat(session, call, argument.code, reads.kinds);
    job.invoice =
        readInvoice(session, call.plcc_nconsdocum, resolved(reads.document, backup), resolved(reads.payments, backup));
    if (reads.electronic)
        job.electronic = readElectronicInvoice(session, call.plcc_nconsdocum, reads.contingencyCountsAsElectronic);
    if (reads.warranty)
        job.warranty = readWarranty(session, reads.warrantyAsStored, reads.warrantyFailureTitle);
    return job;
}

bool finish(Session& session, const StandardJob& job, Tape& tape, const JobEnd& end) {
    if (end.reprintAndSignature)
        reprintAndSignature(tape, job.reprint, job.format);
    const RegisterCommands commands =
        end.registerCommands ? readRegisterCommands(session, job.registerCode) : RegisterCommands{};
    paperEnd(tape, job.format.cuts(), commands.cut, end.paper);
    drawerBlock(tape, commands.drawer, end.drawer, end.drawerEmptyLines);
    // Calling an empty function would throw, hence the test. The hook returns nothing, so only an
    // exception from it keeps the tape from printTape.
    if (end.beforePrinting)
        end.beforePrinting();
    return printTape(session, tape,
                     {.printer = job.printer,
                      .source = end.printer,
                      .registerCode = job.registerCode,
                      .pageLength = job.format.wantsPageLength(),
                      .copies = end.copies});
}

} // namespace nivar::receipt
