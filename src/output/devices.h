#pragma once

#include "output/document.h"
#include "output/layout_registry.h"
#include "output/mail.h"

#include <optional>

namespace nivar {

/// One job of bytes that reach the printer unchanged. Dropped without finish(), it prints nothing.
class RawJob {
public:
    virtual ~RawJob() = default;
    virtual bool write(const QByteArray& bytes) = 0;
    /// False when the spooler did not take the job.
    virtual bool finish() = 0;
};

struct PrinterChoice {
    QString printer;
    int copies = 1;
};

/// The files in which the file printer saved a raw job.
struct SavedRawJob {
    /// The job as it was sent, which a printer takes as it stands.
    QString printable;
    /// Its text, to read; empty where the job has none.
    QString readable;
};

class Spooler {
public:
    /// The printer that every workstation has: what is sent to it is saved in a file and opened where the desktop
    /// can. A file saved is a print done, opened or not; the caller tells the user where it is.
    static QString filePrinter() { return QStringLiteral("Guardar en archivo"); }

    virtual ~Spooler() = default;
    /// The installed printers, without the file printer.
    virtual QStringList printers() = 0;
    /// Empty when there is none.
    virtual QString defaultPrinter() = 0;
    /// Null when the printer cannot be opened.
    virtual std::unique_ptr<RawJob> openRaw(const QString& printer) = 0;
    /// Refuses when the pages cannot be printed, or for the file printer saved. Answers the file's path when the
    /// printer is the file printer, whether or not the desktop opened it, and nothing otherwise.
    virtual QString print(const Document& document, const PrinterChoice& choice, const Progress& progress) = 0;
    virtual void savePdf(const Document& document, const QString& path, const Progress& progress) {
        document.savePdf(path, progress);
    }
    /// The files in which the file printer saved its last raw job. Empty before the first.
    virtual SavedRawJob savedRawJob() const { return {}; }
};

class Workbook;

/// Shows files in the desktop's own programs. A desktop without a program for a file leaves the file where it was
/// saved: that is no failure of what saved it, and the viewer says nothing of it, since whoever saved the file tells
/// the user where it is.
class Viewer {
public:
    virtual ~Viewer() = default;
    /// Saves the workbook in the output folder and opens it where the desktop can, answering where it saved it.
    /// Refuses only when it cannot save it.
    virtual QString show(const Workbook& workbook, const QString& name) = 0;
    /// False when the desktop did not open the file.
    virtual bool open(const QString& path) = 0;
};

/// What the e-mail dialog opens with.
struct MailDraft {
    QString recipient;
    QString subject;
    QString attachment;
    /// The user can pick neither an associate nor another attachment.
    bool sendOnly = false;
    QString body;
    /// The client that the mail is about, whose address one installation proposes.
    QString vlcc_cliente;
};

enum class ReportOutput { Preview, Printer, Pdf };

/// The modal windows of output, as rules may open them.
class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;
    /// The report dialog, with that output chosen.
    virtual void offerReport(const Layout& layout, Report report, ReportOutput preselected) = 0;
    /// Nothing when the user cancels.
    virtual std::optional<PrinterChoice> choosePrinter(const QString& proposed, bool askCopies) = 0;
    virtual void composeMail(const MailDraft& draft) = 0;
    /// Asks where to save a file with that extension, under that title; empty when the user cancels. It does not
    /// ask before answering the path of a file that exists.
    virtual QString chooseSavePath(const QString& proposedName, const QString& extension, const QString& title) = 0;
    /// Asks for a folder, starting in `start`, under that title; empty when the user cancels.
    virtual QString chooseFolder(const QString& start, const QString& title) = 0;
};

/// A workstation's ways out. Rules use them through core/reports.h and core/mailing.h.
struct Devices {
    std::shared_ptr<Spooler> spooler;
    std::shared_ptr<MailTransport> mail;
    std::shared_ptr<Viewer> viewer;
    std::shared_ptr<OutputDialogs> dialogs;
    LayoutRegistry layouts;
    /// The page printer last chosen in this run; until then the default one is used.
    QString currentPrinter;
};

} // namespace nivar
