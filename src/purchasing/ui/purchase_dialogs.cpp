/*
 * Three dialogs that serve a purchase document: one assigns an approved order to it, one edits its
 * payment plan, and one splits a quantity over departments. Each fills a grid from the values it
 * was given and leaves the rules to the functions and classes of the purchasing documents code.
 * The first two act on Procesar and then close, while the third only leaves its result in a member
 * for the caller to read after the modal run. In all three, close comes after the call that may
 * refuse, so an exception there skips it and the user's work stays on screen.
 */
#include "purchasing/ui/purchase_document_forms.h"

#include "core/session_core.h"
#include "forms/grid.h"
#include "purchasing/documents/order_assignment.h"
#include "purchasing/documents/payment_plan.h"
#include "purchasing/documents/purchase_lines.h"

namespace nivar {
namespace {

constexpr auto amountMask = "999,999,999.99";

/// `cpfpcarord`: the orders that the document may receive, the lines of the one under the cursor, and the one
/// ticked received.
class OrderAssignmentForm : public Form {
public:
    // The parameter is moved into document_ first, so everything after that, the body included,
    // must read document_ and not the emptied parameter. The grids have to exist before setBody
    // places them, and reload comes last because it fills both.
    OrderAssignmentForm(Workspace& workspace, HostDocument document)
        : Form(workspace, "cpfpcarord", "Asignación de Ordenes de Compra a Factura Cargar Ordenes de Compra"),
          document_(std::move(document)),
          orders_(new Grid(*this, "grdOrdenes",
                           {{.column = "seleccion", .title = "Sel.", .width = 40, .editable = true, .check = true},
                            {"cnumeorden", "# Orden", 100},
                            {"nmontotota", "Monto", 110, amountMask},
                            {"dfechasoli", "Requerida", 100},
                            {"dfechacrea", "Creada", 100},
                            {"dfechaapro", "Aprobada", 100},
                            {"cnomusuari", "Usuario", 200}},
                           6)),
          lines_(new Grid(*this, "grdDetalles",
                          {{"nnumlinea", "No.", 50},
                           {"cnumproduc", "ID Producto", 130},
                           {"cdescprodu", "Descripción", 220},
                           {"cunimedida", "Unidad Medida", 90},
                           {"ncantidad", "Cantidad", 100, "999,999,999.9999"},
                           {"npreciouni", "Precio", 100, amountMask},
                           {"ndescuento", "Descuento", 80, amountMask},
                           {"npreciotot", "Precio Total", 110, amountMask},
                           {"nmtoimpues", "Impuestos", 100, amountMask},
                           {"ccodcentro", "Centro Costo", 90}},
                          8)) {
        // The lower grid follows the cursor of the upper one. The cursor only chooses which lines
        // are looked at; what gets assigned depends on the tick in seleccion.
        orders_->onMove = [this] { showLines(); };
        setBody(Down{Fields{Across{campo("ccodprovee", "Proveedor").readOnly().width(5).initially(document_.ccodprovee),
                                   campo("ccompania").readOnly().width(40).initially(document_.ccompania)}},
                     Group("Ordenes aprobadas", orders_), Group("Items de las ordene", lines_),
                     Buttons{comando("cmdProcesar", "&Procesar", [this] { process(); })
                                 .icon("check2-circle")
                                 .tip("Procesar Información")
                                 .primary(),
                             cancelar("&Salir").tip("Salir de la Aplicación")}});
        reload();
    }

private:
    // Reads the orders again for the document's supplier and currency, which replaces the rows
    // together with their ticks. showLines is called outright, so the lower grid is right even
    // when setting the cursor to row 0 fires no onMove, as with an empty list.
    void reload() {
        orders_->setRows(assignableOrders(session, document_.ccodprovee, document_.ccodmoneda));
        orders_->setCurrentRow(0);
        showLines();
    }

    // With no order under the cursor the lower grid gets an empty table, so the lines of an
    // earlier order don't linger there.
    void showLines() {
        const Row* order = orders_->current();
        lines_->setRows(order ? assignableOrderLines(session, order->text("cnumeorden")) : Table());
    }

