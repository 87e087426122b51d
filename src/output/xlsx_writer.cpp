#include "base/picture.h"
#include "base/refusal.h"
#include "base/texts.h"
#include "output/files.h"
#include "output/workbook.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace nivar {
namespace {

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw Refusal(QString("No se pudo crear la hoja de cálculo.\n") + lxw_strerror(error), Icon::Stop);
}

uint8_t borderOf(CellStyle::Line line) {
    constexpr std::array borders{LXW_BORDER_NONE, LXW_BORDER_THIN, LXW_BORDER_MEDIUM, LXW_BORDER_DOUBLE};
    return borders[std::size_t(line)];
}

/// The library takes 0 for "no colour".
lxw_color_t colourOf(unsigned rgb) {
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

/// The built-in date and time formats by their text (ECMA-376, 18.8.30), 0 for any other. The library writes any text
/// as a custom format of its own, which a spreadsheet applies as written: the short date (14) would then show
/// 11-03-26 for 3 November 2026 in every region, where the built-in one takes the order of the reader's region.
int builtInFormat(const QString& text) {
    static const QHash<QString, int> formats{{"mm-dd-yy", 14}, {"d-mmm-yy", 15},   {"d-mmm", 16},
                                             {"mmm-yy", 17},   {"h:mm AM/PM", 18}, {"h:mm:ss AM/PM", 19},
                                             {"h:mm", 20},     {"h:mm:ss", 21},    {"m/d/yy h:mm", 22},
                                             {"mm:ss", 45},    {"[h]:mm:ss", 46},  {"mmss.0", 47}};
    return formats.value(text);
}

void describe(lxw_format* format, const CellStyle& style) {
    constexpr std::array alignments{LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    format_set_font_name(format, style.font.toUtf8());
    format_set_font_size(format, style.size);
    format_set_align(format, alignments[std::size_t(style.align)]);
    if (style.middle)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    format_set_top(format, borderOf(style.top));
    format_set_left(format, borderOf(style.left));
    format_set_bottom(format, borderOf(style.bottom));
    format_set_right(format, borderOf(style.right));
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.underlined)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.wraps)
        format_set_text_wrap(format);
    if (style.unlocked)
        format_set_unlocked(format);
    if (style.colour)
        format_set_font_color(format, colourOf(*style.colour));
    if (style.fill)
        format_set_bg_color(format, colourOf(*style.fill));
    if (const int builtIn = builtInFormat(style.numberFormat))
        format_set_num_format_index(format, builtIn);
    else if (!style.numberFormat.isEmpty())
        format_set_num_format(format, style.numberFormat.toUtf8());
}

/// Whether the text holds at `at` an escape such as "_x000D_", which a spreadsheet reads as the character it names.
bool namesACharacter(const QString& text, qsizetype at) {
    static const QString hex = "0123456789abcdefABCDEF";
    return at + 6 < text.size() && text[at] == u'_' && text[at + 1].toLower() == u'x' && text[at + 6] == u'_' &&
           std::all_of(text.begin() + at + 2, text.begin() + at + 6, [](QChar digit) { return hex.contains(digit); });
}

/// The text with a blank for each character that a workbook's XML may not hold or that a reader would not show as
/// written (`withControlsBlanked`): the control characters, C0 and C1 alike as in the raw jobs and the reports, but the
/// tab and the line break of a wrapped cell (the file would otherwise keep one as an escape such as "_x0001_" for a
/// spreadsheet to give back as the byte); the line and paragraph separators; the noncharacters, U+FFFE and U+FFFF
/// among them; and a half of a surrogate pair without its other half. Any of those would leave a file that is not
/// XML, which readers refuse or open empty, or a cell that shows otherwise than it reads.
QString xmlText(QString typed) {
    QString text = withControlsBlanked(std::move(typed), u' ', u"\t\n");
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            text[at] = u' ';
    }
    return text;
}

/// The text as a spreadsheet reads it back, blanked where the XML of a workbook may not hold it (`xmlText`). An escape
/// that the text holds itself has its underscore escaped ("_x005F_"), so that the spreadsheet shows the seven
/// characters typed, not the character they name. The text is cut at the longest that a cell holds, 32,767
/// characters as the spreadsheet counts them once read back (a character outside the basic plane takes two), and at
/// the 32,767 characters that the library writes at most, where an escape typed takes six more.
QByteArray cellText(const QString& typed) {
    constexpr qsizetype longest = 32767;
    const QString text = xmlText(typed);
    QString written;
    written.reserve(text.size());
    qsizetype read = 0, points = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool escaped = namesACharacter(text, at);
        const bool pair = text[at].isHighSurrogate();
        // An escape is kept up to its last underscore, which may begin another: "_x005F_x0041" reads "_x0041", and
        // is cut whole.
        const qsizetype reads = escaped ? 6 : pair ? 2 : 1, writes = escaped ? 12 : 1;
        if (read + reads > longest || points + writes > longest)
            break;
        read += reads;
        points += writes;
        if (escaped) {
            written += u"_x005F_";
            written += QStringView(text).mid(at + 1, 5);
            at += 5;
        } else {
            written += text[at];
            if (pair)
                written += text[++at];
        }
    }
    return written.toUtf8();
}

bool hasTime(const Value& value) {
    return value.type() == Value::Type::DateTime && value.dateTime().time() != QTime(0, 0);
}

