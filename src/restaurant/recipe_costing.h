#pragma once

#include "base/table.h"

#include "output/layout.h"
#include <map>

class QString;

namespace nivar {

class Session;

/// Which recipes a listing takes: every one, or those of one code or one category, current and history alike.
struct RecipeSelection {
    QString cidreceta;
    QString cidcatrece;
};

/// The recipe costing class `Recetas`: a recipe's cost from the current cost of its ingredients, its sale prices,
/// and the recipe listing. It reads the database at every call and writes nothing; a failed read is told to the user
/// and answers 0, as the class's contract says.
class RecipeCosting {
public:
    /// How a failed read ends: told to the user and answered as 0, as the class's contract says, or thrown, for a
    /// posting that must stop.
    enum class Failures { AnswerZero, Throw };

    /// Reads the rounding mode of sale prices and, where the shrinkage procedure is there, the restaurant's
    /// switch; throws the failed statement when either cannot be read.
    explicit RecipeCosting(Session& session, Failures failures = Failures::AnswerZero);

    /// The recipe's cost, unrounded; 0 when its lines cannot be read.
    Decimal CostoReceta(const QString& cidreceta);
    /// A recipe's cost, unrounded, and its sale price, as CostoReceta and PrecioReceta answer them.
    struct Quote {
        Decimal cost;
        Decimal price;
    };
    /// The cost and sale price of each of the recipes, for a posting that prices a bill: their lines with their
    /// products, units and conversions, their headers and the products' layers are read once for all of them, in
    /// the same few requests however many recipes and lines there are. Failures are those of the costing's mode.
    std::map<QString, Quote> quoteRecipes(const QStringList& recipes, int kind);
    /// The sale price, internal for kind 0 and external for any other, rounded; 0 when the header cannot be read.
    Decimal PrecioReceta(const QString& cidreceta, int kind);
    /// The sale price in a price list, for a current recipe priced by list; 0 on every failure.
    Decimal PrecioReceta1(const QString& cidreceta, int kind, const QString& ccodtipcli);
    /// How many of the line's unit one of the product's unit holds.
    Decimal GetConvUnid(const QString& lineUnit, const QString& productUnit);
    /// The current cost of one unit of the product, never negative.
    Decimal CostoProducto(const QString& cnumproduc);

    /// Builds `cur_impreceta`, ordered by the columns given (names or positions from 1; by default the code) and then
    /// by product name. False, with `cmensaje`, when it cannot be read.
    bool CargarRecetas(const RecipeSelection& selection, const QStringList& order = {});
    /// Prints the listing `farereceta`. False, with `cmensaje`, when it cannot be built or holds nothing.
    bool ImpRecetas(const RecipeSelection& selection, const QStringList& order = {});

    /// The message of the last listing that answered false.
    QString cmensaje;
    /// The rounding mode of sale prices, `inparametr.cdecimales`.
    QString cdecimales = "1";
    /// "N" costs ingredients by their plain quantity; anything else adds their shrinkage.
    QString cexivtarec = "N";
    /// The listing, in the columns that `farereceta` reads.
    Table cur_impreceta;

private:
    struct Pricing;
    std::optional<Pricing> pricing(const QString& cidreceta, bool currentOnly);
    Decimal priceOf(const Pricing& pricing, Decimal cost, int kind) const;
    /// Runs a read; false when it failed and was told.
    bool read(const std::function<void()>& work);

    Session& session_;
    Failures failures_;
};

/// The daily-menu listing class `oMenus`.
class MenuListing {
public:
    explicit MenuListing(Session& session) : session_(session) {}

    /// Builds `cur_impmenus` of the daily menus of that menu type (every one when empty), ordered by the columns
    /// given or by menu type name, menu number and recipe name. False when it cannot be read.
    bool CargarMenus(const QString& cidmenu = {}, const QStringList& order = {});
    /// Prints the listing `faremenus`. False when it cannot be built, or, with `cmensaje`, when it holds nothing.
    bool ImpMenus(const QString& cidmenu = {}, const QStringList& order = {});

    QString cmensaje;
    Table cur_impmenus;

private:
    Session& session_;
};

/// The layouts `farereceta` and `faremenus`.
std::vector<Layout> recipeListingLayouts();

} // namespace nivar
