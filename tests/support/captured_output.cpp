/*
 * Records what the code under test sends to printers, mail and files, so that a test can read it
 * back. Devices made by `devices()` all point at one CapturedOutput, whose lists fill as output
 * arrives and whose switches make printing or mail fail. Pages go through the private `keep`
 * overloads, raw printer data through a job opened by `openRaw`. The functions at the end picture
 * a layout and give its text.
 */
#include "support/captured_output.h"

#include "base/refusal.h"
#include "output/raw_printer.h"

#include <QFileInfo>
#include <QImage>

namespace nivar {
namespace {

class CapturedJob : public RawJob {
public:
    CapturedJob(CapturedOutput& output, const QString& printer) : output_(output), job_{printer} {}

    bool write(const QByteArray& bytes) override {
        // Refused bytes are not kept, so the job holds just what was accepted.
        if (!output_.printersRefuseData)
            job_.bytes += bytes;
        return !output_.printersRefuseData;
    }
    // The job reaches `jobs` here; one that is dropped unfinished leaves no trace there.
    bool finish() override {
        output_.jobs.push_back(job_);
        return true;
    }

private:
    CapturedOutput& output_;
    CapturedOutput::Job job_;
};

} // namespace

QString CapturedOutput::Job::text() const {
    return readableText(bytes);
}

std::shared_ptr<Devices> CapturedOutput::devices() {
    // The empty deleter leaves ownership with the test: this object must outlive the devices,
    // which hold plain borrowed pointers.
    const std::shared_ptr<CapturedOutput> unowned(this, [](CapturedOutput*) {});
    return std::make_shared<Devices>(Devices{unowned, unowned, unowned, unowned});
}

bool CapturedOutput::has(const QString& printer) const {
    return printer == filePrinter() || installedPrinters.contains(printer, Qt::CaseInsensitive);
}

std::unique_ptr<RawJob> CapturedOutput::openRaw(const QString& printer) {
    return has(printer) ? std::make_unique<CapturedJob>(*this, printer) : nullptr;
}

QString CapturedOutput::print(const Document& document, const PrinterChoice& choice, const Progress&) {
    refuseIf(!has(choice.printer) || printersRefuseData, "No se pudo imprimir en " + choice.printer + ".");
    // One entry per copy: 3 copies add three reports, 0 add none.
    for (int copy = 0; copy < choice.copies; ++copy)
        keep(document, ReportOutput::Printer, choice.printer);
    if (choice.printer != filePrinter())
        return {};
    const QString path = savedFolder + '/' + document.title() + ".pdf";
    return path;
}

void CapturedOutput::savePdf(const Document& document, const QString& path, const Progress& progress) {
    // Saved first, so that a save that throws leaves no report behind.
    document.savePdf(path, progress);
    keep(document, ReportOutput::Pdf, path);
}

void CapturedOutput::offerReport(const Layout& layout, Report report, ReportOutput preselected) {
    keep({layout, std::move(report)}, preselected, {});
}

std::optional<PrinterChoice> CapturedOutput::choosePrinter(const QString&, bool) {
    ++printerQuestions;
    return chosenPrinter.isEmpty() ? std::nullopt : std::optional(PrinterChoice{chosenPrinter});
}

void CapturedOutput::keep(const Document& document, ReportOutput output, const QString& destination) {
    reports.push_back({LayoutRegistry::key(document.report().layout), output, destination, document});
}

void CapturedOutput::keep(const Mail& mail, std::optional<SmtpServer> server) {
    if (mailFails)
        throw MailError("El servidor rechazó el mensaje.", 55);
    Sent sent{mail, std::move(server)};
    sent.attachments.removeAll(QString());
    // Read now, as the caller may delete its files after sending. Keyed by bare name: of /a/x.pdf
    // and /b/x.pdf the later one's bytes stay.
    for (const QString& path : std::as_const(sent.attachments)) {
        QFile file(path);
        if (!file.open(QFile::ReadOnly))
            throw MailError("No se pudo leer el archivo adjunto " + path + ".");
        sent.files.insert(QFileInfo(path).fileName(), file.readAll());
    }
    mails.push_back(std::move(sent));
}

void photograph(const Document& document, const QString& suffix) {
    const QString folder = qEnvironmentVariable("NIVAR_SCREENS");
    // Without the variable no picture is made.
    if (!folder.isEmpty())
        document.image(0, 100).save(folder + "/layout-" + LayoutRegistry::key(document.report().layout) + suffix +
                                    ".png");
}

QString photographLayout(const Layout& layout) {
    return photographLayout(layout, sampleReport(layout));
}

QString photographLayout(const Layout& layout, const Report& report) {
    const Document document(layout, report);
    photograph(document);
    return document.text();
}

} // namespace nivar
