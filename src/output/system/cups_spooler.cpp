/*
 * Prints documents and raw byte jobs on CUPS queues, or saves them in a folder when the file
 * printer is chosen. Both paths test for the file printer first, and otherwise look the queue up
 * by name. Raw bytes gather in memory until `finish`, then go to `sendRaw` or `saveRaw`; a
 * document is first written as a PDF, which stays in the folder or is handed to CUPS from a
 * temporary one.
 */
#include "output/system/cups_spooler.h"

#include "base/refusal.h"
#include "output/files.h"
#include "output/raw_printer.h"

#include <QTemporaryDir>

#include <cups/cups.h>

namespace nivar {
namespace {

using Destination = std::shared_ptr<cups_dest_t>;

/// The default printer for a null name; null when there is no such printer.
Destination destination(const char* name) {
    cups_dest_t* found = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
    return found ? Destination(found, [](cups_dest_t* owned) { cupsFreeDests(1, owned); }) : nullptr;
}

// A blank name gives null here, since passing it on as a null name would pick the default printer.
Destination destination(const QString& name) {
    return name.trimmed().isEmpty() ? nullptr : destination(name.trimmed().toUtf8().constData());
}

/// Gathers a job and hands it over whole, so that a failure never prints half a receipt.
class GatheredJob : public RawJob {
public:
    explicit GatheredJob(std::function<bool(const QByteArray&)> deliver) : deliver_(std::move(deliver)) {}

    bool write(const QByteArray& bytes) override {
        bytes_ += bytes;
        return true;
    }
    // A job with no bytes succeeds without being delivered. As `write` only gathers, a failure to
    // deliver shows here alone.
    bool finish() override { return bytes_.isEmpty() || deliver_(bytes_); }

private:
    std::function<bool(const QByteArray&)> deliver_;
    QByteArray bytes_;
};

bool sendRaw(const char* printer, const QByteArray& bytes) {
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer, "nivar", 0, nullptr);
    if (job == 0)
        return false;
    const bool written =
        cupsStartDocument(CUPS_HTTP_DEFAULT, printer, job, nullptr, CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), bytes.size()) == HTTP_STATUS_CONTINUE;
    // The finish stands left of `&&` so that the document is closed even when the write failed.
    // Statuses up to this one are IPP's successes.
    const bool taken = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer) <= IPP_STATUS_OK_CONFLICTING && written;
    // The job exists from `cupsCreateJob` on, so a failed one must be cancelled or it would stay
    // in the queue.
    if (!taken)
        cupsCancelJob(printer, job);
    return taken;
}

/// Letter pages go on the printer's own paper; rolls and labels name their size.
QByteArray optionsFor(const Document& document, int copies) {
    constexpr double narrowestSheet = 500;
    // A page of 226 by 800 adds " media=Custom.226x800", which CUPS takes as points; one 612 wide
    // names no media.
    const QSize size = document.pageSize().toSize();
    const QString media =
        size.width() < narrowestSheet ? QString(" media=Custom.%1x%2").arg(size.width()).arg(size.height()) : "";
    return QString("copies=%1 collate=true%2").arg(copies).arg(media).toUtf8();
}

bool sendPdf(const cups_dest_t& printer, const QString& path, const QString& title, const QByteArray& wanted) {
    cups_option_t* options = nullptr;
    int count = 0;
    // The printer's own options go in first: a later option of the same name replaces an earlier
    // one, so those in `wanted` win.
    for (int i = 0; i < printer.num_options; ++i)
        count = cupsAddOption(printer.options[i].name, printer.options[i].value, count, &options);
    count = cupsParseOptions(wanted, count, &options);
    const int job =
        cupsPrintFile(printer.name, QFile::encodeName(path), title.simplified().left(100).toUtf8(), count, options);
    cupsFreeOptions(count, options);
    return job != 0;
}

/// A title of 80 characters at most, not cut between the halves of a pair.
QString shortTitle(const QString& title) {
    QString shown = title.left(80);
    // With a pair across places 80 and 81, the cut leaves its first half at the end, and dropping
    // that gives 79.
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    return shown;
}

/// The moment that follows a saved file's name, so that each print has a file of its own.
QString stamp() {
    return QDateTime::currentDateTime().toString(" yyyy-MM-dd HH.mm.ss");
}

} // namespace

QStringList CupsSpooler::printers() {
    cups_dest_t* all = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &all);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names += QString::fromUtf8(all[i].name);
    cupsFreeDests(count, all);
    // CUPS lists a queue once more for each of its instances, under the same name.
    names.removeDuplicates();
    return names;
}

QString CupsSpooler::defaultPrinter() {
    const Destination standard = destination(nullptr);
    return standard ? QString::fromUtf8(standard->name) : QString();
}

std::unique_ptr<RawJob> CupsSpooler::openRaw(const QString& printer) {
    // This job calls back into the spooler, which must outlive it.
    if (printer == filePrinter())
        return std::make_unique<GatheredJob>([this](const QByteArray& bytes) { return saveRaw(bytes); });
    const Destination queue = destination(printer);
    if (!queue)
        return nullptr;
    // The captured pointer keeps the destination alive until the job is gone.
    return std::make_unique<GatheredJob>([queue](const QByteArray& bytes) { return sendRaw(queue->name, bytes); });
}

bool CupsSpooler::saveRaw(const QByteArray& bytes) {
    const QString path = unusedPath(folder_, "Comprobante", "prn", stamp());
    const QString text = readableText(bytes);
    try {
        writeFile(path, bytes);
        // Set once the raw bytes are written; `readable` stays empty until the text file is
        // written too.
        savedRaw_ = {path, {}};
        // A job without readable text leaves only the raw file and opens nothing.
        if (!text.trimmed().isEmpty()) {
            const QString readable = path.chopped(3) + "txt";
            writeFile(readable, text.toUtf8());
            savedRaw_.readable = readable;
            viewer_->open(readable);
        }
        return true;
    } catch (const Refusal&) {
        return false;
    }
}

QString CupsSpooler::print(const Document& document, const PrinterChoice& choice, const Progress& progress) {
    if (choice.printer == filePrinter()) {
        const QString path = unusedPath(folder_, shortTitle(document.title()), "pdf", stamp());
        document.savePdf(path, progress);
        viewer_->open(path);
        return path;
    }
    const Destination queue = destination(choice.printer);
    refuseIf(!queue, {"No se encontró la impresora " + choice.printer + ".", Icon::Stop});
    // Deleted with its PDF on leaving, by return or by throw; `cupsPrintFile` has sent the file by
    // then.
    const QTemporaryDir folder;
    const QString path = folder.filePath("pages.pdf");
    document.savePdf(path, progress);
    if (!sendPdf(*queue, path, document.title(), optionsFor(document, choice.copies)))
        throw Refusal("No se pudo imprimir en " + choice.printer + ".\n" + cupsLastErrorString(), Icon::Stop);
    return {};
}

} // namespace nivar
