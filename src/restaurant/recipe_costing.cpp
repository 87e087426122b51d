/*
 * Prices recipes from what their ingredients cost now, and builds the recipe and daily-menu
 * listings with their print layouts. A cost is the sum of the ingredient lines, each increased by
 * its shrinkage and converted to the product's unit; a price comes from that cost or from the
 * recipe's fixed price, and is rounded only at the end. The same sums run recipe by recipe or, for
 * a whole bill, over lines read together, so a change to one path must be made in the other. The
 * rounding mode and the shrinkage switch read at construction steer both, and the failure mode
 * decides whether a failed read yields zeros or an exception.
 */
#include "restaurant/recipe_costing.h"

#include "catalog/unit_conversions.h"
#include "core/cash_rounding.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "stock/cost_layers.h"
#include "stock/costing.h"

namespace nivar {
namespace {

using namespace banded;

/// The procedure that yields a recipe's ingredients with their shrinkage.
const char* const shrinkageLines = "Usp_Sel_Restaurante_GetDetaProRecet_Filter";

/// The columns of `cur_impreceta`, in their order.
const QStringList listingColumns{"cidreceta",  "cdereceta",  "cidcatrece", "nutilidad",  "nincrement", "nprecioven",
                                 "nrecalcula", "cpreparaci", "ntiempprep", "ntiempcocc", "ntiemptota", "ncantporc",
                                 "nporcestan", "cmetodcocc", "nproductot", "cdecatrece", "cnumproduc", "ncantidad",
                                 "cunimedid1", "npreciouni", "npreciotot", "cnomunidad", "cnomproduc", "cunimedida",
                                 "nprecioext", "ncostotota", "ctipprod"};

/// The columns of `cur_impmenus`, in their order.
const QStringList menuColumns{"nidmenu",   "cidmenu",   "cdemenu",    "dfechamenu", "cobservaci",  "cdereceta",
                              "ncantidad", "cidreceta", "npreciouni", "ncostounit", "ventaunidad", "ventatotal"};

/// An order given by names or positions, as positions of those columns; a name the listing lacks is a fault of
/// the caller.
QString orderBy(const QStringList& order, const QStringList& columns, const QString& fallback) {
    // Only column numbers are put into the statement, so the caller's text never becomes part of
    // it. With the recipe columns, the order "cdereceta", "1" gives "2, 1".
    QStringList positions;
    for (const QString& each : order) {
        bool isNumber = false;
        const int position = each.trimmed().toInt(&isNumber);
        // Callers count columns from 1 and the list from 0. Position 0 becomes -1, the same value
        // as an unknown name, and is refused with it.
        const qsizetype index = isNumber ? position - 1 : columns.indexOf(each.trimmed().toLower());
        if (index < 0 || index >= columns.size())
            throw std::logic_error("A listing is ordered by a column it lacks: " + each.toStdString());
        positions << QString::number(index + 1);
    }
    return positions.isEmpty() ? fallback : positions.join(", ");
}

// A field left empty sets no condition, and when both are filled both must hold. The conditions
// name the alias r, so a statement that takes them must call its recipe table r.
Sql selecting(const RecipeSelection& selection) {
    Sql condition;
    if (!selection.cidreceta.isEmpty())
        condition = condition && Sql("r.cidreceta = :recipe", {{"recipe", selection.cidreceta}});
    if (!selection.cidcatrece.isEmpty())
        condition = condition && Sql("r.cidcatrece = :category", {{"category", selection.cidcatrece}});
    return where(condition);
}

// Yields one half of the listing, for either the current or the history tables. The columns must
// stand in the order of listingColumns, because the halves are united and sorted by position. The
// two zero casts only hold the places of the external price and the recipe cost, which
// CargarRecetas fills in. The joins are inner, so a line whose unit, product or category has no
// record does not appear.
Sql ingredientRows(const QString& headers, const QString& lines, const RecipeSelection& selection) {
    return Sql("select r.cidreceta, r.cdereceta, r.cidcatrece, r.nutilidad, r.nincrement, r.nprecioven, r.nrecalcula, "
               "r.cpreparaci, r.ntiempprep, r.ntiempcocc, r.ntiemptota, r.ncantporc, r.nporcestan, r.cmetodcocc, "
               "r.nproductot, c.cdecatrece, l.cnumproduc, l.ncantidad, l.cunimedida as cunimedid1, l.npreciouni, "
               "l.npreciotot, u.cnomunidad, p.cnomproduc, p.cunimedida, cast(0 as numeric(14,2)) as nprecioext, "
               "cast(0 as numeric(14,2)) as ncostotota, 'P' as ctipprod from " +
               headers + " r join facatrecet c on c.cidcatrece = r.cidcatrece join " + lines +
               " l on l.cidreceta = r.cidreceta join inunidades u on u.cunimedida = l.cunimedida "
               "join inproducto p on p.cnumproduc = l.cnumproduc") +
           selecting(selection);
}

// The rows handed to this layout also hold nutrition lines, whose cost columns are zero. They are
// blanked when zero so that a nutrient does not look like an ingredient that costs nothing.
Layout recipes() {
    return {.names = {"farereceta"},
            .title = "Recetas",
            .groups = {{.by = {"cidreceta"},
                        .title = "Receta {cidreceta} {cdereceta}",
                        .total = "Costo de los ingredientes",
                        .header = {facts({{"Categoría", "{cidcatrece} {cdecatrece}"},
                                          {"Costo de la receta", "{ncostotota}"},
                                          {"Utilidad %", "{nutilidad}"},
                                          {"Precio de venta", "{nprecioven}"},
                                          {"Precio para externos", "{nprecioext}"},
                                          {"Porciones", "{ncantporc}"},
                                          {"Método de cocción", "{cmetodcocc}"}}),
                                   paragraph("{cpreparaci}").italic()}}},
            .columns = {column("cnumproduc", "Producto o componente"), column("cnomproduc", "Descripción"),
                        quantity("ncantidad", "Cantidad"), column("cnomunidad", "Unidad"),
                        amount("npreciouni", "Costo unitario").blankWhenZero(),
                        amount("npreciotot", "Costo").total().blankWhenZero()},
            .footer = {rule(), paragraph("Las líneas sin cantidad son el valor nutritivo por porción.").muted()}};
}

// Only the sale total is added up for a menu; the other amounts are per unit, and their sum would
// mean nothing.
Layout menus() {
    return {.names = {"faremenus"},
            .title = "Menús diarios",
            .groups = {{.by = {"nidmenu"},
                        .title = "Menú {nidmenu}: {cdemenu}, {dfechamenu}",
                        .total = "Total del menú",
                        .header = {paragraph("{cobservaci}").italic()}}},
            .columns = {column("cidreceta", "Receta"), column("cdereceta", "Descripción"),
                        quantity("ncantidad", "Cantidad"), amount("npreciouni", "Precio en el menú"),
                        amount("ncostounit", "Costo en el menú"), amount("ventaunidad", "Precio de la receta"),
                        amount("ventatotal", "Venta total").total()}};
}

} // namespace

// The header fields that a price is made from. The default stands for a recipe that was not found:
// with nrecalcula at zero the fixed price applies, and that is zero too.
struct RecipeCosting::Pricing {
    Decimal nrecalcula, nprecioven, nincrement, nutilidad;
    bool cvariaprec = false;
};

RecipeCosting::RecipeCosting(Session& session, Failures failures) : session_(session), failures_(failures) {
    cdecimales = session.db.value("select cdecimales from inparametr order by cdecimales").text();
    // The column and the procedure must both exist before the switch is read. Without the column
    // the read would fail and the object could not be built; without the procedure any value but
    // "N" would send the costing to something that is not there. Otherwise the switch keeps its
    // default "N".
    if (session.catalogue.fnc_activocampotabla("faparasoda", "cexivtarec") &&
        session.catalogue.fnc_existeusp(shrinkageLines))
        cexivtarec = session.db.value("select cexivtarec from faparasoda order by cexivtarec").text();
}

// Callers divide by this factor to bring a line's quantity to the product's unit. Only the reading
// differs between the two modes, so that a posting is stopped by a failed read.
Decimal RecipeCosting::GetConvUnid(const QString& lineUnit, const QString& productUnit) {
    return failures_ == Failures::Throw ? readUnitFactor(session_, lineUnit, productUnit)
                                        : unitFactor(session_, lineUnit, productUnit);
}

// In Throw mode the exception passes straight through and false is never returned, so the callers'
// branches for a failed read run only in the AnswerZero mode.
bool RecipeCosting::read(const std::function<void()>& work) {
    if (failures_ == Failures::AnswerZero)
        return tolerate(session_, work);
    work();
    return true;
}

// Asks what taking out one unit would cost, without recording a movement. A negative cost is
// answered as zero, so that no ingredient lowers the cost of its recipe.
Decimal RecipeCosting::CostoProducto(const QString& cnumproduc) {
    const StockMove one{.product = cnumproduc, .quantity = 1};
    if (failures_ == Failures::Throw) {
        // The costing service without its shelter, so that a failed read stops the posting.
        const std::optional<Row> product =
            session_.db.row("select cnumproduc, ctipvaluac, npreciouni, ntotal, cmaneexist, ccateprodu from inproducto "
                            "where cnumproduc = :product",
                            {{"product", cnumproduc}});
        // A product that does not exist, or for which the layers give no cost, counts as zero even
        // in Throw mode; only a failed read stops the posting.
        const Decimal cost = product ? CostLayers(session_).quote(*product, one).value_or(Decimal()) : Decimal();
        return cost < 0 ? Decimal() : cost;
    }
    const Decimal cost = getcosto(session_, one, StockUpdate::No);
    return cost < 0 ? Decimal() : cost;
}

// With the switch at "N" the lines are read directly and carry a shrinkage of zero; otherwise the
// procedure supplies them. Both branches must answer the same column names, since the sum below
// serves both.
Decimal RecipeCosting::CostoReceta(const QString& cidreceta) {
    Table lines;
    const bool done = read([&] {
        if (cexivtarec == "N")
            lines = session_.db.query(
                "select l.cnumproduc, l.ncantidad, cast(0 as numeric) as nporcmerma, l.cunimedida as cunimedid1, "
                "p.cunimedida from (select cnumproduc, ncantidad, cunimedida from faprodrece where cidreceta = :recipe "
                "union all select cnumproduc, ncantidad, cunimedida from fahprodrec where cidreceta = :recipe) l "
                "join inproducto p on p.cnumproduc = l.cnumproduc join inunidades u on u.cunimedida = l.cunimedida "
                "order by l.cnumproduc",
                {{"recipe", cidreceta}});
        else
            lines = session_.db.call(shrinkageLines, {cidreceta});
    });
    if (!done)
        return 0;
    Decimal cost;
    for (const Row& line : lines) {
        Decimal quantity = line.number("ncantidad");
        // The shrinkage is a percentage added on top of the plain quantity: 200 with a shrinkage
        // of 10 is costed as 220.
        if (line.number("nporcmerma") > 0)
            quantity += quantity * line.number("nporcmerma") / 100;
        // The quantity is in the line's unit and the cost is per product unit. With a product kept
        // in kilos at 8 and a line of 250 grams, the factor is 1000 and the line adds 250 * 8 /
        // 1000 = 2.
        cost += quantity * CostoProducto(line.text("cnumproduc")) /
                GetConvUnid(line.text("cunimedid1"), line.text("cunimedida"));
    }
    return cost;
}

// Reads the lines and headers of all the recipes first, then the cost layers of their products,
// and does the sums in memory. The answer is keyed by the trimmed code, and holds an entry for
// each code asked for, even when a read fails.
std::map<QString, RecipeCosting::Quote> RecipeCosting::quoteRecipes(const QStringList& recipes, int kind) {
    std::map<QString, Quote> quotes;
    QStringList codes;
    for (const QString& code : recipes)
        codes += code.trimmed();
    // A bill may name a recipe several times; one entry serves them all.
    codes.removeDuplicates();
    if (codes.isEmpty())
        return quotes;
    // The lines with what costing them needs: the product's valuation and stock, and the conversion from the
    // product's unit to the line's, the first by its key as readUnitFactor takes it.
    const QString costed = "p.cnumproduc as cproducto, p.ctipvaluac, p.npreciouni, p.ntotal, p.cmaneexist, "
                           "p.ccateprodu, k.nconversio";
    // The argument is the SQL expression for the product's unit, which the two branches below take
    // from different tables. The limit of one row keeps a line from being multiplied, and so
    // costed twice, when its units have several conversions. The left join keeps a line that has
    // none, with a null factor.
    const auto conversion = [](const QString& productUnit) {
        return " left join lateral (select c.nconversio from inconvunid c where c.cunimedida = " + productUnit +
               " and c.cunimedid1 = l.cunimedid1 order by c.cllaveconv limit 1) k on true";
    };
    const Sql inRecipes = dialect::isOneOf("cidreceta", codes);
    Table lines, headers;
    const bool done = read([&] {
        // In the second branch the codes are united without duplicates, so that a recipe held in
        // both tables goes through the procedure once. Its products are joined from the left: a
        // line without a product record stays, and is costed at zero.
        if (cexivtarec == "N")
            lines = session_.db.query(
                "select l.cidreceta, l.cnumproduc, l.ncantidad, cast(0 as numeric) as nporcmerma, l.cunimedid1, "
                "p.cunimedida, " +
                costed +
                " from (select cidreceta, cnumproduc, ncantidad, cunimedida as cunimedid1 from faprodrece where " +
                inRecipes + " union all select cidreceta, cnumproduc, ncantidad, cunimedida from fahprodrec where " +
                inRecipes +
                ") l join inproducto p on p.cnumproduc = l.cnumproduc join inunidades u on u.cunimedida = "
                "l.cunimedid1" +
                conversion("p.cunimedida"));
        else
            lines = session_.db.query(
                "select r.cidreceta, l.cnumproduc, l.ncantidad, l.nporcmerma, l.cunimedid1, l.cunimedida, " + costed +
                " from (select cidreceta from farecetas where " + inRecipes +
                " union select cidreceta from fahrecetas where " + inRecipes + ") r cross join lateral " +
                QString(shrinkageLines).toLower() +
                "(r.cidreceta) l left join inproducto p on p.cnumproduc = l.cnumproduc" + conversion("l.cunimedida"));
        // The last column is 1 for current headers and 2 for history ones, and sorting by it, the
        // seventh, puts the current header first when a recipe has both.
        headers = session_.db.query(
            "select cidreceta, nrecalcula, nprecioven, nincrement, nutilidad, cvariaprec, 1 as nmitad from farecetas "
            "where " +
            inRecipes +
            " union all select cidreceta, nrecalcula, nprecioven, nincrement, nutilidad, cvariaprec, 2 from "
            "fahrecetas where " +
            inRecipes + " order by 7");
    });
    if (!done) {
        for (const QString& code : codes)
            quotes[code] = {};
        return quotes;
    }
    QStringList products;
    for (const Row& line : lines)
        if (!line.optional("cproducto").isNull())
            products += line.text("cproducto");
    products.removeDuplicates();
    CostLayers layers(session_);
    std::map<QString, Decimal> unitCosts;
    // This read is apart from the one above so that its failure costs the recipes at zero but
    // still leaves their headers: a recipe with a fixed price keeps that price.
    const bool costedAll = read([&] {
        layers.load(products);
        for (const Row& line : lines) {
            const QString product = line.text("cproducto");
            // The valuation fields repeat on every line of a product, so its first line is enough
            // to cost it.
            if (product.isEmpty() || unitCosts.contains(product))
                continue;
            const Decimal cost = layers.quote(line, {.product = product, .quantity = 1}).value_or(Decimal());
            unitCosts[product] = cost < 0 ? Decimal() : cost;
        }
    });
    // A recipe without lines keeps this cost of zero and is still priced from its header.
    for (const QString& code : codes)
        quotes[code] = {};
    for (const Row& line : lines) {
        Decimal quantity = line.number("ncantidad");
        if (line.number("nporcmerma") > 0)
            quantity += quantity * line.number("nporcmerma") / 100;
        const Value factor = line.optional("nconversio");
        // Equal units need no conversion, whatever the table holds for them. A missing factor, or
        // one not above zero, also counts as 1, which keeps the division below from dividing by
        // zero.
        const Decimal converts =
            line.text("cunimedid1") == line.text("cunimedida") || factor.isNull() || factor.number() <= 0
                ? Decimal(1)
                : factor.number();
        const auto cost = unitCosts.find(line.text("cproducto"));
        // The code is trimmed as the keys were; a padded one would open a second entry and its
        // cost would be lost to the recipe. After a failed costing every product counts as zero,
        // even those already quoted, so that no partial sum passes for a cost.
        quotes[line.text("cidreceta").trimmed()].cost +=
            quantity * (costedAll && cost != unitCosts.end() ? cost->second : Decimal()) / converts;
    }
    for (const QString& code : codes) {
        // The current header, or else the closed one; a recipe found in neither is priced from nothing.
        const Row* header = headers.find("cidreceta", code);
        const Pricing pricing = header ? Pricing{.nrecalcula = header->number("nrecalcula"),
                                                 .nprecioven = header->number("nprecioven"),
                                                 .nincrement = header->number("nincrement"),
                                                 .nutilidad = header->number("nutilidad"),
                                                 .cvariaprec = header->text("cvariaprec") == "S"}
                                       : Pricing{};
        // The price is worked out from the unrounded cost, and the cost in the answer stays
        // unrounded.
        quotes[code].price =
            fun_redondear(cdecimales, priceOf(pricing, quotes[code].cost, kind), session_.installation());
    }
    return quotes;
}

// Keeps two cases apart: no value means that the read failed, while default fields mean that the
// recipe does not exist. History is looked up only when there is no current header and the caller
// accepts closed recipes.
std::optional<RecipeCosting::Pricing> RecipeCosting::pricing(const QString& cidreceta, bool currentOnly) {
    std::optional<Row> found;
    const bool done = read([&] {
        const char* const columns = "select nrecalcula, nprecioven, nincrement, nutilidad, cvariaprec from ";
        found = session_.db.row(QString(columns) + "farecetas where cidreceta = :recipe", {{"recipe", cidreceta}});
        if (!found && !currentOnly)
            found = session_.db.row(QString(columns) + "fahrecetas where cidreceta = :recipe", {{"recipe", cidreceta}});
    });
    if (!done)
        return std::nullopt;
    if (!found)
        return Pricing{};
    return Pricing{.nrecalcula = found->number("nrecalcula"),
                   .nprecioven = found->number("nprecioven"),
                   .nincrement = found->number("nincrement"),
                   .nutilidad = found->number("nutilidad"),
                   .cvariaprec = found->text("cvariaprec") == "S"};
}

// With nrecalcula at zero the fixed price counts and the cost is ignored; otherwise the price is
// the cost plus its profit percentage. A cost of 50 with nutilidad 40 gives 70 for kind 0, and
// with nincrement 10 gives 77 for any other kind.
Decimal RecipeCosting::priceOf(const Pricing& pricing, Decimal cost, int kind) const {
    const Decimal factor = kind == 0 ? Decimal(1) : (100 + pricing.nincrement) / 100;
    if (pricing.nrecalcula.isZero())
        return pricing.nprecioven * factor;
    return (100 + pricing.nutilidad) * cost / 100 * factor;
}

// A fixed-price recipe keeps its price even when its lines could not be read, since the zero cost
// then plays no part.
Decimal RecipeCosting::PrecioReceta(const QString& cidreceta, int kind) {
    const Decimal cost = CostoReceta(cidreceta);
    const std::optional<Pricing> found = pricing(cidreceta, false);
    if (!found)
        return 0;
    return fun_redondear(cdecimales, priceOf(*found, cost, kind), session_.installation());
}

// The header must be a current one; a recipe found only in history takes the default fields and
// ends at a price of zero.
Decimal RecipeCosting::PrecioReceta1(const QString& cidreceta, int kind, const QString& ccodtipcli) {
    const Decimal cost = CostoReceta(cidreceta);
    const std::optional<Pricing> found = pricing(cidreceta, true);
    if (!found)
        return 0;
    Decimal price = priceOf(*found, cost, kind);
    if (found->cvariaprec) {
        std::optional<Row> listed;
        // Caught here and not through read, so that a failure is told with this text and answered
        // as 0 in both modes.
        const std::optional<DbError> failed = session_.db.connection().attempt([&] {
            listed = session_.db.row("select nmtoutilid, nprecioven from inutilprod where ccodtipcli = :list and "
                                     "cnumproduc = :recipe order by cllaveutil",
                                     {{"list", ccodtipcli}, {"recipe", cidreceta}});
        });
        if (failed) {
            session_.user.tell(
                stop(failed->description + "\nError consultando precio por lista de precios/tipo cliente",
                     "biblioteca.precioventa1"));
            return 0;
        }
        if (!listed) {
            session_.user.tell({"El producto " + cidreceta + " no está asignado a la lista de precios seleccionada.",
                                Icon::Information, "CONTROL"});
            return 0;
        }
        // The list replaces the price worked out above, including the increment for external
        // sales, so kind has no effect here. With a recalculated price, a cost of 50 and a list
        // percentage of 30 give 65; otherwise the list's own price is taken.
        price =
            found->nrecalcula.isZero() ? listed->number("nprecioven") : cost * (1 + listed->number("nmtoutilid") / 100);
    }
    return fun_redondear(cdecimales, price, session_.installation());
}

bool RecipeCosting::CargarRecetas(const RecipeSelection& selection, const QStringList& order) {
    Table rows, nutrition;
    // Worked out before the read, so that a column the listing lacks ends the call before the
    // database is asked.
    const QString ordered = orderBy(order, listingColumns, "1");
    const bool read = tolerate(session_, [&] {
        // Column 23 is the product's name, which settles the order within equal rows. The
        // statement sorts by position because the order applies to both united halves.
        rows =
            session_.db.query(ingredientRows("farecetas", "faprodrece", selection) + " union all " +
                              ingredientRows("fahrecetas", "fahprodrec", selection) + " order by " + ordered + ", 23");
        nutrition = session_.db.query(
            Sql("select r.cidreceta, r.cdereceta, r.cidcatrece, r.cpreparaci, r.ntiempprep, r.ntiempcocc, "
                "r.ntiemptota, n.nporcnutri, r.nporcestan, r.cmetodcocc, r.nproductot, n.cdescrnutr "
                "from farecetas r join fainfnurec n on n.cidreceta = r.cidreceta") +
            selecting(selection) + " order by " + orderBy(order, {"cidreceta", "cdereceta", "cidcatrece"}, "1") +
            ", n.nporcnutri, n.cdescrnutr");
    });
    if (!read) {
        cmensaje = "No fue posible cargar los datos de la receta.";
        return false;
    }
    QString current;
    Decimal cost, internal, external;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The recipe's values are worked out when the code changes, not on every row. Under an
        // order that mixes the recipes they are read again at each change, which is slower but
        // gives the same figures.
        if (i == 0 || row.text("cidreceta") != current) {
            current = row.text("cidreceta");
            cost = CostoReceta(current);
            internal = PrecioReceta(current, 0);
            external = PrecioReceta(current, 1);
        }
        const Decimal unitCost = CostoProducto(row.text("cnumproduc"));
        const Decimal factor = GetConvUnid(row.text("cunimedid1"), row.text("cunimedida"));
        rows.set(i, "ncostotota", cost);
        rows.set(i, "nprecioven", internal);
        rows.set(i, "nprecioext", external);
        rows.set(i, "npreciouni", unitCost);
        // The line's cost leaves shrinkage out, while the recipe's cost includes it when the
        // switch asks for it. An ingredient shown at 100 with a shrinkage of 10 counts as 110 in
        // ncostotota, so the lines need not add up to the recipe.
        rows.set(i, "npreciotot", row.number("ncantidad") * unitCost / factor);
    }
    Table listing(listingColumns);
    for (const Row& row : rows)
        listing.append(row);
    // The values go by position and must follow listingColumns exactly. The nutrient's description
    // takes the place of the product code and its amount that of the portions, and the last column
    // tells these lines, "N", from the products, "P". They come after all the ingredients, and
    // only for current recipes.
    for (const Row& component : nutrition)
        listing.add({component["cidreceta"],
                     component["cdereceta"],
                     component["cidcatrece"],
                     Decimal(),
                     Decimal(),
                     Decimal(),
                     0,
                     component["cpreparaci"],
                     component["ntiempprep"],
                     component["ntiempcocc"],
                     component["ntiemptota"],
                     component["nporcnutri"],
                     component["nporcestan"],
                     component["cmetodcocc"],
                     component["nproductot"],
                     "",
                     component["cdescrnutr"],
                     Decimal(),
                     "",
                     Decimal(),
                     Decimal(),
                     "",
                     "",
                     "",
                     Decimal(),
                     Decimal(),
                     "N"});
    // Replaced only once the whole listing is built, so a failed load leaves the earlier one in
    // place.
    cur_impreceta = listing;
    return true;
}

