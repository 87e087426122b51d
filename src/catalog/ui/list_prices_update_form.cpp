/*
 * Lets the user choose the scope of a list price recalculation and runs it through
 * `updateListPrices`. Two tick boxes narrow the scope in steps: the first enables the category and
 * the second box, and the second enables the product. The product choices depend on the category
 * and are reloaded when it changes or when the first box is ticked. After a successful run the
 * form is cleared for another one.
 */
#include "catalog/list_prices.h"
#include "catalog/ui/catalog_forms.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// `infpactli`: recomputes the list prices of every product, of a category or of one product.
class ListPricesUpdateForm : public Form {
public:
    explicit ListPricesUpdateForm(Workspace& workspace) : Form(workspace, "infpactli", "Actualizar Listas de Precios") {
        // Categories are loaded once, in the constructor, whereas products are queried again for
        // each category.
        const Table categories = session.db.orSay({"Error cargando las categorías de productos", Icon::Stop, "Error"})
                                     .query("select cdesccateg, ccateprodu from incateprod order by ccateprodu");
        // Shared by the category combo and the product tick box, so both follow the first box.
        const Condition byCategory = [](Form& form) { return form["Check_si_no1"].yes(); };
        setBody(Down{
            Fields{
                check_si_no("porcategoria", "Por Categoría")
                    .named("Check_si_no1")
                    .initially("N")
                    .onChange([this](Form&) { categoryTicked(); }),
                combos("cmbtipoprod", "Categoría", choicesOf(categories))
                    .initially("")
                    .enabledIf(byCategory)
                    .onChange([this](Form&) { loadProducts(); }),
                check_si_no("porproducto", "Por Producto").named("Check_si_no2").initially("N").enabledIf(byCategory),
                combos("cmbproducto", "Producto", Choices{}).initially("").enabledIf([](Form& form) {
                    return form["Check_si_no2"].yes();
                })},
            Buttons{comando("cmdProcesa", "Procesar", [this](Form&) { process(); })
                        .icon("gear")
                        .tip("Generar Proceso")
                        .key(Qt::Key_F2)
                        .primary(),
                    cancelar("&Salir").tip("Salir de la Aplicación")}});
        // Has to follow `setBody`, because it looks up fields that the body creates.
        clear();
    }

private:
    // Resets both boxes and the product, but leaves the selected category in place. That does no
    // harm, as `process` reads the category only while its box is ticked.
    void clear() {
        for (const char* box : {"Check_si_no1", "Check_si_no2"})
            (*this)[box].set("N");
        (*this)["cmbproducto"].set("");
    }

    void categoryTicked() {
        // Ticking loads products at once because a category may still be selected from earlier, in
        // which case its own change handler would not run. Unticking also resets the product box,
        // which would otherwise stay ticked while disabled.
        if ((*this)["Check_si_no1"].yes())
            return loadProducts();
        clear();
    }

    void loadProducts() {
        const Table products = session.db.orSay({"Error cargando los productos", Icon::Stop, "Error"})
                                   .query("select cnomproduc, cnumproduc from inproducto where ccateprodu = :category "
                                          "order by cnomproduc",
                                          {{"category", (*this)["cmbtipoprod"].text()}});
        (*this)["cmbproducto"].setChoices(choicesOf(products));
    }

    void process() {
        // The scope starts out unrestricted and is narrowed only by ticked boxes. With the first
        // box alone, just the category is set; with both, category and product are. The product
        // test is nested, so a product is never sent without its category.
        ListPriceScope scope;
        if ((*this)["Check_si_no1"].yes()) {
            scope.category = (*this)["cmbtipoprod"].text();
            if ((*this)["Check_si_no2"].yes())
                scope.product = (*this)["cmbproducto"].text();
        }
        // An exception leaving this call skips the success message and the clearing, so the user's
        // selection is still there for another attempt.
        explaining({"{error}\nError al Actualizar la Lista de Precios", Icon::Stop, "Error"},
                   [&] { updateListPrices(session, scope, listPricesUpdateRight()); });
        session.user.tell(
            {"El proceso se realizado satisfactoriamente", Icon::Information, "Actualización de Listas de Precios"});
        clear();
    }
};

} // namespace

FormEntry listPricesUpdateForm() {
    // The name is the one the constructor passes to `Form`; keep the two the same.
    return formEntry<ListPricesUpdateForm>("infpactli");
}

} // namespace nivar
