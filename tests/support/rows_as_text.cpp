/*
 * Flattens a query's result into one string per row, its columns in the select's order, so that
 * whole rows compare as plain text.
 */
#include "support/rows_as_text.h"

namespace nivar {

QStringList rowsAsText(Connection& db, const QString& select, const Bindings& bindings) {
    QStringList lines;
    for (const Row& row : db.query(select, bindings)) {
        QStringList texts;
        for (qsizetype column = 0; column < row.columns().size(); ++column)
            texts += row.at(column).text();
        lines += texts.join('|');
    }
    return lines;
}

} // namespace nivar
