/*
 * Runs the window for moving stock between two warehouses over a TransferEntry, which holds the
 * movement, the line being typed and the lines added, and decides what may be edited, shown or
 * pressed. Bound fields read from it and write to it. At each refresh its load counts tell whether
 * the type and unit lists must be filled again, and the grid takes its lines. Lookups hand the
 * chosen row to the entry and most then move the cursor. Refusals travel as exceptions; two of the
 * handlers catch them to put their own state right and throw them on.
 */
#include "inventory/ui/transfer_form.h"

#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "inventory/transfer_entry.h"
#include "inventory/ui/transfer_dialogs.h"

#include <QAction>
#include <QHeaderView>

namespace nivar {
namespace {

const char* const stockMask = "999,999,999.9999";
const char* const amountMask = "999,999,999.99";

// The user sees the name with the code in brackets, while the value kept is the code alone, the
// form chooseMovementType() is given.
Choices typeChoices(const TransferEntry& entry) {
    Choices choices;
    for (const auto& [code, name] : entry.movementTypes())
        choices.push_back({name + " (" + code + ')', code});
    return choices;
}

Choices unitChoices(const TransferEntry& entry) {
    Choices choices;
    for (const TransferUnit& unit : entry.units())
        choices.push_back({unit.cnomunidad, unit.cunimedida});
    return choices;
}

// Rows keep the order of entry.lines(), so a grid row number can be given to selectLine() and
// deleteLine() and compared with currentLine(). Two columns differ from their source: ntotalaju is
// filled from npreciotot, and cdescbodega joins the warehouse's code and name.
Table gridRows(const TransferEntry& entry) {
    Table rows(
        {"cnumproduc", "cdescprodu", "ncantidad", "cnommedida", "clote", "cdescbodega", "ntotalaju", "npreciouni"});
    for (const TransferEntryLine& line : entry.lines())
        rows.add({line.line.cnumproduc, line.line.cdescprodu, line.line.ncantidad, line.cnommedida, line.line.clote,
                  line.ccodbodega + ' ' + line.cdescbodega, line.npreciotot, line.npreciouni});
    return rows;
}

/// `infpinterb`: the window over a TransferEntry.
class TransferForm : public Form {
public:
    // The entry is handed the two dialogs as callbacks, so it can ask for a warehouse or a price
    // list without knowing the window. typesShown_ starts at the present load count because
    // movement() fills the type list while the body is built; unitsShown_ starts at -1 because the
    // unit list is built without choices and must be filled by the first showLists().
    explicit TransferForm(Workspace& workspace)
        : Form(workspace, "infpinterb", TransferEntry::caption),
          entry_(
              session, [&workspace](const QString& prompt) { return infplogbod(workspace, prompt); },
              [&workspace] { return infpselcli(workspace); }),
          typesShown_(entry_.movementTypeLoads()), unitsShown_(-1) {
        onRefresh([this] {
            showLists();
            // Set again only when it changes, as setting a mask redraws the box.
            if (Field& quantity = (*this)["ncantidad"]; quantity.rules().mask != entry_.quantityMask())
                quantity.setMask(entry_.quantityMask());
        });
        // The names, keys and handlers below look their controls up by name, so the body has to be
        // set first.
        setBody(Down{movement(), product(), lines(), buttons()});
        name("cidasociad", "Buscasocio1", "Busca el cliente (F2)");
        name("cnumproduc", "cmdBuscaProd", "Buscar producto (F4)");
        // The lookups are reached by F3 from their code fields; Tab goes from one code to the next.
        for (const char* button : {"cmdBodega1", "cmdBodega2"})
            findChild<QWidget*>(button)->setFocusPolicy(Qt::NoFocus);
        // The condition lets the key through only from one of the two code fields, so the handler
        // needs a single test: if the cursor is not in the origin's field, it is in the
        // destination's.
        bind({Qt::Key_F3, [this] { searchWarehouse(focusWidget() == &(*this)["ccodbodega1"].editor()); },
              [this](Form&) {
                  return focusWidget() == &(*this)["ccodbodega1"].editor() ||
                         focusWidget() == &(*this)["ccodbodega2"].editor();
              },
              false});
        Grid& grid = control<Grid>("grddetalles");
        grid.onMove = [this](Form&) { entry_.selectLine(control<Grid>("grddetalles").currentRow()); };
        QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
            // Section numbers follow the order of lineColumns(), which also built the grid. Only
            // the column names are needed here, so the quantity mask is left out.
            const std::vector<GridColumn> columns = lineColumns();
            // Qt numbers sections with an int, hence the cast; the range test guards the subscript
            // that follows.
            if (section >= 0 && section < int(columns.size()))
                act([this, column = columns[section].column] { entry_.orderBy(column); });
        });
        // Bound to the grid having the focus, so that Delete still removes characters in the text
        // fields.
        bind({Qt::Key_Delete, [this] { deleteLine(); },
              [this](Form&) { return focusWidget() == &control<Grid>("grddetalles"); }});
        // For F2 and F4 the condition asks the entry and not the focus, unlike the two bindings
        // before: the key is held back once the customer or the product may no longer change.
        bind({Qt::Key_F2, [this] { searchCustomer(); }, [this](Form&) { return entry_.customerEditable(); }, false});
        bind({Qt::Key_F4, [this] { searchProduct(); }, [this](Form&) { return entry_.productEditable(); }, false});
        showLines();
        showLists();
    }

private:
    // A field whose editor has no search action is passed over without an error.
    void name(const QString& field, const QString& action, const QString& tip) {
        if (auto* search = (*this)[field].editor().findChild<QAction*>()) {
            search->setObjectName(action);
            search->setToolTip(tip);
        }
    }

