#include "output/sheet_reader.h"

#include "base/refusal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>
#include <memory>
#include <set>

namespace nivar {
namespace {

const Value none;

Refusal unreadable(const QString& path) {
    return Refusal(Message("No fue posible leer el archivo " + path + ".", Icon::Stop));
}

/// A number as the sheet stores it, a binary fraction, read back as the shortest decimal that gives it; a value that is
/// no finite number stays the text stored, for the import's rule to refuse rather than to read as 0.
Value numberOf(double number, const QString& stored) {
    if (!std::isfinite(number))
        return stored;
    const std::optional<Decimal> decimal = Decimal::parse(QString::number(number, 'g', 15));
    return decimal ? Value(*decimal) : Value(stored);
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

const char* const tooManyXlsCells = "la hoja declara más celdas de las que se pueden leer.";

/// Why FreeXL could not read a file. It sizes the sheet's cells from the dimensions that the sheet declares, and when
/// they do not fit in memory it answers a file opened without its handle.
QString xlsFailure(int code) {
    if (code == FREEXL_INSUFFICIENT_MEMORY || code == FREEXL_NULL_HANDLE)
        return tooManyXlsCells;
    return "el archivo .xls está incompleto o dañado (" + QString::number(code) + ").";
}

Sheet readXls(const QString& path) {
    // FreeXL reads the whole file and sizes its cells from the dimensions that the sheet declares.
    if (QFileInfo(path).size() > maxPartSize)
        throw invalidWorkbook("el archivo .xls pasa de " + QString::number(maxPartSize >> 20) + " MB.");
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    // FreeXL wants its handle closed even after a failure.
    const auto close = qScopeGuard([&] { freexl_close(handle); });
    if (opened != FREEXL_OK)
        throw invalidWorkbook(xlsFailure(opened));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int selected = freexl_select_active_worksheet(handle, 0); selected != FREEXL_OK)
        throw invalidWorkbook(xlsFailure(selected));
    if (const int measured = freexl_worksheet_dimensions(handle, &rows, &columns); measured != FREEXL_OK)
        throw invalidWorkbook(xlsFailure(measured));
    if (rows > unsigned(Sheet::maxRows) || qint64(rows) * columns > Sheet::maxCells)
        throw invalidWorkbook(tooManyXlsCells);
    Sheet sheet;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (const int read = freexl_get_cell_value(handle, row, column, &value); read != FREEXL_OK)
                throw invalidWorkbook(xlsFailure(read));
            switch (value.type) {
            case FREEXL_CELL_INT:
                sheet.set(int(row) + 1, column + 1, Decimal(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                sheet.set(int(row) + 1, column + 1,
                          numberOf(value.value.double_value, QString::number(value.value.double_value, 'g', 15)));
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

/// One part of an ".xlsx" file, inflated as it is read. It stops with an error once it passes `maxPartSize` or
/// inflates more than `maxInflation` times its stored size, and `failure` then says why.
class PartStream : public QIODevice {
public:
    PartStream(zip_file_t* file, QString name, qint64 stored)
        : file_(file), name_(std::move(name)), stored_(std::max<qint64>(stored, 1)) {
        open(QIODevice::ReadOnly);
    }
    ~PartStream() override { zip_fclose(file_); }
    PartStream(const PartStream&) = delete;
    PartStream& operator=(const PartStream&) = delete;

    bool isSequential() const override { return true; }
    /// Empty while the part reads whole.
    const QString& failure() const { return failure_; }

protected:
    qint64 readData(char* data, qint64 most) override {
        if (!failure_.isEmpty())
            return -1;
        const zip_int64_t read = zip_fread(file_, data, zip_uint64_t(most));
        if (read < 0) {
            failure_ = "la parte " + name_ + " está incompleta o dañada.";
            return -1;
        }
        inflated_ += read;
        if (inflated_ > maxPartSize)
            failure_ = "la parte " + name_ + " se descomprime en más de " + QString::number(maxPartSize >> 20) + " MB.";
        else if (inflated_ > (1 << 20) && inflated_ > stored_ * maxInflation)
            failure_ = "la parte " + name_ + " se descomprime en más de " + QString::number(maxInflation) +
                       " veces su tamaño.";
        return failure_.isEmpty() ? read : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    QString name_;
    qint64 stored_;
    qint64 inflated_ = 0;
    QString failure_;
};

/// The parts of an ".xlsx" file, which is a zip archive of XML documents.
class Package {
public:
    explicit Package(const QString& path) {
        int error = 0;
        archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!archive_)
            throw invalidWorkbook("el archivo comprimido está incompleto o dañado.");
    }
    ~Package() { zip_discard(archive_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    /// Null when the part is missing and not required.
    std::unique_ptr<PartStream> part(const QString& name, bool required = true) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, name.toUtf8().constData(), 0, &stat) != 0) {
            if (required)
                throw invalidWorkbook("le falta la parte " + name + ".");
            return nullptr;
        }
        zip_file_t* file = zip_fopen_index(archive_, stat.index, 0);
        if (!file)
            throw invalidWorkbook("la parte " + name + " está incompleta o dañada.");
        const qint64 stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
        return std::make_unique<PartStream>(file, name, stored);
    }

private:
    zip_t* archive_ = nullptr;
};

/// An XML part read as a stream, which refuses the file for what stopped it: the part's own limits, or XML that is
/// not well formed. A missing part that is not required reads as an empty document.
class PartReader : public QXmlStreamReader {
public:
    PartReader(const Package& package, const QString& name, bool required = true)
        : part_(package.part(name, required)), name_(name) {
        if (part_)
            setDevice(part_.get());
    }
    bool present() const { return part_ != nullptr; }

    /// Throws when the part did not read whole.
    void check() const {
        if (part_ && !part_->failure().isEmpty())
            throw invalidWorkbook(part_->failure());
        if (hasError())
            throw invalidWorkbook("la parte " + name_ + " no es XML válido (línea " + QString::number(lineNumber()) +
                                  ").");
    }

private:
    std::unique_ptr<PartStream> part_;
    QString name_;
};

/// The path of the workbook's first sheet inside the package.
QString firstSheetPath(const Package& package) {
    PartReader workbook(package, "xl/workbook.xml");
    QString id;
    while (id.isEmpty() && !workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet")
            id = workbook.attributes().value("r:id").toString();
    }
    if (id.isEmpty())
        workbook.check();
    PartReader relations(package, "xl/_rels/workbook.xml.rels");
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == u"Relationship" &&
            relations.attributes().value("Id") == id) {
            const QString target = relations.attributes().value("Target").toString();
            return target.startsWith('/') ? target.mid(1) : "xl/" + target;
        }
    }
    relations.check();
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
    PartReader xml(package, "xl/sharedStrings.xml", false);
    while (xml.present() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings += textOf(xml, u"si");
    }
    xml.check();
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
    PartReader xml(package, "xl/styles.xml", false);
    bool inCellFormats = false;
    while (xml.present() && !xml.atEnd()) {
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
    xml.check();
    return dates;
}

/// A row number as the file writes it; 0 when it writes none. Refuses one past the last row.
int rowNumberOf(QStringView written) {
    if (written.isEmpty())
        return 0;
    bool valid = false;
    const qlonglong row = written.toLongLong(&valid);
    if (!valid || row < 1 || row > Sheet::maxRows)
        throw invalidWorkbook("la fila " + written.toString() + " no está entre 1 y " +
                              QString::number(Sheet::maxRows) + ".");
    return int(row);
}

/// "C12" as row 12, column 3; a part that the reference lacks is 0. Refuses a row or column past the last.
std::pair<int, int> positionOf(QStringView reference) {
    int column = 0;
    qsizetype at = 0;
    for (; at < reference.size() && reference[at].isLetter(); ++at) {
        const int letter = reference[at].toUpper().unicode() - 'A' + 1;
        if (letter < 1 || letter > 26 || column > Sheet::maxColumns)
            break;
        column = column * 26 + letter;
    }
    if ((at < reference.size() && reference[at].isLetter()) || column > Sheet::maxColumns)
        throw invalidWorkbook("la celda " + reference.toString() + " está más allá de la columna XFD.");
    return {rowNumberOf(reference.mid(at)), column};
}

Sheet readXlsx(const QString& path) {
    const Package package(path);
    const QStringList strings = sharedStrings(package);
    const std::vector<bool> dates = dateStyles(package);
    PartReader xml(package, firstSheetPath(package));
    Sheet sheet;
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const int numbered = rowNumberOf(xml.attributes().value("r"));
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
                bool isNumber = false;
                const double number = stored.trimmed().toDouble(&isNumber);
                const bool isDate = style >= 0 && style < qsizetype(dates.size()) && dates[size_t(style)];
                if (!isNumber || !std::isfinite(number))
                    sheet.set(at, column, stored);
                else
                    sheet.set(at, column, isDate ? momentOf(number) : numberOf(number, stored));
            }
        }
    }
    xml.check();
    return sheet;
}

} // namespace

