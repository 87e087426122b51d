/*
 * Lists the open cash movements of type "S", checks which ones the user ticked and books them as
 * one bank deposit. The offered table carries the choice: its `seleccion` column is read again by
 * the total, the checks and the posting. Posting runs in one transaction, which raises the
 * account's counter and balance, moves each ticked movement to history, and writes a "DEP"
 * document with its lines. Accounts with `cgenasicon` = "S" also get a journal entry built from
 * the same amounts. A refusal at any step comes before the commit.
 */
#include "treasury/bank_deposit.h"

#include "core/history.h"
#include "core/server_time.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// The movements that this deposit takes; no screen of the cash office writes them.
const QString forTheBank = "S";

std::vector<Row> ticked(const Table& movements) {
    std::vector<Row> rows;
    for (const Row& row : movements) {
        if (row["seleccion"].yes())
            rows.push_back(row);
    }
    return rows;
}

} // namespace

// The query offers only rows in state "N", the same state that `depositInBank` demands again when
// it moves them. `seleccion` is not a database column: it is added here, and `ticked` depends on
// it.
Table movementsForTheBank(Session& session, const RegisterFamily& family) {
    Table movements = session.db.orSay({"{error}", Icon::Warning, "Error ejecutando sentencia SQL"})
                          .query(Sql("select ccodigocaj, cnumdeposi, dfechacrea, nmontotran, ccodusuaca, ccuentacon "
                                     "from " +
                                         family.cashMovements.live +
                                         " where cestadoact = 'N' and ctipomovim = :tipo order by dfechacrea, "
                                         "cnumdeposi",
                                     {{"tipo", forTheBank}}));
    movements.compute("seleccion", [](const Row&) { return Value(false); });
    return movements;
}

Table depositBanksByName(Session& session) {
    return session.db.orSay({"{error}", Icon::Warning, "Error ejecutando sentencia SQL"})
        .query("select cnombbanca, ccodibanca from bainstbanc order by cnombbanca");
}

QStringList bankAccounts(Session& session, const QString& ccodibanca) {
    return session.db
        .query("select cctabancar from bactasbanc where ccodibanca = :banco order by cctabancar",
               {{"banco", ccodibanca}})
        .texts("cctabancar");
}

// Unticked rows add nothing: with 300 and 200 ticked and 50 not, the total is 500. With no row
// ticked it is zero.
Decimal bankDepositTotal(const Table& movements) {
    Decimal total;
    for (const Row& row : ticked(movements))
        total += row.number("nmontotran");
    return total;
}

// The checks run in order and the first that fails is the one reported. The total is tested apart
// from the selection because ticked amounts can still sum to zero, as 500 and -500 do.
void checkBankDeposit(const BankDeposit& deposit) {
    refuseIf(ticked(deposit.movements).empty(), {"Debe selecionar los depositos que desea procesar", Icon::Stop});
    refuseIf(bankDepositTotal(deposit.movements).isZero(),
             {"No se han seleccionado las transacciones que desea depositar", Icon::Stop});
    refuseIf(deposit.ccodibanca.isEmpty(), {"No se ha seleccionado la institucion bancaria", Icon::Stop}, "ccodibanca");
    refuseIf(deposit.cctabancar.isEmpty(), {"Debe seleccionar la cuenta bancaria", Icon::Stop}, "cctabancar");
    refuseIf(deposit.number <= 0, {"El número de depósito es incorrecto", Icon::Stop}, "nnumdocume");
}

