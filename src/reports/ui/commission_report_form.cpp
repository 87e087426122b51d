/*
 * Builds the commission payment screen and runs its report straight into a spreadsheet. The choice
 * lists are read while the form is built, and each field is bound to a CommissionReportOptions
 * that the change handlers keep consistent. The answer of commissionsReportByCreditLine decides
 * whether suppliers or credit lines are offered and also helps pick the query at run time. The
 * client tick and the supplier or credit line work against each other through handlers and
 * enabling conditions together, so a change to one needs a look at the other.
 */
#include "base/texts.h"
#include "core/installations.h"
#include "core/session_core.h"
#include "core/suite_lookups.h"
#include "forms/lookup_buttons.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/commissions/commission_report.h"
#include "reports/commissions/commission_workbooks.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/report_quirks.h"

namespace nivar {
namespace {

using Options = CommissionReportOptions;

const QString caption = "Pago de Comisiones";
// A Choice is caption then code, and the code here is one space, not an empty string. A Chosen is
// the reverse, code then caption; clientTicked writes this same pair by hand, so the two must
// change together.
const Choice all{"Todos", " "};

// The first column becomes the caption and the second the code. The list is an argument evaluated
// before filterIf is called, so this query, like that of creditLines, runs whichever of the two
// fields the screen shows.
Choices suppliers(Session& session) {
    return listOf(session, "select ccompania, ccodprovee from cpprovedor order by ccodprovee", all,
                  {"No estan definidas los proveedores del sistema", Icon::Warning, "Mensaje del sistema"});
}

Choices creditLines(Session& session) {
    return listOf(session, "select cdelinea, cidlinea from cclineas order by cidlinea", all,
                  {"No estan definidas las líneas de crédito en el sistema", Icon::Warning, "Mensaje del sistema"});
}

Choices sellers(Session& session) {
    // Passes no messages, unlike the two lists above, so an empty or failed read is left to the
    // defaults of listOf.
    return listOf(session,
                  "select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' and cesungrupo = 'N' "
                  "order by ccodigousu",
                  all);
}

/// The currencies, by description; a failed read says the server's error.
Choices currencies(Session& session) {
    return listOf(session, "select cdescmoned, ccodmoneda from comoneda order by cdescmoned", std::nullopt, {},
                  {"{error}", Icon::Stop, "Mensaje del sistema"});
}

/// "Por Cliente:" ticked opens the client's box and closes the grouping and the supplier; unticked, the reverse.
void clientTicked(Options& options) {
    options.clientBoxOpen = options.byClient;
    // The supplier and grouping fields are disabled while the tick is on, so a value left in them
    // could no longer be changed by the user.
    if (options.byClient) {
        options.supplier = {" ", "Todos"};
        options.grouping = CommissionGrouping::None;
        return;
    }
    // Clears what belongs to the client alone, including the currency pair, which is hidden once
    // the tick is off. The grouping stays at None until the user picks one.
    options.client.clear();
    options.clientName.clear();
    options.supplier = {" ", "Todos"};
    options.byCurrency = false;
    options.currency = {};
}

/// A supplier or credit line chosen unticks "Por Cliente:", which stays closed until "Todos" is chosen again.
void listChosen(Options& options, const Chosen& chosen) {
    if (chosen.chosen())
        options.byClient = false;
}

/// The number boxes: trimmed and padded with zeros to 15 when left.
Action padded(QString Options::*box) {
    // The member pointer lets one action serve both ends of the invoice range. For example, 123
    // becomes 123 with twelve zeros in front.
    return changing<Options>([box](Options& options) { options.*box = zeroPadded(options.*box, 15); });
}

} // namespace

std::unique_ptr<Form> commissionReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    // Shapes the fields for the life of the form; the run asks the same question again for itself.
    const bool byLine = commissionsReportByCreditLine(session);
    const Choices currencyChoices = currencies(session);
    // Five groupings either way: supplier stands third when the installation does not go by credit
    // line, and credit line stands last when it does.
    Choices groupings{{"No grupos", int(CommissionGrouping::None)},
                      {"Por factura", int(CommissionGrouping::ByInvoice)}};
    if (!byLine)
        groupings.push_back({"Por Proveedor", int(CommissionGrouping::BySupplier)});
    groupings.push_back({"Por Vendedor", int(CommissionGrouping::BySeller)});
    groupings.push_back({"Por producto", int(CommissionGrouping::ByProduct)});
    if (byLine)
        groupings.push_back({"Por Línea de Crédito", int(CommissionGrouping::ByCreditLine)});
    const Condition byClient = when<Options>(&Options::byClient);
    const Condition clientOpen = when<Options>(&Options::clientBoxOpen);

