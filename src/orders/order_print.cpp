/*
 * Builds and prints the two documents of an order: the pro-forma for the client and the one
 * grouped by supplier. Each report joins three things: a layout name, the rows of one query with
 * the header's columns repeated on each line, and loose values named vlcc_ for what the query does
 * not bring. The layouts refer to both by name in braces, so a column or value renamed on one side
 * has to be renamed on the other. The print functions build the whole report first, and an order
 * without a number or without rows is refused before anything goes to the printer.
 */
#include "orders/order_print.h"

#include "core/errors.h"
#include "core/installations.h"
#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

/// Installations whose pro-forma prints the client's department.
NIVAR_QUIRK(proformaDepartment, "0186");
/// Installations whose order prints in a layout of their own, asked as the installation's quirks are.
NIVAR_QUIRK(orderLayoutSix, "0200");
// Asked after orderLayoutSix, so an installation that has both quirks prints with fareprofo6.
NIVAR_QUIRK(orderLayoutSeven, "0171");

/// The columns that both prints begin with, the state as the print names it last.
const QString printedColumns =
    "select h.cnumpedido, h.cstatdocum, h.cnombrecli, h.ccodigousu, h.cnotadocum, h.dfechacrea, h.nmontoneto, "
    "h.nmontoimpu, h.nmontotota, h.nmontocost, h.nmontodesc, d.cnumproduc, d.cdescprodu, d.ccodbodega, "
    "u.cnombcorto, d.npreciouni, d.ncantidad, d.ndescuento, d.npreciotot, a.cnomusuari, "
    "d.nmontodesc as nmontodesc1, "
    "case h.cstatdocum when 'P' then 'PENDIENTE' when 'F' then 'FACTURADO' else 'ANULADO' end as estado";

/// The layout of the order print: some installations compare their own code, two ask their quirks.
QString orderLayoutName(Session& session) {
    // The first match wins: the four codes compared directly come before the quirks, and
    // fareprofor serves everyone else. Each name returned here must also be listed in orderLayout,
    // which defines the layout behind them.
    const QString code = session.vpbc_codiclient;
    if (code == u"E002")
        return "proforma_vereruv";
    if (code == u"E003")
        return "cotizacion_marquio";
    if (code == u"0057")
        return "cotizacion_lomira";
    if (code == u"0182")
        return "fareponvel";
    if (session.fnc_eselcliente(orderLayoutSix))
        return "fareprofo6";
    if (session.fnc_eselcliente(orderLayoutSeven))
        return "fareprofo7";
    return "fareprofor";
}

// Runs the query of either print and refuses an empty result with a warning. The queries join
// lines, units, users and products strictly, so an order without lines, or whose user is missing,
// comes out empty too.
Table printedRows(const Statements& db, const QString& statement, const QString& cnumpedido) {
    // An order without validity stores 1900-01-01, which prints as none.
    Bindings bindings{{"n", cnumpedido}};
    // The date is bound only when the statement names it: orderReport's does, the supplier's does
    // not, and a value without its placeholder may be rejected by the database layer.
    if (statement.contains(":none"))
        bindings.push_back({"none", QDateTime(noValidity(), QTime())});
    const Table rows = db.orSay(stop("{error}", "Error")).query(statement, bindings);
    refuseIf(rows.empty(), {"No existen datos para imprimir", Icon::Warning});
    return rows;
}

// Company data and the credit line come from the report's values, the rest from the columns of the
// rows. The title is joined with the order's number in the caption.
Blocks orderHeading(const QString& title) {
    return {letterhead({facts({{"Cédula jurídica", "{vlcc_cedjurid}"},
                               {"Dirección", "{vlcc_direccion}"},
                               {"Teléfonos", "{vlcc_telefono1} {vlcc_telefono2}"},
                               {"Fax", "{vlcc_numerofax}"},
                               {"Correo", "{vlcc_email}"}})}),
            caption(title + " {cnumpedido}"),
            beside({facts({{"Cliente", "{cidasociad} {cnombrecli}"},
                           {"Atención", "{catencion}"},
                           {"Proyecto", "{cproyecto}"},
                           {"Presupuesto", "{cpresupues}"}}),
                    facts({{"Fecha", "{dfechacrea}"},
                           {"Vigencia", "{dvigencia}"},
                           {"Tiempo de entrega", "{ctiementre}"},
                           {"Forma de pago", "{cdescripcionformapago}"},
                           {"Línea de crédito", "{vlcc_lineacxc}"},
                           {"Vendedor", "{ccodvendor}"},
                           {"Estado", "{estado}"}})})};
}

