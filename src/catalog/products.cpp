/*
 * Loads the options and lists of the product form, validates and completes a save, works out
 * prices and profits, and prints or exports the products. `productSwitches` has to run first: its
 * answers decide which lists `productLists` reads, what `checkProduct` demands and what
 * `completeProductSave` writes. A rule that fails ends the operation through `refuseIf`, so the
 * code after such a call relies on the condition being false. Nothing is kept here between calls;
 * the state lives in the database and in the session passed in.
 */
#include "catalog/products.h"
#include "core/output_files.h"
#include "core/session.h"

#include "catalog/categories.h"
#include "core/errors.h"
#include "core/reports.h"
#include "output/workbook.h"

#include <QDir>
#include <QFileInfo>

namespace nivar {
namespace {

using namespace banded;

/// Installations whose products name the credit line they are invoiced to by default.
NIVAR_QUIRK(defaultInvoiceLine, "K001");
/// Installations whose products may carry sub-codes and whose price lists keep the profit as a percentage.
NIVAR_QUIRK(productSubCodes, "0336");
/// Installations whose products must belong to one of the category types.
NIVAR_QUIRK(categoryTypes, "E040", "0341");

// Installations expected to have the column `ccafeteria`; where it is absent the user is told and
// the switch stays off.
NIVAR_QUIRK(hasCafeteria, "0478", "0498");
// Installations that get the `xmlUnits` switch, provided that both unit columns exist.
NIVAR_QUIRK(readsXmlUnits, "0471", "0445");
// Installations where an apostrophe typed in a product code is turned into a hyphen.
NIVAR_QUIRK(turnsApostrophes, "0285");
/// Installations whose product lookup also lists each product's brand and model.
NIVAR_QUIRK(searchesBrand, "E002");

/// A list read for the form, after an entry that stands for none, when one is given.
Table listOf(Session& session, const QString& select, const std::optional<Values>& none = {},
             const Message& failure = {"{error}", Icon::Stop}) {
    // The entry for none is added even when the query finds no rows, so a list that is later
    // refused for being empty must be read without one, as the units and the categories are.
    const Table rows = session.db.orSay(failure).query(select);
    if (!none)
        return rows;
    Table list;
    list.append(Row(*none));
    list.append(rows);
    return list;
}

/// The four lists of the page "Otros Parámetros": "No definido" only when the table has rows.
Table statusList(Session& session, const QString& table, const QString& code, const Message& failure) {
    // The names go into the SQL text because identifiers cannot be bound as parameters; the
    // callers pass literals. No entry for none is handed to `listOf`, so that an empty table can
    // still be recognised below.
    const Table rows =
        listOf(session, "select cdescripci, " + code + " from " + table + " order by " + code, {}, failure);
    if (rows.empty())
        return rows;
    Table list;
    list.append(Row({{"cdescripci", "No definido"}, {code, ""}}));
    list.append(rows);
    return list;
}

bool has(Session& session, const QString& table, const QString& column) {
    return session.catalogue.fnc_existecampotabla(table, column);
}

// Builds either variant of the products' listing. Its name and column names must match what
// `printProducts` sends under the same flag.
Layout listing(bool withCabys) {
    std::vector<Column> columns{column("cnumproduc", "Código"),       column("cnomproduc", "Nombre"),
                                column("cdesccateg", "Categoría"),    amount("npreciouni", "Costo"),
                                quantity("nexistenci", "Existencia"), quantity("nminexiste", "Mínimo"),
                                quantity("nmaxexiste", "Máximo"),     column("clocalizac", "Localización")};
    if (withCabys)
        columns.insert(columns.begin() + 1, column("ccodihacie", "CABYS"));
    return {.names = {withCabys ? "inreproduu" : "inreproduc"},
            .title = "Productos",
            .paper = landscape,
            .columns = columns,
            .footer = {rule(), paragraph("Productos: {count}").muted()}};
}
} // namespace

// Combines three sources: the installation's code, the columns and procedures that the database
// has, and the parameter tables. A switch whose conditions are not reached keeps the default of
// `ProductSwitches`.
ProductSwitches productSwitches(Session& session) {
    Catalogue& catalogue = session.catalogue;
    ProductSwitches switches;
    // A missing column does not stop the form: the user gets the notice and the remaining switches
    // are still worked out.
    if (session.fnc_eselcliente(hasCafeteria)) {
        switches.cafeteria = has(session, "inproducto", "ccafeteria");
        if (!switches.cafeteria)
            session.user.tell(
                {"Debe correr scripts para crear el campo ccafeteria. Favor contactar a Dornel Tecnología"});
    }
    // The function is looked up before it is selected from, since a database without it would fail
    // the query. An answer other than exactly "S" leaves selling by units off.
    if (catalogue.fnc_existefnc("Fun_Gen_GetcPerVenxUn"))
        switches.byUnits = session.db.value("select * from Fun_Gen_GetcPerVenxUn()").text() == "S";
    switches.shrinkage = has(session, "inproducto", "nporcmerma") &&
                         catalogue.fnc_existeusp("Usp_Sel_Restaurante_GetCostProRecet_Filter");
    switches.defaultLine = session.fnc_eselcliente(defaultInvoiceLine) && has(session, "inproducto", "cidlinea");
    switches.subCodes = session.fnc_eselcliente(productSubCodes) && has(session, "inproducto", "cuticodiex");
    switches.severalCategories =
        has(session, "inproducto", "cusacatpro") && catalogue.fnc_existeusp("USP_Gen_Raziz_CategoxProducto_Filter");
    // The order of the conditions matters here and in the switches below: `&&` stops at a missing
    // column, so the parameter is read only once its column is known to exist.
    if (has(session, "faparametr", "cnuevowsfe") &&
        catalogue.fnc_existecampostabla("inproducto", {"ccodtarimp", "ccodprohac", "ccodacteco"}))
        switches.tariff =
            session.db.orSay("{error}").value("select cnuevowsfe from faparametr").text().trimmed() == "S";
    switches.activity =
        has(session, "faparametr", "cactivacte") && session.db.fun_traevalor("faparametr", {}, "cactivacte").yes();
    switches.cabys =
        has(session, "faparametr", "ccodicabys") && session.db.fun_traevalor("faparametr", {}, "ccodicabys").yes();
    switches.categoryAccount = has(session, "inproducto", "ccuentacat");
    switches.tariffHeading = has(session, "faparamet2", "capliaranc") && has(session, "inproducto", "cpartiaran") &&
                             session.db.fun_traevalor("faparamet2", {}, "capliaranc").yes();
    switches.xmlUnits = catalogue.fnc_existecampostabla("inproducto", {"nunidadori", "nunidadreg"}) &&
                        session.fnc_eselcliente(readsXmlUnits);
    switches.keepsPrice = has(session, "inproducto", "cmanprecve");
    // Both tables' columns and all four procedures are required together, so the feature is not
    // offered where part of it is missing.
    switches.countLocation =
        has(session, "inlocafisi", "cidlocaliz") && has(session, "inprolocbo", "cidlocaliz") &&
        catalogue.fnc_existenusps({"Usp_Sel_Inventarios_ConsecTomaFisica", "Usp_Sel_Inventarios_BodegLocalXProd_Filter",
                                   "Usp_Ins_Inventarios_BodegLocalXProd", "Usp_Del_Inventarios_BodegLocalXProd"});
    switches.cloud = keptFolder(session).cloud;
    return switches;
}

// Reads the form's lists in one go. Units and categories may not be empty, because `checkProduct`
// demands both on every save. Lists that open with "No definido" pair it with an empty code, which
// is how a product says that it has none.
ProductLists productLists(Session& session, const ProductSwitches& switches) {
    ProductLists lists;
    lists.salesStatuses = statusList(session, "inestatusv", "ccodstatve", {"{error}", Icon::Stop});
    lists.purchaseStatuses = statusList(session, "inestatusc", "ccodstatco", {"{error}", Icon::Stop});
    lists.buyers = statusList(session, "inrotcompr", "ccodcompra",
                              stop("Error al consultar la información de Compradores", "Mensaje del Sistema"));
    lists.rotationStatuses = statusList(session, "inestatusr", "ccodstatro",
                                        stop("Error al consultar la información de Rotación", "Mensaje del Sistema"));

    lists.subCategories = listOf(session, "select cdescripci, cidsubdepa from fasubdepar order by cdescripci");
    lists.units = listOf(session, "select cnomunidad, cunimedida from inunidades order by cnomunidad");
    refuseIf(lists.units.empty(), "No existen unidades de medidas definidas");
    lists.suppliers = listOf(session, "select ccompania, ccodprovee from cpprovedor order by ccompania",
                             Values{{"ccompania", "No definido"}, {"ccodprovee", ""}});
    lists.categories = listOf(session, "select cdesccateg, ccateprodu, nporcdescu from incateprod order by cdesccateg");
    refuseIf(lists.categories.empty(), "No estan definidas las categorías de productos");
    lists.currencies = listOf(session, "select cdescmoned, ccodmoneda from comoneda order by cdescmoned");
    lists.operationTypes = listOf(
        session,
        "select cdesoperac, ccodoperac from trtipopera where ctipformul in ('D-154', 'XXXXX') order by ccodoperac",
        Values{{"cdesoperac", "No definido"}, {"ccodoperac", ""}});
    lists.budgetCodes = listOf(session, "select cdescodpre, ccodpresup from incodpresu order by cdescodpre",
                               Values{{"cdescodpre", "No definido"}, {"ccodpresup", ""}});
    // This list is read only under its switch, so it stays as `ProductLists` creates it on the
    // other installations.
    if (switches.defaultLine)
        lists.lines = listOf(session,
                             "select cdelinea, cidlinea from cclineas where cligafactu = 'S' and ccodmoneda = '001' "
                             "order by cdelinea",
                             Values{{"cdelinea", "No definido"}, {"cidlinea", ""}});
    lists.statuses = listOf(session, "select cnombresta, cestatuspr, cpermventa from inestatupr order by cestatuspr");
    lists.categoryTypes = listOf(session, "select cdescripci, ccidcatego from icategprod order by cdescripci");
    // The category types are read everywhere, but an empty table stops the form only on the
    // installations that require one.
    if (session.fnc_eselcliente(categoryTypes))
        refuseIf(lists.categoryTypes.empty(), "No estan definidas las categorías de productos");

    const Message parameters =
        stop("Se produjo una inconsistencia cargando parámetros de inventarios", "Mensaje del Sistema.");
    // "Ultimo Costo" is offered as a valuation only when a row of the inventory parameters enables
    // it; the other three are fixed.
    const bool lastCost = session.db.orSay(parameters).exists("select from inparametr where cultcostco = 'S'");
    lists.valuations = Table({"caption", "code"}, {{"Promedio Ponderado o Móvil", "P"},
                                                   {"Primero que entra primero que sale", "F"},
                                                   {"Último que entra primero que sale", "L"}});
    if (lastCost)
        lists.valuations.add({"Ultimo Costo", "C"});
    // The descending order puts a filled valuation code before a blank one, should the table hold
    // several rows.
    lists.defaultValuation = session.db.orSay(stop(parameters.text + '.', "Mensaje del Sistema."))
                                 .value("select ctipvaluac from inparametr order by ctipvaluac desc")
                                 .text()
                                 .trimmed();
    if (switches.tariff)
        lists.tariffs = taxTariffs(session);
    // Either switch is enough to read the activities, although `checkProduct` demands one only
    // under the activity switch.
    if (switches.tariff || switches.activity)
        lists.activities = economicActivities(session);
    return lists;
}

// Gives a typed code its stored form. The spaces go before the padding, otherwise they would count
// towards the fifteen characters: " 123 " becomes 000000000000123. A longer code is not cut, and
// an empty one becomes fifteen zeros, which `checkProduct` refuses for a new product.
QString productCode(Session& session, QString typed) {
    if (session.fnc_eselcliente(turnsApostrophes))
        typed.replace('\'', '-');
    return typed.trimmed().rightJustified(15, '0');
}

// Looks for the code exactly as passed; it is neither trimmed nor padded here, so it should come
// from `productCode`.
void refuseIfProductExists(Session& session, const QString& cnumproduc) {
    const bool exists =
        session.db.orSay(stop("Se produjo una inconsistencia validando el Código de Producto", "Validar"))
            .has("inproducto", {{"cnumproduc", cnumproduc}});
    refuseIf(exists, {"El Código de Producto ya existe, por favor revisar.", Icon::Warning, "Validar"});
}

// Only the pair of carriage return and line feed is removed, not a lone line feed. Nothing takes
// its place, so the words on both sides are joined.
QString cleanName(QString name) {
    return name.remove("\r\n").remove('\'').remove('"');
}

// Takes the replacement cost as the base where `cpreciorea` says so, and the unit cost otherwise.
// A base of 1000 with a profit of 30 gives 1300. The result is not rounded here.
// `updateListPrices` applies the same formula in SQL, so a change to one belongs in the other.
Decimal priceFromProfit(const Row& product) {
    const Decimal base = product.yes("cpreciorea") ? product.number("npreciorea") : product.number("npreciouni");
    return base * (1 + product.number("nmtoutilid") / 100);
}

// The inverse of `priceFromProfit`: a cost of 1000 and a price of 1300 give 300 / 1000 × 100 = 30.
// It divides by the cost, which therefore must not be zero; `profitOverBase` refuses such a base
// before calling it.
Decimal met_porcutilidad(Decimal cost, Decimal price) {
    return (price - cost) / cost * 100;
}

// `replacement` only chooses which cost the message asks for; the caller passes the matching base.
// A price below the base does not give a negative profit: 1000 and 900 work out as -10, which
// fails the test at the end and answers a default `Decimal`.
Decimal profitOverBase(bool replacement, Decimal base, Decimal price) {
    refuseIf(base <= 0, replacement ? "Para realizar el cálculo del porcentaje de utilidad debe digitar el costo de "
                                      "adquisición."
                                    : "Para realizar el cálculo del porcentaje de utilidad debe digitar el precio de "
                                      "costo.");
    const Decimal profit = met_porcutilidad(base, price);
    return profit > 0 ? profit.rounded(2) : Decimal();
}

// Applies the rules one after another and stops at the first that fails, so their order is the
// order in which the user meets them. `product` holds the edited values, while `save` brings what
// is judged beside them: whether the product is new, its stock, and the names of its status and
// tariff. The last argument of a refusal is the field it concerns.
void checkProduct(Session& session, const ProductSwitches& switches, const Row& product, const ProductSave& save) {
    // In descending order an "S" comes before an "N", so with several parameter rows one "S" is
    // enough to demand the serial number.
    const bool askSerial =
        session.db.orSay(stop("Se produjo una inconsistencia al consultar los parámetros.", "Mensaje del sistema."))
            .value("select creqnumser from inparametr order by creqnumser desc")
            .text() == "S";
    refuseIf(session.fnc_eselcliente(budgetNeedsSubCategory) && product.yes("cproduvent") &&
                 product.text("cidsubdepa").isEmpty(),
             {"Debe seleccionar la subcategoría del producto, para el informe de ventas.", Icon::Information,
              "Mensaje del Sistema"},
             "cidsubdepa");
    // The inactive status is recognised by the start of its name, ignoring case and outer spaces,
    // not by its code. Renaming that status in its table would therefore switch this rule off.
    // Stock of zero or below passes.
    refuseIf(session.fnc_eselcliente(inactiveWithoutStock) &&
                 save.statusName.trimmed().toUpper().startsWith("INACTIVO") && save.stock > 0,
             stop("No se puede inactivar el producto debido a que su existencia no es igual a 0."), "cestatuspr");

    const auto refuse = [](bool condition, const char* text, const char* field) { refuseIf(condition, text, field); };
    // Limits are missing only when both are zero on a product that manages stock: a minimum of 0
    // with a maximum of 10 is accepted.
    const bool noLimits =
        product.yes("cmaneexist") && product.number("nminexiste") == 0 && product.number("nmaxexiste") == 0;
    // The profit matters only for products priced per list; for them zero is refused as well as a
    // negative figure.
    const bool badProfit = product.yes("cvariaprec") && product.number("nmtoutilid") <= 0;
    if (save.isNew) {
        // Fifteen zeros are what `productCode` makes of an empty field, so they count as no code.
        // The width here must follow the padding there.
        refuse(product.text("cnumproduc").isEmpty() || product.text("cnumproduc") == QString(15, '0'),
               "Debe incluir el código del producto", "cnumproduc");
        refuse(product.text("cnomproduc").isEmpty(), "Debe incluir la descripción del producto", "cnomproduc");
        refuse(product.text("ccateprodu").isEmpty(), "Debe incluir la categoría de producto", "ccateprodu");
        refuse(product.text("cunimedida").isEmpty(), "Debe incluir la unidad del producto", "cunimedida");
        refuse(product.number("npreciouni") < 0, "El precio unitario es incorrecto", "npreciouni");
        refuse(product.number("nexistenci") < 0, "La existencia es incorrecta", "nexistenci");
        refuse(badProfit, "La utilidad es incorrecta", "nmtoutilid");
        refuse(noLimits, "Los límites de existencia son incorrectos", "nmaxexiste");
        refuse(product.text("ctipvaluac").trimmed().isEmpty(), "El tipo de valuación de inventariso es incorrecto",
               "ctipvaluac");
    } else {
        refuse(product.text("cnomproduc").isEmpty(), "Debe incluir la descripción del producto", "cnomproduc");
        refuse(product.text("ccateprodu").isEmpty(), "Debe incluir la categoría de producto", "ccateprodu");
        refuse(product.text("cunimedida").isEmpty(), "Debe incluir la unidad del producto", "cunimedida");
        refuse(product.number("nmaxexiste") < product.number("nminexiste"),
               "El máximo en existencia debe ser mayor al mínimo", "nmaxexiste");
        refuse(badProfit, "La utilidad es incorrecta", "nmtoutilid");
        refuse(noLimits, "Los límites de existencia son incorrectos", "nmaxexiste");
    }
    refuseIf(askSerial && product.text("cnumeserie").isEmpty(),
             {"Debe definir el Número de Serie.", Icon::Warning, "Mensaje del sistema."}, "cnumeserie");

    if (switches.tariff) {
        refuseIf(product.text("ccodtarimp").isEmpty(), "Debe seleccionar la tarifa de impuesto", "ccodtarimp");
        // The question comes after the check above because it names the tariff. It is asked for
        // new and stored products alike, and a "no" ends the save with an empty message.
        refuseIf(!session.user.confirm("Estimado usuario se definió la tarifa " + save.tariffName.trimmed() +
                                       " al producto " + product.text("cnomproduc").trimmed() +
                                       "\n\n¿Desea guardar los cambios?"),
                 Message());
    }
    if (switches.activity)
        refuseIf(product.text("ccodacteco").isEmpty(), "Debe seleccionar la actividad económica", "ccodacteco");
    // The remaining rule compares with what is already stored, which a new product does not have.
    if (save.isNew)
        return;

    // A unit may change while stock is held in the old one only where it is spread over several rows, and always
    // with a new CABYS code.
    const QString code = product.text("cnumproduc");
    const Message control = stop("Se produjo una inconsistencia recuperando las existencias", "Control");
    const bool otherUnit =
        explaining(control, [&] { return holdsStockInOtherUnit(session, code, product.text("cunimedida")); });
    const QString storedCabys =
        session.db.value("select ccodprohac from inproducto where cnumproduc = :code", {{"code", code}}).text();
    const QString cabys = product.optional("ccodprohac").text();
    // A CABYS code that has been cleared does not count as a new one: the product then still has
    // to pass the test on its stock rows.
    if (!otherUnit || (!cabys.isEmpty() && cabys != storedCabys))
        return;
    // The strict installations lose only the exception for several stock rows. A changed CABYS
    // code has already returned above, so it lets the unit change there too.
    const bool accepted = !session.fnc_eselcliente(strictUnitChange) && met_masdeunabodega(session, code);
    refuseIf(!accepted,
             stop("No  puede cambiar la unidad de medida , primero debe sacar las existencias de la medida anterior de "
                  "cada bodega.",
                  "Control"),
             "cunimedida");
}

// Answers the profit that the category gives the product and the price that follows from it, or
// nothing when the product should keep its own. The installations that keep the product's own
// profit do so for stored products; a new one still starts from its category.
std::optional<std::pair<Decimal, Decimal>> categoryPricing(Session& session, const Row& product, bool isNew) {
    if (!isNew && session.fnc_eselcliente(keepsOwnProfit))
        return std::nullopt;
    const Value profit = session.db
                             .orSay(stop("Se produjo una inconsistencia al consultar la categoría del producto.",
                                         "Mensaje del sistema."))
                             .value("select nporcutil from incateprod where ccateprodu = :category",
                                    {{"category", product.text("ccateprodu")}});
    // A null comes back when the category has no row, so it has to be refused before the figure is
    // read as a number.
    refuseIf(profit.isNull(),
             {"No está definida la categoría del producto.", Icon::Information, "Mensaje del sistema."});
    // A category without a positive profit has no say in the price, which differs from setting the
    // product's profit to zero.
    if (profit.number() <= 0)
        return std::nullopt;
    // The profit is put into a copy, so the caller's row stays as it was. With a category profit
    // of 20 and a base of 500 the answer is the pair 20 and 600.
    Row priced = product;
    priced.set("nmtoutilid", profit.number());
    return std::pair{profit.number(), priceFromProfit(priced)};
}

// Gives the same profit and price to the product's rows in all lists, rounded to two decimals. It
// updates rows that exist and creates none, and does nothing outside the installations that copy
// the price.
void met_utiventas(Session& session, const QString& cnumproduc, Decimal nmtoutilid, Decimal nprecioven) {
    if (!session.fnc_eselcliente(copiesPriceToLists))
        return;
    session.db.run("update inutilprod set nmtoutilid = :profit, nprecioven = :price where cnumproduc = :code",
                   {{"profit", nmtoutilid.rounded(2)}, {"price", nprecioven.rounded(2)}, {"code", cnumproduc}});
}

// Writes what accompanies the product outside its own row: the sale by units, the unit on invoices
// and the allowed operation types. It opens no transaction of its own, so the caller's has to
// cover it for these steps to stand or fall together.
void completeProductSave(Session& session, const ProductSwitches& switches, const Row& product,
                         const QStringList& operationTypes) {
    const QString code = product.text("cnumproduc").trimmed();
    // The units per package are cut to a whole number, so 12.7 is sent as 12, while both prices
    // keep two decimals.
    if (switches.byUnits)
        session.db
            .orSay(stop("Se produjo una inconsistencia al actualizar la cantidad de unidades de empaque del producto.",
                        "Mensaje del sistema."))
            .call("Usp_Ins_Inventario_SalvarProdVtaUn_Filter",
                  {code, product.optional("ncantxempa").number().truncated(),
                   product.optional("nprecioxun").number().rounded(2),
                   product.optional("nprecosxun").number().rounded(2),
                   product.optional("cpervenxun").yes() ? "S" : "N"});
    if (session.fnc_eselcliente(keepsInvoiceUnits) &&
        session.catalogue.fnc_existeusp("Usp_Upd_Facturacion_ActCodUnidad_Filter")) {
        const Table answer =
            session.db
                .orSay(stop("Se produjo una inconsistencia al actualizar la nueva unidad de medida.",
                            "Mensaje del sistema."))
                .call("Usp_Upd_Facturacion_ActCodUnidad_Filter", {code, product.text("cunimedida").trimmed()});
        // The procedure reports failure as a negative number in its first column, not only as a
        // database error. An empty answer counts as success.
        refuseIf(
            !answer.empty() && answer.front().at(0).number() < 0,
            stop("Se produjo una inconsistencia al actualizar la nueva unidad de medida.", "Mensaje del sistema."));
    }
    // The operation types are replaced as a whole: the old rows go first, then the chosen ones are
    // inserted. An empty selection thus leaves the product with none.
    session.db.run("delete from intipopera where cnumproduc = :code", {{"code", code}});
    std::vector<Values> allowed;
    for (const QString& type : operationTypes)
        allowed.push_back({{"cnumproduc", code}, {"ccodoperac", type}});
    if (!allowed.empty())
        session.db.insertAll("intipopera", allowed);
}

// Tells a category that does not exist, which answers nothing, from one whose discount is zero.
std::optional<Decimal> categoryDiscount(Session& session, const QString& ccateprodu) {
    const std::optional<Row> category =
        session.db.row("select nporcdescu from incateprod where ccateprodu = :category", {{"category", ccateprodu}});
    return category ? std::optional(category->number("nporcdescu")) : std::nullopt;
}

// An empty code passes, since a product may go without a family.
void refuseUnknownFamily(Session& session, const QString& ccodfamili) {
    refuseIf(!ccodfamili.isEmpty() && !session.db.has("infamiprod", {{"ccodfamili", ccodfamili}}),
             "No existe este código " + ccodfamili + " en las familias de producto");
}

// Looks for the pair, so a subfamily that exists under another family does not belong. No
// subfamily at all is accepted.
bool subFamilyBelongs(Session& session, const QString& ccodsubfam, const QString& ccodfamili) {
    return ccodsubfam.isEmpty() ||
           session.db.has("insubfampr", {{"ccodsubfam", ccodsubfam}, {"ccodfamili", ccodfamili}});
}

Table priceListsByName(Session& session) {
    return session.db.query("select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli");
}

// The four starting values serve a product without a code yet and one for which the procedure
// finds no row, so the caller gets a row in either case.
Row unitSaleOf(Session& session, const QString& cnumproduc) {
    Row sale{{"cpervenxun", "N"}, {"ncantxempa", 0}, {"nprecioxun", 0}, {"nprecosxun", 0}};
    if (cnumproduc.isEmpty())
        return sale;
    const Table rows = session.db
                           .orSay({"Se produjo una inconsistencia al consultar las unidades de empaque del producto.",
                                   Icon::Information})
                           .call("Usp_Sel_Inventario_GetDetProdVtaUn_Filter", {cnumproduc});
    return rows.empty() ? sale : rows.front();
}

// `units` must not be zero. The share is rounded, so it need not add up to the amount again: 1000
// over 3 units gives 333.33, and three of those make 999.99.
Decimal perUnit(Decimal amount, Decimal units) {
    return (amount / units).rounded(2);
}

// The product's code is part of the join and not of the `where`, so types that the product lacks
// still appear, with `nseleccion` at 0. Moved to the `where`, the condition would drop them.
Table operationTypesOf(Session& session, const QString& cnumproduc) {
    return session.db.orSay({"No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"})
        .query("select case when o.ccodoperac is null then 0 else 1 end as nseleccion, t.ccodoperac, t.cdesoperac "
               "from trtipopera t left join intipopera o on o.ccodoperac = t.ccodoperac and o.cnumproduc = :code "
               "where t.ctipformul = 'D-154' order by t.ccodoperac",
               {{"code", cnumproduc.trimmed()}});
}

// The percentage comes from a different column on some installations, but the alias gives it the
// same name, so readers of the table need not know which.
Table listPricesOf(Session& session, const QString& cnumproduc) {
    const QString percentage = session.fnc_eselcliente(productSubCodes) ? "u.nporcutili" : "u.nmtoutilid";
    return session.db.query("select u.ccodtipcli, l.cnomtipcli, " + percentage +
                                " as nmtoutilid, u.nprecioven from inutilprod u "
                                "join intipclien l on l.ccodtipcli = u.ccodtipcli where u.cnumproduc = :code "
                                "order by u.ccodtipcli",
                            {{"code", cnumproduc}});
}

// With `byUnits` the rows come from a stored procedure; otherwise there is one per stock row, so a
// warehouse appears once for each of its lots.
Table stockOf(Session& session, const QString& cnumproduc, bool byUnits) {
    if (byUnits)
        return session.db.call("Usp_Sel_Inventario_CargaGridExiPro_Filter", {cnumproduc});
    return session.db.query("select e.ccodbodega, b.cdesbodega, e.nexistenci, e.clote, b.cmanconsig, e.ncanunisue "
                            "from inexistenc e join inbodegas b on b.ccodbodega = e.ccodbodega "
                            "where e.cnumproduc = :code order by b.cdesbodega, e.clote",
                            {{"code", cnumproduc}});
}

// Lists the cost layers that still hold stock, oldest purchase first; `nidcapa` settles the order
// of layers bought on the same date.
Table costLayersOf(Session& session, const QString& cnumproduc) {
    return session.db.query("select dfechacomp, ncantidad, npreciocos, nexistenci from invalprodu "
                            "where cnumproduc = :code and nexistenci > 0 order by dfechacomp, nidcapa",
                            {{"code", cnumproduc}});
}

// Counts stock rows that name a unit, not distinct warehouses: two lots in one warehouse already
// answer true. The quantities are not looked at, so rows without stock count too.
bool met_masdeunabodega(Session& session, const QString& cnumproduc) {
    return session.db.orSay(stop("Se produjo una inconsistencia en la conexión", "Control"))
               .value("select count(*) from inexistenc where cnumproduc = :code and cunimedida <> ''",
                      {{"code", cnumproduc}})
               .integer() > 1;
}

// Only rows with positive stock matter; a row left at zero in the old unit does not hold the
// change back.
bool holdsStockInOtherUnit(Session& session, const QString& cnumproduc, const QString& cunimedida) {
    return session.db.exists(
        "select from inexistenc where cnumproduc = :code and cunimedida <> :unit and nexistenci > 0",
        {{"code", cnumproduc}, {"unit", cunimedida}});
}

// The stock is the caller's figure, while the movements are read here from both movement tables.
// One movement in either is enough to keep the product, even with its stock at zero.
void refuseIfProductCannotGo(Session& session, const QString& cnumproduc, Decimal stock) {
    refuseIf(stock > 0, stop("No puede borrar un artículo con existencias en el inventario"));
    const Bindings code{{"code", cnumproduc}};
    const bool moved =
        session.db
            .orSay(stop("Se produjo una inconsistencia al consultar los movimientos del inventario a éste artículo.",
                        "Mensaje del sistema."))
            .exists("select from inmovinven where cnumproduc = :code union all "
                    "select from inhmovinve where cnumproduc = :code",
                    code);
    refuseIf(moved,
             {"Este artículo tiene movimientos, imposible de borrar.", Icon::Information, "Mensaje del sistema."});
}

// Removes the rows that hang from the product, not the product's own. It checks nothing itself, so
// `refuseIfProductCannotGo` has to come first.
void deleteProductRows(Session& session, const QString& cnumproduc) {
    for (const char* table : {"inexistenc", "intipopera", "inutilprod"})
        session.db.remove(table, {{"cnumproduc", cnumproduc}});
}

// The left join keeps products without a supplier in the search. The columns carry their table's
// alias because both tables have `ccodprovee`.
Lookup productLookup(Session& session) {
    Lookup lookup{.title = "Buscar producto",
                  .source = "inproducto p left join cpprovedor s on s.ccodprovee = p.ccodprovee",
                  .columns = {{"p.cnumproduc", "Código del producto", 130},
                              {"p.cnomproduc", "Descripción del producto", 300},
                              {"s.ccompania", "Proveedor", 200},
                              {"p.cnomingles", "Nombre en Inglés", 200}}};
    if (session.fnc_eselcliente(searchesBrand)) {
        lookup.columns.push_back({"p.cmarcaprod", "Marca", 150});
        lookup.columns.push_back({"p.cmodelopro", "Modelo", 150});
    }
    return lookup;
}

// The tax is shown as `incodcabys` holds it; nothing is worked out from it here.
Lookup cabysLookup() {
    return {.title = "Buscar código CABYS",
            .source = "incodcabys",
            .columns = {{"ccodihacie", "Código CABYS", 150},
                        {"cnombservi", "Descripción", 300},
                        {"cimpuehaci", "Impuesto", 200}}};
}

// The category is an inner join, so a product whose category does not exist is absent from the
// listing. The CABYS code is a left join and turns into an empty text where there is none, so it
// leaves no product out.
void printProducts(Session& session, bool withCabys) {
    const QString cabys = withCabys ? ", coalesce(h.ccodihacie, '') as ccodihacie" : "";
    const QString join = withCabys ? " left join incodcabys h on h.ccodihacie = p.ccodprohac" : "";
    const Table products = session.db.orSay({"{error}", Icon::Stop})
                               .query("select p.cnumproduc, p.cnomproduc, p.cnomingles, c.cdesccateg, p.ccateprodu, "
                                      "p.npreciouni, p.nexistenci, p.nexisorden, p.dfecultent, p.dfecultsal, "
                                      "p.nmaxexiste, p.nminexiste, p.clocalizac" +
                                      cabys + " from inproducto p join incateprod c on c.ccateprodu = p.ccateprodu" +
                                      join + " order by p.cnomproduc");
    printListing(session, {withCabys ? "inreproduu" : "inreproduc", products});
}

// Lays out the sheet with headings in rows 1 to 3, labels in row 5 and products from row 6, then
// delivers it. The notices to the user mark the progress and are cleared before the delivery.
void exportProducts(Session& session, bool cloud) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    const Table products = session.db.orSay({"{error}", Icon::Stop})
                               .query("select p.cnumproduc, coalesce(h.ccodihacie, '') as ccodihacie, p.cnomproduc, "
                                      "c.cdesccateg, p.npreciouni, p.nexistenci, p.nminexiste, p.nmaxexiste "
                                      "from inproducto p join incateprod c on c.ccateprodu = p.ccateprodu "
                                      "left join incodcabys h on h.ccodihacie = p.ccodprohac order by p.cnomproduc");
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa);
    sheet.font({1, 1}, "Arial", 20, true);
    sheet.restyle({1, 1}, [](CellStyle& style) { style.colour = sheetBlue; });
    sheet.write(2, 1, "Núcleo de Facturación");
    sheet.font({2, 1}, "Arial", 12, true);
    sheet.write(3, 1, "Productos");
    sheet.bold({3, 1});
    sheet.writeLabels(5, 1, "Código|Código CABYS|Producto|Tipo de producto|Precio unitario|Existencias|Mínimo|Máximo");
    sheet.font({5, 1, 5, 8}, "Arial", 11, true);
    // This order must follow the labels written in row 5, and the number formats below go by the
    // same positions.
    const QStringList columns{"cnumproduc", "ccodihacie", "cnomproduc", "cdesccateg",
                              "npreciouni", "nexistenci", "nminexiste", "nmaxexiste"};
    int last = 5;
    for (const Row& product : products) {
        std::vector<Value> cells;
        for (const QString& column : columns)
            cells.push_back(product[column]);
        sheet.writeRow(++last, 1, cells);
        // Reports every 500 rows and at the last one: 1200 products give 41 %, 83 % and 100 %. The
        // division by the count is reached only inside the loop, where there is at least one
        // product.
        if ((last - 5) % 500 == 0 || last - 5 == products.size())
            session.user.notice("Exportando archivo\nUn momento por favor... " +
                                QString::number((last - 5) * 100 / products.size()) + " %");
    }
    // Without products `last` is still 5 and the ranges from row 6 would run backwards, so the
    // formats are skipped and the sheet keeps only its headings.
    if (last >= 6) {
        sheet.font({6, 1, last, 8}, "Arial", 10);
        // The fifteen zeros match the width to which `productCode` pads.
        sheet.numberFormat({6, 1, last, 1}, "000000000000000");
        sheet.numberFormat({6, 2, last, 2}, "0");
        sheet.numberFormat({6, 5, last, 5}, amountFormat);
        sheet.numberFormat({6, 6, last, 8}, "#,##0.0000");
    }
    for (const auto& [column, width] :
         std::vector<std::pair<int, double>>{{1, 15.43}, {2, 14.57}, {3, 25.86}, {4, 21.57}, {5, 18.86}, {8, 16.00}})
        sheet.setWidth(column, width);
    session.user.notice({});
    // Only the cloud case names a path, inside the folder kept in the general parameters;
    // otherwise `deliverWorkbook` receives none.
    std::optional<QString> path;
    if (cloud)
        path = QDir(session.db.value("select crutarctem from geparamgen order by crutarctem desc").text())
                   .filePath("ReporteProductos");
    deliverWorkbook(session, workbook, "ReporteProductos", path);
}

// Both variants are registered, because `printProducts` picks one by name on each call.
std::vector<Layout> productLayouts() {
    return {listing(false), listing(true)};
}

} // namespace nivar
