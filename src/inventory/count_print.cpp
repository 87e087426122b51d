/*
 * Prepares the printed listings and Excel workbooks of a count sheet. The central step gathers the
 * lines with their differences, applies the selection and lets the chosen option pick a layout;
 * the caller then prints the report, if there is one. A report carries a listing number and a
 * stock column code along with its rows, and the single layout definition at the end reads them to
 * decide which columns appear. Layout names, column names and those codes therefore have to agree
 * between the code that builds the rows and the layout.
 */
#include "inventory/count_print.h"

#include "base/texts.h"
#include "core/output_files.h"
#include "core/reports.h"
#include "core/session.h"
#include "core/user.h"
#include "inventory/inventory_quirks.h"

#include <QFileInfo>

namespace nivar {

/// Installations whose count listing is `inrefisic3`.
NIVAR_QUIRK(countListingThree, "0014");
/// Installations whose count listing is `inrefisic5`, in the order of the locations read as numbers.
NIVAR_QUIRK(countsByLocationNumber, "1530");
/// Installations whose "Listado de diferencias y costos" is `inrefisic6`, by location.
NIVAR_QUIRK(countCostsByLocation, "0008");

namespace {

using namespace banded;

const QString countCaption = "Inventario Físico";

// The order here is the order in which rowsOf adds its values, so a column added in one place must
// be added at the same position in the other. CID, ndiferenci and ndifmonet are worked out there;
// the rest are copied from the source.
QStringList listedColumns() {
    return {"CID",        "cnumproduc", "clote",      "cnomproduc", "ccateprodu", "clocalizac", "nexistenci",
            "nexistfisi", "ndiferenci", "cnomunidad", "cunimedida", "ccodprovee", "npreciouni", "ndifmonet"};
}

/// The location read as a number, as the listings of 1530 sort it: a location that does not begin with digits is 0.
qint64 locationNumber(const QString& location) {
    const QString trimmed = location.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    // "12-B" gives 12. "A3" leaves an empty text, which toLongLong turns into 0, as it does with a
    // run of digits too long for 64 bits.
    return trimmed.left(digits).toLongLong();
}

// Gives the lines one shape whichever source they came from. With 8 counted, 10 in the books and a
// price of 2.50, the difference is -2 and the monetary difference -5.00; only the latter is
// rounded.
Table rowsOf(const Table& source) {
    Table rows(listedColumns());
    for (const Row& row : source) {
        const Decimal difference = row.number("nexistfisi") - row.number("nexistenci");
        rows.add({locationNumber(row.text("clocalizac")), row.text("cnumproduc"), row.text("clote"),
                  row.text("cnomproduc"), row.text("ccateprodu"), row.text("clocalizac"), row.number("nexistenci"),
                  row.number("nexistfisi"), difference, row.text("cnomunidad"), row.text("cunimedida"),
                  row.text("ccodprovee"), row.number("npreciouni"),
                  (difference * row.number("npreciouni")).rounded(2)});
    }
    return rows;
}

// The order asked for replaces the default entirely; the default columns are not added after it as
// tie-breakers.
QStringList orderOr(const QStringList& orden, const QStringList& otherwise) {
    return orden.isEmpty() ? otherwise : orden;
}

/// Shown as the share of the rows written, in whole percent, each time it changes.
void tellProgress(Session& session, const QString& text, qsizetype done, qsizetype total, int& shown) {
    // Integer division rounds down: of three rows, the first shows 33, the second 66 and the third
    // 100. An empty total counts as 100, which also avoids dividing by zero.
    const int percent = total == 0 ? 100 : int(done * 100 / total);
    // Callers start with shown at -1, so that a first value of 0 percent is announced too. On a
    // sheet of 5000 rows this keeps the notices to about a hundred.
    if (percent != shown) {
        shown = percent;
        session.user.notice(text + QString::number(percent) + " %");
    }
}

void blue(Worksheet& sheet, int row, int column) {
    sheet.restyle({row, column}, [](CellStyle& style) { style.colour = sheetBlue; });
}

/// Saves the count sheet workbook where the user says. False when it was not saved.
bool met_generaexcel(Session& session, const CountPrintRequest& request, const Table& rows, bool currentStock) {
    if (rows.empty()) {
        session.user.tell(Message("No existen datos para imprimir."));
        return false;
    }
    const Workbook workbook = countSheetWorkbook(session, request, rows, currentStock);
    const QString path = chooseSavePath(session, "RepInventarioFisico", "xlsx");
    if (!path.isEmpty()) {
        if (QString refused; fnc_existearchivo(path, "S", refused) && !refused.isEmpty()) {
            session.user.tell(Message(refused));
            return false;
        }
        workbook.save(path);
    }
    // Success is judged by the file being on disk. A dialog closed without a path and a file that
    // is not there after saving both end in the message below.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        session.user.tell(
            Message("Archivo de Excel generado correctamente en la siguiente ruta: \n\n" + path, Icon::Information));
        return true;
    }
    session.user.tell(stop("El usuario cancelo el proceso para guardar el archivo en Excel."));
    return false;
}

