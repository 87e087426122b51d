/*
 * Reads the command term by term from left to right, adding each term's bytes, and refuses all of
 * it at the first piece that is no term.
 */
#include "output/printer_command.h"

#include "base/refusal.h"
#include "output/raw_printer.h"

#include <QRegularExpression>

namespace nivar {

QByteArray printerCommand(const QString& written) {
    // One term, followed by the end or by a "+" with something after it.
    static const QRegularExpression term(
        R"re(\G\s*(?:CHR\s*\(\s*(?<code>[0-9]{1,3})\s*\)|(?<quote>["'])(?<text>(?:(?!\k<quote>).)*)\k<quote>)\s*(?:$|\+(?=.)))re",
        QRegularExpression::CaseInsensitiveOption);
    const QString command = written.trimmed();
    QByteArray bytes;
    for (qsizetype position = 0; position < command.size();) {
        const QRegularExpressionMatch match = term.match(command, position);
        const int code = match.captured("code").toInt();
        // A quoted text has no code, which converts to 0 and passes; CHR(256) matches the pattern
        // but is refused here.
        refuseIf(!match.hasMatch() || code > 255,
                 "El comando de impresora no es válido: " + command +
                     "\nEscriba términos CHR(n) y textos entre comillas, unidos por \"+\".");
        bytes += match.captured("code").isEmpty() ? windows1252(match.captured("text")) : QByteArray(1, char(code));
        // The match includes the joining "+", so in CHR(27) + "i" the next one starts at 9.
        position = match.capturedEnd();
    }
    return bytes;
}

} // namespace nivar