    // Assigns the single ticked order to the document. The ticks are counted after the question is
    // answered, and answering no leaves them as they are.
    void process() {
        if (!session.user.confirm("¿Realmente desea cargar las ordenes seleccionadas?"))
            return;
        QStringList ticked;
        for (const Row& order : orders_->rows()) {
            if (order.integer("seleccion") == 1)
                ticked += order.text("cnumeorden");
        }
        // Together these two refusals leave exactly one entry, which is what makes ticked.front()
        // below valid. Ticking none stops at the first, ticking two stops at the second.
        refuseIf(ticked.isEmpty(), Message("No existen ordenes para procesar"));
        refuseIf(ticked.size() > 1, Message("No es posible asignar mas de una orden de compra por factura"));
        try {
            assignOrder(session, document_.cllavedocu, ticked.front(), document_.changeRight());
        } catch (const Refusal&) {
            // A refusal may mean that the list on screen is out of date, so it is read again
            // before the same refusal is passed on for display. Other exceptions go past without a
            // reload.
            reload();
            throw;
        }
        session.user.tell(Message("Ordenes procesadas satisfactoriamente", Icon::Information));
        close();
    }

    HostDocument document_;
    Grid* orders_;
    Grid* lines_;
};

/// `cpfpropago`: the instalments in a grid, the one under the cursor in its fields.
class PaymentPlanForm : public Form {
public:
    // The plan is built from the host document's values together with the right to change it, so
    // later calls on plan_ need no further reference to the document. The reference is used only
    // while the constructor runs; the lambdas that outlive it capture this and not the document.
    PaymentPlanForm(Workspace& workspace, const HostDocument& document)
        : Form(workspace, "cpfpropago", "Mantenimiento del plan de pagos"),
          plan_(session, {.cllavedocu = document.cllavedocu,
                          .dfechainic = document.dfechainic,
                          .nnumepagos = document.nnumepagos,
                          .nfrecupago = document.nfrecupago,
                          .nsaldodocu = document.nsaldodocu,
                          .nmontotota = document.nmontotota,
                          .right = document.changeRight()}),
          grid_(new Grid(*this, "grdPlan",
                         {{"dfechaproj", "Fecha projectada", 120},
                          {"nmontoproj", "Cuota projectada", 130, amountMask},
                          {"dfechareal", "Fecha pago real", 120},
                          {"nmontoreal", "Monto real pagado", 130, amountMask},
                          {"nmontofalt", "Saldo de la cuota", 130, amountMask}},
                         8)) {
        // Makes a field that is filled once from the document and cannot be typed in. nsaldoplan
        // is built without it because its value comes from the plan and is set again by each
        // showPlan.
        const auto shown = [](FieldSpec field, const Value& value) { return field.readOnly().initially(value); };
        const auto editing = [this] { return modificando_ != 0; };
        grid_->onMove = [this] { showCurrent(); };
        setBody(Down{
            Group("Documento",
                  Across{Fields{shown(campo("cnumdocume", "Número de factura").width(20), document.cnumdocume),
                                shown(fecha("dfechainic", "Fecha de Inicio"), document.dfechainic),
                                shown(fecha("dfechafina", "Fecha Cancelación"), document.dfechafina)},
                         Fields{shown(numero("nnumepagos", "No. de pagos", "9,999"), document.nnumepagos),
                                shown(numero("nfrecupago", "Frecuencia de pago", "9,999"), document.nfrecupago),
                                shown(numero("ntotaldias", "Días para pagar", "9,999"), document.ntotaldias)},
                         Fields{shown(numero("nsaldodocu", "Saldo actual", amountMask), document.nsaldodocu),
                                shown(numero("nmontotota", "Precio Total", amountMask), document.nmontotota),
                                numero("nsaldoplan", "Saldo Plan Pago", amountMask).readOnly()}}),
            grid_,
            Group("Cuota", Across{Fields{fecha("dfechaproj", "Fecha projectada pago").enabledIf([this] {
                                             // A paid instalment's day shows only.
                                             return modificando_ == 1 ||
                                                    (modificando_ == 2 && plan_.dayMayChange(grid_->currentRow()));
                                         }),
                                         numero("nmontoproj", "Monto a pagar", "999,999,999,999.99")
                                             .enabledIf(editing)
                                             .onLeave([this] {
                                                 // A zero or negative amount is replaced by 1 before
                                                 // the message appears, so the field is never left
                                                 // holding a value that would set off the same
                                                 // message again. Typing 0 or -50 both end as 1.
                                                 if ((*this)["nmontoproj"].number() <= Decimal()) {
                                                     (*this)["nmontoproj"].set(1);
                                                     session.user.tell(Message("El monto es incorrecto"));
                                                 }
                                             })},
                                  Fields{fecha("dfechareal", "Fecha pago real").readOnly(),
                                         numero("nmontoreal", "Monto real pagado", amountMask).readOnly(),
                                         numero("nmontofalt", "Saldo actual", amountMask).readOnly()}}),
            Buttons{comando("cmdNuevo", "&Nuevo", [this] { newOrSave(); })
                        .icon("plus-circle")
                        .tip("Agregar nueva línea al plan de pago"),
                    comando("cmdModificar", "&Modificar", [this] { modifyOrRevert(); })
                        .icon("pencil")
                        .tip("Modificar el plan de pagos"),
                    comando("cmdBorrar", "&Borrar", [this] { remove(); }).icon("trash").tip("Borrar").enabledIf([this] {
                        // Borrar, Procesar and Salir are shut while an instalment is being edited,
                        // so none of them can act past unsaved fields. Nuevo and Modificar carry
                        // no such condition, because during an edit they are the save and the
                        // revert.
                        return modificando_ == 0;
                    }),
                    comando("cmdProcesar", "&Procesar", [this] { process(); })
                        .icon("check2-circle")
                        .tip("Actualizar plan de pagos en firme")
                        .enabledIf([this] { return modificando_ == 0; })
                        .primary(),
                    cancelar("&Salir").tip("Salir de la Aplicación").enabledIf([this] { return modificando_ == 0; })}});
        showPlan();
    }

private:
    /// The two buttons that change with the mode say so.
    void showMode() {
        // Call this after modificando_ has changed, since everything here is derived from it.
        const bool editing = modificando_ != 0;
        control<QWidget>("cmdNuevo").setToolTip(editing ? "Salvar los cambios" : "Agregar nueva línea al plan de pago");
        control<QWidget>("cmdModificar").setToolTip(editing ? "Revertir los cambios" : "Modificar el plan de pagos");
        // The grid is locked during an edit because the save finds its instalment through
        // grid_->currentRow(). If the cursor could move meanwhile, the typed values would go to
        // another instalment.
        grid_->setEnabled(!editing);
    }