Refusal invalidWorkbook(const QString& why) {
    return Refusal(Message("El archivo no es un libro de cálculo válido: " + why, Icon::Stop));
}

const Value& Sheet::cell(int row, int column) const {
    if (row < 1 || row > rowCount() || column < 1 || column > int(rows_[size_t(row - 1)].size()))
        return none;
    return rows_[size_t(row - 1)][size_t(column - 1)];
}

void Sheet::set(int row, int column, Value value) {
    if (row < 1 || column < 1)
        return;
    if (row > maxRows)
        throw invalidWorkbook("la fila " + QString::number(row) + " no está entre 1 y " + QString::number(maxRows) +
                              ".");
    if (column > maxColumns)
        throw invalidWorkbook("la columna " + QString::number(column) + " está más allá de la columna XFD.");
    if (qint64(std::max(row, rowCount())) * std::max(column, columns_) > maxCells)
        throw invalidWorkbook("la hoja abarca más de " + QString::number(maxCells) + " celdas.");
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
    throw invalidWorkbook("su contenido no es el de un archivo .xls ni .xlsx.");
}

QString columnName(int column) {
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

namespace {

bool numeric(const Value& cell) {
    return cell.type() == Value::Type::Number || cell.type() == Value::Type::Integer;
}

/// A cell as it is written, for a refusal.
QString shown(const Value& cell) {
    return numeric(cell) ? cell.number().toString() : '"' + cell.text() + '"';
}

/// The value of a cell under its rule; throws the reason, without the cell's place, when it does not read.
Value readCell(const Value& cell, const ImportColumn& rule) {
    if (rule.rule == ImportColumn::Rule::Number) {
        std::optional<Decimal> number;
        if (cell.isNull())
            number = Decimal();
        else if (numeric(cell))
            number = cell.number();
        else if (cell.type() == Value::Type::Text)
            number = cell.text().trimmed().isEmpty() ? std::optional(Decimal()) : Decimal::parse(cell.text().trimmed());
        if (!number)
            throw std::invalid_argument((shown(cell) + " no es un número.").toStdString());
        if (*number < 0 && !rule.negative)
            throw std::invalid_argument((shown(cell) + " es negativo.").toStdString());
        if (!NumericColumn{rule.digits, rule.decimals}.holds(*number))
            throw std::invalid_argument(
                (shown(cell) + " tiene más de " + QString::number(rule.digits) + " cifras enteras.").toStdString());
        if (rule.exact && *number != number->rounded(rule.decimals))
            throw std::invalid_argument(
                (shown(cell) + " tiene más de " + QString::number(rule.decimals) + " decimales.").toStdString());
        return number->rounded(rule.decimals);
    }
    QString text;
    if (numeric(cell)) {
        if (rule.rule == ImportColumn::Rule::Code && cell.number() != cell.number().rounded(0))
            throw std::invalid_argument((shown(cell) + " no es un código.").toStdString());
        text = cell.number().toString();
    } else if (!cell.isNull()) {
        text = cell.text().trimmed();
    }
    if (text.size() > rule.width)
        throw std::invalid_argument(
            (shown(cell) + " tiene más de " + QString::number(rule.width) + " caracteres.").toStdString());
    return rule.padded && !text.isEmpty() ? text.rightJustified(rule.width, '0') : text;
}

} // namespace

std::vector<SheetRow> readColumns(const Sheet& sheet, const std::vector<ImportColumn>& columns,
                                  const std::function<bool(int row)>& counts) {
    std::vector<SheetRow> rows;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        if (counts && !counts(row))
            continue;
        SheetRow read{.row = row, .cells = {}};
        for (const ImportColumn& column : columns) {
            try {
                read.cells.push_back(readCell(sheet.cell(row, column.column), column));
            } catch (const std::invalid_argument& why) {
                throw Refusal(stop("La fila " + QString::number(row) + ", columna " + columnName(column.column) +
                                   ", no se puede importar: " + QString::fromStdString(why.what())));
            }
        }
        rows.push_back(std::move(read));
    }
    return rows;
}

} // namespace nivar
