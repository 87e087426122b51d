/*
 * Turns a workbook of physical counts into updates of a pending sheet's stored lines. importCounts
 * drives the work: inside one transaction it checks the right, locks the sheet's header and
 * collects the products and lots that the sheet holds. countedQuantities then reads the workbook
 * against that set and adds up repeated rows, with countedColumn telling it where the quantity
 * stands. Both sides must write a product and lot the same way, since they are matched as exact
 * text. A refusal or database error leaves by exception before the commit.
 */
#include "inventory/count_import.h"

#include "base/refusal.h"
#include "core/session_core.h"
#include "db/batch.h"
#include "db/dialect.h"

namespace nivar {

int countedColumn(const Sheet& sheet, CountImportLayout layout) {
    if (layout == CountImportLayout::Standard)
        return 2;
    // The whole sheet is searched, as the heading's row is not fixed; one matching cell decides
    // the column for every row.
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        for (int column = 1; column <= sheet.columnCount(); ++column) {
            const Value& cell = sheet.cell(row, column);
            if (!cell.isNull() && cell.text().contains("Existencia actual", Qt::CaseInsensitive))
                return 8;
        }
    }
    return 7;
}

namespace {

/// What the counted quantity becomes: the stock row's quantity, numeric(15,4), of which the import keeps two decimals.
constexpr int countDigits = stockQuantity.digits;
constexpr int countDecimals = 2;

QString trimmedText(const Value& cell) {
    // A code typed as a number has no text to trim, so its digits are taken: 123 gives "123",
    // which the caller pads.
    if (cell.type() == Value::Type::Number || cell.type() == Value::Type::Integer)
        return cell.number().toString();
    return cell.isNull() ? QString() : cell.text().trimmed();
}

/// Whether a quantity cell is blank or reads as zero, a row that the import passes over.
bool blankOrZero(const Value& cell) {
    if (cell.type() == Value::Type::Number || cell.type() == Value::Type::Integer)
        return cell.number().isZero();
    if (cell.isNull() || cell.text().trimmed().isEmpty())
        return true;
    // Text that is no number gives false, so the row is kept and reaches readColumns instead of
    // being skipped silently.
    const std::optional<Decimal> number = Decimal::parse(cell.text().trimmed());
    return number && number->isZero();
}

} // namespace

std::map<CountedPlace, Decimal> countedQuantities(const Sheet& sheet, CountImportLayout layout,
                                                  const std::set<CountedPlace>& onSheet) {
    const int quantityColumn = countedColumn(sheet, layout);
    const int lotColumn = 3;
    // Headings, totals, blank rows and the products that the count lacks are passed over before anything is read.
    const auto counts = [&](int row) {
        const QString code = trimmedText(sheet.cell(row, 1));
        // The code is padded before the lookup because the set holds full-length codes: "123" is
        // sought as "000000000000123".
        return !code.isEmpty() && !blankOrZero(sheet.cell(row, quantityColumn)) &&
               onSheet.contains({code.rightJustified(15, '0'), trimmedText(sheet.cell(row, lotColumn))});
    };
    std::map<CountedPlace, Decimal> sums;
    for (const SheetRow& row : readColumns(sheet,
                                           {ImportColumn::code(1, 15), ImportColumn::text(lotColumn, 15),
                                            ImportColumn::quantity(quantityColumn, countDigits, countDecimals)},
                                           counts)) {
        // The indexes follow the order of the column list above, not the sheet's columns. Two rows
        // of 5 and 7 for the same product and lot give 12.
        Decimal& sum = sums[{row.text(0), row.text(1)}];
        sum += row.number(2);
        // Checked after each addition, because rows that fit singly can exceed the column
        // together; the message then names the row that crossed the limit.
        refuseIf(!NumericColumn{countDigits, countDecimals}.holds(sum),
                 stop("La fila " + QString::number(row.row) + " lleva la cantidad contada del producto " + row.text(0) +
                      " a más de " + QString::number(countDigits) + " cifras enteras."));
    }
    // A quantity such as 0.001 is not zero in its cell but is at two decimals; dropping it leaves
    // the stored count as it was.
    std::erase_if(sums, [](const auto& entry) { return entry.second.isZero(); });
    return sums;
}

std::map<CountedPlace, Decimal> importCounts(Session& session, qint64 nconfisico, const Sheet& sheet,
                                             CountImportLayout layout, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The lock comes before the lines are read, so the sheet cannot be processed or deleted
    // between this check and the commit.
    const bool pending = !session.db
                              .query(dialect::locked(Sql("select nconfisico from inencfisic where nconfisico = :number",
                                                         {{"number", nconfisico}})))
                              .empty();
    refuseIf(!pending, stop("El inventario físico ya fue procesado o eliminado."));
    std::set<CountedPlace> onSheet;
    for (const Row& line : session.db.query(
             Sql("select cnumproduc, clote from indetfisic where nconfisico = :number", {{"number", nconfisico}})))
        onSheet.insert({line.text("cnumproduc").trimmed(), line.text("clote").trimmed()});
    const std::map<CountedPlace, Decimal> counted = countedQuantities(sheet, layout, onSheet);
    std::vector<RowChange> changes;
    for (const auto& [place, quantity] : counted) {
        RowChange change{.key = {{"nconfisico", nconfisico}, {"cnumproduc", place.first}, {"clote", place.second}}};
        // Only the physical count is set; the line's book quantity stays.
        change.set({{"nexistfisi", quantity}});
        changes.push_back(change);
    }
    try {
        if (!changes.empty())
            updateEach(session.db, "indetfisic", changes);
    } catch (DbError& error) {
        // Caught by reference, so the rethrown error carries this explanation.
        error.explanation = Message("Mensaje: No se pudo actualizar la tabla del detalle de la toma física\nError: "
                                    "{error}\nSentencia: " +
                                        error.statement,
                                    Icon::Stop, "btnImportar.Click");
        throw;
    }
    transaction.commit();
    return counted;
}

} // namespace nivar
