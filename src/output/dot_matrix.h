#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace nivar {

class Spooler;

/// What a dot-matrix line is made of, kept apart: the printer's commands, named by their macros ("$CON$$BOFF$"),
/// and text, which prints as it stands. Only commands are read for macros. A text's "$" is a dollar sign and each of
/// its control characters a blank (`blankedControls`), so that no value from the database can become a command or a
/// line break, whatever it holds.
class DotText {
public:
    DotText() = default;
    /// Text.
    DotText(const QString& text) { add(false, text); }
    DotText(const char* text) : DotText(QString::fromUtf8(text)) {}
    /// The program's own commands, written as macros; anything else in them prints as it stands.
    static DotText commands(const QString& macros) {
        DotText text;
        text.add(true, macros);
        return text;
    }

    DotText& operator+=(const DotText& more);
    friend DotText operator+(DotText left, const DotText& right) { return left += right; }

    struct Piece {
        bool commands;
        QString text;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    bool isEmpty() const { return pieces_.empty(); }

private:
    void add(bool commands, const QString& text);

    std::vector<Piece> pieces_;
};

/// A paged text document for dot-matrix printers. Macros such as "$BON$" in its commands become ESC/P commands; its
/// texts never do (`DotText`). Every line is written with its line break first.
class cdosprint {
public:
    /// The moment is that of the macros "$DATE$", "$TIME$" and "$DATETIME$".
    explicit cdosprint(const QDateTime& now);

    /// Starts the document anew, with `startconfstring`.
    void clear();
    /// Goes on where the last text ended.
    void write(const DotText& text = {});
    /// Writes a new line, starting or ending a page as needed.
    void writeln(const DotText& text = {});
    /// Ends the page with its footer and, unless told not to, a form feed.
    void eject(bool formFeed = true);

    /// Sends `startconfstring` and the document. False unless the printer took all of it.
    bool print(Spooler& spooler, const QString& printer = {}) const;
    const QByteArray& bytes() const { return bytes_; }

    /// Macro names need neither capitals nor their "$" signs.
    void addmacro(const QString& name, const QString& value);
    void setmacro(const QString& name, const QString& value);
    QString getmacro(const QString& name) const;
    /// The commands with their macros replaced by what they stand for.
    QString expandmacros(QString commands);

    /// The lines used on this page.
    int lineno() const { return npl; }

    int topmargin = 0;
    /// Lines kept free under the footer.
    int bottommargin = 0;
    int leftmargin = 0;
    /// The page's length in lines.
    int paperlenght = 66;
    /// Lines kept free for the footer.
    int footerlenght = 0;
    /// The printer's set-up commands.
    QByteArray startconfstring;
    /// Commands at the start of every page.
    QByteArray newpageconfstring;
    DotText headerstring;
    DotText footerstring;
    /// Runs at the start of every page, after the header.
    std::function<void()> onnewpage;
    /// The lines used on this page; at 0 the next line starts a page.
    int npl = 0;
    int pageno = 1;

private:
    struct Macro {
        QString name;
        QString value;
    };

    void startPage();
    /// The text's bytes, and how many line breaks its commands added.
    QByteArray bytesOf(const DotText& text, int* breaks = nullptr);
    void putLine(const DotText& text, int* breaks = nullptr);
    void putEmptyLines(int count);
    int lastBodyLine() const { return paperlenght - footerlenght - bottommargin; }

    std::vector<Macro> macros_;
    QByteArray bytes_;
};

} // namespace nivar
