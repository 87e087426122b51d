/*
 * Shows the candidates of an assignment list for one register, each with a tick, and stores the
 * ticks. `TickListForm` does the loading, editing and saving; `AssignmentForm` lets the user pick
 * the register, while `CashiersDialog` is given register and right by its caller. The constructor
 * of a derived form must build a body with a field `ccodigocaj` and the grid from `candidates()`
 * before `load()` runs, as that uses both. The form's mode and the loaded flag then decide what
 * the buttons offer.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/record_bar.h"
#include "registers/setup/assignments.h"
#include "registers/setup/lists.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

/// The candidates of one list for the register in the field `ccodigocaj`, each with its tick.
class TickListForm : public Form {
protected:
    /// The right that a save reads again: the menu's, unless the list is edited under a host form's.
    TickListForm(Workspace& workspace, const AssignmentList& list, PostingRight right)
        : Form(workspace, list.form, list.caption), list_(list), right_(std::move(right)) {
        setMode(Mode::Browse);
    }

    Grid& grid() const { return *grid_; }
    /// An edit needs a list that was read.
    bool isLoaded() const { return loaded_; }

    // Creates the grid on which the other methods work; `grid_` is null until this has run.
    Item candidates(const QString& name) {
        std::vector<GridColumn> columns{{"description", list_.headings[0], 340},
                                        {"code", list_.headings[1], 110},
                                        {"seleccion", list_.headings[2], 60, {}, true, true}};
        // Swaps whole columns, so each heading stays with its data; cells are addressed by column
        // name and do not depend on the order.
        if (list_.byCode)
            std::swap(columns[0], columns[1]);
        grid_ = new Grid(*this, name, columns);
        onRefresh([this] { grid().setEditable(editing(*this)); });
        return grid_;
    }

    // Also serves to discard an edit, since it returns to Browse and reads the stored ticks again.
    void load() {
        setMode(Mode::Browse);
        // The flag and the grid are cleared before the query. If that fails, the rows of the
        // previous register do not remain under the new code, and editing stays disabled because
        // `isLoaded()` is false.
        loaded_ = false;
        grid().setRows(Table({"description", "code", "seleccion"}));
        grid().setRows(assignmentCandidates(session, list_, registerCode()));
        loaded_ = true;
    }

    void startModify() {
        // Comes before the change of mode, so a user without the right stays in Browse.
        requirePostingRight(session, right_);
        setMode(Mode::Modify);
        focus(grid());
    }

    // Changes the grid only; nothing is stored until `save()`.
    void tickAll(bool ticked) {
        for (qsizetype row = 0; row < grid().rows().size(); ++row)
            grid().setCell(row, "seleccion", yesNo(ticked));
    }

    void save() {
        // If this refuses, the lines below are not reached: the form stays in Modify with the
        // user's ticks, ready for another try.
        saveAssignments(session, list_, registerCode(), grid().rows(), right_);
        setMode(Mode::Browse);
        session.user.inform("Datos procesados satisfactoriamente");
    }

private:
    QString registerCode() const { return (*this)["ccodigocaj"].text(); }

    AssignmentList list_;
    PostingRight right_;
    Grid* grid_ = nullptr;
    bool loaded_ = false;
};

/// The user picks the register.
class AssignmentForm : public TickListForm {
public:
    // The list must have a family. The form keeps a reference to it, not a copy, so the family has
    // to outlive the form.
    AssignmentForm(Workspace& workspace, const AssignmentList& list)
        : TickListForm(workspace, list, {list.form, RightKind::Modify, menuRightOnly}), family_(*list.family) {
        setBody(Down{combos("ccodigocaj", "Caja").readOnly().alwaysEditable().wide().onChange([this] { load(); }),
                     candidates("grdDatos"),
                     Buttons{comando("cmdTodos", "M&arcar", [this] { tickAll(true); }).enabledIf(editing),
                             comando("cmdNada", "&Desmarcar", [this] { tickAll(false); }).enabledIf(editing)}},
                bar());
        act([this] {
            (*this)["ccodigocaj"].setChoices(choicesOf(cargar_cajas(session, family_)));
            // Follows the filling of the choices, because it reads the register's code from that
            // field.
            load();
        });
    }

private:
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        bar->addButton("cmdsalvar", {Qt::Key_F2}, [this] {
            return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { save(); }, editing(*this)};
        });
        // Escape is shared with the exit button. While editing it reverts here and the exit is
        // disabled; while browsing this button answers to F4 and Escape leaves the form.
        bar->addButton("cmdModificar", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            if (editing(*this))
                return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { load(); }};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startModify(); }, isLoaded()};
        });
        bar->addModeBadge();
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, browsing(*this)};
        });
        return bar;
    }

    // An edit has to be saved or reverted before the form can close.
    bool mayClose() override { return browsing(*this); }

    const RegisterFamily& family_;
};

/// The register is given, and a save closes the dialog.
class CashiersDialog : public TickListForm {
public:
    CashiersDialog(Workspace& workspace, const QString& ccodigocaj, const QString& cnombrecaj, PostingRight right)
        : TickListForm(workspace, additionalCashiers(), std::move(right)) {
        // The register's code is set as the field's initial value, from where `load()` and
        // `save()` read it.
        setBody(
            Down{Across{
                     campo("ccodigocaj", "Caja")
                         .named("txtCodigo")
                         .readOnly()
                         .width(6)
                         .initially(ccodigocaj)
                         .tip("Código identificador de la caja seleccionada"),
                     campo("txtNombre").readOnly().wide().initially(cnombrecaj).tip("Nombre de la caja seleccionada")},
                 etiqueta("Cajeros disponibles"), candidates("grdCajeros"),
                 check_si_no("chkTodos", "Marcar Todos").onChange([this] { tickAll((*this)["chkTodos"].yes()); })},
            bar());
        act([this] { load(); });
    }

private:
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // One button for both steps: F4 starts the edit, then F2 saves it.
        bar->addButton("cmdGuardar", {Qt::Key_F4, Qt::Key_F2}, [this] {
            if (editing(*this))
                return BarCommand{"Guardar", "check2-circle", "Almacenar los cambios realizados sobre los datos",
                                  Qt::Key_F2, [this] { met_guardar(); }};
            return BarCommand{"Modificar",
                              "pencil",
                              "Editar los derechos de los cajeros para esta caja",
                              Qt::Key_F4,
                              [this] { startModify(); },
                              isLoaded()};
        });
        bar->addModeBadge();
        bar->addButton("cmdCancelar", {Qt::Key_Escape}, [this] {
            if (editing(*this))
                return BarCommand{"Deshacer", "arrow-counterclockwise", "Deshacer", Qt::Key_Escape, [this] { undo(); }};
            return BarCommand{"Salir", "box-arrow-right", "Salir de la Aplicación", Qt::Key_Escape,
                              [this] { reject(); }};
        });
        return bar;
    }

    /// Saves and closes.
    void met_guardar() {
        // A refused save does not reach `accept()`, so the dialog stays open with its ticks.
        save();
        accept();
    }

    void undo() {
        if (session.user.confirm("¿Esta seguro de que desea deshacer los cambios realizados?", "Mensaje del Sistema",
                                 Answer::No)) {
            (*this)["chkTodos"].set("N");
            // Comes last, so the grid ends with the stored ticks whatever resetting `chkTodos` did
            // to them.
            load();
        }
    }
};

} // namespace

FormList assignmentEntries() {
    FormList entries;
    for (const AssignmentList& list : assignmentLists())
        entries.push_back(formEntry<AssignmentForm>(list.form, list));
    return entries;
}

void fafpcjrxca(Workspace& workspace, const QString& ccodigocaj, const QString& cnombrecaj, const PostingRight& right) {
    // The dialog is a temporary that lives only for this statement, so it has to run modally.
    CashiersDialog(workspace, ccodigocaj, cnombrecaj, right).showModal();
}

} // namespace nivar::setup
