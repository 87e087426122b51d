/*
 * Builds a whole mail message as bytes, headers first, then the body and the attachments in
 * base64. Address lists are parsed and checked by `addressesIn`, and other text from the user goes
 * into the headers encoded. Body and attachments both pass through `encodedPart`, so their lines
 * have one form. A bad address, a missing recipient or an unreadable attachment throws a
 * MailError, and no message comes back.
 */
#include "output/system/mime.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace nivar {
namespace {

// A line break left in a header's value would end that header and start another. Breaks are
// removed, not replaced, so words on two lines run together.
QString onOneLine(QString text) {
    static const QRegularExpression controls(R"([\x00-\x1f\x7f])");
    return text.remove(controls).trimmed();
}

/// As encoded words, each short enough for a line of its own.
QByteArray headerText(const QString& text) {
    constexpr qsizetype charactersPerWord = 11;
    // Counting whole code points keeps a character from being split between two words. Eleven of
    // at most 4 bytes make 44 bytes, or 60 characters of base64, and 72 with the marks around
    // them, within the 75 that an encoded word may have.
    const QList<uint> characters = onOneLine(text).toUcs4();
    QByteArrayList words;
    for (qsizetype at = 0; at < characters.size(); at += charactersPerWord) {
        const auto* first = reinterpret_cast<const char32_t*>(characters.constData() + at);
        const QString piece = QString::fromUcs4(first, std::min(charactersPerWord, characters.size() - at));
        words += "=?UTF-8?B?" + piece.toUtf8().toBase64() + "?=";
    }
    return words.join("\r\n ");
}

/// One encoded word, because some readers put a blank between the words of a name.
QByteArray displayName(const QString& name) {
    const QByteArray bytes = onOneLine(name).toUtf8();
    return bytes.isEmpty() ? QByteArray() : "=?UTF-8?B?" + bytes.toBase64() + "?= ";
}

QByteArray addressHeader(const char* name, const QString& list) {
    const QStringList addresses = addressesIn(list);
    return addresses.isEmpty() ? QByteArray() : name + addresses.join(",\r\n ").toUtf8() + "\r\n";
}

QByteArray encodedPart(const QByteArray& headers, const QByteArray& contents) {
    // 57 bytes make 76 characters, the longest base64 line that MIME allows. Being a multiple of
    // 3, it leaves padding to the last line alone.
    constexpr qsizetype bytesPerLine = 57;
    QByteArray part = headers + "Content-Transfer-Encoding: base64\r\n\r\n";
    for (qsizetype at = 0; at < contents.size(); at += bytesPerLine)
        part += contents.mid(at, bytesPerLine).toBase64() + "\r\n";
    return part;
}

QByteArray bodyPart(QString body) {
    // The pairs come before the single characters, so that a two-character break counts once.
    static const QRegularExpression lineBreaks("\r\n|\n\r|\r|\n");
    return encodedPart("Content-Type: text/plain; charset=UTF-8\r\n", body.replace(lineBreaks, "\r\n").toUtf8());
}

QByteArray attachmentPart(const QString& path) {
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        throw MailError("No se pudo leer el archivo adjunto " + path + ".");
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    // Percent-encoding changes all but letters, digits and "-._~", so a name that comes out equal
    // can stand in plain quotes. "año 1.pdf" becomes "a%C3%B1o%201.pdf" and takes the extended
    // form.
    const QByteArray encoded = name.toPercentEncoding();
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
    return encodedPart("Content-Type: " + type + "\r\nContent-Disposition: attachment;\r\n " +
                           (encoded == name ? "filename=\"" + name + '"' : "filename*=UTF-8''" + encoded) + "\r\n",
                       file.readAll());
}

QByteArray uniqueToken() {
    return QUuid::createUuid().toByteArray(QUuid::Id128);
}

} // namespace

QStringList addressesIn(const QString& list) {
    static const QRegularExpression separators("[;,]");
    // Takes a bare address, or one in angle brackets after an optional name. The branch reset
    // `(?|` makes both forms capture as group 1.
    static const QRegularExpression address(
        R"(^(?|[^<>]*<([^\s<>@"():]+@[^\s<>@"():]+)>|([^\s<>@"():]+@[^\s<>@"():]+))$)");
    QStringList addresses;
    for (const QString& entry : onOneLine(list).split(separators)) {
        if (entry.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = address.match(entry.trimmed());
        if (!match.hasMatch())
            throw MailError("La dirección de correo " + entry.trimmed() + " no es válida.");
        addresses += match.captured(1);
    }
    return addresses;
}

QByteArray mimeMessage(const Mail& mail) {
    if (addressesIn(mail.to).isEmpty())
        throw MailError("El correo no tiene destinatario.");
    QByteArray message = "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8() + "\r\n";
    // Only the first sender address is used, and with none the header is left out, name included.
    if (const QStringList from = addressesIn(mail.from); !from.isEmpty())
        message += "From: " + displayName(mail.fromName) + '<' + from.front().toUtf8() + ">\r\n";
    message += addressHeader("To: ", mail.to) + addressHeader("Cc: ", mail.copies);
    message += "Subject: " + headerText(mail.subject) + "\r\n";
    message +=
        "Message-ID: <" + uniqueToken() + '@' + QSysInfo::machineHostName().toUtf8() + ">\r\nMIME-Version: 1.0\r\n";

    QByteArrayList parts{bodyPart(mail.body)};
    for (const QString& path : mail.attachments) {
        if (!path.trimmed().isEmpty())
            parts += attachmentPart(path.trimmed());
    }
    // A part begins with its own Content-Type header, so a lone body continues the message's
    // headers directly.
    if (parts.size() == 1)
        return message + parts.front();
    // Base64 has no hyphen, so no line of encoded contents can pass for the "--" that opens a
    // boundary line.
    const QByteArray boundary = uniqueToken();
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const QByteArray& part : std::as_const(parts))
        message += "--" + boundary + "\r\n" + part + "\r\n";
    return message + "--" + boundary + "--\r\n";
}

} // namespace nivar
