/*
 * Builds a bar of record buttons for a maintenance form and wraps the base class's actions in
 * rights checks and audit entries. A button for new, change, delete or print runs a method here
 * that asks for the right, logs and then calls the base action; a missing right ends it with a
 * thrown Refusal. `log` leaves the table and key in the session's values before it writes an
 * entry. What the form writes to the database arrives in `audit`, which words its own statement
 * for the log.
 */
#include "forms/older_bar_form.h"
#include "core/session.h"

#include "forms/record_bar.h"

namespace nivar {
namespace {

/// "column = 'value'" for each, to be read in the audit log and never run.
QString spelledOut(const Values& values, const QString& separator) {
    // A `codigo` of 7 and a `zona` of 2 joined by " and " give "codigo = '7' and zona = '2'"; no
    // values give an empty string.
    QStringList pairs;
    for (const auto& [column, value] : values)
        pairs += column + " = '" + value.text() + '\'';
    return pairs.join(separator);
}

} // namespace

// The base takes the name and caption from `description` before the body runs, so the move has to
// stay in the body.
OlderBarForm::OlderBarForm(Workspace& workspace, Maintenance description, RecordName name)
    : MaintenanceForm(workspace, description.name, description.caption), name_(std::move(name)) {
    // This bar asks for each right, with its own words, when it is needed; the write reads it again as any form's.
    describe(std::move(description));
}

RecordBar* OlderBarForm::buildBar() {
    struct Button {
        const char *name, *caption, *icon, *masculineTip, *feminineTip;
        QKeySequence key;
        Action action;
        // The state of the form in which the button applies: true while a record is being edited,
        // false while one is only shown.
        bool whileEditing = false;
    };
    // Captures the move by value, since the action is called long after `buildBar` has returned.
    const auto to = [this](Move move) { return [this, move] { page(move); }; };
    // Does nothing for a form whose description has neither its own search nor a lookup.
    const Action find = [this] {
        if (description().buscar || description().lookup)
            search();
    };
    // Cancelar and Salir share Escape. Their `whileEditing` values differ, so the key belongs to
    // Cancelar during an edit and to Salir otherwise.
    const std::vector<Button> buttons{
        {"cmdregspri", "", "chevron-bar-left", "Ir al Primer ", "Ir a la Primera ", Qt::Key_Home, to(Move::First)},
        {"cmdregsant", "", "chevron-left", "Ir al Anterior ", "Ir a la Anterior ", Qt::Key_Left, to(Move::Previous)},
        {"cmdregssig", "", "chevron-right", "Ir al Siguiente ", "Ir a la Siguiente ", Qt::Key_Right, to(Move::Next)},
        {"cmdregsult", "", "chevron-bar-right", "Ir al Último ", "Ir a la Última ", Qt::Key_End, to(Move::Last)},
        {"cmdregsnue", "Nuevo", "plus-circle", "Ingresar un Nuevo ", "Ingresar una Nueva ", Qt::Key_Insert,
         [this] { beginNew(); }},
        {"cmdregsmod", "Modificar", "pencil", "Modificar el ", "Modificar la ", Qt::Key_F4, [this] { beginChange(); }},
        {"cmdregsbor", "Borrar", "trash", "Borrar el ", "Borrar la ", Qt::Key_Delete, [this] { askToDelete(); }},
        {"cmdregscan", "Cancelar", "arrow-counterclockwise", "  Cancelar  ", nullptr, Qt::Key_Escape,
         [this] { cancel(); }, true},
        {"cmdregssal", "Salvar", "check2-circle", "Salvar el ", "Salvar la ", Qt::Key_F2, [this] { save(); }, true},
        {"cmdopsalir", "Salir", "box-arrow-right", "  Salir  ", nullptr, Qt::Key_Escape, [this] { reject(); }},
        {"cmdbusqued", "Buscar", "search", "Buscar el ", "Buscar la ", Qt::Key_F3, find},
        {"cmdimprime", "Imprimir", "printer", "Imprimir el ", "Imprimir la ", Qt::CTRL | Qt::Key_P,
         [this] { printRow(); }}};

    auto* bar = new RecordBar(*this);
    for (const Button& button : buttons) {
        // A null `feminineTip` marks a tip that stands alone. The others end in a space and take
        // the record's name: "Borrar el " with "M" and "cliente" becomes "Borrar el cliente".
        const bool masculine = name_.propgenerotabla == "M";
        const QString tip = button.feminineTip
                                ? (masculine ? button.masculineTip : button.feminineTip) + name_.propdescritabla
                                : QString(button.masculineTip);
        // Copies the button and its tip, because the list is gone once the bar is built.
        // `isEditing()` is read at each call, so the command follows the form's present state.
        bar->addButton(button.name, {button.key}, [this, button, tip] {
            return BarCommand{button.caption, button.icon,   tip,
                              button.key,     button.action, isEditing() == button.whileEditing};
        });
    }
    bar->addModeBadge();
    return bar;
}

// Only the first column of `llave` is matched, so the description must name at least one key
// column.
void OlderBarForm::met_actbusqueda(const Value& key) {
    if (key.isEmpty())
        page(Move::First);
    else
        goTo({{description().llave.front(), key}});
}

// When the select yields no row, the form keeps the values it has.
void OlderBarForm::met_cambdatos(const Sql& select) {
    if (const std::optional<Row> found = session.db.row(select))
        setValues(*found);
}

// Returns only if the user has the right. Otherwise the refusal is logged before the throw, which
// also keeps the caller's remaining steps from running.
void OlderBarForm::requireRight(RightKind kind, const QString& logged, const QString& refusal) {
    if (fun_validaopcn(session, objectName(), kind))
        return;
    log(logged, AuditAction::Refused);
    throw Refusal(refusal + name_.propdescritabla, Icon::Stop, "Mensaje de Derechos de Usuario");
}

// The entry names the row on display before the new record starts, or the bare table if there is
// none.
void OlderBarForm::beginNew() {
    requireRight(RightKind::Insert, "SIN DERECHO A DATOS" + shownStatement(), "No posee derecho de ingresar ");
    log(shownStatement(), AuditAction::Insert);
    startNew();
}

// The right comes before the check for a row, so a user without it is refused even on an empty
// form. With the right but no row, nothing is logged or started.
void OlderBarForm::beginChange() {
    requireRight(RightKind::Modify, "Sin derecho a modificar" + shownStatement(), "No posee derechos de modificar ");
    if (!row())
        return;
    log(shownStatement(), AuditAction::Update);
    startModify();
}

// Logs only a missing right; the statement of the delete itself is worded in `audit`.
void OlderBarForm::askToDelete() {
    requireRight(RightKind::Delete, "Sin derecho a borrar" + shownStatement(), "No posee derechos de borrar ");
    if (session.user.confirm("¿Está seguro que desea borrar los datos?", "Atención", Answer::No))
        erase();
}

// Logged while the edit is still open, before `revert` changes the form.
void OlderBarForm::cancel() {
    log(shownStatement(), AuditAction::Cancel);
    revert();
}

void OlderBarForm::printRow() {
    log(shownStatement(), AuditAction::Print);
    requireRight(RightKind::Print, "Sin derecho a imprimir ", "No posee derechos de imprimir ");
    // A description with neither print hook ends here without printing.
    if (description().imprimir || description().imprimir_todos)
        print();
}

bool OlderBarForm::mayClose() {
    if (!MaintenanceForm::mayClose())
        return false;
    log({}, AuditAction::Close);
    // Has to follow `log`, which sets this value again.
    session.values().vpbcnobtab.clear();
    return !confirmsBeforeClosing(session) ||
           session.user.confirm("¿ Esta Totalmente Seguro de Salir de la Aplicación ?", "Mensaje de Aplicación",
                                Answer::Yes);
}

// Ignores the text it is handed and spells out the row instead. A deleted row 7 of `zonas` reads
// "delete from zonas where codigo = '7'". Inserts and updates are both logged as Save, and an
// action that is neither Delete nor Insert is worded as an update.
void OlderBarForm::audit(const QString&, AuditAction action, const Row& row) {
    const QString& table = description().tabla;
    const QString key = " where " + spelledOut(row.values(description().llave), " and ");
    const QString values = spelledOut(row.values(), ", ");
    if (action == AuditAction::Delete)
        MaintenanceForm::audit("delete from " + table + key, action, row);
    else if (action == AuditAction::Insert)
        MaintenanceForm::audit("insert into " + table + " (" + values + ')', AuditAction::Save, row);
    else
        MaintenanceForm::audit("update " + table + " set " + values + key, AuditAction::Save, row);
}

// The session's values are filled before `pro_bitacora` receives the session. The key is the first
// column of `llave`, or empty when no row is shown, so an earlier row's key does not linger.
void OlderBarForm::log(const QString& text, AuditAction action) {
    session.values().vpbcnobtab = description().tabla;
    session.values().vpbc_valorllave = row() ? row()->text(description().llave.front()) : QString();
    pro_bitacora(session, text, action, objectName());
}

// Without a row there is no key to name, and the statement is the select of the whole table.
QString OlderBarForm::shownStatement() const {
    const QString select = "select * from " + description().tabla;
    return row() ? select + " where " + spelledOut(row()->values(description().llave), " and ") : select;
}

} // namespace nivar
