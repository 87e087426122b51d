/*
 * Runs a form over one table: a description becomes placed fields, a record cursor and a bar of
 * commands. Rows reach the screen through display(), which fills the bound fields and then notes
 * the values against which edits are measured. A save gathers those edits into a Row, lets hooks
 * and checks refuse it, writes it in a transaction and displays the row read back. row_ stays
 * untouched during an edit, so that revert() can return to it and write() can compare with it.
 * describe() has to run first, as it makes the cursor.
 */
#include "forms/maintenance_form.h"
#include "core/session.h"

#include "core/errors.h"
#include "db/dialect.h"
#include "forms/filter_dialog.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"

namespace nivar {
namespace {

// An empty std::function throws when it is called, so an absent hook is passed over. The arguments
// go by reference: what a row hook changes in its Row is seen by the caller.
template <typename Hook, typename... Arguments>
void run(const Hook& hook, Arguments&... arguments) {
    if (hook)
        hook(arguments...);
}

/// The largest whole number that an integer column of the table holds, by its type as the catalogue names it;
/// nothing for any other column: the figures of a numeric one are its field's mask's.
std::optional<qint64> largestWhole(const QString& type) {
    if (type == "int4")
        return 2147483647;
    if (type == "int2")
        return 32767;
    return std::nullopt;
}

/// A number typed that its integer column cannot hold is refused in the program's words, naming its field and
/// taking the focus there, before anything is sent.
void checkColumns(Session& session, const QString& table, const std::vector<std::pair<Field*, Value>>& bound) {
    const QHash<QString, QString>& types = session.db.connection().columnTypes(table);
    for (const auto& [field, shown] : bound) {
        const Value value = field->value();
        if (value.type() != Value::Type::Number && value.type() != Value::Type::Integer)
            continue;
        const std::optional<qint64> largest = largestWhole(types.value(field->column().toLower()));
        const QString what =
            field->rules().label.trimmed().isEmpty() ? field->column() : field->rules().label.trimmed();
        // The value is rounded first, and the limit counts for both signs: in an int2 column 32768
        // and -32768 are refused, 32767 passes. The text is built in a lambda because a ready
        // string would dereference `largest` even where it is empty.
        refuseIf(
            largest && value.number().rounded(0).abs() > Decimal(*largest),
            [&] { return stop(what + " excede el máximo permitido (" + QString::number(*largest) + ")."); },
            field->rules().name);
    }
}

const char* const addRefusal = "No posee derechos para agregar nuevos registros";
const char* const modifyRefusal = "No posee derechos para modificar registros";
const char* const deleteRefusal = "No posee derechos para borrar registros";

} // namespace

MaintenanceForm::MaintenanceForm(Workspace& workspace, const QString& name, const QString& caption)
    : Form(workspace, name, caption) {}

// The base takes its name and caption before the description is moved away below. buildBar(),
// reached through describe(), resolves to this class's version here, so a class that overrides it
// uses the protected constructor and calls describe() itself.
MaintenanceForm::MaintenanceForm(Workspace& workspace, Maintenance description)
    : Form(workspace, description.name, description.caption) {
    describe(std::move(description));
}

void MaintenanceForm::describe(Maintenance description) {
    description_ = std::move(description);
    rightsForm = description_.rightsForm;
    rightsPolicy = description_.rightsPolicy;
    rightsNow();
    setMode(Mode::Browse);
    // The body is placed before the bar is made, since the key fields decide what the bar offers.
    const Placed body = Down{description_.body}.place(*this);
    fitFields();
    setBody(Item([body](Form&) { return body; }), buildBar());
    cursor_.emplace(session.db, description_.tabla, description_.llave);
    cursor_->setFilter(description_.filtro);
    run(description_.opened, *this);
    if (!row_)
        display(cursor_->first());
}

void MaintenanceForm::fitFields() {
    // Noted before the loop because llave grows inside it: testing llave itself would take the
    // first key() field and pass over the second of a two-column key.
    const bool keyGiven = !description_.llave.isEmpty();
    for (Field* field : fields()) {
        if (!field->rules().bound)
            continue;
        if (field->rules().key && !keyGiven)
            description_.llave += field->column();
        // A field enters bound_ only when its column exists, so a hidden optional one is neither
        // loaded nor written. The value noted beside it stays empty until display() fills it.
        if (const auto column = session.catalogue.column(description_.tabla, field->column())) {
            field->fitTo(*column);
            bound_.push_back({field, {}});
        } else if (field->rules().optional) {
            field->setShown(false);
        } else {
            throw std::logic_error("The field " + field->rules().name.toStdString() + " names the column " +
                                   field->column().toStdString() + ", which " + description_.tabla.toStdString() +
                                   " lacks; a column that a database may lack makes the field optional()");
        }
    }
}

RecordBar* MaintenanceForm::buildBar() {
    auto* bar = new RecordBar(*this);
    if (description_.hidesBar) {
        // Its room stays, so that the window does not jump.
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
        onRefresh([this, bar] { bar->setHidden(description_.hidesBar(*this)); });
    }
    if (!description_.llave.isEmpty())
        addPaging(*bar);
    addEditing(*bar);
    bar->addSeparator();
    bar->addButton("cmdBuscar", {Qt::Key_F3}, [this] {
        const bool offered = description_.buscar || description_.lookup || !description_.campos_buscar.isEmpty();
        return BarCommand{"Buscar", "search", "Buscar registro", Qt::Key_F3, [this] { search(); }, !isEditing() && row_,
                          offered};
    });
    bar->addButton("cmdImprimir", {Qt::CTRL | Qt::Key_P}, [this] {
        const bool offered = rights.imprimir && (description_.imprimir || description_.imprimir_todos);
        return BarCommand{"Imprimir",           "printer", "Imprimir", Qt::CTRL | Qt::Key_P, [this] { print(); },
                          !isEditing() && row_, offered};
    });
    bar->addModeBadge();
    bar->addButton("cmdsalir", {}, [this] {
        return BarCommand{"Salir", "box-arrow-right", "Salir", Qt::Key_Escape, [this] { reject(); }, !isEditing()};
    });
    return bar;
}

void MaintenanceForm::addPaging(RecordBar& bar) {
    const auto add = [&](const char* name, const char* icon, const char* tip, Qt::Key key, Move move) {
        bar.addButton(name, {key},
                      [=, this] { return BarCommand{{}, icon, tip, key, [=, this] { page(move); }, !isEditing()}; });
    };
    add("cmdPrimero", "chevron-bar-left", "Ir al primer registro", Qt::Key_Home, Move::First);
    add("cmdAnterior", "chevron-left", "Ir al registro anterior", Qt::Key_Left, Move::Previous);
    add("cmdSiguiente", "chevron-right", "Ir al siguiente registro", Qt::Key_Right, Move::Next);
    add("cmdUltimo", "chevron-bar-right", "Ir al último registro", Qt::Key_End, Move::Last);
    bar.addSeparator();
}

void MaintenanceForm::page(Move move) {
    if (!row_)
        return;
    switch (move) {
    case Move::First:
        return display(cursor_->first());
    case Move::Previous:
        return display(cursor_->previous(*row_));
    case Move::Next:
        return display(cursor_->next(*row_));
    case Move::Last:
        return display(cursor_->last());
    }
}

bool MaintenanceForm::allowed(const std::function<bool(MaintenanceForm&)>& rule) {
    return !rule || rule(*this);
}

void MaintenanceForm::addEditing(RecordBar& bar) {
    const bool keyed = !description_.llave.isEmpty();
    // One button with two roles. While browsing it starts a new row, if the form has a key and
    // allows additions; otherwise it is the save button, enabled during an edit, and outside one
    // shown only where rows can be modified.
    bar.addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this, keyed] {
        const bool adds = keyed && description_.canAdd;
        if (isEditing() || !adds)
            return BarCommand{"Guardar",
                              "check2-circle",
                              "Guardar los datos",
                              Qt::Key_F2,
                              [this] { save(); },
                              isEditing(),
                              isEditing() || description_.canModify};
        return BarCommand{"Nuevo", "plus-circle", "Agregar nuevos datos", Qt::Key_Insert, [this] { startNew(); }};
    });
    bar.addButton("cmdEditar", {Qt::Key_F4, Qt::Key_Escape}, [this, keyed] {
        if (isEditing())
            return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { revert(); }};
        // A form without a key can be modified even with no row: startModify() then turns to
        // startNew(), which begins the table's first one.
        return BarCommand{"Modificar",
                          "pencil",
                          "Modificar los datos",
                          Qt::Key_F4,
                          [this] { startModify(); },
                          (row_ || !keyed) && allowed(description_.modifiable),
                          description_.canModify};
    });
    bar.addButton("cmdBorrar", {Qt::Key_Delete}, [this, keyed] {
        return BarCommand{.caption = "Borrar",
                          .icon = "trash",
                          .tip = "Borrar registro",
                          .key = Qt::Key_Delete,
                          .action = [this] { remove(); },
                          .enabled = !isEditing() && row_ && allowed(description_.deletable),
                          .shown = keyed && description_.canDelete,
                          .keyAlways = !isEditing() && (!row_ || allowed(description_.deletable))};
    });
}

