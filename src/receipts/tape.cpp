#include "receipts/tape.h"

#include "output/raw_printer.h"

namespace nivar {

void Tape::line(const QString& text) {
    line(windows1252(text));
}

void Tape::line(const QByteArray& bytes) {
    bytes_ += "\r\n";
    bytes_ += bytes;
}

void Tape::blankLines(int lines) {
    for (int written = 0; written < lines; ++written)
        line(QStringLiteral(" "));
}

void Tape::emptyLines(int lines) {
    for (int written = 0; written < lines; ++written)
        line(QString());
}

} // namespace nivar
