/*
 * Runs the window for physical inventory counts over a CountEntry, which holds the count, its
 * lines, the selection and the print choices, and decides what is enabled. The constructor fills
 * in missing services, creates the entry and then builds the body, in that order, as the body
 * reads the entry. Input flows from boxes, buttons and lookups into the entry's methods; the
 * refresh callback brings the grid, the locations and the quantity mask back in line with it. Grid
 * rows are positions in entry.shown(), not in entry.lines(), and are translated between the two.
 */
#include "inventory/ui/count_form.h"

#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"
#include "inventory/count_print.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>

namespace nivar {
namespace {

const char* const quantityPicture = "999,999,999.9999";

/// The grid's columns, whose headings order the list.
std::vector<GridColumn> gridColumns() {
    // A heading click sends the column's name to orderBy() by its place in this list, so the names
    // must be ones the entry can sort by.
    return {{"cnumproduc", "Código", 120},
            {"clote", "Lote", 80},
            {"cnomproduc", "Nombre", 240},
            {"ccateprodu", "Tipo", 50},
            {"clocalizac", "Localización", 90},
            {"nexistenci", "Libros (Sistema)", 100, quantityPicture},
            {"nexistfisi", "Físico", 100, quantityPicture},
            {"ndiferenci", "Diferencia", 100, quantityPicture},
            {"nexisteold", "Libros Ant.", 100, quantityPicture},
            {"nexistfold", "Físico Ant.", 100, quantityPicture},
            {"cnomunidad", "Unid. Medida", 90}};
}

Table shownRows(const CountEntry& entry) {
    std::vector<CountEntryLine> lines;
    for (const qsizetype row : entry.shown())
        lines.push_back(entry.lines()[row]);
    return countLineTable(lines);
}

// An accepted dialog gives the single chosen path; a cancelled one, or one without a file, gives
// an empty string that the caller has to read as no choice.
QString chooseImportFile(QWidget* parent) {
    QFileDialog dialog(parent, "Importar");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("Hojas de cálculo (*.xls *.xlsx)");
    dialog.setLabelText(QFileDialog::FileName, "Nombre archivo:");
    dialog.setLabelText(QFileDialog::Accept, "Abrir");
    dialog.setLabelText(QFileDialog::Reject, "Cancelar");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

} // namespace

CountForm::CountForm(Workspace& workspace, CountServices services)
    : DocumentForm(workspace, "infpfisico", "Inventario Físico") {
    // Services the caller supplied are kept; the program's own dialogs and print fill just the
    // empty ones. This has to be done before the services are moved into the entry.
    if (!services.chooseImportFile)
        services.chooseImportFile = [this] { return chooseImportFile(this); };
    if (!services.infpstante)
        services.infpstante = [&workspace](const QStringList& shelves) {
            return nivar::infpstante(workspace, shelves);
        };
    if (!services.print)
        services.print = printCount;
    // Created before setBody(), whose items dereference entry_ while they are being built.
    entry_ = std::make_unique<CountEntry>(session, std::move(services));
    onRefresh([this] {
        showLines();
        showLocations();
        // The mask follows the current line's product; set again only when it changes, as setting it redraws the box.
        if (Field& quantity = (*this)["nexistenci"]; quantity.rules().mask != entry_->quantityMask())
            quantity.setMask(entry_->quantityMask());
    });
    const auto on = [this](const QString& control) { return [this, control] { return entry_->enabled(control); }; };
    setBody(Down{header(), Across{selection(), printChoices()}, lineEntry(), etiqueta("Lista de Productos"),
                 cuadricula("grddetalles", gridColumns(), 10), buttons()});
    Grid& grid = control<Grid>("grddetalles");
    grid.onMove = [this, &grid](Form&) {
        const std::vector<qsizetype> rows = entry_->shown();
        // No current row, or a row past the end of the shown lines, leaves the entry's selection
        // as it is.
        if (grid.currentRow() >= 0 && grid.currentRow() < qsizetype(rows.size()))
            entry_->selectLine(rows[grid.currentRow()]);
    };
    QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The section number is an index into gridColumns(): 0 sorts by cnumproduc and 2 by
        // cnomproduc. The name is copied into the closure, as columns is local to this handler.
        const std::vector<GridColumn> columns = gridColumns();
        if (section >= 0 && section < int(columns.size()))
            act([this, column = columns[section].column] { entry_->orderBy(column); });
    });
    for (const auto& [field, name, tip] : {std::tuple{"ccodprovee", "cmdBuscaProv", "Buscar proveedor"},
                                           {"ccodproducto", "cmdProducto", "Buscar producto"}})
        (*this)[field].nameSearchButton(name, tip);
    (void)on;
    focus("cmdNuevo");
}

