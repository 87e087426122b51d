#pragma once

#include "base/table.h"

namespace nivar {

/// Each row's columns, separated by "|": numbers as numbers, texts trimmed, and product codes by their last digit
/// where `shortCodes` says so.
inline QStringList stockLines(const Table& rows, const QStringList& columns, bool shortCodes = true) {
    QStringList texts;
    for (const Row& row : rows) {
        QStringList values;
        for (const QString& column : columns) {
            const QString text = row[column].isNumeric() ? row.number(column).toString() : row.text(column).trimmed();
            values += shortCodes && column == "cnumproduc" ? text.right(1) : text;
        }
        texts += values.join("|");
    }
    return texts;
}

} // namespace nivar
