/*
 * Describes the maintenance of laboratory orders as data: fields, search and the hooks that run
 * around adding, changing, saving and deleting. The general MaintenanceForm does the rest, for the
 * menu entry and for fafplabord, which shows a single order. The rules on the order itself live in
 * checkLaboratoryOrder and refuseIfInvoiced, which the hooks call.
 */
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/maintenance_form.h"
#include "sales/entry/laboratory_orders.h"
#include "sales/ui/entry_dialogs.h"

namespace nivar {
namespace {

// Each pair is the caption shown and the code stored, so a new order, which starts at "N", reads
// "Pendiente".
const Choices orderStates{{"Pendiente", "N"}, {"Facturada", "S"}};

// The name is derived from the code each time and is not bound to the table, so it has to be
// refreshed whenever the code is set or left.
void showCustomerName(Form& form) {
    form["cnombre"].set(customerName(form.session, form["cidasociad"].text().trimmed()));
}

} // namespace

Maintenance laboratoryOrdersForm(Session&) {
    return {
        .name = "fafplabord",
        .caption = "Órdenes de laboratorio",
        .tabla = "faordenlab",
        .body = Fields{campo("ccodiorden", "Número de orden").key().readOnly().width(12),
                       Across{campo("cidasociad", "Cliente")
                                  .width(14)
                                  .search(buscasocio("cidasociad", "cnombre"))
                                  .onSet(showCustomerName)
                                  .onLeave([](Form& form) {
                                      // The name is looked up again first, because the check below
                                      // takes an empty name as proof that the code matches no
                                      // customer. An empty code passes here.
                                      showCustomerName(form);
                                      refuseIf(!form["cidasociad"].isEmpty() && form["cnombre"].isEmpty(),
                                               {"El cliente indicado no existe o no está activo.", Icon::Stop});
                                  }),
                              campo("cnombre").unbound().readOnly().wide()},
                       fecha("dfechacrea", "Fecha de la orden"),
                       combos("cstatusord", "Estado", orderStates).initially("N").readOnly(),
                       campo("cnumerofac", "Factura que la liquidó").readOnly(),
                       numero("nmontofact", "Monto facturado", "999,999,999.99").readOnly()},
        .lookup = Lookup{.title = "Buscar órdenes",
                         .source = "faordenlab o left join clientefac c on c.cid = o.cidasociad",
                         .columns = {{"o.ccodiorden", "No. Orden", 100},
                                     {"o.cidasociad", "ID del Cliente", 120},
                                     {"c.cnombre", "Nombre del Cliente", 260},
                                     {"o.dfechacrea", "Fecha", 90}},
                         .initialOrder = 1},
        .enable_nuevo = [](MaintenanceForm& form) { form["dfechacrea"].set(form.session.workDate()); },
        .enable_modif = [](MaintenanceForm& form) { refuseIfInvoiced(*form.row()); },
        .valid_salvar = [](MaintenanceForm& form, Row& order) { checkLaboratoryOrder(form.session, order); },
        .presalvar =
            [](MaintenanceForm& form, Row& order) {
                // The code is given while saving and not when a new order is opened, so an order
                // left unsaved takes none. An existing order keeps its code, which the cashier
                // can't edit either.
                if (form.isNew())
                    order.set("ccodiorden", takeLaboratoryOrderCode(form.session));
            },
        .validborrar = [](MaintenanceForm&, Row& order) { refuseIfInvoiced(order); },
    };
}

// Shows one order for reading only. It starts from the full description and then limits the rows
// to the given code, turns off adding, changing and deleting, and removes the search, which would
// otherwise lead to other orders.
void fafplabord(Workspace& workspace, const QString& ccodiorden) {
    Maintenance description = laboratoryOrdersForm(workspace.session);
    description.filtro = Sql("ccodiorden = :code", {{"code", ccodiorden}});
    description.canAdd = description.canModify = description.canDelete = false;
    description.lookup.reset();
    MaintenanceForm form(workspace, std::move(description));
    form.showModal();
}

} // namespace nivar