bool RecipeCosting::ImpRecetas(const RecipeSelection& selection, const QStringList& order) {
    if (!CargarRecetas(selection, order))
        return false;
    session_.user.notice({});
    if (cur_impreceta.empty()) {
        cmensaje = "No existen recetas para imprimir con las condiciones seleccionadas.";
        return false;
    }
    // The printout keeps each recipe's nutrition under its ingredients, the recipes in the listing's order.
    QStringList recipes;
    for (const Row& row : cur_impreceta)
        if (!recipes.contains(row.text("cidreceta")))
            recipes << row.text("cidreceta");
    Table printed(cur_impreceta.columns());
    // Rows A, B, then the nutrition of A and of B, become A with its nutrition and then B with its
    // own. This also brings together the rows of a recipe that the chosen order had scattered, so
    // that each group prints as one block.
    for (const QString& recipe : recipes)
        printed.append(cur_impreceta.filtered([&](const Row& row) { return row.text("cidreceta") == recipe; }));
    param_impresion(session_, {.layout = "farereceta", .rows = printed});
    return true;
}

// Sale prices are those stored in the current recipes, not recalculated, and the costs are those
// kept in the menu's lines. A menu line whose recipe is no longer current is left out by the join.
// A failed read leaves the earlier listing as it was.
bool MenuListing::CargarMenus(const QString& cidmenu, const QStringList& order) {
    Table rows;
    const bool read = tolerate(session_, [&] {
        rows = session_.db.query(
            Sql("select m.nidmenu, m.cidmenu, t.cdemenu, m.dfechamenu, m.cobservaci, r.cdereceta, d.ncantidad, "
                "d.cidreceta, d.npreciouni, d.ncostounit, r.nprecioven as ventaunidad, "
                "r.nprecioven * d.ncantidad as ventatotal from famenusoda m "
                "join fatipomenu t on t.cidmenu = m.cidmenu join fadetamenu d on d.nidmenu = m.nidmenu "
                "join farecetas r on r.cidreceta = d.cidreceta") +
            (cidmenu.isEmpty() ? Sql() : Sql(" where m.cidmenu = :menu", {{"menu", cidmenu}})) + " order by " +
            orderBy(order, menuColumns, "3, 1, 6"));
    });
    if (read)
        cur_impmenus = rows;
    return read;
}

bool MenuListing::ImpMenus(const QString& cidmenu, const QStringList& order) {
    if (!CargarMenus(cidmenu, order))
        return false;
    if (cur_impmenus.empty()) {
        cmensaje = "No existen MENUS para imprimir con las condiciones seleccionadas.";
        return false;
    }
    // The name must be one that the layouts below declare.
    param_impresion(session_, {.layout = "faremenus", .rows = cur_impmenus});
    return true;
}

std::vector<Layout> recipeListingLayouts() {
    return {recipes(), menus()};
}

} // namespace nivar