// Listing 1 is the count listing, 2 shows differences and 3 shows differences with costs. Value 6
// for existencia shows the current stock column and the default 7 leaves it out; the layout tests
// for 6 only under listing 1.
Report reportOf(const QString& layout, Table rows, const QStringList& heading, int listing, int existencia = 7) {
    return {
        .layout = layout,
        .rows = std::move(rows),
        .values = Row(
            {{"vlcc_filtro", heading.join('\r')}, {"vlcn_listado", listing}, {"lc_ncolumnaexistencia", existencia}})};
}

/// The count listing (the first option), or nothing when it was written as a workbook or has no rows.
std::optional<Report> countListing(Session& session, const CountPrintRequest& request, const Table& printed,
                                   bool byLocation, const QStringList& heading) {
    const CountSelection& selection = request.selection;
    // Supplier and product narrow this listing alone; the stock and category filters were applied
    // before the rows came here. An empty criterion lets each row pass.
    Table rows = printed.filtered([&](const Row& row) {
        return (selection.ccodprovee.isEmpty() || same(row.text("ccodprovee"), selection.ccodprovee)) &&
               (selection.ccodproducto.isEmpty() || same(row.text("cnumproduc"), selection.ccodproducto));
    });
    const QStringList& chosen = request.choice.localizaciones;
    // With no location chosen the rows stay as they are. Otherwise rows of locations outside the
    // choice drop out, and a location named twice would bring its rows twice. The comparison is
    // exact once the row's own location is trimmed.
    if (session.fnc_eselcliente(countsByLocation) && !rows.empty() && !chosen.isEmpty()) {
        Table picked(rows.columns());
        for (const QString& location : chosen)
            picked.append(rows.filtered([&](const Row& row) { return row.text("clocalizac").trimmed() == location; }));
        rows = picked;
    }
    // The number order is tested before the plain location order, so it prevails for an
    // installation that has both. An order given in the request overrides either.
    QStringList order{"cnomproduc", "clote"};
    if (session.fnc_eselcliente(countsByLocationNumber))
        order = {"CID"};
    else if (session.fnc_eselcliente(countsByLocation))
        order = {"clocalizac"};
    rows = rows.sorted(orderOr(request.orden, order));
    if (rows.empty()) {
        session.user.tell(Message("No hay articulos para imprimir.", Icon::Information));
        return std::nullopt;
    }
    // Asked after the empty check, so the user is not questioned about a listing with nothing in
    // it. The answer serves both the printed report and the workbook.
    const bool currentStock = session.user.ask({Message("Desea imprimir la columna de existencia actual?",
                                                        Icon::Question, "Mensaje del sistema."),
                                                Answer::No}) == Answer::Yes;
    const int existencia = currentStock ? 6 : 7;
    QString layout = "inrefisico";
    // The first match wins: the workbook is offered only where neither of the two installation
    // layouts applies.
    if (session.fnc_eselcliente(countListingThree)) {
        layout = session.mirvol ? "inrefisic1" : "inrefisic3";
    } else if (session.fnc_eselcliente(countsByLocationNumber)) {
        layout = "inrefisic5";
    } else if (byLocation) {
        if (session.user.ask({Message("¿Desea emitir el reporte a Excel?", Icon::Information), Answer::Yes}) ==
            Answer::Yes) {
            // The result is not used: once the user has chosen Excel, no printed report follows,
            // even if the file was not saved. met_generaexcel has told the user the outcome by
            // then.
            met_generaexcel(session, request, rows, currentStock);
            return std::nullopt;
        }
    }
    return reportOf(layout, rows, heading, 1, existencia);
}

} // namespace

