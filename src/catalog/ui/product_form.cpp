/*
 * Builds the product maintenance screen and keeps its rules from opening to closing. The
 * constructor gives the base form a description whose callbacks lead back into this class:
 * entering a mode decides who may edit the profit, a save runs the checks and then the pricing,
 * and showing a product refills grids, totals, photo and unit sale. The switches and lists are
 * loaded before that description is made, and the page builders read them from the form. Reads
 * behind the grids run under tolerate into tables that start empty, so a failed one does not leave
 * the previous product's rows on screen.
 */
#include "catalog/ui/product_form.h"
#include "core/session.h"

#include "catalog/ui/catalog_forms.h"
#include "core/errors.h"
#include "forms/grid.h"

#include <QPixmap>

namespace nivar {
namespace {

/// Installations whose product form, opened on a product it cannot find, filters on that code.
NIVAR_QUIRK(opensFilteredOnMissingProduct, "0489");

// Installations where a new product starts with its external codes switched off: startMode writes
// "N" to `cuticodiex` there.
NIVAR_QUIRK(asksExternalCodes, "0489", "0441");

/// Tells what a disabled profit means when its label is double-clicked.
class ProfitExplanation : public QObject {
public:
    // The form is also the QObject parent, so Qt deletes the filter together with the form that
    // form_ refers to.
    ProfitExplanation(Form& form) : QObject(&form), form_(form) {}

    // Watches the label and not the field, since Qt sends no mouse events to a disabled widget.
    // The event is handed on afterwards, and the label still handles it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick && !form_["nmtoutilid"].isEditable())
            form_.session.user.tell({"Cuando el producto es en consignación y hay una utilidad mayor a cero al "
                                     "facturar se genera una cuenta por pagar por el costo del producto y la "
                                     "diferencia va  a ingresos por ventas, cuando la utilidad es cero y el producto "
                                     "es en consignación se enviará el total de la venta a la cuenta por pagar.",
                                     Icon::Information, form_.windowTitle()});
        return QObject::eventFilter(watched, event);
    }

private:
    Form& form_;
};

/// The product's status, by its code.
QString statusName(const Table& statuses, const Value& code) {
    // A code that is not in the table gives a null row, which becomes an empty name.
    const Row* status = statuses.find("cestatuspr", code);
    return status ? status->text("cnombresta") : QString();
}

} // namespace

// The header declares switches before lists, and C++ initialises members in that order. The lists
// are built from the switches, so swapping the two declarations would read switches before they
// exist.
ProductForm::ProductForm(Workspace& workspace)
    : MaintenanceForm(workspace, "infpproduc", "Productos"), switches(productSwitches(session)),
      lists(productLists(session, switches)) {
    // Outside the suite the form logs its own opening. closing() tests the same flag, writes the
    // matching Close entry and clears the detail set here, so the two must change together.
    if (!session.mirvol) {
        session.values().vpbc_detaaplica = "Productos";
        pro_bitacora(session, {}, AuditAction::Open, objectName());
    }
    // The page builders receive the form while its constructor is still running. They can count on
    // switches and lists, which are ready by now, but what they do with field values belongs in
    // actions and conditions that run later.
    describe({
        .tabla = "inproducto",
        .body = Down{productIdentity(*this),
                     Tabs{productGeneralPage(*this), productPricePage(*this), productStockPage(*this),
                          productCharacteristicsPage(*this), productRentalsPage(*this), productParametersPage(*this),
                          productOperationTypesPage(*this)}},
        .mensaje_dups = "Ya existe un producto con el código seleccionado",
        .ofocnuevo = "cnumproduc",
        .ofocmodif = "cnomproduc",
        .lookup = productLookup(session),
        .imprimir = [this](Form&) { printProducts(session, switches.cabys); },
        .shown = [this](Form&) { showGrids(); },
        .enable_nuevo = [this](Form&) { startProduct(); },
        .enable_modif = [this](Form&) { startMode(Mode::Modify); },
        .valid_salvar = [this](MaintenanceForm&, Row&) { check(); },
        .presalvar =
            [this](MaintenanceForm&, Row& product) {
                // The refusal comes first, so a profit that may not be changed never reaches
                // met_utiventas. That call is for existing products and takes the profit and price
                // from the form, not from the row being saved.
                refuseIfProfitNoLongerAdministrators();
                if (!isNew())
                    met_utiventas(session, product.text("cnumproduc"), (*this)["nmtoutilid"].number(),
                                  (*this)["nprecioven"].number());
            },
        .postsalvar =
            [this](MaintenanceForm&, Row& product) {
                // The saved row is copied and completed with the four loose-unit values as the
                // form holds them. These fields may be absent, hence findField; an absent one
                // leaves the copy's column untouched.
                Row complete = product;
                for (const char* unit : {"ncantxempa", "nprecioxun", "nprecosxun", "cpervenxun"}) {
                    if (Field* field = findField(unit))
                        complete.set(unit, field->value());
                }
                completeProductSave(session, switches, complete, tickedOperationTypes(*this));
            },
        .validborrar =
            [this](MaintenanceForm&, Row& product) {
                // The stock tested is the quantity on the form at that moment.
                refuseIfProductCannotGo(session, product.text("cnumproduc"), (*this)["nexistenci"].number());
            },
        .deleting = [this](MaintenanceForm&, Row& product) { deleteProductRows(session, product.text("cnumproduc")); },
    });
    explainProfit();
}