bool MaintenanceForm::changed(const QString& field) const {
    const Field* wanted = &(*this)[field];
    return std::ranges::any_of(
        bound_, [&](const auto& entry) { return entry.first == wanted && entry.second != wanted->value(); });
}

void MaintenanceForm::display(std::optional<Row> row) {
    row_ = std::move(row);
    setMode(Mode::Browse);
    for (auto& [field, loaded] : bound_) {
        if (row_)
            field->set((*row_)[field->column()]);
        else
            field->reset();
    }
    run(description_.shown, *this);
    // The values are noted after the shown hook and read from the fields, not from the row, so
    // whatever the hook sets or a field reshapes on loading does not count as an edit.
    for (auto& [field, loaded] : bound_)
        loaded = field->value();
    refresh();
}

bool MaintenanceForm::goTo(const Values& key) {
    const std::optional<Row> found = cursor_->at(key);
    if (found)
        display(found);
    return found.has_value();
}

void MaintenanceForm::setFilter(const Sql& filtro) {
    description_.filtro = filtro;
    cursor_->setFilter(filtro);
    display(cursor_->first());
}

void MaintenanceForm::reload() {
    if (!row_ || !goTo(cursor_->keyOf(*row_)))
        display(cursor_->first());
}

void MaintenanceForm::search() {
    if (description_.buscar)
        return description_.buscar(*this);
    if (description_.lookup) {
        if (const std::optional<Row> picked = lookUp(workspace, *description_.lookup))
            goTo(cursor_->keyOf(*picked));
        return;
    }
    const std::optional<Sql> condition =
        askFilter(workspace, description_.tabla, description_.campos_buscar, description_.titulos_campos);
    if (!condition)
        return;
    // Only the cursor gets the joined condition. description_.filtro keeps the fixed part, so a
    // second search replaces the first one's condition rather than narrowing it, and paging stays
    // within the rows found.
    cursor_->setFilter(description_.filtro && *condition);
    if (const std::optional<Row> found = cursor_->first())
        return display(found);
    // The fixed condition is put back before the refusal; otherwise the cursor would go on paging
    // over a condition that no row meets.
    setFilter(description_.filtro);
    throw Refusal("No se encontraron registros");
}

