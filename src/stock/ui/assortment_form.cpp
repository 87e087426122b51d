/*
 * Lets the user choose a warehouse and list, add, change, remove and print the products it
 * carries. Moving in the paged grid fills the entry fields from its row; outside Browse the grid
 * is disabled, so the row under an entry stays put. The reading and writing go through an
 * Assortment made for the warehouse then chosen, and the writes also hand it the form's right.
 * After a write reload() reads the grid again, with the same stock filter and sort order that
 * print() uses.
 */
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/record_bar.h"
#include "stock/setup/assortment.h"
#include "stock/ui/stock_forms.h"

#include <QHeaderView>

namespace nivar {
namespace {

const QString quantityMask = "9,999,999,999.9999";
// The names tie the grid to the rows read and, where an entry field has the same name, to the
// values that setValues() puts there. sortBy() takes a clicked section as an index into this list,
// so the order here must be the grid's.
const std::vector<GridColumn> columns{{"cnumproduc", "Código", 135},
                                      {"clote", "Lote", 80},
                                      {"cnomproduc", "Nombre", 320},
                                      {"ccateprodu", "Tipo", 50},
                                      {"clocalizac", "Localización", 110},
                                      {"nexistenci", "Existencia", 100, quantityMask},
                                      {"nmaxexiste", "Máximo", 100, quantityMask},
                                      {"nminexiste", "Mínimo", 100, quantityMask}};

/// Which products each warehouse carries.
class AssortmentForm : public Form {
public:
    // The body has to be set before the first reload(), which reads the warehouse and the stock
    // filter from fields that setBody() makes.
    explicit AssortmentForm(Workspace& workspace)
        : Form(workspace, "infpinvent", "Inventario por bodegas"), grid_(new Grid(*this, "grddetalles", columns, 12)) {
        prp_ajustable = false;
        setMode(Mode::Browse);
        const Action reloaded = [this] { reload(); };
        setBody(Down{Across{combos("ccodbodega", "Bodega", choicesOf(Assortment::warehouses(session)))
                                .alwaysEditable()
                                .readOnly()
                                .width(30)
                                .onChange(reloaded),
                            check_si_no("mostrar_existencias", "Mostrar solo productos con existencia")
                                .initially("S")
                                .alwaysEditable()
                                .onChange(reloaded)},
                     etiqueta("Lista de productos asignados a la bodega"), grid_, entryFields(), bulkActions()},
                bar());
        onRefresh([this] { grid_->setEnabled(browsing()); });
        grid_->onMove = [this] { showCurrent(); };
        grid_->horizontalHeader()->setSectionsClickable(true);
        connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { act([&] { sortBy(column); }); });
        reload();
        focus(*grid_);
    }

private:
    bool browsing() const { return mode() == Mode::Browse; }
    // An entry in progress has to be saved or reverted before the form can close.
    bool mayClose() override { return browsing(); }

    // Made anew for each use, so that it follows the warehouse field. With no warehouse chosen it
    // refuses, which stops the caller before it reads or writes anything.
    Assortment assortment() const {
        refuseIf((*this)["ccodbodega"].isEmpty(), {"No ha seleccionado la bodega", Icon::Stop});
        return {session, (*this)["ccodbodega"].text()};
    }

    /// The form's right, which each write reads again: the menu's, the form being none of the suite's.
    PostingRight right(RightKind kind) const { return {objectName(), kind}; }

