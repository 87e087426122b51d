/*
 * Runs the screen for inventory adjustments on top of an AdjustmentEntry, which holds the document
 * and decides what is enabled, shown and allowed. Fields are bound to it with a getter that reads
 * its state and, where the user may type, a setter that calls one of its enter or choose methods.
 * Buttons, keys and lookups call the entry first and then move the focus according to the result.
 * On refresh, the form copies the entry's choices, lines and selected line back into the controls,
 * touching those that differ. The supervisor's approval dialog at the end is handed to the entry
 * as a service when the caller supplies none.
 */
#include "inventory/ui/adjustment_form.h"

#include "core/passwords.h"
#include "core/suite_lookups.h"
#include "forms/bound.h"
#include "forms/credentials_dialog.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"
#include "forms/type_ahead.h"
#include "stock/setup/warehouses.h"

namespace nivar {
namespace {

const char* const amountMask = "999,999,999.99";
const char* const stockMask = "999,999.99";

// Builds the table in the form the grid shows. Values are added by position, so the ten names and
// the ten values below must stay in the same order. The unit's name, warehouse, total and cost
// centre come from the entry line, the rest from the adjustment line inside it.
Table gridRows(const std::vector<AdjustmentEntryLine>& lines) {
    Table rows({"cnumproduc", "cdescprodu", "ncantidad", "cnommedida", "clote", "ccodbodega", "ntotalaju", "nmtoimpues",
                "npreciouni", "ccodcentro"});
    for (const AdjustmentEntryLine& each : lines) {
        const AdjustmentLine& line = each.line;
        rows.add({line.cnumproduc, line.cdescprodu, line.ncantidad, each.cnommedida, line.clote, each.ccodbodega,
                  each.ntotalaju, line.nmtoimpues, line.npreciouni, each.ccodcentro});
    }
    return rows;
}

// The numbers are those of the opgtipo options in header(), where the setter turns them back into
// a direction; all three places must agree.
Value directionValue(StockDirection direction) {
    return direction == StockDirection::Entry ? 1 : 2;
}

} // namespace

// The order matters: the services are completed, the entry is made from them, and then the body is
// built, since the functions that build it dereference entry_.
AdjustmentForm::AdjustmentForm(Workspace& workspace, AdjustmentServices services)
    : DocumentForm(workspace, "infpmovinv", "Ajustes de Inventario") {
    // A caller may bring its own approval function, and this default fills the gap. It has to be
    // set before the services are moved into the entry. It holds the workspace by reference, so
    // the workspace must outlive the form.
    if (!services.infpvalusu)
        services.infpvalusu = [&workspace] { return nivar::infpvalusu(workspace); };
    entry_ = std::make_unique<AdjustmentEntry>(session, std::move(services));
    // The bindings cover single values; the combo choices and the grid rows are brought up to date
    // here.
    onRefresh([this] {
        showChoices();
        showLines();
    });
    setBody(Down{header(), supplierNotes(), lineEntry(),
                 cuadricula("grddetalles",
                            {{"cnumproduc", "Código", 130},
                             {"cdescprodu", "Nombre", 260},
                             {"ncantidad", "Cant.", 90, "999,999,999.9999"},
                             {"cnommedida", "Medida", 90},
                             {"clote", "Lote", 90},
                             {"ccodbodega", "Bodega", 60},
                             {"ntotalaju", "Total", 110, "9999,999,999.99"},
                             {"nmtoimpues", "% Interés", 70, "999.99"},
                             {"npreciouni", "Precio Unit.", 110, "9999,999,999.99"},
                             {"ccodcentro", "Centro de Costo", 100}},
                            7),
                 footer()});
    // The search buttons inside the boxes go by the names and tooltips of the buttons beside them.
    for (const auto& [field, name, tip] :
         {std::tuple{"ccodbodega1", "cmdBodega1", "Presenta una ventana para que pueda seleccionar la bodega"},
          {"ccuentacon", "cmdBuscaCta", "Buscar Cuentas Contables"},
          {"ccodprovee", "cmdBuscaProv", "Buscar proveedor"},
          {"cnumproduc", "cmdBuscaProd", "Presenta la ventana para pueda seleccionar el producto a ser ajustado"},
          {"clote", "cmdLotes", "Busqueda de saldos por Lote"}})
        (*this)[field].nameSearchButton(name, tip);
    Grid& grid = control<Grid>("grddetalles");
    // Carries the user's move in the grid to the entry. showLines carries the selection the other
    // way, from the entry to the grid.
    grid.onMove = [this, &grid](Form&) { entry_->selectLine(grid.currentRow()); };
    focus("cmdNuevo");
}

// Defined here, where AdjustmentEntry is a complete type, as the unique_ptr needs in order to
// delete it.
AdjustmentForm::~AdjustmentForm() = default;

// Typing a warehouse or account goes through the entry's enter methods, while the search buttons
// open a lookup and use its pick methods. The warehouse name has a getter and no setter, so it
// follows the code. The account mask is read once, while the form is being built.
Item AdjustmentForm::header() {
    AdjustmentEntry& entry = *entry_;
    // The getters below keep this reference for as long as the form lives, so the entry must
    // change its header in place and not replace it with another object.
    const AdjustmentHeader& head = entry.header();
    // Makes a test that is run again whenever the control's state is needed. The name is captured
    // by value because the parameter is gone by then; the entry is captured by reference, so the
    // answer follows its current state.
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    // Same pattern for visibility: the credit note number and the internal consecutive appear when
    // the entry says so.
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    return Group(
        "Encabezado",
        Across{
            Fields({bound(
                        optgroup("opgtipo", "Tipo de ajuste", {{"Entrada", 1}, {"Salida", 2}}).enabledIf(on("opgtipo")),
                        [&head] { return directionValue(head.direction); },
                        [&entry](const Value& chosen) {
                            // A value of 2 selects an exit and any other number an entry, the
                            // reverse of directionValue.
                            entry.setDirection(chosen.integer() == 2 ? StockDirection::Exit : StockDirection::Entry);
                        }),
                    bound(
                        combos("ccodmovinv", "Tipo de movimiento").width(34).enabledIf(on("ccodmovinv")),
                        [&head] { return head.ccodmovinv; },
                        [&entry](const Value& type) { entry.chooseMovementType(type.text()); }),
                    Across{bound(
                               campo("ccodbodega1", "Bodega de origen")
                                   .width(6)
                                   .mask("9999")
                                   .tip("El código de Bodega tiene relacionado el Centro de Costo a usar en esta "
                                        "transacción.")
                                   .enabledIf(on("ccodbodega1"))
                                   .search([this] { searchWarehouse(); }),
                               [&head] { return head.ccodbodega; },
                               [&entry](const Value& code) { entry.enterWarehouse(code.text()); }),
                           bound(campo("cdesbodega1").wide().readOnly(), [&head] { return head.cdesbodega; })},
                    bound(
                        campo("ccuentacon", "Cuenta contable")
                            .width(20)
                            .mask(entry.accountMask())
                            .enabledIf(on("ccuentacon"))
                            .search([this] { searchAccount(); }),
                        [&head] { return head.ccuentacon; },
                        [&entry](const Value& account) { entry.enterAccount(account.text()); })}),
            Fields(
                {bound(
                     descripcion("cdescripci", "Observaciones")
                         .upperCase()
                         .maxLength(250)
                         .lines(3)
                         .wide()
                         .enabledIf(on("cdescripci")),
                     [&head] { return head.cdescripci; },
                     [&entry](const Value& text) { entry.enterObservation(text.text()); }),
                 shownIf(shown("cnumnoncre"),
                         bound(
                             campo("cnumnoncre", "Número de NC:").width(16).maxLength(15).enabledIf(on("cnumnoncre")),
                             [&head] { return head.cnumnoncre; },
                             [&entry](const Value& number) { entry.enterCreditNote(number.text()); })),
                 shownIf(shown("cconseajus"),
                         bound(
                             campo("cconseajus", "Consecutivo Interno:")
                                 .width(16)
                                 .maxLength(15)
                                 .upperCase()
                                 .enabledIf(on("cconseajus")),
                             [&head] { return head.cconseajus; },
                             [&entry](const Value& text) { entry.enterConsecutive(text.text()); }))})});
}

// The whole group appears or disappears with chkProveedor, while each control inside still has its
// own enabled test. The supplier's name has no setter: it shows what the entry holds after a code
// was entered.
Item AdjustmentForm::supplierNotes() {
    AdjustmentEntry& entry = *entry_;
    const AdjustmentHeader& head = entry.header();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    return shownIf(
        [&entry] { return entry.shown("chkProveedor"); },
        Group(
            "Nota de débito",
            Strip{bound(
                      check_si_no("chkProveedor", "Generar nota  de débito al proveedor")
                          .tip("Si se selecciona, se debe buscar un proveedor para aplicarle una nota de débito a "
                               "la próxima factura")
                          .enabledIf(on("chkProveedor")),
                      [&head] { return Value(head.chkProveedor); },
                      [&entry](const Value& ticked) { entry.tickSupplierNote(ticked.yes()); }),
                  bound(
                      campo("ccodprovee", "Proveedor").width(6).mask("9999").enabledIf(on("ccodprovee")).search([this] {
                          searchSupplier();
                      }),
                      [&head] { return head.ccodprovee; },
                      [&entry](const Value& code) { entry.enterSupplier(code.text()); }),
                  bound(campo("ccompania").wide().readOnly(), [&head] { return head.ccompania; }),
                  bound(
                      check_si_no("Chkeditpr", "Editar precio costo")
                          .tip("Permite modificar el precio de los productos al aplicar notas de débito a los "
                               "proveedores.")
                          .enabledIf(on("Chkeditpr")),
                      [&head] { return Value(head.Chkeditpr); },
                      [&entry](const Value& ticked) { entry.tickEditCost(ticked.yes()); })}));
}

// Edits the one line being worked on; the finished lines are in the grid below. The unit and the
// stock on hand have getters but no setters, so a choice in the unit combo is not passed to the
// entry. The two buttons run nuevoItem and borrar.
Item AdjustmentForm::lineEntry() {
    AdjustmentEntry& entry = *entry_;
    // Held by the getters like the header, so the entry must clear or refill this object in place
    // between lines.
    const AdjustmentLineFields& line = entry.line();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    return Group(
        "Producto",
        Down{Strip{bound(
                       campo("cnumproduc", "Producto")
                           .width(17)
                           .upperCase()
                           .maxLength(15)
                           .tip("Presenta la ventana para pueda seleccionar el producto a ser ajustado.")
                           .enabledIf(on("cnumproduc"))
                           .search([this] { searchProduct(); }),
                       [&line] { return line.cnumproduc; },
                       [&entry](const Value& code) { entry.enterProduct(code.text()); }),
                   bound(campo("cdescprodu", "Nombre").wide().readOnly(), [&line] { return line.cdescprodu; }),
                   bound(
                       campo("clote", "Lote").width(15).maxLength(15).upperCase().enabledIf(on("clote")).search([this] {
                           searchLot();
                       }),
                       [&line] { return line.clote; }, [&entry](const Value& lot) { entry.enterLot(lot.text()); }),
                   bound(combos("cunimedida", "Unidad de Medida").width(14).skipTab().enabledIf(on("cunimedida")),
                         [&line] { return line.cunimedida; })},
             Strip{bound(numero("existorigen", "Existencia en Bodega", stockMask).width(12).readOnly(),
                         [&line] { return line.existorigen; }),
                   bound(
                       numero("ncantidad", "Cantidad", "999,999,999.9999").width(14).enabledIf(on("ncantidad")),
                       [&line] { return line.ncantidad; },
                       [&entry](const Value& quantity) { entry.enterQuantity(quantity.number()); }),
                   bound(
                       numero("npreciouni", "Costo Unitario", amountMask)
                           .width(14)
                           .notNegative()
                           .enabledIf(on("npreciouni")),
                       [&line] { return line.npreciouni; },
                       [&entry](const Value& cost) { entry.enterCost(cost.number()); }),
                   bound(
                       numero("nmtoimpues", "% Interés", amountMask).width(10).enabledIf(on("nmtoimpues")),
                       [&line] { return line.nmtoimpues; },
                       [&entry](const Value& percent) { entry.enterPercent(percent.number()); }),
                   stretch(), lineButtons([this] { nuevoItem(); }, [this] { borrar(); })}});
}

// A report type of 0 means none chosen and is shown as an empty combo, since the options have the
// values 1 and 2. The total is read from the entry and cannot be edited.
Item AdjustmentForm::footer() {
    AdjustmentEntry& entry = *entry_;
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    // cmdNuevo has two keys, each with its own condition: Insert works while no document is open,
    // and F2 while the heading is being filled in. Both run nuevo(), which leaves it to the entry
    // to decide what the step means.
    const auto idle = [&entry] { return entry.headerState() == HeaderState::Idle; };
    // Used twice below: as the condition of F2 and as the editing state of the cmdNuevo button.
    const auto headerIcon = [&entry] { return entry.headerState() == HeaderState::Header; };
    // The command bar asks the entry by control name, as the fields do, so a button's name must be
    // one that the entry knows.
    const DocumentCommands bar([&entry](const QString& control) { return entry.enabled(control); });
    return Across{
        Fields({bound(numero("total", "Total del Ajuste", "999,999,999.99").readOnly().large(18).width(16),
                      [&entry] { return entry.total(); }),
                bound(
                    combos("cmbtiprepo", "Tipo de Reporte", Choices{{"Detallado 1", 1}, {"Detallado 2", 2}})
                        .enabledIf(on("cmbtiprepo")),
                    [&entry] { return entry.reportType() == 0 ? Value() : Value(entry.reportType()); },
                    [&entry](const Value& type) { entry.chooseReportType(int(type.integer())); })}),
        stretch(),
        Down{hint("Ins Nuevo · F2 Guarda el encabezado · F6 Nuevo item o salvar · F7 Modificar o revertir el item",
                  "lblteclas"),
             hint("Supr borra el item · F9 Procesar · F5 Buscar · Ctrl+P Reimprimir · Ctrl+R Revertir", "lblteclas2"),
             stretch(),
             Buttons{bar.following(Command::New,
                                   {.name = "cmdNuevo",
                                    .action = [this] { nuevo(); },
                                    .tip = "Nuevo",
                                    .keys = {{Qt::Key_Insert, idle}, {Qt::Key_F2, headerIcon}}},
                                   {.editing = headerIcon}),
                     bar(Command::Revert, {"cmdRevertir", [this] { revertir(); }, "Revertir", Qt::CTRL | Qt::Key_R}),
                     bar(Command::Process, {"cmdProcesar", [this] { procesar(); }, "Procesar", Qt::Key_F9}),
                     bar(Command::Search, {"cmdbuscar", [this] { buscar(); }, "Buscar", Qt::Key_F5}),
                     bar(Command::Print,
                         {"cmdimprim", [this] { entry_->imprimir(); }, "Reimprimir Información", Qt::CTRL | Qt::Key_P}),
                     bar.exit("Salir")}}};
}

// The same command opens a document and saves its heading, so the state after the call tells what
// happened. In the Header state the cursor goes to the first field of the heading, in the Lines
// state to the button for a new line; in any other state the focus stays where it was.
void AdjustmentForm::nuevo() {
    entry_->nuevo();
    if (entry_->headerState() == HeaderState::Header)
        focus("opgtipo");
    else if (entry_->headerState() == HeaderState::Lines)
        focus("cmdNuevoItem");
}

// The focus returns to cmdNuevo whatever the entry did, as no result is tested here.
void AdjustmentForm::revertir() {
    entry_->revertir();
    focus("cmdNuevo");
}

// One button with two meanings. With no line open it starts one and puts the cursor on the
// product; in any other line mode it saves the open line and makes the button ready for the next.
void AdjustmentForm::nuevoItem() {
    if (entry_->lineMode() == LineMode::None) {
        entry_->nuevoItem();
        focus("cnumproduc");
        return;
    }
    saveLine("grddetalles");
    // Brings the saved line into the grid at once, before the focus moves on.
    showLines();
    focus("cmdNuevoItem");
}

// When the entry reports that nothing was deleted, the grid and the focus are left alone, so the
// user stays where the command was given.
void AdjustmentForm::borrar() {
    if (entry_->borrar()) {
        showLines();
        focus("grddetalles");
    }
}

void AdjustmentForm::procesar() {
    // F9 can be pressed while the cursor is still in a field. The field is committed first so that
    // the entry processes the value just typed and not the one before it.
    commitField();
    // The focus moves to cmdNuevo after a successful run; otherwise it stays, and the user can
    // correct the document.
    if (entry_->procesar())
        focus("cmdNuevo");
}

// Leaving the lookup without a choice keeps the document on the screen as it is. The lookup must
// supply the columns ctipasient and cnumasient, which together identify the entry to load.
void AdjustmentForm::buscar() {
    if (const std::optional<Row> row = lookUp(workspace, adjustmentLookup())) {
        entry_->load({.ctipasient = row->text("ctipasient"), .cnumasient = row->text("cnumasient")});
        showLines();
    }
}

// The chosen row already has the warehouse's name, so code and name are handed over together,
// whereas typing passes the code alone. The focus then skips to the account, the next field to
// fill in.
void AdjustmentForm::searchWarehouse() {
    if (const std::optional<Row> row = lookUp(workspace, warehouseLookup())) {
        entry_->pickWarehouse(row->text("ccodbodega"), row->text("cdesbodega"));
        focus("ccuentacon");
    }
}

void AdjustmentForm::searchAccount() {
    if (const std::optional<Row> row = lookUp(workspace, accountLookup(session))) {
        // These two columns are read by position, unlike in the other searches, so the lookup must
        // keep the account first and its companion value second.
        entry_->pickAccount(row->at(0).text(), row->at(1).text());
        focus("cdescripci");
    }
}

// Uses the same method as typing the code, so a supplier picked from the list goes through the
// same steps as one entered by hand. The focus is not moved.
void AdjustmentForm::searchSupplier() {
    if (const std::optional<Row> row = lookUp(workspace, adjustmentSuppliers()))
        entry_->enterSupplier(row->text("ccodprovee"));
}

// The lookup is given the heading's warehouse, so the warehouse has to be set for the list to fit
// the document. A row brings a lot as well as a product, and both go to the entry in one call.
void AdjustmentForm::searchProduct() {
    const std::optional<Row> row = lookUp(workspace, adjustmentProducts(entry_->header().ccodbodega));
    if (row) {
        entry_->pickProduct(row->text("cnumproduc"), row->text("clote"));
        // Asked after the pick, because the entry's answer can depend on the product now loaded.
        // If the quantity cannot be typed, the cursor goes back to the product.
        focus(entry_->enabled("ncantidad") ? "ncantidad" : "cnumproduc");
    }
}

// The list is made for the product of the open line and the warehouse of the heading, both read
// from the entry at the moment of the search and not from the fields.
void AdjustmentForm::searchLot() {
    const AdjustmentEntry& entry = *entry_;
    if (const std::optional<Row> row =
            lookUp(workspace, adjustmentLots(session, entry.line().cnumproduc, entry.header().ccodbodega))) {
        entry_->pickLot(row->text("clote"));
        focus("clote");
    }
}

// Runs on every refresh, so both combos get new choices only when the values differ; otherwise the
// lists already in place are kept.
void AdjustmentForm::showChoices() {
    Field& types = (*this)["ccodmovinv"];
    // The description is named first and the code second, in the order of label and value that the
    // unit choice below also uses.
    const Choices movementTypes = choicesOf(entry_->movementTypes().selected({"cdesmovimi", "ccodmovinv"}));
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of a shorter second list. Codes count and labels do not: going from 01, 02 to 01, 03
    // replaces the list, but a new description under the same code does not.
    if (movementTypes.size() != types.rules().choices.size() ||
        !std::equal(movementTypes.begin(), movementTypes.end(), types.rules().choices.begin(),
                    [](const Choice& a, const Choice& b) { return a.value == b.value; }))
        types.setChoices(movementTypes);
    Field& units = (*this)["cunimedida"];
    const AdjustmentLineFields& line = entry_->line();
    // The combo offers the line's own unit and nothing else, or is empty while the line has no
    // unit.
    const Choices unit = line.cunimedida.isEmpty() ? Choices() : Choices{{line.cnommedida, line.cunimedida}};
    // When the sizes are equal and unit is not empty, the combo has a choice too, so front() is
    // valid on both sides.
    if (unit.size() != units.rules().choices.size() ||
        (!unit.empty() && !(unit.front().value == units.rules().choices.front().value)))
        units.setChoices(unit);
}

// Rows go in before the cursor is placed, because the selected line may be one the grid does not
// have yet: after a third line is added, the grid first gets three rows and then moves to index 2.
void AdjustmentForm::showLines() {
    Grid& grid = control<Grid>("grddetalles");
    // An unchanged table is not set again, which matters because refreshes also come from edits
    // that do not touch the lines.
    if (Table rows = gridRows(entry_->lines()); rows != grid.rows())
        grid.setRows(std::move(rows));
    // Without a selected line the grid keeps its own cursor, and a cursor that is already in place
    // is not moved.
    if (const std::optional<qsizetype> selected = entry_->selectedLine(); selected && *selected != grid.currentRow())
        grid.setCurrentRow(*selected);
}

// Answers true when the dialog was accepted and the approval went through; closing it without
// approval gives false. The flag is captured by reference, which works because showModal returns
// before this function ends.
bool infpvalusu(Workspace& workspace) {
    bool prp_autoriza = false;
    CredentialsDialog dialog(workspace,
                             {"infpvalusu", "Autorización", "Autorización del supervisor",
                              "Se requiere para hacer un ajuste al inventario."},
                             {userField("Supervisor"), passwordField("clave", "Clave")}, [&prp_autoriza](Form& form) {
                                 // No result is tested here, so a refusal has to arrive as an
                                 // exception. It then skips the next statement and the flag stays
                                 // false.
                                 requireAdministratorApproval(form.session, "Ajuste de inventario",
                                                              form["usuario"].text(), takePassword(form));
                                 prp_autoriza = true;
                             });
    // Asked between keys, after the question that announces it: the keys typed before it showed were not for it.
    const TypeAhead::Box standing(dialog);
    return dialog.showModal() && prp_autoriza;
}

} // namespace nivar
