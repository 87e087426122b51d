#pragma once

#include "core/installations.h"
#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// Installations whose categories belong to a general category, kept by stored procedures.
NIVAR_QUIRK(keepsGeneralCategories, "E048");
/// Installations that recompute the sale price of cost-priced products when a category's profit is pushed down.
NIVAR_QUIRK(repricesByProfit, "0082");
/// Installations whose categories show a tax rate that their own procedure pushes down to the products.
NIVAR_QUIRK(ownTaxUpdate, "0340");
/// The same installations inside the suite, whose host's codes begin so.
NIVAR_QUIRK(ownTaxUpdateInSuite, "034001");

/// Whether the installation is one of `ownTaxUpdate`, by its own code or inside the suite by the host's.
bool hasOwnTaxUpdate(const Session& session);

/// What the categories of this database and installation carry.
struct CategorySwitches {
    /// `prp_nuevowsfe`: a tax tariff for electronic invoices.
    bool tariff = false;
    /// `prp_cactivacte`: an economic activity.
    bool activity = false;
    /// `prp_ccncr`: an account for credit notes.
    bool creditNote = false;
    /// `prp_ccuencuota`: an account for extraordinary instalments.
    bool instalment = false;
    /// `prp_cexuspcarg`: the default tax percentage and the update of the products' taxes.
    bool taxRate = false;
};
CategorySwitches categorySwitches(Session& session);

/// Whether the fiscal-plan logic is active.
bool func_activa_logicplanfiscal(Session& session);

/// `cur_tarifimp`: description, code and percentage of each tariff, after an empty first entry.
Table taxTariffs(Session& session);
/// `cur_actecon`: description and code of each economic activity, after an empty first entry.
Table economicActivities(Session& session);
/// `cur_categorias`: description and code of each general category; empty where the procedure is missing.
Table generalCategories(Session& session);
/// The general category of a category, or an empty text.
QString buscar_categoria(Session& session, const QString& ccateprodu);

Lookup categoryLookup();
void printCategories(Session& session);
/// Refuses the deletion of a category that a product names.
void refuseIfCategoryInUse(Session& session, const QString& ccateprodu);

/// What a save of a category pushes down to its products.
struct CategoryPush {
    bool discount = false;
    bool profit = false;
    /// The general category chosen, where the installation keeps them.
    std::optional<QString> generalCategory;
};
/// Gives the category's products its defaults, inside the save's transaction.
void propagateCategory(Session& session, const Row& category, const CategoryPush& push);

/// The products' taxes, or their activity, by the stored procedure that the database has; refuses when it says so.
void updateCategoryTaxes(Session& session, const QString& ccateprodu, Decimal nimpuestos,
                         const std::optional<QString>& ccodtarimp);
void updateCategoryActivity(Session& session, const QString& ccateprodu, const QString& ccodacteco);

/// The categories' listings: `inrecatpro`, and `inrecatprs` by general category.
std::vector<Layout> categoryLayouts();

} // namespace nivar
