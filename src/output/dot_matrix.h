#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace nivar {

class Spooler;

/// A paged text document for dot-matrix printers. Macros such as "$BON$" in its texts become ESC/P commands.
/// Every line is written with its line break first.
class cdosprint {
public:
    /// The moment is that of the macros "$DATE$", "$TIME$" and "$DATETIME$".
    explicit cdosprint(const QDateTime& now);

    /// Starts the document anew, with `startconfstring`.
    void clear();
    /// Goes on where the last text ended.
    void write(const QString& text = {});
    /// Writes a new line, starting or ending a page as needed.
    void writeln(const QString& text = {});
    /// Ends the page with its footer and, unless told not to, a form feed.
    void eject(bool formFeed = true);

    /// Sends `startconfstring` and the document. False unless the printer took all of it.
    bool print(Spooler& spooler, const QString& printer = {}) const;
    const QByteArray& bytes() const { return bytes_; }

    /// Macro names need neither capitals nor their "$" signs.
    void addmacro(const QString& name, const QString& value);
    void setmacro(const QString& name, const QString& value);
    QString getmacro(const QString& name) const;
    QString expandmacros(QString text);
    /// Data to write as it stands: its control bytes become blanks and its "$" signs start no macro.
    static QString plain(const QString& data);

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
    QString headerstring;
    QString footerstring;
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
    void putLine(const QString& text);
    void putEmptyLines(int count);
    int lastBodyLine() const { return paperlenght - footerlenght - bottommargin; }

    std::vector<Macro> macros_;
    QByteArray bytes_;
};

} // namespace nivar