// Must run after describe, because the field and its label come from the pages described there. A
// field without a label gets no filter.
void ProductForm::explainProfit() {
    if (QLabel* label = (*this)["nmtoutilid"].label())
        label->installEventFilter(new ProfitExplanation(*this));
}

bool ProductForm::at(const Quirk& codes) const {
    return session.mirvol ? session.startsAs(codes) : session.fnc_eselcliente(codes);
}

Condition ProductForm::shownAt(const Quirk& codes) const {
    return when(at(codes));
}

// The answer is captured by value, so a condition made here stays fixed for the life of the page,
// unlike the conditions that read the form each time.
Condition ProductForm::when(bool shown) {
    return [shown] { return shown; };
}

void ProductForm::openOn(const QString& cnumproduc) {
    // The code is passed through productCode first, so that the search and the filter below use
    // the same form of it.
    const QString code = productCode(session, cnumproduc);
    // The move is tried first; the filter is set only when it fails and the installation asks for
    // it.
    if (!goTo({{"cnumproduc", code}}) && at(opensFilteredOnMissingProduct))
        setFilter(Sql("cnumproduc = :code", {{"code", code}}));
}

void ProductForm::priceFollowsProfit() {
    // A negative profit is raised to zero before pricing, so -5 is priced as 0. The order matters:
    // values() below must already hold the corrected profit.
    if ((*this)["nmtoutilid"].number() < 0)
        (*this)["nmtoutilid"].set(0);
    (*this)["nprecioven"].set(priceFromProfit(values()));
    prp_opcion = "1";
}

void ProductForm::profitFollowsPrice() {
    // The profit is measured over `npreciorea` when `cpreciorea` is yes, and over `npreciouni`
    // otherwise.
    const bool replacement = (*this)["cpreciorea"].yes();
    const QString baseField = replacement ? "npreciorea" : "npreciouni";
    // Set before the calculation, so the direction stays "2" even when the price is refused.
    prp_opcion = "2";
    try {
        (*this)["nmtoutilid"].set(
            profitOverBase(replacement, (*this)[baseField].number(), (*this)["nprecioven"].number()));
    } catch (const Refusal&) {
        // A refused calculation leaves neither amount behind: both go to zero and the cursor moves
        // to the base that has to be mended. The refusal is then thrown on, so the caller still
        // learns of it.
        setValues({{"nprecioven", 0}, {"nmtoutilid", 0}});
        focus(baseField);
        throw;
    }
}

void ProductForm::showGrids() {
    const QString code = (*this)["cnumproduc"].text();
    // Without a current row the three tables stay empty, and setting them below clears the grids.
    const bool shown = row().has_value();
    Table prices, stock, layers;
    if (shown) {
        // Each read is tolerated on its own, so a failure in one leaves only its own grid empty.
        tolerate(session, [&] { prices = listPricesOf(session, code); });
        tolerate(session, [&] { stock = stockOf(session, code, switches.byUnits); });
        // No cost layers are read for a product valued with "P", and its layer grid is emptied.
        if ((*this)["ctipvaluac"].text() != "P")
            tolerate(session, [&] { layers = costLayersOf(session, code); });
    }
    control<Grid>("grdPrecios").setRows(prices);
    showStock(stock);
    control<Grid>("grdValProdu").setRows(layers);
    // The consigned total is a part of the full one: with 3 units in a plain row and 4 in a
    // consigned row, the totals are 7 and 4. When there are no rows to add, the field is left
    // blank instead of showing zero.
    const Table consigned = stock.filtered([](const Row& row) { return row.yes("cmanconsig"); });
    (*this)["ntotexistencia"].set(stock.empty() ? Value("") : Value(stock.sum("nexistenci")));
    (*this)["ntotconsignado"].set(consigned.empty() ? Value("") : Value(consigned.sum("nexistenci")));
    (*this)["txtncanunisue"].set(stock.sum("ncanunisue"));
    Table types;
    // Read even when no product is shown, unlike the tables above.
    tolerate(session, [&] { types = operationTypesOf(session, shown ? code : QString()); });
    control<Grid>("grdOperacione").setRows(types);
    showPhoto((*this)["crutafoto"].text().trimmed());
    if (switches.byUnits)
        showUnitSale(code);
}

