#include "reports/credit/credit_workbooks.h"

namespace nivar {
namespace {

SheetColumn general(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return row.optional(column); }, CellFormat::None};
}

/// The period of an indicator's column: its name from the third character, ten at most, trimmed, its month named.
QString periodLabel(const QString& column) {
    static const QStringList months{" Enero ", " Febrero ", " Marzo ",     " Abril ",   " Mayo ",      " Junio ",
                                    " Julio ", " Agosto ",  " Setiembre ", " Octubre ", " Noviembre ", " Diciembre "};
    QString label = column.mid(2, 10).trimmed();
    for (int month = 1; month <= 12; ++month)
        label.replace(QString::number(month).rightJustified(2, '0') + "_", months[month - 1]);
    return label;
}

} // namespace

SpreadsheetLayout creditSummaryLayout() {
    SpreadsheetLayout layout{
        .title = "Resumen de Aprobación Créditos", .module = "Núcleo de Créditos", .landscape = false};
    for (const auto& [heading, column] :
         std::vector<std::pair<QString, QString>>{{"Nombre", "cnombrecom"},
                                                  {"Monto Solicitado", "nmontoapro"},
                                                  {"Ahorros", "productos"},
                                                  {"Préstamos", "creditos"},
                                                  {"Disponible Actual", "disponible"},
                                                  {"Saldo al descubierto", "descubierto"},
                                                  {"%", "porc"},
                                                  {"Años", "anios"},
                                                  {"Equilibrio", "equilibrio"},
                                                  {"Salario Actual", "salario"},
                                                  {"Incremento Cuota", "incremento_cuota"},
                                                  {"Salario Propuesto", "salario_propuesto"},
                                                  {"Salario Fiador 1", "nsalfia1"},
                                                  {"Tipo", "ctipofia1"},
                                                  {"Salario Fiador 2", "nsalfia2"},
                                                  {"Tipo", "ctipofia2"},
                                                  {"Salario Fiador 3", "nsalfia3"},
                                                  {"Tipo", "ctipofia3"}})
        layout.columns.push_back(general(heading, column));
    return layout;
}

SpreadsheetLayout chargesLayout(Table& rows) {
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows.set(index, "dfetransac", QDateTime(rows[index]["dfetransac"].date(), QTime(0, 0)));
    SpreadsheetLayout layout{.bandRow = 10, .fill = 8};
    layout.heading = [](Session& session, Worksheet& sheet) {
        sheet.write(2, 2, session.values().vpbc_nomempresa);
        sheet.write(3, 2, "Reporte de Cargos Aplicados por Operación. ");
        sheet.write(4, 2, "Núcleo Crediticio");
        sheet.font({2, 2}, "Arial", 12, true);
        sheet.font({3, 2, 4, 4}, "Arial", 12, true);
        sheet.write(2, 9, "Preparado por: " + session.vpbc_nomusuario);
        sheet.write(3, 9, "Fecha: " + session.clock().date().toString("dd/MM/yyyy"));
    };
    for (const auto& [heading, column] : std::vector<std::pair<QString, QString>>{{"Operación", "cnumoperac"},
                                                                                  {"Fecha", "dfetransac"},
                                                                                  {"Recibo", "cnumrecibo"},
                                                                                  {"Código", "ccodigocar"},
                                                                                  {"Nombre Cargo", "cdetacargo"}})
        layout.columns.push_back(general(heading, column));
    layout.columns.push_back({"Asociado",
                              [](const Row& row) {
                                  return Value(row.optional("cidasociad").text() + " " +
                                               row.optional("cnombreaso").text());
                              },
                              CellFormat::None});
    for (const auto& [heading, column] : std::vector<std::pair<QString, QString>>{{"Calcula Sobre", "caplisobre"},
                                                                                  {"Aplica Sobre", "ccuotsobre"},
                                                                                  {"Operador", "ctipoperad"},
                                                                                  {"Método", "caplicable"},
                                                                                  {"Modificable", "cmodicargo"},
                                                                                  {"Financiable", "ccalsobpri"},
                                                                                  {"Capitalizable", "ccapitaliz"},
                                                                                  {"Monto Aplicado", "nmontocarg"}})
        layout.columns.push_back(general(heading, column));
    // The count on the row after the table's last but one, the total of the charges under it.
    layout.totalsLabel = "Total Cargos: ";
    layout.totalsBelow = 2;
    layout.totals = {
        {.column = 1, .of = [](const Row& row) { return row.number("nmontocarg"); }, .format = amountFormat}};
    layout.cells = {{-1, 2, "Registros: "}, {-1, 3, QString::number(rows.size()).rightJustified(10)}};
    layout.finish = [](Worksheet& sheet, int first, int) {
        sheet.autoFit({first, 3, first, 3});
        sheet.autoFit({first, 7, first, 7});
    };
    return layout;
}

SpreadsheetLayout indicatorsLayout(const Table& rows, const QString& vlcc_tipoinforme) {
    SpreadsheetLayout layout{.bandRow = 10, .outlineRows = false};
    layout.heading = [vlcc_tipoinforme](Session& session, Worksheet& sheet) {
        sheet.write(2, 4, session.values().vpbc_nomempresa);
        sheet.write(3, 3, QString(10, ' ') + vlcc_tipoinforme);
        sheet.write(4, 3, QString(5, ' ') + "Sistemas de Información Gerencial.");
        sheet.write(5, 3, QString(20, ' ') + "Al " + session.workDate().toString("dd/MM/yyyy"));
        sheet.write(2, 9, "Preparado por:" + session.vpbc_nomusuario);
        sheet.write(3, 9, "Fecha:" + session.clock().date().toString("dd/MM/yyyy"));
        sheet.font({2, 3, 5, 4}, "Arial", 12, true);
    };
    const QStringList names = rows.columns();
    layout.columns.push_back(general("Relacion", "relacion"));
    for (int column = 1; column < names.size(); ++column) {
        if (column == 3)
            layout.columns.push_back({"Promedio", {}, CellFormat::None});
        layout.columns.push_back(general(periodLabel(names[column]), names[column]));
    }
    if (names.size() <= 3)
        layout.columns.push_back({"Promedio", {}, CellFormat::None});
    // Each row's average of its first two periods, as a live formula.
    layout.finish = [](Worksheet& sheet, int first, int end) {
        for (int row = first; row < end; ++row)
            sheet.writeAverage(row, 5, {row, 3, row, 4});
        sheet.numberFormat({first - 1, 2, end, 6}, amountFormat);
    };
    return layout;
}

} // namespace nivar