void depositInBank(Session& session, const RegisterFamily& family, const BankDeposit& deposit) {
    // Checked here as well as by the button, so that no caller reaches the transaction with an
    // empty selection, a missing account or a number below 1.
    checkBankDeposit(deposit);
    const Decimal total = bankDepositTotal(deposit.movements);
    const QDateTime moment = workMoment(session);
    const QString number = QString::number(deposit.number);
    const Values account{{"ccodibanca", deposit.ccodibanca}, {"cctabancar", deposit.cctabancar}};

    Transaction transaction(session.db, {.requestsUnderCounters = 5});
    requirePostingRight(session, deposit.right);
    const std::optional<Row> bank = session.db.find("bactasbanc", account);
    refuseIf(!bank, {"Debe seleccionar la cuenta bancaria", Icon::Stop});
    // `bank` was read before this increase and keeps the old values. The choice of `ctiposaldo`
    // below relies on that: an account whose `nconsecdep` was 0 gives "N", although the counter
    // now stands at 1.
    session.db.increase("bactasbanc", {{"nconsecdep", 1}, {"nsaldactu", total}}, account);
    const bool journal = bank->text("cgenasicon") == "S";
    // `cemicomdep` is decided first: with "S" the status is "N" even where a journal entry is
    // written. Otherwise it is "A" with an entry and "I" without one.
    const QString status = bank->text("cemicomdep") == "S" ? "N" : journal ? "A" : "I";
    // A number may be used once per account and document type; the same number on another account
    // does not clash.
    refuseIf(
        session.db.has("baencadocu",
                       {{"cctabancar", deposit.cctabancar}, {"ctipodocum", "DEP"}, {"nnumdocume", deposit.number}}),
        {"No se puede aplicar el depósito ya que existe un documento con el consecutivo " + number, Icon::Stop});
    // The columns common to all lines of the document; `bankLine` copies them and adds the ledger
    // account, side, amount and text.
    const Values line{{"ctipodocum", "DEP"},
                      {"cctabancar", deposit.cctabancar},
                      {"nnumdocume", deposit.number},
                      {"cdocurefer", number},
                      {"ntipocambi", 1}};
    std::vector<Values> bankLines;
    const auto bankLine = [&](const QString& ledger, const char* side, const Decimal& amount, const QString& text) {
        Values row = line;
        row.insert(row.end(),
                   {{"ccuentacon", ledger}, {"ctipomovim", side}, {"nmontomovi", amount}, {"cdetalleli", text}});
        bankLines.push_back(row);
    };
    // Filled in step with `bankLines` so that both tell the same story: movements of 300 and 200
    // give one debit of 500 to the bank's ledger account and credits of 300 and 200 to the
    // movements' own. Without a journal these lines are simply not written.
    JournalLines lines({.reference = number});
    const QString debitText = "Depósitos de facturación caja # " + number;
    bankLine(bank->text("ccuentacon"), "DB", total, debitText);
    lines.debit(bank->text("ccuentacon"), total, debitText);

    for (const Row& movement : ticked(deposit.movements)) {
        const QString text = "Depósito de caja " + movement.text("ccodigocaj");
        bankLine(movement.text("ccuentacon"), "CR", movement.number("nmontotran"), text);
        lines.credit(movement.text("ccuentacon"), movement.number("nmontotran"), text);
        // The filter repeats type "S" and state "N", so a movement that has left that state since
        // it was listed matches nothing. The values are SQL expressions: `trim(cdescripci)` works
        // on the row's own text, the others are fixed values.
        const int moved = moveToHistory(session, family.cashMovements,
                                        equal({{"ccodigocaj", movement.text("ccodigocaj")},
                                               {"cnumdeposi", movement.text("cnumdeposi")},
                                               {"ctipomovim", forTheBank},
                                               {"cestadoact", "N"}}),
                                        {{"dfeccierre", Sql::of(session.vpbdfechahoy)},
                                         {"cdescripci", Sql("trim(cdescripci)")},
                                         {"cestadoact", Sql::of("D")},
                                         {"ccodibanca", Sql::of(deposit.ccodibanca)},
                                         {"cctabancar", Sql::of(deposit.cctabancar)},
                                         {"nnumdocume", Sql::of(deposit.number)}});
        // Exactly one row must move. A count of 0 means the movement was no longer open, and the
        // refusal stops the whole deposit, not just this movement.
        refuseIf(moved != 1,
                 {"El movimiento " + movement.text("cnumdeposi") + " ya no está pendiente de depósito", Icon::Stop});
    }
    // What needs no number is done: from the entry's counter to the commit, the document, its lines and its entry.
    EntryKey entry;
    // Without a journal `entry` stays as constructed, and the document below takes its type and
    // number from it all the same.
    if (journal) {
        entry = takeEntryNumberOr(session.db, bank->text("ctipasient"),
                                  {"No se pudo obtener el consecutivo de asientos", Icon::Stop});
    }
    session.db.insert("baencadocu", {{"cctabancar", deposit.cctabancar},
                                     {"ctipodocum", "DEP"},
                                     {"nnumdocume", deposit.number},
                                     {"cbenefbanc", "Dep. Cajas facturación "},
                                     {"dfechaapli", moment},
                                     {"dfechamodi", moment},
                                     {"dfechacrea", moment},
                                     {"nmontomovi", total},
                                     {"cdescripc1", deposit.observations.left(250)},
                                     {"cstatusmov", status},
                                     {"cusuariosi", session.vpbc_codusuario},
                                     {"cusuaplica", session.vpbc_codusuario},
                                     {"cusumodifi", session.vpbc_codusuario},
                                     {"ctipasient", entry.ctipasient},
                                     {"cnumasient", entry.cnumasient},
                                     {"cmovextern", "S"},
                                     {"ctiposaldo", bank->integer("nconsecdep") > 0 ? "P" : "N"},
                                     {"cautoanula", "N"}});
    session.db.insertAll("badetadocu", bankLines);
    if (journal) {
        const QString description =
            "Depósitos de facturación # " + number + " en " + deposit.cnombbanca + ". Cuenta " + deposit.cctabancar;
        // The entry uses the key already stored in the document, which ties the two together, and
        // the same `moment` as the document's dates.
        writeEntry(session, JournalHeader{.key = entry, .date = moment}.described(description), lines);
    }
    transaction.commit();
}

} // namespace nivar