    // Both dates start at the working date, the value they return to when the payment date box is
    // unticked. The local currency starts ticked only by credit line, the one case where its box
    // is shown.
    ReportScreen<Options> screen{
        .name = "inrecomisi",
        .caption = caption,
        .options = Options{.from = session.workDate(),
                           .to = session.workDate(),
                           .localCurrency = byLine,
                           .right = PostingRight{"inrecomisi", RightKind::Process}},
        .filters =
            Fields{filterIf(!byLine,
                            filter(&Options::supplier, pick("tipoproveedor", "Proveedor", suppliers(session))
                                                           .onChange(changing<Options>([](Options& options) {
                                                               listChosen(options, options.supplier);
                                                           })))
                                .enabledIf(when<Options>([](const Options& options) { return !options.byClient; }))),
                   filterIf(byLine,
                            filter(&Options::creditLine, pick("tipolinea", "Líneas de Crédito", creditLines(session))
                                                             .onChange(changing<Options>([](Options& options) {
                                                                 listChosen(options, options.creditLine);
                                                             })))),
                   filter(&Options::seller, pick("tipovendedor", "Vendedor", sellers(session))),
                   Across{filter(&Options::byClient,
                                 check("chkcliente", "Por Cliente:").onChange(changing<Options>(clientTicked)))
                              .enabledIf(when<Options>([](const Options& options) {
                                  // Both are tested although the screen shows only one of them;
                                  // the hidden one is not offered to the user, so the visible one
                                  // decides.
                                  return !options.supplier.chosen() && !options.creditLine.chosen();
                              })),
                          clientFilter(&Options::client, &Options::clientName,
                                       {.nameLength = 200,
                                        .enabledIf = clientOpen,
                                        .byIdentity = &clientByIdentity,
                                        .capitals = true})},
                   Across{filter(&Options::byCurrency,
                                 check("Chkmoneda", "Por  Moneda:")
                                     .onChange(changing<Options>([&session](Options& options) {
                                         if (!options.byCurrency) {
                                             options.currency = {};
                                             return;
                                         }
                                         // Read again at the moment of ticking, while the pick
                                         // list keeps what was read when the form was built. The
                                         // session is captured by reference and has to outlive the
                                         // form.
                                         const Choices listed = currencies(session);
                                         refuseIf(listed.empty(), {"No está definidas las monedas en parámetros "
                                                                   "contables",
                                                                   Icon::Stop, "Mensaje del sistema"});
                                         // Needs the refusal above to end the action, as front()
                                         // on an empty list is undefined. The first entry is the
                                         // first currency by description.
                                         options.currency = {listed.front().value.text(), listed.front().caption};
                                     })))
                              .shownIf(byClient),
                          filter(&Options::currency, pick("ccodmoneda", {}, currencyChoices))
                              .shownIf(byClient)
                              .enabledIf(when<Options>(&Options::byCurrency))},
                   Across{filter(&Options::invoices, check("chkfactura", "Rango de facturas")
                                                         .onChange(changing<Options>([](Options& options) {
                                                             // Unticking empties both ends, since the boxes close
                                                             // and a leftover range could not be edited.
                                                             if (!options.invoices) {
                                                                 options.firstInvoice.clear();
                                                                 options.lastInvoice.clear();
                                                             }
                                                         }))),
                          filter(&Options::firstInvoice,
                                 entry("factura1", "de ").width(15).onLeave(padded(&Options::firstInvoice)))
                              .enabledIf(when<Options>(&Options::invoices)),
                          filter(&Options::lastInvoice,
                                 entry("factura2", "hasta").width(15).onLeave(padded(&Options::lastInvoice)))
                              .enabledIf(when<Options>(&Options::invoices))},
                   Across{filter(&Options::paid, check("chkfechas", "Fecha en que pagó el cliente")
                                                     .onChange(changing<Options>([&session](Options& options) {
                                                         if (!options.paid)
                                                             options.from = options.to = session.workDate();
                                                     }))),
                          filter(&Options::from, fecha("fecha1", "de ")).enabledIf(when<Options>(&Options::paid)),
                          filter(&Options::to, fecha("fecha2", "hasta")).enabledIf(when<Options>(&Options::paid))},
                   filter(&Options::state, option("opestado", "Estado de la Comisión",
                                                  {{"Comisión pendiente de pago", int(CommissionState::Pending)},
                                                   {"Comisión pagada", int(CommissionState::Paid)},
                                                   {"Todos los estados", int(CommissionState::All)}})),
                   filter(&Options::grouping, option("Optgroup1", "Agrupación", groupings))
                       .enabledIf(when<Options>([](const Options& options) { return !options.byClient; })),
                   filterIf(byLine, filter(&Options::localCurrency, check("chk_monedal", "Informe Moneda Local")))},
        .workbookOnly = [](Session& session, const Options& options) {
            const Message empty{"No hay datos para imprimir.", Icon::Stop, caption};
            // The client query runs only when the installation does not go by credit line and the
            // client is ticked. By credit line, even a ticked client goes through
            // commissionReport.
            if (commissionsReportByCreditLine(session) || !options.byClient) {
                // The result carries its filter along with the rows, and the layout is made from
                // that filter, not from the options on the screen.
                const CommissionRows result = commissionReport(session, options);
                refuseIf(result.rows.empty(), empty);
                runSpreadsheetReport(session, result.rows, commissionLayout(session, result.filter), "Comisiones");
            } else {
                const Table rows = clientCommissions(session, options);
                refuseIf(rows.empty(), empty);
                showClientCommissions(session, rows, options.byCurrency);
            }
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
