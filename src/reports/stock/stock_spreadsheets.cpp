/*
 * Turns the rows of two stock reports, the purchase analysis and the price lists, into a
 * SpreadsheetLayout of headings, cell readers, formats, totals and notes. Both entry points first
 * rewrite cells in the caller's table, such as the -1 marks, and then describe columns that read
 * it by name. The price lists take their fixed part from a table of four formats and add the
 * columns that trail in the rows. The purchase analysis builds its columns in sequence, and its
 * totals point at positions counted along the way, so the two have to change together.
 */
#include "reports/stock/stock_spreadsheets.h"

#include "core/installations.h"
#include "core/session_core.h"
#include "reports/stock/price_list_report.h"

namespace nivar {
namespace {

/// The installation with the special layouts of the purchase analysis.
NIVAR_QUIRK(purchaseAnalysisLayouts, "E002");

// Digit places without decimals: a long numeric code shows its digits instead of turning into
// scientific notation.
const QString wholeCode = "###########################";

/// A column written as the row holds it, trailing blanks and all.
SheetColumn asIs(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return row[column]; }, CellFormat::None};
}
/// Two texts joined as they stand.
SheetColumn joinedColumns(const QString& heading, const QString& first, const QString& second) {
    // Nothing goes between the two texts: "ROJO" and "XL" give "ROJOXL".
    return {heading, [=](const Row& row) { return Value(row.text(first) + row.text(second)); }, CellFormat::None};
}

/// The labels of the month columns: "Mes_0" onwards, or, in the special layouts, the month's name and year from the
/// reference month backwards.
QString monthLabel(bool named, QDate reference, int back) {
    static const QStringList names{"Enero_", "Febrero_", "Marzo_",     "Abril-",   "Mayo_",      "Junio_",
                                   "Julio_", "Agosto_",  "Setiembre_", "Octubre_", "Noviembre_", "Diciembre_"};
    if (!named)
        return "Mes_" + QString::number(back);
    // The count crosses years: 31 March 2024 with back 3 gives "Diciembre_2023". The reference
    // must be a valid date here, because an invalid one has month 0 and the index below would be
    // -1.
    const QDate month = QDate(reference.year(), reference.month(), 1).addMonths(-back);
    return names[month.month() - 1] + QString::number(month.year());
}

/// Valued at the accounting cost where the quantity is not negative.
std::function<Decimal(const Row&)> valued(const QString& column) {
    return [column](const Row& row) {
        // A negative quantity adds nothing instead of lowering the total: at a unit cost of 10, 4
        // units give 40 and -3 give 0.
        const Decimal quantity = row.number(column);
        return quantity < Decimal() ? Decimal() : quantity * row.number("npreciouni");
    };
}

/// The price formats: their title, fixed columns, where their list columns begin, which of them are labelled
/// "Lista : ", the band's fill, the formats, the count's width and the note.
struct PriceFormat {
    QString title;
    std::function<std::vector<SheetColumn>(const Table&, const PriceListValues&)> fixed;
    /// The number of fixed columns of the rows; the list columns follow them. None when 0.
    std::function<int(const Table&)> listsFrom;
    std::function<bool(const QString&)> listLabelled;
    int fill;
    // Pairs of column position, counted from 0, and number format: 0 is the product code, and 9 in
    // format 3 is "Venta I.V.A.".
    std::vector<std::pair<int, QString>> formats;
    int countWidth;
    QString note;
};

const QString notInList =
    " Para un -1 bajo las listas de precio, se debe interpretar que el producto no está en esa lista  ";

