/*
 * Reads what a purchase line needs about a product or an operation type, and lets the installation
 * decide which condition, price or account applies. Nothing is kept between calls: each function
 * takes the session, asks the installation where that matters, and returns a condition, a value or
 * a table. A missing product or a rule that does not apply comes back as an empty optional, which
 * callers must tell apart from an empty text or a zero price. Most failed reads reach the caller
 * as errors, some with an explanation for the user attached.
 */
#include "purchasing/order_document_reads.h"

#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations whose purchase documents take only active products.
NIVAR_QUIRK(purchasesActiveProductsOnly, "E017");
/// Installations whose order line starts at the product's own unit price where no earlier purchase gives one.
NIVAR_QUIRK(pricesAtTheProductsPrice, "0355");
// At these installations the latest purchase price replaces the one that the product's own record
// gave.
NIVAR_QUIRK(pricesAtTheLastPurchase, "E002", "0143");
NIVAR_QUIRK(accountsFromTheBudgetCode, "E039");

// Shared by the two reads of operation types, so that both fail with the same words.
const Message typesUnreadable{"No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"};

/// The unit price of the product's latest purchase document that is not voided, where the installation prices at it.
std::optional<Decimal> lastPurchasePrice(Session& session, const QString& product) {
    if (!session.fnc_eselcliente(pricesAtTheLastPurchase))
        return std::nullopt;
    try {
        // Purchases without a creation date are left out because they cannot be ranked by it; two
        // with the same date are settled by the lower key.
        const std::optional<Row> last = session.db.row(
            "select coalesce(d.npreciouni, 0) as npreciouni from cpdocument c join cpdetadocu d on d.cllavedocu = "
            "c.cllavedocu where d.cnumproduc = :code and c.cstatdocum <> 'N' and c.dfechacrea is not null "
            "order by c.dfechacrea desc, c.cllavedocu limit 1",
            {{"code", product}});
        // A purchase line with a null price counts as 0 and still sets the price; no purchase at
        // all leaves the price alone.
        return last ? std::optional(last->number("npreciouni")) : std::nullopt;
    } catch (const DbError&) {
        // A price that cannot be read leaves the one shown.
        return std::nullopt;
    }
}

} // namespace

// The alias is glued to the column as it comes, so it must bring its own dot: "p." gives
// "p.cprodinact = 'N'".
Sql activeProductsOnly(Session& session, const QString& alias) {
    return session.fnc_eselcliente(purchasesActiveProductsOnly) ? Sql(alias + "cprodinact = 'N'") : Sql();
}

std::optional<OrderProduct> readOrderProduct(Session& session, const QString& code) {
    Sql condition = Sql("cnumproduc = :code", {{"code", code}});
    // The "and" is joined only when there is a condition, since an empty one would leave the
    // statement ending in a dangling "and".
    if (const Sql active = activeProductsOnly(session); !active.isEmpty())
        condition = condition + " and " + active;
    const std::optional<Row> row =
        session.db.orSay("No se pudieron obtener los datos del producto")
            .row(Sql("select cnomproduc, cunimedida, nexistenci, nimpuestos, npreciouni from inproducto where ") +
                 condition);
    if (!row)
        return std::nullopt;
    OrderProduct product{.cunimedida = row->text("cunimedida"),
                         .nexistenci = row->number("nexistenci"),
                         .nimpuestos = row->number("nimpuestos")};
    // The price stays unset at other installations, which tells the caller to keep the price on
    // the line instead of writing a zero.
    if (session.fnc_eselcliente(pricesAtTheProductsPrice) || session.fnc_eselcliente(looksUpProductPrice))
        product.price = row->number("npreciouni");
    // This runs last so that a purchase price wins over the product's own: with 10.00 on the
    // product and 12.50 on its latest purchase, the line gets 12.50.
    if (const std::optional<Decimal> last = lastPurchasePrice(session, code))
        product.price = last;
    return product;
}

QString productDescription(Session& session, const QString& code) {
    return session.db.value("select cnomproduc from inproducto where cnumproduc = :code", {{"code", code}}).text();
}

// The subqueries name `inproducto` outright, so the query that takes this condition must read that
// table without an alias.
Sql orderWarehouseProducts(bool keepingStock, const QString& warehouse) {
    if (!keepingStock)
        return Sql("cmaneexist = 'N'");
    return Sql("cmaneexist = 'S' and (exists (select 1 from inexistenc e where e.cnumproduc = inproducto.cnumproduc "
               "and e.ccodbodega = :warehouse) or not exists (select 1 from inexistenc e where e.cnumproduc = "
               "inproducto.cnumproduc))",
               {{"warehouse", warehouse}});
}

// An empty optional means the rule does not apply here, while an empty text means it applies and
// found no account. The code is padded to fifteen digits to match the stored form, so "42" is
// searched as "000000000000042".
std::optional<QString> budgetAccountOf(Session& session, const QString& product) {
    if (!session.mirvol || !session.fnc_eselcliente(accountsFromTheBudgetCode))
        return std::nullopt;
    return session.db
        .value("select c.ccuentacon from inproducto p join incodpresu c on c.ccodpresup = p.ccodpresup "
               "where p.cnumproduc = :code",
               {{"code", product.trimmed().rightJustified(15, '0')}})
        .text();
}

Table requestOperationTypes(Session& session) {
    return session.db.orSay(typesUnreadable)
        .query("select cdesoperac, ccodoperac from trtipopera where ctipformul in ('D-153', 'XXXXX') order by "
               "ccodoperac");
}

// "00" is put in first, so it is allowed even for a supplier with no types assigned, and a stored
// "00" is not repeated. The final sort works on the trimmed codes.
QStringList allowedOperationTypes(Session& session, const QString& supplier) {
    QStringList codes{"00"};
    for (const Row& row :
         session.db
             .orSay({"No fue posible consultar los tipos de operaciones seleccionadas.", Icon::Information, "CONTROL"})
             .query("select distinct ccodoperac from cptipopera where ccodprovee = :supplier order by 1",
                    {{"supplier", supplier}})) {
        if (!codes.contains(row.text("ccodoperac").trimmed()))
            codes += row.text("ccodoperac").trimmed();
    }
    codes.sort();
    return codes;
}

// The 'XXXXX' types come whatever the supplier, so a supplier with nothing assigned still gets
// those.
Table suppliersOperationTypes(Session& session, const QString& supplier) {
    return session.db.orSay(typesUnreadable)
        .query("select t.cdesoperac, t.ccodoperac from trtipopera t where t.ctipformul = 'XXXXX' or "
               "(t.ctipformul = 'D-153' and t.ccodoperac in (select p.ccodoperac from cptipopera p where "
               "p.ccodprovee = :supplier)) order by t.ccodoperac",
               {{"supplier", supplier}});
}

} // namespace nivar
