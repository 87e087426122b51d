#pragma once

#include <QByteArray>
#include <QString>

namespace nivar {

/// A text receipt as its printer gets it: every line begins with carriage return and line feed, and each character
/// is one Windows-1252 byte. A tape has no width of its own; the blocks cut their lines. The line count that a
/// routine keeps for the printer's page length is apart from the lines written.
class Tape {
public:
    /// A line of text as it stands: fixed texts may carry the printer's control bytes.
    void line(const QString& text = {});
    /// A line of the printer's own bytes, such as a register's command.
    void line(const QByteArray& bytes);
    /// That many lines of one blank each.
    void blankLines(int lines);
    /// That many empty lines.
    void emptyLines(int lines);
    /// Bytes that follow what is written, with no line break.
    void append(const QByteArray& bytes) { bytes_ += bytes; }

    /// Adds to the routine's line count.
    void count(int lines = 1) { counted_ += lines; }
    int counted() const { return counted_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int counted_ = 0;
};

} // namespace nivar
