#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "treasury/closing_summary.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

/// What the form asks: the register, the day and one of its closings.
struct ClosingChoices {
    QString ccodigocaj;
    QDate day;
    std::optional<qint64> closing;
};

/// "Hora de Cierre": the closings of the day, the first one chosen.
const QString closingList = "nconscierr";

void loadClosings(Form& form, const RegisterFamily& family) {
    ClosingChoices& options = reportOptions<ClosingChoices>(form);
    const Table closings = options.day.isValid() ? closingsOfTheDay(form.session, family, options.day) : Table();
    form[closingList].setChoices(choicesOf(closings));
    options.closing = closings.empty() ? std::nullopt : std::optional(closings.front().number(closingList).toInteger());
}

} // namespace

std::unique_ptr<Form> closingReportForm(Workspace& workspace, const RegisterFamily& family) {
    const std::vector<CashRegister> registers = cashRegisters(workspace.session, family);
    refuseIf(registers.empty(), {"No están definidas las cajas", Icon::Stop});
    using Options = ClosingChoices;
    ReportScreen<Options> screen{
        .name = family.forms.closingReport,
        .caption = "Reporte de Cierre de Cajas",
        .options = {.ccodigocaj = registers.front().ccodigocaj, .day = workspace.session.workDate()},
        .filters =
            Fields{filter(&Options::ccodigocaj, pick("ccodigocaj", "Caja", choicesOf(registerChoices(registers))))
                       .width(34),
                   filter(&Options::day,
                          fecha("dfeccierre", "Fecha de cierre").alwaysEditable().onLeave([&family](Form& form) {
                              loadClosings(form, family);
                          })),
                   boundFilter(
                       pick(closingList, "Hora de Cierre", {}).width(20),
                       [](Form& form, const Field& field) {
                           const std::optional<qint64> closing = reportOptions<Options>(form).closing;
                           if (!closing)
                               return field.isEmpty() ? field.value() : Value("");
                           return field.number().toInteger() == *closing ? field.value() : Value(*closing);
                       },
                       [](Form& form, const Field& field) {
                           reportOptions<Options>(form).closing =
                               field.isEmpty() ? std::nullopt : std::optional(field.number().toInteger());
                       })},
        .report =
            [&family](Session& session, const Options& options) {
                refuseIf(options.ccodigocaj.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
                refuseIf(!options.day.isValid(), {"Debe seleccionar la fecha del cierre a imprimir", Icon::Warning});
                refuseIf(!options.closing, {"Debe seleccionar el cierre a imprimir", Icon::Warning});
                return closingSummary(session, family, summaryReprinted(), *options.closing, options.ccodigocaj);
            },
        .opened = [&family](Form& form, Options&) { loadClosings(form, family); }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