CountForm::~CountForm() = default;

Item CountForm::header() {
    CountEntry& entry = *entry_;
    // The getters go on referring to this object after header() returns, so the entry must hand
    // out its own header and change it in place when another count is loaded.
    const CountHeader& head = entry.header();
    // Makes the condition for one control. The name is captured by value because the condition is
    // asked after the call that made it has returned; lineEntry(), selection() and printChoices()
    // use the same helper.
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    return Group(
        "Toma física",
        Across{Fields({bound(campo("nconfisico", "Consecutivo").width(12).readOnly(),
                             [&head] { return head.nconfisico > 0 ? QString::number(head.nconfisico) : QString("0"); }),
                       bound(
                           fecha("dfechacrea", "Fecha de referencia").enabledIf(on("dfechacrea")).onEnter([&entry] {
                               // Told on entering the box, before a date is typed, so the entry
                               // can act ahead of enterDate().
                               entry.enteringDate();
                           }),
                           [&head] { return head.dfechacrea.isValid() ? Value(head.dfechacrea.date()) : Value(); },
                           [&entry, &head](const Value& date) {
                               // The box gives a day without a time, so the header's time is kept:
                               // a new day over 14:30 stays at 14:30. A header with no valid date
                               // takes the present time.
                               entry.enterDate(QDateTime(date.date(), head.dfechacrea.isValid()
                                                                          ? head.dfechacrea.time()
                                                                          : QTime::currentTime()));
                           }),
                       bound(
                           combos("ccodbodega", "Bodega",
                                  choicesOf(entry.warehouses().selected({"cdesbodega", "ccodbodega"})))
                               .width(28)
                               .enabledIf(on("ccodbodega"))
                               .onEnter([&entry, &head] { entry.chooseWarehouse(head.ccodbodega); }),
                           [&head] { return head.ccodbodega; },
                           [this, &entry](const Value& code) {
                               entry.chooseWarehouse(code.text());
                               focus("cobservaci");
                           }),
                       bound(campo("ccodigousu", "Digitado por :").width(12).readOnly(),
                             [&head] { return head.ccodigousu; })}),
               Fields({bound(
                           campo("cobservaci", "Observaciones").maxLength(240).wide().enabledIf(on("cobservaci")),
                           [&head] { return head.cobservaci; },
                           [&entry](const Value& text) { entry.enterObservation(text.text()); }),
                       bound(campo("cnumasient", "Asiento Contable").width(16).readOnly(),
                             [&head] { return head.cnumasient; }),
                       bound(campo("dfechaapli", "Fecha Procesado").width(12).readOnly(), [&head] {
                           return head.dfechaapli.isValid() ? head.dfechaapli.date().toString("dd/MM/yyyy") : QString();
                       })})});
}

// Counting runs as a loop: product, lot, quantity, and back to the product for the next one.
// enterQuantity() receives the number alone, so it depends on the product and lot entered before
// it.
Item CountForm::lineEntry() {
    CountEntry& entry = *entry_;
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    return Group(
        "Conteo",
        Strip{bound(
                  campo("cnumproduc", "Producto (F2):").width(17).maxLength(15).upperCase().enabledIf(on("cnumproduc")),
                  [&entry] { return entry.productField(); },
                  [&entry](const Value& code) { entry.enterProduct(code.text()); }),
              bound(campo("cDescripcionArticulo").wide().readOnly(), [&entry] { return entry.productName(); }),
              bound(
                  campo("clote", "Lote:").width(15).maxLength(15).enabledIf(on("clote")),
                  [&entry] { return entry.lotField(); }, [&entry](const Value& lot) { entry.enterLot(lot.text()); }),
              bound(
                  numero("nexistenci", "Existencia Física:", quantityPicture).width(16).enabledIf(on("nexistenci")),
                  [&entry]() -> Value {
                      // The box shares its name with the grid's book stock column but shows the
                      // physical count, nexistfisi. Without a current line, or with the product
                      // box empty, it shows 0; the row is tested first because lines() is indexed
                      // with it.
                      const std::optional<qsizetype> row = entry.current();
                      return row && !entry.productField().isEmpty() ? Value(entry.lines()[*row].nexistfisi) : Value(0);
                  },
                  [this, &entry](const Value& quantity) {
                      entry.enterQuantity(quantity.number());
                      focus("cnumproduc");
                  })});
}

