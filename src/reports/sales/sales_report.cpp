#include "reports/sales/sales_report.h"
#include "core/session.h"
#include "reports/sales/sales_quirks.h"

#include "base/texts.h"
#include "core/report_query.h"
#include "registers/register_family.h"
#include "reports/sales/sales_statements.h"

namespace nivar {
namespace {

/// Installation whose rows stand once when they repeat.
NIVAR_QUIRK(distinctSalesRows, "K001");

/// The open payment lines of the normal invoices of the detail, of the forms that the payment choice names: one row
/// per line, both periods in one statement.
Table paymentsOf(Session& session, const SalesOptions& options, const Table& detail) {
    QStringList invoices;
    for (const Row& row : detail)
        invoices += zeroPadded(row.text("cnumdocume"), 15) + "|" + row.text("ccodigocaj");
    invoices.removeDuplicates();
    Sql forms;
    if (options.payment == PaymentChoice::Cash)
        forms = "p.ccodformpa = '01'";
    else if (options.payment == PaymentChoice::Credit)
        forms = "d.ctipdocume = 'CR'";
    else if (options.payment == PaymentChoice::Card)
        forms = "p.ccodformpa in ('03', '04')";
    const RegisterFamily& shop = shopRegisters();
    return session.db.query(overBothPeriods(
        [&](const PeriodTables& in) {
            return "select d.cnumdocume, f.cdetacorto as cdetformpa, p.nmontoapli as nmonto, to_char(d.dfechacrea, "
                   "'DD/MM/YYYY') as dfechacrea from " +
                   in(shop.payments) + " p join " + in(shop.documents) +
                   " d on d.nconsdocum = p.nconsdocum join faformapag f on f.ccodformpa = p.ccodformpa" +
                   where(Sql("d.cnumdocume || '|' || d.ccodigocaj in (:facturas)", {{"facturas", invoices}}) &&
                         "p.cestadoact = 'N' and d.cstatdocum = 'N'" && forms);
        },
        "cnumdocume"));
}

} // namespace

Report salesReport(Session& session, const SalesOptions& options) {
    const SalesFilters filters(session, options);
    session.user.notice("Recopilando Información");
    const SalesStatement statement = salesStatement(session, filters);
    Table rows;
    try {
        rows = session.db.orSay({"Se produjo una inconsistencia al ejecutar consulta.", Icon::Stop})
                   .query(statement.select);
    } catch (...) {
        session.user.notice({});
        throw;
    }
    session.user.notice({});
    if (session.fnc_eselcliente(distinctSalesRows))
        rows = rows.distinct();
    if (statement.plainNumbers)
        rows.compute("cnumdocume", [](const Row& row) { return Value(QuitaCero(row.text("cnumdocume"))); });
    refuseIf(rows.empty(), "No existen datos para imprimir");
    QString layout = statement.layout;
    if (options.paymentDetail && options.type == SalesType::InvoiceDetail &&
        session.fnc_eselcliente(paymentsOfDetail)) {
        rows = paymentsOf(session, options, rows);
        refuseIf(rows.empty(), "No existen datos para imprimir");
        layout = "farevenpag";
    }
    const QString heading = statement.title + filters.caption() +
                            (options.grouping == SalesGrouping::ByRegister ? "Agrupado por cajas. " : "");
    return {.layout = layout,
            .rows = rows,
            .values = Row({{"vlcc_detfiltro", heading},
                           {"vlcc_initit", statement.title},
                           {"lbresumen", options.summarised},
                           {"vlcl_muestrinfo", options.shippingDetails},
                           {"vpbl_nomuestra", options.extraData}}),
            .filter = heading};
}

} // namespace nivar
