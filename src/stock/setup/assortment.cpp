/*
 * Keeps the list of products that a warehouse carries, with their limits and locations, and
 * supplies what its screen needs: warehouses, categories, product search and a printed listing.
 * Reads of the list share one select, narrowed to the warehouse and to products that may be
 * stocked; paging and ordering are built on top of it. Each change first requires the posting
 * right, then checks its input where it has limits, and lets the database decide on duplicates.
 * Nearly all statements run through plainly, which turns a database error into a refusal.
 */
#include "stock/setup/assortment.h"
#include "core/session.h"

#include "db/dialect.h"

namespace nivar {
namespace {

using namespace banded;

/// Installations whose users see only the warehouses assigned to them.
NIVAR_QUIRK(warehousesByUser, "E039");
/// Installations whose warehouses also carry products that keep no stock.
NIVAR_QUIRK(carriesServices, "0341");
/// Installations that count negative stock as stock.
NIVAR_QUIRK(listsNegativeStock, "E045");
/// Installations whose locations are free text.
NIVAR_QUIRK(freeLocations, "0232", "1530");

// Runs a statement and turns a database error into a Refusal carrying its description, with the
// failed statement left on the clipboard. As it throws, a caller's later steps, a commit among
// them, do not run.
Table plainly(Session& session, const Sql& statement) {
    Table rows;
    if (const auto error = session.db.attempt([&] { rows = session.db.query(statement); })) {
        session.user.copyToClipboard(error->statement);
        throw Refusal(error->description, Icon::Stop);
    }
    return rows;
}

// The condition uses the alias p, so a statement that takes it must read "inproducto p". Where
// services are carried it is empty and restricts nothing.
Sql stockable(const Session& session) {
    return session.fnc_eselcliente(carriesServices) ? "" : "p.cmaneexist = 'S'";
}

void checkLimits(const Placement& placement) {
    // Equal limits pass: minimum 5 with maximum 5 is accepted, with maximum 4 refused.
    refuseIf(placement.maximum < placement.minimum,
             {"El máximo en existencia debe ser mayor o igual al mínimo", Icon::Stop}, "nmaxexiste");
}

Layout listing() {
    // The column names must match those that Assortment::select returns.
    return {.names = {"inreinvent"},
            .title = "Inventario por bodega",
            .paper = landscape,
            .columns = {column("cnumproduc", "Código"), column("clote", "Lote"), column("cnomproduc", "Nombre"),
                        column("ccateprodu", "Tipo"), column("clocalizac", "Localización"),
                        quantity("nexistenci", "Existencia"), quantity("nmaxexiste", "Máximo"),
                        quantity("nminexiste", "Mínimo")},
            .footer = {rule(), paragraph("Productos: {count}").muted()}};
}
} // namespace

Table Assortment::warehouses(Session& session) {
    const Sql assigned("ccodbodega in (select ccodbodega from fausuxbode where ccodigousu = :user)",
                       {{"user", session.vpbc_codusuario}});
    const Table rows = plainly(session, "select cdesbodega, ccodbodega from inbodegas" +
                                            where(session.fnc_eselcliente(warehousesByUser) ? assigned : Sql()) +
                                            " order by cdesbodega");
    // Where warehouses are limited by user, someone with none assigned gets this same refusal.
    refuseIf(rows.empty(), {"No existen bodegas definidas", Icon::Stop});
    return rows;
}

Table Assortment::categories(Session& session) {
    const Table rows = session.db.query("select cdesccateg, ccateprodu from incateprod order by cdesccateg");
    refuseIf(rows.empty(), "No estan definidas las categorías de productos");
    return rows;
}

Lookup Assortment::productLookup(const Session& session) {
    // The left join keeps products without a known supplier in the search.
    return {.title = "Buscar producto",
            .source = "inproducto p left join cpprovedor s on s.ccodprovee = p.ccodprovee",
            .columns = {{"p.cnumproduc", "Código del producto", 120},
                        {"p.cnomproduc", "Descripción del producto", 300},
                        {"s.ccompania", "Proveedor", 250},
                        {"p.cnomingles", "Nombre en Inglés", 250}},
            .filter = stockable(session)};
}

QString Assortment::locationMask(const Session& session) {
    return session.fnc_eselcliente(freeLocations) ? QString() : session.values().maskloc;
}

Sql Assortment::select(const Sql& condition) const {
    // The warehouse condition is fixed here, so no caller's condition can widen the result to
    // another warehouse.
    return "select p.cnumproduc, e.clote, p.cnomproduc, p.ccateprodu, e.clocalizac, e.nexistenci, e.nmaxexiste, "
           "e.nminexiste, p.cunimedida from inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc" +
           where(equal({{"e.ccodbodega", warehouse_}}) && stockable(session_) && condition);
}

Sql Assortment::listed(bool onlyWithStock, const QString& orderedBy, const Row* after) const {
    // Each order ends on the row's key, so that a page can start right after the last row of the one before.
    static const QStringList byCode{"e.cnumproduc", "e.clote"};
    // Only the names listed here reach the "order by"; anything else falls back to code and lot.
    // Ordering by "cnomproduc" gives "p.cnomproduc, e.cnumproduc, e.clote", so products of equal
    // name still have a definite order.
    static const QHash<QString, QStringList> orders{
        {"cnumproduc", byCode},
        {"cnomproduc", QStringList{"p.cnomproduc"} + byCode},
        {"ccateprodu", QStringList{"p.ccateprodu"} + byCode},
        {"clocalizac", QStringList{"e.clocalizac", "p.cnomproduc"} + byCode}};
    const QStringList order = orders.value(orderedBy, byCode);
    // A stock of -3 is listed only where negative stock counts; zero is left out either way.
    const char* withStock = session_.fnc_eselcliente(listsNegativeStock) ? "e.nexistenci <> 0" : "e.nexistenci > 0";
    Sql following;
    if (after) {
        std::vector<Value> last;
        for (const QString& column : order)
            last.push_back(after->optional(column.mid(2)));
        following = dialect::beyond(order, last);
    }
    return select(Sql(onlyWithStock ? withStock : "") && following) + Sql(" order by " + order.join(", "));
}

Table Assortment::rows(bool onlyWithStock, const QString& orderedBy) const {
    return plainly(session_, listed(onlyWithStock, orderedBy, nullptr));
}

Table Assortment::rows(bool onlyWithStock, const QString& orderedBy, const Row* after, qsizetype count) const {
    // A null `after` gives the first page; for the next one, pass the last row received with the
    // same order and stock choice, or rows may be skipped or repeated.
    return plainly(session_, dialect::firstRows(listed(onlyWithStock, orderedBy, after), int(count)));
}

std::optional<Row> Assortment::find(const QString& product) const {
    // An empty code sets no product condition, so the answer is the warehouse's first row by code.
    // A product with several lots answers its first lot.
    const Sql wanted = product.isEmpty() ? Sql() : equal({{"e.cnumproduc", product}});
    const Table rows = plainly(session_, dialect::firstRows(select(wanted) + " order by e.cnumproduc, e.clote"));
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::optional<QString> Assortment::nameOfStockable(const QString& product) const {
    const Table rows = plainly(session_, "select cnomproduc from inproducto p" +
                                             where(equal({{"cnumproduc", product}}) && stockable(session_)));
    // Nothing means either that the product does not exist or that it keeps no stock where that
    // matters.
    return rows.empty() ? std::nullopt : std::optional(rows.front().text("cnomproduc"));
}

void Assortment::add(const Placement& placement, const std::optional<PostingRight>& right) const {
    requirePostingRight(session_, right);
    checkLimits(placement);
    const Table product =
        plainly(session_, "select cunimedida from inproducto where " + equal({{"cnumproduc", placement.product}}));
    refuseIf(product.empty(), {"No se encontró el producto en el catalogo", Icon::Stop}, "cnumproduc");
    // Lot and stock are not named, so the table's own defaults fill them; the unit comes from the
    // catalogue.
    const Sql insert = insertion("inexistenc", {{{"ccodbodega", warehouse_},
                                                 {"cnumproduc", placement.product},
                                                 {"cunimedida", product.front()["cunimedida"]},
                                                 {"clocalizac", placement.location},
                                                 {"nminexiste", placement.minimum},
                                                 {"nmaxexiste", placement.maximum}}});
    // The insert adds nothing when the row is already there, and then returns no row, which is how
    // a duplicate is recognised. No separate check comes before it that another session could
    // overtake.
    refuseIf(plainly(session_, dialect::returning(dialect::unlessPresent(insert), "cnumproduc")).empty(),
             {"El producto seleccionado ya existe en la bodega", Icon::Stop}, "cnumproduc");
}

void Assortment::addCategory(const std::optional<QString>& category, const std::optional<PostingRight>& right) const {
    requirePostingRight(session_, right);
    const Bindings warehouse{{"warehouse", warehouse_}};
    // Limits, unit and location are copied from each product's own record, since no placement is
    // given for a whole category.
    const Sql insert("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nminexiste, nmaxexiste, clocalizac) "
                     "select :warehouse, cnumproduc, cunimedida, nminexiste, nmaxexiste, clocalizac from inproducto p",
                     warehouse);
    // Leaves rows that exist as they are: if the warehouse has A and B and the category holds A, B
    // and C, only C is added.
    const Sql lacking(
        "not exists (select 1 from inexistenc e where e.cnumproduc = p.cnumproduc and e.ccodbodega = :warehouse)",
        warehouse);
    // Without a category, the whole catalogue of stockable products is considered.
    const Sql chosen = category ? equal({{"ccateprodu", *category}}) : Sql();
    plainly(session_, dialect::unlessPresent(insert + where(lacking && chosen && stockable(session_))));
}

void Assortment::change(const Placement& placement, const std::optional<PostingRight>& right) const {
    requirePostingRight(session_, right);
    checkLimits(placement);
    // The lot is not part of the condition, so all lots of the product in this warehouse receive
    // the same limits and location.
    plainly(session_, {"update inexistenc set nminexiste = :minimum, nmaxexiste = :maximum, clocalizac = :location "
                       "where ccodbodega = :warehouse and cnumproduc = :product",
                       {{"minimum", placement.minimum},
                        {"maximum", placement.maximum},
                        {"location", placement.location},
                        {"warehouse", warehouse_},
                        {"product", placement.product}}});
}

void Assortment::removeEmpty(const std::optional<QString>& product, const std::optional<PostingRight>& right) const {
    requirePostingRight(session_, right);
    // Both quantities must be exactly zero: a row with no stock but 3 in ncanunisue stays, and so
    // does one with negative stock.
    const Sql empty = equal({{"ccodbodega", warehouse_}, {"nexistenci", 0}, {"ncanunisue", 0}}) &&
                      (product ? equal({{"cnumproduc", *product}}) : Sql());
    // A posting that holds a product's lock counts on its stock rows being there.
    Transaction transaction(session_.db);
    // Locking the products first makes this wait for postings that hold them, and taking them in
    // code order keeps two removals from blocking each other.
    plainly(session_,
            dialect::locked("select 1 from inproducto where cnumproduc in (select cnumproduc from inexistenc" +
                            where(empty) + ") order by cnumproduc"));
    // The condition is tested again here, now with the locks held, instead of relying on the rows
    // found by the locking read.
    plainly(session_, "delete from inexistenc" + where(empty));
    transaction.commit();
}

std::vector<Layout> assortmentLayouts() {
    // stockLayouts collects this list together with those of warehouses and movement types.
    return {listing()};
}

} // namespace nivar
