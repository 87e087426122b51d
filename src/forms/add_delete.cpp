#include "forms/add_delete.h"

#include "forms/form.h"
#include "forms/style.h"

namespace nivar {
namespace {

/// True when the row was stored.
bool saveRow(Form& form, const RowCommands& commands) {
    if (!commands.valid_salvar(form))
        return false;
    const bool saved = commands.salvar(form);
    form.session.user.notice(saved ? "Datos almacenados satisfactoriamente..." : "No se almacenaron los datos...");
    return saved;
}

void deleteRow(Form& form, const RowCommands& commands) {
    User& user = form.session.user;
    if (user.confirm("¿Realmente desea eliminar el registro seleccionado?", "Eliminar responsable") &&
        commands.valid_borrar(form))
        user.notice(commands.borrar(form) ? "Datos borrados satisfactoriamente..." : "No se borraron los datos...");
}

void dress(const Placed& button, const char* iconName, const char* tip) {
    setButtonIcon(*static_cast<QPushButton*>(button.widget), icon(iconName));
    button.widget->setToolTip(tip);
}

} // namespace

Item add_delete(const RowCommands& commands) {
    return deferred([commands](Form& form) {
        const auto editing = std::make_shared<bool>(false);
        const Action addOrSave = [&form, commands, editing] {
            if (!*editing)
                commands.agregar_nuevo(form);
            *editing = !*editing || !saveRow(form, commands);
        };
        const Action deleteOrCancel = [&form, commands, editing] {
            *editing ? commands.revertir(form) : deleteRow(form, commands);
            *editing = false;
        };
        const Placed add = Item(comando("cmdNuevo", {}, addOrSave)).place(form);
        const Placed remove = Item(comando("cmdBorrar", {}, deleteOrCancel).skipsValidation()).place(form);
        form.onRefresh([=] {
            dress(add, *editing ? "check2-circle" : "plus-circle", *editing ? "Salvar datos" : "Agregar nuevo");
            dress(remove, *editing ? "arrow-counterclockwise" : "trash", *editing ? "Cancelar" : "Borrar datos");
        });
        return Across{add.widget, remove.widget};
    });
}

} // namespace nivar
