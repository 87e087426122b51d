/*
 * Reads what the physical count works on: a fresh list of lines from a warehouse's current stock,
 * or a stored sheet from its live or history tables. Both reads share one column list, one set of
 * joins and one row converter, so a column added for a line has to be added in the list and in the
 * converter together. The quantities are set apart by each read, since they come from different
 * tables. The rest describes searches for the forms; nothing here writes to the database.
 */
#include "inventory/count_entry.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"

namespace nivar {

namespace {

/// What a line takes from its stock row and its product, in both reads.
const QString lineColumns = "p.cnomproduc, p.cnumproduc, e.clote, e.clocalizac, e.cunimedida, u.cnomunidad, "
                            "p.ccateprodu, p.cdecimales, p.ctipvaluac, p.cexistlote, p.ccodprovee, p.npreciouni, "
                            "p.cexoinvfis";
// These are inner joins, so a stock row without a matching product or unit appears in neither
// read. The text ends in a space because callers append their own joins straight after it.
const QString stockOfProducts = "inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc "
                                "join inunidades u on u.cunimedida = e.cunimedida ";

// Needs a row selected with `lineColumns`. It leaves the quantities at their defaults: the fresh
// list takes `nexistenci` from stock, while a stored sheet brings its own figures, so each caller
// fills them in afterwards.
CountEntryLine lineOf(const Row& row) {
    return {.cnumproduc = row.text("cnumproduc"),
            .clote = row.text("clote").trimmed(),
            .cnomproduc = row.text("cnomproduc"),
            .ccateprodu = row.text("ccateprodu"),
            .clocalizac = row.text("clocalizac"),
            .cunimedida = row.text("cunimedida"),
            .cnomunidad = row.text("cnomunidad"),
            .cdecimales = row.yes("cdecimales"),
            .ctipvaluac = row.text("ctipvaluac"),
            .cexistlote = row.yes("cexistlote"),
            .ccodprovee = row.text("ccodprovee"),
            .npreciouni = row.number("npreciouni"),
            .cexoinvfis = row.text("cexoinvfis")};
}

// The table name goes into the SQL as text, which is possible because it is one of two fixed
// literals and not typed input. Any source other than `History` reads the live table. `lineTable`
// must choose the same way, or a header would be paired with another sheet's lines.
QString headerTable(CountSource source) {
    return source == CountSource::History ? "inhencfisi" : "inencfisic";
}

QString lineTable(CountSource source) {
    return source == CountSource::History ? "inhdetfisi" : "indetfisic";
}

} // namespace

// Gives one line per stock row, so a product with three lots gives three lines. `shelves` has an
// effect only where the installation counts by shelf.
std::vector<CountEntryLine> countProductList(Session& session, const QString& warehouse, bool startAtZero,
                                             const QStringList& shelves) {
    const bool byShelf = session.fnc_eselcliente(countsByShelf);
    // The two extra flags are selected only for shelf counts, the only case in which the loop
    // below reads them. The category join supplies no column, but it drops products whose category
    // does not exist.
    Sql select("select " + lineColumns + ", e.nexistenci" + (byShelf ? ", p.cproducdes, p.cactiprodu" : "") + " from " +
                   stockOfProducts +
                   "join incateprod c on c.ccateprodu = p.ccateprodu "
                   "where e.ccodbodega = :warehouse and p.cmaneexist = 'S'",
               {{"warehouse", warehouse}});
    // `exists` keeps one line per stock row even when a product lies on two of the chosen shelves,
    // where a join would repeat it. An empty list means no shelf restriction.
    if (byShelf && !shelves.isEmpty())
        select += " and exists (select 1 from inproxesta x where x.cnumproduc = p.cnumproduc and " +
                  dialect::isOneOf("x.cidestante", shelves) + ")";
    // The lot order also decides which line of a product comes first, and so receives the shelf
    // sum below.
    select += " order by p.cnumproduc, e.clote";
    const Table rows = session.db.orSay(Message(QString(), Icon::Stop)).query(select);

    std::vector<CountEntryLine> lines;
    for (const Row& row : rows) {
        // `byShelf` is tested first because the two flags are not in the row otherwise.
        if (byShelf && (row.yes("cproducdes") || row.yes("cactiprodu")))
            continue;
        CountEntryLine line = lineOf(row);
        line.nexistenci = row.number("nexistenci");
        // With 7 in stock, the counted quantity starts at 0 or at 7; `nexistenci` keeps the 7
        // either way.
        line.nexistfisi = startAtZero ? Decimal() : line.nexistenci;
        lines.push_back(std::move(line));
    }
    if (!byShelf)
        return lines;
    // The pending shelf counts, summed by product. Shelves carry no lot: the product's first line takes the sum and
    // its other lines count nothing, so the product's count is what the shelves hold.
    const Table counted =
        session.db.orSay(Message(QString(), Icon::Stop))
            .query("select d.cnumproduc, sum(d.nexistfisi) as nexistfisi from indetaxest d "
                   "join inencaxest h on h.nconfisico = d.nconfisico where h.cestadofis = 'P' group by d.cnumproduc");
    // For a product with lots A and B and a shelf sum of 12, A gets 12 and B gets 0. A product
    // without pending shelf counts keeps the quantity given above, and a sum for a product outside
    // the list changes nothing.
    for (const Row& row : counted) {
        bool first = true;
        for (CountEntryLine& line : lines) {
            if (!same(line.cnumproduc, row.text("cnumproduc")))
                continue;
            line.nexistfisi = first ? row.number("nexistfisi") : Decimal();
            first = false;
        }
    }
    return lines;
}

// Returns nothing when the number has no header in the chosen source. A header whose lines find no
// stock row still comes back, with an empty list.
std::optional<std::pair<CountHeader, std::vector<CountEntryLine>>> loadCount(Session& session, qint64 nconfisico,
                                                                             CountSource source) {
    const std::optional<Row> head = session.db.orSay(Message(QString(), Icon::Stop))
                                        .row("select nconfisico, dfechacrea, ccodbodega, ccodigousu, cobservaci, "
                                             "cnumasient, ctipasient, dfechaapli from " +
                                                 headerTable(source) + " where nconfisico = :number",
                                             {{"number", nconfisico}});
    if (!head)
        return std::nullopt;
    CountHeader header{.nconfisico = head->integer("nconfisico"),
                       .dfechacrea = head->dateTime("dfechacrea"),
                       .ccodbodega = head->text("ccodbodega"),
                       .ccodigousu = head->text("ccodigousu"),
                       .cobservaci = head->text("cobservaci"),
                       .dfechaapli = head->dateTime("dfechaapli")};
    // Type "CD" and number "15" give "CD-15". A blank number leaves the field unset, whatever the
    // type holds, so no lone hyphen appears.
    if (!head->text("cnumasient").trimmed().isEmpty())
        header.cnumasient = head->text("ctipasient").trimmed() + "-" + head->text("cnumasient").trimmed();

    // The warehouse comes from the header just read, so the header must be loaded first.
    // Quantities are the sheet's own, but description, unit, location and price are those of
    // today's product and stock rows. Matching the lot as well as the product keeps the lots of
    // one product from being crossed with each other.
    const Table rows = session.db.orSay(Message(QString(), Icon::Stop))
                           .query("select " + lineColumns + ", d.nexistenci, d.nexistfisi from " + stockOfProducts +
                                      "join " + lineTable(source) +
                                      " d on d.nconfisico = :number and d.cnumproduc = e.cnumproduc and "
                                      "d.clote = e.clote where e.ccodbodega = :warehouse and p.cmaneexist = 'S' "
                                      "order by p.cnumproduc, e.clote",
                                  {{"number", nconfisico}, {"warehouse", header.ccodbodega}});
    std::vector<CountEntryLine> lines;
    for (const Row& row : rows) {
        CountEntryLine line = lineOf(row);
        // The old pair starts equal to the current one, so it still holds the stored figures after
        // a line is edited.
        line.nexistenci = line.nexisteold = row.number("nexistenci");
        line.nexistfisi = line.nexistfold = row.number("nexistfisi");
        lines.push_back(std::move(line));
    }
    return std::pair{header, lines};
}

// Both tables must have the column; the second is looked up only if the first has it.
bool countLocationsExist(Session& session) {
    return session.catalogue.fnc_existecampotabla("inlocaliza", "ccodlocali") &&
           session.catalogue.fnc_existecampotabla("inlocxprod", "ccodlocali");
}

// The columns use the aliases `h` and `b` set in the source text, so the two must change together.
// The inner join leaves out sheets whose warehouse does not exist.
Lookup countSheetLookup(CountSource source) {
    return {.title = "Buscar Inventarios",
            .source = headerTable(source) + " h join inbodegas b on b.ccodbodega = h.ccodbodega",
            .columns = {{"h.nconfisico", "No.", 50},
                        // Wide enough for the date and its time in the program's font.
                        {"h.dfechacrea", "Fecha", 165},
                        {"b.cdesbodega", "Bodega", 160},
                        {"h.ccodigousu", "Usuario", 142}},
            .initialOrder = 1};
}

Lookup countSupplierLookup() {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}}};
}

Lookup countProductLookup() {
    return {.title = "Buscar producto",
            .source = "inproducto",
            .columns = {{"cnumproduc", "Código del producto", 120}, {"cnomproduc", "Descripción del producto", 350}},
            .filter = "cpermventa = 'S'"};
}

} // namespace nivar