// One design under seven names, so what orderLayoutName chooses is a name and the built-in print
// looks alike for all of them. There is no column total: the footer prints the net, discount, tax
// and total amounts stored in the header, which keeps the paper equal to the saved order and not
// to a new sum of its lines.
Layout orderLayout() {
    return {.names = {"fareprofor", "proforma_vereruv", "cotizacion_marquio", "cotizacion_lomira", "fareponvel",
                      "fareprofo6", "fareprofo7"},
            .title = "Pro-forma",
            .ownHeading = true,
            .header = orderHeading("Pro-forma"),
            .columns = {column("cnumproduc", "Código"), column("cdescprodu", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad"),
                        amount("npreciouni", "Precio unitario"), amount("ndescuento", "% Desc."),
                        amount("nmtoimpues", "Impuesto"), amount("npreciotot", "Total")},
            .total = {},
            .footer = {rule(),
                       totals({{"Monto neto", "{nmontoneto}"},
                               {"Descuento", "{nmontodesc}"},
                               {"Impuestos", "{nmontoimpu}"},
                               {"Total {csigmoneda}", "{nmontotota}"}}),
                       paragraph("{cnotadocum}"), gap(8), signatures({"Elaborado por {cnomusuari}", "Aceptado"})}};
}

// Lines are grouped by supplier code, each group with its own total. Only npreciotot is marked to
// be summed, so the supplier totals and the total of the pro-forma add up that column; the tax is
// shown but not added. The two closing paragraphs come from fatextopro.
Layout supplierProformaLayout() {
    return {.names = {"fareprofo1"},
            .title = "Pro-forma de proveedores",
            .ownHeading = true,
            .header = {letterhead(), caption("Pro-forma de proveedores {cnumpedido}"),
                       facts({{"Cliente", "{cnombrecli}"},
                              {"Departamento", "{vlcc_departamento}"},
                              {"Fecha", "{dfechacrea}"},
                              {"Estado", "{estado}"}})},
            .groups = {{.by = {"ccodprovee"},
                        .title = "Proveedor {ccodprovee} {ccompania}",
                        .total = "Total del proveedor"}},
            .columns = {column("cnumproduc", "Código"), column("cdescprodu", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad"),
                        amount("npreciouni", "Precio unitario"), amount("nmtoimpues", "Impuesto"),
                        amount("npreciotot", "Total").total()},
            .total = "Total de la pro-forma",
            .footer = {gap(), paragraph("{vlcc_obligapro}"), paragraph("{vlcc_textgaran}").muted()}};
}

} // namespace

// Gathers the client's pro-forma from the database as it stands now. From the header passed in it
// uses only the order's number, the form of payment, the client and the credit line, so unsaved
// changes to lines or amounts in the form do not print.
Report orderReport(Session& session, const OrderHeader& order) {
    refuseIf(order.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido a imprimir"));
    // Takes the first company by name. Without any, company stays empty and the heading prints
    // blanks instead of failing.
    const std::optional<Row> company = session.db.orSay(stop("{error}"))
                                           .row("select cnombrecom, ccedjurid, ctelefono1, ctelefono2, cnumerofax, "
                                                "cdireccion, cemail from gecompania order by 1");
    // An empty form of payment prints "Ninguna", while a code missing from faformapag prints
    // nothing. The left joins on form of payment and currency keep a line in the print when either
    // is unknown; the joins on unit and product would drop it.
    const Table rows = printedRows(
        session.db,
        printedColumns +
            ", h.ccodvendor, p.cmarcaprod, h.catencion, h.ctiementre, h.cproyecto, nullif(h.dvigencia, :none) as dvigencia, "
            "h.cpresupues, h.ccodformpa, case when h.ccodformpa = '' then 'Ninguna' else coalesce(f.cdetformpa, '') "
            "end as cdescripcionformapago, d.nmtoimpues, h.cidasociad, h.clineacred, "
            "coalesce(m.csigmoneda, '') as csigmoneda, p.nimpuestos, p.ccodprohac "
            "from faencapedi h join fadetapedi d on d.cnumpedido = h.cnumpedido "
            "join inunidades u on u.cunimedida = d.cunimedida join geadminusu a on a.ccodigousu = h.ccodigousu "
            "join inproducto p on p.cnumproduc = d.cnumproduc "
            "left join faformapag f on f.ccodformpa = h.ccodformpa left join comoneda m on m.ccodmoneda = "
            "p.ccodmoneda where h.cnumpedido = :n order by d.nsecuencia",
        order.cnumpedido);
    QString creditLine;
    // The credit line's name is looked up only for this form of payment, and only among the lines
    // assigned to the client. In other cases, or when none is found, creditLine stays empty and
    // its place in the heading prints blank.
    if (order.ccodformpa == u"99") {
        tolerate(session, [&] {
            creditLine = session.db
                             .value("select l.cdelinea from cclinexcli x join cclineas l on l.cidlinea = x.ccodigolin "
                                    "where x.cidcliente = :c and l.cidlinea = :l order by 1",
                                    {{"c", order.cidasociad}, {"l", order.clineacred}})
                             .text();
        });
    }
    // Reads a column of the company row without its padding, or gives empty text when there is no
    // row, so the values below need no check of their own.
    const auto companyText = [&](const char* column) { return company ? company->text(column).trimmed() : QString(); };
    return {.layout = orderLayoutName(session),
            .rows = rows,
            .values = Row({{"vlcc_nombrecom", companyText("cnombrecom")},
                           {"vlcc_cedjurid", companyText("ccedjurid")},
                           {"vlcc_telefono1", companyText("ctelefono1")},
                           {"vlcc_telefono2", companyText("ctelefono2")},
                           {"vlcc_numerofax", companyText("cnumerofax")},
                           {"vlcc_direccion", companyText("cdireccion")},
                           {"vlcc_email", companyText("cemail")},
                           {"vlcc_lineacxc", creditLine}})};
}

// Gathers the supplier pro-forma: the closing texts, the client's department where it applies, and
// the lines with the supplier of each product.
Report supplierProformaReport(Session& session, const OrderHeader& order) {
    refuseIf(order.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido a imprimir"));
    // The texts are optional: without a row in fatextopro both paragraphs print empty.
    const std::optional<Row> texts =
        session.db.orSay(stop("{error}", "Error")).row("select cobligapro, ctextgaran from fatextopro order by 1");
    QString department;
    // Installations without the quirk skip the query and print the department blank; those with it
    // print "NO DEFINIDO" when the client has none, so the two cases can be told apart on paper.
    if (session.fnc_eselcliente(proformaDepartment)) {
        department = session.db.orSay(stop("{error}", "Error"))
                         .value("select d.cnombdepto from asmaestras a join asdepartam d on d.cinstdepto = "
                                "a.cinstdepto where a.cidasociad = :c order by 1",
                                {{"c", order.cidasociad}})
                         .text();
        if (department.isEmpty())
            department = "NO DEFINIDO";
    }
    // A product without a known supplier is kept by the left join and falls into the group "0000",
    // titled "Proveedor no definido". Without those defaults its lines would have no code to be
    // grouped under.
    const Table rows = printedRows(
        session.db,
        printedColumns +
            ", coalesce(s.ccompania, 'Proveedor no definido') as ccompania, "
            "coalesce(s.ccodprovee, '0000') as ccodprovee, d.nmtoimpues, h.ccodvendor, p.nimpuestos "
            "from faencapedi h join fadetapedi d on d.cnumpedido = h.cnumpedido "
            "join inunidades u on u.cunimedida = d.cunimedida join geadminusu a on a.ccodigousu = h.ccodigousu "
            "join inproducto p on p.cnumproduc = d.cnumproduc left join cpprovedor s on s.ccodprovee = p.ccodprovee "
            "where h.cnumpedido = :n order by 25, d.nsecuencia",
        order.cnumpedido);
    // The name has to match the one listed in supplierProformaLayout. Missing texts become empty
    // strings, so each placeholder of the layout has a value.
    return {.layout = "fareprofo1",
            .rows = rows,
            .values = Row({{"vlcc_obligapro", texts ? texts->text("cobligapro") : QString()},
                           {"vlcc_textgaran", texts ? texts->text("ctextgaran") : QString()},
                           {"vlcc_departamento", department}})};
}

// The report is complete before param_impresion receives it, so a refusal in orderReport reaches
// the caller with nothing printed.
void imprimirPedido(Session& session, const OrderHeader& order) {
    param_impresion(session, orderReport(session, order));
}

void imprimirProformaProveedores(Session& session, const OrderHeader& order) {
    param_impresion(session, supplierProformaReport(session, order));
}

// Gives out both layouts of this unit; together their names cover each name that the two reports
// can ask for. A new layout name has to be added to one of them, or a new layout to this list.
std::vector<Layout> orderLayouts() {
    return {orderLayout(), supplierProformaLayout()};
}

} // namespace nivar
