/*
 * Reads from the database what the payment pages offer and the balances they are held to. Most
 * lists put the name first and the code second, which lets a page treat them alike, and further
 * columns carry figures such as a balance. The sale supplies the filters: its currency, register
 * and customer. Balances are read afresh on each call, and one of them is reduced by what the
 * sale's own lines already use. The last functions describe search windows instead of running a
 * query.
 */
#include "payments/split/payment_lists.h"

#include "base/texts.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose products name the receivable line that is offered first.
NIVAR_QUIRK(linesByProduct, "K001");

// Every receivable list goes through here, so the billing flag and the sale's currency hold
// whatever the condition adds. The order is joined into the statement as text, not bound, so it
// must stay a column name fixed in the code.
Table receivableLines(const SaleToPay& sale, const Sql& condition, const QString& order) {
    const Sql usable("cligafactu = 'S' and ccodmoneda = :moneda", {{"moneda", sale.ccodmoneda}});
    return sale.session.db.query("select cdelinea, cidlinea from cclineas" + where(usable && condition) +
                                 Sql(" order by " + order));
}

// Empty where the installation does not work this way, where the sale names no product, or where
// the inner join finds no line for it; cargar_cxc then falls back to the assigned lines.
QString lineOfProduct(const SaleToPay& sale) {
    if (!sale.at(linesByProduct) || sale.prp_producto.isEmpty())
        return {};
    return sale.session.db
        .value("select l.cidlinea from inproducto p join cclineas l on l.cidlinea = p.cidlinea "
               "where p.cnumproduc = :product",
               {{"product", sale.prp_producto}})
        .text();
}

} // namespace

Table cargar_bancos(Session& session) {
    return session.db.query("select cnombbanca, ccodibanca from cainstbanc where cbanactivo = 'S' order by cnombbanca");
}

// Form "03" lists debit cards and any other form lists credit cards, the same split that checkCard
// uses for its message.
Table cargar_tarjetas(Session& session, const QString& ccodibanca, const QString& ccodformpa) {
    return session.db.orSay("No fue posible obtener las tarjetas definidas en el sistema")
        .query("select cnombtarje, ccodtarjet from catarjetas where ccodibanca = :bank and ctipotarje = :kind "
               "order by cnombtarje",
               {{"bank", ccodibanca}, {"kind", ccodformpa == "03" ? "DB" : "CR"}});
}

// An account is listed when its product may be billed, is in the sale's currency and is assigned
// to this register. The code joins product and account number, so product 0001 with account 25
// reads 000125 and two accounts of one product stay apart; ccoddeducc keeps the bare product. The
// assignment table's name is joined into the text because a table name cannot be bound.
Table cargar_productos(const SaleToPay& sale) {
    return sale.session.db.orSay(serverText())
        .query("select p.cdesdeducc, p.ccoddeducc || d.cnumdeducc as code, p.ccoddeducc, d.nmtoprinci "
               "from decdeducci p join dededucaso d on d.ccoddeducc = p.ccoddeducc join " +
                   sale.assignments.products +
                   " a on a.ccoddeducc = p.ccoddeducc "
                   "where p.cutilfactu = 'S' and p.ccodmoneda = :moneda and a.ccodigocaj = :caja "
                   "and d.cidasociad = :id order by p.cdesdeducc, d.cnumdeducc",
               {{"moneda", sale.ccodmoneda}, {"caja", sale.ccodigocaj}, {"id", sale.cidasociad}});
}

// The product comes from the parameters, so register, currency and billing flag are not asked
// about. The code is the product alone: an associate with two accounts of it gets two rows with
// the same code, lowest account number first.
Table cargar_producto_parametro(const SaleToPay& sale) {
    return sale.session.db.orSay(serverText())
        .query("select p.cdesdeducc, p.ccoddeducc as code, p.ccoddeducc, d.nmtoprinci "
               "from decdeducci p join dededucaso d on d.ccoddeducc = p.ccoddeducc "
               "where p.ccoddeducc = :product and d.cidasociad = :id order by d.cnumdeducc",
               {{"product", sale.parameters.optional("ccoddeducc").text()}, {"id", sale.cidasociad}});
}

Table cargar_movimientos(Session& session, const QString& ccoddeducc) {
    return session.db.orSay(serverText())
        .query("select t.cnombretip, t.ccodmovimi from detipmovim t join dederemovi r on r.ccodmovimi = t.ccodmovimi "
               "where r.ccoddeducc = :product and t.coperadora = '-' order by t.ccodmovimi",
               {{"product", ccoddeducc}});
}

// A line named by the sale's product opens the whole list of usable lines, without the register's
// and the client's assignments. Otherwise both assignments narrow it.
Table cargar_cxc(const SaleToPay& sale) {
    if (const QString first = lineOfProduct(sale); !first.isEmpty()) {
        Table lines = receivableLines(sale, {}, "cdelinea");
        // The flag is false for the product's line and true for the others, and false sorts first:
        // with lines A, B, C and B named, B leads. If the named line is not usable, no row is
        // false and none is put forward.
        lines.compute("later", [&](const Row& line) { return !same(line.text("cidlinea"), first); });
        return lines.sorted({"later"});
    }
    // Lines are assigned to clients only once somebody has started to assign them.
    const Sql assigned("cidlinea in (select cidlinea from factacoxca where ccodigocaj = :caja) and "
                       "(not exists (select 1 from cclinexcli) or "
                       "cidlinea in (select ccodigolin from cclinexcli where cidcliente = :id))",
                       {{"caja", sale.ccodigocaj}, {"id", sale.cidasociad}});
    return receivableLines(sale, assigned, sale.at(linesByProduct) ? "cdelinea" : "cidlinea");
}

