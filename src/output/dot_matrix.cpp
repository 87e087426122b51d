#include "output/dot_matrix.h"

#include "base/dates.h"
#include "output/files.h"
#include "output/raw_printer.h"

namespace nivar {
namespace {

constexpr const char* lineBreak = "\r\n";
/// Stands for a "$" of plain data while the macros are expanded.
constexpr QChar plainDollar(0xE024);

QString macroName(const QString& name) {
    const QString upper = name.toUpper();
    return (upper.startsWith('$') ? "" : "$") + upper + (upper.endsWith('$') ? "" : "$");
}

int linesOf(const QString& text) {
    return 1 + int(text.count(lineBreak));
}

} // namespace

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

void cdosprint::clear() {
    bytes_ = startconfstring;
    npl = 0;
    pageno = 1;
}

void cdosprint::write(const QString& text) {
    bytes_ += windows1252(expandmacros(text));
    npl += int(text.count("$CRLF$"));
}

void cdosprint::writeln(const QString& text) {
    if (npl == 0)
        startPage();
    putLine(text);
    npl += linesOf(text);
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
    ++pageno;
}

void cdosprint::startPage() {
    bytes_ += newpageconfstring;
    putEmptyLines(topmargin);
    npl = topmargin;
    if (!headerstring.isEmpty()) {
        putLine(headerstring);
        npl += linesOf(headerstring);
    }
    if (onnewpage)
        onnewpage();
}

void cdosprint::putLine(const QString& text) {
    bytes_ += lineBreak + QByteArray(leftmargin, ' ') + windows1252(expandmacros(text));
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

void cdosprint::setmacro(const QString& name, const QString& value) {
    if (const auto macro = std::ranges::find(macros_, macroName(name), &Macro::name); macro != macros_.end())
        macro->value = value;
}

QString cdosprint::getmacro(const QString& name) const {
    const auto macro = std::ranges::find(macros_, macroName(name), &Macro::name);
    return macro == macros_.end() ? QString() : macro->value;
}

QString cdosprint::expandmacros(QString text) {
    setmacro("$PAGENO$", QString::number(pageno));
    for (const Macro& macro : macros_)
        text.replace(macro.name, macro.value);
    return text.replace(plainDollar, '$');
}

QString cdosprint::plain(const QString& data) {
    QString text = data;
    for (QChar& character : text) {
        if (character == '$')
            character = plainDollar;
        else if (character.unicode() < 32 || character.unicode() == 127)
            character = ' ';
    }
    return text;
}

} // namespace nivar
