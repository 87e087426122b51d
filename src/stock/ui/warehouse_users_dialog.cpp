/*
 * Shows the users of one warehouse in a grid with a tick box and writes each tick as it is made,
 * which is why the only button is the one to leave.
 */
#include "forms/grid.h"
#include "stock/setup/warehouses.h"
#include "stock/ui/stock_forms.h"

namespace nivar {

void editWarehouseUsers(Workspace& workspace, const QString& warehouse, const QString& name,
                        const PostingRight& right) {
    Form dialog(workspace, "fafpboxusu", "Usuarios por bodega");
    auto* grid = new Grid(dialog, "usuarios",
                          {{.column = "assigned", .title = "Asignado", .width = 80, .editable = true, .check = true},
                           {"ccodigousu", "Usuario", 120},
                           {"cnomusuari", "Nombre", 280}});
    grid->setRows(warehouseUsers(dialog.session, warehouse));
    // The handler refers to locals and arguments of this function, so it must not outlive the
    // call.
    grid->onEdit = [&](qsizetype row, const QString&) {
        const Row& user = grid->rows()[row];
        // The tick is passed on as the wanted state, not as a toggle.
        assignWarehouseUser(dialog.session, warehouse, user.text("ccodigousu"), user.yes("assigned"), right);
    };
    dialog.setBody(Down{etiqueta("Bodega " + warehouse + ", " + name), grid,
                        hint("La barra espaciadora asigna o quita al usuario; el cambio se guarda de inmediato."),
                        Buttons{cancelar("&Salir")}});
    dialog.showModal();
}

} // namespace nivar
