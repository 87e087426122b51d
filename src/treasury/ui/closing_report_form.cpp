#include "forms/report_form.h"
#include "treasury/closing_summary.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

void loadClosings(Form& form, const RegisterFamily& family) {
    Field& list = form["nconscierr"];
    const QDate day = form["dfeccierre"].date();
    const Table closings = day.isValid() ? closingsOfTheDay(form.session, family, day) : Table();
    list.setChoices(choicesOf(closings));
    list.set(closings.empty() ? Value("") : closings.front()["nconscierr"]);
}

} // namespace

std::unique_ptr<Form> closingReportForm(Workspace& workspace, const RegisterFamily& family) {
    const std::vector<CashRegister> registers = cashRegisters(workspace.session, family);
    refuseIf(registers.empty(), {"No están definidas las cajas", Icon::Stop});
    ReportScreen screen{
        .name = family.forms.closingReport,
        .caption = "Reporte de Cierre de Cajas",
        .filters =
            Fields{combos("ccodigocaj", "Caja", choicesOf(registerChoices(registers)))
                       .alwaysEditable()
                       .unbound()
                       .width(34)
                       .initially(registers.front().ccodigocaj),
                   fecha("dfeccierre", "Fecha de cierre").alwaysEditable().unbound().onLeave([&family](Form& form) {
                       loadClosings(form, family);
                   }),
                   combos("nconscierr", "Hora de Cierre").alwaysEditable().unbound().width(20)},
        .report = [&family](Form& form) {
            const QString code = form["ccodigocaj"].text();
            refuseIf(code.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
            refuseIf(!form["dfeccierre"].date().isValid(),
                     {"Debe seleccionar la fecha del cierre a imprimir", Icon::Warning});
            refuseIf(form["nconscierr"].isEmpty(), {"Debe seleccionar el cierre a imprimir", Icon::Warning});
            return closingSummary(form.session, family, summaryReprinted(), form["nconscierr"].text().toLongLong(),
                                  code);
        }};
    auto form = std::make_unique<ReportForm>(workspace, std::move(screen));
    (*form)["dfeccierre"].set(workspace.session.workDate());
    loadClosings(*form, family);
    return form;
}

} // namespace nivar
