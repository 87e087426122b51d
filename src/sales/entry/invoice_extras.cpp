/*
 * Applies one percentage discount to every line of an invoice, and supplies the lists and the
 * stock check that entry of a line draws on. The discount asks the cashier first, works out a full
 * set of new lines against the database, and only then replaces the caller's lines. The remaining
 * functions are independent of one another, except that the checked list of operation types is
 * built on the plain query. They keep no state between calls: what they need comes from the
 * session, the register and the arguments.
 */
#include "sales/entry/invoice_extras.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "sales/line_amounts.h"

namespace nivar {
namespace {

const QString discountTitle = "Descuentos";

/// Asks until a percentage from 0 to under 100 is confirmed.
Decimal askedPercentage(Session& session) {
    // Only a confirmed percentage leaves the loop by returning; declining the confirmation asks
    // again, so the chance to give up the discount is the caller's earlier question.
    for (;;) {
        const std::optional<QString> typed =
            session.user.input({.label = "Digite el porcentaje de descuento que desea utilizar:",
                                .title = discountTitle,
                                .proposal = "0.0000"});
        // Text that does not parse counts as 0, which is within the range and so still goes to the
        // confirmation.
        const Decimal percentage = Decimal::parse(typed.value_or(QString()).trimmed()).value_or(Decimal());
        if (percentage < 0 || percentage >= 100) {
            session.user.notice("¡El porcentaje digitado es incorrecto!");
            continue;
        }
        if (session.user.confirm("¿Usar " + percentage.toString(4) + "% como porcentaje de descuento?", discountTitle))
            return percentage;
    }
}

} // namespace

// Returns 0 both when the cashier declines and when 0 is confirmed, but the lines differ:
// declining leaves them untouched, while a confirmed 0 works them out again without a discount.
Decimal aplicar_descuento(Session& session, const SalesRegister& till, const SaleTerms& terms,
                          std::vector<InvoiceLine>& lines) {
    if (!session.user.confirm("¿Desea aplicar un descuento a la factura?", discountTitle, Answer::No))
        return 0;
    const Decimal percentage = askedPercentage(session);
    const bool exempt = terms.customerExempt || terms.exemptSale;
    // The work is done on a copy, so a refusal at a later line leaves none of the caller's lines
    // changed.
    std::vector<InvoiceLine> discounted = lines;
    for (InvoiceLine& line : discounted) {
        const Value tax =
            session.db
                .orSay(
                    {"{error}\nSe produjo una inconsistencia consultando producto.", Icon::Stop, "aplicar_descuento"})
                .value("select nimpuestos from inproducto where cnumproduc = :p", {{"p", line.cnumproduc}});
        refuseIf(tax.isNull(), {"No existe el producto: " + line.cnumproduc, Icon::Information, "aplicar_descuento"});
        // The total starts from the unit price, so the new percentage replaces the line's earlier
        // one: a line at 5 given 10 is worked out at 10, not 15.
        const LineAmounts amounts = total_linea(
            {.quantity = line.ncantidad,
             .price = line.npreciouni,
             .discountPercent = percentage,
             .taxPercent = exempt ? Decimal() : tax.number()},
            {.mode = till.credondeo, .installation = session.installation(), .ofPrice = till.bredondeapreciounitario});
        // The line keeps the discount that its total was worked out with, 0 included.
        line.ndescuento = amounts.discountPercent;
        line.nmontodesc = amounts.discount;
        line.npreciotot = amounts.total;
        line.nmtoimpues = amounts.tax;
    }
    lines = std::move(discounted);
    return percentage;
}

Table operationTypes(const Statements& db, const QString& product) {
    return db.query("select t.cdesoperac, t.ccodoperac from trtipopera t where (t.ctipformul = 'D-154' and exists "
                    "(select 1 from intipopera p where p.ccodoperac = t.ccodoperac and p.cnumproduc = :p)) "
                    "or t.ctipformul = 'XXXXX' order by t.ccodoperac",
                    {{"p", product}});
}

Table met_cargtipope(Session& session, const SalesRegister& till, const QString& product) {
    const Table types = operationTypes(
        session.db.orSay({"No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"}),
        product);
    // The query also returns the 'XXXXX' rows whatever the product, so a single row counts as
    // having no types of its own.
    refuseIf(types.size() <= 1 && till.prp_pidetipope,
             {"Este producto no tiene definido tipos de operación, por lo que no puede ser incluido en el pedido.",
              Icon::Information, "CONTROL"});
    return types;
}

void met_validaexistenciasolicitudes(Session& session, const QString& product, Decimal stock, const QString& caption) {
    const std::optional<Row> pending =
        // Only requests still pending hold stock back: posted and voided ones have let it go.
        session.db.row("select coalesce(sum(ncantidad), 0) as requested, count(*) as lines from inaumovint "
                       "where cnumproduc = :p and cestadomov = 'N' and ccondimovi = 'N'",
                       {{"p", product}});
    refuseIf(!pending, {"No fue posible obtener la información necesaria.", Icon::Stop, caption});
    // Leaving here lets a product with no stock pass when nothing is pending; the comparison below
    // would refuse it, as 0 >= 0.
    if (pending->integer("lines") == 0)
        return;
    // Equality refuses too: with a stock of 10, pending requests of 10 are refused and 9 pass.
    refuseIf(pending->number("requested") >= stock,
             {"La cantidad de existencia es menor el total de producto solicitado en movimientos interbodega",
              Icon::Stop, "Informando"});
}

// The list starts with a fixed row whose code is empty, so there is a choice even when the table
// has no contracts.
Table cargar_contratos(Session& session, const QString& caption) {
    Table types({"ccaption", "codcontrat"}, {{Value("NO APLICA"), Value(QString())}});
    types.append(
        session.db.orSay({"Se produjo una inconsistencia buscando información de fatipcontr .", Icon::Stop, caption})
            .query("select codcontrat || '  ·  ' || cdescontra as ccaption, codcontrat from fatipcontr "
                   "order by codcontrat"));
    return types;
}

Table met_cargarsolicitantes(Session& session) {
    Table persons;
    // The table is assigned only once the query has succeeded, so a failure tolerated here yields
    // an empty list.
    tolerate(session, [&] {
        persons = session.db.query("select cnombreper, cast(nidpersona as varchar(10)) as nidpersona from famantfirm "
                                   "order by nidpersona");
    });
    return persons;
}

} // namespace nivar
