#include "forms/report_form.h"

#include "core/reports.h"

namespace nivar {

ReportForm::ReportForm(Workspace& workspace, ReportScreen screen)
    : Form(workspace, screen.name, screen.caption), screen_(std::move(screen)) {
    setBody(Down{screen_.filters, Buttons{comando("cmdImprimir", "&Imprimir", [this] { print(); })
                                              .icon("printer")
                                              .tip("Imprimir Reporte")
                                              .key(Qt::CTRL | Qt::Key_P)
                                              .primary(),
                                          cancelar("&Salir").tip("Salir de la Aplicación")}});
    for (const char* name : {"dfechainic", "dfechafina"}) {
        if (Field* field = findField(name))
            field->set(session.workDate());
    }
    if (screen_.opened)
        screen_.opened(*this);
}

void ReportForm::print() {
    commitField();
    session.user.notice("Recopilando Información");
    Report report = [&] {
        try {
            return screen_.report(*this);
        } catch (...) {
            session.user.notice({});
            throw;
        }
    }();
    session.user.notice({});
    refuseIf(report.rows.empty(), {"No existen datos para imprimir", Icon::Warning});
    if (screen_.beforePrinting && !screen_.beforePrinting(*this, report))
        return;
    param_impresion(session, std::move(report));
}

Item dateRange() {
    return Across{fecha("dfechainic", "Rango de fechas, Inicio").alwaysEditable().unbound(),
                  fecha("dfechafina", "hasta").alwaysEditable().unbound().tip("Fecha final")};
}

std::pair<QDate, QDate> checkedDateRange(Form& form) {
    const QDate from = form["dfechainic"].date();
    const QDate to = form["dfechafina"].date();
    refuseIf(!from.isValid(), {"La fecha inicial es incorrecta", Icon::Stop}, "dfechainic");
    refuseIf(!to.isValid(), {"La fecha final es incorrecta", Icon::Stop}, "dfechafina");
    refuseIf(from > to, {"La fecha final debe ser mayor o igual a la inicial", Icon::Stop}, "dfechafina");
    return {from, to};
}

} // namespace nivar