void ProductForm::showPhoto(const QString& path) {
    (*this)["lblfoto"].set(path);
    // The label is found by the object name that productIdentity gives it, so both names must stay
    // equal.
    auto& image = control<QLabel>("ImgAsociado");
    const QPixmap picture(path);
    // An empty path or an unreadable file gives a null pixmap, and the label is cleared so that
    // the last product's photo does not remain. Otherwise the picture is fitted inside the label
    // in proportion: in a 96 by 96 label, 400 by 200 becomes 96 by 48.
    image.setPixmap(picture.isNull() ? QPixmap() : picture.scaled(image.size(), Qt::KeepAspectRatio));
}

void ProductForm::showStock(const Table& stock) {
    // A product sold by loose units keeps its stock in packages.
    const bool packages = switches.byUnits && !stock.empty() && stock.front().optional("cpervenxun").yes();
    // The columns are set on each call because one grid serves both kinds of product, and the
    // previous one may have left the other layout. A product without stock rows gets the plain
    // layout.
    auto& grid = control<Grid>("grdExist");
    if (packages)
        grid.setColumns({{"cdesbodega", "Bod.", 250},
                         {"ccodbodega", "ID Bodega", 90},
                         {"nexistenci", "Exist. Paq.", 140, "9,999,999,999"},
                         {"clote", "Lote", 120}});
    else
        grid.setColumns({{"ccodbodega", "ID Bodega", 90},
                         {"cdesbodega", "Bodega", 250},
                         {"nexistenci", "Existencia", 140, "9,999,999,999.9999"},
                         {"clote", "Lote", 120}});
    grid.setRows(stock);
    (*this)["ntotexistencia"].setLabel(packages ? "Existencia total paquetes:" : "Existencia total:");
    (*this)["txtncanunisue"].setShown(packages);
    // Movements are typed in the same unit as the stock: whole numbers for packages, two decimals
    // otherwise.
    for (const char* quantity : {"ncantentra", "ncantsalid"})
        (*this)[quantity].setMask(packages ? "999,999,999" : "999,999,999.99");
    control<QLabel>("lblcantidad").setText(packages ? "Cant. Paq." : "Cantidad");
}

void ProductForm::showUnitSale(const QString& code) {
    // Starts from the values for no product, so that a failed read below shows those and not the
    // previous product's.
    Row sale = unitSaleOf(session, {});
    tolerate(session, [&] { sale = unitSaleOf(session, code); });
    for (const char* column : {"cpervenxun", "ncantxempa", "nprecioxun", "nprecosxun"})
        (*this)[column].set(sale.optional(column));
}

void ProductForm::startMode(Mode mode) {
    QString kind;
    // The result of the read is kept because a failure must not be taken for a user who is not an
    // administrator: profitEditable then keeps the value it had, which is false on a form just
    // opened.
    const bool read = tolerate(session, [&] {
        kind = session.db
                   .orSay({"Se produjo una inconsistencia al consultar el tipo de usuario.", Icon::Stop,
                           "Mensaje del sistema."})
                   .value("select ctipusario from geadminusu where ccodigousu = :user",
                          {{"user", session.vpbc_codusuario}})
                   .text();
    });
    // The profit is open on a new product, at an installation without the restriction, or to a
    // user of type "A". Where the restriction holds, a user of type "B" who modifies a product
    // finds it closed. The type is trimmed, so padding does not spoil the comparison.
    if (read)
        profitEditable = mode == Mode::New || !at(profitForAdministrators) || kind.trimmed() == "A";
    if (at(asksExternalCodes) && mode == Mode::New)
        (*this)["cuticodiex"].set("N");
}

