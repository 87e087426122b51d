/*
 * Reads the accounts that a stock posting needs from warehouses and product categories, and tells
 * from a warehouse's flag which of the two apply. In both queries `columns` becomes part of the
 * select list, so it must be a comma-separated list of column names and not empty.
 */
#include "stock/warehouse_accounts.h"

#include "db/dialect.h"
#include "stock/stock_posting.h"

namespace nivar {

Row readWarehouseAccounts(const Statements& db, const QString& code, const QString& columns, const Message& missing) {
    const std::optional<Row> warehouse =
        db.row("select " + columns + " from inbodegas where ccodbodega = :warehouse", {{"warehouse", code}});
    // The refusal has to leave the function, as the next line dereferences the optional.
    refuseIf(!warehouse, missing);
    return *warehouse;
}

std::map<QString, Row> readCategoryAccounts(const Statements& db, const StockPosting& stock,
                                            const QStringList& products, const QString& columns) {
    QStringList categories;
    for (const QString& code : products) {
        // A product that `stock` does not hold is passed over without a message.
        if (const Row* product = stock.product(code))
            categories += product->text("ccateprodu");
    }
    categories.removeDuplicates();
    std::map<QString, Row> found;
    if (categories.isEmpty())
        return found;
    // Callers must look up with the code in upper case: a category stored as "ab1" is found under
    // "AB1".
    for (const Row& row : db.query(Sql("select ccateprodu, " + columns + " from incateprod where ") +
                                   dialect::isOneOf("ccateprodu", categories)))
        found[row.text("ccateprodu").toUpper()] = row;
    return found;
}

WarehouseAccountsUse fnc_cuentasbodega(const QString& code, const Row* warehouse) {
    if (!warehouse)
        return {.inconsistency =
                    stop("No fue posible obtener las cuentas contables de la bodega " + code.trimmed() + ".")};
    // Trimming and upper-casing make " s" count as "S".
    const QString flag = warehouse->optional("cuticuenbo").text().trimmed().toUpper();
    if (flag == u"S")
        return {.own = true};
    if (flag.isEmpty() || flag == u"N")
        return {};
    return {.inconsistency = stop("La bodega " + code.trimmed() +
                                  " no indica de forma correcta si utiliza sus propias cuentas contables.")};
}

} // namespace nivar