FormRights MaintenanceForm::rightsNow() {
    rights = derechos(session, rightsForm.isEmpty() ? objectName() : rightsForm, rightsPolicy);
    return rights;
}

PostingRight MaintenanceForm::writeRight(RightKind kind) const {
    const char* refusal = kind == RightKind::Insert   ? addRefusal
                          : kind == RightKind::Modify ? modifyRefusal
                                                      : deleteRefusal;
    return {rightsForm.isEmpty() ? objectName() : rightsForm, kind, rightsPolicy, {refusal}};
}

void MaintenanceForm::print() {
    refuseIf(!rightsNow().imprimir,
             {"No posee derechos de imprimir " + windowTitle(), Icon::Stop, "Mensaje de Derechos de Usuario"});
    if (description_.imprimir)
        return description_.imprimir(*this);
    const bool one = session.user.confirm("¿Desea imprimir solo el registro actual?", "Imprimir");
    run(one ? description_.imprimir_uno : description_.imprimir_todos, *this);
}

void MaintenanceForm::startNew() {
    refuseIf(!rightsNow().nuevo, addRefusal);
    setMode(Mode::New);
    // row_ is left alone here, so a revert goes back to the row shown before. An unbound field
    // without an initial value keeps its contents.
    for (Field* field : fields()) {
        if (field->rules().bound || field->rules().initial)
            field->reset();
    }
    // The hook runs with the mode already New, so its refusal has to be undone: the earlier row is
    // shown again in browse mode and the exception goes on.
    try {
        run(description_.enable_nuevo, *this);
    } catch (...) {
        display(row_);
        throw;
    }
    focusEntry(description_.ofocnuevo);
}