// Gives three lines for warehouse, date and user, plus one for each of supplier, product and
// category that is set, hence three to six. The printed report and the count workbook share them.
QStringList countHeading(const CountPrintRequest& request) {
    const CountHeader& header = request.header;
    const CountSelection& selection = request.selection;
    QStringList lines{"Inventario físico Bodega: " + header.ccodbodega + " - " + request.cdesbodega +
                      " Consecutivo No.: " + QString::number(header.nconfisico)};
    if (!selection.ccodprovee.isEmpty())
        lines += "Proveedor: " + selection.ccodprovee + " " + selection.ccompania;
    if (!selection.ccodproducto.isEmpty())
        lines += "Producto: " + selection.ccodproducto + " " + selection.cdescprodu;
    if (!selection.ccateprodu.isEmpty())
        lines += "Categoría: " + selection.ccateprodu + " " + request.cdesccateg;
    lines += "Fecha: " + header.dfechacrea.toString("dd/MM/yyyy hh:mm:ss AP");
    lines += " Usuario: " + header.ccodigousu;
    return lines;
}

Table countByLocation(Session& session, qint64 nconfisico, const QString& warehouse, CountSource source) {
    // The table name is joined into the statement because a name cannot be a bound parameter; it
    // is one of these two literals. Processing moves the lines from the pending table to history,
    // so the caller must say which one holds the sheet.
    const QString lines = source == CountSource::History ? "inhdetfisi" : "indetfisic";
    // The inner joins keep lines that still have a stock row in this warehouse for a product that
    // manages stock. Locations are joined loosely: a product without one appears with an empty
    // location, and a product in two locations appears twice, each time with the line's full
    // quantities.
    return session.db.orSay(Message(QString(), Icon::Stop))
        .query("select distinct p.cnomproduc, p.cnumproduc, e.clote, d.nexistfisi, u.cnomunidad, d.nexistenci, "
               "p.ccateprodu, coalesce(l.cdeslocali, '') as clocalizac, e.cunimedida, p.cdecimales, p.ctipvaluac, "
               "p.cexistlote, p.ccodprovee, p.npreciouni, p.cexoinvfis "
               "from inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc "
               "join inunidades u on u.cunimedida = e.cunimedida join " +
                   lines +
                   " d on d.nconfisico = :number and d.cnumproduc = e.cnumproduc and d.clote = e.clote "
                   "left join inlocxprod x on x.ccodproduc = p.cnumproduc "
                   "left join inlocaliza l on l.ccodlocali = x.ccodlocali "
                   "where e.ccodbodega = :warehouse and p.cmaneexist = 'S' "
                   "order by p.cnumproduc, e.clote, clocalizac",
               {{"number", nconfisico}, {"warehouse", warehouse}});
}

Workbook booksAgainstCount(Session& session, const Table& rows) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.name = "Reporte de Libros vrs Físico";
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font({1, 1}, "Arial", 14, true);
    blue(sheet, 1, 1);
    sheet.write(1, 6, "Fecha Reporte");
    sheet.write(2, 6, session.workDate().toString("dd/MM/yyyy"));
    sheet.font({1, 6, 2, 6}, "Arial", 10, true);
    sheet.write(2, 1, "Núcleo de Facturación");
    sheet.font({2, 1}, "Arial", 13, true);
    sheet.write(3, 1, "Reporte de Libros vrs Físico");
    sheet.font({3, 1}, "Arial", 12, true);
    sheet.bold(sheet.writeLabels(5, 1,
                                 "Código|Nombre|Costo|Libros(Sistema)|Físico|Diferencia de Unidades|Diferencia "
                                 "monetaria"));
    // Sorted again by product code, because the rows arrive ordered by name.
    const Table report = rows.sorted({"cnumproduc"});
    int row = 6, shown = -1;
    for (const Row& each : report) {
        // Each value with two decimals, as the report's table keeps them.
        const Decimal cost = each.number("npreciouni").rounded(2), books = each.number("nexistenci").rounded(2),
                      counted = each.number("nexistfisi").rounded(2);
        // Units come from the rounded quantities and money from the unrounded ones. With a cost of
        // 3.00, 1.004 in the books and 2.006 counted, the units are 2.01 - 1.00 = 1.01, while the
        // money is 3.00 x 1.002, shown as 3.01 and not 3.03.
        const Decimal units = (counted - books).rounded(2);
        sheet.writeRow(row, 1,
                       {each.text("cnumproduc").trimmed(), each.text("cnomproduc").trimmed(), cost, books, counted,
                        units, (cost * (each.number("nexistfisi") - each.number("nexistenci"))).rounded(2)});
        // The first data row is 6, so row - 5 is the number of rows written so far.
        tellProgress(session, "Creando reporte de excel...", row - 5, report.size(), shown);
        ++row;
    }
    // Without data rows the ranges would run from row 6 back to row 5, so the formats are skipped.
    if (row > 6) {
        sheet.numberFormat({6, 1, row - 1, 2}, textFormat);
        sheet.numberFormat({6, 3, row - 1, 3}, amountFormat);
        sheet.numberFormat({6, 4, row - 1, 6}, "###0.0000");
        sheet.numberFormat({6, 7, row - 1, 7}, amountFormat);
    }
    sheet.setWidth(1, 13.30);
    // Starts at column 2 to leave the fixed width of the code column alone. The lower bound of 5
    // keeps the headings inside the range when there are no data rows.
    sheet.autoFit({1, 2, std::max(row - 1, 5), 10});
    session.user.notice(QString());
    return workbook;
}

