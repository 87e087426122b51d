/*
 * Builds the command buttons for entering rows, where one button does two jobs according to
 * whether an entry is under way. add_delete() keeps that state itself, in a LineModes shared by
 * its two buttons, and changes it after each command. line_commands() keeps none: it asks the
 * caller's `mode` each time, and the caller's commands must change it. In both, the same test
 * picks the action and the button's face, so the two agree.
 */
#include "forms/add_delete.h"

#include "core/session_core.h"
#include "forms/form.h"
#include "forms/style.h"

namespace nivar {
namespace {

/// True when the row was stored.
bool saveRow(Form& form, const RowCommands& commands) {
    // A failed validation ends here without a notice of its own; the notices below tell only how
    // the storing went.
    if (!commands.valid_salvar(form))
        return false;
    const bool saved = commands.salvar(form);
    form.session.user.notice(saved ? "Datos almacenados satisfactoriamente..." : "No se almacenaron los datos...");
    return saved;
}

void deleteRow(Form& form, const RowCommands& commands) {
    User& user = form.session.user;
    // The question comes first, and valid_borrar() runs only after a yes. Either refusal leaves
    // the row alone and gives no notice from here.
    if (user.confirm("¿Realmente desea eliminar el registro seleccionado?", "Eliminar responsable") &&
        commands.valid_borrar(form))
        user.notice(commands.borrar(form) ? "Datos borrados satisfactoriamente..." : "No se borraron los datos...");
}

/// A button's face in each of two states: out of entry, and in entry.
struct Faces {
    QString icon, tip, editingIcon, editingTip;

    /// The same faces, out of entry with the tooltip given, when one is.
    Faces tipped(const QString& own) const {
        // Only the tooltip out of entry is replaced; in entry the button keeps the common one,
        // such as "Salvar".
        Faces faces = *this;
        if (!own.isEmpty())
            faces.tip = own;
        return faces;
    }
};

/// Places the button with its face following the mode, and its tooltip naming the keys in force.
Placed placeDressed(Form& form, const ButtonSpec& spec, const Faces& faces, const std::function<bool()>& editing,
                    const CommandKeys& keys = {}) {
    // The faces are chosen inside functions, not here, so that the button can follow the mode
    // after it is placed. They capture copies, since the arguments are gone by then.
    return dressed(
               spec, [faces, editing] { return editing() ? faces.editingIcon : faces.icon; },
               [faces, editing] { return editing() ? faces.editingTip : faces.tip; }, keys)
        .place(form);
}

// In the order of Faces: icon and tooltip out of entry, then icon and tooltip in entry.
const Faces addFaces{"plus-circle", "Agregar nuevo", "check2-circle", "Salvar datos"};
const Faces removeFaces{"trash", "Borrar datos", "arrow-counterclockwise", "Cancelar"};
const Faces newLineFaces{"plus-circle", "Nuevo Item", "check2-circle", "Salvar"};
const Faces modifyFaces{"pencil-square", "Modificar", "x-circle", "Revertir"};
const Faces deleteFaces{"trash", "Borrar", "trash", "Borrar"};

} // namespace

Item add_delete(const RowCommands& commands) {
    return deferred([commands](Form& form) {
        // Made when the item is placed, so each placing has a state of its own. The actions and
        // faces share its ownership, as they outlive this function.
        const auto modes = std::make_shared<LineModes>();
        const Action addOrSave = [&form, commands, modes] {
            // The mode changes after agregar_nuevo() returns, so an exception there leaves the
            // form out of entry. A save that fails keeps the entry open, with what was typed still
            // there to correct.
            if (!modes->editing()) {
                commands.agregar_nuevo(form);
                modes->startNew();
                form.changeLeft();
            } else if (saveRow(form, commands)) {
                modes->finish();
                form.changeLeft();
            }
        };
        const Action deleteOrCancel = [&form, commands, modes] {
            // The mode is read before finish() resets it. finish() follows both ways, also when
            // the user declined the deletion.
            modes->editing() ? commands.revertir(form) : deleteRow(form, commands);
            modes->finish();
            form.changeLeft();
        };
        const auto editing = [modes] { return modes->editing(); };
        const Placed add = placeDressed(form, comando("cmdNuevo", {}, addOrSave), addFaces, editing);
        const Placed remove =
            placeDressed(form, comando("cmdBorrar", {}, deleteOrCancel).skipsValidation(), removeFaces, editing);
        return Across{add.widget, remove.widget};
    });
}

Item line_commands(const LineCommands& commands) {
    return deferred([commands](Form& form) {
        // Anything but LineMode::None counts as entry, whether the line is new or being modified.
        const auto editing = [mode = commands.mode] { return mode() != LineMode::None; };
        const auto either = [editing](const Condition& allowed) {
            // A command without a condition is enabled in both modes; one with a condition is
            // asked each time.
            return [editing, allowed](Form& form) { return !allowed || allowed(form); };
        };
        // The choice is made when the button is pressed, from the mode at that moment.
        const Action newOrSave = leavingTheChange(
            [commands, editing](Form& form) { editing() ? commands.salvar(form) : commands.nuevo(form); });
        const Action modifyOrCancel = leavingTheChange(
            [commands, editing](Form& form) { editing() ? commands.revertir(form) : commands.modificar(form); });
        const auto place = [&form, editing](const ButtonSpec& spec, const Faces& faces, const CommandKeys& keys) {
            return placeDressed(form, spec, faces, editing, keys);
        };
        // Saving a line validates what is half typed first; cancelling it leaves that alone.
        const Placed add = place(comando(commands.nuevoName, {}, newOrSave).enabledIf(either(commands.nuevoEnabled)),
                                 newLineFaces.tipped(commands.nuevoTip), commands.nuevoKeys);
        const Placed modify = place(comando(commands.modificarName, {}, modifyOrCancel)
                                        .skipsValidation()
                                        .enabledIf(either(commands.modificarEnabled)),
                                    modifyFaces.tipped(commands.modificarTip), commands.modificarKeys);
        // Deleting does the same in both modes, which is why deleteFaces repeats its icon and
        // tooltip. No question is asked here: a confirmation is up to commands.borrar.
        const Placed remove = place(comando(commands.borrarName, {}, leavingTheChange(commands.borrar))
                                        .skipsValidation()
                                        .enabledIf(either(commands.borrarEnabled)),
                                    deleteFaces.tipped(commands.borrarTip), commands.borrarKeys);
        return Across{add.widget, modify.widget, remove.widget};
    });
}

} // namespace nivar