void MaintenanceForm::startModify() {
    refuseIf(!rightsNow().modificar, modifyRefusal);
    if (!row_)
        return startNew();
    // Unlike in startNew(), the hook precedes the change of mode, so a refusal leaves the form
    // browsing with nothing to undo.
    run(description_.enable_modif, *this);
    setMode(Mode::Modify);
    focusEntry(description_.ofocmodif);
}

void MaintenanceForm::focusEntry(const QString& field) {
    if (field.isEmpty() || !focus(field))
        focusFirstField();
}

void MaintenanceForm::save() {
    commitField();
    // A new row starts without columns; a modified one starts as a copy of the loaded row, so
    // columns that have no field are carried along.
    Row row = isNew() ? Row() : *row_;
    // Worked on as a copy: bound_ keeps the loaded values, so after a refused save changed() still
    // tells the edits and the next save takes them up again.
    auto taken = bound_;
    // Moves field values into the row and notes them as taken. With `all`, a blank field is left
    // out unless it is marked inNew or initial; otherwise just what differs from the last noted
    // value goes in.
    const auto takeFields = [&](bool all) {
        for (auto& [field, known] : taken) {
            const bool typed = field->rules().inNew || field->rules().initial || !field->isEmpty();
            if (all ? typed : field->value() != known)
                row.set(field->column(), field->value());
            known = field->value();
        }
    };
    takeFields(isNew());
    run(description_.complete, *this, row);
    if (isNew() && description_.verifica_dups)
        checkDuplicate(row);
    checkRequired();
    checkColumns(session, description_.tabla, bound_);
    run(description_.valid_salvar, *this, row);
    // Takes up what the hooks changed in the fields since the first pass. If 7 was taken, complete
    // set the column to 9 and the field still shows 7, the 9 stays; if a hook set the field to 8,
    // the 8 replaces it.
    takeFields(false);

    const bool added = isNew();
    // The mode stays as it is until display(), so write() and inTransaction() can still tell a new
    // row, and a refusal on the way leaves the edit open. The audit follows the commit, so a
    // failed write does not reach it.
    inTransaction([&] { row = write(row); });
    audit(added ? "Ingresa datos nuevos" : "Actualiza datos", added ? AuditAction::Insert : AuditAction::Update, row);
    display(row);
    run(description_.saved, *this);
}

void MaintenanceForm::checkDuplicate(const Row& row) {
    const QStringList& key = description_.llave;
    // With part of the key still empty there is nothing to compare, as when one of two key columns
    // gets its value only at the insert.
    if (key.isEmpty() ||
        std::ranges::any_of(key, [&](const QString& column) { return row.optional(column).text().isEmpty(); }))
        return;
    const QString field = description_.ofocnuevo.isEmpty() ? key.front() : description_.ofocnuevo;
    refuseIf(session.db.has(description_.tabla, cursor_->keyOf(row)), description_.mensaje_dups, field);
}

