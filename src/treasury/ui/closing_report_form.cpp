/*
 * Reprints the summary of a past register closing. The form's answers live in a ClosingChoices,
 * which the filters read and write. Opening the form or leaving the date field runs loadClosings,
 * which refills the list of closings for that day and chooses the first. The report function then
 * checks the answers and asks for the summary of the chosen closing.
 */
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "treasury/closing_summary.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

/// What the form asks: the register, the day and one of its closings, among those of the day.
struct ClosingChoices {
    QString ccodigocaj;
    QDate day;
    std::vector<Chosen> closings;
    std::optional<qint64> closing;
};

/// "Hora de Cierre": the closings of the day, the first one chosen.
void loadClosings(ClosingChoices& options, Session& session, const RegisterFamily& family) {
    // An invalid day skips the query and yields an empty table, so the list and the choice are
    // both emptied instead of keeping those of the previous day.
    const Table closings = options.day.isValid() ? closingsOfTheDay(session, family, options.day) : Table();
    options.closings.clear();
    // Columns are taken by position, the second as the code and the first as the caption, so this
    // depends on the column order of closingsOfTheDay.
    for (const Row& closing : closings)
        options.closings.push_back({.code = closing.at(1).text(), .name = closing.at(0).text()});
    options.closing =
        closings.empty() ? std::nullopt : std::optional(closings.front().number("nconscierr").toInteger());
}

} // namespace

std::unique_ptr<Form> closingReportForm(Workspace& workspace, const RegisterFamily& family) {
    const std::vector<CashRegister> registers = cashRegisters(workspace.session, family);
    refuseIf(registers.empty(), {"No están definidas las cajas", Icon::Stop});
    using Options = ClosingChoices;
    ReportScreen<Options> screen{
        .name = family.forms.closingReport,
        .caption = "Reporte de Cierre de Cajas",
        .options = Options{.ccodigocaj = registers.front().ccodigocaj, .day = workspace.session.workDate()},
        .filters =
            Fields{filter(&Options::ccodigocaj, pick("ccodigocaj", "Caja", choicesOf(registerChoices(registers))))
                       .width(34),
                   filter(&Options::day,
                          fecha("dfeccierre", "Fecha de cierre").alwaysEditable().onLeave([&family](Form& form) {
                              loadClosings(reportOptions<Options>(form), form.session, family);
                          })),
                   listedFrom(&Options::closings,
                              boundFilter(
                                  pick("nconscierr", "Hora de Cierre", {}).width(20),
                                  [](Form& form, const Field& field) {
                                      // The field's own value is returned when it already agrees
                                      // with the option. With closing 12 chosen, a field reading
                                      // 12 keeps its value, while one reading 9 gets 12.
                                      const std::optional<qint64> closing = reportOptions<Options>(form).closing;
                                      if (!closing)
                                          return field.isEmpty() ? field.value() : Value("");
                                      return field.number().toInteger() == *closing ? field.value() : Value(*closing);
                                  },
                                  [](Form& form, const Field& field) {
                                      // An emptied field becomes no closing at all rather than
                                      // number zero, which lets the report function refuse it.
                                      reportOptions<Options>(form).closing =
                                          field.isEmpty() ? std::nullopt : std::optional(field.number().toInteger());
                                  }))},
        .report =
            [&family](Session& session, const Options& options) {
                // The day is checked before the closing because an invalid day also leaves no
                // closing, and the user should hear of the day first.
                refuseIf(options.ccodigocaj.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
                refuseIf(!options.day.isValid(), {"Debe seleccionar la fecha del cierre a imprimir", Icon::Warning});
                refuseIf(!options.closing, {"Debe seleccionar el cierre a imprimir", Icon::Warning});
                return closingSummary(session, family, summaryReprinted(), *options.closing, options.ccodigocaj);
            },
        .opened = [&family](Form& form, Options& options) { loadClosings(options, form.session, family); }};
    // The screen's functions hold the family by reference and run after this function returns, so
    // the family must outlive the form.
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