    // Each button gives its command through a function that looks at the mode, so one button
    // serves two actions: cmdNuevo is Nuevo on Insert while browsing and Guardar on F2 during an
    // entry. The keys of both are listed when the button is added.
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            return browsing()
                       ? BarCommand{"&Nuevo", "plus-circle", "Agregar nuevo", Qt::Key_Insert,
                                    [this] { startEntry(Mode::New); }}
                       : BarCommand{"&Guardar", "check2-circle", "Guardar nuevo", Qt::Key_F2, [this] { save(); }};
        });
        // Escape reverts only during an entry; while browsing it belongs to cmdSalir, which is
        // enabled only then.
        bar->addButton("cmdModificar", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            const char* tip = "Modifica la localización, existencia mínima o máxima del producto seleccionado";
            return browsing()
                       ? BarCommand{"&Modificar", "pencil", tip, Qt::Key_F4, [this] { startEntry(Mode::Modify); }}
                       : BarCommand{"&Revertir", "arrow-counterclockwise", tip, Qt::Key_Escape, [this] { browse(); }};
        });
        bar->addButton("cmdBorrar", {Qt::Key_Delete}, [this] {
            // The current row is tested before its stock is read, as an empty grid has none. A
            // stock of 0.0001 or of -1 disables the button just as a large one does.
            const bool empty = browsing() && grid_->current() && grid_->current()->number("nexistenci") == 0;
            return BarCommand{"&Borrar uno",
                              "trash",
                              "Borra el producto seleccionado si la existencia es cero",
                              Qt::Key_Delete,
                              [this] { removeOne(); },
                              empty};
        });
        bar->addSeparator();
        bar->addButton("cmdImprimir", {Qt::CTRL | Qt::Key_P}, [this] {
            return BarCommand{"Imprimir",           "printer",           "Imprimir inventarios",
                              Qt::CTRL | Qt::Key_P, [this] { print(); }, browsing()};
        });
        bar->addModeBadge();
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir del formulario actual",
                              Qt::Key_Escape, [this] { reject(); }, browsing()};
        });
        return bar;
    }

    // The names match columns of the grid's rows, so that one setValues() call can show a whole
    // row here. Leaving the product code runs checkProduct(), which fills in the rest or refuses
    // the code.
    Item entryFields() {
        return Strip{
            campo("cnumproduc", "Producto")
                .zeroPadded(15)
                .tip("Buscar Producto")
                .onLeave([this] { checkProduct(); })
                .search(lookUpInto("cnumproduc", Assortment::productLookup(session))),
            campo("cnomproduc", "Nombre del producto").readOnly().wide(),
            campo("clocalizac", "Ubicación física").maxLength(30).width(18).mask(Assortment::locationMask(session)),
            numero("nmaxexiste", "Máximo ", quantityMask), numero("nminexiste", "Mínimo", quantityMask)};
    }

    // Loading by category takes two steps: cmdTipos opens the category list, and leaving that list
    // runs addCategory(). The buttons work only while browsing.
    Item bulkActions() {
        const auto button = [this](const char* name, const char* caption, const char* icon, const char* tip,
                                   Action action) {
            return comando(name, caption, action).icon(icon).tip(tip).enabledIf([this] { return browsing(); });
        };
        return Across{combos("categoria", "Tipos de productos", choicesOf(Assortment::categories(session)))
                          .named("ccateprodu")
                          .alwaysEditable()
                          .readOnly()
                          .enabledIf([this] { return choosingCategory_; })
                          .onLeave([this] { addCategory(); }),
                      button("cmdTipos", "&Cargar por tipos", "tags",
                             "Asigna los productos correspondientes a  un tipo de producto a la bodega seleccionada",
                             [this] {
                                 // Set before the focus moves, because the list is enabled only
                                 // while this holds.
                                 choosingCategory_ = true;
                                 focus("ccateprodu");
                                 session.user.notice("Elija el tipo de producto y presione Enter.");
                             }),
                      button("cmdTodos", "C&argar todos", "boxes",
                             "Asigna todos los productos a la bodega seleccionada", [this] { addAll(); }),
                      stretch(),
                      button("cmdBorraTodos", "Borrar &todos", "trash",
                             "Borra todos los productos que tienen existencia igual a cero", [this] { removeAll(); })};
    }

    bool onlyWithStock() const { return (*this)["mostrar_existencias"].yes(); }

    /// A warehouse may carry every product of the company: its rows are read as the user scrolls.
    void reload() {
        // The warehouse, filter and order are captured by value, so pages read later while
        // scrolling continue the same list even if a field has changed since. When assortment()
        // refuses, the grid is not given new rows.
        grid_->setPagedRows([list = assortment(), onlyWithStock = onlyWithStock(),
                             order = orderedBy_](const Row* after, qsizetype count) {
            return list.rows(onlyWithStock, order, after, count);
        });
        grid_->setCurrentRow(0);
        // Outside Browse the fields are not refreshed here; save() leaves that to browse(), once
        // it has put the grid back on its row.
        if (browsing())
            showCurrent();
    }

    // Sorts by the four text columns listed and ignores the other headers: section 2 gives
    // cnomproduc, while section 5, nexistenci, returns at once. The order chosen lasts for later
    // reloads and for printing.
    void sortBy(int column) {
        if (!QStringList{"cnumproduc", "cnomproduc", "ccateprodu", "clocalizac"}.contains(columns[column].column))
            return;
        orderedBy_ = columns[column].column;
        reload();
    }

    void clearEntry() {
        setValues({{"cnumproduc", ""}, {"cnomproduc", ""}, {"clocalizac", ""}, {"nmaxexiste", 0}, {"nminexiste", 0}});
    }
    void showCurrent() { grid_->current() ? setValues(*grid_->current()) : clearEntry(); }

    // The refusal comes before setMode(), so a failed Modify leaves the form browsing. New starts
    // from empty fields, Modify from the row shown; both start at the code, where another product
    // can be typed.
    void startEntry(Mode mode) {
        refuseIf(mode == Mode::Modify && !assortment().find(),
                 {"No existen productos para modificar, utilice Nuevo.", Icon::Stop});
        if (mode == Mode::New)
            clearEntry();
        setMode(mode);
        focus("cnumproduc");
    }

    // Ends an entry, saved or reverted. Showing the grid's row again is what discards the typed
    // values.
    void browse() {
        setMode(Mode::Browse);
        showCurrent();
        focus(*grid_);
    }

    // Checks a typed code against the mode: Modify needs a product that the warehouse carries, New
    // one that exists and is not carried yet. An empty code passes, so the user can leave the
    // field.
    void checkProduct() {
        Field& code = (*this)["cnumproduc"];
        const QString product = code.text();
        if (product.isEmpty())
            return;
        // Emptied first, so that a refusal below leaves no rejected code in the field. On success
        // setValues() puts the code back.
        code.set("");
        // Asked of the assortment and not of the grid, which may have read only some pages or be
        // hiding products without stock.
        const std::optional<Row> carried = assortment().find(product);
        if (mode() == Mode::Modify) {
            refuseIf(!carried, {"El producto no existe en la bodega seleccionada, utilice Nuevo", Icon::Stop});
            return setValues(*carried);
        }
        const std::optional<QString> name = assortment().nameOfStockable(product);
        if (!name) {
            session.user.notice("El producto no existe");
            throw Refusal();
        }
        // Tested after the name, so an unknown code is reported as unknown and not as a duplicate.
        refuseIf(carried.has_value(), {"El producto seleccionado ya existe en la bodega", Icon::Stop});
        setValues({{"cnumproduc", product}, {"cnomproduc", *name}});
    }

    // The field being edited is committed before values() is read, as F2 can be pressed without
    // leaving it. If the write is refused, the mode and the typed values stay for another try.
    void save() {
        commitField();
        const Row typed = values();
        const Placement placement{typed.text("cnumproduc"), typed.text("clocalizac"), typed.number("nminexiste"),
                                  typed.number("nmaxexiste")};
        mode() == Mode::New ? assortment().add(placement, right(RightKind::Insert))
                            : assortment().change(placement, right(RightKind::Modify));
        // reload() goes to the first row, so the position is kept and set again. It is a row
        // number, not a product: after an insertion it may show a neighbour. In an empty grid it
        // may be negative, and is raised to 0.
        const qsizetype position = grid_->currentRow();
        reload();
        grid_->setCurrentRow(std::max<qsizetype>(position, 0));
        browse();
    }

    // Relies on cmdBorrar being enabled only with a current row, which is used here without a
    // test.
    void removeOne() {
        remove("¿Realmente desea eliminar el producto seleccionado?", grid_->current()->text("cnumproduc"),
               "Producto eliminado satisfactoriamente");
    }

    void removeAll() {
        remove(
            "Por medio de esta opción se eliminan todos los productos\nque no poseen existencia en la bodega seleccionada.\n\n"
            "¿Realmente desea eliminarlos?",
            std::nullopt, "Productos eliminados satisfactoriamente");
    }

    // Shared by both removals: a product limits it to that one, and nullopt means all those of the
    // warehouse without stock. Declining changes nothing.
    void remove(const QString& question, const std::optional<QString>& product, const QString& outcome) {
        if (!session.user.confirm(question, "Borrar productos"))
            return;
        session.user.notice("Eliminando productos...");
        assortment().removeEmpty(product, right(RightKind::Delete));
        reload();
        session.user.notice({});
        session.user.inform(outcome);
    }

    // Leaving the list ends the choice whatever the answer, and the list stays disabled until
    // cmdTipos is pressed again.
    void addCategory() {
        choosingCategory_ = false;
        focus(*grid_);
        if (session.user.confirm("¿Realmente desea agregar todos los productos del tipo seleccionado?"))
            assortment().addCategory((*this)["ccateprodu"].text(), right(RightKind::Insert));
        reload();
    }

    // Uses the same call as a single category, with nullopt standing for every one.
    void addAll() {
        if (session.user.confirm("¿Realmente desea agregar todos los productos a la bodega seleccionada?"))
            assortment().addCategory(std::nullopt, right(RightKind::Insert));
        reload();
    }

    // Uses the grid's rows when all its pages have been read; otherwise reads the full list, so
    // that the print does not stop where the scrolling did.
    void print() {
        const Table rows = grid_->complete() ? grid_->rows() : assortment().rows(onlyWithStock(), orderedBy_);
        refuseIf(rows.empty(), {"No existen datos para imprimir", Icon::Stop});
        param_impresion(session,
                        {.layout = "inreinvent", .rows = rows, .filter = "Bodega: " + (*this)["ccodbodega"].caption()});
    }

    Grid* grid_;
    // One of the columns that sortBy() accepts.
    QString orderedBy_ = "cnumproduc";
    // True from cmdTipos until the category list is left.
    bool choosingCategory_ = false;
};

} // namespace

std::unique_ptr<Form> assortmentForm(Workspace& workspace) {
    return std::make_unique<AssortmentForm>(workspace);
}

} // namespace nivar