// The formats by their number, built on the first call and shared afterwards. The count from
// listsFrom has to agree with the columns of the query, not with the columns shown, which can be
// fewer.
const std::map<int, PriceFormat>& priceFormats() {
    static const std::map<int, PriceFormat> formats{
        {1,
         {"LISTAS DE PRECIOS.",
          [](const Table&, const PriceListValues&) {
              // Eight columns are shown while the lists begin after nine: the rows have a fixed
              // column that the sheet leaves out, and it must not be taken for a list.
              return std::vector<SheetColumn>{asIs("Código producto", "cnumproduc"),
                                              asIs("Descripción", "cnomproduc"),
                                              asIs("Tipo Producto", "ccateprodu"),
                                              asIs("Costo Contable", "npreciouni"),
                                              asIs("Costo de readquisición", "npreciorea"),
                                              asIs("Precio referencia", "nprecioven"),
                                              asIs("I.V.A.", "nimpuestos"),
                                              asIs("Existencia en Bodega", "existencia")};
          },
          [](const Table&) { return 9; },
          [](const QString&) { return true; },
          6,
          {{0, wholeCode}},
          15,
          notInList}},
        {2,
         {"LISTAS DE PRECIOS FORMATO 2 ",
          [](const Table&, const PriceListValues&) {
              // The list's name is a cell of the row here, so this format has no list columns and
              // no -1 marks.
              return std::vector<SheetColumn>{
                  asIs("Código producto", "cnumproduc"), asIs("Descripción", "cnomproduc"),
                  asIs("Lista", "cnomtipcli"),           asIs("Precio Costo", "npreciouni"),
                  asIs("I.V.A.", "nimpuestos"),          asIs("Precio con Impuesto", "precioimp"),
                  asIs("Existencia", "nexistenci")};
          },
          [](const Table&) { return 0; },
          [](const QString&) { return true; },
          8,
          {{0, wholeCode}},
          10,
          {}}},
        {3,
         {"LISTAS DE PRECIOS.",
          [](const Table&, const PriceListValues&) {
              return std::vector<SheetColumn>{asIs("Código producto", "cnumproduc"),
                                              asIs("Descripción", "cnomproduc"),
                                              asIs("Tipo Producto", "ccateprodu"),
                                              asIs("Lista", "cnomtipcli"),
                                              asIs("Costo Contable", "npreciouni"),
                                              asIs("Costo de readquisición", "npreciorea"),
                                              asIs("Utilidad %", "nmtoutilid"),
                                              asIs("Precio referencia", "nprecioven"),
                                              asIs("I.V.A.", "nimpuestos"),
                                              asIs("Venta I.V.A.", "conimpuesto"),
                                              asIs("Existencia en Bodega", "existencia")};
          },
          [](const Table&) { return 12; },
          [](const QString&) { return true; },
          6,
          {{9, amountFormat}, {0, wholeCode}},
          15,
          notInList}},
        {4,
         {"LISTAS DE PRECIOS.",
          [](const Table& rows, const PriceListValues& values) {
              // These columns depend on the rows: when they carry cnombservi, two CABYS columns go
              // in after the status and the lists begin at 10 instead of 8. The same test decides
              // listsFrom and the code's number format, and the three have to stay alike.
              std::vector<SheetColumn> columns{asIs("Código producto", "cnumproduc"), asIs("Descripción", "cnomproduc"),
                                               asIs("Estatus", "cnombresta")};
              if (rows.has("cnombservi")) {
                  columns.push_back(asIs("Código CABYS", "ccodihacie"));
                  columns.push_back(asIs("Descripción CABYS", "cnombservi"));
              }
              columns.push_back(asIs("Existencia", values.warehouseChosen ? "nexistenci" : "ntotal"));
              columns.push_back(asIs("Punto de reorden", "nminexiste"));
              columns.push_back(asIs("Costo contable", "npreciouni"));
              return columns;
          },
          [](const Table& rows) { return rows.has("cnombservi") ? 10 : 8; },
          [](const QString& name) {
              // The name is compared in capitals and by its beginning: "General_2" becomes "Lista
              // : General_2", while "MargenAbsoluto" matches no prefix and stays without the
              // label.
              return std::ranges::any_of(
                  QStringList{"BARCOSEXTERNOS", "CLIENTESEXTERNOSVARIOS", "GENERAL", "NOSOCIOS", "SODA"},
                  [&](const QString& prefix) { return name.toUpper().startsWith(prefix); });
          },
          6,
          {{0, wholeCode}},
          15,
          " Para un 0 bajo las listas de precio, se debe interpretar que el producto no está en esa lista  "}}};
    return formats;
}

} // namespace

