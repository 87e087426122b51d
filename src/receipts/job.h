#pragma once

#include "receipts/blocks.h"

#include <functional>

/// What the text receipts read before their first line and write after their last: a routine reads its job,
/// writes its own lines on a tape, and finishes the job.
namespace nivar::receipt {

/// Where the job's header and lines, or its payments, are read from.
enum class JobSource {
    Current,
    CurrentOrHistory,
    /// The copy that a void kept of the document as it was issued, when there is one; otherwise the current and the
    /// history tables.
    AsIssued,
};

/// How a routine reads its job.
struct JobReads {
    JobSource document = JobSource::Current;
    JobSource payments = JobSource::Current;
    /// The company's code is read first, and refused as checkCompanyCode does.
    bool companyProbe = false;
    /// The register-code argument may name the printer, as "0001*PRINTER".
    bool printerInArgument = false;
    /// The format kinds that the routine prints: a receipt and a matrix invoice, and for some a report layout "G".
    QStringList kinds = {"C", "M"};
    /// The electronic invoice is read; where not, the receipt is never electronic.
    bool electronic = true;
    /// A document issued in contingency counts as electronic.
    bool contingencyCountsAsElectronic = false;
    /// The warranty is read; where not, its failure cannot stop the routine.
    bool warranty = true;
    /// The warranty is kept as stored, with its blanks, rather than trimmed.
    bool warrantyAsStored = false;
    /// The title of the box that a failed read of the warranty shows, when it is the routine's own.
    QString warrantyFailureTitle;

    /// These reads with the document and its payments from those sources, for a routine whose sources follow the
    /// call.
    [[nodiscard]] JobReads from(JobSource documentSource, JobSource paymentSource) const {
        JobReads reads = *this;
        reads.document = documentSource;
        reads.payments = paymentSource;
        return reads;
    }
    /// These reads after the company's code is probed.
    [[nodiscard]] JobReads probingCompany() const {
        JobReads reads = *this;
        reads.companyProbe = true;
        return reads;
    }
};

/// The reads that many routines share: the document and its payments from either period, no electronic invoice, and
/// a failed read of the warranty told under "Error".
inline const JobReads withoutElectronic{.document = JobSource::CurrentOrHistory,
                                        .payments = JobSource::CurrentOrHistory,
                                        .electronic = false,
                                        .warrantyFailureTitle = QStringLiteral("Error")};
/// The same with the electronic invoice read.
inline const JobReads withElectronic{.document = JobSource::CurrentOrHistory,
                                     .payments = JobSource::CurrentOrHistory,
                                     .warrantyFailureTitle = QStringLiteral("Error")};
/// The same with the electronic invoice read, where a document issued in contingency counts as electronic.
inline const JobReads withContingencyAsElectronic{.document = JobSource::CurrentOrHistory,
                                                  .payments = JobSource::CurrentOrHistory,
                                                  .contingencyCountsAsElectronic = true,
                                                  .warrantyFailureTitle = QStringLiteral("Error")};
/// The reads of the routines that tell a failed read of the warranty under "Mensaje del sistema": no electronic
/// invoice, and the document and its payments from the sources that the routine gives (`from`).
inline const JobReads withoutElectronicUnderSystemMessage{
    .electronic = false, .warrantyFailureTitle = QStringLiteral("Mensaje del sistema")};

/// What a text receipt has read before it writes.
struct StandardJob {
    QString registerCode;
    /// Printed there without asking, when the argument names it.
    QString printer;
    bool reprint = false;
    Company company;
    Format format;
    SavedInvoice invoice;
    ElectronicInvoice electronic;
    /// Read by the text receipts, so that a failed read stops them; printed only by the routines that say so.
    QString warranty;
};

/// The company, the receipt format, the invoice from its sources, the electronic invoice and the warranty, in that
/// order; each refusal stops the routine as the reads of document.h do.
[[nodiscard]] StandardJob readStandardJob(Session& session, const ReceiptCall& call, const JobReads& reads);

/// How a text receipt ends.
struct JobEnd {
    Drawer drawer = Drawer::RegisterOrBuiltIn;
    /// The empty lines after the register's drawer command.
    int drawerEmptyLines = 4;
    PaperEnd paper;
    /// "  Reimpresion" and the signature line first, for the routines that end their lines with them.
    bool reprintAndSignature = false;
    /// The register's cut and drawer commands are read; without them the paper end uses the built-in cut.
    bool registerCommands = true;
    /// Where the printer comes from, when the call names none.
    PrinterSource printer = PrinterSource::Dialog;
    /// The same receipt printed as that many jobs, after one choice of printer.
    int copies = 1;
    /// What the routine writes once the whole receipt is written and before the printer is chosen, so that it is
    /// written also when the user then chooses none; when it fails, nothing is printed.
    std::function<void()> beforePrinting;
};

/// Writes the reprint and signature lines where asked, reads the register's commands, writes the paper end and the
/// drawer, and sends the tape with the page length that the format asks for.
bool finish(Session& session, const StandardJob& job, Tape& tape, const JobEnd& end);

} // namespace nivar::receipt
