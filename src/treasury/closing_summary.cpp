/*
 * Builds the printable summary of one register closing from the history tables, and describes the
 * layouts that print it. closingSummary reads the closing's header, cash movements, payments and
 * deposits in that order, and turns them into lines through a small collector. Each line carries a
 * group number that the layouts use for grouping, titles and blank amounts, so collector and
 * layouts must agree on the columns and on the numbers. A SummaryVariant says which installation
 * switches apply at the closing and which on a reprint, while the compact form overrides most of
 * them.
 */
#include "treasury/closing_summary.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "payments/payment_forms.h"

namespace nivar {
namespace {

using namespace banded;

/// Installations whose summary is the compact one, over its own layout.
NIVAR_QUIRK(compactSummary, "0114");
/// Installations whose closing summary starts from the fund and shows the shortage.
NIVAR_QUIRK(summaryFromFund, "0017", "0478");
/// Installations whose closing summary lists payments on credit.
NIVAR_QUIRK(summaryListsCredit, "0017", "0258");
/// Installations whose reprinted summary starts from the fund, shows the shortage and lists payments on credit.
NIVAR_QUIRK(reprintFromFund, "0017");
/// Installations whose reprinted summary counts the restaurant's payments and deposits of the closing.
NIVAR_QUIRK(reprintWithRestaurant, "0306");
/// No installation: the summary printed at the closing never counts the restaurant's.
NIVAR_QUIRK(summaryWithRestaurant);
/// Installations whose restaurant summary counts every payment line not voided by itself, of voided bills too.
NIVAR_QUIRK(paymentsByOwnState, "0087");

// Wrapped in QString wherever it is used, because two plain C strings cannot be joined with a plus
// sign.
const char* const tab = "\t";
const QString in = "Entradas";
const QString out = "Salidas";

// Collects the lines in print order. The group is 0 for headings, 1 for balances, 2 for money in
// and 3 for money out; nmonto is the amount shown and nmonto1 the part that enters the net.
class Summary {
public:
    // The methods below fill these columns by position, so a change in their order must be made in
    // every add and in the sample as well.
    explicit Summary(bool compact)
        : compact_(compact), lines_({"cdescripci", "nmonto", "nmonto1", "grupo", "cgrupo"}) {}

