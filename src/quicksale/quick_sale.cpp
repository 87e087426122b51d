/*
 * Prepares the settings a quick sale runs on and answers the small lookups its form makes.
 * Starting a sale reads the currency first, because the register's period is keyed by register and
 * currency, then checks the print format, opens the period and loads the invoicing, register,
 * inventory and user settings. The first missing requirement stops the start with a refusal. At
 * installations with a daily fund, loading the period may also rewrite the register's cash, so it
 * is not a plain read there.
 */
#include "quicksale/quick_sale.h"

#include "core/currencies.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "db/db_error.h"

namespace nivar {
namespace {

/// Installations whose account sets may come from the warehouse.
NIVAR_QUIRK(warehouseAccounts, "0446", "0340");
/// Installations whose register starts each day's first sale with its cash fund.
NIVAR_QUIRK(dailyCashFund, "0017");
/// Installations where only administrators see the balance in the cash count.
NIVAR_QUIRK(countBalanceForAdministrators, "0046");

// These must exist in inbodegas, every one of them, before accounts may come from the warehouse.
const QStringList warehouseAccountColumns{"cuticuenbo", "ccueutipro", "ccuecospro", "ccueimppro", "ccuedevpro",
                                          "ccuedespro", "ccuegaspro", "ccueingpro", "ccuedeppro"};

const char* const noBalance = "No fue posible obtener el saldo de la caja";

Message warning(const QString& text) {
    return {text, Icon::Warning};
}

// Turns an absent row into a warning; the dereference is sound because refuseIf has thrown by
// then.
Row required(std::optional<Row> row, const QString& missing) {
    refuseIf(!row, warning(missing));
    return *row;
}

// Trimming makes a column holding blanks count as empty in the checks that follow.
QString text(const Row& row, const QString& column) {
    return row.optional(column).text().trimmed();
}

/// The fund of the register's latest closing becomes the cash of the day's first sale.
void startDayWithFund(Session& session, const QuickSale& sale) {
    // Needs the period row to exist already, which cargar_saldo ensures by reading the period
    // first.
    const Connection& db = session.db;
    const QString& till = sale.ccodigocaj();
    const QDate day = session.workDate();
    // The range is half open: for a work date of 5 March it runs from 5 March 00:00 up to, but not
    // including, 6 March 00:00, so a sale at 23:59:59 still counts. The empty time stands for
    // midnight.
    const bool soldToday =
        db.orSay({"{error}\nNo fue posible obtener las ventas de la caja", Icon::Stop})
            .exists("select 1 from fadocument where ccodigocaj = :till and dfechacrea >= :day and dfechacrea < :next",
                    {{"till", till}, {"day", QDateTime(day, {})}, {"next", QDateTime(day.addDays(1), {})}});
    if (soldToday)
        return;
    const Message notUpdated("No se pudo actualizar el monto del efectivo", Icon::Stop);
    const Row period = required(
        db.orSay({QString("{error}\n") + noBalance, Icon::Stop}).find("fasaldocaj", sale.till().key()), noBalance);
    // A fund already on the period is kept; a zero one is replaced by that of the closing with the
    // latest dfeccierre, rounded to two decimals.
    if (period.number("nfondocaj").isZero()) {
        const Decimal fund = db.orSay({"{error}\nNo fue posible obtener las ventas de la caja", Icon::Stop})
                                 .value("select nfondocaj from fahsaldoca where ccodigocaj = :till order by "
                                        "dfeccierre desc",
                                        {{"till", till}})
                                 .number()
                                 .rounded(2);
        db.orSay(notUpdated).update("fasaldocaj", {{"nfondocaj", fund}}, {{"ccodigocaj", till}});
    }
    // Assigns rather than adds, so repeating it before the first sale changes nothing: a fund of
    // 500 gives cash of 500 each time, never 1000. Once a sale exists for the day the early return
    // protects the cash it brought in.
    db.orSay(notUpdated).run("update fasaldocaj set nsaldoefec = nfondocaj where ccodigocaj = :till", {{"till", till}});
}

} // namespace

Table cargar_bodegas(Session& session, const QString& ccodigocaj) {
    Table rows({"ccodbodega", "cdesbodega"});
    const std::optional<Row> till = session.db.find("facajas", {{"ccodigocaj", ccodigocaj}});
    // The empty code is what the sign-on carries for selling without a warehouse. Adding the row
    // before the query's rows puts it first.
    if (till && till->yes("csinexiste"))
        rows.add({"", QString(withoutStock)});
    rows.append(session.db.query("select b.ccodbodega, w.cdesbodega from fabodexcaj b join inbodegas w on "
                                 "w.ccodbodega = b.ccodbodega where b.ccodigocaj = :till order by b.ccodbodega",
                                 {{"till", ccodigocaj}}));
    return rows;
}

Table cargar_tipoclien(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli, ccodtipcli", {});
}

// One query covers three conditions: the register has parameters, they name an existing format,
// and that format has at least one detail row. Failing any of them gives the same refusal.
void verifica_formato(Session& session, const QuickSignOn& signOn) {
    const QString& ccodigocaj = signOn.ccodigocaj;
    const bool defined = session.db.orSay({"{error}", Icon::Stop})
                             .exists("select 1 from faparacaja p join faencimpre f on f.cconsforma = p.cconsforma "
                                     "where p.ccodigocaj = :till and exists (select 1 from fadetimpre d where "
                                     "d.cconsforma = f.cconsforma)",
                                     {{"till", ccodigocaj}});
    refuseIf(!defined, Message("No está definido el formato de impresión de la caja " + ccodigocaj +
                                   "\nVerifique los parámetros de las cajas.",
                               Icon::Stop));
}

RegisterPeriod cargar_saldo(Session& session, const QuickSale& sale) {
    const auto readPeriod = [&] {
        return explaining(Message(QString("{error}\n") + noBalance, Icon::Stop),
                          [&] { return fun_abrirsaldocaja(session, sale.till()); });
    };
    // Elsewhere the period is read without the extra transaction or any change to its cash.
    if (!session.fnc_eselcliente(dailyCashFund))
        return readPeriod();
    // The fund and the cash equal to it stand together or not at all, and the period shown is the one written.
    Transaction transaction(session.db);
    // This first read is for its effect: it opens a missing period, so that the updates in
    // startDayWithFund have a row to change.
    readPeriod();
    startDayWithFund(session, sale);
    // Read again because the fund and cash were changed directly in the table, which the first
    // result does not reflect. An exception before the commit leaves the transaction uncommitted.
    const RegisterPeriod period = readPeriod();
    transaction.commit();
    return period;
}

// The order matters: the currency must be set before anything calls till(), and the format is
// checked before the period is opened, so a register that cannot print is refused without touching
// its balance.
QuickSale startQuickSale(Session& session, const QuickSignOn& signOn) {
    const Connection& db = session.db;
    QuickSale sale{.signOn = signOn};
    const QString& till = signOn.ccodigocaj;
    sale.ccodmoneda = getmoneda(session);
    refuseIf(sale.ccodmoneda.isEmpty(), Message());

    const Statements sql = db.orSay({"{error}", Icon::Stop, "Error SQL"});
    sale.cpermidesc = sql.value("select cpermidesc from facajas where ccodigocaj = :till", {{"till", till}}).yes();
    verifica_formato(session, signOn);
    // The returned period is dropped; the call makes sure one can be opened before the remaining
    // settings are read.
    cargar_saldo(session, sale);

    const Row parameters = required(db.orSay(warning("No fue posible cargar los parametros de facturación"))
                                        .row("select * from faparametr order by 1", {}),
                                    "No fue posible cargar los parametros de facturación");
    sale.ctipasient = text(parameters, "ctipasifac");
    refuseIf(sale.ctipasient.isEmpty(), warning("No está definido el tipo de asiento de facturación"));
    sale.ccodmovinv = text(parameters, "cmoviventa");
    refuseIf(sale.ccodmovinv.isEmpty(),
             warning("No está definido el tipo de movimiento de productos para facturación"));
    sale.cajusteasi = parameters.optional("cajusteasi").yes();
    sale.cuentaajuste = text(parameters, "ccuentacon");

    const Row tillParameters = required(
        db.orSay(warning("No fue posible cargar los parametros de las cajas")).find("faparacaja", sale.till().key()),
        "No fue posible cargar los parametros de las cajas");
    const QString numbering = text(tillParameters, "cconsgener");
    // Any value other than these three letters, an empty one included, leaves the register without
    // a numbering instead of refusing it.
    sale.usaglobal = numbering == u"G"   ? InvoiceNumbering::Company
                     : numbering == u"C" ? InvoiceNumbering::Register
                     : numbering == u"B" ? InvoiceNumbering::Warehouse
                                         : InvoiceNumbering::None;
    sale.credondeo = text(required(db.orSay(warning("No fue posible cargar los parametros de inventarios"))
                                       .row("select cdecimales from inparametr order by 1", {}),
                                   "No fue posible cargar los parametros de inventarios"),
                          "cdecimales");

    const std::optional<Row> user = sql.find("geadminusu", {{"ccodigousu", session.vpbc_codusuario}});
    // Balances are hidden by an exact "N" alone; a user without a row, or with another value, sees
    // them.
    sale.cversaldos = !user || user->optional("cversaldos").text() != u"N";
    sale.cmuessalef = tillParameters.optional("cmuessalef").yes();
    sale.ccuentacon = text(tillParameters, "ccuentacon");
    sale.prp_centrocosto =
        db.value("select ccodcentro from geadimcdep where ccodigousu = :user", {{"user", session.vpbc_codusuario}})
            .text()
            .trimmed();
    // The installation is tested first, so the catalogue is not consulted elsewhere. A single
    // missing column turns warehouse accounts off altogether.
    sale.prp_cuentasinv = session.fnc_eselcliente(warehouseAccounts) &&
                          std::ranges::all_of(warehouseAccountColumns, [&](const QString& column) {
                              return session.catalogue.fnc_existecampotabla("inbodegas", column);
                          });
    return sale;
}

// Outside the listed installations everyone sees the balance; inside them the user's type must be
// exactly "A".
bool countShowsBalance(Session& session) {
    if (!session.fnc_eselcliente(countBalanceForAdministrators))
        return true;
    return session.db.orSay({"{error}", Icon::Stop, "Error SQL"})
               .value("select ctipusario from geadminusu where ccodigousu = :user", {{"user", session.vpbc_codusuario}})
               .text() == u"A";
}

// Calls the three-argument overload, adding the wording shown when the number cannot be taken.
qint64 getcons(Session& session, const QString& type) {
    return getcons(session, type, "Error actualizando el consecutivo del movimiento de producto.\r{error}");
}

// The two suites keep associates in different tables: the older one stores a ready name under cta,
// the other a fixed-width name that has to be cut up.
QString associateName(Session& session, const QString& cidasociad) {
    const Statements db = session.db.orSay({"{error}", Icon::Stop});
    if (session.onOlderSuite()) {
        return db
            .value("select nombre from " + session.olderSuite("masoc01") + " where cta = :id order by cta",
                   {{"id", cidasociad}})
            .text()
            .trimmed();
    }
    const Value name = db.value("select cnombreaso from asmaestras where cidasociad = :id", {{"id", cidasociad}});
    if (name.isNull())
        return {};
    // The name is three slices of 12, 12 and 18 characters. "UNO", nine blanks, "DOS", nine blanks
    // and "TRES" becomes "UNO DOS TRES". A short name yields empty slices, whose trailing spaces
    // the last trim removes, and characters beyond the 42nd are dropped.
    const QString full = name.text();
    return QStringList{full.mid(0, 12).trimmed(), full.mid(12, 12).trimmed(), full.mid(24, 18).trimmed()}
        .join(' ')
        .trimmed();
}

} // namespace nivar
