#pragma once

#include "core/form_rights.h"
#include "core/logs.h"
#include "core/lookup.h"
#include "db/record_cursor.h"
#include "forms/form.h"

namespace nivar {

class MaintenanceForm;
class RecordBar;

/// The description of a form that keeps one table, a row at a time. Every hook is optional and stops the
/// operation by throwing a Refusal. form.mode() tells a new row from a modified one.
struct Maintenance {
    using Hook = std::function<void(MaintenanceForm&)>;
    using RowHook = std::function<void(MaintenanceForm&, Row&)>;

    QString name;
    QString caption;
    /// The table.
    QString tabla;
    /// The key columns; by default the fields marked key(). With no key at all this is a parameter form over a
    /// one-row table, which has only modify, save and revert.
    QStringList llave;
    /// A fixed condition on the rows.
    Sql filtro;
    Item body;

    /// Whether a new row's key is checked for duplicates.
    bool verifica_dups = true;
    /// The refusal of a duplicate.
    QString mensaje_dups = "No se pueden incluir registros duplicados";
    /// The fields that get the focus in a new and in a modified row; by default the first editable one.
    QString ofocnuevo, ofocmodif;
    bool canAdd = true, canModify = true, canDelete = true;
    /// The form whose rights decide this one, when it has none of its own (a form opened only by another reads that
    /// form's), and the rows they are read from (`menuRightOnly` for a form that the menu's right alone guards).
    /// They are read at the opening and again at each addition, change, deletion and print.
    QString rightsForm;
    RightsPolicy rightsPolicy;

    /// The search button: this lookup, whose columns include the key ...
    std::optional<Lookup> lookup;
    /// ... or the filter dialog over these columns, with these titles ...
    QStringList campos_buscar, titulos_campos;
    /// ... or the form's own search. With none of them the button is hidden.
    Hook buscar;
    /// The print button: this listing, or else a question that chooses between the current row and all rows.
    Hook imprimir, imprimir_uno, imprimir_todos;

    /// The window is built and no row is shown yet: read lists and switches here.
    Hook opened;
    /// A row, or the lack of one, has been loaded into the fields.
    Hook shown;
    /// A new row has started, with its fields reset.
    Hook enable_nuevo;
    /// A modification is about to start.
    Hook enable_modif;

    /// A save, in this order. First, to fill computed columns such as the key. The duplicate check follows.
    RowHook complete;
    /// After the required fields: checks and questions. It may change the row or the fields.
    RowHook valid_salvar;
    /// Inside the transaction, before the row is written.
    RowHook presalvar;
    /// Inside the transaction, with the row as written: what the form keeps in other tables.
    RowHook postsalvar;
    /// After the commit.
    Hook saved;

    /// Whether the row shown may be modified, or deleted, at all: the bar's Edit or Delete is disabled while it may
    /// not. Absent, any row may.
    std::function<bool(MaintenanceForm&)> modifiable, deletable;
    /// While true the bar is hidden and its keys do not act, as while a document's line is being entered.
    std::function<bool(MaintenanceForm&)> hidesBar;

    /// A delete, before the user is asked.
    Hook enable_borrar;
    /// A delete, after the user has confirmed it: checks and questions.
    RowHook validborrar;
    /// Inside the transaction, before the row is deleted: its dependent rows.
    RowHook deleting;
    /// After the delete's commit.
    Hook deleted;
};

/// The maintenance form `formmantenimiento` with its record bar.
class MaintenanceForm : public Form {
public:
    MaintenanceForm(Workspace& workspace, Maintenance description);

    /// The row as it was loaded; in a new row, the one shown before.
    const std::optional<Row>& row() const { return row_; }
    bool isNew() const { return mode() == Mode::New; }
    bool isEditing() const { return mode() != Mode::Browse; }
    /// Whether the field differs from what was loaded into it.
    bool changed(const QString& field) const;

    /// Shows the row with that key; false, with nothing changed, when there is none.
    bool goTo(const Values& key);
    /// Replaces the fixed condition and shows its first row.
    void setFilter(const Sql& filtro);
    /// Reads the current row again.
    void reload();

    void startNew();
    void startModify();
    /// Saves now; throws when the save is refused, and the form then stays in edit.
    void save();
    void revert();
    void remove();

    /// The rights read at the opening, and again before each addition, change, deletion and print; the write itself
    /// reads its right once more inside its transaction.
    FormRights rights;
    /// The right of an addition, change or deletion, as a write reads it inside its transaction; a dialog that the
    /// form opens and that writes at once hands it to its writes.
    PostingRight writeRight(RightKind kind) const;
    /// The form whose rights are read: this one's, unless it works under a host's.
    QString rightsForm;
    /// The rows that they are read from.
    RightsPolicy rightsPolicy;

protected:
    /// For a class with state of its own, whose constructor ends by calling describe().
    MaintenanceForm(Workspace& workspace, const QString& name, const QString& caption);
    void describe(Maintenance description);
    bool mayClose() override;
    /// The rights as they stand now.
    FormRights rightsNow();

    // For a form with another bar.
    enum class Move { First, Previous, Next, Last };
    virtual RecordBar* buildBar();
    /// Records a row that has been inserted, updated or deleted.
    virtual void audit(const QString& text, AuditAction action, const Row& row);
    const Maintenance& description() const { return description_; }
    void page(Move move);
    /// Deletes the current row without asking.
    void erase();
    void search();
    void print();

private:
    void addPaging(RecordBar& bar);
    void addEditing(RecordBar& bar);
    bool allowed(const std::function<bool(MaintenanceForm&)>& rule);
    void fitFields();
    void display(std::optional<Row> row);
    void focusEntry(const QString& field);
    void checkDuplicate(const Row& row);
    Row write(Row row);
    void inTransaction(const std::function<void()>& work);

    Maintenance description_;
    std::optional<RecordCursor> cursor_;
    std::optional<Row> row_;
    /// The fields that are columns of the table, with the value that each showed before the edit.
    std::vector<std::pair<Field*, Value>> bound_;
};

/// The registry entry of a form that is only its description.
FormEntry maintenanceEntry(const QString& name, std::function<Maintenance(Session&)> describe);

} // namespace nivar