// Narrows the products to be counted. ccodproducto is the filter and goes to
// enterSelectedProduct(), whereas cnumproduc in lineEntry() is the product being counted and goes
// to enterProduct(). The shelves button sits inside the shelves row, so it appears when both its
// own condition and the row's hold.
Item CountForm::selection() {
    CountEntry& entry = *entry_;
    const CountSelection& chosen = entry.selection();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    return Group(
        "Selección",
        Across{
            Fields({bound(
                        combos("cCategorias", "Tipo de producto",
                               choicesOf(entry.categories().selected({"cdesccateg", "ccateprodu"})))
                            .width(24)
                            .enabledIf(on("ccategorias")),
                        [&chosen] { return chosen.ccateprodu; },
                        [&entry](const Value& code) { entry.chooseCategory(code.text()); }),
                    bound(
                        check_si_no("ChkConExistencias", "Con existencias.").enabledIf(on("chkconexistencias")),
                        [&chosen] { return Value(chosen.conExistencias); },
                        [&entry](const Value& ticked) { entry.tickWithStock(ticked.yes()); }),
                    shownIf([&entry] { return entry.shown("chkEstantes"); },
                            Across{bound(
                                       check_si_no("chkEstantes", "Filtrar por estantes").enabledIf(on("chkestantes")),
                                       [&entry] { return Value(entry.shelfFilter()); },
                                       [&entry](const Value& ticked) { entry.tickShelves(ticked.yes()); }),
                                   comando("btnEstantes", "&Estantes", [this] { entry_->chooseShelves(); })
                                       .icon("bookshelf")
                                       .shownIf([&entry] { return entry.shown("btnEstantes"); })})}),
            Fields(
                {Across{bound(
                            check_si_no("chkProveedor", "Un proveedor:").enabledIf(on("chkproveedor")),
                            [&chosen] { return Value(chosen.chkProveedor); },
                            [&entry](const Value& ticked) { entry.tickSupplier(ticked.yes()); }),
                        bound(
                            campo("ccodprovee").width(6).maxLength(4).enabledIf(on("ccodprovee")).search([this] {
                                searchSupplier();
                            }),
                            [&chosen] { return chosen.ccodprovee; },
                            [&entry](const Value& code) { entry.enterSupplier(code.text()); }),
                        bound(campo("ccompania").wide().readOnly(), [&chosen] { return chosen.ccompania; })},
                 Across{bound(
                            check_si_no("chkProducto", "Un producto:").enabledIf(on("chkproducto")),
                            [&chosen] { return Value(chosen.chkProducto); },
                            [&entry](const Value& ticked) { entry.tickProduct(ticked.yes()); }),
                        bound(
                            campo("ccodproducto").width(17).maxLength(15).enabledIf(on("ccodproducto")).search([this] {
                                searchProduct();
                            }),
                            [&chosen] { return chosen.ccodproducto; },
                            [&entry](const Value& code) { entry.enterSelectedProduct(code.text()); }),
                        bound(campo("cdescprodu").wide().readOnly(), [&chosen] { return chosen.cdescprodu; })}})});
}