void ProductForm::refuseIfProfitNoLongerAdministrators() {
    // The edit opened the profit by the administrator's flag as it began; the flag is read again as the change is
    // written, inside the save's transaction.
    if (isNew() || !at(profitForAdministrators) || !profitEditable || !row() ||
        (*this)["nmtoutilid"].number() == row()->optional("nmtoutilid").number())
        return;
    // Reached only when a restricted profit differs from the one in the current row, so saving
    // other changes needs no second look at the user.
    refuseIf(!administratorNow(session),
             {"Sólo puede ser modificado por administradores del Sistema", Icon::Stop, windowTitle()}, "nmtoutilid");
}

// The mode is started first, then the fields get their defaults, mostly the first row of each
// list.
void ProductForm::startProduct() {
    startMode(Mode::New);
    (*this)["ccodprovee"].set("");
    (*this)["ccateprodu"].enter(lists.categories.front()["ccateprodu"]);
    // The general page builds this field only at some installations, so it is looked up instead of
    // indexed, and an empty list leaves it alone.
    if (Field* type = findField("ccidcatego"); type && !lists.categoryTypes.empty())
        type->set(lists.categoryTypes.front()["ccidcatego"]);
    (*this)["cunimedida"].set(lists.units.front()["cunimedida"]);
    (*this)["cmaneexist"].set("S");
    // The line and tariff fields are built under these same switches; the guards here must match
    // the ones in the general page.
    if (switches.defaultLine)
        (*this)["cidlinea"].set("");
    if (switches.tariff)
        (*this)["ccodtarimp"].set("");
    if (Field* activity = findField("ccodacteco"))
        activity->set("");
    (*this)["ctipvaluac"].set(lists.defaultValuation.isEmpty() ? lists.valuations.front()["code"]
                                                               : Value(lists.defaultValuation));
    (*this)["cestadoalq"].set("D");
    (*this)["dfechaprod"].set(session.workDate());
    (*this)["dfechamant"].set(session.workDate());
    // Clears what the product shown before left in the grids. The totals become zero here, whereas
    // showGrids leaves them blank for a product without stock.
    control<Grid>("grdExist").setRows({});
    control<Grid>("grdValProdu").setRows({});
    (*this)["ntotexistencia"].set(Decimal());
    (*this)["ntotconsignado"].set(Decimal());
}

void ProductForm::closing() {
    if (session.mirvol)
        return;
    // The entry is written before the detail is cleared, while the session still names this form's
    // detail.
    pro_bitacora(session, {}, AuditAction::Close, objectName());
    session.values().vpbc_detaaplica.clear();
}

ProductSave ProductForm::saveContext() const {
    // A field the installation does not have gives an empty name here, where indexing the form
    // would assume that it exists.
    const Field* tariff = findField("ccodtarimp");
    return {.isNew = isNew(),
            .stock = (*this)["nexistenci"].number(),
            .tariffName = tariff ? tariff->caption() : QString(),
            .statusName =
                findField("cestatuspr") ? statusName(lists.statuses, (*this)["cestatuspr"].value()) : QString()};
}

void ProductForm::check() {
    // The checks read what the form shows, hidden fields included.
    const Row shown = values();
    // The checks come before any pricing, so a refused product leaves the prices on the form as
    // typed. Both steps work on the same snapshot of values.
    checkProduct(session, switches, shown, saveContext());
    price(shown);
}

void ProductForm::price(const Row& product) {
    // A new product takes the first currency of the list unless the installation keeps the chosen
    // one; an existing product keeps its own.
    if (isNew() && !at(keepsChosenCurrency) && !lists.currencies.empty())
        (*this)["ccodmoneda"].set(lists.currencies.front()["ccodmoneda"]);
    (*this)["crutafoto"].set((*this)["lblfoto"].text().trimmed());
    (*this)["crutapdf"].set((*this)["crutapdf"].text().trimmed());
    // When the category sets the pricing, its profit and price replace the typed ones just before
    // the save; with no result the typed ones stand.
    if (const auto pricing = categoryPricing(session, product, isNew())) {
        (*this)["nmtoutilid"].set(pricing->first);
        (*this)["nprecioven"].set(pricing->second);
    }
}

FormEntry productForm() {
    return formEntry<ProductForm>("infpproduc");
}

Form* openProductForm(Workspace& workspace, const QString& cnumproduc) {
    // The cast gives null when doform returns no form or one of another type. Nothing is moved
    // then, and the caller receives that null.
    auto* form = dynamic_cast<ProductForm*>(workspace.doform("infpproduc"));
    if (form)
        form->openOn(cnumproduc);
    return form;
}

} // namespace nivar