Table cargar_frec(Session& session) {
    return session.db.query("select cnombfrecu, cfrecupago from ccfrecuenc order by ndiasxperi, cfrecupago");
}

Table openPurchaseOrders(Session& session) {
    // The number is selected twice to fill both the name and the code column.
    return session.db.query("select cnumordenp as name, cnumordenp, nsaldorden from cpregistpo where nsaldorden > 0 "
                            "order by cnumordenp");
}

Decimal cargar_saldo(const SaleToPay& sale) {
    return sale.session.db.value(dialect::call("getsaldocxc", {sale.cidasociad})).number();
}

Decimal cargar_saldo_cxp(const SaleToPay& sale) {
    const Value balance =
        sale.session.db.value("select nmntsalcxp from ccclientes where cidcliente = :id", {{"id", sale.cidasociad}});
    // The stored balance knows nothing of the lines entered in this sale, so they are taken off
    // here: 500 stored and 200 on earlier "50" lines leave 300. Without this the same money could
    // be applied twice.
    return balance.number() - sale.taken("50");
}

// Both queries return the same five columns in the same order, so the caller need not know which
// kind of customer it has. The left joins keep a debt whose line is no longer defined, without a
// name.
Table customerDebts(const SaleToPay& sale) {
    if (sale.forAssociate()) {
        return sale.session.db.query("select p.cnumoperac as number, l.cdetalleli as name, " +
                                         dialect::dayOf("p.dfechavenc") +
                                         " as due, p.nsaldocred as balance, p.namortimor + p.ninteremor as overdue "
                                         "from crprestamo p left join crcodlinea l on l.ccodigolin = p.ccodigolin "
                                         "where p.cidasociad = :id and p.nsaldocred > 0 order by p.cnumoperac",
                                     {{"id", sale.cidasociad}});
    }
    // A receivable is overdue in full or not at all. One that falls due on the work date still
    // shows 0; from the next day its whole balance counts. The session's work date decides, not
    // the server's clock.
    return sale.session.db.query(
        "select c.cctacobrar as number, l.cdelinea as name, c.dfechafina as due, c.nsaldoactu as balance, "
        "case when c.dfechafina < :today then c.nsaldoactu else 0 end as overdue "
        "from cccreditos c left join cclineas l on l.cidlinea = c.cidlinea "
        "where c.cidcliente = :id and c.nsaldoactu > 0 order by c.cctacobrar",
        {{"today", sale.session.workDate()}, {"id", sale.cidasociad}});
}

std::optional<Row> supplierToCharge(const SaleToPay& sale, const QString& ccodprovee) {
    // The nretencion test sits inside the subquery, so a supplier that fails it still yields a
    // row, with a null nsaldoactu, as does one without matching documents. An unknown code yields
    // no row.
    return sale.session.db.row(
        "select p.ccompania, p.nsobregiro, (select sum(d.nsaldodocu) from cpdocument d "
        "where d.ccodprovee = p.ccodprovee and d.cstatdocum in ('V', 'P') and d.ccodmoneda = :moneda "
        "and p.nretencion > 0) as nsaldoactu from cpprovedor p where p.ccodprovee = :code",
        {{"moneda", sale.ccodmoneda}, {"code", ccodprovee}});
}

// The joins are inner: an expense type that has no account in this centre, or whose account is not
// in the catalogue, gives no row.
std::optional<Row> busca_gasto(Session& session, const QString& cconcgasto, const QString& ccodcentro) {
    return session.db.orSay(stop("{error}", "Error"))
        .row("select g.cdescgasto, x.ccuentacon, c.cdescripci from cocongasto g "
             "join cocentxgas x on x.cconcgasto = g.cconcgasto join cocatalogo c on c.ccuentacon = x.ccuentacon "
             "where x.cconcgasto = :expense and x.ccodcentro = :centre",
             {{"expense", cconcgasto}, {"centre", ccodcentro}});
}

Lookup payableSuppliers() {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}},
            .filter = "cactivopro = 'S'"};
}

Lookup payableAccounts() {
    return {.title = "Buscar Cuentas Contables",
            .source = "cocatalogo",
            .columns = {{"ccuentacon", "Código cuenta", 120}, {"cdescripci", "Descripción", 350}},
            .filter = "cauxiliarc = 'S' and cctaactiva = 'S'"};
}

// Column names carry their table because cconcgasto exists on both sides of the join.
Lookup expenseTypesOf(const QString& ccodcentro) {
    return {.title = "Buscar Tipos de Gastos",
            .source = "cocongasto join cocentxgas on cocentxgas.cconcgasto = cocongasto.cconcgasto",
            .columns = {{"cocongasto.cconcgasto", "ID del Gasto", 120, "9999"},
                        {"cocongasto.cdescgasto", "Tipo de Gasto", 350, QString(50, 'X')}},
            .filter = equal({{"cocentxgas.ccodcentro", ccodcentro}})};
}

} // namespace nivar