    // Redraws the grid, the plan balance and the fields from plan_. It must follow each change to
    // the plan, as the grid holds copies of the values.
    void showPlan() {
        std::vector<std::vector<Value>> rows;
        // Rows go in the order of instalments(), and showCurrent, the save and remove all use the
        // grid's row number as an index into the plan, so sorting or filtering here would break
        // them. The values must also keep the order of the column names given to Table below.
        for (const Instalment& instalment : plan_.instalments())
            rows.push_back({instalment.dfechaproj, instalment.nmontoproj,
                            instalment.paid() ? Value(instalment.dfechareal) : Value(), instalment.nmontoreal,
                            instalment.nmontofalt()});
        grid_->setRows(Table({"dfechaproj", "nmontoproj", "dfechareal", "nmontoreal", "nmontofalt"}, rows));
        showMode();
        (*this)["nsaldoplan"].set(plan_.nsaldoplan());
        showCurrent();
    }

    void showCurrent() {
        const qsizetype index = grid_->currentRow();
        // Covers both no current row, which is negative, and a row number past the end of the
        // plan. Either shows a default Instalment, which clears what the fields held before.
        const bool shown = index >= 0 && index < std::ssize(plan_.instalments());
        const Instalment instalment = shown ? plan_.instalments()[index] : Instalment();
        setValues(Row({{"dfechaproj", instalment.dfechaproj},
                       {"nmontoproj", instalment.nmontoproj},
                       {"dfechareal", instalment.paid() ? Value(instalment.dfechareal) : Value()},
                       {"nmontoreal", instalment.nmontoreal},
                       {"nmontofalt", instalment.nmontofalt()}}));
    }