// Writes the rows in the order received, so sorting and filtering are up to the caller. The
// table's position depends on the heading's length, and later ranges are therefore worked out from
// the row counter and not from fixed numbers.
Workbook countSheetWorkbook(Session& session, const CountPrintRequest& request, const Table& rows, bool currentStock) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.name = countCaption;
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font({1, 1}, "Arial", 20, true);
    blue(sheet, 1, 1);
    sheet.write(2, 1, "Inventario Físico");
    sheet.font({2, 1}, "Arial", 14, true);
    int row = 3;
    // Three heading lines fill rows 3 to 5, row 6 stays empty, the column headings go to row 7 and
    // the data starts at row 8. Each optional heading line pushes the table down by one.
    for (const QString& line : countHeading(request)) {
        sheet.write(row, 1, line);
        sheet.bold({row, 1});
        ++row;
    }
    // An empty row, then the headings.
    ++row;
    // The current stock column, when wanted, goes seventh and moves the physical count to the
    // eighth place; countColumn below follows the same rule.
    const QString labels = QString("Código|Producto|Lote|Tipo|Localiz.|Unidad|") +
                           (currentStock ? "Existencia actual|" : "") + "Existencia Fisica";
    const CellRange headings = sheet.writeLabels(row, 1, labels);
    sheet.bold(headings);
    sheet.borders(headings);
    const int first = ++row;
    int shown = -1;
    for (const Row& each : rows) {
        // Each row gets one value fewer than there are headings: the physical count cell stays
        // blank, to be filled in by whoever counts.
        std::vector<Value> values{each.text("cnumproduc").trimmed(), each.text("cnomproduc").trimmed(),
                                  each.text("clote").trimmed(),      each.text("ccateprodu").trimmed(),
                                  each.text("clocalizac").trimmed(), each.text("cnomunidad").trimmed()};
        if (currentStock)
            values.push_back(each.number("nexistenci"));
        sheet.writeRow(row, 1, values);
        tellProgress(session, "Exportando a Excel\n... ", row - first + 1, rows.size(), shown);
        ++row;
    }
    const int countColumn = currentStock ? 8 : 7;
    // Guards against a range that ends above its first row when there is nothing to format.
    if (row > first) {
        sheet.numberFormat({first, 1, row - 1, 6}, textFormat);
        if (currentStock)
            sheet.numberFormat({first, 7, row - 1, 7}, "##00.00");
        sheet.numberFormat({first, countColumn, row - 1, countColumn}, textFormat);
    }
    // Counts rows, so a product with two lots adds two to the total. With no data rows this line
    // falls directly under the headings.
    sheet.write(row, 1, "Total de productos: " + QString::number(rows.size()));
    sheet.bold({row, 1});
    // Fitting starts at the headings, so the long title lines above do not stretch the columns.
    // The fixed width of column 1 must come afterwards, because the fitted range includes that
    // column.
    sheet.autoFit({headings.top, 1, row, 11});
    sheet.setWidth(1, 15.00);
    session.user.notice(QString());
    return workbook;
}