// Rewrites rotacion_promedio, and in layout "S" nimpuestos, in the caller's table. Run it once on
// a given table: a second pass in "S" would take the computed price for a percentage. The rows
// need the columns from mes_0 up to the number months - 1.
SpreadsheetLayout purchaseAnalysisLayout(Session& session, Table& rows, const PurchaseAnalysisValues& values) {
    const QString kind = session.fnc_eselcliente(purchaseAnalysisLayouts) ? values.layout : QString("X");
    const int months = values.months;
    SpreadsheetLayout layout{
        .title = "Análisis de compras en Unidades", .module = "Núcleo de Inventarios", .filter = {values.filter}};
    // The switch's own value chooses the columns in the text format, whatever the installation, from the first row
    // down to the totals.
    const int totalsRow = layout.bandRow + 1 + int(rows.size());
    // The range ends on the totals row, one past the last data row: with the band on row 7 and 20
    // rows, the data take rows 8 to 27 and the totals row 28.
    layout.formatsFirst = {
        {values.layout == "N" ? CellRange{8, 5, totalsRow, 10} : CellRange{8, 9, totalsRow, 16}, textFormat}};
    // A negative rotation becomes exactly -1, the mark that the note at the foot explains: -0.4 is
    // written as -1.
    for (qsizetype index = 0; index < rows.size(); ++index)
        if (rows[index].number("rotacion_promedio") < Decimal())
            rows.set(index, "rotacion_promedio", Decimal(-1));
    if (kind == "S")
        rows.compute("nimpuestos", [](const Row& row) {
            // The column arrives as a tax percentage and leaves as a price with that percentage
            // taken off: 200 at 13 gives 200 - 200 * 13 / 100 = 174. It is the cell under "Precio
            // sin impuesto".
            const Decimal price = row.number("precio_promedio");
            return Value(price - price * row.number("nimpuestos") / Decimal(100));
        });
    std::vector<SheetColumn>& columns = layout.columns;
    const auto add = [&](const QString& heading, const QString& column) { columns.push_back(asIs(heading, column)); };
    if (kind == "S")
        for (const auto& [heading, column] :
             std::vector<std::pair<QString, QString>>{{"Número Factura", "cnumdocume"},
                                                      {"Fecha de Factura", "dfechacrea"},
                                                      {"Código Vendedor", "ccodvendor"},
                                                      {"Nombre Vendedor", "cnomusuari"},
                                                      {"Código Cliente", "cidcliente"},
                                                      {"Nombre Cliente", "cnombrecli"},
                                                      {"Código producto", "cnumproduc"},
                                                      {"Descripción", "cnomproduc"},
                                                      {"Marca", "cmarcaprod"},
                                                      {"Módelo del Suplidor", "cmodelopro"},
                                                      {"Familia", "cfamilia"},
                                                      {"Sub-Familia", "csubfamil"},
                                                      {"Comprador", "ccomprador"},
                                                      {"Código Proveedor", "ccodprovee"},
                                                      {"Proveedor", "proveedor"},
                                                      {"Costo del suplidor", "costo_suplidor"},
                                                      {"Costo Contable", "npreciouni"},
                                                      {"Costo de readquisición", "npreciorea"},
                                                      {"Precio sin impuesto", "nimpuestos"}})
            add(heading, column);
    else {
        add("Código producto", "cnumproduc");
        add("Módelo del Suplidor", "cmodelopro");
        add("Descripción", "cnomproduc");
        if (kind == "N") {
            add("Código Proveedor", "ccodprovee");
            add("Nombre Proveedor", "ccompania");
        }
        columns.push_back(joinedColumns("Específicaciones", "cvaloreuno", "cvaloredos"));
        add("Costo del suplidor", "costo_suplidor");
        add("Costo Contable", "npreciouni");
        add("Costo de readquisición", "npreciorea");
    }
    // Position, from 0, of "Unidades Vendidas Promedio Mensual", the third column that the loop
    // below adds. The standard layout has 7 columns at this point, so it is 9; "N" has 9 and gives
    // 11; "S" has 19 and gives 21.
    const int averaged = int(columns.size()) + 2;
    for (const auto& [heading, column] :
         std::vector<std::pair<QString, QString>>{{"Precio Promedio", "precio_promedio"},
                                                  {"Margen Promedio", "margen_promedio"},
                                                  {"Unidades Vendidas Promedio Mensual", "unidades_promedio"},
                                                  {"Inventario Actual", "existencia"},
                                                  {"Inventario en tránsito", "ordenes"},
                                                  {"Máximo", "nmaxexiste"},
                                                  {"Mínimo", "nminexiste"},
                                                  {"Última Compra", "ultima_compra"}})
        add(heading, column);
    const int firstMonth = int(columns.size());
    for (int month = 0; month < months; ++month)
        add(monthLabel(kind != "X", values.referenceMonth, month), "mes_" + QString::number(month));
    add("Rotación Promedio", "rotacion_promedio");
    // The standard layout ends in a column with neither heading nor reader; it still counts in the
    // size that the band's reach is worked out from.
    if (kind == "X")
        columns.push_back({{}, {}, CellFormat::None});
    else
        for (const auto& [heading, column] :
             std::vector<std::pair<QString, QString>>{{"Código Estatus de Venta", "cod_estatus_venta"},
                                                      {"Código Estatus de Compra", "cod_estatus_compra"},
                                                      {"Código Estatus de Rotación", "cod_estatus_rotacion"},
                                                      {"Código Comprador", "cod_comprador"},
                                                      {"Monto Rotación", "nmtorotaci"},
                                                      {"Cant. Empaque Interno", "ncantpinte"},
                                                      {"Cant. Empaque Externo", "ncantpexte"}})
            add(heading, column);
    // The band of the standard layout stops five columns short of the rows' last, the special layouts' at it.
    const int lastColumn = int(rows.columns().size()) - (kind == "X" ? 5 : 0);
    // Worked out once the columns are complete. In the standard layout with 3 months there are 20
    // columns, so rows with 30 columns give 25 - 21 = 4.
    layout.bandReach = lastColumn - (1 + int(columns.size()));
    layout.totalsLabel = " TOTALES :  ";
    // The totals already added serve as the offset, 0, 1 and 2, so these three names must keep the
    // order of their columns and come before the other totals.
    for (const QString column : {"unidades_promedio", "existencia", "ordenes"})
        layout.totals.push_back({averaged + int(layout.totals.size()), valued(column)});
    // The month cells show units, but their totals are money: each quantity is multiplied by the
    // row's accounting cost.
    for (int month = 0; month < months; ++month)
        layout.totals.push_back({firstMonth + month, valued("mes_" + QString::number(month))});
    layout.totals.push_back({firstMonth + months, [](const Row& row) {
                                 // Rotation is added up as it is, with the -1 marks as 0: 2, -1
                                 // and 3 give 5.
                                 const Decimal rotation = row.number("rotacion_promedio");
                                 return rotation < Decimal() ? Decimal() : rotation;
                             }});
    layout.notes = {" Nota : Para -1 en Rotación indica que no aplica."};
    layout.notesBelow = 2;
    return layout;
}

