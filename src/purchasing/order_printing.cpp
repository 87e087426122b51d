/*
 * Turns a stored purchase request or order into a `Report` for the print dialogue, or an order
 * into a spreadsheet, and holds the layouts that those reports name. A report is built in stages:
 * rows come from a query, the company's data is added as a table and as named values, and the
 * layout refers to both by placeholder, so column names, value names and layout names have to
 * agree across the query, the printing functions and `purchaseOrderLayouts`. `printOrder` chooses
 * between spreadsheet, international, supplier contact and own heading forms from a parameter and
 * the installation's quirks. Both of its outcomes end by marking the order as printed; requests
 * carry no such mark here.
 */
#include "purchasing/order_printing.h"

#include "purchasing/approvals.h"

#include "base/texts.h"
#include "core/installations.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "output/scope.h"
#include "output/sheet_reader.h"
#include "output/workbook.h"
#include "reports/kit/sheet_writer.h"

namespace nivar {
namespace {

/// Installations asked, as an order prints, whether it is international: such an order prints on its own layout, with
/// its forwarder.
NIVAR_QUIRK(internationalOrders, "E002");
// Has the same effect as `cutiformpe` "S" in `cpparametr`, and is asked before the other three
// quirks, so it wins over them.
NIVAR_QUIRK(ordersAsWorkbooks, "0043");
// Adds a table with the supplier's contact data to the report; the layout stays "cpreordene".
NIVAR_QUIRK(supplierContactOnOrders, "E036");
NIVAR_QUIRK(ordersWithOwnHeading, "0475");

/// The spreadsheet's line area: rows 18 to 34.
constexpr int firstLineRow = 18;
// Row 34 is the last one free, since the subtotal stands in row 35.
constexpr int roomForLines = 17;

/// A code without its leading zeros; one of zeros only is empty.
QString withoutLeadingZeros(const QString& code) {
    // The bound in the loop matters for a code of zeros only: `start` then reaches the size and
    // `mid` answers an empty string. "000450" gives "450", as only zeros at the front count. A
    // code that begins with a blank keeps its zeros, because trimming comes last.
    qsizetype start = 0;
    while (start < code.size() && code[start] == '0')
        ++start;
    return code.mid(start).trimmed();
}

// Setting the mark again on a reprint changes nothing, and a number that no order has updates no
// row.
void markPrinted(Session& session, const QString& cnumeorden) {
    session.db.run("update cpordenes set cimpresion = 'S' where cnumeorden = :number", {{"number", cnumeorden}});
}

} // namespace

// Takes the report by value, fills it and hands it back, so that callers can wrap a report as they
// build it. Each column of the first company row becomes a value with the prefix "gecompania_":
// `cnombrecom` is printed as "{gecompania_cnombrecom}", which is what `companyLines` asks for.
Report withCompanyHeading(Session& session, Report report) {
    const Table company = session.db.orSay({"No se pudo obtener los datos de la compañía", Icon::Stop})
                              .query("select * from gecompania "
                                     "order by ccodiclien");
    // Has to come before `front()`, which needs a row.
    refuseIf(company.empty(), stop("No se pudo obtener los datos de la compañía"));
    // The table gets all the company rows, while the values below come only from the one with the
    // lowest `ccodiclien`.
    report.tables.insert("cur_gecompania08", company);
    for (const QString& column : company.columns())
        report.values.set("gecompania_" + column, company.front()[column]);
    return report;
}

void printRequest(Session& session, const QString& cnumsolici) {
    // The same rows as the approval's printout.
    Report report =
        withCompanyHeading(session, {"cpresolici", approvalPrintout(session, requestApproval(), cnumsolici)});
    param_impresion(session, report);
}

// One row for each order line, with the order's, supplier's and currency's columns repeated on
// every row. The joins are inner except for the unit's, so an order without lines gives no rows,
// and a line whose product is not in `inproducto` drops out; a unit not in `inunidades` only
// leaves `cnomunidad` blank. `nmtodescto` is the discount of the whole order, not of the row, and
// its `coalesce` keeps it from being null, which `fromOrderScreen` relies on.
Table orderPrintRows(Session& session, const QString& cnumeorden) {
    Table rows = session.db.orSay({"{error}", Icon::Warning})
                     .query("select o.cnumeorden, o.ccodprovee, p.ccompania, u.cnomusuari, o.cimpresion, o.cnotaorden, "
                            "o.dfechacrea, o.dfechasoli, o.nmontoneto, o.nmontoimpu, o.nmontotota, o.cstatusord, "
                            "d.nnumlinea, d.cnumproduc, d.cunimedida, d.npreciouni, d.ncantidad, d.ndescuento, "
                            "d.npreciotot, d.cdescprodu, m.cdescmoned, ' ' as cnombreaso, "
                            "(select coalesce(sum(x.nmtodescue), 0) from cpdetaorde x where x.cnumeorden = "
                            "o.cnumeorden) as nmtodescto, i.cmarcaprod, i.cmodelopro, p.cdireccion, p.ctelefono, "
                            "p.cfax, p.cemail, p.ccontacto, o.cdespachot, o.cpuertosal, o.cpuertoarr, p.cterminosp, "
                            "o.cinstrucci, coalesce(n.cnombcorto, '') as cnomunidad, i.nimpuestos "
                            "from cpordenes o join cpprovedor p on p.ccodprovee = o.ccodprovee "
                            "join cpdetaorde d on d.cnumeorden = o.cnumeorden "
                            "join geadminusu u on u.ccodigousu = o.ccodigousu "
                            "join comoneda m on m.ccodmoneda = o.ccodmoneda "
                            "join inproducto i on i.cnumproduc = d.cnumproduc "
                            "left join inunidades n on n.cunimedida = d.cunimedida "
                            "where o.cnumeorden = :number order by d.nnumlinea",
                            {{"number", cnumeorden}});
    // The codes are shortened for display only. After this they no longer match the stored keys,
    // so a later query has to go by the order number, as the one for "cur_provee" does.
    for (qsizetype row = 0; row < rows.size(); ++row) {
        rows.set(row, "ccodprovee", withoutLeadingZeros(rows[row].text("ccodprovee")));
        rows.set(row, "cnumproduc", withoutLeadingZeros(rows[row].text("cnumproduc")));
    }
    return rows;
}

// Five lines of text joined by a carriage return, which the international layout prints through
// "{lcforwarder:lines}". A code without a forwarder gives an empty text; a forwarder with blank
// columns keeps the labels, with nothing after them.
QString forwarderText(Session& session, const QString& cidreenvia) {
    const std::optional<Row> forwarder =
        session.db.orSay({"{error}", Icon::Warning})
            .row("select * from cpreenviad where cidreenvia = :code", {{"code", cidreenvia.trimmed()}});
    if (!forwarder)
        return {};
    const auto v = [&](const char* column) { return forwarder->text(column).trimmed(); };
    return QStringList{"FORWARDER: " + v("cnombre") + " ADDRESS: " + v("cdireccion") + " CITY: " + v("cciudad") +
                           " COUNTRY: " + v("cpais"),
                       "TEL #1: " + v("ctelefono1") + " TEL #2: " + v("ctelefono2"),
                       "FAX #1: " + v("cfax1") + " FAX #2: " + v("cfax2"),
                       "E-MAIL #1: " + v("cemail1") + " E-MAIL #2: " + v("cemail2"),
                       "CONTACT #1: " + v("ccontact1") + " CONTACT #2: " + v("ccontact2")}
        .join('\r');
}

// Writes in layers on one sheet: the template's cells first, then the order's heading, lines and
// totals, which replace whatever the template holds in the same cells. It reads the order's rows
// itself and does not refuse an order without any: the heading cells then stay blank and the
// amounts are zero.
Workbook orderWorkbook(Session& session, const QString& cnumeorden) {
    // The row with the highest `nconsorden` counts, as it does for `cutiformpe` in `printOrder`. A
    // blank path means that the order is written on an empty sheet without a message.
    const QString path =
        session.db.value("select crutaarchi from cpparametr order by nconsorden desc").text().trimmed();
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    if (!path.isEmpty()) {
        // The template's cells as typed; a file that cannot be read as a workbook is reported, and the order goes on
        // an empty one.
        try {
            const Sheet model = readFirstSheet(path);
            for (int row = 1; row <= model.rowCount(); ++row) {
                for (int column = 1; column <= model.columnCount(); ++column) {
                    if (!model.cell(row, column).isNull())
                        sheet.write(row, column, model.cell(row, column));
                }
            }
        } catch (const Refusal& refusal) {
            session.user.tell(refusal.message);
        }
    }
    const Table lines = orderPrintRows(session, cnumeorden);
    const auto put = [&](int row, int column, const Value& value, bool bold = false) {
        sheet.write(row, column, value);
        sheet.font({row, column}, "Calibri", 12, bold);
    };
    // Points into `lines`, which must stay unchanged for as long as `first` is used, down to the
    // discount and the tax.
    const Row* first = lines.empty() ? nullptr : &lines.front();
    put(4, 16, "Orden #" + (first ? first->text("cnumeorden") : QString()), true);
    sheet.merge({12, 5, 12, 17});
    put(12, 5, first ? first->text("ccompania").trimmed() : QString());
    sheet.merge({15, 5, 15, 17});
    put(15, 5, first ? first->text("cdireccion").trimmed() : QString());
    // The lines under the template's own headings: quantity, unit, description, unit price and amount.
    const auto gross = [](const Row& line) { return line.number("npreciouni") * line.number("ncantidad"); };
    // The column name is captured by value because the inner function is called later, when the
    // parameter no longer exists.
    const auto number = [](const QString& column) {
        return [column](const Row& line) { return Value(line.number(column)); };
    };
    // The positions follow the template: quantity in 4, unit in 5, description from 6 over eight
    // columns (6 to 13), price from 14 over three (14 to 16) and amount in 17. The font loop below
    // names the same starting columns, so a column moved here has to be moved there too.
    SheetShape shape{
        .columns = {SheetColumn{"", number("ncantidad"), CellFormat::None}.placed(4),
                    SheetColumn{"", [](const Row& line) { return Value(line.text("cunimedida")); }, CellFormat::None},
                    SheetColumn{"", [](const Row& line) { return Value(line.text("cdescprodu").trimmed()); },
                                CellFormat::None}
                        .placed(6, 8),
                    SheetColumn{"", number("npreciouni"), CellFormat::None}.placed(14, 3),
                    SheetColumn{"", [gross](const Row& line) { return Value(gross(line)); }, CellFormat::None}},
        .heading = false};
    // `row` is the one after the last line: five lines fill rows 18 to 22 and give 23. Without
    // lines it is still 18, and the test in the loop avoids a range that would end before it
    // starts.
    const int row = SheetWriter(sheet, std::move(shape), firstLineRow).write(lines);
    for (const int column : {4, 5, 6, 14, 17})
        if (row > firstLineRow)
            sheet.font({firstLineRow, column, row - 1, column}, "Calibri", 12);
    // The subtotal is gross, price times quantity before any discount, because the discount is
    // taken off once in the total. Lines of 50 and 60 with a discount of 10 and a tax of 13 give
    // 110 + 13 - 10 = 113.
    Decimal subtotal;
    for (const Row& line : lines)
        subtotal += gross(line);
    // Lines beyond the room of the template push the totals and the date down, so that none is overwritten.
    const int shift = std::max(0, int(lines.size()) - roomForLines);
    const Decimal discount = first ? first->number("nmtodescto") : Decimal();
    const Decimal tax = first ? first->number("nmontoimpu") : Decimal();
    // With 20 lines the last one stands in row 37 and `shift` is 3, so the subtotal goes to row 38
    // and the date to row 55. Up to 17 lines `shift` is 0 and the template's own rows are used.
    put(35 + shift, 17, subtotal);
    put(38 + shift, 16, "Descuento");
    put(38 + shift, 17, discount);
    put(39 + shift, 16, "Imp. Venta");
    put(39 + shift, 17, tax);
    put(40 + shift, 17, subtotal + tax - discount);
    sheet.merge({52 + shift, 14, 52 + shift, 16});
    put(52 + shift, 14, session.workDate().toString("dd/MM/yyyy"));
    // Comes last, so that the fit covers the cells written above, shifted totals included.
    sheet.autoFit({1, 1, 52 + shift, 18});
    return workbook;
}

// The company heading is read before the form is chosen, so an installation without company data
// is refused for the spreadsheet as well. The quirks are asked in a fixed order and the first that
// applies decides: an installation with `internationalOrders` does not reach the supplier contact
// or own heading forms, even when the user answers no.
void printOrder(Session& session, const QString& cnumeorden, const QString& cidreenvia) {
    Report report = withCompanyHeading(session, {.layout = "cpreordene", .rows = orderPrintRows(session, cnumeorden)});
    // Set beforehand so that the value exists for every form; only an international order with a
    // forwarder code replaces it.
    report.values.set("lcforwarder", "");
    const bool ownWorkbook = session.db.orSay({"{error}", Icon::Warning})
                                 .value("select cutiformpe from cpparametr order by nconsorden desc")
                                 .text() == "S";
    if (ownWorkbook || session.fnc_eselcliente(ordersAsWorkbooks)) {
        const Workbook workbook = orderWorkbook(session, cnumeorden);
        // Here the mark is set before the workbook is shown, but after it is built, so a refusal
        // while building leaves the order unmarked.
        markPrinted(session, cnumeorden);
        showWorkbook(session, workbook, "Orden de compra " + cnumeorden);
        // The spreadsheet stands for the printout.
        return;
    }
    if (session.fnc_eselcliente(internationalOrders)) {
        if (session.user.ask({{"Es esta orden de compra internacional?", Icon::Question, "Ordenes de Compra"},
                              Answer::Yes}) == Answer::Yes) {
            report.layout = "cpreorden3";
            if (!cidreenvia.trimmed().isEmpty())
                report.values.set("lcforwarder", forwarderText(session, cidreenvia));
        }
    } else if (session.fnc_eselcliente(supplierContactOnOrders)) {
        // Goes by the order number, since the report's rows hold the supplier code without its
        // leading zeros.
        report.tables.insert("cur_provee",
                             session.db.orSay({"{error}", Icon::Warning})
                                 .query("select p.ctelefono, p.cfax, p.cemail, p.ccontacto from cpprovedor p "
                                        "join cpordenes o on o.ccodprovee = p.ccodprovee where o.cnumeorden = :number",
                                        {{"number", cnumeorden}}));
    } else if (session.fnc_eselcliente(ordersWithOwnHeading)) {
        // Checked before the query, so that a missing table or column gets its own message instead
        // of a database error.
        refuseIf(!session.catalogue.fnc_existecampotabla("faencarepo", "cnomcompan"),
                 stop("No existe la tabla de encabezados de reportes."));
        const Row heading = session.db.orSay({"{error}", Icon::Warning})
                                .row("select ccodiclien, cnomcompan, ccedjuridi, cnumetelef, cemailasoc, crutalogo "
                                     "from faencarepo order by ccodiclien")
                                .value_or(Row());
        report.layout = "cpreorden6";
        // An empty `faencarepo` leaves an empty row in `heading`, and reading its columns as
        // optional turns them into blank texts rather than stopping the printout.
        report.values.set("vlcc_nomcomp", heading.optional("cnomcompan").text().trimmed());
        report.values.set("vlcc_cedjuri", heading.optional("ccedjuridi").text().trimmed());
        report.values.set("vlcc_numtele", heading.optional("cnumetelef").text().trimmed());
        report.values.set("vlcc_emailco", heading.optional("cemailasoc").text().trimmed());
        report.values.set("vlcc_rutalog", heading.optional("crutalogo").text().trimmed());
    }
    // Reached when the order has no lines or the joins of `orderPrintRows` drop them all. Nothing
    // is printed and the order is not marked.
    refuseIf(report.rows.empty(), "No existen datos para imprimir");
    param_impresion(session, report);
    // Printed or not, the order counts as printed from now on.
    markPrinted(session, cnumeorden);
}

namespace {

using namespace banded;

// These placeholders are filled by `withCompanyHeading`, so a report on a layout that uses them
// has to pass through it.
Blocks companyLines() {
    return {paragraph("{gecompania_cnombrecom}").bold(), paragraph("Cédula jurídica {gecompania_ccedjurid}"),
            paragraph("{gecompania_cdireccion}").muted(), paragraph("Tel. {gecompania_ctelefono1}").muted()};
}

/// A request, as its requester prints it and as its approval is printed.
Layout requestPrintout(const QString& name, const QString& title, const QString& signature) {
    // The title serves twice: alone as the layout's title, and with the request's number as the
    // caption on the page.
    return {.names = {name},
            .title = title,
            .ownHeading = true,
            .header = {letterhead(companyLines()), caption(title + " {cnumsolici}"),
                       facts({{"Solicitado por", "{cnomusuari}"},
                              {"Creada", "{dfechacrea}"},
                              {"Requerida", "{dfechasoli}"},
                              {"Estado", "{cstatusord}"},
                              {"Notas", "{cnotaorden}"}})},
            .columns = {integer("nnumlinea", "No."), column("cnumproduc", "Producto"),
                        column("cdescprodu", "Descripción"), column("cunimedida", "Unidad"),
                        quantity("ncantidad", "Cantidad"), column("ccodcentro", "Centro de costo"),
                        column("ccuentacon", "Cuenta contable")},
            .total = {},
            .footer = {gap(12), signatures({"Solicitado por", signature})}};
}

/// Whether the rows are the order screen's, which the approval screen's lack: the supplier's address and contact,
/// the dispatch, the discount and the instructions.
bool fromOrderScreen(const Scope& scope) {
    // `nmtodescto` is the marker because the order query never leaves it null: an order without
    // discounts has 0 there and still counts as the order screen's. Adding that column to the
    // approval's rows would make the blocks with this condition appear there too.
    return !scope.optional("nmtodescto").isNull();
}

/// The order: its header, supplier and lines, then its totals, over either screen's rows.
Layout orderPrintout(const QString& name, const Text& title, Blocks extra) {
    Blocks header{
        letterhead(companyLines()), caption(title),
        beside(
            {boxed(
                 "Proveedor",
                 {facts({{"Código", "{ccodprovee}"}, {"Nombre", "{ccompania}"}, {"Términos de pago", "{cterminosp}"}}),
                  facts({{"Dirección", "{cdireccion}"}, {"Teléfono", "{ctelefono}"}, {"Contacto", "{ccontacto}"}})
                      .when(fromOrderScreen)}),
             boxed("Orden", {facts({{"Fecha", "{dfechacrea}"},
                                    {"Fecha de entrega", "{dfechasoli}"},
                                    {"Moneda", "{cdescmoned}"},
                                    {"Elaborada por", "{cnomusuari}"}}),
                             facts({{"Despacho", "{cdespachot}"},
                                    {"Puerto de salida", "{cpuertosal}"},
                                    {"Puerto de llegada", "{cpuertoarr}"}})
                                 .when(fromOrderScreen)})})};
    // The extra blocks come between the supplier and order boxes and the lines. `extra` is this
    // function's own copy, so its blocks can be moved out.
    for (Block& block : extra)
        header.push_back(std::move(block));
    // `total` stays empty because the footer prints the amounts stored in the order's header. The
    // spreadsheet differs: it adds up its subtotal from the lines.
    return {.names = {name},
            .title = title,
            .ownHeading = true,
            .header = header,
            .columns = {integer("nnumlinea", "No."), column("cnumproduc", "Producto"),
                        column("cdescprodu", "Descripción"), column("cunimedida", "Unidad"),
                        quantity("ncantidad", "Cantidad"), amount("npreciouni", "Precio"),
                        amount("ndescuento", "% Desc."), amount("npreciotot", "Total")},
            .total = {},
            .footer = {rule(), facts({{"Descuento incluido", "{nmtodescto}"}}).right().when(fromOrderScreen),
                       totals({{"Neto", "{nmontoneto}"}, {"Impuestos", "{nmontoimpu}"}, {"Total", "{nmontotota}"}}),
                       paragraph("Notas: {cnotaorden}"),
                       paragraph("Instrucciones especiales: {cinstrucci}").when(fromOrderScreen), gap(12),
                       signatures({"Elaborado por", "Aprobado por"})}};
}

} // namespace

// The names are what `printRequest` and `printOrder` put in `Report::layout`, so a rename has to
// be made in both places. "cpreorden3" and "cpreorden6" also need the values that `printOrder`
// sets for them, `lcforwarder` and those beginning with `vlcc_`.
std::vector<Layout> purchaseOrderLayouts() {
    return {
        requestPrintout("cpresolici", "Solicitud de compra", "Aprobado por"),
        requestPrintout("cpreaprcom", "Aprobación de la solicitud de compra", "Aprobó"),
        orderPrintout("cpreordene", "Orden de compra {cnumeorden}", {}),
        orderPrintout("cpreorden3", "Orden de compra internacional {cnumeorden}",
                      {boxed("Envío", {paragraph("{lcforwarder:lines}")})}),
        orderPrintout("cpreorden6", "Orden de compra {cnumeorden}",
                      {paragraph("{vlcc_nomcomp}").bold(),
                       paragraph("{vlcc_cedjuri} · {vlcc_numtele} · {vlcc_emailco}"), picture("{vlcc_rutalog}", 14)})};
}

} // namespace nivar