    // One button with two jobs: while browsing it starts a new instalment from the plan's
    // proposal, and in mode 1 or 2 it saves the fields. The proposal only fills the fields; the
    // plan is given the instalment on the second press.
    void newOrSave() {
        if (modificando_ == 0) {
            const Instalment proposed = plan_.proposeNew();
            modificando_ = 1;
            setValues(Row({{"dfechaproj", proposed.dfechaproj},
                           {"nmontoproj", proposed.nmontoproj},
                           {"dfechareal", QDate()},
                           {"nmontoreal", 0},
                           {"nmontofalt", proposed.nmontoproj}}));
            showMode();
            focus("dfechaproj");
            return;
        }
        // Both values are read before the plan is touched, since showPlan overwrites these same
        // fields.
        const QDate day = (*this)["dfechaproj"].date();
        const Decimal amount = (*this)["nmontoproj"].number();
        if (modificando_ == 1)
            plan_.saveNew({.dfechaproj = day, .nmontoproj = amount});
        else
            plan_.saveChanged(grid_->currentRow(), day, amount);
        // Reached only if the save did not throw; otherwise the mode and the typed values stay for
        // the user to correct. The mode is reset before showPlan, which would otherwise leave the
        // grid locked.
        modificando_ = 0;
        showPlan();
    }

    void modifyOrRevert() {
        // Reverting needs no undo: the typed values were never handed to plan_, so drawing the
        // plan again is enough to drop them, for a new instalment as for a changed one.
        if (modificando_ != 0) {
            modificando_ = 0;
            showPlan();
            return;
        }
        if (grid_->currentRow() < 0)
            return;
        modificando_ = 2;
        showMode();
        // The day of a paid instalment cannot be edited, so the cursor starts in the amount
        // instead.
        focus(plan_.instalments()[grid_->currentRow()].paid() ? "nmontoproj" : "dfechaproj");
    }

    void remove() {
        if (grid_->currentRow() < 0)
            return;
        plan_.remove(grid_->currentRow());
        showPlan();
    }

    // The success message and the close are reached only when plan_.process() returns normally.
    void process() {
        if (!session.user.confirm("¿Realmente desea procesar el plan de pagos?"))
            return;
        plan_.process();
        session.user.tell(Message("Plan de pagos actualizado satisfactoriamente", Icon::None));
        close();
    }

    PaymentPlan plan_;
    Grid* grid_;
    /// 0 browsing, 1 adding an instalment, 2 changing the one under the cursor.
    int modificando_ = 0;
};

/// `cpfpdisdep`: a grid of the departments whose quantities the user types.
class DepartmentsForm : public Form {
public:
    // departments must bring the columns named in the grid, of which only ncantidad can be typed.
    // The quantity to distribute is shown for reference and kept in quantity_ for the check in
    // accept.
    DepartmentsForm(Workspace& workspace, const Table& departments, Decimal quantity)
        : Form(workspace, "cpfpdisdep", "Distribución por departamentos"), quantity_(quantity),
          grid_(new Grid(
              *this, "grdDeptos",
              {{"ccodigodep", "Código", 80},
               {"cdescdepto", "Departamento", 260},
               {.column = "ncantidad", .title = "Cantidad", .width = 110, .mask = "999,999.99", .editable = true}},
              8)) {
        setBody(Down{
            Fields{numero("ncantidad", "Cantidad a distribuir", "999,999.9999").readOnly().initially(quantity)}, grid_,
            Buttons{comando("cmdAceptar", "&Aceptar", [this] { accept(); }).icon("check2-circle").primary(),
                    cancelar()}});
        grid_->setRows(departments);
    }

    // Stays empty unless accept succeeds, which is how the caller tells a cancelled dialog from an
    // accepted one.
    std::optional<Table> chosen;

private:
    void accept() {
        // Takes in a quantity still being typed in the open cell, so that the check and the result
        // both see it. If checkDistribution throws, chosen is not set and the dialog stays open.
        grid_->commitCell();
        checkDistribution(grid_->rows(), quantity_);
        chosen = grid_->rows();
        close();
    }

    Decimal quantity_;
    Grid* grid_;
};

} // namespace

// Blocks until the dialog closes, then copies the result out before the form is destroyed. An
// empty optional means the user did not accept, which differs from a table with no rows.
std::optional<Table> distributeByDepartment(Workspace& workspace, const Table& departments, Decimal quantity) {
    DepartmentsForm form(workspace, departments, quantity);
    form.showModal();
    return form.chosen;
}

// This factory and the next share one signature, so that a caller can take either as a plain
// function pointer. The form is returned unshown.
std::unique_ptr<Form> orderAssignmentForm(Workspace& workspace, const HostDocument& document) {
    return std::make_unique<OrderAssignmentForm>(workspace, document);
}

std::unique_ptr<Form> paymentPlanForm(Workspace& workspace, const HostDocument& document) {
    return std::make_unique<PaymentPlanForm>(workspace, document);
}

} // namespace nivar
