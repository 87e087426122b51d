#include "output/raw_printer.h"

#include "base/texts.h"
#include "output/devices.h"

#include <QFile>

namespace nivar {
namespace {

constexpr qint64 chunkSize = 65535;
constexpr char escape = 27;
constexpr char groupSeparator = 29;

/// The characters of the bytes 128 to 159; the others are those of Latin-1.
constexpr QStringView upperControls = u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ";
/// What a text prints for each of them: one ASCII character that looks like it, so that a line keeps its width.
constexpr QStringView lookAlikes = u"E ,f\".++^%S<O Z  ''\"\"*--~?s>o zY";
static_assert(lookAlikes.size() == upperControls.size());

/// Prints as it is, in one column: a character of Latin-1 that is no control and no format character, or "₡", which
/// code page 1252 writes as "¢".
bool printsAsItStands(QChar character) {
    const char16_t code = character.unicode();
    return (code >= 32 && code < 127) || (code >= 160 && code < 256 && code != 0xad) || code == u'₡';
}

/// How many bytes follow the command's letter.
int argumentsOf(char introducer, char command) {
    if (introducer == groupSeparator)
        return 1;
    if (command == 'p')
        return 3;
    return QByteArrayView("!-3ACJNQRUWadltwx").contains(command) ? 1 : 0;
}

} // namespace

QByteArray windows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character.unicode() < 256)
            bytes += char(character.unicode());
        else if (const qsizetype upper = upperControls.indexOf(character); upper >= 0)
            bytes += char(128 + upper);
        else
            bytes += character == u'₡' ? '\xa2' : '?';
        // A character beyond the basic plane is two units and one "?".
        if (character.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    }
    return bytes;
}

QString blankedControls(QString text) {
    // Most texts hold only characters that print as they stand, each in one column.
    if (std::ranges::all_of(text, printsAsItStands))
        return text;
    // An accent typed apart joins its letter, which the code page may then have; a character that stays several
    // points, a letter with an accent that composes into none or an emoji with its modifiers, is one "?".
    const QStringList characters = charactersAsRead(withControlsBlanked(std::move(text)));
    QString printed;
    printed.reserve(characters.size());
    for (const QString& character : characters) {
        const QList<uint> points = withoutFormatCharacters(character).toUcs4();
        if (points.isEmpty())
            continue;
        const char32_t point = points.size() == 1 ? char32_t(points.front()) : U'?';
        const bool basic = point > 255 && point <= 0xffff;
        if (const qsizetype upper = basic ? upperControls.indexOf(QChar(char16_t(point))) : -1; upper >= 0)
            printed += lookAlikes[upper];
        else if (point < 256 || point == U'₡')
            printed += QChar(point);
        else
            printed += u'?';
    }
    return printed;
}

QString readableText(const QByteArray& job) {
    QString text;
    for (qsizetype at = 0; at < job.size(); ++at) {
        const auto byte = uchar(job[at]);
        if ((byte == escape || byte == groupSeparator) && at + 1 < job.size())
            at += 1 + argumentsOf(job[at], job[at + 1]);
        else if (byte >= 128 && byte < 160)
            text += upperControls[byte - 128];
        else if (byte >= ' ' || byte == '\n' || byte == '\t')
            text += QChar(byte);
    }
    return text;
}

printdev::printdev(Spooler& spooler, const QString& printer, const QString& defprtname)
    : cprintername(printer), spooler_(spooler) {
    if (!cprintername.isEmpty())
        return;
    const QStringList printers = spooler.printers();
    const auto first = std::ranges::find_if(printers, [&](const QString& name) { return name.startsWith(defprtname); });
    if (first != printers.end())
        cprintername = *first;
}

printdev::~printdev() {
    oclose();
}

bool printdev::oopen() {
    oclose();
    job_ = spooler_.openRaw(cprintername);
    return oisopen();
}

bool printdev::oprintfile() {
    QFile file(cfilename);
    if (!oisopen() || !file.open(QFile::ReadOnly) || file.size() == 0)
        return false;
    bool whole = true;
    for (qint64 sent = 0; sent < file.size(); sent += chunkSize)
        whole &= oprintmem(file.read(chunkSize));
    return whole;
}

bool printdev::oprintmem(const QByteArray& bytes) {
    return oisopen() && !bytes.isEmpty() && job_->write(bytes);
}

bool printdev::oclose() {
    const std::unique_ptr<RawJob> job = std::move(job_);
    return !job || job->finish();
}

bool printRaw(Spooler& spooler, const QString& printer, const QByteArray& bytes) {
    printdev device(spooler, printer);
    if (!device.oopen())
        return false;
    bool whole = true;
    for (qsizetype sent = 0; sent < bytes.size(); sent += chunkSize)
        whole &= device.oprintmem(bytes.mid(sent, chunkSize));
    return device.oclose() && whole;
}

} // namespace nivar
