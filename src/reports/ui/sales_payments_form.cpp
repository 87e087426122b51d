/*
 * Builds the sales payments screen around one PaymentsChoices value. The filters write its members
 * through member pointers, the report callback copies them into the filter that salesPayments
 * takes, and writeWorkbook, tied to the workbook box, exports the finished report. The lists of
 * payment forms and currencies are read while the form is being built, whereas the callback runs
 * later, with the choices of that moment.
 */
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/payments/sales_payments_report.h"
#include "reports/ui/report_forms.h"

namespace nivar {
namespace {

/// What the form asks; the report's filter is made of it.
struct PaymentsChoices {
    QDate from;
    QDate to;
    QString ccodformpa;
    QString ccodmoneda;
    QString cdescmoned;
    QString customerText;
    std::optional<Chosen> register_;
    InvoiceNumbers numbers;
    PaymentsView view = PaymentsView::Detailed;
    // Goes with the Detailed view: another view disables the box, and a change of view clears it,
    // so no hidden tick reaches the report. Ticked under view 1, it is false after picking 2 and
    // still false on returning to 1.
    bool groupByForm = false;
    bool workbook = false;
    ReportCurrency currency;
};

/// The workbook, a line at a time under a notice, and shown.
void writeWorkbook(Session& session, const Report& report, const PaymentsChoices&) {
    // The progress callback borrows the session by reference, which holds because the workbook is
    // built before this statement ends. The choices parameter has no name because the report
    // already carries what is needed, its layout included.
    const Workbook workbook = salesPaymentsWorkbook(session, report, [&](qsizetype done, qsizetype total) {
        session.user.notice("Exportando Linea " + QString::number(done) + " de " + QString::number(total));
        return true;
    });
    session.user.notice({});
    showWorkbook(session, workbook, report.layout);
}

} // namespace

std::unique_ptr<Form> salesPaymentsForm(Workspace& workspace) {
    Session& session = workspace.session;
    // The report callback captures this by reference and runs after the function has returned, so
    // the family has to outlive the form.
    const RegisterFamily& family = shopRegisters();
    using Options = PaymentsChoices;
    ReportScreen<Options> screen{
        .name = "farepagos",
        .caption = "Reporte de Pagos de Ventas",
        .filters = Fields(joined(
            {dateRange(&Options::from, &Options::to),
             filter(&Options::ccodformpa, pick("ccodformpa", "Forma de Pago",
                                               listOf(session,
                                                      "select cdetformpa, ccodformpa from faformapag order by "
                                                      "cdetformpa",
                                                      Choice{"TODAS", ""}))),
             filterNamed(&Options::ccodmoneda, &Options::cdescmoned,
                         pick("cmonedafac", "Moneda Facturación", invoiceCurrencies(session))),
             clientName(&Options::customerText, 40), oneOf(&Options::register_, oneRegister()),
             invoiceRange(&Options::numbers),
             filter(
                 &Options::view,
                 option("opgVista", "Vista",
                        {{"Detallado", 1}, {"Resumido por caja y forma de pago", 2}, {"Resumido por forma de pago", 3}})
                     .onChange(changing<Options>([](Options& options) { options.groupByForm = false; })))
                 .vertical(),
             Across{filter(&Options::groupByForm, check("chkAgrupar", "Agrupar por Forma de Pago"))
                        .enabledIf(when<Options>(
                            [](const Options& options) { return options.view == PaymentsView::Detailed; })),
                    filter(&Options::workbook, check("chkExcel", "Exportar a Excel"))}},
            reportCurrencyFilter(&Options::currency))),
        .report =
            [&family](Session& session, const Options& options) {
                // The result is not used, so only an exception can stop the report here, before
                // any payments are read.
                checkDateRange(options.from, options.to);
                // The register is optional: its name is read only when there is one, and otherwise
                // a null QString goes in its place. chosenCode receives the warning about the
                // register together with the choice.
                return salesPayments(session, family,
                                     {.from = options.from,
                                      .to = options.to,
                                      .customerText = options.customerText,
                                      .numbers = options.numbers,
                                      .ccodigocaj = chosenCode(options.register_, oneRegister(),
                                                               {"Debe seleccionar la caja.", Icon::Warning}),
                                      .cnombrecaj = options.register_ ? options.register_->name : QString(),
                                      .ccodformpa = options.ccodformpa,
                                      .ccodmoneda = options.ccodmoneda,
                                      .cdescmoned = options.cdescmoned,
                                      .view = options.view,
                                      .groupByForm = options.groupByForm,
                                      .currency = options.currency});
            },
        .workbook = {.ticked = &Options::workbook, .offer = WorkbookOffer::Asked, .write = writeWorkbook}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
