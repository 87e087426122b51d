/*
 * Builds the screen for the report of payments received on sales and turns its answers into a
 * PaymentsFilter for salesPayments. Before printing, offerWorkbook can export the same report to a
 * workbook and then decides whether the printing goes on. The fields are unbound and are read by
 * name when the report is run. The payment forms are read from the database once, when the screen
 * is built.
 */
#include "core/reports.h"
#include "forms/currency_selector.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "treasury/sales_payments_report.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

Choices paymentForms(Session& session) {
    // The first choice carries an empty code and stands for all payment forms; the field starts on
    // it.
    Choices choices{{"TODAS", ""}};
    for (const Row& form : session.db.orSay({"{error}", Icon::Stop})
                               .query("select cdetformpa, ccodformpa from faformapag order by cdetformpa"))
        choices.push_back({form.text("cdetformpa"), form["ccodformpa"]});
    return choices;
}

/// The workbook first, when the user wants it; then whether to print as well.
bool offerWorkbook(Form& form, const Report& report) {
    // Returns whether to print. With the box unticked it answers true without asking anything;
    // with it ticked, the two questions are independent, so declining the export still leads to
    // the one about printing.
    Session& session = form.session;
    if (!form["chkExcel"].yes())
        return true;
    const QString title = "Mensaje del Sistema";
    if (session.user.ask({{"¿Desea exportar el reporte a Excel?", Icon::Question, title}}) == Answer::Yes) {
        const Workbook workbook = salesPaymentsWorkbook(session, report, [&](qsizetype done, qsizetype total) {
            session.user.notice("Exportando Linea " + QString::number(done) + " de " + QString::number(total));
            return true;
        });
        // An empty notice clears the last progress line before the workbook is shown.
        session.user.notice({});
        showWorkbook(session, workbook, report.layout);
    }
    return session.user.ask({{"¿Desea tambien imprimir el reporte grafico?", Icon::Question, title}}) == Answer::Yes;
}

} // namespace

std::unique_ptr<Form> salesPaymentsForm(Workspace& workspace, const RegisterFamily& family) {
    Session& session = workspace.session;
    // Captures nothing, so the field can keep it after this function returns. Grouping by payment
    // form is open only in the detailed view.
    const auto detailed = [](Form& form) { return form["opgVista"].number() == 1; };
    ReportScreen screen{
        .name = "farepagos",
        .caption = "Reporte de Pagos de Ventas",
        .filters = Fields(joined(
            {dateRange(),
             combos("ccodformpa", "Forma de Pago", paymentForms(session)).alwaysEditable().unbound().initially(""),
             combos("cmonedafac", "Moneda Facturación", invoiceCurrencies(session))
                 .alwaysEditable()
                 .unbound()
                 .initially(""),
             campo("cnombrecli", "Nombre del cliente (que contenga)")
                 .alwaysEditable()
                 .unbound()
                 .width(40)
                 .onLeave([](Form& form) { form["cnombrecli"].set(form["cnombrecli"].text().trimmed()); }),
             oneOf(oneRegister()), invoiceRange(),
             optgroup("opgVista", "Vista",
                      {{"Detallado", 1}, {"Resumido por caja y forma de pago", 2}, {"Resumido por forma de pago", 3}})
                 .alwaysEditable()
                 .unbound()
                 .vertical()
                 .initially(1)
                 .onChange([](Form& form) { form["chkAgrupar"].set("N"); }),
             Across{check_si_no("chkAgrupar", "Agrupar por Forma de Pago")
                        .alwaysEditable()
                        .unbound()
                        .initially("N")
                        .enabledIf(detailed),
                    check_si_no("chkExcel", "Exportar a Excel").alwaysEditable().unbound().initially("N")}},
            reportCurrencyFields())),
        .report =
            [&family](Form& form) {
                const auto [from, to] = checkedDateRange(form);
                PaymentsFilter filter{.from = from, .to = to};
                // Trimmed here as well as on leaving the field, so the filter does not depend on
                // the user having left it.
                filter.customerText = form["cnombrecli"].text().trimmed();
                filter.numbers = chosenInvoiceRange(form);
                filter.ccodigocaj = chosenCode(form, oneRegister(), {"Debe seleccionar la caja.", Icon::Warning});
                filter.cnombrecaj = form["cnombrecaj"].text();
                filter.ccodformpa = form["ccodformpa"].text();
                filter.ccodmoneda = form["cmonedafac"].text();
                // The code selects the currency, and the caption passes on its name as the user
                // saw it.
                filter.cdescmoned = form["cmonedafac"].caption();
                // The option's number is cast straight to the enumeration, so the values 1 to 3 of
                // the view choices must match those of PaymentsView.
                filter.view = static_cast<PaymentsView>(form["opgVista"].number().toInteger());
                // Changing the view resets this box, so a summary does not inherit a grouping
                // ticked in the detailed view.
                filter.groupByForm = form["chkAgrupar"].yes();
                filter.currency = reportCurrency(form);
                return salesPayments(form.session, family, filter);
            },
        .beforePrinting = offerWorkbook};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
