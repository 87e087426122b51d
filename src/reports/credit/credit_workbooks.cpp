/*
 * Describes spreadsheets instead of writing them: the layout functions return a SpreadsheetLayout
 * with columns, totals and loose cells, plus `heading` and `finish` callbacks that write on the
 * sheet once it exists. The first layout column stands in sheet column 2, so sheet positions in
 * the callbacks must move with the column lists. `finish` gets `first`, the first data row, and
 * `end`, the row after the last one, and places its blocks relative to `end`. The callbacks run
 * after the function has returned, so they hold what they need by value, save the session of the
 * reserve layout, which must outlive it.
 */
#include "reports/credit/credit_workbooks.h"

#include "core/installations.h"
#include "core/session.h"
#include "db/catalogue.h"

#include <QRegularExpression>

namespace nivar {
namespace {

/// The installation whose placement report adds the amounts placed, the debit notes and the refinancing over all lines.
NIVAR_QUIRK(extendedPlacement, "0035");

/// The period of an indicator's column: its name from the third character, ten at most, trimmed, its month named.
QString periodLabel(const QString& column) {
    // The blanks around each name are part of the label: they part the month from the year that
    // follows once the underscore is gone.
    static const QStringList months{" Enero ", " Febrero ", " Marzo ",     " Abril ",   " Mayo ",      " Junio ",
                                    " Julio ", " Agosto ",  " Setiembre ", " Octubre ", " Noviembre ", " Diciembre "};
    // The name is trimmed before the months are put in, so the blank before a leading month stays:
    // a column "p_03_2011" is cut to "03_2011" and becomes " Marzo 2011".
    QString label = column.mid(2, 10).trimmed();
    // The number is matched with two digits and its underscore, so the 11 that ends "03_2011" is
    // not taken for November. A name without such a mark keeps its cut text.
    for (int month = 1; month <= 12; ++month)
        label.replace(QString::number(month).rightJustified(2, '0') + "_", months[month - 1]);
    return label;
}

} // namespace

SpreadsheetLayout creditSummaryLayout() {
    SpreadsheetLayout layout{
        .title = "Resumen de Aprobación Créditos", .module = "Núcleo de Créditos", .landscape = false};
    // A list of pairs keeps the order of the columns and lets a heading repeat: "Tipo" stands
    // three times, once after each guarantor's salary, over a different field.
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
        layout.columns.push_back(generalColumn(heading, column));
    return layout;
}

// Changes the caller's rows before describing the sheet, and takes their number for the count cell
// now, so rows added afterwards would not be counted.
SpreadsheetLayout chargesLayout(Table& rows) {
    // Rebuilding the value from its date drops the time of day: a charge of 14:35 becomes 00:00 of
    // the same day.
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows.set(index, "dfetransac", QDateTime(rows[index]["dfetransac"].date(), QTime(0, 0)));
    SpreadsheetLayout layout{.bandRow = 10, .fill = 8};
    // Captures nothing: the session and the sheet arrive as arguments when the heading is written,
    // so the user and date are those of that moment.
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
        layout.columns.push_back(generalColumn(heading, column));
    // Two fields share this column, which is why the list of plain columns is split around it. It
    // comes sixth, in sheet column 7, the one that `finish` fits. The blank between number and
    // name is written even if one of them is empty.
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
        layout.columns.push_back(generalColumn(heading, column));
    // The count on the row after the table's last but one, the total of the charges under it.
    layout.totalsLabel = "Total Cargos: ";
    layout.totalsBelow = 2;
    // `column` counts the layout's columns from 0, so 1 is sheet column 3, beside the label and
    // not under "Monto Aplicado". The amount itself comes from `of`, row by row.
    layout.totals = {
        {.column = 1, .of = [](const Row& row) { return row.number("nmontocarg"); }, .format = amountFormat}};
    layout.cells = {{-1, 2, "Registros: "}, {-1, 3, QString::number(rows.size()).rightJustified(10)}};
    // Sheet columns 3 and 7 are "Fecha" and "Asociado". Adding or moving a column before them
    // means changing these numbers.
    layout.finish = [](Worksheet& sheet, int first, int) {
        sheet.autoFit({first, 3, first, 3});
        sheet.autoFit({first, 7, first, 7});
    };
    return layout;
}

// The columns follow the names found in `rows`, so the number of periods may vary. Only the place
// of "Promedio", sheet column 5, is fixed, because `finish` writes its formulas there.
SpreadsheetLayout indicatorsLayout(const Table& rows, const QString& vlcc_tipoinforme) {
    SpreadsheetLayout layout{.bandRow = 10, .outlineRows = false};
    // The title is captured by value, as the caller's string may be gone when the heading is
    // written.
    layout.heading = [vlcc_tipoinforme](Session& session, Worksheet& sheet) {
        sheet.write(2, 4, session.values().vpbc_nomempresa);
        sheet.write(3, 3, QString(10, ' ') + vlcc_tipoinforme);
        sheet.write(4, 3, QString(5, ' ') + "Sistemas de Información Gerencial.");
        sheet.write(5, 3, QString(20, ' ') + "Al " + session.workDate().toString("dd/MM/yyyy"));
        sheet.write(2, 9, "Preparado por:" + session.vpbc_nomusuario);
        sheet.write(3, 9, "Fecha:" + session.clock().date().toString("dd/MM/yyyy"));
        sheet.font({2, 3, 5, 4}, "Arial", 12, true);
    };
    // The first name is passed over by the loop below, since "relacion" has its own column. The
    // periods therefore start at index 1 and their order in the table is their order on the sheet.
    const QStringList names = rows.columns();
    layout.columns.push_back(generalColumn("Relacion", "relacion"));
    for (int column = 1; column < names.size(); ++column) {
        // Before the third period the average is slipped in: "Relacion" takes sheet column 2, the
        // first two periods 3 and 4, "Promedio" 5, and the third period moves to 6. It has no
        // field, as its cells are formulas.
        if (column == 3)
            layout.columns.push_back({"Promedio", {}, CellFormat::None});
        layout.columns.push_back(generalColumn(periodLabel(names[column]), names[column]));
    }
    // With "relacion" and two periods there are three names and the loop ends before index 3, so
    // the average is added here and still falls on sheet column 5. The two conditions exclude each
    // other, so it is never added twice.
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

namespace {

/// The label of each kind of disbursement; none for a kind outside the list.
std::optional<QString> disbursementLabel(const QString& kind) {
    // Two kinds, CXP and CXC, share the text "Cuenta Contable:", so a label does not identify its
    // kind.
    static const std::map<QString, QString> labels{
        {"CKS", "Cheques:"},          {"GIR", "Giros:"},           {"ORD", "Ordenes:"},
        {"NDB", "Notas de Débito:"},  {"PRO", "Productos:"},       {"CXP", "Cuenta Contable:"},
        {"CPG", "Cuenta Por Pagar:"}, {"CXC", "Cuenta Contable:"}, {"", "Otros:"}};
    // Padding around the code is removed before the search, so "CKS " finds the label of "CKS".
    const auto found = labels.find(kind.trimmed());
    return found == labels.end() ? std::nullopt : std::optional(found->second);
}

/// The detail of the disbursements from the row `first` down: a row per kind of the list and one "Total:" under them
/// that sums each kind once. A kind outside the list takes no row, where it once left a "Total:" among the kinds that
/// the last one summed again.
void disbursementDetail(Worksheet& sheet, int first, const Table& kinds, bool extended) {
    // The last amount stands one column further right in the extended layout, where column 8 is
    // left blank. The headings that placementLayout writes over this block follow the same shift.
    const int refinanced = extended ? 9 : 8;
    int row = first;
    // `row` moves only when a kind is written, so skipped kinds leave no gap and the sums below
    // cover one unbroken block.
    for (const Row& kind : kinds) {
        const std::optional<QString> label = disbursementLabel(kind.text("ctipotrans"));
        if (!label)
            continue;
        sheet.write(row, 2, *label);
        sheet.write(row, 4, kind.optional("numop"));
        sheet.write(row, 5, kind.optional("solicitado"));
        sheet.write(row, 6, kind.optional("monto_aprobado"));
        sheet.write(row, 7, kind.optional("desembolso"));
        // A blank text keeps the spare column in step with the empty heading above it.
        if (extended)
            sheet.write(row, 8, " ");
        sheet.write(row, refinanced, kind.optional("refundido"));
        sheet.numberFormat({row, 5, row, refinanced}, amountFormat);
        ++row;
    }
    // Without a written row there is nothing to sum, and the range would end above its own start,
    // so no "Total:" appears.
    if (row == first)
        return;
    // At this point `row` is the first free row. With two kinds from row 30 they fill 30 and 31,
    // and the total on 32 sums rows 30 to 31.
    sheet.write(row, 2, "Total:");
    for (int column = 4; column <= refinanced; ++column) {
        if (extended && column == 8)
            sheet.write(row, column, " ");
        else
            sheet.writeSum(row, column, {first, column, row - 1, column});
    }
}

} // namespace

PlacementLayout placementLayoutOf(Session& session, const CreditPlacement& placement) {
    // The payees' layout is decided first and wins even where the extended one could apply.
    if (placement.toPayees)
        return PlacementLayout::ToPayees;
    // The tests run from left to right and stop at the first that fails, so the catalogue is asked
    // only at that installation and with the filter applied. A filter state that is unknown counts
    // as not applied.
    if (session.fnc_eselcliente(extendedPlacement) && placement.filterApplied.value_or(false) &&
        session.catalogue.fnc_existenusps({"Usp_Sel_Credito_MontoColocacionesPeriodo_Filter",
                                           "Usp_Sel_Credito_MontoNotasDebito_Filter",
                                           "Usp_Sel_Credito_MontoNotasDebitoGeneral_Filter"}))
        return PlacementLayout::Extended;
    return PlacementLayout::Standard;
}

// The layout kind is settled once and drives the columns, the band, the number formats and the
// detail below, which must agree with one another. `lines` serves only for the count here.
SpreadsheetLayout placementLayout(Session& session, const Table& lines, const CreditPlacement& placement) {
    const PlacementLayout kind = placementLayoutOf(session, placement);
    const bool extended = kind == PlacementLayout::Extended;
    SpreadsheetLayout layout{.bandRow = 10, .fill = 8, .logoColumn = 7};
    layout.heading = [](Session& session, Worksheet& sheet) {
        sheet.write(2, 2, session.values().vpbc_nomempresa);
        sheet.write(3, 2, "INFORME DE COLOCACIONES DE CREDITO");
        sheet.write(4, 2, "Núcleo Crediticio");
        sheet.write(5, 2, "Preparado por:" + session.vpbc_nomusuario);
        sheet.write(3, 6, "Fecha: " + session.clock().date().toString("dd/MM/yyyy"));
        sheet.font({2, 2}, "Arial", 12, true);
        sheet.font({3, 2, 4, 4}, "Arial", 12, true);
    };
    // These five columns are common to the three layouts and take sheet columns 2 to 6. The
    // amounts added next depend on the kind: two for the standard one, three for the payees' and
    // five for the extended one.
    std::vector<std::pair<QString, QString>> columns{{"LINEA", "cdetalleli"},
                                                     {"Tasa", "ntasainter"},
                                                     {extended ? "#Op Colocadas" : "#Op", "Operaciones"},
                                                     {"Monto Solicitado", "nprincapro"},
                                                     {"Monto Aprobado", "nmontoapro"}};
    if (kind == PlacementLayout::Standard)
        columns.insert(columns.end(), {{"Monto Desembolsado", "nDesembols"}, {"Monto Refundido", "nmontrefun"}});
    else if (kind == PlacementLayout::ToPayees)
        columns.insert(columns.end(), {{"Monto Desembolsado", "nDesembols"},
                                       {"Desembolso a terceros", "deseterce"},
                                       {"Monto Refundido", "nmontrefun"}});
    else
        columns.insert(columns.end(), {{"Monto Desembolsado (Colocación)", "MontoColocacion"},
                                       {"Nota-Débito", "MontoNota"},
                                       {"Monto Refundido (Misma línea)", "nmontrefun"},
                                       {"Monto Refundido (General)", "MontoNotaGeneral"},
                                       {"Total Colocación", "TotalColocacion"}});
    for (const auto& [heading, column] : columns)
        layout.columns.push_back(generalColumn(heading, column));
    // The sums run from "#Op" to the last amount, the work centre aside.
    const int lastAmount = 1 + int(columns.size());
    // Added after `lastAmount` was taken, so that this text column gets no sum.
    if (placement.workCentre) {
        // Only the payees' layout shows the name with its padding.
        const bool trimmed = kind != PlacementLayout::ToPayees;
        layout.columns.push_back({"Centro de Trabajo",
                                  [trimmed](const Row& row) {
                                      const QString centre = row.optional("cnombdivis").text();
                                      return Value(trimmed ? centre.trimmed() : centre);
                                  },
                                  CellFormat::None});
        // Only the standard layout's band and outlines take the work centre in.
        if (kind != PlacementLayout::Standard)
            layout.bandReach = -1;
    }
    layout.totalsLabel = QString(15, ' ') + "Total General";
    // `column` is a sheet column and `totals` wants an index from 0, hence the 2 taken off. The
    // standard layout has seven amounts and texts, so `lastAmount` is 8 and the sums go to indexes
    // 2 to 6, from "#Op" to "Monto Refundido".
    for (int column = 4; column <= lastAmount; ++column)
        layout.totals.push_back({.column = column - 2, .formula = true});
    layout.cells = {{2, 2, "Registros: "},           {2, 3, QString::number(lines.size()).rightJustified(10)},
                    {5, 5, "________________ "},     {5, 7, "________________ "},
                    {6, 5, "    Hecho Por  "},       {6, 7, "    Revisado por  "},
                    {8, 2, "Detalle del Desembolso"}};
    // The last sheet column of the outlines. The payees' layout with the work centre has nine
    // columns and a reach of -1, so 1 + 9 - 1 = 9, "Monto Refundido", and the centre stays
    // outside.
    const int lastBand = 1 + int(layout.columns.size()) + layout.bandReach;
    // `formatsFrom` is a row and `formatsTo` a column of the same number format range, whose other
    // corner is the last data row and whose first column is 5, "Monto Solicitado". The extended
    // layout needs column 11 for "Total Colocación".
    const int formatsFrom = kind == PlacementLayout::Standard ? 8 : kind == PlacementLayout::ToPayees ? 9 : 11;
    const int formatsTo = extended ? 11 : 10;
    // The disbursements are captured by value because `placement` belongs to the caller and may be
    // gone when the sheet is finished.
    layout.finish = [kinds = placement.disbursements, extended, lastBand, formatsFrom, formatsTo](Worksheet& sheet,
                                                                                                  int first, int end) {
        sheet.outline({first - 1, 2, end - 1, lastBand});
        // Keeps the range from turning upside down on a short table: in the extended layout an
        // `end` of 11 would give rows 11 to 10.
        if (end > formatsFrom)
            sheet.numberFormat({formatsFrom, 5, end - 1, formatsTo}, amountFormat);
        sheet.autoFit({first - 1, 2, end, lastBand});
        // Column 2 of the detail: its title, the row of headings and the first nine rows under
        // them.
        sheet.font({end + 8, 2, end + 18, 2}, "Arial", 10, true);
        // The empty text in the extended list pushes "Monto Refundido" from column 4 + 4 = 8 to 4
        // + 5 = 9, where disbursementDetail writes that amount.
        const QStringList labels =
            extended
                ? QStringList{"#Op", "Monto Solicitado", "Monto Aprobado", "Monto Desembolsado", "", "Monto Refundido"}
                : QStringList{"#Op", "Monto Solicitado", "Monto Aprobado", "Monto Desembolsado", "Monto Refundido"};
        for (int label = 0; label < labels.size(); ++label)
            sheet.write(end + 9, 4 + label, labels[label]);
        // Starts right under the headings of row `end` + 9.
        disbursementDetail(sheet, end + 10, kinds, extended);
    };
    return layout;
}

// The position of a day in this list decides its column on the reserve sheet, so the order must
// stay ascending.
std::vector<QDate> reserveDays(const LiquidityReserve& reserve) {
    std::vector<QDate> days;
    const QDate first(reserve.month.year(), reserve.month.month(), 1);
    // Stops at the first day of another month, so the length of the month and leap years need no
    // case of their own.
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const bool holiday = std::ranges::find(reserve.holidays, day) != reserve.holidays.end();
        const int weekday = day.dayOfWeek();
        // Qt numbers the weekdays from Monday as 1 to Sunday as 7. Monday to Friday always pass;
        // the weekend days depend on their own flags.
        const bool worked = weekday <= 5 || (weekday == 6 && reserve.saturdays) || (weekday == 7 && reserve.sundays);
        // Both conditions must hold: counting holidays does not bring in a holiday that falls on a
        // Saturday when Saturdays are left out. A month of 30 days that starts on a Monday has 22
        // days from Monday to Friday, and one holiday among them leaves 21.
        if ((!holiday || reserve.holidaysCount) && worked)
            days.push_back(day);
    }
    return days;
}

namespace {

/// The number that a day's percentage begins with, as a fraction.
Decimal percentageOf(const Value& text) {
    // Anchored at the start, so what follows the number is ignored: "15%" gives 0.15 and "12.5 %"
    // gives 0.125.
    static const QRegularExpression number(R"(^\s*[-+]?\d+(\.\d+)?)");
    const QRegularExpressionMatch match = number.match(text.text());
    // A text that does not begin with a number gives zero, and so no reserve required on that day.
    return match.hasMatch() ? Decimal::parse(match.captured().trimmed()).value_or(Decimal()) / Decimal(100) : Decimal();
}

/// A row of the sheet over the reserve days: its values in the day columns, their live total and their average.
struct ReserveSheet {
    // Held by reference, so this helper must not outlive the `finish` call that creates it.
    Worksheet& sheet;
    int days;
    // The days fill the columns from 4 to `days` + 3. With 22 reserve days they are 4 to 25, the
    // total is in 26 and the average in 27.
    int totals() const { return days + 4; }
    int average() const { return days + 5; }
    // Reads back from the sheet, so the cell must be written before it is asked for. The later
    // blocks build on earlier rows this way.
    Decimal at(int row, int column) const { return sheet.value(row, column).number(); }
    void rowTotal(int row) { sheet.writeSum(row, totals(), {row, 4, row, totals() - 1}); }
    // Needs rowTotal, or another sum in the totals column, to have run for the row. The average is
    // written as a number, not as a formula like the total.
    void rowAverage(int row) { sheet.write(row, average(), at(row, totals()) / Decimal(days)); }
    // `value` receives the sheet column, not the day. A row that it reads must already be filled.
    void dayValues(int row, const std::function<Decimal(int column)>& value) {
        for (int column = 4; column < totals(); ++column)
            sheet.write(row, column, value(column));
    }
    /// A row of the accounts' kind: the account, its name and the day columns of `d` and the day's number.
    void accountRow(int row, const Row& account, const std::vector<QDate>& reserveDays) {
        // `reserveDays` must hold `days` entries. The field follows the day of the month and the
        // column its position: if the reserve days begin 1, 2, 5, then `d5` goes to column 6.
        sheet.write(row, 2, account.optional("ccuentacon"));
        sheet.write(row, 3, account.optional("cnomcuenta"));
        for (int day = 0; day < days; ++day)
            sheet.write(row, 4 + day, account.optional("d" + QString::number(reserveDays[day].day())));
    }
    /// A label of the column of names, outlined and filled as a caption of the block below the totals.
    void caption(int row, const QString& text) {
        // The first outline goes around the whole row up to the average, the second around the two
        // label cells that are also filled.
        sheet.write(row, 3, text);
        sheet.outline({row, 2, row, average()});
        sheet.outline({row, 2, row, 3});
        sheet.fill({row, 2, row, 3}, paletteColour(6));
        sheet.font({row, 2, row, 3}, "Arial", 10, true);
    }
};

/// The selected securities below the books' end row, with their total; none selected is told.
void securities(Session& session, Worksheet& sheet, const Table& titles, int booksEnd) {
    // Pointers into `titles`, valid as long as that table is not changed. Gathering them first
    // lets the function leave before anything is written when none is selected.
    std::vector<const Row*> selected;
    for (const Row& title : titles)
        if (title.optional("sel").number() == Decimal(1))
            selected.push_back(&title);
    if (selected.empty()) {
        session.user.tell({"No se mostraron los títulos debido a que no se encontró ninguno seleccionado",
                           Icon::Warning, "Mostrando Títulos"});
        return;
    }
    sheet.write(booksEnd + 5, 3, "   DETALLE DE LOS TITULOS QUE CONFORMAN LA RESERVA DE LIQUIDEZ.  ");
    // With `booksEnd` 40 the title is on row 45 and these labels on 46; three securities take 47
    // to 49 and their total 50.
    const int labels = booksEnd + 6;
    sheet.writeRow(labels, 2,
                   {"Número de Título", "Clase de Título", "Fecha de Emisión", "Fecha de Vencimiento", "Monto", ""});
    int row = labels + 1;
    Decimal total;
    for (const Row* title : selected) {
        sheet.writeRow(row, 2,
                       {title->optional("cidoperaci"), title->optional("cidinstrum"), title->optional("dfechacrea"),
                        title->optional("dfechafina"), title->optional("nmtofacial")});
        // The sum is kept here and written as a number, so it does not follow later edits of the
        // amounts on the sheet.
        total += title->optional("nmtofacial").number();
        ++row;
    }
    // After the loop `row` is the total's row, so the total gets the amount format too.
    sheet.numberFormat({labels + 1, 6, row, 6}, amountFormat);
    sheet.write(row, 3, "   TOTAL  ");
    sheet.write(row, 6, total);
    sheet.outline({labels, 2, row, 6});
    sheet.outline({labels, 2, labels, 6});
    sheet.fill({labels, 2, labels, 6}, paletteColour(6));
}

} // namespace

// Most of the sheet is made in `finish`, because the required reserve and the excess are computed
// from the totals of the balance rows, which must be on the sheet first.
SpreadsheetLayout reserveLayout(Session& session, const LiquidityReserve& reserve, ReserveBooks books) {
    const std::vector<QDate> days = reserveDays(reserve);
    const int count = int(days.size());
    // The average column, the same as ReserveSheet::average(): 22 reserve days give 27.
    const int last = count + 5;
    SpreadsheetLayout layout{.bandRow = 10};
    layout.heading = [reserve, days, last](Session& session, Worksheet& sheet) {
        sheet.write(3, 3, "Entidad Financiera:" + QString(3, ' ') + session.values().vpbc_nomempresa);
        sheet.font({3, 3}, "Arial", 14, true);
        sheet.write(4, 3, QString(11, ' ') + "RESERVA DE LIQUIDEZ.");
        sheet.write(6, 3, reserve.filter);
        sheet.write(2, 9, "Preparado por:" + session.vpbc_nomusuario);
        sheet.write(3, 9, "Fecha:" + session.clock().date().toString("dd/MM/yyyy"));
        std::vector<Value> labels{"Cuenta", "Detalle(1)Captación de Recursos"};
        // One label per reserve day from column 4 on, in the order of `days`, so that they stand
        // over the balances below.
        for (const QDate& day : days)
            labels.push_back(" " + QString::number(day.day()).rightJustified(10) + " ");
        labels.insert(labels.end(), {"TOTALES", "PROMEDIO", ""});
        sheet.writeRow(9, 2, labels);
        sheet.fill({9, 2, 9, last}, paletteColour(6));
        sheet.font({9, 2, 9, last}, "Arial", 10, true);
    };
    // The band's row is the percentages' row; the balances follow it.
    layout.columns = {generalColumn(reserve.percentages.optional("ccuentacon").text(), "ccuentacon"),
                      generalColumn(reserve.percentages.optional("cnomcuenta").text(), "cnomcuenta")};
    // The heading of a day's column is its percentage and the field under it its balance: the 15th
    // shows `p15` in the band and reads `d15` from the rows.
    for (const QDate& day : days) {
        const QString number = QString::number(day.day());
        layout.columns.push_back(generalColumn(reserve.percentages.optional("p" + number).text(), "d" + number));
    }
    // The two empty columns hold the place of the total and the average, which `finish` fills in.
    layout.columns.push_back({"", {}, CellFormat::None});
    layout.columns.push_back({"", {}, CellFormat::None});
    // The session is captured by reference, for the notice of `securities`, so it must still exist
    // when the sheet is finished. `reserve` and `days` are held by value.
    layout.finish = [&session, reserve, days, count, last, books](Worksheet& sheet, int first, int end) {
        ReserveSheet rows{sheet, count};
        sheet.outline({9, 2, 10, last});
        // The total goes first in each row, as the average is read from it.
        for (int row = first; row < end; ++row) {
            rows.rowTotal(row);
            rows.rowAverage(row);
        }
        sheet.write(end, 3, "   TOTAL  ");
        // Includes the totals column, so the grand total comes from the sum of the row totals and
        // only the average remains to be written.
        for (int column = 4; column <= rows.totals(); ++column)
            sheet.writeSum(end, column, {first, column, std::max(first, end - 1), column});
        rows.rowAverage(end);
        // Turns a sheet column back into its day: column 4 is `days[0]`. Deposits of 1000 on the
        // 15th at "15%" require 150. It reads row `end`, so the sums above must be in place.
        const auto required = [&](int column) {
            return rows.at(end, column) *
                   percentageOf(reserve.percentages.optional("p" + QString::number(days[column - 4].day())));
        };
        int booksEnd = 0;
        // Here the rows are fixed by the count of books: the single book goes to `end` + 6 and
        // leaves `booksEnd` at `end` + 7, the row of the excess. With `end` 20, row 27 is row 26
        // less row 24. The totals and labels below rely on exactly one book row.
        if (books == ReserveBooks::One) {
            for (int row : {end + 3, end + 4}) {
                rows.dayValues(row, required);
                rows.rowTotal(row);
                rows.rowAverage(row);
            }
            booksEnd = end + 6;
            for (const Row& book : reserve.books)
                rows.accountRow(booksEnd++, book, days);
            // The excess or shortfall: the books' reserve less the required one.
            rows.dayValues(booksEnd,
                           [&](int column) { return rows.at(booksEnd - 1, column) - rows.at(booksEnd - 3, column); });
            for (int row : {end + 6, end + 7}) {
                rows.rowTotal(row);
                rows.rowAverage(row);
            }
            sheet.outline({booksEnd - 5, 2, booksEnd, last});
            sheet.numberFormat({first, 2, booksEnd, last}, amountFormat);
            sheet.autoFit({first, 2, booksEnd, last});
            sheet.outline({end, 2, end, last});
            sheet.outline({booksEnd, 2, booksEnd, last});
            sheet.font({end, 3, end, last}, "Arial", 11, true);
            sheet.font({booksEnd, 3, booksEnd, last}, "Arial", 11, true);
            // Six labels for rows `end` + 2 to `end` + 7. They are written last, so the fifth
            // replaces the account name that accountRow put in column 3 of the book's row.
            const QStringList labels{"   RESERVA DE LIQUIDEZ REQUERIDA (1) ",
                                     "   (1)RESERVA DE LIQUIDEZ REQUERIDA  ",
                                     "   (2)Total de reserva Liquidez Requerida",
                                     "   (3)Reserva de liquidez mantenida por la",
                                     "      entidad según libros.",
                                     "   (4)Exceso o insuficiencia Reserva Liquidez."};
            for (int label = 0; label < labels.size(); ++label)
                sheet.write(end + 2 + label, 3, labels[label]);
        } else {
            // With several books the block grows with them: the required reserve on `end` + 2, the
            // books from `end` + 5, their total on `booksEnd` and the excess one row lower. With
            // `end` 20 and three books these are rows 22, 25 to 27, 28 and 29.
            rows.caption(end + 2, " (2) RESERVA DE LIQUIDEZ REQUERIDA ");
            rows.dayValues(end + 2, required);
            rows.rowTotal(end + 2);
            rows.rowAverage(end + 2);
            rows.caption(end + 4, " (3) Reserva de liquidez según libros");
            booksEnd = end + 5;
            for (const Row& book : reserve.books)
                rows.accountRow(booksEnd++, book, days);
            sheet.write(booksEnd, 3, " Total Libros ");
            sheet.write(booksEnd + 1, 3, " (4) Exceso o insuficiencia Reserva Liquidez.");
            sheet.outline({booksEnd, 2, booksEnd + 1, 3});
            sheet.outline({booksEnd, 2, booksEnd, last});
            sheet.fill({booksEnd, 2, booksEnd + 1, 3}, paletteColour(6));
            // Adds up the book rows written just before. Without books it gives zero, and the
            // whole required reserve shows as a shortfall.
            rows.dayValues(booksEnd, [&](int column) {
                Decimal sum;
                for (int row = end + 5; row < booksEnd; ++row)
                    sum += rows.at(row, column);
                return sum;
            });
            // Must follow the totals of the books, which it reads back from the sheet. A negative
            // result is a shortfall: 120 kept against 150 required gives -30.
            rows.dayValues(booksEnd + 1,
                           [&](int column) { return rows.at(booksEnd, column) - rows.at(end + 2, column); });
            // Goes from the first book to the excess row. The required row had its total and
            // average above.
            for (int row = end + 5; row <= booksEnd + 1; ++row) {
                rows.rowTotal(row);
                rows.rowAverage(row);
            }
            sheet.outline({booksEnd - 4, 2, booksEnd + 1, last});
            sheet.numberFormat({first, 2, booksEnd + 1, last}, amountFormat);
            sheet.autoFit({first, 2, booksEnd + 1, last});
            sheet.outline({end, 2, end, last});
            sheet.outline({booksEnd, 2, booksEnd + 1, last});
            sheet.font({end, 3, end, last}, "Arial", 11, true);
            sheet.font({booksEnd, 3, booksEnd + 1, last}, "Arial", 11, true);
        }
        // Comes last because it hangs from `booksEnd`, the excess row with one book but the books'
        // total row with several, where the excess is one row lower. Its texts are also written
        // after the columns were fitted.
        if (reserve.titlesWanted)
            securities(session, sheet, reserve.titles, booksEnd);
    };
    return layout;
}

} // namespace nivar
