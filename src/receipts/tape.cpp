/*
 * Builds the receipt's bytes in the order of the calls. Every line goes through newLine, which
 * writes the break before the text, so the tape's last line has no break after it.
 */
#include "receipts/tape.h"

#include "output/raw_printer.h"
#include "receipts/texts.h"

namespace nivar {

void Tape::newLine() {
    bytes_ += "\r\n";
    ++lines_;
    if (uncounted_ == 0 && fixed_ == 0)
        ++counted_;
}

void Tape::line(const QString& text) {
    newLine();
    Tape::text(text);
}

void Tape::commandLine(const QByteArray& command, const QString& text) {
    newLine();
    bytes_ += command;
    Tape::text(text);
}

void Tape::blankLines(int lines) {
    // Zero or a negative number writes nothing.
    for (int written = 0; written < lines; ++written)
        line(QStringLiteral(" "));
}

void Tape::emptyLines(int lines) {
    for (int written = 0; written < lines; ++written)
        line(QString());
}

void Tape::text(const QString& text) {
    bytes_ += windows1252(receipt::blanked(text));
}

} // namespace nivar