/// About how many characters the value takes on the screen.
double charactersOf(const Value& value, const CellStyle& style) {
    qsizetype length = value.text().size();
    if (value.isTemporal())
        length = hasTime(value) ? 19 : 10;
    else if (value.isNumeric() && style.numberFormat.contains('0'))
        length = amountText(value.number(), int(style.numberFormat.section('.', 1).count('0'))).size();
    return double(length) * style.size / 10 * (style.bold ? 1.15 : 1.05);
}

} // namespace

/// Writes one sheet into an open file.
class XlsxWriter {
public:
    XlsxWriter(lxw_workbook* book, const Worksheet& sheet, int number) : book_(book), sheet_(sheet) {
        static const QRegularExpression forbidden(R"([\[\]:*?/\\'])");
        const QByteArray name =
            xmlText(withoutFormatCharacters(sheet.name).replace(forbidden, " ").left(31)).trimmed().toUtf8();
        const bool usable = !name.isEmpty() && workbook_validate_sheet_name(book, name) == LXW_NO_ERROR;
        page_ = workbook_add_worksheet(book, usable ? name : "Hoja" + QByteArray::number(number));
        check(page_ ? LXW_NO_ERROR : LXW_ERROR_SHEETNAME_ALREADY_USED);
    }

    void write() {
        for (const CellRange& range : sheet_.merges_) {
            check(worksheet_merge_range(page_, range.top - 1, range.left - 1, range.bottom - 1, range.right - 1, "",
                                        formatOf({})));
        }
        for (lxw_row_t row = 0; row < sheet_.rows_.size(); ++row) {
            for (lxw_col_t column = 0; column < sheet_.rows_[row].size(); ++column)
                check(writeCell(row, column, sheet_.rows_[row][column]));
        }
        for (const auto& [column, width] : sheet_.widths_)
            check(worksheet_set_column(page_, column - 1, column - 1, width, nullptr));
        for (const auto& [column, from] : sheet_.fitted_)
            check(worksheet_set_column(page_, column - 1, column - 1, fittedWidth(column, from), nullptr));
        for (const Worksheet::Picture& picture : sheet_.pictures_)
            insert(picture);
        if (sheet_.landscape)
            worksheet_set_landscape(page_);
        if (const auto& password = sheet_.protection)
            worksheet_protect(page_, password->isEmpty() ? nullptr : password->toUtf8().constData(), nullptr);
    }

private:
    lxw_format* formatOf(const Worksheet::Cell& cell) {
        const char* asDate = hasTime(cell.value) ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy";
        const QString implied = cell.value.isTemporal() ? asDate : QString();
        lxw_format*& format = formats_[{cell.style, implied}];
        if (!format) {
            CellStyle style = sheet_.styles_[cell.style];
            if (style.numberFormat.isEmpty())
                style.numberFormat = implied;
            describe(format = workbook_add_format(book_), style);
        }
        return format;
    }

    lxw_error writeCell(lxw_row_t row, lxw_col_t column, const Worksheet::Cell& cell) {
        const Value& value = cell.value;
        lxw_format* format = formatOf(cell);
        if (!cell.formula.isEmpty())
            return worksheet_write_formula_num(page_, row, column, cell.formula.toUtf8(), format,
                                               value.number().toDouble());
        if (value.isNumeric())
            return worksheet_write_number(page_, row, column, value.number().toDouble(), format);
        if (value.isTemporal()) {
            const QDate day = value.date();
            const QTime time = hasTime(value) ? value.dateTime().time() : QTime(0, 0);
            lxw_datetime moment{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
            return worksheet_write_datetime(page_, row, column, &moment, format);
        }
        if (value.type() == Value::Type::Logical)
            return worksheet_write_boolean(page_, row, column, value.yes(), format);
        if (!value.text().isEmpty())
            return worksheet_write_string(page_, row, column, cellText(value.text()), format);
        return cell.style == 0 ? LXW_NO_ERROR : worksheet_write_blank(page_, row, column, format);
    }

    double fittedWidth(int column, int from) const {
        QSet<int> merged;
        for (const CellRange& range : sheet_.merges_) {
            if (range.left == column && range.right > column)
                merged += range.top;
        }
        double widest = 0;
        for (int row = from; row <= std::ssize(sheet_.rows_); ++row) {
            if (!merged.contains(row))
                widest = std::max(widest, charactersOf(sheet_.value(row, column), sheet_.styleAt(row, column)));
        }
        return std::clamp(widest + 2, 4.0, 80.0);
    }

    /// As PNG, whatever the file's format; a file that is no picture is left out.
    void insert(const Worksheet::Picture& picture) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!picture.path.isEmpty() && QImage(picture.path).save(&buffer, "PNG")) {
            check(worksheet_insert_image_buffer(page_, picture.row - 1, picture.column - 1,
                                                reinterpret_cast<const unsigned char*>(png.constData()), png.size()));
        }
    }

    lxw_workbook* book_;
    const Worksheet& sheet_;
    lxw_worksheet* page_;
    std::map<std::pair<int, QString>, lxw_format*> formats_;
};

void Workbook::save(const QString& path) const {
    const QTemporaryDir folder;
    check(folder.isValid() ? LXW_NO_ERROR : LXW_ERROR_CREATING_TMPFILE);
    QFile draft(folder.filePath("draft.xlsx"));
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> book(workbook_new(QFile::encodeName(draft.fileName())),
                                                                     lxw_workbook_free);
    for (int number = 1; number <= sheetCount(); ++number)
        XlsxWriter(book.get(), sheet(number), number).write();
    check(workbook_close(book.release()));
    writeFile(path, [&](QIODevice& file) {
        return draft.open(QFile::ReadOnly) && file.write(draft.readAll()) == draft.size();
    });
}

} // namespace nivar
