#pragma once

#include "core/installations.h"
#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// Installations whose saves write the product's profit and price into all its price lists.
NIVAR_QUIRK(copiesPriceToLists, "0011");
/// Installations where a change keeps the product's own profit rather than the category's.
NIVAR_QUIRK(keepsOwnProfit, "0082");
/// Installations where a new product keeps the currency chosen.
NIVAR_QUIRK(keepsChosenCurrency, "0509");
/// Installations where only administrators change the profit of an existing product.
NIVAR_QUIRK(profitForAdministrators, "0046");
/// Installations whose products may be inactive only without stock.
NIVAR_QUIRK(inactiveWithoutStock, "0336");
/// Installations where a product tied to the sales budget needs its sub-category.
NIVAR_QUIRK(budgetNeedsSubCategory, "E048", "0489");
/// Installations that refuse any change of unit while stock is held in another unit.
NIVAR_QUIRK(strictUnitChange, "E039");
/// Installations whose invoicing keeps the unit of each product through a procedure.
NIVAR_QUIRK(keepsInvoiceUnits, "0355", "0294");

/// What the products of this database and installation carry; fixed while the form is open.
struct ProductSwitches {
    /// `prp_ccafeteria`.
    bool cafeteria = false;
    /// `prp_cpervenxun`: sale by loose units of packed products.
    bool byUnits = false;
    /// `prp_cporcmerma`.
    bool shrinkage = false;
    /// `prp_lineaxdefecto`.
    bool defaultLine = false;
    /// `prp_combossubs`.
    bool subCodes = false;
    /// `prp_cusacatpro`.
    bool severalCategories = false;
    /// `prp_nuevowsfe`.
    bool tariff = false;
    /// `prp_cactivacte`.
    bool activity = false;
    /// `prp_ccodicabys`.
    bool cabys = false;
    /// `prp_cutilcuentcate`.
    bool categoryAccount = false;
    /// `prp_capliaranc`.
    bool tariffHeading = false;
    /// `prp_cargaxmlpultren`.
    bool xmlUnits = false;
    /// `prp_cmanprecve`.
    bool keepsPrice = false;
    /// `prp_inprolocbo`.
    bool countLocation = false;
    /// `prp_ceslanube`: exported files are saved in the company's folder.
    bool cloud = false;
};
/// Tells the user when the installation lacks a column that it should have.
ProductSwitches productSwitches(Session& session);

/// The lists of the product form: caption, then code, and any further columns.
struct ProductLists {
    Table categories, units, suppliers, currencies, operationTypes, budgetCodes, lines, statuses, categoryTypes,
        subCategories, salesStatuses, purchaseStatuses, rotationStatuses, buyers, tariffs, activities, valuations;
    /// The valuation that a new product starts with; empty for none.
    QString defaultValuation;
};
/// Refuses, with its message, when a list that the form cannot do without is missing.
ProductLists productLists(Session& session, const ProductSwitches& switches);

/// The code as stored: trimmed and zero-padded to 15 characters.
QString productCode(Session& session, QString typed);
/// Refuses a code that a product already has.
void refuseIfProductExists(Session& session, const QString& cnumproduc);
/// A name without line breaks and quotes.
QString cleanName(QString name);

/// base × (1 + profit / 100), the base being the replacement cost when the product prices on it.
Decimal priceFromProfit(const Row& product);
/// (price − cost) / cost × 100.
Decimal met_porcutilidad(Decimal cost, Decimal price);
/// The profit that a typed price gives over its base, 0 when below; refuses a base that is not above 0, naming the
/// replacement cost or the unit cost.
Decimal profitOverBase(bool replacement, Decimal base, Decimal price);

/// What a save of the product form knows beyond the row.
struct ProductSave {
    bool isNew = false;
    /// The stock shown on the form.
    Decimal stock;
    /// The description of the chosen tariff and status.
    QString tariffName, statusName;
};
/// The checks of a new or changed product, in their order; questions included. A refusal names its field.
void checkProduct(Session& session, const ProductSwitches& switches, const Row& product, const ProductSave& save);
/// The category's profit, where it is above 0, with the price it gives; nothing where the product keeps its own.
std::optional<std::pair<Decimal, Decimal>> categoryPricing(Session& session, const Row& product, bool isNew);

/// Inside the save's transaction, before the row: the profit and price of every list, where the installation copies
/// them.
void met_utiventas(Session& session, const QString& cnumproduc, Decimal nmtoutilid, Decimal nprecioven);
/// Inside the save's transaction, after the row: the unit kept by invoicing, and the operation types.
void completeProductSave(Session& session, const ProductSwitches& switches, const Row& product,
                         const QStringList& operationTypes);

/// The category's default discount; nothing when there is no such category.
std::optional<Decimal> categoryDiscount(Session& session, const QString& ccateprodu);
/// Refuses a family that does not exist.
void refuseUnknownFamily(Session& session, const QString& ccodfamili);
/// Whether the sub-family belongs to the family.
bool subFamilyBelongs(Session& session, const QString& ccodsubfam, const QString& ccodfamili);
/// The price lists by name, for a list of the form.
Table priceListsByName(Session& session);
/// `cpervenxun`, `ncantxempa`, `nprecioxun` and `nprecosxun` of a product sold by loose units.
Row unitSaleOf(Session& session, const QString& cnumproduc);
/// The price or cost of one loose unit of a pack.
Decimal perUnit(Decimal amount, Decimal units);

/// The operation types of tax form "D-154", each with `nseleccion` 1 when the product allows it.
Table operationTypesOf(Session& session, const QString& cnumproduc);

/// The price, stock and cost-layer grids of a product.
Table listPricesOf(Session& session, const QString& cnumproduc);
/// Under sale by loose units, as its procedure gives it, with the product's flag and the loose units of each row.
Table stockOf(Session& session, const QString& cnumproduc, bool byUnits = false);
Table costLayersOf(Session& session, const QString& cnumproduc);
/// Whether the product has more than one stock row with a unit.
bool met_masdeunabodega(Session& session, const QString& cnumproduc);
/// Whether any stock is held in a unit other than this one.
bool holdsStockInOtherUnit(Session& session, const QString& cnumproduc, const QString& cunimedida);

/// Refuses the deletion of a product with stock or with movements.
void refuseIfProductCannotGo(Session& session, const QString& cnumproduc, Decimal stock);
/// Inside the delete's transaction: the rows that belong to the product.
void deleteProductRows(Session& session, const QString& cnumproduc);

Lookup productLookup(Session& session);
Lookup cabysLookup();
void printProducts(Session& session, bool withCabys);
/// The product list as a workbook, shown or, on the hosted service, saved in the company's folder.
void exportProducts(Session& session, bool cloud);

/// The products' listings, `inreproduc` and, with the CABYS code, `inreproduu`.
std::vector<Layout> productLayouts();

} // namespace nivar
