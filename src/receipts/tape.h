#pragma once

#include <QByteArray>
#include <QString>

namespace nivar {

/// A text receipt as its printer gets it: every line begins with carriage return and line feed, and each character
/// is one Windows-1252 byte. A tape has no width of its own; the blocks cut their lines. The line count that a
/// routine keeps for the printer's page length is apart from the lines written.
///
/// Text and the printer's commands go in through calls of their own: every control character of a text prints as
/// a blank, whether the text is fixed or comes from the database, so that no routine can let a name or a note
/// reach the printer as a command.
class Tape {
public:
    /// A line of text.
    void line(const QString& text = {});
    /// A line that begins with the printer's command, such as condensed type, and goes on with the text.
    void commandLine(const QByteArray& command, const QString& text = {});
    /// That many lines of one blank each.
    void blankLines(int lines);
    /// That many empty lines.
    void emptyLines(int lines);
    /// Text that follows what is written, with no line break.
    void text(const QString& text);
    /// The printer's own bytes, such as a register's command, after what is written and with no line break.
    void command(const QByteArray& bytes) { bytes_ += bytes; }

    /// Adds to the routine's line count.
    void count(int lines = 1) { counted_ += lines; }
    int counted() const { return counted_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int counted_ = 0;
};

} // namespace nivar