std::optional<Report> countReport(Session& session, const CountPrintRequest& request) {
    const CountPrintChoice& choice = request.choice;
    // Only option 1 can go by location. The check that locations exist stands last, so it is
    // skipped when either of the cheaper conditions fails.
    const bool byLocation =
        session.fnc_eselcliente(countsByShelf) && choice.opgImp == 1 && countLocationsExist(session);
    Table source;
    if (byLocation && request.header.nconfisico > 0)
        source = countByLocation(session, request.header.nconfisico, request.header.ccodbodega, request.source);
    else
        source = countLineTable(request.lines);
    // Comes before the empty check, so that a missing selection gets its own message. The query
    // above is skipped without a sheet number, and the line table stands in until this refusal.
    refuseIf(request.header.nconfisico <= 0, stop("Debe seleccionar el inventario a imprimir"));
    refuseIf(source.empty(), stop("No existen datos para imprimir.", countCaption));

    const QStringList heading = countHeading(request);
    const CountSelection& selection = request.selection;
    // Feeds the count listing and the books workbook. Asking for stock keeps book quantities above
    // zero, so zero and negative ones both drop out.
    const Table printed =
        rowsOf(source)
            .filtered([&](const Row& row) {
                return (!selection.conExistencias || row.number("nexistenci") > 0) &&
                       (selection.ccateprodu.isEmpty() || same(row.text("ccateprodu"), selection.ccateprodu));
            })
            .sorted({"cnomproduc", "clote"});
    // An extra to the chosen option and not a replacement: after showing the workbook the code
    // goes on to the listing, whatever the answer was.
    if (session.fnc_eselcliente(countBooksReport) && choice.librosVrsFisico &&
        session.user.ask({Message("¿Desea imprimir el reporte de Libros vrs Físico?", Icon::Question), Answer::No}) ==
            Answer::Yes)
        showWorkbook(session, booksAgainstCount(session, printed), "Reporte de Libros vrs Físico");

    // The other listings read every line, whatever the selection shows.
    const Table every = rowsOf(countLineTable(request.lines));
    // Tests the unrounded difference, so a line that is off by 0.0001 is still listed.
    const Table differing = every.filtered([](const Row& row) { return !row.number("ndiferenci").isZero(); });
    const QStringList byName{"cnomproduc", "clote"};
    switch (choice.opgImp) {
    case 1:
        return countListing(session, request, printed, byLocation, heading);
    case 2:
    case 3:
        // Options 2 and 3 give the same report. It is returned even when no line differs, whereas
        // option 4 tells the user and returns nothing.
        return reportOf("inrefisic1", differing.sorted(orderOr(request.orden, byName)), heading, 2);
    case 4: {
        if (differing.empty()) {
            session.user.tell(
                Message("Según los criterios seleccionados no hay información para imprimir.", Icon::Information));
            return std::nullopt;
        }
        // This variant sorts by location and disregards the order in the request.
        if (session.fnc_eselcliente(countCostsByLocation))
            return reportOf("inrefisic6", differing.sorted({"clocalizac"}), heading, 3);
        return reportOf("inrefisic2", differing.sorted(orderOr(request.orden, byName)), heading, 3);
    }
    default:
        break;
    }
    // Reached only when the option is none of 1 to 4, since each of those returns. It lists the
    // lines without differences too, and listing number 2 keeps the cost columns out.
    if (session.fnc_eselcliente(countDoneListing) && choice.tomaRealizada)
        return reportOf("inrefisic7", every.sorted(orderOr(request.orden, byName)), heading, 2);
    return std::nullopt;
}

void printCount(Session& session, const CountPrintRequest& request) {
    // An empty result is not an error: the rows may have gone to a workbook, or the user has been
    // told that there is nothing to print.
    if (std::optional<Report> report = countReport(session, request))
        param_impresion(session, std::move(*report));
}

// Seven names share one definition, and what sets them apart on paper comes from the values and
// the row order in the report. A layout name newly returned by countReport has to be added here as
// well.
std::vector<Layout> countLayouts() {
    const auto listing = equals("vlcn_listado", 1);
    // The difference columns are the negation of listing 1 and so show for both 2 and 3, while the
    // cost columns need exactly 3. Under listing 1 the count column prints a blank rule to write
    // on.
    const auto differences = [](const Scope& scope) { return !equals("vlcn_listado", 1)(scope); };
    const auto costs = equals("vlcn_listado", 3);
    return {
        {.names = {"inrefisico", "inrefisic1", "inrefisic2", "inrefisic3", "inrefisic5", "inrefisic6", "inrefisic7"},
         .title = "Inventario físico",
         .paper = landscape,
         .header = {paragraph("{vlcc_filtro:lines}")},
         .columns =
             {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("clote", "Lote"),
              column("ccateprodu", "Tipo"), column("clocalizac", "Localiz."), column("cnomunidad", "Unidad"),
              quantity("nexistenci", "Existencia actual").when([listing](const Scope& scope) {
                  return listing(scope) && equals("lc_ncolumnaexistencia", 6)(scope);
              }),
              column([](const Scope&) { return Value(QString("______________")); }, "Existencia física").when(listing),
              quantity("nexistenci", "Libros (Sistema)").when(differences),
              quantity("nexistfisi", "Físico").when(differences),
              quantity("ndiferenci", "Diferencia").when(differences),
              amount("npreciouni", "Costo unitario").when(costs),
              amount("ndifmonet", "Diferencia monetaria").total().when(costs)},
         .footer = {rule(), paragraph("Productos: {count}").muted()}}};
}

} // namespace nivar
