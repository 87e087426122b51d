#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

struct RecordName {
    /// What one row is called, in tooltips and messages.
    QString propdescritabla;
    /// "M" for the masculine wording; anything else for the feminine.
    QString propgenerotabla = "M";
};

/// A maintenance form under the older bar `cmgmantenimie`, which has a button for each action, asks for the user's
/// right each time, and audits nearly everything. The description and its hooks are those of any maintenance form.
class OlderBarForm : public MaintenanceForm {
public:
    OlderBarForm(Workspace& workspace, Maintenance description, RecordName name);

    /// Shows the row with that key, or the first one for an empty key.
    void met_actbusqueda(const Value& key);
    /// Shows the first row that the select yields, if any.
    void met_cambdatos(const Sql& select);

private:
    RecordBar* buildBar() override;
    void audit(const QString& text, AuditAction action, const Row& row) override;
    bool mayClose() override;

    void requireRight(RightKind kind, const QString& logged, const QString& refusal);
    void beginNew();
    void beginChange();
    void askToDelete();
    void cancel();
    void printRow();
    void log(const QString& text, AuditAction action);
    /// The read that yields the row on display, with its values written in.
    QString shownStatement() const;

    RecordName name_;
};

} // namespace nivar
