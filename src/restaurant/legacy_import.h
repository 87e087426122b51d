#pragma once

#include "base/table.h"
#include "core/form_rights.h"

namespace nivar {

class Session;

/// The records of a dBase table file that are not marked deleted, with its fields in lower case as columns, as
/// texts without surrounding blanks. Throws a Refusal, naming the file, when it cannot be read, when its header does
/// not describe what it holds (its records, its length, its fields) or when it lacks one of the `columns` expected.
Table readDbf(const QString& path, const QStringList& columns);

/// The unit code proposed for a unit name of the earlier system, `getuni`.
QString getuni(const QString& name);

/// The earlier restaurant system's files, all in one folder. Each page of the import loads its files into previews
/// and then writes them in one transaction, which reads the form's right first; every page may be run again.
class LegacyImport {
public:
    LegacyImport(Session& session, QString folder, std::optional<PostingRight> right = {})
        : session_(session), folder_(std::move(folder)), right_(std::move(right)) {}

    /// The categories of "BRECET00.DBF": `tipo`, `descri`.
    Table loadCategories();
    void updateCategories(const Table& categories);

    /// The suppliers of "BSAIN03.DBF" whose code has four characters, one row per code and name, by name.
    Table loadSuppliers();
    /// Updates them in place or adds them, under the supplier type typed on the page.
    void updateSuppliers(const Table& suppliers, const QString& supplierType);

    /// The products of "BSAIN01.DBF" with their stock from "BSAIN02.DBF", one per code, with the matchings of their
    /// locations to warehouses and of their unit names to units, which the user may change before the update.
    struct Supplies {
        Table products;
        /// `antes` the location, `nuevo` the warehouse.
        Table warehouses;
        /// `antes` the unit name, `nuevo` the unit.
        Table units;
    };
    Supplies loadSupplies(const QString& category);
    /// Adds the products that are not there yet, each with its stock row. Those left out for want of a location or of
    /// a unit are named to the user before the "OK".
    void updateSupplies(const Supplies& supplies);

    /// The recipes of "BRECET01.DBF" and their ingredients of "BRECET02.DBF", with the matching of unit names. A
    /// negative margin, increment or price, and a quantity not above zero, past 999999999999 or with more decimals
    /// than its column keeps, refuse the load naming the file, the record and the field, as the forms refuse them.
    /// A product named again in one recipe keeps its first record, and the later ones are named by the update.
    struct Recipes {
        Table recipes;
        Table ingredients;
        Table units;
        /// Why each later record of a product already named in its recipe was not kept.
        QStringList repeated;
    };
    Recipes loadRecipes();
    /// Adds the recipes whose sale code and recipe code are free, and the ingredients not stored yet of the recipes
    /// that the import stored, in this run or an earlier one: a recipe of the shop's, current or in history, is left
    /// as it stands. A recipe whose sale code is another's or whose code is the shop's, an ingredient whose unit,
    /// recipe or product is not found or whose recipe is the shop's, and a product repeated in a recipe, are named to
    /// the user before the "OK".
    void updateRecipes(const Recipes& recipes);

private:
    /// The files' full names, each checked to be there before any is read.
    QStringList files(const QStringList& names) const;

    Session& session_;
    QString folder_;
    std::optional<PostingRight> right_;
};

} // namespace nivar