    void heading(const QString& text) { lines_.add({text, Decimal(), Decimal(), 0, ""}); }
    // The net stays zero because a balance states what the register held; adding it to the
    // movements would count the same money twice.
    void balance(const QString& text, const Decimal& amount) { lines_.add({text, amount, Decimal(), 1, ""}); }
    /// `net` is what the line brings to the register's balances, which the summary's total adds up.
    void moneyIn(const QString& text, const Decimal& amount, const Decimal& net) {
        lines_.add({text, amount, net, 2, compact_ ? "INGRESOS DE CAJAS" : in});
    }
    void moneyIn(const QString& text, const Decimal& amount) { moneyIn(text, amount, amount); }
    // Takes a positive amount and turns its sign, so change of 2000 is stored as -2000 in both
    // columns. A negative amount comes out as a positive line, which the shortage line relies on
    // for a surplus.
    void moneyOut(const QString& text, const Decimal& amount) {
        lines_.add({text, -amount, -amount, 3, compact_ ? "EGRESOS DE CAJAS" : out});
    }
    Table lines() const { return lines_; }

private:
    // Decides the titles of the money groups and nothing else; leaving out headings and balances
    // is up to closingSummary.
    bool compact_;
    Table lines_;
};

// Finds the closing by number and register together, so a number that belongs to another register
// is refused like one that does not exist. The column nfondocaj is selected just for families
// whose periods keep a fund, and readers must allow for its absence.
Row closingRow(Session& session, const RegisterFamily& family, qint64 closing, const QString& ccodigocaj) {
    const std::optional<Row> row = session.db.row(
        Sql("select h.ccodmoneda, h.dfeccierre, h.nsaldoefec, h.nsaldodocu, h.nmontoinic, h.ccodigousu, " +
                QString(family.periodsKeepFund ? "h.nfondocaj, " : "") + "c.cnombrecaj from " + family.periods.history +
                " h join " + family.registers +
                " c on c.ccodigocaj = h.ccodigocaj where h.nconscierr = :cierre and h.ccodigocaj = :caja",
            {{"cierre", closing}, {"caja", ccodigocaj}}));
    // Must come before the dereference below, which has no value to read when the query found no
    // row.
    refuseIf(!row, {"No hay cierres realizados para la caja, la fecha y la hora seleccionadas", Icon::Information,
                    "Cierres"});
    return *row;
}

/// Per payment form of the closing's invoices that were not voided: the amount received and the change.
Table paymentsOf(Session& session, const RegisterFamily& family, qint64 closing, const QString& ccodigocaj) {
    const QString& key = family.documentKey;
    // Chooses whose state excludes a row. With the payment's own state, a valid payment of a
    // voided bill still counts; with the document's state, every payment of that bill drops out.
    const QString notVoided = family.restaurantVariants && session.fnc_eselcliente(paymentsByOwnState)
                                  ? "p.cestadoact"
                                  : "d." + family.documentState;
    // The change is what was received beyond what was applied: 100 received with 80 applied gives
    // 20. The inner joins leave out payments that have no document in this closing or whose form
    // is not in faformapag.
    return session.db.query(Sql("select p.ccodformpa, f.cdetformpa, sum(p.nmontoreci) as nmontoreci, "
                                "sum(p.nmontoreci - p.nmontoapli) as vuelto from " +
                                    family.payments.history + " p join " + family.documents.history +
                                    " d on d.nconscierr = p.nconscierr and d." + key + " = p." + key +
                                    " join faformapag f on f.ccodformpa = p.ccodformpa "
                                    "where p.nconscierr = :cierre and d.ccodigocaj = :caja and " +
                                    notVoided + " <> 'A' group by p.ccodformpa, f.cdetformpa order by p.ccodformpa",
                                {{"cierre", closing}, {"caja", ccodigocaj}}));
}

// Leaves out voided deposits and answers zero when there are none, since a sum over no rows would
// be null.
Decimal depositsOf(Session& session, const QString& table, qint64 closing, const QString& ccodigocaj) {
    return session.db
        .value(Sql("select coalesce(sum(nmontodepo), 0) from " + table +
                       " where nconscierr = :cierre and ccodigocaj = :caja and cestadoact <> 'A'",
                   {{"cierre", closing}, {"caja", ccodigocaj}}))
        .number();
}

/// A day's closing: what the sample shows.
Report closingSample() {
    Table lines({"cdescripci", "nmonto", "nmonto1", "grupo", "cgrupo"});
    const auto line = [&](const QString& text, int amount, int group, const QString& title) {
        // Groups 2 and 3 repeat the amount as the net. The sample's nets add up to 500 + 12000 +
        // 5000 + 3000 - 2000 - 300 - 18000 = 200, the same as its cash balance, so keep them in
        // step when changing a figure.
        lines.add({text, amount, group >= 2 ? amount : 0, group, title});
    };
    line("Caja :Caja principal", 0, 0, "");
    line("Fecha de cierre: 28/12/2026 05:30:00 PM", 0, 0, "");
    line("Cajero: ADMIN", 0, 0, "");
    line("Monto Efectivo al Cierre", 200, 1, "");
    line("Monto Documentos al Cierre", 0, 1, "");
    line("\tSaldo Inicial", 0, 2, "Entradas");
    line("\tIngresos Extraordinarios", 500, 2, "Entradas");
    line("    Efectivo", 12000, 2, "Entradas");
    line("    Cheque", 5000, 2, "Entradas");
    line("    Tarjeta de débito", 3000, 2, "Entradas");
    line("\tVuelto en Efectivo", -2000, 3, "Salidas");
    line("\tDepósitos en Cuenta Contable", -300, 3, "Salidas");
    line("\tDepósitos", -18000, 3, "Salidas");
    return {.rows = lines};
}
/// The lines of a closing's summary: headings, balances, and the money in and out by group. The net of the money
/// in and out is what the register held at the closing. Headings have no amount, balances no net; every other amount
/// shows, a zero too, as a closing is read line by line.
Layout summaryLayout() {
    // Works in two steps: the lowest group that shows an amount, then the column to read. With
    // from(1) headings stay blank; with from(2) balances do too.
    const auto from = [](int group) {
        return [group](const QString& column) {
            return [group, column](const Scope& row) {
                return row.number("grupo") >= group ? Value(row.number(column)) : Value();
            };
        };
    };
    // Balance lines are stored with an empty cgrupo, so their title is supplied here; the other
    // groups use the title stored with their lines.
    const Text groupTitle = [](const Scope& rows) {
        return Value(rows.number("grupo") == 1 ? QString("Saldos al cierre") : rows.text("cgrupo"));
    };
    return {.names = {"fareciecaj", "farecieca2", "fpreciecaj"},
            .title = "Cierre de caja",
            .groups = {{.by = {"grupo"}, .title = groupTitle}},
            .columns = {column([](const Scope& row) { return Value(row.text("cdescripci")); }, "Descripción"),
                        amount(from(1)("nmonto"), "Monto"), amount(from(2)("nmonto1"), "Neto").total()},
            .total = "Saldo al cierre según los movimientos",
            .sample = closingSample};
}
// The opening balance stands in the header and is not a line, so the final total is the net of the
// period without it. The names in braces are filled from the values that closingSummary sets for
// the compact form.
Layout compactClosingSummary() {
    return {.names = {"farecieca1"},
            .title = "Cierre de caja {lcnombrecaja}",
            .header = {facts({{"", "{lcdesccajero}"}, {"", "{lcdescmoneda}"}, {"", "{lcfechacierre}"}}),
                       totals({{"Saldo inicial", "{lnsaldoinicial}"}})},
            .groups = {{.by = {"grupo"}, .title = "{cgrupo}", .total = "Total"}},
            .columns = {column("cdescripci", "Descripción"), amount("nmonto", "Monto").total()},
            .total = "Neto del periodo"};
}
} // namespace

// Holds pointers to the switches and not their answers, so the one shared instance serves any
// session; each switch is asked when a summary is built.
const SummaryVariant& summaryAtClosing() {
    static const SummaryVariant variant{.fundAsOpening = &summaryFromFund,
                                        .shortage = &summaryFromFund,
                                        .listsCredit = &summaryListsCredit,
                                        .withRestaurant = &summaryWithRestaurant,
                                        .cashierFailure = "Se produjo una inconsistencia consultando cajeros.",
                                        .currencyFailure = "Se produjo una inconsistencia consultando moneda."};
    return variant;
}

// One switch governs the fund, the shortage and the credit lines here, unlike at the closing.
// Installation 0478, for example, starts from the fund at the closing but from the opening amount
// on a reprint.
const SummaryVariant& summaryReprinted() {
    static const SummaryVariant variant{.fundAsOpening = &reprintFromFund,
                                        .shortage = &reprintFromFund,
                                        .listsCredit = &reprintFromFund,
                                        .withRestaurant = &reprintWithRestaurant,
                                        .reprinted = true,
                                        .cashierFailure = "Error consultando cajeros.",
                                        .currencyFailure = "Error consultando moneda."};
    return variant;
}

// The AP marker makes hh count twelve hours, so 17:30 is written 05:30:00 PM.
QString closingMomentText(const QDateTime& moment) {
    return moment.toString("dd/MM/yyyy hh:mm:ss AP");
}

// Refuses when the closing does not belong to the register. The order of the calls on the
// collector is the order of the printed lines.
Report closingSummary(Session& session, const RegisterFamily& family, const SummaryVariant& variant, qint64 closing,
                      const QString& ccodigocaj) {
    const bool compact = session.fnc_eselcliente(compactSummary);
    const Row row = closingRow(session, family, closing, ccodigocaj);
    // The compact switch wins over the fund switch, and the family's own layout applies when
    // neither is on. The name must be one that a layout declares.
    Report report{.layout =
                      compact ? "farecieca1"
                              : (session.fnc_eselcliente(*variant.fundAsOpening) ? "farecieca2"
                                                                                 : family.closingRules.summaryLayout)};
    const QString moment = closingMomentText(row.dateTime("dfeccierre"));

    // Just the compact layout takes its heading from named values, so the cashier and currency
    // names are looked up for it alone, and a missing one refuses the whole summary.
    if (compact) {
        const Statements cashiers = session.db.orSay({"{error}\n" + variant.cashierFailure, Icon::Stop, "reporte"});
        const Value name = cashiers.value("select cnomusuari from geadminusu where ccodigousu = :usuario",
                                          {{"usuario", row.text("ccodigousu")}});
        refuseIf(name.isNull(), {"No existe el cajero: " + row.text("ccodigousu"), Icon::Information, "reporte"});
        const Statements currencies = session.db.orSay({"{error}\n" + variant.currencyFailure, Icon::Stop, "reporte"});
        const Value currency = currencies.value("select cdescmoned from comoneda where ccodmoneda = :moneda",
                                                {{"moneda", row.text("ccodmoneda")}});
        refuseIf(currency.isNull(), {"No existe la moneda: " + row.text("ccodmoneda"), Icon::Information, "reporte"});
        report.values = Row({{"lcnombrecaja", row.text("cnombrecaj").trimmed()},
                             {"lcdesccajero", "Cajero: " + name.text().trimmed()},
                             {"lcdescmoneda", "Moneda: " + currency.text().trimmed()},
                             {"lcfechacierre", "Fecha de cierre: " + moment},
                             {"lnsaldoinicial", row.number("nmontoinic")}});
    }

    Summary summary(compact);
    if (!compact) {
        summary.heading("Caja :" + row.text("cnombrecaj").trimmed());
        summary.heading("Fecha de cierre: " + moment);
        summary.heading("Cajero: " + row.text("ccodigousu").trimmed());
        summary.balance("Monto Efectivo al Cierre", row.number("nsaldoefec"));
        // A reprint shows the documents balance for every family; at the closing the family's
        // rules decide.
        if (variant.reprinted || family.closingRules.summaryShowsDocumentsAtClosing)
            summary.balance("Monto Documentos al Cierre", row.number("nsaldodocu"));
        // The fund is read as optional because closingRow selects it for some families and not for
        // others.
        summary.moneyIn(QString(tab) + "Saldo Inicial", session.fnc_eselcliente(*variant.fundAsOpening)
                                                            ? row.optional("nfondocaj").number()
                                                            : row.number("nmontoinic"));
    }

    // Gives one row per movement type, counting movements in state N and no others.
    const Table movements = session.db.query(
        Sql("select ctipomovim, coalesce(sum(nmontotran), 0) as nmontotran from " + family.cashMovements.history +
                " where nconscierr = :cierre and ccodigocaj = :caja and cestadoact = 'N' group by ctipomovim",
            {{"cierre", closing}, {"caja", ccodigocaj}}));
    // A type without movements has no row and counts as zero, so its line is still printed.
    const auto movedAs = [&](const char* type) {
        const Row* found = movements.find("ctipomovim", QString(type));
        return found ? found->number("nmontotran") : Decimal();
    };
    summary.moneyIn(QString(tab) + "Ingresos Extraordinarios", movedAs("E"));

    const bool restaurant = !compact && session.fnc_eselcliente(*variant.withRestaurant);
    Table payments = paymentsOf(session, family, closing, ccodigocaj);
    if (restaurant) {
        // The restaurant's rows are appended, not merged: a form used in both families prints two
        // lines, which the sort places together.
        payments.append(paymentsOf(session, restaurantRegisters(), closing, ccodigocaj));
        payments = payments.sorted({"ccodformpa"});
    }
    Decimal change;
    Decimal cashReceived;
    for (const Row& payment : payments) {
        const QString form = payment.text("ccodformpa");
        // Forms 98 and 99 add nothing to the change. Form 99 gets a line where the variant lists
        // credit and the summary is not compact; form 98 gets none.
        const bool credit = form == "98" || form == "99";
        if (form == "01")
            cashReceived += payment.number("nmontoreci");
        if (!credit)
            change += payment.number("vuelto");
        const Decimal received = payment.number("nmontoreci");
        // A form that brings the register nothing, such as a charge to an accounting account, is shown with what it
        // took, but is neither cash nor a document that the register holds at the closing.
        const bool intoTill = paymentRule(session, form, {}).till != TillEffect::None;
        // The amount shown and the net can differ: 500 received in a form without effect on the
        // till prints 500 and adds 0 to the net.
        if (!credit)
            summary.moneyIn("    " + payment.text("cdetformpa").trimmed(), received, intoTill ? received : Decimal());
        else if (form == "99" && !compact && session.fnc_eselcliente(*variant.listsCredit))
            summary.moneyIn("    " + payment.text("cdetformpa").trimmed(), received);
    }
    summary.moneyOut(QString(tab) + "Vuelto en Efectivo", change);
    summary.moneyOut(QString(tab) + "Depósitos en Cuenta Contable", movedAs("C"));

    // Deposits of the closing may stand in the live table or in history, so both are read and
    // added. The sum relies on a deposit being in one of them at a time.
    Decimal current = depositsOf(session, family.deposits.live, closing, ccodigocaj);
    Decimal archived = depositsOf(session, family.deposits.history, closing, ccodigocaj);
    // The restaurant's deposits stand in for a zero sum and are not added to one that has an
    // amount. The live and history sums are tested separately, so one may come from each family.
    if (restaurant && current.isZero())
        current = depositsOf(session, restaurantRegisters().deposits.live, closing, ccodigocaj);
    if (restaurant && archived.isZero())
        archived = depositsOf(session, restaurantRegisters().deposits.history, closing, ccodigocaj);
    summary.moneyOut(QString(tab) + "Depósitos", current + archived);
    // Compares form 01, less all the change, with the deposits. With 12000 received, 2000 change
    // and 9800 deposited, 200 is missing and prints as -200; with 10100 deposited, the surplus
    // prints as 100.
    if (!compact && session.fnc_eselcliente(*variant.shortage))
        summary.moneyOut(QString(tab) + "Faltantes/Sobrantes", cashReceived - change - (current + archived));

    report.rows = summary.lines();
    return report;
}

} // namespace nivar

namespace nivar {

// Lists the closings of all the family's registers for the day, highest number first. The caption
// has the time in 24 hours and the number, as in 17:30 (41), which tells apart closings of the
// same minute. A closing picked here must be passed on with its own register, or closingSummary
// refuses it.
Table closingsOfTheDay(Session& session, const RegisterFamily& family, QDate day) {
    Table closings = session.db.orSay({"{error}", Icon::Stop, "Error"})
                         .query(Sql("select nconscierr, dfeccierre from " + family.periods.history) +
                                where(withinDays("dfeccierre", day, day)) + " order by nconscierr desc");
    Table choices({"caption", "nconscierr"});
    for (const Row& closing : closings)
        choices.add({closing.dateTime("dfeccierre").toString("hh:mm") + " (" + closing.text("nconscierr") + ")",
                     closing.text("nconscierr")});
    return choices;
}

// Between them these two declare the names farecieca1 and farecieca2 that closingSummary asks for;
// a family's summaryLayout has to match a declared name too.
std::vector<Layout> closingSummaryLayouts() {
    return {summaryLayout(), compactClosingSummary()};
}

} // namespace nivar
