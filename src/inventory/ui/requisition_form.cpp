/*
 * Puts a window over a RequisitionEntry, which holds the requisition, its lines and the answers to
 * what may be edited or shown. Controls read the entry's header and line panel through getters and
 * send typed values back through its methods. Each refresh brings the lists' choices and the grid
 * up to date from the entry. The commands call the entry and then place the cursor, committing the
 * field being edited first where its value counts. The total and notes can also be shown in a
 * small read-only dialog, which the entry reaches through its services.
 */
#include "inventory/ui/requisition_form.h"

#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"

#include <QFileDialog>

namespace nivar {
namespace {

// Money is shown with two decimals and quantities with four, in the grid and in the fields alike.
const char* const amountMask = "999,999,999.99";
const char* const quantityMask = "9,999,999.9999";

// Makes one row for each line, in the same order, so that a row number in the grid is also the
// line's index; selectLine() and selectedLine() are used on that footing. The values have to
// follow the order of the column names, which are the names the constructor gives to the grid.
Table gridRows(const std::vector<RequisitionLine>& lines) {
    Table rows({"cdesbodega", "cnomproduc", "cdescgasto", "cnomunidad", "ncantidad", "npreciouni", "npreciotot"});
    for (const RequisitionLine& line : lines)
        rows.add({line.cdesbodega, line.cnomproduc, line.cdescgasto, line.cnomunidad, line.ncantidad, line.npreciouni,
                  line.npreciotot});
    return rows;
}

} // namespace

// The entry is made in the body rather than among the initialisers, because its services are
// completed first.
RequisitionForm::RequisitionForm(Workspace& workspace, RequisitionServices services)
    : DocumentForm(workspace, "infprequis", "Requisiciones") {
    // A note service given by the caller is kept. The default one holds the workspace by
    // reference, so the workspace has to outlive the form.
    if (!services.note)
        services.note = [&workspace](Decimal total, const QString& notes) { cpfptrncnd(workspace, total, notes); };
    // services is moved away here, so nothing may be added to it afterwards. The entry must also
    // exist before the body is set, as header(), lineEntry() and buttons() all dereference it.
    entry_ = std::make_unique<RequisitionEntry>(session, std::move(services));
    onRefresh([this] {
        showChoices();
        showLines();
    });
    // Creates the controls that the lines below look up by name, so those lines cannot be moved
    // above it.
    setBody(Down{header(), lineEntry(),
                 cuadricula("grddetalles",
                            {{"cdesbodega", "Bodega", 150},
                             {"cnomproduc", "Producto", 260},
                             {"cdescgasto", "Tipo de gasto", 150},
                             {"cnomunidad", "Unidad de medida", 110},
                             {"ncantidad", "Cantidad", 100, quantityMask},
                             {"npreciouni", "Costo Unitario", 110, amountMask},
                             {"npreciotot", "Costo Total", 110, amountMask}},
                            7),
                 buttons()});
    // The name is set only if the editor has a search action; without the test a field lacking one
    // would give a null pointer here.
    if (auto* search = (*this)["cnomretira"].editor().findChild<QAction*>())
        search->setObjectName("cmdid");
    (*this)["cnumproduc"].nameSearchButton("cmdBuscaProd", "Buscar producto");
    Grid& grid = control<Grid>("grddetalles");
    // Keeps the entry's selected line in step with the grid. showLines() works the other way, from
    // entry to grid, and moves the row only when the two differ, which keeps them from answering
    // each other without end.
    grid.onMove = [this, &grid](Form&) { entry_->selectLine(grid.currentRow()); };
    focus("cmdNuevo");
}

RequisitionForm::~RequisitionForm() = default;

// The requisition's number has two fields, the numeric nconsrequi and the text txtcconsecuti; the
// entry is asked about each by name and so decides which is seen.
Item RequisitionForm::header() {
    RequisitionEntry& entry = *entry_;
    // The getters below keep this reference for the life of the window. The entry therefore has to
    // change its header in place: a header held in a new object would leave the fields reading the
    // old one.
    const RequisitionHeader& head = entry.header();
    // Turns a control's name into a condition that asks the entry each time it is evaluated. The
    // inner lambda copies the name, because the parameter is gone by then. The name has to be
    // spelled as the entry knows it, since the compiler cannot check it.
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    return Group(
        "Requisición",
        Across{
            Fields(
                {shownIf(shown("nconsrequi"),
                         bound(numero("nconsrequi", "No. requisición", "99999999").width(10).readOnly(),
                               [&head] { return Value(head.nconsrequi); })),
                 shownIf(shown("txtcconsecuti"), bound(campo("txtcconsecuti", "No. requisición").width(17).readOnly(),
                                                       [&head] { return head.cconsecuti; })),
                 bound(fecha("dfecharequ", "Fecha requisición").readOnly(),
                       [&head] { return Value(head.dfecharequ.date()); }),
                 bound(
                     combos("ccodcentro", "Centro de costo").width(34).enabledIf(on("ccodcentro")),
                     [&head] { return head.ccodcentro; },
                     [&entry](const Value& code) { entry.pickCentre(code.text()); }),
                 bound(
                     campo("cnomretira", "Persona que retira la mercadería")
                         .upperCase()
                         .maxLength(150)
                         .wide()
                         .enabledIf(on("cnomretira"))
                         .search([this] { searchPerson(); }),
                     [&head] { return head.cnomretira; },
                     [&entry](const Value& name) { entry.enterPerson(name.text()); })}),
            Fields(
                {bound(
                     descripcion("cnotarequi", "Observaciones")
                         .maxLength(500)
                         .lines(3)
                         .wide()
                         .enabledIf(on("cnotarequi")),
                     [&head] { return head.cnotarequi; },
                     [&entry](const Value& text) { entry.enterNotes(text.text()); }),
                 bound(combos("cstatusreq", "Estado actual",
                              Choices{{"Normal", "N"}, {"Anulada", "A"}, {"Histórico", "H"}})
                           .width(14)
                           .readOnly(),
                       [&head] { return head.cstatusreq; }),
                 Across{bound(campo("ctipasiento", "Asiento contable").width(5).readOnly(),
                              [&head] { return head.entry.ctipasient; }),
                        bound(campo("cnumasiento").width(12).readOnly(), [&head] { return head.entry.cnumasient; })},
                 bound(campo("ccodigousu", "Creado por:").wide().readOnly(), [&head] { return head.cnomusuari; })})});
}

// Binds the line being typed, not a row of the grid: the fields show the entry's panel, and the
// line reaches the grid through nuevoItem(). Fields without an enabledIf are read-only and show
// what the entry worked out.
Item RequisitionForm::lineEntry() {
    RequisitionEntry& entry = *entry_;
    // Held by reference in the getters, like the header, so the panel too has to stay the same
    // object.
    const RequisitionPanel& line = entry.panel();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    // Read once, while the window is built, so the mask does not follow a later change of the
    // setting. Without free codes the product is held to fifteen digits, the same length as
    // maxLength allows.
    const bool freeCodes = entry.freeProductCodes();
    return Group(
        "Detalle",
        Down{Strip{bound(
                       combos("ccodbodega", "Bodega").width(24).enabledIf(on("ccodbodega")),
                       [&line] { return line.ccodbodega; },
                       [&entry](const Value& code) { entry.pickWarehouse(code.text()); }),
                   bound(
                       campo("cnumproduc", "Producto")
                           .width(17)
                           .maxLength(15)
                           .mask(freeCodes ? QString() : QString("999999999999999"))
                           .enabledIf(on("cnumproduc"))
                           .search([this] { searchProduct(); }),
                       [&line] { return line.cnumproduc; },
                       [&entry](const Value& code) { entry.enterProduct(code.text()); }),
                   bound(campo("cdescprodu", "Descripción del producto").wide().readOnly(),
                         [&line] { return line.cdescprodu; })},
             Strip{bound(combos("cunimedida", "Unidad de medida").width(14).readOnly(),
                         [&line] { return line.cunimedida; }),
                   bound(
                       combos("cunimedid1", "Unidad de medida de salida").width(14).enabledIf(on("cunimedid1")),
                       [&line] { return line.cunimedid1; },
                       [&entry](const Value& unit) { entry.pickExitUnit(unit.text()); }),
                   bound(numero("nexistenci", "Existencia", quantityMask).width(13).readOnly(),
                         [&line] { return line.nexistenci; }),
                   bound(
                       numero("ncantidad", "Cantidad", quantityMask).width(13).enabledIf(on("ncantidad")),
                       [&line] { return line.ncantidad; },
                       [&entry](const Value& quantity) { entry.enterQuantity(quantity.number()); }),
                   bound(numero("npreciouni", "Costo unitario", amountMask).width(13).readOnly(),
                         [&line] { return line.npreciouni; }),
                   bound(numero("npreciotot", "Costo total", amountMask).width(13).readOnly(),
                         [&line] { return line.npreciotot; })},
             Strip{bound(
                       combos("cconcgasto", "Tipo de gasto").width(24).enabledIf(on("cconcgasto")),
                       [&line] { return line.cconcgasto; },
                       [&entry](const Value& code) { entry.pickConcept(code.text()); }),
                   bound(
                       combos("ccuentadis", "Gasto")
                           .width(30)
                           .tip("Seleccione el gasto de la requisión definida en distribución de cuentas de gastos "
                                "para costos por depto.")
                           .enabledIf(on("ccuentadis")),
                       [&line] { return line.ccuentadis; },
                       [&entry](const Value& account) { entry.pickAccount(account.text()); }),
                   stretch(), lineButtons([this] { nuevoItem(); }, [this] { borrar(); })}});
}

Item RequisitionForm::buttons() {
    RequisitionEntry& entry = *entry_;
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    // One button both starts and saves a requisition. Insert answers only while nothing is being
    // added and F2 only while something is, so the two keys never compete, and the tip changes
    // between Nuevo and Guardar by the same condition.
    const auto adding = [&entry] { return entry.adding(); };
    // The bar is given the entry's enabled(), so the commands made with it need no enabledIf of
    // their own; cmd_nota is made without the bar and states its condition itself.
    const DocumentCommands bar([&entry](const QString& control) { return entry.enabled(control); });
    return Across{
        Down{hint("Ins Nuevo · F2 Guardar · F6 Nuevo item o salvar · F7 Modificar o revertir el item", "lblteclas"),
             hint("Supr borra el item · F5 Buscar · Ctrl+P Imprimir · Ctrl+R Revertir", "lblteclas2"),
             hint("F8 Anular · Ctrl+L Cargar solicitud · F9 Procesar · Ctrl+I Importar", "lblteclas3")},
        stretch(),
        Buttons{
            comando("cmd_nota", "Incluir &Nota", [this] { entry_->nota(); })
                .tip("Nuevo Item")
                .enabledIf(on("cmd_nota"))
                .shownIf(shown("cmd_nota")),
            bar.following(Command::New,
                          {.name = "cmdNuevo",
                           .action = [this] { nuevo(); },
                           .tip = "Nuevo",
                           .keys = {{Qt::Key_Insert, [adding] { return !adding(); }}, {Qt::Key_F2, adding}}},
                          {.editing = adding, .tip = [adding] { return adding() ? "Guardar" : "Nuevo"; }}),
            bar(Command::Revert, {"cmdRevertir", [this] { revertir(); }, "Revertir", Qt::CTRL | Qt::Key_R}),
            bar(Command::Search, {"cmdbuscar", [this] { buscar(); }, "Buscar", Qt::Key_F5}),
            bar(Command::Print, {"cmdImprimir", [this] { entry_->imprimir(); }, "Imprimir", Qt::CTRL | Qt::Key_P}),
            bar(Command::Void, {"cmdAnula", [this] { entry_->anular(); }, "Anular", Qt::Key_F8}),
            bar(Command::Import, {.name = "cmdprosol",
                                  .action = [this] { cargarSolicitud(); },
                                  .tip = "Cargar Solicitud",
                                  .key = Qt::CTRL | Qt::Key_L,
                                  .icon = "inbox"}),
            bar(Command::Process, {"Botonprocesa1", [this] { entry_->procesar(); }, "Ejecutar el proceso", Qt::Key_F9})
                .shownIf(shown("Botonprocesa1")),
            bar(Command::Import, {"cmdimportar", [this] { importar(); },
                                  "Importar Requisiciones desde Archivo de Excel", Qt::CTRL | Qt::Key_I})
                .shownIf(shown("cmdimportar")),
            bar.exit("Salir de la Aplicación")}};
}

// The same command starts a requisition and saves it, and the entry decides which by its own mode.
void RequisitionForm::nuevo() {
    // When the press means saving, the value still in the field has to be in the entry before it
    // is saved.
    commitField();
    // Taken before the call, as nuevo() may change the mode. If it was true, this press was a save
    // and the cursor returns to cmdNuevo; if false, a new requisition was asked for and the cursor
    // goes to its first field, ccodcentro.
    const bool wasAdding = entry_->adding();
    entry_->nuevo();
    focus(wasAdding ? "cmdNuevo" : "ccodcentro");
}

void RequisitionForm::revertir() {
    entry_->revertir();
    // Here the mode is asked after the call, unlike in nuevo(): the cursor depends on whether a
    // requisition is still being added once the changes are undone.
    focus(entry_->adding() ? "ccodcentro" : "cmdNuevo");
}

// Works in two presses. With the line mode at None the first opens a line and puts the cursor on
// the warehouse; the second finds another mode, stores the line and goes to the grid.
void RequisitionForm::nuevoItem() {
    if (entry_->lineMode() == LineMode::None) {
        entry_->nuevoItem();
        focus("ccodbodega");
        return;
    }
    // Has to precede saveLine(), or a quantity typed just before the press would be missing from
    // the stored line.
    commitField();
    saveLine("grddetalles");
    showLines();
    focus("grddetalles");
}

// The grid is filled again before it takes the focus, so that the cursor lands among the lines
// that remain.
void RequisitionForm::borrar() {
    entry_->borrar();
    showLines();
    focus("grddetalles");
}

// The cusaconsec parameter shapes the lookup, but the requisition is loaded by its ckey column
// either way. toLongLong() gives 0 for text that is not a number. The grid and the focus are
// touched only if cargar() reports success.
void RequisitionForm::buscar() {
    if (const std::optional<Row> row = lookUp(workspace, requisitionLookup(session, entry_->parameters().cusaconsec))) {
        if (entry_->cargar(row->text("ckey").toLongLong())) {
            showLines();
            focus("grddetalles");
        }
    }
}

// The second column of the lookup has to be the person's name. It enters by the same call as a
// typed one, so both meet the same rules.
void RequisitionForm::searchPerson() {
    if (const std::optional<Row> row = lookUp(workspace, entry_->personLookup()))
        entry_->enterPerson(row->at(1).text());
}

// A picked code takes the same path as a typed one, and the cursor then skips to the quantity.
void RequisitionForm::searchProduct() {
    if (const std::optional<Row> row = lookUp(workspace, entry_->productLookup())) {
        entry_->enterProduct(row->text("cnumproduc"));
        focus("ncantidad");
    }
}

// The entry is told when the search begins and again how it ended, so the lookup has to stay
// between the two calls.
void RequisitionForm::cargarSolicitud() {
    entry_->startRequestSearch();
    const std::optional<Row> row = lookUp(workspace, requestLookup());
    // Called even if the user goes back; the empty optional tells the entry that nothing was
    // chosen, as distinct from a request numbered 0.
    entry_->cargarSolicitud(row ? std::optional(row->text("nconsresol").toLongLong()) : std::nullopt);
    showLines();
    if (row)
        focus("grddetalles");
}

void RequisitionForm::importar() {
    const QString path =
        QFileDialog::getOpenFileName(this, "Archivo a Importar:", {}, "Libros de Excel (*.xls *.xlsx *.XLS)");
    // Qt returns a null string when the dialog is cancelled. It is passed on like a path, so the
    // entry is the one to decide what an empty path means.
    entry_->importar(path);
    showLines();
}

// Runs at every refresh, as the lists may depend on what was picked. selected() puts the name to
// show before the code to keep, and choicesOf() takes the columns in that order; units and
// exitUnits are used as they come and need it already.
void RequisitionForm::showChoices() {
    (*this)["ccodcentro"].keepChoices(choicesOf(entry_->list("centres").selected({"cdescentro", "ccodcentro"})));
    (*this)["ccodbodega"].keepChoices(choicesOf(entry_->list("warehouses").selected({"cdesbodega", "ccodbodega"})));
    (*this)["cconcgasto"].keepChoices(choicesOf(entry_->list("concepts").selected({"cdescgasto", "cconcgasto"})));
    (*this)["ccuentadis"].keepChoices(choicesOf(entry_->list("accounts").selected({"cdescripci", "ccuentacon"})));
    (*this)["cunimedida"].keepChoices(choicesOf(entry_->list("units")));
    (*this)["cunimedid1"].keepChoices(choicesOf(entry_->list("exitUnits")));
}

void RequisitionForm::showLines() {
    Grid& grid = control<Grid>("grddetalles");
    // The table is built each time but handed to the grid only if it differs, which spares the
    // grid's position when nothing changed.
    if (Table rows = gridRows(entry_->lines()); rows != grid.rows())
        grid.setRows(std::move(rows));
    // Does nothing without a selected line or when the grid is already there. It comes after the
    // rows are set, since the index belongs to the new rows.
    if (const std::optional<qsizetype> selected = entry_->selectedLine(); selected && *selected != grid.currentRow())
        grid.setCurrentRow(*selected);
}

// The values are put in once with initially() rather than bound, as both fields are read-only and
// the dialog is modal. Nothing is returned to the caller.
void cpfptrncnd(Workspace& workspace, Decimal total, const QString& notes) {
    Form dialog(workspace, "CPFPTRNCND", "Nota");
    dialog.setBody(Down{Fields{numero("npreciotot", "Costo total", amountMask).width(14).readOnly().initially(total),
                               descripcion("cnotarequi", "Observaciones").lines(4).wide().readOnly().initially(notes)},
                        Buttons{cancelar("&Salir").tip("Salir de la Aplicación")}});
    dialog.showModal();
}

} // namespace nivar
