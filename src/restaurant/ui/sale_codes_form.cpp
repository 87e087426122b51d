/*
 * Lists the inventory articles with their sale codes and lets one of them be edited, deleted or
 * printed. Moving in the list copies its current row into the fields, while typing or searching an
 * article loads it into the same fields without moving the list. Guardar therefore works on what
 * the fields hold, and Borrar on the list's current row. Both reload the list afterwards, which
 * puts it back in name order on its first row.
 */
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "restaurant/sale_codes.h"
#include "restaurant/ui/restaurant_forms.h"

#include <QHeaderView>

namespace nivar {
namespace {

// The order matters: the header click handler uses the clicked section's number as an index into
// this vector.
const std::vector<GridColumn> columns{{"cnumproduc", "ID Producto", 135},
                                      {"cnomproduc", "Nombre Producto", 320},
                                      {"cidventa", "Código de Venta", 110},
                                      {.column = "nactivo", .title = "Activo?", .width = 60, .check = true}};

/// The sale codes of inventory articles, `fafpcodven`: a list, and the fields of one article below it. It has no
/// modes: each button acts at once.
class SaleCodesForm : public Form {
public:
    explicit SaleCodesForm(Workspace& workspace)
        : Form(workspace, "fafpcodven", "Códigos de Venta de Artículos"),
          grid_(new Grid(*this, "grdProductos", columns, 12)) {
        prp_ajustable = false;
        const auto editable = [](FieldSpec spec) { return spec.unbound().alwaysEditable(); };
        setBody(Down{
            etiqueta("Lista de prdocutos del inventario"), grid_,
            Fields{
                Across{
                    editable(campo("cnumproduc", "ID Producto"))
                        .zeroPadded(15)
                        .width(18)
                        .onLeave([this] { showArticle((*this)["cnumproduc"].text()); })
                        .search([this] { searchArticle(); }),
                    comando("cmdbuscar", "...", [this] { searchArticle(); }).tip("Buscar Productos").skipsValidation()},
                campo("cnomproduc", "Nombre del Producto").unbound().readOnly().wide(),
                editable(campo("cidventa", "Código de Venta")).maxLength(4).upperCase().onChange([this] {
                    keepLettersAndDigits();
                }),
                editable(check_si_no("nactivo", "Activo", 1, 0)).initially(0),
                editable(numero("txtnindiccdve", "Índice de Receta", "999")).initially(0)},
            Buttons{comando("cmdguardar", "Guardar", [this] { save(); }).icon("check2-circle").key(Qt::Key_F2),
                    comando("cmdborrar", "Borrar", [this] { remove(); }).icon("trash"),
                    comando("cmdimprimir", "Imprimir", [this] { print(); }).icon("printer").key(Qt::CTRL | Qt::Key_P),
                    cancelar("Salir de la Aplicación")}});
        grid_->onMove = [this] { copyCurrent(); };
        // Qt headers emit sectionClicked only while their sections are clickable, so sorting
        // depends on this call.
        grid_->horizontalHeader()->setSectionsClickable(true);
        connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
            // The three text columns sort the list and the check column does not. The order handed
            // to the query is a column name from the constant list above, not text from the user.
            if (column < 3)
                act([&] { reload(columns[column].column); });
        });
        reload();
    }

private:
    void reload(const QString& order = "cnomproduc") {
        grid_->setRows(articleSaleCodes(session, order));
        // An empty list gets row -1, meaning no current row, and copyCurrent() then blanks the
        // fields.
        grid_->setCurrentRow(grid_->rows().empty() ? -1 : 0);
        // Called directly, so the fields are refreshed whether or not setting the row has fired
        // onMove.
        copyCurrent();
    }

    // The recipe index comes from the row although the grid has no column for it, so the query has
    // to keep returning nindiccdve.
    void copyCurrent() {
        const Row* row = grid_->current();
        show(row ? ArticleSaleCode{.cnumproduc = row->text("cnumproduc"),
                                   .cnomproduc = row->text("cnomproduc"),
                                   .cidventa = row->text("cidventa"),
                                   .nactivo = row->integer("nactivo") != 0,
                                   .nindiccdve = int(row->integer("nindiccdve"))}
                 : ArticleSaleCode{});
    }

    void show(const ArticleSaleCode& article) {
        (*this)["cnumproduc"].set(article.cnumproduc);
        (*this)["cnomproduc"].set(article.cnomproduc);
        (*this)["cidventa"].set(article.cidventa);
        (*this)["nactivo"].set(article.nactivo ? 1 : 0);
        (*this)["txtnindiccdve"].set(article.nindiccdve);
    }

    // "A-1/" becomes "A1". The test is Unicode's, so accented letters and Ñ are kept. The field is
    // written back only when something was removed, which keeps this change handler from setting
    // it again without need.
    void keepLettersAndDigits() {
        QString code = (*this)["cidventa"].text();
        code.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
        if (code != (*this)["cidventa"].text())
            (*this)["cidventa"].set(code);
    }

    void showArticle(const QString& typed) {
        if (typed.trimmed().isEmpty()) {
            show({.cnumproduc = ""});
            return;
        }
        // Read from the database rather than from the list, so the fields may show another article
        // than the highlighted row.
        show(loadArticleSaleCode(session, typed));
    }

    void searchArticle() {
        const Lookup products{.title = "Buscar Productos",
                              .source = "inproducto",
                              .columns = {{"cnumproduc", "Código", 120}, {"cnomproduc", "Nombre", 350}}};
        if (const std::optional<Row> picked = lookUp(workspace, products))
            showArticle(picked->text("cnumproduc"));
    }

    ArticleSaleCode onScreen() const {
        return {.cnumproduc = (*this)["cnumproduc"].text(),
                .cnomproduc = (*this)["cnomproduc"].text(),
                .cidventa = (*this)["cidventa"].text(),
                .nactivo = (*this)["nactivo"].number() != 0,
                .nindiccdve = int((*this)["txtnindiccdve"].number().toInteger())};
    }

    // If the save throws, the reload is skipped and the typed values remain in the fields.
    void save() {
        saveArticleSaleCode(session, onScreen(), menuRight(RightKind::Modify));
        reload();
    }

    void remove() {
        // With no current row an empty code is passed on, and deleteSaleCode decides what to do
        // with it.
        const Row* row = grid_->current();
        deleteSaleCode(session, row ? row->text("cidventa") : QString(), menuRight(RightKind::Delete));
        reload();
    }

    void print() {
        // Prints the rows as the grid holds them, in the order last chosen, without asking the
        // database again.
        printSaleCodes(session, grid_->rows());
        if (!grid_->rows().empty())
            grid_->setCurrentRow(0);
    }

    Grid* grid_;
};

} // namespace

FormEntry saleCodesForm() {
    return formEntry<SaleCodesForm>("fafpcodven");
}

} // namespace nivar