    Item movement() {
        TransferEntry& entry = entry_;
        return Group(
            "Movimiento",
            Fields{bound(
                       combos("ccodmovinv", "Tipo de movimiento", typeChoices(entry)).width(40).enabledIf([&entry] {
                           return entry.movementTypeEditable();
                       }),
                       [&entry] { return entry.movementType(); },
                       [&entry](const Value& type) { entry.chooseMovementType(type.text()); }),
                   warehouse(true), warehouse(false),
                   Across{bound(
                              campo("cidasociad", "Cliente")
                                  .width(16)
                                  .upperCase()
                                  .search([this] { searchCustomer(); }, Qt::Key_F2)
                                  .enabledIf([&entry] { return entry.customerEditable(); }),
                              [&entry] { return entry.customer(); },
                              [&entry](const Value& id) { entry.enterCustomer(id.text()); }),
                          bound(campo("cnombrecli").readOnly().skipTab().width(40),
                                [&entry] { return entry.customerName(); })},
                   request()});
    }

    /// A warehouse's code, its lookup and its description. The lookup stays usable once the code locks under the lines.
    Item warehouse(bool origin) {
        TransferEntry& entry = entry_;
        // The suffix tells the two sets of controls apart: origin gives ccodbodega1, cmdBodega1
        // and cdesbodega1, destination the same names with 2. The constructor and
        // searchWarehouse() use these names directly, so they change together.
        const QString n = origin ? "1" : "2";
        return Across{bound(
                          campo("ccodbodega" + n, origin ? "Bodega de origen" : "Bodega destino")
                              .width(6)
                              .maxLength(4)
                              .enabledIf([&entry] { return entry.warehouseCodeEditable(); }),
                          [&entry, origin] { return origin ? entry.origin() : entry.destination(); },
                          [this, origin](const Value& code) { enterWarehouse(origin, code.text()); }),
                      comando("cmdBodega" + n, "", [this, origin] { searchWarehouse(origin); })
                          .icon("search")
                          .tip("Buscar Bodegas")
                          .enabledIf([&entry] { return entry.warehouseSearchEnabled(); }),
                      bound(campo("cdesbodega" + n).readOnly().skipTab().width(40),
                            [&entry, origin] { return origin ? entry.originName() : entry.destinationName(); })};
    }

    Item request() {
        TransferEntry& entry = entry_;
        return shownIf(
            [&entry] { return entry.requestMode(); },
            Across{
                bound(campo("TxtSolicit", "Solicitud").readOnly().width(40), [&entry] { return entry.requestName(); }),
                comando("CmdBusSolici", "...", [this] { searchRequest(); }).icon("search").tip("Busca la solicitud"),
                stretch()});
    }