Item CountForm::printChoices() {
    CountEntry& entry = *entry_;
    // An opgImp of 0 means no listing is chosen and is turned into an empty value, so that none of
    // the four options is marked.
    const CountPrintChoice& choice = entry.printChoice();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    // The locations stand beside the options, where the window has room, not under them.
    return Group(
        "Tipo de listado a emitir:",
        Across{Down{bound(
                        optgroup("opgImp", {},
                                 {{"Listado para tomas física", 1},
                                  {"Listado de productos con diferencias", 2},
                                  {"Listado diferencias de todos los productos", 3},
                                  {"Listado de diferencias y costos", 4}})
                            .vertical()
                            .enabledIf(on("opgImp")),
                        [&choice] { return choice.opgImp == 0 ? Value() : Value(choice.opgImp); },
                        [&entry](const Value& option) { entry.choosePrintOption(int(option.integer())); }),
                    shownIf([&entry] { return entry.shown("opcionReporteLibros"); },
                            bound(
                                check_si_no("opcionReporteLibros", "Reporte de Libros vrs Físicos")
                                    .enabledIf(on("opcionReporteLibros")),
                                [&choice] { return Value(choice.librosVrsFisico); },
                                [&entry](const Value& chosen) { entry.chooseBooksReport(chosen.yes()); })),
                    shownIf([&entry] { return entry.shown("opgListadoRealiza"); },
                            bound(
                                check_si_no("opgListadoRealiza", "Listado toma física realizada")
                                    .enabledIf(on("opgListadoRealiza")),
                                [&choice] { return Value(choice.tomaRealizada); },
                                [&entry](const Value& chosen) { entry.chooseDoneListing(chosen.yes()); }))},
               shownIf([&entry] { return entry.shown("panel_listas"); }, deferred([this](Form&) {
                           // Built when the deferred item runs, not while printChoices() puts the
                           // group together, so locations_ can still be null at a refresh and
                           // showLocations() has to check it.
                           locations_ = new QListWidget;
                           locations_->setObjectName("lst_localizaciones");
                           locations_->setSelectionMode(QAbstractItemView::MultiSelection);
                           locations_->setFixedHeight(90);
                           locations_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                           QObject::connect(locations_, &QListWidget::itemSelectionChanged, this, [this] {
                               // The whole selection is gathered again on a change, in list order
                               // and not in click order. chooseLocations() is given the full set,
                               // or an empty list when nothing is selected.
                               QStringList chosen;
                               for (int row = 0; row < locations_->count(); ++row) {
                                   if (locations_->item(row)->isSelected())
                                       chosen += locations_->item(row)->text();
                               }
                               entry_->chooseLocations(chosen);
                           });
                           return Item(Group("Por localización:",
                                             Across{Item(locations_), comando("chk_todaslocal", "&Todos", [this] {
                                                                          // Works as a switch: with 3 of 5 selected it selects
                                                                          // the 5, and a second press clears them.
                                                                          if (locations_->selectedItems().size() ==
                                                                              locations_->count())
                                                                              locations_->clearSelection();
                                                                          else
                                                                              locations_->selectAll();
                                                                      }).tip("Seleccionar todas las localizaciones")}));
                       }))});
}

Item CountForm::buttons() {
    CountEntry& entry = *entry_;
    // True both for a new count and for one being modified. The first two buttons change their
    // role with it: New then saves and Modify reverts, through the same nuevo() and modificar()
    // calls, so the entry has to tell the cases apart.
    const auto editing = [&entry] { return entry.mode() != CountMode::Browse; };
    // Whether a button is available is asked of the entry under the control's name, so renaming a
    // button means renaming it in the entry too.
    const DocumentCommands bar([&entry](const QString& control) { return entry.enabled(control); });
    // Written by hand, so a change to a key below has to be made in this text as well.
    const Item keys = hint("F5 Nuevo o guardar · F4 Modificar o revertir · F3 Buscar · F8 Borrar\n"
                           "Ctrl+P Imprimir · F9 Procesar · Ctrl+I Importar · Esc Salir",
                           "lblteclas");
    return Across{
        keys, stretch(),
        Buttons{bar.following(Command::New,
                              {.name = "cmdNuevo", .action = [this] { this->nuevo(); }, .key = Qt::Key_F5},
                              {.editing = editing,
                               .tip =
                                   [&entry] {
                                       return entry.mode() == CountMode::New ? "Guardar el nuevo inventario"
                                              : entry.mode() == CountMode::Modify
                                                  ? "Guardar los cambios hechos al inventario"
                                                  : "Agregar nuevo inventario";
                                   }}),
                bar.following(Command::Modify,
                              {.name = "cmdModificar", .action = [this] { entry_->modificar(); }, .key = Qt::Key_F4},
                              {.editing = editing,
                               .tip =
                                   [this, editing] {
                                       const QString tip = editing()       ? "Revertir los cambios"
                                                           : modifiedOnce_ ? "Modificar el inventario actual"
                                                                           : "Modificar el inventario seleccionado";
                                       // Set while the tip is worked out during an edit, a new
                                       // count included. The tip thus goes from the selected
                                       // count, through reverting, to the current count once the
                                       // form is back in Browse mode.
                                       if (editing())
                                           modifiedOnce_ = true;
                                       return tip;
                                   },
                               .icon = "x-circle"}),
                bar(Command::Search, {"cmdBuscar", [this] { buscar(); }, "Buscar inventarios digitados", Qt::Key_F3}),
                bar(Command::Delete,
                    {"cmdBorrar", [this] { entry_->borrar(); }, "Borrar inventarios digitados", Qt::Key_F8}),
                bar(Command::Print,
                    {"cmdImprimir", [this] { entry_->imprimir(); }, "Imprimir inventarios", Qt::CTRL | Qt::Key_P}),
                bar(Command::Process, {"cmdProcesar", [this] { entry_->procesar(); },
                                       "Actualiza inventarios y genera el asiento contable respectivo", Qt::Key_F9}),
                bar(Command::Import, {.name = "btnImportar",
                                      .action = [this] { entry_->importar(); },
                                      .tip = "Para ver formato presione ayuda ",
                                      .key = Qt::CTRL | Qt::Key_I,
                                      .icon = "file-earmark-arrow-down"}),
                comando("cmbAyudaImpor", {}, [this] { session.user.tell(entry_->importHelp()); })
                    .icon("question-circle")
                    .tip("Ayuda")
                    .key(Qt::Key_F1)
                    .skipsValidation(),
                bar.exit("Salir del formulario actual")}};
}

