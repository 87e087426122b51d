#pragma once

#include "output/devices.h"
#include "output/workbook.h"

namespace nivar {

/// Stands in for every device of a workstation and keeps what left through them. Reports are really set in pages,
/// so a layout that reads what its caller does not give fails the test. Register the module's layouts first:
///
///     session.devices->layouts.add(catalogLayouts());
class CapturedOutput : public Spooler, public MailTransport, public Viewer, public OutputDialogs {
public:
    struct Printed {
        /// In lower case and without extension.
        QString layout;
        /// Preview stands for the report dialog.
        ReportOutput output;
        /// The printer, or the PDF file's path.
        QString destination;
        Document document;

        const Table& rows() const { return document.report().rows; }
        const Row& values() const { return document.report().values; }
        /// What the pages say, with one blank between the cells of a line.
        QString text() const { return document.text(); }
    };
    struct Job {
        QString printer;
        QByteArray bytes;

        /// Without the printer's commands.
        QString text() const;
    };
    struct Sent : Mail {
        /// None for the workstation's mail program.
        std::optional<SmtpServer> server;
        /// The attachments as they were when sent, by file name.
        QMap<QString, QByteArray> files;
    };

    /// Devices that all lead here.
    std::shared_ptr<Devices> devices();

    std::vector<Printed> reports;
    std::vector<Job> jobs;
    std::vector<Sent> mails;
    /// What the e-mail dialog was opened with.
    std::vector<MailDraft> drafts;
    std::vector<Workbook> workbooks;
    QStringList openedFiles;
    int printerQuestions = 0;

    /// The first is the default one.
    QStringList installedPrinters{"Laser", "Recibos"};
    /// What the user picks in the printer chooser; empty cancels.
    QString chosenPrinter = "Recibos";
    /// What the user answers when asked where to save; empty cancels. The title of the last save dialog.
    QString chosenPath;
    QString savePathTitle;
    /// The folder that the picker answers, and where it was asked to start.
    QString chosenFolder;
    QString folderStart;
    bool printersRefuseData = false;
    /// Where the file printer says that it saved; nothing is written there.
    QString savedFolder = "/tmp/nivar-guardados";
    bool mailFails = false;

private:
    QStringList printers() override { return installedPrinters; }
    QString defaultPrinter() override { return installedPrinters.value(0); }
    std::unique_ptr<RawJob> openRaw(const QString& printer) override;
    QString print(const Document& document, const PrinterChoice& choice, const Progress& progress) override;
    void savePdf(const Document& document, const QString& path, const Progress& progress) override;
    void sendBySmtp(const SmtpServer& server, const Mail& mail) override { keep(mail, server); }
    void sendByProgram(const Mail& mail) override { keep(mail, std::nullopt); }
    QString show(const Workbook& workbook, const QString& name) override {
        workbooks.push_back(workbook);
        return savedFolder + '/' + name + ".xlsx";
    }
    bool open(const QString& path) override {
        openedFiles += path;
        return true;
    }
    void offerReport(const Layout& layout, Report report, ReportOutput preselected) override;
    std::optional<PrinterChoice> choosePrinter(const QString& proposed, bool askCopies) override;
    void composeMail(const MailDraft& draft) override { drafts.push_back(draft); }
    QString chooseSavePath(const QString&, const QString&, const QString& title) override {
        savePathTitle = title;
        return chosenPath;
    }
    QString chooseFolder(const QString& start, const QString&) override {
        folderStart = start;
        return chosenFolder;
    }

    bool has(const QString& printer) const;
    void keep(const Document& document, ReportOutput output, const QString& destination);
    void keep(const Mail& mail, std::optional<SmtpServer> server);
};

/// Leaves the first page in build/screens/layout-NAME.png, or with the suffix after the name, beside the picture of
/// the layout over made-up data.
void photograph(const Document& document, const QString& suffix = {});
/// The same over the layout's sample data. Answers what the pages say.
QString photographLayout(const Layout& layout);
/// The same over a report of real rows.
QString photographLayout(const Layout& layout, const Report& report);

} // namespace nivar