    // The code and the quantity go through this form's enterProduct() and enterQuantity(), which
    // add the handling of a refusal and the move of the cursor; lot and unit go straight to the
    // entry. The entry also hears when the cursor enters the code field, before anything is typed.
    Item product() {
        TransferEntry& entry = entry_;
        return Group(
            "Producto",
            Down{
                Across{
                    bound(
                        campo("cnumproduc", "Producto")
                            .width(18)
                            .maxLength(15)
                            .upperCase()
                            .search([this] { searchProduct(); }, Qt::Key_F4)
                            .onEnter([&entry] { entry.enteringProduct(); })
                            .enabledIf([&entry] { return entry.productEditable(); }),
                        [&entry] { return entry.product(); }, [this](const Value& code) { enterProduct(code.text()); }),
                    bound(campo("cdescprodu").readOnly().skipTab().wide(), [&entry] { return entry.productName(); })},
                Strip{
                    bound(
                        campo("clote", "Lote").width(16).maxLength(15).upperCase().enabledIf([&entry] {
                            return entry.lotEditable();
                        }),
                        [&entry] { return entry.lot(); }, [&entry](const Value& lot) { entry.enterLot(lot.text()); }),
                    bound(
                        combos("cunimedida", "Unidad de Medida").width(18).readOnly(),
                        [&entry] { return entry.unit(); },
                        [&entry](const Value& unit) { entry.chooseUnit(unit.text()); }),
                    bound(numero("existorigen", "Existencia en la bodega de origen", stockMask).readOnly().width(16),
                          [&entry] { return entry.originStock(); }),
                    bound(numero("existdestino", "Existencia en la bodega de destino", stockMask).readOnly().width(16),
                          [&entry] { return entry.destinationStock(); }),
                    bound(
                        numero("ncantidad", "Cantidad", entry.quantityDecimals() == 4 ? stockMask : "999,999,999.99")
                            .width(16)
                            .notNegative()
                            .enabledIf([&entry] { return entry.quantityEditable(); }),
                        [&entry] { return entry.quantity(); },
                        [this](const Value& quantity) { enterQuantity(quantity.number()); })}});
    }

    Item lines() {
        TransferEntry& entry = entry_;
        // Taken once, while the window is built: quantityDecimals() equal to 4 gives the mask with
        // four decimals, and any other number the one with two.
        const QString quantities = entry.quantityDecimals() == 4 ? stockMask : "999,999,999.99";
        return Down{bound(
                        descripcion("cobservaci", "Observaciones:").maxLength(500).lines(2).width(90),
                        [&entry] { return entry.observations(); },
                        [&entry](const Value& text) { entry.enterObservations(text.text()); }),
                    Group("Artículos a procesar:", cuadricula("grddetalles", lineColumns(quantities), 7))};
    }

    // The names have to match those of gridRows(), and their order is what the header's click
    // handler counts on.
    static std::vector<GridColumn> lineColumns(const QString& quantities = {}) {
        return {{"cnumproduc", "Código", 130},
                {"cdescprodu", "Nombre", 260},
                {"ncantidad", "Cant.", 100, quantities},
                {"cnommedida", "Medida", 90},
                {"clote", "Lote", 90},
                {"cdescbodega", "Bodega", 150},
                {"ntotalaju", "Total", 110, amountMask},
                {"npreciouni", "Precio Unit.", 110, amountMask}};
    }