Row MaintenanceForm::write(Row row) {
    // A right taken since the form opened, or since the edit began, refuses the save with nothing written.
    requirePostingRight(session, writeRight(isNew() ? RightKind::Insert : RightKind::Modify));
    run(description_.presalvar, *this, row);
    // The insert answers the row as the database holds it, and postsalvar goes on with that one.
    // The update hands over the loaded row beside the new one, which is why row_ must not change
    // during an edit.
    if (isNew())
        row = session.db.insertAndRead(description_.tabla, row.values());
    else
        refuseIf(!cursor_->saveChanges(*row_, row), "Otro usuario eliminó este registro. Use Revertir para continuar.");
    run(description_.postsalvar, *this, row);
    return cursor_->at(cursor_->keyOf(row)).value_or(row);
}

void MaintenanceForm::revert() {
    // Back in browse mode even when the row cannot be read again.
    display(row_);
    reload();
}

void MaintenanceForm::remove() {
    run(description_.enable_borrar, *this);
    refuseIf(!rightsNow().borrar, deleteRefusal);
    if (session.user.confirm("¿Realmente desea eliminar el registro actual?"))
        erase();
}

void MaintenanceForm::erase() {
    refuseIf(!row_, {"No existen datos para eliminar.", Icon::Stop});
    // A copy, as the hooks may change it and display() replaces row_. It still serves after the
    // deletion, for the audit and as the place from which next() looks on.
    Row row = *row_;
    run(description_.validborrar, *this, row);
    inTransaction([&] {
        requirePostingRight(session, writeRight(RightKind::Delete));
        run(description_.deleting, *this, row);
        session.db.remove(description_.tabla, cursor_->keyOf(row));
    });
    audit("Borra registro", AuditAction::Delete, row);
    display(cursor_->next(row));
    run(description_.deleted, *this);
}

// commit() is reached only if the work returns. An exception that is not a DbError passes through
// as it is; database errors are turned into refusals.
void MaintenanceForm::inTransaction(const std::function<void()>& work) {
    try {
        Transaction transaction(session.db);
        work();
        transaction.commit();
    } catch (const DbError& error) {
        // The duplicate check runs before the transaction: another workstation, or a key that it skips as empty,
        // can still meet a row with the same key.
        if (isNew() && dialect::duplicatesPrimaryKey(error, description_.tabla))
            throw Refusal(description_.mensaje_dups)
                .at(description_.ofocnuevo.isEmpty() ? description_.llave.value(0) : description_.ofocnuevo);
        const Message plain{fun_errorsql(error.state) + "\n{error}", Icon::Warning, "Error"};
        throw recordedRefusal(session, error, error.explanation.value_or(plain));
    }
}

void MaintenanceForm::audit(const QString& text, AuditAction action, const Row& row) {
    // The table and key are not arguments of pro_bitacora(), so they are set before the call. Of a
    // key with several columns just the first is handed over.
    session.values().vpbcnobtab = description_.tabla;
    session.values().vpbc_valorllave = description_.llave.isEmpty() ? QString() : row.text(description_.llave.front());
    pro_bitacora(session, text, action, objectName());
}

bool MaintenanceForm::mayClose() {
    if (isEditing())
        session.user.notice("Guarde (F2) o revierta (Esc) los cambios antes de salir.");
    return !isEditing();
}

FormEntry maintenanceEntry(const QString& name, std::function<Maintenance(Session&)> describe) {
    return {name, [=](Workspace& workspace) {
                // The description is made at each opening, from that workspace's session. Its name
                // is overwritten, so the form's name and the registry's agree.
                Maintenance description = describe(workspace.session);
                description.name = name;
                return std::make_unique<MaintenanceForm>(workspace, std::move(description));
            }};
}

} // namespace nivar
