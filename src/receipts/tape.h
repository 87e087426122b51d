#pragma once

#include <QByteArray>
#include <QString>

namespace nivar {

/// A text receipt as its printer gets it: every line begins with carriage return and line feed, and each character
/// is one Windows-1252 byte. A tape has no width of its own; the blocks cut their lines.
///
/// The tape counts its lines for the printer's page length: every line written counts itself. A receipt whose page
/// length deliberately counts otherwise says so where it writes: a base that the count starts from, lines that add
/// nothing (Uncounted), and blocks that add a fixed number whatever they print (CountedAs).
///
/// Text and the printer's commands go in through calls of their own: every control character of a text prints as
/// a blank, whether the text is fixed or comes from the database, so that no routine can let a name or a note
/// reach the printer as a command.
class Tape {
public:
    Tape() = default;
    /// A tape whose count starts at `base` rather than at 0.
    static Tape countingFrom(int base) {
        Tape tape;
        tape.counted_ = base;
        return tape;
    }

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

    /// The lines written.
    int lines() const { return lines_; }
    /// The count for the page length.
    int counted() const { return counted_; }
    const QByteArray& bytes() const { return bytes_; }

    /// While it lives, the lines written add nothing to the count; a CountedAs block inside it still adds its own.
    class Uncounted {
    public:
        explicit Uncounted(Tape& tape) : tape_(tape) { ++tape_.uncounted_; }
        ~Uncounted() { --tape_.uncounted_; }
        Uncounted(const Uncounted&) = delete;
        Uncounted& operator=(const Uncounted&) = delete;

    private:
        Tape& tape_;
    };
    /// While it lives, the lines written add nothing; when it ends, the block adds `lines` to the count, unless it
    /// lies in another CountedAs block, whose own number covers it.
    class CountedAs {
    public:
        CountedAs(Tape& tape, int lines) : tape_(tape), lines_(lines) { ++tape_.fixed_; }
        ~CountedAs() {
            if (--tape_.fixed_ == 0)
                tape_.counted_ += lines_;
        }
        CountedAs(const CountedAs&) = delete;
        CountedAs& operator=(const CountedAs&) = delete;

    private:
        Tape& tape_;
        int lines_;
    };

private:
    void newLine();

    QByteArray bytes_;
    int lines_ = 0;
    int counted_ = 0;
    /// The Uncounted and the CountedAs blocks open.
    int uncounted_ = 0;
    int fixed_ = 0;
};

} // namespace nivar
