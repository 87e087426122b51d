#pragma once

#include "output/report.h"
#include "reports/kit/sheet_writer.h"
#include "reports/sales/sales_options.h"

/// What the sales workbooks, the standard ones and those of the installations, share.
namespace nivar {

class Session;

Decimal amountWithoutTaxes(const Row& row);
/// The invoice's number without its leading zeros.
SheetColumn documentColumn(const QString& heading = "Documento");
/// The journal entry, its type and its number without leading zeros.
SheetColumn entryColumn();
/// "Enviado": "x" for an invoice sent, shown with the shipping details.
SheetColumn shippedMark(bool shown);
/// The product's name and code, or its code and name, in one cell.
SheetColumn productColumn(const QString& heading, bool codeFirst);
/// "Fecha": the invoice's day as a date cell, or as its text (the kit's `dayColumn`).
SheetColumn saleDay(bool asDate);
/// The detail's lines under each invoice row: "Cantidad", "Producto", "Unidad", "Descuento" and "Monto total"
/// in the columns B, C, E, F and G.
std::vector<SheetColumn> detailLines();
/// Each register's rows under its code and name, with their subtotal row.
SheetGroup registerGroup(const QString& subtotal, int column);
/// "Exportando a Excel..." with the share of the rows done.
std::function<void(qsizetype, qsizetype)> exportProgress(Session& session);
/// The exempt and taxed totals of the rows, `gap` rows below the current one, their labels in that column.
void exemptAndTaxed(SheetWriter& writer, const Table& rows, int column, int gap, const QString& exempt = "Total Exento",
                    const QString& taxed = "Total Gravado");

/// An installation's own workbook of the sales report: when it replaces the standard one, and its shape.
struct SalesWorkbookVariant {
    QString name;
    std::function<bool(Session&, const Report&, const SalesOptions&)> applies;
    std::function<SheetShape(Session&, const Report&, const SalesOptions&)> shape;
    /// The order its rows are written in, where it is not the report's.
    QStringList order;
};

/// The installations' workbooks, in the order they are asked, in `sales_workbook_variants.cpp`.
const std::vector<SalesWorkbookVariant>& salesWorkbookVariants();

} // namespace nivar
