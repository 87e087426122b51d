/*
 * Moves cash, cheques and card vouchers out of a register's balance and books them as a deposit
 * with its journal entry. The result of depositModes steers which currencies, banks and documents
 * are offered, and later whether saveDeposit converts amounts. Documents travel as one table shape
 * from offeredDocuments through includeCash and depositTotal to saveDeposit, where just the ticked
 * rows count. The register family passed along supplies the table names and the rules that differ
 * between kinds of register. saveDeposit runs the checks once before its transaction and again
 * under the period's lock, then takes shared counters as late as it can. findDeposit and
 * depositVoucher read the stored result back.
 */
#include "treasury/deposits.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "payments/payment_forms.h"

namespace nivar {
namespace {

using namespace banded;

// depositModes probes the catalogue for these routines before they are used, so an installation
// without them falls back to the queries written here. The bank reader and the difference writer
// are needed together: with one missing, foreignCurrency stays off.
const QString documentsReader = "Usp_Sel_Raziz_GetFactDepoDocu_Filter";
const QString banksReader = "Usp_Sel_Raziz_GetBancDepoDocu_Filter";
const QString differenceWriter = "Usp_Ins_Raziz_AjusteDiferCamb_Filter";
const QString foreignCashFunction = "Fun_Raziz_Get_cusacajdol";
// The same code is written out as a literal in formsOf and in the SQL of countedAmounts, so a
// change here has to be made there too.
const QString cashForm = "01";
/// Installations whose deposit voucher shows the amounts applied.
NIVAR_QUIRK(voucherOfApplied, "0226", "0313");
/// Installations whose ticket registers deposit their cash payment lines, and not their cheques.
NIVAR_QUIRK(ticketCashLines, "0379", "0400");
/// Installations whose typed cash only fills a row of its own.
NIVAR_QUIRK(typedCashOwnRow, "0044");
/// Installations that deposit a cash payment line in parts, until its amount received is spent.
NIVAR_QUIRK(cashLinesInParts, "0087");

// The order is a contract: shaped fills its rows in this order, and includeCash adds its typed row
// by position, twelve values for these twelve names. A column inserted in the middle would shift
// the typed row's amounts and payment form without a compile error.
const QStringList documentColumns{"seleccion",  "cdocumento", "cdetformpa", "nmontoreci", "cnombbanca", "cnumdocume",
                                  "cnombtarje", "nmontoapli", "ccodtarjet", "ccodibanca", "ccodformpa", "ccuentacon"};

// Card deposits take forms 03 and 04 whatever the family. For the rest, a family with
// cashLinesOffered lists 01 and 02 together, while another family gets just one of them, chosen by
// installation.
QStringList formsOf(Session& session, const RegisterFamily& family, const QString& type) {
    if (type == cardVouchers)
        return {"03", "04"};
    if (family.depositRules.cashLinesOffered)
        return {"01", "02"};
    return session.fnc_eselcliente(ticketCashLines) ? QStringList{"01"} : QStringList{"02"};
}

/// The amount of the payment line that the deposit counts, shown as `nmontoreci`, and the other one as `nmontoapli`:
/// cash counts what it applied, the change having gone back to the customer.
QString countedAmounts(const RegisterFamily& family) {
    // The alias nmontoreci is what selected rows are summed by, so this choice decides the
    // deposit's total. A cheque received at 100 and applied at 80 counts 80 under atAppliedAmount
    // and 100 otherwise; a cash line with those figures counts 80 either way.
    if (family.depositRules.atAppliedAmount)
        return "p.nmontoapli as nmontoreci, ";
    return "case when p.ccodformpa = '01' then p.nmontoapli else p.nmontoreci end as nmontoreci, ";
}

// Complements countedAmounts, so that both amounts stay in the row. For cash outside the
// atAppliedAmount rule both columns carry the applied amount: 100 received and 80 applied is
// listed as 80 and 80.
QString otherAmount(const RegisterFamily& family) {
    return family.depositRules.atAppliedAmount ? "p.nmontoreci as nmontoapli" : "p.nmontoapli";
}

bool isCash(const Row& row) {
    return row.text("ccodformpa") == cashForm;
}

// The mark arrives in two forms: a number from the queries, which select 1 or 0, and a boolean
// once shaped has converted it or includeCash has added a row. Both have to count as ticked.
bool isSelected(const Row& row) {
    const Value& mark = row["seleccion"];
    return mark.yes() || (mark.isNumeric() && mark.number() == 1);
}

std::vector<Row> selected(const Table& documents) {
    std::vector<Row> rows;
    for (const Row& row : documents) {
        if (isSelected(row))
            rows.push_back(row);
    }
    return rows;
}

// Brings rows from the database's routine, the payment query and stored deposit lines to the same
// columns, and turns the mark into a real boolean. Callers can therefore treat an offered deposit
// and a stored one alike.
Table shaped(const Table& rows) {
    Table documents(documentColumns);
    for (const Row& row : rows) {
        std::vector<Value> values;
        for (const QString& column : documentColumns)
            values.push_back(column == "seleccion" ? Value(isSelected(row)) : row.optional(column));
        documents.add(values);
    }
    return documents;
}

// A number is taken only for the same register, currency and type together, so the same voucher
// number may serve a card deposit and a cash deposit. The typed number goes through voucherNumber
// first, because saved deposits hold it in that form.
void refuseTakenVoucher(Session& session, const RegisterFamily& family, const Deposit& deposit) {
    const Values key{{"ccodigocaj", deposit.ccodigocaj},
                     {"cnumdeposi", voucherNumber(deposit.cnumdeposi)},
                     {"ccodmoneda", deposit.ccodmoneda},
                     {"ctipodepos", deposit.ctipodepos}};
    const RegisterFamily::Deposits& rules = family.depositRules;
    refuseIf(session.db.has(family.deposits.live, key), {rules.numberTaken, Icon::Stop, "Validar"});
    // The history table is queried just for families whose numbers must be unique there; for
    // others the condition stops before reaching the database.
    refuseIf(rules.numbersUniqueInHistory && session.db.has(family.deposits.history, key),
             {rules.numberTakenBefore, Icon::Stop, "Validar"});
}

/// The checks that depend on what others may change meanwhile.
void checkAgainst(Session& session, const RegisterFamily& family, const Deposit& deposit, const Decimal& cash) {
    const std::vector<Row> chosen = selected(deposit.documents);
    // Looks at the first ticked cash line alone, which gives the shorter message when that single
    // amount already exceeds the register's cash. The sum of the cash lines is tested further
    // down.
    const auto firstCash = std::ranges::find_if(chosen, isCash);
    refuseIf(firstCash != chosen.end() && firstCash->number("nmontoreci") > cash,
             {"El monto a depositar es mayor al saldo de la caja", Icon::Warning});
    // Covers two cases at once: no row ticked, and ticked rows whose amounts add up to zero.
    refuseIf(depositTotal(deposit.documents).isZero(), {"Debe seleccionar los documentos a depositar", Icon::Stop});
    refuseTakenVoucher(session, family, deposit);
    Decimal cashTaken;
    for (const Row& row : chosen) {
        if (isCash(row))
            cashTaken += row.number("nmontoreci");
    }
    // Catches what the single-line test lets through: with 100 in the register, two cash lines of
    // 60 each pass one by one but add up to 120 and are refused here. A sum of exactly 100 is
    // accepted, leaving the register at zero.
    refuseIf(cashTaken > cash, {"El monto a  depositar no debe ser mayor \nal monto del efectivo que posee la caja",
                                Icon::Warning, "Mensaje del Sistema"});
}

// Cash has no document number worth naming, so that part is left out. A cheque reads like
// "Depósito de Cheque Doc. No 123. Caja 1". The cut at 120 characters falls on the end, so a long
// register name is shortened before the document number is.
QString documentLineText(const Row& row, const QString& registerName) {
    QString text = "Depósito de " + row.text("cdetformpa").trimmed();
    if (!isCash(row))
        text += " Doc. No " + row.text("cdocumento").trimmed();
    return (text + ". " + registerName.trimmed()).left(120);
}

// In the entry, own is credited for each deposited row, and inTransit is debited unless the
// deposit is of card vouchers, which debit the card's account instead.
struct RegisterAccounts {
    QString own;
    QString inTransit;
};

// Accounts are kept per register and currency, so a register without a parameters row for the
// deposit's currency is refused. The row is read with a lock, which is why saveDeposit calls this
// inside its transaction: the accounts cannot change between the chart check and the entry.
RegisterAccounts lockedAccounts(Session& session, const RegisterFamily& family, const Deposit& deposit) {
    const std::optional<Row> parameters = session.db.row(
        dialect::locked(Sql("select ccuentacon, ccuentaefe from " + family.parameters) +
                        where(equal({{"ccodigocaj", deposit.ccodigocaj}, {"ccodmoneda", deposit.ccodmoneda}}))));
    refuseIf(!parameters, {family.depositRules.parametersMissing, Icon::Stop});
    return {parameters->text("ccuentacon"), parameters->text("ccuentaefe")};
}

// The names in braces and the column names have to match the columns selected by depositVoucher.
// The total runs over nmontoreci, which that query fills with whichever amount the installation or
// family prints.
Layout voucherLayout() {
    return {.names = {"faredepos0", "faredeposi", "fpredeposi"},
            .title = "Depósito de documentos No. {cnumdeposi}",
            .header = {facts({{"Caja", "{ccodigocaj} {cnombrecaj}"},
                              {"Cajero", "{cnomusuari}"},
                              {"Moneda", "{cdescmoned}"},
                              {"Fecha", "{dfechacrea}"},
                              {"Asiento contable", "{ctipasient} {cnumasient}"}})},
            .columns = {column("cdetformpa", "Forma de pago"), column("cdocumento", "Documento"),
                        column("cnombbanca", "Institución emisora"), column("cnumdocume", "Factura"),
                        amount("nmontoreci", "Monto").total()},
            .total = "Total del depósito",
            .footer = {gap(12), signatures({"Cajero", "Recibido por"})}};
}
} // namespace

// Finds out what this database supports. A failure of the foreign-cash function is told to the
// user and does not stop the work: foreignCash is then not switched on, and deposits go on in the
// simpler mode.
DepositModes depositModes(Session& session) {
    DepositModes modes;
    modes.databaseOffers = session.catalogue.fnc_existeusp(documentsReader);
    if (session.catalogue.fnc_existefnc(foreignCashFunction)) {
        const Message failed{"Se produjo una inconsistencia al ejecutar la función Fun_Raziz_Get_cusacajdol.",
                             Icon::Stop, "Inconsistencia SQL"};
        try {
            modes.foreignCash = session.db.value(Sql("select " + foreignCashFunction + "()")).text() == "S";
        } catch (const DbError&) {
            session.user.tell(failed);
        }
    }
    // Foreign currency needs all three: the function answering "S", the routine listing banks and
    // the one adding the exchange difference. saveDeposit relies on this when it calls the
    // difference routine without testing for it again.
    modes.foreignCurrency = modes.foreignCash && session.catalogue.fnc_existeusp(banksReader) &&
                            session.catalogue.fnc_existeusp(differenceWriter);
    return modes;
}

// Without the database's routine only the local currency is offered. The max reduces the
// parameters to one value even when the table has several rows; if no currency matches it, the
// deposit cannot start and the user is told why.
Table depositCurrencies(Session& session, const DepositModes& modes) {
    Sql select("select cdescmoned, ccodmoneda from comoneda");
    if (!modes.databaseOffers)
        select += " where ccodmoneda = (select max(cmonelocal) from coparametr)";
    const Table currencies = session.db.query(select + " order by ccodmoneda");
    refuseIf(currencies.empty(), {"No está definida la moneda local en parámetros contables", Icon::Stop});
    return currencies;
}

Table depositBanks(Session& session, const DepositModes& modes, const QString& ccodigocaj, const QString& type,
                   const QString& currency) {
    // The first choice stands for cash in transit and has an empty bank code. That empty code has
    // meaning elsewhere: depositAccounts returns no accounts for it, and checkDeposit then asks
    // for none.
    Table banks({"cnombbanca", "ccodibanca"});
    banks.add({"EFECTIVO EN TRÁNSITO", ""});
    const Table read = modes.foreignCurrency ? session.db.call(banksReader, {ccodigocaj, type, currency})
                                             : session.db.query("select cnombbanca, ccodibanca from bainstbanc "
                                                                "order by cescogeban desc, cnombbanca");
    for (const Row& bank : read)
        banks.add({bank.text("cnombbanca"), bank.text("ccodibanca")});
    return banks;
}

QStringList depositAccounts(Session& session, const QString& ccodibanca, const QString& currency) {
    return depositAccounts(session, shopRegisters(), ccodibanca, currency);
}

QStringList depositAccounts(Session& session, const RegisterFamily& family, const QString& ccodibanca,
                            const QString& currency) {
    if (ccodibanca.isEmpty())
        return {};
    Sql select("select a.cctabancar from bactasbanc a where a.ccodibanca = :banco and a.cdepocajas = 'S' "
               "and a.ccodmoneda = :moneda",
               {{"banco", ccodibanca}, {"moneda", currency}});
    // Families with accountsOfUser narrow the list to accounts assigned to the current user. The
    // condition is an exists and not a join, so an account assigned twice still appears once.
    if (family.depositRules.accountsOfUser)
        select += Sql(" and exists (select 1 from bactasusua u where u.cctabancar = a.cctabancar "
                      "and u.ccodigousu = :usuario)",
                      {{"usuario", session.vpbc_codusuario}});
    return session.db.query(select + " order by a.cctabancar").texts("cctabancar");
}

// The family is recognised by address, not by content, so a copy of the shop registers' family
// would take the query path instead of the database's routine. An empty register code gives an
// empty table that still has its columns, which lets callers add typed cash to it.
Table offeredDocuments(Session& session, const RegisterFamily& family, const DepositModes& modes,
                       const QString& ccodigocaj, const QString& type, const QString& currency) {
    if (ccodigocaj.isEmpty())
        return Table(documentColumns);
    // The database's routine offers the payment lines of shop registers.
    if (modes.databaseOffers && &family == &shopRegisters())
        return shaped(session.db.call(documentsReader, {ccodigocaj, type, currency}));
    // Only lines still in state 'N' are offered; saveDeposit moves them to 'T', which removes them
    // from the next list. Banks and cards are left joins with empty text as default, so cash and
    // cheques without a card stay listed, whereas a line whose payment form is not in caformapag
    // drops out.
    const Sql select(QString(family.depositRules.offeredTicked ? "select 1" : "select 0") +
                         " as seleccion, p.cdocumento, "
                         "f.cdetformpa, " +
                         countedAmounts(family) + "coalesce(b.cnombbanca, '') as cnombbanca, " +
                         documentNumberOf(family, "p") + " as cnumdocume, coalesce(t.cnombtarje, '') as cnombtarje, " +
                         otherAmount(family) +
                         ", p.ccodtarjet, p.ccodibanca, p.ccodformpa, coalesce(t.ccuentacon, '') as ccuentacon from " +
                         family.payments.live +
                         " p join caformapag f on f.ccodformpa = p.ccodformpa "
                         "left join cainstbanc b on b.ccodibanca = p.ccodibanca "
                         "left join catarjetas t on t.ccodibanca = p.ccodibanca and t.ccodtarjet = p.ccodtarjet "
                         "where p.ccodigocaj = :caja and p.cestadoact = 'N' and p.ccodformpa in (:formas) "
                         "and p.ccodmoneda = :moneda order by cnumdocume, p.ccodformpa, p.cdocumento",
                     {{"caja", ccodigocaj}, {"formas", formsOf(session, family, type)}, {"moneda", currency}});
    session.user.copyToClipboard(select.text());
    return shaped(session.db.query(select));
}

// The typed cash is the cash row with no invoice number. An existing one is overwritten, so typing
// 500 and then 300 leaves a single row of 300 and not 800 in two rows. Both amount columns get the
// same value, since typed cash has no change to tell apart.
void includeCash(Table& documents, const Decimal& amount) {
    for (qsizetype row = 0; row < documents.size(); ++row) {
        if (isCash(documents[row]) && documents[row].text("cnumdocume").isEmpty()) {
            documents.set(row, "nmontoreci", amount);
            documents.set(row, "nmontoapli", amount);
            return;
        }
    }
    documents.add({true, "", "Efectivo", amount, "", "", "", amount, "", "", cashForm, ""});
}

// The installation's quirk overrides the family's rule, but only for families with restaurant
// variants. Under OwnRow the listed cash lines are left alone; under TickedCashLines just the
// ticked ones receive the amount; otherwise each cash line does.
void includeCash(Session& session, const RegisterFamily& family, Table& documents, const Decimal& amount) {
    using TypedCash = RegisterFamily::TypedCash;
    TypedCash rule = family.depositRules.typedCash;
    if (family.restaurantVariants && session.fnc_eselcliente(typedCashOwnRow))
        rule = TypedCash::OwnRow;
    if (rule == TypedCash::OwnRow)
        return includeCash(documents, amount);
    bool filled = false;
    for (qsizetype row = 0; row < documents.size(); ++row) {
        if (!isCash(documents[row]) || (rule == TypedCash::TickedCashLines && !isSelected(documents[row])))
            continue;
        documents.set(row, "nmontoreci", amount);
        documents.set(row, "nmontoapli", amount);
        filled = true;
    }
    // Where cash lines are listed but none is ticked, the amount still reaches the deposit, as a row of its own.
    if (!filled)
        includeCash(documents, amount);
}

// Drops listed cash lines as well as the typed row, since both carry the cash form.
Table withoutCash(const Table& documents) {
    return documents.filtered([](const Row& row) { return !isCash(row); });
}

// Unticked rows are ignored, and an empty or wholly unticked table gives zero, which checkAgainst
// relies on to refuse the deposit. The stored nmontodepo comes from here too.
Decimal depositTotal(const Table& documents) {
    Decimal total;
    for (const Row& row : selected(documents))
        total += row.number("nmontoreci");
    return total;
}

// The field checks come first because they need no database, and each names the field to return
// to. A bank account is demanded only for cash and cheques sent to a real bank. The cash balance
// used here is not held by a lock, so saveDeposit tests it again.
void checkDeposit(Session& session, const RegisterFamily& family, const Deposit& deposit) {
    refuseIf(deposit.ccodigocaj.isEmpty(), {"Debe seleccionar la caja", Icon::Stop}, "ccodigocaj");
    refuseIf(deposit.cnumdeposi.trimmed().isEmpty(), {"Debe incluir el número de comprobante", Icon::Stop},
             "cnumdeposi");
    refuseIf(deposit.ctipodepos == cashAndCheques && !deposit.ccodibanca.isEmpty() && deposit.cctabancar.isEmpty(),
             {"Debe seleccionar la cuenta bancaria", Icon::Warning}, "cctabancar");
    const Till till{deposit.ccodigocaj, deposit.ccodmoneda, &family};
    checkAgainst(session, family, deposit, fun_abrirsaldocaja(session, till).balances.cash);
}

qint64 saveDeposit(Session& session, const RegisterFamily& family, const DepositModes& modes, const Deposit& typed) {
    // Refuses ordinary mistakes before a transaction is opened or a lock taken. The typed deposit
    // stays untouched; the working copy below gets the normalised voucher number, the one that is
    // stored and compared.
    checkDeposit(session, family, typed);
    Deposit deposit = typed;
    deposit.cnumdeposi = voucherNumber(typed.cnumdeposi);
    const Till till{deposit.ccodigocaj, deposit.ccodmoneda, &family};
    const std::vector<Row> chosen = selected(deposit.documents);

    const Message noType{"No está definido el tipo de asiento de facturación", Icon::Stop};
    const QString entryType = cashOfficeEntryType(session, family, deposit.ccodigocaj, noType);

    Transaction transaction(session.db, {.requestsUnderCounters = 8});
    requirePostingRight(session, deposit.right);
    const RegisterPeriod period = lockPeriod(session, till);
    // Repeats the checks under the period's lock, against the balance locked a line earlier.
    // Without this, two users could both pass the first check on 100 of cash and each deposit 80.
    checkAgainst(session, family, deposit, period.balances.cash);
    const RegisterAccounts accounts = lockedAccounts(session, family, deposit);
    ChartOfAccounts chart(session);
    refuseIf(!chart.exists(accounts.own),
             {"La cuenta contable de la caja no se encuentra en el catalogo contable.", Icon::Stop});
    refuseIf(
        !chart.exists(accounts.inTransit),
        {"La cuenta contable de efectivo en tránsito de la caja no se encuentra en el catalogo contable.", Icon::Stop});

    // What needs no number comes before the entry's counter, which every register shares: the lines in memory, the
    // payment lines taken and the register's balances.
    ExchangeRates rates(session);
    // A deposit in local currency, or in a database without foreign-currency support, keeps the
    // rate at 1 and posts its amounts unchanged.
    const bool converted = modes.foreignCurrency && !rates.isLocal(deposit.ccodmoneda);
    const Value associate = modes.foreignCurrency ? Value("") : Value();
    const bool cards = deposit.ctipodepos == cardVouchers;
    std::vector<Values> depositLines;
    JournalLines lines({.reference = deposit.cnumdeposi, .associate = associate});
    Balances taken;
    std::set<QStringList> marked;
    const bool inParts = family.restaurantVariants && session.fnc_eselcliente(cashLinesInParts);
    for (const Row& row : chosen) {
        const Decimal amount = row.number("nmontoreci");
        const QString text = documentLineText(row, deposit.cnombrecaj);
        // The listed amount is the applied one, and the other column holds what was received.
        const bool countsApplied = isCash(row) || family.depositRules.atAppliedAmount;
        const Decimal creditRate = converted ? rates.requiredRate(deposit.ccodmoneda, accounts.own) : Decimal(1);
        // The lines are gathered in memory without niddeposit, which exists only after the header
        // is inserted. Numbering starts at 1, from the count so far. Where the applied amount was
        // listed, the two columns are swapped back: a row showing 80 as nmontoreci and 100 as
        // nmontoapli is stored as 100 received and 80 applied. Empty bank and card codes become
        // null.
        depositLines.push_back({{"nlineadepo", int(depositLines.size()) + 1},
                                {"cnumdocume", row.text("cnumdocume")},
                                {"ccodformpa", row.text("ccodformpa")},
                                {"ccodmoneda", deposit.ccodmoneda},
                                {"cdocumento", row.text("cdocumento")},
                                {"ccodibanca", row.text("ccodibanca").isEmpty() ? Value() : row["ccodibanca"]},
                                {"ccodtarjet", row.text("ccodtarjet").isEmpty() ? Value() : row["ccodtarjet"]},
                                {"nmontoreci", countsApplied ? row["nmontoapli"] : row["nmontoreci"]},
                                {"nmontoapli", countsApplied ? row["nmontoreci"] : row["nmontoapli"]},
                                {"ccuentacon", accounts.inTransit},
                                {"ctipomovim", "DB"},
                                {"nmontomovi", amount},
                                {"cdocurefer", row.text("cnumdocume")},
                                {"cdetalleli", text},
                                {"ntipocambi", creditRate},
                                {"cidasociad", associate}});
        // The typed cash matches no payment line. A line that another deposit has taken meanwhile stops this one.
        const QStringList key{row.text("cnumdocume"), row.text("ccodformpa"), row.text("cdocumento")};
        // The set lets each payment line be updated once. A second row with the same invoice, form
        // and document would otherwise find the line already in state 'T', match nothing and be
        // refused as taken by another deposit.
        if (!row.text("cnumdocume").isEmpty() && marked.insert(key).second) {
            const Sql line =
                where(Sql(documentNumberOf(family, family.payments.live) + " = :numero", {{"numero", key[0]}}) &&
                      equal({{"ccodigocaj", deposit.ccodigocaj},
                             {"ccodformpa", key[1]},
                             {"cdocumento", key[2]},
                             {"ccodmoneda", deposit.ccodmoneda},
                             {"cestadoact", "N"}}));
            // The count of updated rows is itself the test: the condition requires state 'N', so a
            // line that has left that state gives zero and the deposit is refused.
            int taken_ = 0;
            if (inParts && isCash(row)) {
                // What is left of the line waits for a later deposit; the line is deposited once nothing is left.
                taken_ = session.db.run(Sql("update " + family.payments.live + " set nmontoreci = nmontoreci - :monto",
                                            {{"monto", row.number("nmontoreci")}}) +
                                        line);
                // Has to run after the subtraction, whose result it tests. With 100 received, a
                // deposit of 60 leaves 40 and the line stays in 'N'; a later one of 40 brings it
                // to 0, and only then does the line become 'T' and get its applied amount back as
                // nmontoreci.
                session.db.run(
                    Sql("update " + family.payments.live + " set cestadoact = 'T', nmontoreci = nmontoapli") + line +
                    " and nmontoreci = 0");
            } else {
                taken_ = session.db.run(Sql("update " + family.payments.live + " set cestadoact = 'T'") + line);
            }
            refuseIf(taken_ == 0, {"El documento " + key[2] + " de la factura " + key[0] +
                                       " ya no está pendiente de depósito. Cargue de nuevo los documentos.",
                                   Icon::Stop});
        }
        // Card vouchers are debited to the account of their card, row by row, so one deposit may
        // debit several accounts. That is why the chart is checked inside the loop for cards,
        // while the cash-in-transit account was checked once before it.
        const QString debitAccount = cards ? row.text("ccuentacon") : accounts.inTransit;
        if (cards)
            refuseIf(!chart.exists(debitAccount),
                     {"La cuenta contable de la tarjeta no se encuentra en el catalogo contable.", Icon::Stop});
        // The debit account may have another rate than the register's own. For 100 at 520 on the
        // credit side and 515 on the debit side, the entry holds 52,000 against 51,500, and the
        // 500 between them is left to the database's difference routine.
        const Decimal debitRate = converted ? rates.requiredRate(deposit.ccodmoneda, debitAccount) : Decimal(1);
        lines.credit(accounts.own, converted ? amount * creditRate : amount, text).rate = creditRate;
        lines.debit(debitAccount, converted ? amount * debitRate : amount, text).rate = debitRate;

        // The payment form's rule decides which balance shrinks, not the type of the deposit. Cash
        // of 100 and a cheque of 50 take 100 from cash and 50 from documents in a single change
        // after the loop.
        if (paymentRule(session, row.text("ccodformpa"), "").till == TillEffect::Cash)
            taken.cash += amount;
        else
            taken.documents += amount;
    }
    changeBalances(session, till, -taken);
    const QDateTime stamp = workMoment(session);

    // The cash-transfer counter advances only when the deposit takes the number it proposed; its lock keeps two
    // deposits from setting it back.
    const bool transferNumbered = family.depositRules.proposesTransferNumber && deposit.cashTransferNumber &&
                                  deposit.cnumdeposi == zeroPadded(*deposit.cashTransferNumber, 10);
    // The comparison is with the proposed number padded to ten digits, so a proposal of 57 matches
    // "0000000057". If the user typed a different number, the counter is left as it is and this
    // whole step is skipped.
    if (transferNumbered) {
        const Statements db =
            session.db.orSay({"Se produjo una inconsistencia al actualizar el consecutivo de Traslado de Efectivo",
                              Icon::Stop, "Mensaje del Sistema"});
        takeTypedNumber(db, {"caparametr", "nconstraef"}, deposit.cnumdeposi.toLongLong());
        // The transfer number is the company's: under the counter's lock, one that a deposit of another register
        // took since it was proposed is refused, as the register's own deposits refuse it.
        const Sql elsewhere = Sql(" where cnumdeposi = :numero and ccodigocaj <> :caja",
                                  {{"numero", deposit.cnumdeposi}, {"caja", deposit.ccodigocaj}});
        bool taken = db.exists(Sql("select 1 from " + family.deposits.live) + elsewhere);
        // The history is searched only when the live table had no match and the family wants
        // numbers unique there.
        if (!taken && family.depositRules.numbersUniqueInHistory)
            taken = db.exists(Sql("select 1 from " + family.deposits.history) + elsewhere);
        refuseIf(taken, {"El número de traslado de efectivo " + deposit.cnumdeposi +
                             " ya lo tomó otro depósito. Guarde el depósito con otro número.",
                         Icon::Stop, "Validar"});
    }

    // From the entry's number to the commit: the deposit, its lines and its entry, a request each.
    const EntryKey entry =
        takeEntryNumberOr(session.db, entryType, {"No fue posible encontrar el tipo de asiento", Icon::Stop});
    // The balances stored are those read when the period was locked, so they show the register
    // before this deposit, although changeBalances has already run. A deposit to cash in transit
    // stores a null account.
    const qint64 identity =
        session.db
            .insertAndRead(family.deposits.live,
                           {{"ccodigocaj", deposit.ccodigocaj},
                            {"cnumdeposi", deposit.cnumdeposi},
                            {"ccodmoneda", deposit.ccodmoneda},
                            {"ctipodepos", deposit.ctipodepos},
                            {"cctabancar", deposit.cctabancar.isEmpty() ? Value() : Value(deposit.cctabancar)},
                            {"dfechacrea", stamp},
                            {"cobservaci", deposit.cobservaci.left(500)},
                            {"nsaldodocu", period.balances.documents},
                            {"nsaldoefec", period.balances.cash},
                            {"cestadoact", "N"},
                            {"cnumasient", entry.cnumasient},
                            {"ctipasient", entry.ctipasient},
                            {"nmontodepo", depositTotal(deposit.documents)}},
                           {"niddeposit"})
            .integer("niddeposit");
    // The header's identity is now known and is put in front of each line, so the lines can go to
    // the database together.
    for (Values& line : depositLines)
        line.insert(line.begin(), {"niddeposit", identity});
    session.db.insertAll(family.depositLines.live, depositLines);

    const QString description = (cards ? "Depósito de tarjetas desde Facturación caja "
                                       : "Depósito a efectivo en tránsito desde Facturación caja ") +
                                deposit.cnombrecaj.trimmed() + ". Depósito no. " + deposit.cnumdeposi;
    JournalPolicy policy{.underOlderSuite = true};
    // Only converted entries may be written unbalanced; in local currency debit and credit receive
    // the same amount, so a difference there would be a real error.
    if (converted)
        policy.mayNotBalanceBecause = "the database's routine adds the exchange difference";
    writeEntry(session, {.key = entry, .description = description.left(250)}, lines, policy);
    // Must follow writeEntry, since it works on the entry by its type and number, and must come
    // before the commit, so that the entry and its exchange difference become visible together.
    if (converted)
        session.db.call(differenceWriter, {deposit.ccodmoneda, entry.ctipasient, entry.cnumasient});

    transaction.commit();
    return identity;
}

// Returns the deposit in the shape used for offering documents, with each line marked as ticked,
// so depositTotal also works on a stored one. The left joins keep a line even when its bank, card
// or payment form has no matching row. An unknown identity gives nullopt.
std::optional<StoredDeposit> findDeposit(Session& session, const RegisterFamily& family, qint64 niddeposit) {
    const std::optional<Row> header =
        session.db.row(Sql("select d.*, coalesce(a.ccodibanca, '') as ccodibanca from " + family.deposits.live +
                               " d left join bactasbanc a on a.cctabancar = d.cctabancar where d.niddeposit = :id",
                           {{"id", niddeposit}}));
    if (!header)
        return std::nullopt;
    const Table lines = session.db.query(Sql(
        "select 1 as seleccion, l.cdocumento, coalesce(f.cdetformpa, '') as cdetformpa, l.nmontoapli as nmontoreci, "
        "coalesce(b.cnombbanca, '') as cnombbanca, l.cdocurefer as cnumdocume, coalesce(t.cnombtarje, '') as "
        "cnombtarje, l.nmontoapli, coalesce(l.ccodtarjet, '') as ccodtarjet, coalesce(l.ccodibanca, '') as ccodibanca, "
        "l.ccodformpa, l.ccuentacon from " +
            family.depositLines.live +
            " l left join faformapag f on f.ccodformpa = l.ccodformpa "
            "left join cainstbanc b on b.ccodibanca = l.ccodibanca "
            "left join catarjetas t on t.ccodibanca = l.ccodibanca and t.ccodtarjet = l.ccodtarjet "
            "where l.niddeposit = :id order by l.nlineadepo",
        {{"id", niddeposit}}));
    return StoredDeposit{*header, shaped(lines)};
}

// The prefixes d and c in the columns refer to the aliases in the source, so they change together.
// The niddeposit column holds the identity that findDeposit expects.
Lookup depositLookup(const RegisterFamily& family) {
    return {.title = "Buscar depósitos",
            .source = Sql(family.deposits.live + " d join " + family.registers + " c on c.ccodigocaj = d.ccodigocaj"),
            .columns = {{"d.cnumdeposi", "No. deposito", 70},
                        {"d.ccodigocaj", "ID Caja", 70},
                        {"c.cnombrecaj", "Nombre Caja", 180},
                        {"d.dfechacrea", "Fecha", 70},
                        {"d.nmontodepo", "Monto", 70, "999,999,999.99"},
                        {"d.niddeposit", "Consecutivo", 70}},
            .initialOrder = 1};
}

// Searches by register and number alone, so deposits sharing a number across currencies or types
// come back together, kept apart by the order on niddeposit. The user printed is the one assigned
// to the register, joined strictly: a register without a matching user yields no rows.
Report depositVoucher(Session& session, const RegisterFamily& family, const QString& ccodigocaj,
                      const QString& cnumdeposi) {
    const Sql select(
        "select d.ccodigocaj, c.cnombrecaj, m.cdescmoned, d.cnumdeposi, d.dfechacrea, d.niddeposit, d.ctipodepos, "
        "d.ctipasient, d.cnumasient, u.cnomusuari, l.ccodformpa, f.cdetformpa, l.cnumdocume, l.ccodmoneda, " +
            QString("l.") +
            (session.fnc_eselcliente(voucherOfApplied) ? QString("nmontoapli") : family.depositRules.voucherAmount) +
            " as nmontoreci, coalesce(b.cnombbanca, '') as cnombbanca, l.ccodtarjet, d.cestadoact, l.cdocumento, "
            "l.nmontomovi from " +
            family.deposits.live + " d join " + family.depositLines.live + " l on l.niddeposit = d.niddeposit join " +
            family.registers +
            " c on c.ccodigocaj = d.ccodigocaj join geadminusu u on u.ccodigousu = c.ccodigousu "
            "join comoneda m on m.ccodmoneda = d.ccodmoneda join faformapag f on f.ccodformpa = l.ccodformpa "
            "left join cainstbanc b on b.ccodibanca = l.ccodibanca "
            "where d.ccodigocaj = :caja and d.cnumdeposi = :numero order by d.niddeposit, l.nlineadepo",
        {{"caja", ccodigocaj}, {"numero", voucherNumber(cnumdeposi)}});
    session.user.copyToClipboard(select.text());
    return {.layout = family.depositRules.voucherLayout, .rows = session.db.query(select)};
}

// With several parameter rows the one with the highest counter decides, including whether numbers
// are proposed at all. Nothing is reserved here: two users may be shown the same number, and
// saveDeposit settles which of them gets it.
std::optional<qint64> cashTransferNumber(Session& session) {
    const std::optional<Row> parameters =
        session.db.row(dialect::firstRows("select cuticotref, nconstraef from caparametr order by nconstraef desc"));
    if (!parameters || parameters->text("cuticotref") != "S")
        return std::nullopt;
    return parameters->integer("nconstraef");
}

std::vector<Layout> depositLayouts() {
    return {voucherLayout()};
}

} // namespace nivar