SpreadsheetLayout priceListLayout(Session& session, Table& rows, const PriceListValues& values) {
    // A format outside 1 to 4 ends in std::out_of_range.
    const PriceFormat& format = priceFormats().at(values.format);
    const QStringList& names = rows.columns();
    const int listsFrom = format.listsFrom(rows);
    QStringList lists;
    // Whatever columns follow the fixed ones are taken as lists by position, so one added at the
    // end of the query would appear as a price list.
    if (listsFrom > 0)
        lists = names.mid(listsFrom);
    // This applies to format 1 at one installation: the first list column stays, and the later
    // ones are neither shown as lists nor marked.
    const bool specifications = values.format == 1 && session.startsAs(priceListsWithSpecifications);
    if (specifications)
        lists = lists.mid(0, 1);
    // A product whose price does not vary by list is marked in every list column the sheet takes.
    for (qsizetype index = 0; index < rows.size() && !lists.isEmpty(); ++index)
        if (rows[index].text("cvariaprec").trimmed() == "N")
            for (const QString& list : lists)
                rows.set(index, list, Decimal(-1));
    // value() gives an empty text beyond the end, so fewer than five heading lines leave blanks
    // instead of failing.
    const QStringList heading = values.heading;
    SpreadsheetLayout layout{
        .title = QString(11, ' ') + format.title,
        .module = QString(21, ' ') + "Núcleo de Inventarios",
        .filter = {heading.value(0), heading.value(1), heading.value(2), heading.value(3) + "    " + heading.value(4)},
        .bandRow = 10,
        .fill = format.fill,
        .columns = format.fixed(rows, values),
        .formats = format.formats,
        .totalsLabel = " TOTAL DE LINEAS :  ",
        .totalsBelow = 2,
        .countWidth = format.countWidth};
    for (const QString& list : lists) {
        // The margins of each list are named after it: their heading is what comes before.
        const QString margin = list.section('_', 0, 0).toLower();
        // "margenabsoluto_general" is headed "MargenAbsoluto", but the cell still reads the full
        // column name. A list that is no margin keeps its whole name, underscores included.
        const QString name = margin == "margenabsoluto"     ? QString("MargenAbsoluto")
                             : margin == "margenporcentual" ? QString("MargenPorcentual")
                                                            : list;
        layout.columns.push_back(asIs(format.listLabelled(name) ? "Lista : " + name : name, list));
    }
    if (specifications && values.specifications) {
        // Each letter switches the column at its position: "SNS" adds cespeciuno and cespectres,
        // headed "Especificación 1" and "Especificación 3". In a shorter text the absent letters
        // count as not asked for.
        const QStringList specified{"cespeciuno", "cespecidos", "cespectres"};
        for (int index = 0; index < 3; ++index)
            if (values.specifications->mid(index, 1) == "S")
                layout.columns.push_back(asIs("Especificación " + QString::number(index + 1), specified[index]));
    }
    // Position 3 is "Código CABYS" when that column is present. The format is added to this
    // layout's own copy, and the shared table stays as it was.
    if (values.format == 4 && rows.has("cnombservi"))
        layout.formats.push_back({3, "0"});
    if (!format.note.isEmpty())
        layout.notes = {format.note};
    return layout;
}

} // namespace nivar
