#include "inventory/count_import.h"

#include "base/refusal.h"
#include "db/batch.h"
#include "db/dialect.h"

namespace nivar {

int countedColumn(const Sheet& sheet, CountImportLayout layout) {
    if (layout == CountImportLayout::Standard)
        return 2;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        for (int column = 1; column <= sheet.columnCount(); ++column) {
            const Value& cell = sheet.cell(row, column);
            if (!cell.isNull() && cell.text().contains("Existencia actual", Qt::CaseInsensitive))
                return 8;
        }
    }
    return 7;
}

std::map<CountedPlace, Decimal> countedQuantities(const Sheet& sheet, CountImportLayout layout) {
    const int quantityColumn = countedColumn(sheet, layout);
    const int lotColumn = 3;
    std::map<CountedPlace, Decimal> sums;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        const Value& quantity = sheet.cell(row, quantityColumn);
        const Value& code = sheet.cell(row, 1);
        if (code.isNull() || code.text().trimmed().isEmpty())
            continue;
        const std::optional<Decimal> counted =
            quantity.isNull() ? std::nullopt : Decimal::parse(quantity.text().trimmed());
        const CountedPlace place{code.text().trimmed().rightJustified(15, '0'),
                                 sheet.cell(row, lotColumn).isNull() ? QString()
                                                                     : sheet.cell(row, lotColumn).text().trimmed()};
        sums[place] += counted ? counted->rounded(2) : Decimal();
    }
    std::erase_if(sums, [](const auto& entry) { return entry.second.isZero(); });
    return sums;
}

std::map<CountedPlace, Decimal> importCounts(Session& session, qint64 nconfisico, const Sheet& sheet,
                                             CountImportLayout layout) {
    const std::map<CountedPlace, Decimal> counted = countedQuantities(sheet, layout);
    Transaction transaction(session.db);
    const bool pending = !session.db
                              .query(dialect::locked(Sql("select nconfisico from inencfisic where nconfisico = :number",
                                                         {{"number", nconfisico}})))
                              .empty();
    refuseIf(!pending, stop("El inventario físico ya fue procesado o eliminado."));
    std::vector<RowChange> changes;
    for (const auto& [place, quantity] : counted) {
        RowChange change{.key = {{"nconfisico", nconfisico}, {"cnumproduc", place.first}, {"clote", place.second}}};
        change.set({{"nexistfisi", quantity}});
        changes.push_back(change);
    }
    try {
        if (!changes.empty())
            updateEach(session.db, "indetfisic", changes);
    } catch (DbError& error) {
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