    // Request mode swaps Buscar for Borrar and Salvar. Buscar and Revertir are marked
    // commitsFieldFirst() because their handlers do not commit; procesar(), guardar() and salvar()
    // call commitField() themselves.
    Item buttons() {
        TransferEntry& entry = entry_;
        // Shared by Borrar and Salvar, so that the two are enabled and disabled together.
        const auto loadedRequestLines = [&entry] { return entry.requestLinesEditable(); };
        const DocumentCommands bar;
        return Buttons{
            shownIf([&entry] { return !entry.requestMode(); },
                    bar(Command::Search, {"cmdbuscar", [this] { searchTransfer(); }, "Buscar", {}, "&Buscar"})
                        .commitsFieldFirst()),
            bar(Command::Confirm, {"cmdProcesar", [this] { procesar(); }, "Procesar", {}, "&Procesar"})
                .enabledIf([&entry] { return entry.procesarEnabled(); }),
            bar(Command::Save, {"cmdguardar", [this] { guardar(); }, "Guardar", {}, "&Guardar"}).enabledIf([&entry] {
                return entry.guardarEnabled();
            }),
            bar(Command::Revert, {"cmdrevertir", [this] { revertir(); }, "Revertir", {}, "&Revertir"})
                .commitsFieldFirst()
                .enabledIf([&entry] { return entry.revertirEnabled(); }),
            shownIf([&entry] { return entry.requestMode(); },
                    bar(Command::Delete, {"cmdBorrar", [this] { borrar(); }, "Borrar", {}, "B&orrar"})
                        .enabledIf(loadedRequestLines)),
            shownIf([&entry] { return entry.requestMode(); },
                    bar(Command::Save, {"cmdSalvar", [this] { salvar(); }, "Salvar", {}, "Sal&var", "check-lg"})
                        .enabledIf(loadedRequestLines)),
            shownIf([&entry] { return entry.anularShown(); },
                    bar(Command::Void, {"Comando6", [this] { anular(); }, "Anular", {}, "&Anular"}).enabledIf([&entry] {
                        return entry.anularEnabled();
                    })),
            bar(Command::Print, {"Comando3", [this] { entry_.reimprimir(); }, "Reimprimir Información",
                                 Qt::CTRL | Qt::Key_P, "Reimprimir"}),
            bar.exit("Salir de la Aplicación", "cmdSalir", "&Salir")};
    }

    void showLists() {
        // std::exchange stores the new count and returns the old one. With 3 shown and 4 loads it
        // stores 4 and compares 3 with 4, so the list is filled; at the next refresh 4 meets 4 and
        // the list is left alone. The count is stored before the list changes, so a refresh set
        // off by the change would not fill it again.
        if (std::exchange(typesShown_, entry_.movementTypeLoads()) != entry_.movementTypeLoads()) {
            Field& list = (*this)["ccodmovinv"];
            list.setChoices(typeChoices(entry_));
            // The choice is set after the new list, so that the field shows the entry's type and
            // not whatever a fresh list would start with.
            list.set(entry_.movementType());
        }
        // The same test for the units; the initial -1 makes the first call fill the list.
        if (std::exchange(unitsShown_, entry_.unitLoads()) != entry_.unitLoads()) {
            Field& list = (*this)["cunimedida"];
            list.setChoices(unitChoices(entry_));
            list.set(entry_.unit());
        }
        showLines();
    }

    void showLines() {
        Grid& grid = control<Grid>("grddetalles");
        if (Table rows = gridRows(entry_); rows != grid.rows())
            grid.setRows(std::move(rows));
        // A negative currentLine() stands for no line, and the grid's row is then left where it
        // is. The rows are set first, as the index refers to them.
        if (entry_.currentLine() >= 0 && grid.currentRow() != entry_.currentLine())
            grid.setCurrentRow(entry_.currentLine());
    }

    /// A warehouse code is refused once for each value typed: left again unchanged, the field stays empty and lets
    /// the user go, to the other warehouse or out of the window, instead of holding the cursor.
    void enterWarehouse(bool origin, const QString& typed) {
        // Each warehouse remembers its own refusal, so a code refused as origin can still be tried
        // as destination.
        std::optional<QString>& refused = origin ? refusedOrigin_ : refusedDestination_;
        // An empty optional equals no string, so without an earlier refusal the code goes on to
        // the entry, even a blank one. Both sides are trimmed, so added spaces do not count as a
        // new value.
        if (refused == typed.trimmed())
            return;
        // A different value ends the memory of the old one: after X is refused and Y typed, X is
        // put to the entry again.
        refused.reset();
        try {
            origin ? entry_.enterOrigin(typed) : entry_.enterDestination(typed);
        } catch (const Refusal&) {
            // Recorded only for a Refusal; other exceptions pass by and leave the same code open
            // to another try. The refusal is then thrown on to the caller.
            refused = typed.trimmed();
            throw;
        }
    }