void CountForm::nuevo() {
    // Read before the call, as entry_->nuevo() can change the mode. Browse to New goes to the
    // date; a save, or a start that did not lead to New, goes back to the button.
    const bool starting = entry_->mode() == CountMode::Browse;
    entry_->nuevo();
    focus(starting && entry_->mode() == CountMode::New ? "dfechacrea" : "cmdNuevo");
}

void CountForm::buscar() {
    // startSearch() may change the entry, so the window is refreshed before the lookup opens. A
    // cancelled lookup loads nothing, but what startSearch() did stays.
    const Lookup lookup = entry_->startSearch();
    refresh();
    if (const std::optional<Row> row = lookUp(workspace, lookup))
        entry_->load(row->integer("nconfisico"));
}

void CountForm::searchSupplier() {
    if (const std::optional<Row> row = lookUp(workspace, countSupplierLookup()))
        entry_->enterSupplier(row->text("ccodprovee"));
}

void CountForm::searchProduct() {
    // Fills the selection's product filter, not the product being counted, although the lookup's
    // column is called cnumproduc.
    if (const std::optional<Row> row = lookUp(workspace, countProductLookup()))
        entry_->enterSelectedProduct(row->text("cnumproduc"));
}

void CountForm::showLines() {
    Grid& grid = control<Grid>("grddetalles");
    // The table is set again when its contents differ, so that a refresh which changes nothing
    // does not rebuild the grid or disturb its current row.
    if (Table rows = shownRows(*entry_); rows != grid.rows())
        grid.setRows(std::move(rows));
    const std::vector<qsizetype> shown = entry_->shown();
    if (const std::optional<qsizetype> current = entry_->current()) {
        const auto at = std::ranges::find(shown, *current);
        if (at != shown.end() && qsizetype(at - shown.begin()) != grid.currentRow())
            grid.setCurrentRow(at - shown.begin());
    }
}

void CountForm::showLocations() {
    // A refresh can come before the deferred list has been built.
    if (!locations_)
        return;
    QStringList listed;
    for (int row = 0; row < locations_->count(); ++row)
        listed += locations_->item(row)->text();
    if (const QStringList locations = entry_->locations(); locations != listed) {
        // Refilling drops the user's selection along with the old items, which is why it is done
        // when the names or their order differ and not on each refresh.
        locations_->clear();
        locations_->addItems(locations);
    }
}

// Shows the shelves with none ticked and waits for the answer. Accepting gives the ticked names in
// the order received; cancelling gives an empty list, the same as accepting with no tick, so the
// caller cannot tell the two apart. Earlier ticks are not remembered between calls.
QStringList infpstante(Workspace& workspace, const QStringList& shelves) {
    Form form(workspace, "infpstante", "Estantes");
    auto* list = new QListWidget;
    list->setObjectName("lstEstantes");
    for (const QString& shelf : shelves) {
        auto* item = new QListWidgetItem(shelf, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone draws no check box; the item needs a check state as well.
        item->setCheckState(Qt::Unchecked);
    }
    // The accept action fills this through a reference, so it has to outlive showModal().
    QStringList chosen;
    form.setBody(Down{Group("Estantes a contar", Down{Item(list)}),
                      Buttons{comando("cmdAceptar", "&Aceptar",
                                      [&](Form& dialog) {
                                          for (int row = 0; row < list->count(); ++row) {
                                              if (list->item(row)->checkState() == Qt::Checked)
                                                  chosen += list->item(row)->text();
                                          }
                                          dialog.accept();
                                      })
                                  .primary(),
                              cancelar()}});
    return form.showModal() ? chosen : QStringList();
}

} // namespace nivar
