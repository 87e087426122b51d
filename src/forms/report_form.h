#pragma once

#include "forms/form.h"
#include "output/report.h"

namespace nivar {

/// What a report form is: its filters, and how it makes its report.
struct ReportScreen {
    QString name;
    QString caption;
    /// The fields and choices above the buttons.
    Item filters;
    /// Checks the filters, reads and shapes the rows. Runs under the notice "Recopilando Información".
    std::function<Report(Form&)> report;
    /// Before the report dialog, as an export; false prints nothing.
    std::function<bool(Form&, const Report&)> beforePrinting;
    /// Once the form stands, before the user sees it: the switches that depend on the filters' first values.
    std::function<void(Form&)> opened;
};

/// The frame of every report form: the filters over a print button and an exit button. A report without rows is
/// refused with "No existen datos para imprimir".
class ReportForm : public Form {
public:
    ReportForm(Workspace& workspace, ReportScreen screen);

    /// What the print button does.
    void print();

private:
    ReportScreen screen_;
};

/// The fields `dfechainic` and `dfechafina`, both at the work date.
Item dateRange();
/// The range typed; refuses an empty date or one after the other.
std::pair<QDate, QDate> checkedDateRange(Form& form);

} // namespace nivar
