/*
 * Builds a paged text document as raw printer bytes, tracking the line and page reached. writeln()
 * opens a page when npl is 0 and closes it through eject() once the body is full, while write()
 * only appends. Text and commands take separate routes in bytesOf(), and only commands pass
 * through the macro table.
 */
#include "output/dot_matrix.h"

#include "base/dates.h"
#include "output/files.h"
#include "output/raw_printer.h"

namespace nivar {
namespace {

constexpr const char* lineBreak = "\r\n";

// "bon", "$bon" and "$BON$" all become "$BON$".
QString macroName(const QString& name) {
    const QString upper = name.toUpper();
    return (upper.startsWith('$') ? "" : "$") + upper + (upper.endsWith('$') ? "" : "$");
}

} // namespace

void DotText::add(bool commands, const QString& text) {
    if (text.isEmpty())
        return;
    // Neighbouring pieces of one kind are joined, so a macro split over two command pieces is
    // still found whole.
    if (!pieces_.empty() && pieces_.back().commands == commands)
        pieces_.back().text += text;
    else
        pieces_.push_back({commands, text});
}

DotText& DotText::operator+=(const DotText& more) {
    for (const Piece& piece : more.pieces_)
        add(piece.commands, piece.text);
    return *this;
}

cdosprint::cdosprint(const QDateTime& now)
    : macros_{{"$PAGENO$", "1"},
              {"$DATE$", dateText(now.date())},
              {"$TIME$", now.toString("HH:mm:ss")},
              {"$DATETIME$", dateTimeText(now)},
              {"$BON$", "\033G"},
              {"$BOFF$", "\033H"},
              {"$CON$", "\017"},
              {"$COFF$", "\022"},
              {"$C10$", "\033P"},
              {"$C12$", "\033M"},
              {"$CRLF$", lineBreak},
              {"$TAB$", "     "},
              {"$HON$", "\033w1"},
              {"$HOFF$", "\033w0"},
              {"$H1ON$", "\016"},
              {"$H1OFF$", "\024"}} {}

// Only the contents and the position start anew; macros, margins, header and footer stay as they
// were set.
void cdosprint::clear() {
    bytes_ = startconfstring;
    npl = 0;
    pageno = 1;
}

// Counts only the breaks that commands bring in, since those in texts are blanked. The caller's
// own line break is not included.
QByteArray cdosprint::bytesOf(const DotText& text, int* breaks) {
    QByteArray bytes;
    for (const DotText::Piece& piece : text.pieces()) {
        if (!piece.commands) {
            bytes += windows1252(blankedControls(piece.text));
            continue;
        }
        const QString expanded = expandmacros(piece.text);
        if (breaks)
            *breaks += int(expanded.count(lineBreak));
        bytes += windows1252(expanded);
    }
    return bytes;
}

void cdosprint::write(const DotText& text) {
    bytes_ += bytesOf(text, &npl);
}

void cdosprint::writeln(const DotText& text) {
    if (npl == 0)
        startPage();
    putLine(text, &npl);
    ++npl;
    // With paperlenght 66, footerlenght 3 and bottommargin 3 the last body line is 60, so the page
    // ends when npl reaches 61.
    if (npl > lastBodyLine())
        eject();
}

void cdosprint::eject(bool formFeed) {
    if (!footerstring.isEmpty()) {
        putEmptyLines(lastBodyLine() - npl + 1);
        putLine(footerstring);
    }
    if (formFeed)
        bytes_ += '\f';
    npl = 0;
    // Raised after the footer is written, so "$PAGENO$" there still gives the page being closed.
    // The next page opens only with the next writeln().
    ++pageno;
}

void cdosprint::startPage() {
    bytes_ += newpageconfstring;
    putEmptyLines(topmargin);
    npl = topmargin;
    if (!headerstring.isEmpty()) {
        putLine(headerstring, &npl);
        ++npl;
    }
    // npl already counts the top margin and header here, so when either is present, lines written
    // by the callback continue this page.
    if (onnewpage)
        onnewpage();
}

// The left margin applies once, after the leading break; lines that "$CRLF$" opens inside the text
// start without it.
void cdosprint::putLine(const DotText& text, int* breaks) {
    bytes_ += lineBreak + QByteArray(leftmargin, ' ') + bytesOf(text, breaks);
}

void cdosprint::putEmptyLines(int count) {
    bytes_ += QByteArray(lineBreak).repeated(count);
}

bool cdosprint::print(Spooler& spooler, const QString& printer) const {
    return printRaw(spooler, printer, startconfstring + bytes_);
}

void cdosprint::addmacro(const QString& name, const QString& value) {
    macros_.push_back({macroName(name), value});
}

// An unknown name is ignored, not added.
void cdosprint::setmacro(const QString& name, const QString& value) {
    if (const auto macro = std::ranges::find(macros_, macroName(name), &Macro::name); macro != macros_.end())
        macro->value = value;
}

QString cdosprint::getmacro(const QString& name) const {
    const auto macro = std::ranges::find(macros_, macroName(name), &Macro::name);
    return macro == macros_.end() ? QString() : macro->value;
}

QString cdosprint::expandmacros(QString commands) {
    setmacro("$PAGENO$", QString::number(pageno));
    // Macros are replaced in list order, so a value naming a later macro is expanded too, but one
    // naming an earlier macro stays as written. Of two entries with one name, the first counts.
    for (const Macro& macro : macros_)
        commands.replace(macro.name, macro.value);
    return commands;
}

} // namespace nivar
