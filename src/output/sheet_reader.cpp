#include "output/sheet_reader.h"

#include "base/refusal.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <set>

namespace nivar {
namespace {

const Value none;

Refusal unreadable(const QString& path) {
    return Refusal(Message("No fue posible leer el archivo " + path + ".", Icon::Stop));
}

/// A number as the sheet stores it, a binary fraction, read back as the shortest decimal that gives it.
Value numberOf(double number) {
    return Decimal::parse(QString::number(number, 'g', 15)).value_or(Decimal());
}

/// A workbook's serial day count, from 1899-12-30, with the time of day as its fraction.
Value momentOf(double serial) {
    const qint64 milliseconds = qRound64(serial * 86'400'000.0);
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(milliseconds);
}

Value momentOfText(const char* text) {
    const QString written = QString::fromUtf8(text);
    if (const QDateTime moment = QDateTime::fromString(written, "yyyy-MM-dd HH:mm:ss"); moment.isValid())
        return moment;
    if (const QDate day = QDate::fromString(written, "yyyy-MM-dd"); day.isValid())
        return QDateTime(day, QTime(0, 0));
    return written;
}

Sheet readXls(const QString& path) {
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    // FreeXL wants its handle closed even after a failure.
    const auto close = qScopeGuard([&] { freexl_close(handle); });
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (opened != FREEXL_OK || freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw unreadable(path);
    Sheet sheet;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                throw unreadable(path);
            switch (value.type) {
            case FREEXL_CELL_INT:
                sheet.set(int(row) + 1, column + 1, Decimal(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                sheet.set(int(row) + 1, column + 1, numberOf(value.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                sheet.set(int(row) + 1, column + 1, QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                sheet.set(int(row) + 1, column + 1, momentOfText(value.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    return sheet;
}

/// The parts of an ".xlsx" file, which is a zip archive of XML documents.
class Package {
public:
    explicit Package(const QString& path) : path_(path) {
        int error = 0;
        archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!archive_)
            throw unreadable(path);
    }
    ~Package() { zip_discard(archive_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    /// Empty when the part is missing and not required.
    QByteArray part(const QString& name, bool required = true) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, name.toUtf8().constData(), 0, &stat) != 0) {
            if (required)
                throw unreadable(path_);
            return {};
        }
        zip_file_t* file = zip_fopen(archive_, name.toUtf8().constData(), 0);
        if (!file)
            throw unreadable(path_);
        QByteArray bytes(qsizetype(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size))
            throw unreadable(path_);
        return bytes;
    }

private:
    QString path_;
    zip_t* archive_ = nullptr;
};

/// The path of the workbook's first sheet inside the package.
QString firstSheetPath(const Package& package) {
    QXmlStreamReader workbook(package.part("xl/workbook.xml"));
    QString id;
    while (id.isEmpty() && !workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet")
            id = workbook.attributes().value("r:id").toString();
    }
    QXmlStreamReader relations(package.part("xl/_rels/workbook.xml.rels"));
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == u"Relationship" &&
            relations.attributes().value("Id") == id) {
            const QString target = relations.attributes().value("Target").toString();
            return target.startsWith('/') ? target.mid(1) : "xl/" + target;
        }
    }
    return "xl/worksheets/sheet1.xml";
}

/// The text of an element, its runs of formatted text joined.
QString textOf(QXmlStreamReader& xml, QStringView element) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
    }
    return text;
}

QStringList sharedStrings(const Package& package) {
    QStringList strings;
    QXmlStreamReader xml(package.part("xl/sharedStrings.xml", false));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings += textOf(xml, u"si");
    }
    return strings;
}

/// Whether a number format shows a date: the built-in ones of days and times, or a code of day, month or year.
bool showsDate(int format, const QString& code) {
    if ((format >= 14 && format <= 22) || (format >= 45 && format <= 47))
        return true;
    QString bare = code;
    bare.remove(QRegularExpression(R"("[^"]*"|\[[^\]]*\]|\\.)"));
    return bare.contains(QRegularExpression("[dmyhs]", QRegularExpression::CaseInsensitiveOption));
}

/// For each cell style, whether its number format is a date.
std::vector<bool> dateStyles(const Package& package) {
    std::map<int, QString> codes;
    std::vector<bool> dates;
    QXmlStreamReader xml(package.part("xl/styles.xml", false));
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            codes[xml.attributes().value("numFmtId").toInt()] = xml.attributes().value("formatCode").toString();
        else if (xml.name() == u"cellXfs")
            inCellFormats = xml.isStartElement();
        else if (inCellFormats && xml.isStartElement() && xml.name() == u"xf") {
            const int format = xml.attributes().value("numFmtId").toInt();
            dates.push_back(showsDate(format, codes.contains(format) ? codes[format] : QString()));
        }
    }
    return dates;
}

/// "C12" as row 12, column 3.
std::pair<int, int> positionOf(QStringView reference) {
    int column = 0;
    qsizetype at = 0;
    for (; at < reference.size() && reference[at].isLetter(); ++at)
        column = column * 26 + (reference[at].toUpper().unicode() - 'A' + 1);
    return {reference.mid(at).toInt(), column};
}

Sheet readXlsx(const QString& path) {
    const Package package(path);
    const QStringList strings = sharedStrings(package);
    const std::vector<bool> dates = dateStyles(package);
    QXmlStreamReader xml(package.part(firstSheetPath(package)));
    Sheet sheet;
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const int numbered = xml.attributes().value("r").toInt();
            row = numbered > 0 ? numbered : row + 1;
            column = 0;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            const auto [givenRow, givenColumn] = positionOf(attributes.value("r"));
            column = givenColumn > 0 ? givenColumn : column + 1;
            const QString type = attributes.value("t").toString();
            const qsizetype style = attributes.value("s").toInt();
            QString stored;
            QString inline_;
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == u"c")) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    stored = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"is")
                    inline_ = textOf(xml, u"is");
            }
            const int at = givenRow > 0 ? givenRow : row;
            if (type == u"s")
                sheet.set(at, column, strings.value(stored.toInt()));
            else if (type == u"inlineStr")
                sheet.set(at, column, inline_);
            else if (type == u"str" || type == u"e")
                sheet.set(at, column, stored);
            else if (type == u"b")
                sheet.set(at, column, stored == u"1");
            else if (type == u"d")
                sheet.set(at, column, QDateTime::fromString(stored, Qt::ISODate));
            else if (!stored.isEmpty()) {
                const double number = stored.toDouble();
                const bool isDate = style >= 0 && style < qsizetype(dates.size()) && dates[size_t(style)];
                sheet.set(at, column, isDate ? momentOf(number) : numberOf(number));
            }
        }
    }
    if (xml.hasError())
        throw unreadable(path);
    return sheet;
}

} // namespace

const Value& Sheet::cell(int row, int column) const {
    if (row < 1 || row > rowCount() || column < 1 || column > int(rows_[size_t(row - 1)].size()))
        return none;
    return rows_[size_t(row - 1)][size_t(column - 1)];
}

void Sheet::set(int row, int column, Value value) {
    if (row < 1 || column < 1)
        return;
    if (rowCount() < row)
        rows_.resize(size_t(row));
    std::vector<Value>& cells = rows_[size_t(row - 1)];
    if (int(cells.size()) < column)
        cells.resize(size_t(column));
    cells[size_t(column - 1)] = std::move(value);
    columns_ = std::max(columns_, column);
}

Sheet readFirstSheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(path);
    const QByteArray start = file.read(4);
    file.close();
    // A zip archive begins "PK"; the older workbooks are compound documents.
    if (start.startsWith("PK"))
        return readXlsx(path);
    if (start.startsWith("\xD0\xCF\x11\xE0"))
        return readXls(path);
    throw unreadable(path);
}

} // namespace nivar
