/*
 * Turns a layout and a report's rows into a table of computed values and a sheet shape that reads
 * that table back. One pass picks the columns to show, the next fills the table under generated
 * names, and the last builds one sheet column per name. The passes share one column order, so a
 * name, its values and its heading stay matched by index.
 */
#include "reports/kit/layout_sheet.h"

namespace nivar {

LayoutSheet layoutSheet(const Layout& layout, const Report& report) {
    const banded::Scope all(report, report.rows);
    std::vector<const banded::Column*> shown;
    for (const banded::Column& column : layout.columns)
        if (!column.shown || column.shown(all))
            shown.push_back(&column);
    // Each column's values under a name of its own, so that what the layout computes is computed once.
    QStringList names;
    for (size_t column = 0; column < shown.size(); ++column)
        names += "c" + QString::number(column);
    LayoutSheet sheet{.rows = Table(names)};
    for (qsizetype row = 0; row < report.rows.size(); ++row) {
        std::vector<Value> values;
        for (const banded::Column* column : shown)
            values.push_back(column->source.value(all.row(row)));
        sheet.rows.add(std::move(values));
    }
    bool totalled = false;
    for (size_t index = 0; index < shown.size(); ++index) {
        const banded::Column& column = *shown[index];
        const QString name = names[qsizetype(index)];
        const QString heading = column.heading(all);
        switch (column.kind) {
        case banded::Column::Kind::Date:
            sheet.shape.columns.push_back(dateColumn(heading, name));
            break;
        case banded::Column::Kind::Number:
            sheet.shape.columns.push_back(amountColumn(heading, name));
            break;
        case banded::Column::Kind::Text:
            sheet.shape.columns.push_back(textColumn(heading, name));
            break;
        }
        // The layout's flag replaces the one the builder set, so an amount column is summed only
        // where the layout says so.
        sheet.shape.columns.back().summed = column.summed;
        totalled = totalled || column.summed;
    }
    if (totalled)
        sheet.shape.total = layout.total(all);
    // With no column shown this is 0, and the sheet writer then skips the automatic fit.
    sheet.shape.fitTo = int(shown.size());
    sheet.shape.fitFrom = 1;
    return sheet;
}

} // namespace nivar