    // After a refusal the field goes back to the product the entry holds, so that the window does
    // not show a code the entry did not take.
    void enterProduct(const QString& code) {
        try {
            entry_.enterProduct(code);
        } catch (const Refusal&) {
            (*this)["cnumproduc"].set(entry_.product());
            throw;
        }
    }

    /// A line appended: the next one starts at the product.
    void enterQuantity(Decimal quantity) {
        // The entry does not say whether it appended, so the lines are counted before and after:
        // from 2 to 3 the cursor goes to the product, while an unchanged count leaves it where it
        // is.
        const std::size_t before = entry_.lines().size();
        entry_.enterQuantity(quantity);
        if (entry_.lines().size() > before)
            focus("cnumproduc");
    }

    // A picked code goes to the entry directly, past enterWarehouse(), so an earlier refusal of
    // the same code does not hold it back. The cursor then moves on, from origin to destination
    // and from destination to product.
    void searchWarehouse(bool origin) {
        if (const std::optional<Row> row = lookUp(workspace, entry_.warehouseLookup(origin))) {
            origin ? entry_.pickOrigin(row->at(0).text()) : entry_.pickDestination(row->at(0).text());
            focus(origin ? "ccodbodega2" : "cnumproduc");
        }
    }

    void searchCustomer() {
        if (const std::optional<PickedCustomer> picked = buscasocio(workspace)) {
            entry_.pickCustomer(picked->code, picked->name);
            focus("cidasociad");
        }
    }

    // The entry takes columns 0 and 2 of the row by position, so the order of columns in
    // productLookup() matters here.
    void searchProduct() {
        if (const std::optional<Row> row = lookUp(workspace, entry_.productLookup())) {
            entry_.pickProduct(row->at(0).text(), row->at(2).text());
            focus("ncantidad");
        }
    }

    void searchRequest() {
        if (const std::optional<Row> row = lookUp(workspace, entry_.requestLookup()))
            entry_.loadRequest(row->at(0).text(), row->at(1).text());
    }

    // The transfer is identified by the fifth column of the lookup. Going back is reported to the
    // entry too, whereas the other lookups then do nothing.
    void searchTransfer() {
        if (const std::optional<Row> row = lookUp(workspace, entry_.transferLookup()))
            entry_.viewTransfer(row->at(4).text());
        else
            entry_.searchCancelled();
    }

    void deleteLine() { entry_.deleteLine(control<Grid>("grddetalles").currentRow()); }

    // Success and being finished are separate answers: the cursor returns to the product only if
    // the processing was done and the window is to stay open for another movement.
    void procesar() {
        // The last value typed has to be in the entry before it is processed.
        commitField();
        const bool done = entry_.procesar();
        closeWhenFinished();
        if (done && !entry_.finished())
            focus("cnumproduc");
    }

    void guardar() {
        commitField();
        entry_.guardar();
    }

    void revertir() { entry_.revertir(); }

    void borrar() { entry_.borrar(); }

    void salvar() {
        commitField();
        entry_.salvar();
    }

    void anular() {
        entry_.anular();
        closeWhenFinished();
    }

    // The close is queued, so the handler that led here returns before the window goes; procesar()
    // still uses the entry after this call. With the form as context, Qt drops the queued call if
    // the form is destroyed first.
    void closeWhenFinished() {
        if (entry_.finished())
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
    }

    // Declared before the two counts, because members are initialised in this order and
    // typesShown_ takes its first value from the entry.
    TransferEntry entry_;
    // The load counts whose lists are on show, compared and renewed in showLists().
    int typesShown_;
    int unitsShown_;
    /// The codes last refused, as typed.
    std::optional<QString> refusedOrigin_, refusedDestination_;
};

} // namespace

std::unique_ptr<Form> transferForm(Workspace& workspace) {
    return std::make_unique<TransferForm>(workspace);
}

} // namespace nivar
