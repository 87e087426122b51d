/*
 * Builds the maintenance screen for cpaprorden, where an approver has a maximum amount and a
 * ticked list of users. The grid is not one of the form's fields: loadUsers fills it from the
 * approver's code when a record is shown, when a new one is started and when a code is entered. On
 * saving, the code is checked once more, then the rows of the grid are stored with the record.
 * Deleting an approver also removes his rows from cpaprosoli.
 */
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/approval_levels.h"
#include "purchasing/ui/purchasing_forms.h"

namespace nivar {
namespace {

Grid& users(Form& form) {
    return form.control<Grid>("grdUsuarios");
}

/// The candidates for the approver in the code field, each ticked as he has them; none without a code.
void loadUsers(Form& form) {
    // Trimmed, so a code made of blanks counts as no code.
    const QString code = form["ccodigousu"].text().trimmed();
    Grid& grid = users(form);
    // Without a code the grid gets a table that has its four columns and no rows, and no
    // candidates are asked for.
    grid.setRows(code.isEmpty() ? Table({"description", "code", "seleccion", "cmodifica"})
                                : setup::assignmentCandidates(form.session, coveredUsers(), code));
    // Candidates can be listed while browsing, but their ticks are then locked. Switching to
    // modify unlocks the rows already loaded and does not fetch them again.
    grid.setEditable(form.mode() != Mode::Browse);
}

/// A typed approver: an empty code only clears the name; an unknown or inactive one is cleared with the list.
void enterApprover(Form& form) {
    const QString code = form["ccodigousu"].text().trimmed();
    if (code.isEmpty()) {
        form["cnomusuari"].set("");
        return;
    }
    try {
        // The check comes first, so that candidates are loaded just for a code that it accepted.
        form["cnomusuari"].set(checkedApprover(form.session, code));
        loadUsers(form);
    } catch (const Refusal&) {
        // Told by the form, which keeps the focus on the emptied code.
        form["ccodigousu"].set("");
        form["cnomusuari"].set("");
        // loadUsers reads the code from the field, so it has to run after the field was reset; run
        // earlier, it would list candidates for the refused code.
        loadUsers(form);
        throw;
    }
}

/// Ticks or unticks a column on every row; the modify tick goes only to covered users.
Action markAll(const QString& column, bool ticked) {
    // The action runs at a later click, when the arguments of markAll are gone, so it keeps its
    // own copies of them.
    return [=](Form& form) {
        Grid& grid = users(form);
        for (qsizetype row = 0; row < grid.rows().size(); ++row) {
            const bool covered = grid.rows()[row].yes("seleccion");
            // With one covered user and one not covered, ticking "cmodifica" changes the first row
            // alone, while unticking it changes both.
            if (!ticked || column == "seleccion" || covered)
                grid.setCell(row, column, yesNo(ticked));
        }
        if (!grid.rows().empty())
            grid.setCurrentRow(0);
    };
}

Condition editing() {
    return [](Form& form) { return form.mode() != Mode::Browse; };
}

Item markButtons(const QString& caption, const QString& column, const QString& names) {
    return Group(caption, Buttons{comando("cmdMarcar" + names, "Marcar Todos", markAll(column, true))
                                      .icon("check2-square")
                                      .enabledIf(editing()),
                                  comando("cmdDesmarcar" + names, "Desmarcar Todos", markAll(column, false))
                                      .icon("square")
                                      .enabledIf(editing())});
}

} // namespace

Maintenance approvalLevelsForm(Session&) {
    return {
        .caption = "Niveles de Aprobación de Órdenes",
        .tabla = "cpaprorden",
        .body = Down{Fields{Across{campo("ccodigousu", "Autorizado para aprobar solicitudes y ordenes de compra")
                                       .key()
                                       .width(20)
                                       .search(lookUpInto("ccodigousu", approverCandidates()))
                                       .onLeave(enterApprover),
                                   campo("cnomusuari").unbound().readOnly().wide()},
                            numero("nmontomaxi", "Monto Máximo Permitido", "999,999,999.99").notNegative()},
                     etiqueta("Usuarios a los que aprobará solicitudes"),
                     cuadricula("grdUsuarios",
                                {{"seleccion", "Sel", 50, {}, true, true},
                                 {"description", "Nombre del usuario", 320},
                                 {"code", "ID del usuario", 140},
                                 {"cmodifica", "Modificar documentos", 160, {}, true, true}},
                                10),
                     Across{markButtons("Usuarios a los que aprobará solicitudes", "seleccion", "Sel"),
                            markButtons("Usuarios que modifican documentos", "cmodifica", "Mod"), stretch()}},
        .ofocnuevo = "ccodigousu",
        .lookup = approverLookup(),
        .shown =
            [](MaintenanceForm& form) {
                // The name is an unbound field, not part of the record, so it is looked up again
                // for each record shown.
                form["cnomusuari"].set(userName(form.session, form["ccodigousu"].text()));
                loadUsers(form);
            },
        .enable_nuevo = [](MaintenanceForm& form) { loadUsers(form); },
        .enable_modif = [](MaintenanceForm& form) { users(form).setEditable(true); },
        .valid_salvar =
            [](MaintenanceForm& form, Row& level) {
                // The check made on leaving the code does not cover the moment of saving, so it is
                // repeated here. The refusal is caught by reference, given the name of the code's
                // field and thrown on as the same object.
                try {
                    checkedApprover(form.session, level.text("ccodigousu"));
                } catch (Refusal& refusal) {
                    refusal.field = "ccodigousu";
                    throw;
                }
            },
        // The covered users are replaced in the transaction of the approver's row, so that a failure keeps the old.
        .postsalvar =
            [](MaintenanceForm& form, Row& level) {
                // All the rows of the grid are handed over, ticked or not, so the ticks are read
                // from the rows as they stand on the screen at saving.
                setup::saveAssignments(form.session, coveredUsers(), level.text("ccodigousu"), users(form).rows());
            },
        .deleting =
            [](MaintenanceForm& form, Row& level) {
                form.session.db.remove("cpaprosoli", {{"ccodigousu", level["ccodigousu"]}});
            },
    };
}

} // namespace nivar
