#include "reports/sales/sales_report.h"
#include "core/session.h"
#include "reports/sales/sales_quirks.h"

#include "base/texts.h"

#include "core/report_query.h"
#include "registers/register_family.h"
#include "reports/sales/sales_statements.h"
#include <set>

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

/// The report by seller's totals: each seller's invoices, each once, and each payment form's applied amounts, as the
/// layouts read them (`vendedor1` to `vendedor30`, `vlcn_ntotefec` and the others) and as side tables.
void addSellerTotals(Report& report) {
    Table& rows = report.rows;
    rows.compute("cdetformpa", [](const Row& row) {
        const QString form = row.text("ccodformpa");
        return Value(form == "01"   ? "Contado"
                     : form == "99" ? "Crédito"
                     : form == "98" ? "Ahorro"
                                    : row.text("cdetformpa"));
    });
    std::map<QString, Decimal> sellers;
    std::set<std::pair<QString, QString>> counted;
    std::map<QString, Decimal> forms;
    for (const Row& row : rows) {
        // An invoice paid in two forms stands in two rows; its seller counts it once, each form its own part.
        const QString invoice = row.text("nconsdocum") + "|" + row.text("npieza");
        if (counted.insert({row.text("ccodvendor"), invoice}).second)
            sellers[row.text("ccodvendor")] += row.number("nmontotota");
        forms[row.text("ccodformpa")] += row.number("nmontoapli");
    }
    Table bySeller({"ccodvendor", "nmontotota"});
    Decimal all;
    int position = 0;
    for (const auto& [seller, total] : sellers) {
        bySeller.add({seller, total});
        all += total;
        if (++position <= 30) {
            report.values.set("vendedor" + QString::number(position), seller);
            report.values.set("totvendedor" + QString::number(position), total);
        }
    }
    for (; position < 30; ++position) {
        report.values.set("vendedor" + QString::number(position + 1), "");
        report.values.set("totvendedor" + QString::number(position + 1), Decimal());
    }
    report.values.set("totalvendedor", all);
    Table byForm({"ccodformpa", "nmontotota"});
    for (const auto& [form, total] : forms)
        byForm.add({form, total});
    const auto formTotal = [&](const char* form) { return forms.contains(form) ? forms[form] : Decimal(); };
    report.values.set("vlcn_ntotefec", formTotal("01"));
    report.values.set("vlcn_ntotcred", formTotal("99"));
    report.values.set("vlcn_totahorr", formTotal("98"));
    report.values.set("vlcn_tottarje", Decimal());
    report.values.set("vlcc_contado", formTotal("01") > Decimal() ? "CONTADO" : "");
    report.values.set("vlcc_credito", formTotal("99") > Decimal() ? "CRÉDITO" : "");
    report.values.set("vlcc_ahorro", formTotal("98") > Decimal() ? "AHORRO" : "");
    report.tables["total_Vendedor"] = bySeller;
    report.tables["curforpag"] = byForm;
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
    QString heading = statement.title + filters.caption() +
                      (options.grouping == SalesGrouping::ByRegister ? "Agrupado por cajas. " : "");
    Report report{.layout = layout,
                  .rows = rows,
                  .values = Row({{"vlcc_detfiltro", heading},
                                 {"vlcc_initit", statement.title},
                                 {"lbresumen", options.summarised},
                                 {"vlcl_muestrinfo", options.shippingDetails},
                                 {"vpbl_nomuestra", options.extraData}}),
                  .filter = heading};
    if (options.type == SalesType::BySeller)
        addSellerTotals(report);
    return report;
}

} // namespace nivar
