/*
 * Moves the dBase files of an earlier restaurant system into the database in two steps for each
 * kind of data. A load function finds its files in the chosen folder, reads them through readDbf,
 * refuses values that the target columns cannot hold and returns tables, with proposed unit and
 * warehouse matchings where they apply, writing nothing. The matching update function takes those
 * tables back as its argument, writes them inside one transaction and shows its notices after the
 * commit. Ingredients are stored only against recipes and products already in the database, so
 * supplies have to be updated before recipes. Refusals pass through refuseIf, which ends the whole
 * step, while lesser problems become lines in a list of records not kept.
 */
#include "restaurant/legacy_import.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/counters.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "stock/stock_posting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <shapefil.h>

namespace nivar {
namespace {

const char* const caption = "Importación de datos";

// Used for a file or a value that stops the import; the "nothing to update" refusals build theirs
// with stop and the import's own caption.
Message failure(const QString& text) {
    return {text, Icon::Stop, "Mensaje"};
}

/// What a numeric field of the earlier system's files holds: digits with at most one point, after a minus for a
/// negative number, between the blanks that dBase pads it with. Exponents, signs of plus, commas and blanks between
/// the digits are no number.
bool dbaseNumber(const QString& text) {
    // Both alternatives need a digit, so "5.", ".5" and "-3.25" match while ".", "-" and "1e3" do
    // not. The expression is compiled once, since it runs for each numeric field read.
    static const QRegularExpression number(R"(^-?(\d+\.?\d*|\.\d+)$)");
    return number.match(text).hasMatch();
}

/// The number in a numeric field of the record, 0 when it is blank; a field that holds no number refuses the import,
/// naming the record, "El registro … de FILE".
Decimal numberIn(const Row& row, const QString& column, const QString& record) {
    const QString text = row.text(column).trimmed();
    // A blank field counts as zero here, so a caller for whom zero is wrong must test for it, as
    // loadRecipes does with an ingredient's quantity.
    if (text.isEmpty())
        return {};
    // The pattern is tested before parsing, so which notations get in is decided here and not by
    // whatever else Decimal::parse may accept.
    const std::optional<Decimal> number = dbaseNumber(text) ? Decimal::parse(text) : std::nullopt;
    refuseIf(!number,
             failure(record + " tiene en el campo " + column + " el valor \"" + text + "\", que no es un número."));
    // The dereference relies on refuseIf leaving the function when there is no number.
    return *number;
}

/// The narrowest of the numeric columns, each "table.column", that a number goes to, as the schema declares them: the
/// fewest figures before the point and the fewest after it. A column of no declared size limits nothing.
std::optional<NumericColumn> narrowest(Session& session, const QStringList& columns) {
    std::optional<NumericColumn> narrowest;
    for (const QString& column : columns) {
        const std::optional<ColumnInfo> info =
            session.catalogue.column(column.section('.', 0, 0), column.section('.', 1));
        // The names come from this code and not from the imported files, so a missing column is a
        // mismatch between program and schema: it is thrown as a logic error instead of a refusal
        // about a record.
        if (!info)
            throw std::logic_error(("No column " + column).toStdString());
        // When no column in the list has a declared size the result stays empty, and the range
        // checks that use it are skipped.
        if (info->length <= 0)
            continue;
        // The declared length counts the decimals too: a length of 12 with 2 decimals leaves 10
        // figures before the point.
        const NumericColumn declared{info->length - info->decimals, info->decimals};
        // The two minimums are taken apart, so the result may equal none of the columns: 10
        // figures with 2 decimals and 8 figures with 4 decimals give 8 figures with 2 decimals,
        // which fits both.
        narrowest = narrowest ? NumericColumn{std::min(narrowest->digits, declared.digits),
                                              std::min(narrowest->decimals, declared.decimals)}
                              : declared;
    }
    return narrowest;
}

/// The start of a refusal of a field's value: "El registro … de FILE tiene en el campo FIELD el valor "TEXT"".
QString fieldValue(const Row& row, const QString& field, const QString& record) {
    return record + " tiene en el campo " + field + " el valor \"" + row.text(field).trimmed() + "\"";
}

/// Refuses a number that one of the columns it goes to cannot hold, naming the record and its field: one past its
/// figures, or one with more decimals than it keeps, which a form's box does not take either.
void refuseBeyond(Decimal number, const std::optional<NumericColumn>& column, const Row& row, const QString& field,
                  const QString& record) {
    if (!column)
        return;
    refuseIf(!column->holds(number),
             failure(fieldValue(row, field, record) + ", que excede el máximo permitido (" + column->largest() + ")."));
    // Rounding to the column's decimals must leave the number as it was. With 2 decimals 1.25
    // passes and 1.255 is refused, so a value is not silently changed on its way into the
    // database.
    refuseIf(number.rounded(column->decimals) != number,
             failure(fieldValue(row, field, record) + ", que tiene más de " + QString::number(column->decimals) +
                     " decimales."));
}

/// Refuses a negative margin, increment or price, as their forms do, naming the record and its field.
void refuseNegative(Decimal number, const Row& row, const QString& field, const QString& record) {
    refuseIf(number < 0, failure(fieldValue(row, field, record) + ", que no es mayor o igual a cero."));
}

/// The most of a product that an ingredient may take.
const Decimal& largestQuantity() {
    // Parsed on first use and then shared. It holds apart from the column's declared size, so a
    // quantity is limited even where narrowest finds no limit.
    static const Decimal largest = Decimal::parse(u"999999999999").value();
    return largest;
}

/// Why a record whose unit name has no unit in the page's matching is not kept.
QString unitNotMatched(const QString& name) {
    // The text begins with a colon because callers append it straight to the description of the
    // record.
    return name.trimmed().isEmpty() ? QString(": no tiene unidad.")
                                    : ": la unidad \"" + name.trimmed() + "\" no tiene igualación.";
}

/// What the user is told before the "OK" of a page whose records were not all kept, one line for each.
void tellNotKept(Session& session, const QStringList& notKept) {
    // An empty list shows nothing. The update functions call this after their commit, so the
    // transaction is not held open while the user reads.
    if (!notKept.isEmpty())
        session.user.tell(
            {"Los registros siguientes no se importaron:\n" + notKept.join('\n'), Icon::Warning, caption});
}

/// The matching of a column's distinct non-empty values to the codes proposed for them.
Table matching(const Table& rows, const QString& column, const std::function<QString(const QString&)>& propose) {
    Table matched({"antes", "nuevo"});
    QStringList seen;
    for (const Row& row : rows) {
        const QString value = row.text(column);
        // Spellings that differ only in case share one row, the first one met: "KILO" followed by
        // "Kilo" gives a single row. The lookup in matched ignores case too, and both must keep
        // doing so or later spellings would find no code.
        if (value.trimmed().isEmpty() || seen.contains(value, Qt::CaseInsensitive))
            continue;
        seen << value;
        matched.add({value, propose(value)});
    }
    return matched;
}

/// The code the matching gives to a value; empty when it has none.
QString matched(const Table& matching, const QString& value) {
    // A row whose "nuevo" is blank gives the same empty text as a value with no row, so callers
    // treat both as unmatched.
    for (const Row& row : matching)
        if (row.text("antes").compare(value, Qt::CaseInsensitive) == 0)
            return row.text("nuevo");
    return {};
}

// Joins the five trimmed parts and fills with zeros on the left to 15 characters: "01", "02",
// "0003" and two blanks give "000000001020003". A longer result is not cut, which is why
// loadSupplies tests the length. Ingredient codes are padded the same way, and that is what lets
// them find their product.
QString productCode(const Row& row) {
    QString code;
    for (const char* part : {"cod1", "cod2", "cod3", "cod4", "cod5"})
        code += row.text(part).trimmed();
    return code.rightJustified(15, '0');
}

/// The stock that a new product brings from the earlier system, at that system's unit cost.
struct Opening {
    StockPlace place;
    QString unit;
    // Not below zero, since updateSupplies raises a negative stock to zero. At zero the product
    // gets its stock row but no entry and no movement.
    Decimal quantity;
    Decimal unitCost;
};

/// The products' stock rows, and for what they hold an opening entry of the physical count's entry type at the file's
/// cost, with its movement and, for products valued by layers, its layer.
void enterOpeningStock(Session& session, const std::vector<Opening>& openings) {
    // Leaving here means that a run which adds no product neither takes a movement number nor
    // needs the entry type to be configured.
    if (openings.empty())
        return;
    QStringList codes;
    for (const Opening& opening : openings)
        codes += opening.place.product;
    StockPosting stock(session, codes);
    const QString movementType =
        session.db.value(dialect::firstRows("select centrafisi from inparametr")).text().trimmed();
    // This and the next refusal happen after the products were inserted in the caller's
    // transaction, but before its commit.
    refuseIf(movementType.isEmpty(),
             failure("No se ha definido el tipo de movimiento de entrada del inventario físico."));
    // One number is taken for the whole import, so the movements of all its products share one
    // document key.
    const std::optional<qint64> number =
        takeNumber(session.db, movementCounter(movementType, Counter::Holds::LastUsed));
    refuseIf(!number, failure("No fue posible cargar el número del movimiento de inventario."));
    const QString key = numberedMovementKey("AJ", movementType, *number);
    // The date is the session's work date and the time is the server's clock, so the movement
    // falls on the working day even when the calendar has moved on.
    const QDateTime moment(session.workDate(), serverNow(session).time());
    for (const Opening& opening : openings) {
        // The stock row is created before the quantity is looked at, so a product without stock
        // has its row in the warehouse as well.
        stock.createStockRow(opening.place, opening.unit);
        if (opening.quantity <= 0)
            continue;
        stock.enterAtCost({.place = opening.place,
                           .quantity = opening.quantity,
                           .unitCost = opening.unitCost,
                           .documentKey = key,
                           .moment = moment});
        // The before and after figures are given outright instead of being read, which holds
        // because updateSupplies passes only products it has just inserted. A stock of 12 at 3.50
        // is recorded as going from 0 to 12, with a total of 42 and an unchanged cost.
        stock.record({.place = opening.place,
                      .unit = opening.unit,
                      .movementType = movementType,
                      .kind = "AJ",
                      .documentKey = key,
                      .date = moment,
                      .quantity = opening.quantity,
                      .unitCost = opening.unitCost,
                      .totalCost = opening.quantity * opening.unitCost,
                      .stockBefore = 0,
                      .stockAfter = opening.quantity,
                      .costBefore = opening.unitCost,
                      .costAfter = opening.unitCost,
                      .description = "Inventario inicial",
                      .user = session.vpbc_codusuario});
    }
    // Runs once, after the loop has handed over all the openings, and still inside the caller's
    // transaction.
    stock.write();
}

/// Whether the header's declared length is that of its fields: the file's 32 bytes, 32 for each field and the
/// terminator after them, and the 263 bytes of the database's path that a Visual FoxPro table adds.
bool headerFitsFields(const QString& path, int fields, int declared) {
    QFile file(path);
    // A file that cannot be opened here counts as one whose header does not fit, so readDbf
    // refuses it with that message.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Three fields give 32 + 96 + 1 = 129 bytes; a Visual FoxPro table with the same fields must
    // declare 392.
    const int described = 32 + 32 * fields + 1;
    const QByteArray header = file.read(described);
    // A short read means the file ends inside its own header. Otherwise the last byte read must be
    // the carriage return that closes the field list, which also shows that the field count is the
    // right one.
    if (header.size() != described || header.back() != '\r')
        return false;
    // The first byte of a dBase file marks its kind, and 0x30 to 0x32 are the Visual FoxPro ones.
    const bool foxPro = uchar(header[0]) >= 0x30 && uchar(header[0]) <= 0x32;
    return declared == described + (foxPro ? 263 : 0);
}

} // namespace

// Returns the records as trimmed text, with every field of the file and not just the columns asked
// for, which are the least it must have. The structure is checked in full before the first record
// is read, because the reading below trusts the offsets and counts in the header.
Table readDbf(const QString& path, const QStringList& columns) {
    DBFHandle file = DBFOpen(QFile::encodeName(path).constData(), "rb");
    refuseIf(!file, failure("No fue posible leer el archivo " + path));
    // Closes the file on every way out from here on, including the refusals below; it is made
    // after the null check so that it holds an open handle.
    const std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> closing(file, DBFClose);
    const QString invalid = "El archivo " + path + " no es una tabla dBase válida: ";
    // The header's length must be that of its fields, or the records are read from the wrong byte.
    refuseIf(!headerFitsFields(path, file->nFields, file->nHeaderLength),
             failure(invalid + "la longitud de su encabezado no corresponde a sus campos."));
    // The header says how many records of what length follow it; a file that holds fewer is cut short.
    const qint64 size = QFileInfo(path).size();
    // The division drops a remainder such as the end-of-file byte: 630 bytes with a header of 129
    // and records of 50 hold 501 / 50 = 10 records. A record length of zero counts as holding
    // none, which avoids dividing by it.
    const qint64 held = file->nRecordLength > 0 ? (size - file->nHeaderLength) / file->nRecordLength : 0;
    // Holding more than is declared is accepted, and so is a table of zero records. The count held
    // can be negative when the file is shorter than its header, hence the maximum in the message.
    refuseIf(file->nRecords < 0 || held < file->nRecords,
             failure(invalid + "declara " + QString::number(file->nRecords) + " registros y guarda " +
                     QString::number(std::max<qint64>(held, 0)) + "."));
    // A field that ended past its record would be read from the bytes of the next one or from
    // beyond the buffer. The message counts fields from 1.
    for (int field = 0; field < file->nFields; ++field)
        refuseIf(file->panFieldOffset[field] + file->panFieldSize[field] > file->nRecordLength,
                 failure(invalid + "el campo " + QString::number(field + 1) + " es más largo que su registro."));
    QStringList names;
    for (int field = 0; field < DBFGetFieldCount(file); ++field) {
        // One character longer than the name's limit and filled with zeros, so the name is
        // terminated whatever its length.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(file, field, name, nullptr, nullptr);
        // Lower case lets callers ask for "cod1" however the file spells it; the names in the
        // column lists must therefore be lower case themselves.
        names << QString::fromLatin1(name).toLower();
    }
    for (const QString& column : columns)
        refuseIf(!names.contains(column), failure("El archivo " + path + " no tiene la columna " + column + "."));
    Table rows(names);
    for (int record = 0; record < DBFGetRecordCount(file); ++record) {
        // dBase only marks a deleted record and leaves it in the file, so it has to be passed over
        // here.
        if (DBFIsRecordDeleted(file, record))
            continue;
        std::vector<Value> values;
        // The library returns a pointer to a buffer that its next read reuses, so the text is
        // copied at once. Numeric fields are taken as text too, which leaves it to numberIn to
        // judge what they hold.
        for (int field = 0; field < names.size(); ++field)
            values.emplace_back(QString::fromLatin1(DBFReadStringAttribute(file, record, field)).trimmed());
        rows.add(std::move(values));
    }
    return rows;
}

// Proposes a unit code for a name in the files. The trimmed name, in capitals, must equal a listed
// one in full: "kilo" gives "0012", but "KILOGRAMO" is not listed and gets the default.
QString getuni(const QString& name) {
    const QString unit = name.trimmed().toUpper();
    static const std::vector<std::pair<QStringList, const char*>> rule{{{"BOTEL"}, "0002"},
                                                                       {{"CUART"}, "0009"},
                                                                       {{"GALON"}, "0011"},
                                                                       {{"GRAMO"}, "0015"},
                                                                       {{"LITRO"}, "0003"},
                                                                       {{"CC"}, "0014"},
                                                                       {{"BULTO", "PAQUE", "PTES"}, "0008"},
                                                                       {{"CAJA", "CAJAS", "CAJIT"}, "0004"},
                                                                       {{"KIL0", "KILO", "KILOS", "KLOS"}, "0012"}};
    for (const auto& [names, code] : rule)
        if (names.contains(unit))
            return code;
    // A name that the rule does not list still gets a code, so the matchings built with this
    // function start without blanks.
    return "0001";
}

// The paths come back in the order of the names, and callers rely on that when they take the first
// or second one. The first missing file refuses the import.
QStringList LegacyImport::files(const QStringList& names) const {
    refuseIf(folder_.trimmed().isEmpty(), failure("La ruta de los archivos es incorrecta."));
    const QDir folder(folder_);
    QStringList paths;
    // Name filters in QDir ignore case unless told otherwise, so "BSAIN01.DBF" also finds
    // "bsain01.dbf" on a file system that tells them apart.
    for (const QString& name : names) {
        // The earlier system wrote its names in capitals; a copy may have changed their case.
        const QStringList found = folder.entryList({name}, QDir::Files);
        // With nothing found, the path is built from the name as asked, so that the refusal can
        // show which file is expected.
        const QString path = found.isEmpty() ? folder.filePath(name) : folder.filePath(found.front());
        refuseIf(!QFileInfo::exists(path), failure("En la ruta seleccionada no existe el archivo " + path));
        paths << path;
    }
    return paths;
}

Table LegacyImport::loadCategories() {
    const Table file = readDbf(files({"BRECET00.DBF"}).front(), {"tipo", "descri"});
    Table categories({"tipo", "descri"});
    for (const Row& row : file)
        categories.add({row.optional("tipo"), row.optional("descri")});
    return categories;
}

void LegacyImport::updateCategories(const Table& categories) {
    // Tested before the transaction opens, so an empty table costs no work in the database.
    refuseIf(categories.empty(), stop("No hay categorias para actualizar.", caption));
    Transaction transaction(session_.db);
    requirePostingRight(session_, right_);
    for (const Row& category : categories) {
        const QString code = category.text("tipo").left(20), name = category.text("descri").left(100);
        // An update that touches no row means that the code is new. Running the import again
        // therefore renames a category instead of repeating it, and when a code comes twice the
        // later name stays.
        if (session_.db.update("facatrecet", {{"cdecatrece", name}}, {{"cidcatrece", code}}) == 0)
            session_.db.insert("facatrecet", {{"cidcatrece", code}, {"cdecatrece", name}});
    }
    transaction.commit();
    session_.user.tell({"OK", Icon::Information, caption});
}

Table LegacyImport::loadSuppliers() {
    const Table file = readDbf(files({"BSAIN03.DBF"}).front(),
                               {"provee", "nombre", "vende", "direcc", "telefo", "fax", "email", "contac"});
    Table suppliers({"provee", "nombre", "vende", "direcc", "telefo", "fax", "email", "contac"});
    QStringList seen;
    for (const Row& row : file) {
        const QString code = row.text("provee").trimmed();
        // A code that is not exactly four characters, blank ones included, is left out without
        // notice. Repeats are judged by code and name together, so one code under two names yields
        // two rows, and the later one prevails in updateSuppliers.
        if (code.size() != 4 || seen.contains(code + '\n' + row.text("nombre")))
            continue;
        seen << code + '\n' + row.text("nombre");
        std::vector<Value> values;
        // Follows the table's own column order, so the values stay aligned with it; the code goes
        // in trimmed, as it was tested.
        for (const QString& column : suppliers.columns())
            values.push_back(column == "provee" ? Value(code) : row.optional(column));
        suppliers.add(std::move(values));
    }
    // The order matters beyond display: updateSuppliers compares each name with the one before it,
    // so equal names must be neighbours.
    return suppliers.sorted({"nombre"});
}

void LegacyImport::updateSuppliers(const Table& suppliers, const QString& supplierType) {
    refuseIf(suppliers.empty(), stop("No hay proveedor para actualizar.", caption));
    Transaction transaction(session_.db);
    requirePostingRight(session_, right_);
    // Holds the name of the preceding row without the added full stop, so that the comparison is
    // between names as the file has them.
    QString previous;
    for (const Row& supplier : suppliers) {
        const QString plain = supplier.text("nombre").trimmed();
        // Suppliers of one name are told apart by a full stop.
        const QString name = plain == previous ? plain + "." : plain;
        previous = plain;
        const Values columns{{"ccompania", name.left(60)},
                             {"cdescripci", supplier.text("vende").left(200)},
                             {"cdireccion", supplier.text("direcc").left(200)},
                             {"ctelefono", supplier.text("telefo").left(10)},
                             {"cfax", supplier.text("fax").left(10)},
                             {"cemail", supplier.text("email").left(60)},
                             {"ctipoprove", supplierType.left(4)},
                             {"ccontacto", supplier.text("contac").left(60)}};
        const Values key{{"ccodprovee", supplier.text("provee")}};
        if (session_.db.update("cpprovedor", columns, key) == 0) {
            // The key is put in front of the same columns that the update used, so a new supplier
            // and an existing one end up with the same data.
            Values row = key;
            row.insert(row.end(), columns.begin(), columns.end());
            session_.db.insert("cpprovedor", row);
        }
    }
    transaction.commit();
    session_.user.tell({"OK", Icon::Information, caption});
}

// Joins the products of one file with the stock of the other and gives them all the chosen
// category. The result holds the products ready to store and the two matchings through which
// updateSupplies translates locations and units.
LegacyImport::Supplies LegacyImport::loadSupplies(const QString& category) {
    const QStringList paths = files({"BSAIN01.DBF", "BSAIN02.DBF"});
    const QStringList code{"cod1", "cod2", "cod3", "cod4", "cod5", "compan"};
    const Table products =
        readDbf(paths[0], code + QStringList{"nombre", "provee", "unidad", "impvta", "util", "ubicac"});
    const Table stock = readDbf(paths[1], code + QStringList{"existe", "costo"});
    // The line break keeps the parts apart, so "1" and "23" do not form the same key as "12" and
    // "3".
    const auto partsOf = [](const Row& row) {
        QStringList parts;
        for (const char* part : {"cod1", "cod2", "cod3", "cod4", "cod5", "compan"})
            parts << row.text(part);
        return parts.join('\n');
    };
    // The pointers lead into the rows of stock, which must stay alive and unchanged while this map
    // is used. When a key is repeated in the file, the last record replaces the earlier ones.
    QMap<QString, const Row*> stockOf;
    for (const Row& row : stock)
        stockOf.insert(partsOf(row), &row);
    // The columns that each number goes to: the product, its stock row and its opening movement.
    const std::optional<NumericColumn> taxColumn = narrowest(session_, {"inproducto.nimpuestos"}),
                                       marginColumn = narrowest(session_, {"inproducto.nmtoutilid"}),
                                       stockColumn =
                                           narrowest(session_, {"inproducto.nexistenci", "inexistenc.nexistenci",
                                                                "inmovinven.ncantidad", "inmovinven.nexistdesp"}),
                                       costColumn =
                                           narrowest(session_, {"inproducto.npreciouni", "inmovinven.npreciouni",
                                                                "inmovinven.nprecioant", "inmovinven.npreciodes"}),
                                       totalColumn = narrowest(session_, {"inmovinven.npreciotot"});
    Supplies supplies;
    Table found({"cnumproduc", "cnomproduc", "ccodprovee", "ccateprodu", "unidad", "nimpuestos", "nmtoutilid",
                 "nexistenci", "npreciouni", "ubicac"});
    QMap<QString, std::vector<Value>> byCode;
    for (const Row& product : products) {
        const Row* stocked = stockOf.value(partsOf(product));
        // A product with no first code part, or with no stock record under the same parts, is left
        // out without notice.
        if (product.text("cod1").isEmpty() || !stocked)
            continue;
        const QString code = productCode(product);
        // The first record of a code is kept and later ones are not even checked. Records that
        // differ only in "compan" build the same code and meet here.
        if (byCode.contains(code))
            continue;
        const QString record = "El registro del producto " + code + " " + product.text("nombre");
        const QString inProducts = record + " de BSAIN01.DBF", inStock = record + " de BSAIN02.DBF";
        refuseIf(code.size() > 15, failure(inProducts + " tiene un código de más de 15 caracteres."));
        const Decimal tax = numberIn(product, "impvta", inProducts), margin = numberIn(product, "util", inProducts);
        const Decimal held = numberIn(*stocked, "existe", inStock), cost = numberIn(*stocked, "costo", inStock);
        refuseBeyond(tax, taxColumn, product, "impvta", inProducts);
        refuseIf(tax < 0, failure(inProducts + " tiene un impuesto negativo."));
        // Both 0 and 100 are accepted. This limit applies besides the column's, which may well
        // have room for more.
        refuseIf(tax > 100, failure(inProducts + " tiene en el campo impvta el valor \"" +
                                    product.text("impvta").trimmed() + "\", que no es un porcentaje de 0 a 100."));
        refuseBeyond(margin, marginColumn, product, "util", inProducts);
        refuseNegative(margin, product, "util", inProducts);
        // A negative stock within the column's size is accepted here; it counts as zero in the
        // total below and again in updateSupplies.
        refuseBeyond(held, stockColumn, *stocked, "existe", inStock);
        refuseBeyond(cost, costColumn, *stocked, "costo", inStock);
        refuseIf(cost < 0, failure(inStock + " tiene un costo negativo."));
        // The opening entry's total is the stock at its cost.
        const Decimal total = std::max(held, Decimal()) * cost;
        // Stock and cost can each fit while their product does not: 50000 at 50000 needs five
        // figures apiece, but the total of 2500000000 needs ten.
        refuseIf(totalColumn && !totalColumn->holds(total),
                 failure(inStock + " tiene en los campos existe y costo un costo total de " + total.toString() +
                         ", que excede el máximo permitido (" + totalColumn->largest() + ")."));
        // The values go by position, so they must keep the order of the columns declared for
        // found.
        byCode.insert(code, {code, product.text("nombre"), product.text("provee"), category, product.text("unidad"),
                             tax, margin, held, cost, product.text("ubicac")});
    }
    // The map runs in ascending order of its keys, so the products come out sorted by code, not in
    // the order of the file.
    for (const std::vector<Value>& row : byCode)
        found.add(row);
    supplies.products = found;
    // Every location starts with the same proposed warehouse. Both matchings are built from the
    // whole product file, so they can list locations and units of products left out above.
    supplies.warehouses = matching(products, "ubicac", [](const QString&) { return QString("0004"); });
    supplies.units = matching(products, "unidad", getuni);
    return supplies;
}

// Inserts the products that are not yet stored and enters their opening stock, both under one
// commit. The unit and warehouse come from the matchings as they are passed in, not from a new
// proposal.
void LegacyImport::updateSupplies(const Supplies& supplies) {
    refuseIf(supplies.products.empty(), stop("No hay productos para actualizar.", caption));
    Transaction transaction(session_.db, {.requestsUnderCounters = 5});
    requirePostingRight(session_, right_);
    std::vector<Opening> openings;
    QStringList notKept;
    for (const Row& product : supplies.products) {
        const QString unit = matched(supplies.units, product.text("unidad"));
        const QString code = product.text("cnumproduc");
        const QString record = "El producto " + code + " " + product.text("cnomproduc") + " de BSAIN01.DBF";
        // With both missing, only the location is reported, so that a product has at most one
        // line.
        if (product.text("ubicac").isEmpty())
            notKept << record + ": no tiene ubicación.";
        else if (unit.isEmpty())
            notKept << record + unitNotMatched(product.text("unidad"));
        // A product already stored is passed over without a notice of its own. That makes a second
        // run harmless to it: its data is not overwritten and its stock is not entered twice.
        if (product.text("ubicac").isEmpty() || unit.isEmpty() || session_.db.has("inproducto", {{"cnumproduc", code}}))
            continue;
        // The table arrives as an argument, so limits that loadSupplies has checked are tested
        // again before anything of the product is written.
        refuseIf(code.size() > 15, failure("El producto " + code + " tiene un código de más de 15 caracteres."));
        refuseIf(product.number("npreciouni") < 0 || product.number("nimpuestos") < 0,
                 failure("El producto " + code + " tiene un costo o un impuesto negativo."));
        const QString warehouse = matched(supplies.warehouses, product.text("ubicac"));
        // The stock enters below, through the stock rules, with its movement.
        session_.db.insert("inproducto", {{"cnumproduc", code},
                                          {"cnomproduc", product.text("cnomproduc").left(100)},
                                          {"ccodprovee", product.text("ccodprovee").left(4)},
                                          {"ccateprodu", product.text("ccateprodu").left(4)},
                                          {"cunimedida", unit.left(4)},
                                          {"npreciouni", product.number("npreciouni")},
                                          {"nexistenci", 0},
                                          {"nmaxexiste", 100000},
                                          {"nminexiste", 1},
                                          {"clocalizac", " "},
                                          {"cmaneexist", "S"},
                                          {"nimpuestos", product.number("nimpuestos")},
                                          {"nmtoutilid", product.number("nmtoutilid")},
                                          {"nprecioven", 0},
                                          {"cvariaprec", "N"},
                                          {"cpermventa", "S"},
                                          {"cpermconsu", "S"},
                                          {"ccalcpreci", "N"},
                                          {"ctipvaluac", "P"},
                                          {"cgeneracxp", "N"},
                                          {"cmodipreci", "N"},
                                          {"cdecimales", "N"},
                                          {"ccodmoneda", "001"},
                                          {"cexistlote", "N"},
                                          {"cpreciorea", "N"}});
        // A location without a match falls back to warehouse "0001", whereas a missing unit keeps
        // the product out. A stock of -3 is opened as 0.
        openings.push_back({.place = {warehouse.isEmpty() ? QString("0001") : warehouse.left(4), code, ""},
                            .unit = unit.left(4),
                            .quantity = std::max(product.number("nexistenci"), Decimal()),
                            .unitCost = product.number("npreciouni")});
    }
    // Comes after the loop, when the products exist, and before the commit, so a refusal in here
    // keeps the products from being committed without their stock.
    enterOpeningStock(session_, openings);
    transaction.commit();
    tellNotKept(session_, notKept);
    session_.user.tell({"OK", Icon::Information, caption});
}

// Reads recipes and ingredients and checks their numbers, but not whether recipe and product
// exist: that depends on the database at the time of storing and is left to updateRecipes.
LegacyImport::Recipes LegacyImport::loadRecipes() {
    const QStringList paths = files({"BRECET01.DBF", "BRECET02.DBF"});
    const Table recipeFile =
        readDbf(paths[0], {"codigo", "nom_receta", "utilidad", "porcen_usu", "precio_rec", "prepara", "cod_cobro"});
    const Table ingredientFile = readDbf(paths[1], {"codigo", "cod_produ", "cantidad", "medida"});
    Recipes recipes{.recipes = Table({"codigo", "nom_receta", "categoria", "utilidad", "porcen_usu", "precio_rec",
                                      "prepara", "cod_cobro"}),
                    .ingredients = Table({"codigo", "cod_produ", "cantidad", "medida", "ncosto", "ncostotot"})};
    const std::optional<NumericColumn> marginColumn = narrowest(session_, {"farecetas.nutilidad"}),
                                       incrementColumn = narrowest(session_, {"farecetas.nincrement"}),
                                       priceColumn = narrowest(session_, {"farecetas.nprecioven"}),
                                       quantityColumn = narrowest(session_, {"faprodrece.ncantidad"});
    QStringList seen;
    for (const Row& row : recipeFile) {
        const QString code = row.text("codigo");
        // The first record of a code wins; later ones are dropped without a notice and without
        // having their numbers checked.
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen << code;
        const QString record = "El registro de la receta " + code + " " + row.text("nom_receta") + " de BRECET01.DBF";
        const Decimal margin = numberIn(row, "utilidad", record), increment = numberIn(row, "porcen_usu", record),
                      price = numberIn(row, "precio_rec", record);
        refuseBeyond(margin, marginColumn, row, "utilidad", record);
        refuseNegative(margin, row, "utilidad", record);
        refuseBeyond(increment, incrementColumn, row, "porcen_usu", record);
        refuseNegative(increment, row, "porcen_usu", record);
        refuseBeyond(price, priceColumn, row, "precio_rec", record);
        refuseNegative(price, row, "precio_rec", record);
        // The category is the first three characters of the recipe's code, so "ENT012" falls in
        // "ENT".
        recipes.recipes.add({code, row.text("nom_receta"), code.left(3), margin, increment, price,
                             row.optional("prepara"), row.text("cod_cobro")});
    }
    // The quantity kept for each pair of recipe and padded product, used to recognise a repeat and
    // to name the quantity that stays.
    QMap<QString, Decimal> kept;
    for (const Row& row : ingredientFile) {
        // Padding comes before the comparison, so "10203" and "0010203" in one recipe count as the
        // same product.
        const QString product = row.text("cod_produ").rightJustified(15, '0');
        const QString pair = row.text("codigo") + '\n' + product;
        if (const auto first = kept.constFind(pair); first != kept.cend()) {
            // A repeat is noted instead of refused, and its own quantity is not checked. The notes
            // travel with the recipes until updateRecipes shows them.
            recipes.repeated << "El ingrediente " + row.text("cod_produ") + " de la receta " + row.text("codigo") +
                                    " de BRECET02.DBF: el producto " + product +
                                    " ya figura en la receta, que conserva la cantidad " + first->toString() + ".";
            continue;
        }
        // The import computes no cost: the preview's cost columns stay empty.
        const QString record = "El registro del ingrediente " + row.text("cod_produ") + " de la receta " +
                               row.text("codigo") + " de BRECET02.DBF";
        const Decimal quantity = numberIn(row, "cantidad", record);
        refuseBeyond(quantity, quantityColumn, row, "cantidad", record);
        // A blank quantity was read as 0 and is refused here too.
        refuseIf(quantity <= 0, failure(fieldValue(row, "cantidad", record) + ", que no es mayor a cero."));
        refuseIf(quantity > largestQuantity(),
                 failure(fieldValue(row, "cantidad", record) + ", que excede el máximo permitido (" +
                         largestQuantity().toString() + ")."));
        kept.insert(pair, quantity);
        // The product code goes in as the file has it; updateRecipes pads it again before looking
        // for the product.
        recipes.ingredients.add(
            {row.text("codigo"), row.text("cod_produ"), quantity, row.text("medida"), Value(), Value()});
    }
    recipes.units = matching(ingredientFile, "medida", getuni);
    return recipes;
}

// Stores the recipes first and the ingredients second, because the ingredients are looked up among
// the recipes inserted a moment before in the same transaction.
void LegacyImport::updateRecipes(const Recipes& recipes) {
    refuseIf(recipes.recipes.empty(), stop("No hay recetas para actualizar.", caption));
    Transaction transaction(session_.db);
    requirePostingRight(session_, right_);
    QStringList notKept;
    // The recipes that the shop made, in the recipes' form or before it: the form dates every recipe it saves, the
    // import none. A recipe in history is the shop's too, since the import never stores one there.
    const auto shopMade = [&](const QString& code) {
        return session_.db.exists("select 1 from farecetas where cidreceta = :code and dfechacrea is not null "
                                  "union all select 1 from fahrecetas where cidreceta = :code",
                                  {{"code", code}});
    };
    for (const Row& recipe : recipes.recipes) {
        // The code is cut to the same 20 characters as in the ingredients' loop; with different
        // lengths an ingredient would not find its recipe.
        const QString code = recipe.text("codigo").left(20), saleCode = recipe.text("cod_cobro").toUpper().left(4);
        // Tested before the plain existence check below, which would pass over such a recipe
        // without telling the user.
        if (shopMade(code)) {
            notKept << "La receta " + code + " " + recipe.text("nom_receta").trimmed() +
                           " de BRECET01.DBF: ya existe una receta " + code +
                           " creada en el sistema, que se deja "
                           "como está.";
            continue;
        }
        // Found but not made by the shop, so it comes from an earlier import: it stays as it is,
        // while ingredients it still lacks can be added further down.
        if (session_.db.has("farecetas", {{"cidreceta", code}}))
            continue;
        // A sale code of this recipe is one stored by an earlier run; one of another recipe or product keeps it out.
        if (const std::optional<Row> taken =
                session_.db.row("select cidreceta from facodventa where cidventa = :code", {{"code", saleCode}})) {
            // The recipe is left out in both cases; the comparison decides only whether the user
            // is told.
            if (!same(taken->text("cidreceta"), code))
                notKept << "La receta " + code + " " + recipe.text("nom_receta").trimmed() +
                               " de BRECET01.DBF: el código de venta " + saleCode + " ya está asignado.";
            continue;
        }
        // dfechacrea is left out of the columns, and shopMade depends on that: with a date here,
        // the next run would take this recipe for one of the shop's and refuse its ingredients.
        session_.db.insert("farecetas", {{"cidreceta", code},
                                         {"cdereceta", recipe.text("nom_receta").trimmed().left(100)},
                                         {"cidcatrece", recipe.text("categoria")},
                                         {"nutilidad", recipe.number("utilidad")},
                                         {"nincrement", recipe.number("porcen_usu")},
                                         {"nprecioven", recipe.number("precio_rec")},
                                         {"nrecalcula", 0},
                                         {"cpreparaci", recipe.text("prepara")}});
        session_.db.insert("facodventa", {{"cidventa", saleCode}, {"ctipoprodu", "RE"}, {"cidreceta", code}});
    }
    for (const Row& ingredient : recipes.ingredients) {
        const QString unit = matched(recipes.units, ingredient.text("medida"));
        const Decimal quantity = ingredient.number("cantidad");
        const QString code = ingredient.text("codigo").left(20);
        const QString product = ingredient.text("cod_produ").trimmed().rightJustified(15, '0');
        const QString record =
            "El ingrediente " + ingredient.text("cod_produ") + " de la receta " + code + " de BRECET02.DBF";
        // Unlike the cases below, a quantity out of range stops the whole update, and nothing of
        // it is committed. The loaded table was already checked, but what is passed in may differ
        // from it.
        refuseIf(quantity <= 0 || quantity > largestQuantity(),
                 failure(record + " tiene la cantidad " + quantity.toString() +
                         ", que no es mayor a cero o excede el máximo permitido (" + largestQuantity().toString() +
                         ")."));
        // The first condition that applies gives the one reason reported. The shop's recipes come
        // first, so their ingredients stay untouched even when unit and product are in order.
        if (shopMade(code))
            notKept << record + ": la receta " + code + " fue creada en el sistema y se deja como está.";
        else if (unit.isEmpty())
            notKept << record + unitNotMatched(ingredient.text("medida"));
        else if (!session_.db.has("farecetas", {{"cidreceta", code}}))
            notKept << record + ": la receta " + code + " no existe.";
        else if (!session_.db.has("inproducto", {{"cnumproduc", product}}))
            notKept << record + ": el producto " + product + " no existe.";
        else
            // A run again over recipes already stored skips the ingredients they have.
            session_.db.run(dialect::unlessPresent(
                Sql("insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot) "
                    "values (:recipe, :product, :quantity, :unit, 0, 0)",
                    {{"recipe", code}, {"product", product}, {"quantity", quantity}, {"unit", unit.left(4)}})));
    }
    transaction.commit();
    // The ingredients repeated in the file come last, after what was found while storing. The "OK"
    // follows even when records were left out.
    tellNotKept(session_, notKept + recipes.repeated);
    session_.user.tell({"OK", Icon::Information, caption});
}

} // namespace nivar
