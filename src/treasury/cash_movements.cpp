/*
 * Records, voids, finds and prints the cash put into or taken out of a register outside its sales.
 * Saving checks the typed movement, then repeats the checks that other workstations can upset
 * inside a transaction that holds the register's period. The journal entry, the movement's row and
 * the change to the period's cash are committed together, so the three agree. Voiding keeps the
 * row, marks it and posts a mirrored entry. Finding looks among the open movements first, and its
 * result feeds both the void and the printed voucher.
 */
#include "treasury/cash_movements.h"

#include "base/texts.h"
#include "core/lookup.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "output/report.h"

namespace nivar {
namespace {

using namespace banded;

// Shared by both steps of `takeMovementNumber`, so a missing entry type and a missing number read
// the same to the user.
const Message noEntryNumber{"No se pudo obtener el consecutivo de asientos", Icon::Stop};

// Whatever is not exactly "E" is handled as cash taken out: its sign, its balance check and its
// entry all follow from this test.
bool isEntry(const QString& type) {
    return type == cashEntry;
}

QString dateText(const QDateTime& moment) {
    return moment.date().toString("dd/MM/yyyy");
}

/// The change that the movement makes to the register's cash.
Decimal cashChange(const CashMovement& movement) {
    // An entry of 500 gives 500 and a "C" of 500 gives -500. Saving applies this figure and
    // voiding its negative, so the two cancel out.
    return isEntry(movement.ctipomovim) ? movement.nmontotran : -movement.nmontotran;
}

// The full key, which is also how `saveCashMovement` starts the row it stores, whatever the
// family's own rule of identity.
Values movementKey(const QString& cnumdeposi, const QString& ctipomovim) {
    return {{"cnumdeposi", cnumdeposi}, {"ctipomovim", ctipomovim}};
}

/// What identifies a movement of the family: its voucher number, with its kind where numbers repeat across kinds.
Values movementKey(const RegisterFamily& family, const QString& cnumdeposi, const QString& ctipomovim) {
    // With this set, voucher 0000000015 can exist once only. Otherwise an "E" and a "C" may both
    // carry it, and the kind is needed to tell them apart.
    if (family.movementVoucherAlone)
        return {{"cnumdeposi", cnumdeposi}};
    return movementKey(cnumdeposi, ctipomovim);
}

// Pads the number before searching, because rows are stored padded: a typed "15" must collide with
// a stored "0000000015". A number that is padded already stays as it is.
bool voucherIsTaken(Session& session, const RegisterFamily& family, const CashMovement& movement) {
    const Values key = movementKey(family, voucherNumber(movement.cnumdeposi), movement.ctipomovim);
    // Archived vouchers count as taken only in families that also look movements up there.
    // Elsewhere a number may be used again once its period is closed.
    return session.db.has(family.cashMovements.live, key) ||
           (family.movementsFoundWhenClosed && session.db.has(family.cashMovements.history, key));
}

void refuseAboveBalance(const CashMovement& movement, const Decimal& cash) {
    // Only cash taken out is limited, and the whole balance may go: with 100.00 in the register,
    // 100.00 passes and 100.01 is refused.
    refuseIf(!isEntry(movement.ctipomovim) && movement.nmontotran > cash,
             {"El saldo de la caja es menor al monto del depósito", Icon::Stop}, "nmontotran");
}

// Asked twice by a save: early, to spare the user a transaction, and again under the period's
// lock, when another workstation may have used the number meanwhile.
void refuseTakenVoucher(Session& session, const RegisterFamily& family, const CashMovement& movement) {
    refuseIf(voucherIsTaken(session, family, movement), {family.movementNumberTaken, Icon::Information, "CONTROL"},
             "cnumdeposi");
}

/// The checks before the transaction, in the order that the user meets them.
void check(Session& session, const RegisterFamily& family, const CashMovement& movement) {
    // Comes first because the balance in the next check is read for this register.
    refuseIf(movement.ccodigocaj.isEmpty(), {"Debe seleccionar la caja", Icon::Stop}, "ccodigocaj");
    // This balance is read before the transaction and can change before the save, so
    // `saveCashMovement` compares again with the locked one.
    refuseAboveBalance(movement, fun_abrirsaldocaja(session, localTill(family, movement.ccodigocaj)).balances.cash);
    bool numeric = false;
    // The conversion answers 0 for blank text, for "12a" and for a number too long for 64 bits, so
    // one test refuses these together with a plain zero.
    refuseIf(movement.cnumdeposi.trimmed().toLongLong(&numeric) == 0 || !numeric,
             {family.movementNumberMissing, Icon::Stop}, "cnumdeposi");
    // A negative amount would slip past the balance check above and turn the sign of `cashChange`
    // around, so an amount must be positive for both to hold.
    refuseIf(movement.nmontotran <= 0, {"El monto de la transacción debe ser mayor a cero", Icon::Stop}, "nmontotran");
    ChartOfAccounts chart(session);
    refuseIf(chart.busca_cuenta(movement.ccuentacon).isEmpty(), {"La cuenta contable es incorrecta", Icon::Stop},
             "ccuentacon");
    refuseTakenVoucher(session, family, movement);
}

// The register's own side of the entry, from its parameters in the local currency. The caller
// checks the account against the chart before posting to it.
QString registerAccount(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    return session.db
        .value(Sql("select ccuentacon from " + family.parameters) +
               where(equal({{"ccodigocaj", ccodigocaj}, {"ccodmoneda", "001"}})))
        .text();
}

EntryKey takeMovementNumber(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    // The type is settled before the number is taken, so that its queries do not run while the
    // counter shared by the registers is held.
    const QString type = cashOfficeEntryType(session, family, ccodigocaj, noEntryNumber);
    return takeEntryNumberOr(session.db.orSay({"No se pudo actualizar el consecutivo de asientos", Icon::Stop}), type,
                             noEntryNumber);
}

// Posts two lines of the same amount on opposite sides, so the entry balances by construction. It
// runs inside the caller's transaction, and a refusal here leaves before the commit.
void writeMovementEntry(Session& session, const RegisterFamily& family, const CashMovement& movement,
                        const QString& voucher, const EntryKey& key) {
    const QString ownAccount = registerAccount(session, family, movement.ccodigocaj);
    ChartOfAccounts chart(session);
    chart.load({ownAccount, movement.ccuentacon});
    refuseIf(chart.busca_cuenta(ownAccount).isEmpty(), {"La cuenta contable de la caja es incorrecta", Icon::Stop});
    refuseIf(chart.busca_cuenta(movement.ccuentacon).isEmpty(),
             {"La cuenta contable de efectivo es incorrecta", Icon::Stop});

    session.user.notice("Generando asiento contable...");
    const bool entry = isEntry(movement.ctipomovim);
    // Cash coming in debits the register's account and credits the other one; cash going out does
    // the reverse. An entry of 500 posts 500 debit to `ownAccount` and 500 credit to
    // `movement.ccuentacon`.
    const Side own = entry ? Side::Debit : Side::Credit;
    JournalLines lines({.reference = voucher});
    lines.post(own, ownAccount, movement.nmontotran,
               entry ? "Ingreso de efectivo a caja " : "Depósito en cuenta contable");
    lines.post(opposite(own), movement.ccuentacon, movement.nmontotran,
               (entry ? "Ingreso de efectivo a caja " : "Depósito en cuenta contable de caja ") + movement.ccodigocaj);
    writeEntry(session,
               {.key = key,
                .description = "Movimiento de cajas " + movement.ccodigocaj,
                .secondDescription = " Fecha " + dateText(session.vpbdfechahoy) + ". " +
                                     (entry ? "Ingreso de efectivo" : "Depósito en cuenta contable")},
               lines, {.underOlderSuite = true});
    session.user.notice({});
}

// The row does not say which table it came from, so the caller passes `voidable`: true for a live
// row, false for an archived one. It says nothing of the state, which `refuseVoidOf` judges. The
// previous balance is read as optional because not every family stores it.
StoredMovement storedOf(const Row& row, bool voidable) {
    return {.movement = {.ccodigocaj = row.text("ccodigocaj"),
                         .ctipomovim = row.text("ctipomovim"),
                         .cnumdeposi = row.text("cnumdeposi"),
                         .cdescripci = row.text("cdescripci"),
                         .nmontotran = row.number("nmontotran"),
                         .ccuentacon = row.text("ccuentacon")},
            .ccodusuaca = row.text("ccodusuaca"),
            .dfechacrea = row.dateTime("dfechacrea"),
            .cestadoact = row.text("cestadoact"),
            .entry = {row.text("ctipasient"), row.text("cnumasient")},
            .nsaldocaja = row.optional("nsaldocaja").number(),
            .voidable = voidable};
}

// Returns quietly for "N" alone. Any other state, an unknown one included, ends in a refusal, the
// last one being the catch-all.
void refuseVoidOf(const QString& state) {
    refuseIf(state == "A", {"La transacción ya está anulada", Icon::Stop});
    refuseIf(state == "D", {"El depósito ya fue aplicado en bancos", Icon::Information});
    refuseIf(state != "N", {"Debe seleccionar el movimiento que desea anular", Icon::Stop, "Error"});
}

// The names in braces must match what `cashMovementVoucher` supplies: those starting with "vlc"
// come from its values, the rest from the columns of its period query. Renaming one side alone
// breaks the pairing.
Layout voucherLayout() {
    return {.names = {"faremovcaj"},
            .title = "Comprobante de {vlcc_ctipcompro}",
            .paper = halfSheet,
            .header = {facts({{"Caja", "{ccodigocaj} {cnombrecaj}"},
                              {"Comprobante", "{vlcc_cnumdeposi}"},
                              {"Fecha", "{vlcd_fechamovi}"},
                              {"Cuenta contable", "{vlcc_ccuentacon}"},
                              {"Estado", "{vlcc_estadocom}"},
                              {"Registrado por", "{vlcc_usuario}"},
                              {"Observaciones", "{vlcc_cobservaci}"}}),
                       totals({{"Saldo anterior", "{vlcn_nsaldoefec}"},
                               {"Movimiento ({vlcc_ctipomovim})", "{vlcn_nmontotran}"},
                               {"Saldo actual de la caja", "{nsaldoefec}"}})},
            .total = {},
            .footer = {gap(12), signatures({"Cajero", "Recibido por"})}};
}
} // namespace

// Reads the family-wide type only. A save goes through `cashOfficeEntryType`, which may take the
// register's own type instead.
QString cashMovementEntryType(Session& session, const RegisterFamily& family) {
    const QString& column = family.entryTypeColumn;
    const std::optional<Row> parameters = session.db.row(
        dialect::firstRows(Sql("select " + column + " from " + family.entryTypeParameters + " order by " + column)));
    // A parameters table without rows and a row without a type are told apart, since they are
    // mended in different places.
    refuseIf(!parameters, {"No están definidos los parámetros de facturación", Icon::Stop});
    refuseIf(parameters->text(column).isEmpty(), {"No está definido el tipo de asiento para facturacion", Icon::Stop});
    return parameters->text(column);
}

StoredMovement saveCashMovement(Session& session, const RegisterFamily& family, const CashMovement& typed,
                                const std::optional<PostingRight>& right) {
    check(session, family, typed);
    CashMovement movement = typed;
    // Padded only after `check`, which judges the number as typed. From here on "15" is
    // "0000000015" in the row, the entry's reference and the answer.
    movement.cnumdeposi = voucherNumber(typed.cnumdeposi);
    const Till till = localTill(family, movement.ccodigocaj);

    // The allowance covers the requests made once the entry number is taken, the commit included.
    // A query added after that point has to be counted here.
    Transaction transaction(session.db, {.requestsUnderCounters = 7});
    requirePostingRight(session, right);
    // From this lock to the commit other postings to the register wait, so `before` serves both as
    // the limit and as the balance recorded with the movement.
    const Decimal before = lockPeriod(session, till).balances.cash;
    refuseAboveBalance(movement, before);
    refuseTakenVoucher(session, family, movement);
    // Stamped on the work date at the server's time of the save, so that the order of the day's rows holds; read
    // before the entry's number, which every register shares.
    const QDateTime created = workMoment(session);
    const EntryKey key = takeMovementNumber(session, family, movement.ccodigocaj);
    writeMovementEntry(session, family, movement, movement.cnumdeposi, key);
    // Both number and kind are stored even where the voucher alone identifies the movement,
    // because the kind decides the sign when it is read back.
    Values row = movementKey(movement.cnumdeposi, movement.ctipomovim);
    // The state starts as "N", the only one from which `voidCashMovement` will move it. The stored
    // observations are cut at 250 characters.
    row.insert(row.end(), {{"ccodigocaj", movement.ccodigocaj},
                           {"ccodusuaca", session.vpbc_codusuario},
                           {"dfechacrea", created},
                           {"cdescripci", movement.cdescripci.left(250)},
                           {"cestadoact", "N"},
                           {"nmontotran", movement.nmontotran.rounded(2)},
                           {"ccuentacon", movement.ccuentacon},
                           {"cnumasient", key.cnumasient},
                           {"ctipasient", key.ctipasient}});
    if (family.movementsKeepCashBefore)
        row.push_back({"nsaldocaja", before});
    session.db.insert(family.cashMovements.live, row);
    // Only the cash figure moves. With 1000 before and 300 taken to an account, the period is left
    // with 700.
    changeBalances(session, till, {cashChange(movement), 0});
    transaction.commit();
    // Built from the values in hand, without reading the row again. The previous balance is
    // answered even where the family does not store it, so a voucher printed right after saving
    // can show it.
    return {.movement = movement,
            .ccodusuaca = session.vpbc_codusuario,
            .dfechacrea = created,
            .cestadoact = "N",
            .entry = key,
            .nsaldocaja = before,
            .voidable = true};
}

// Expects the number as stored, since it is not padded here: "15" does not find "0000000015". Only
// live rows are searched, so a movement of a closed period is refused as not selected.
void voidCashMovement(Session& session, const RegisterFamily& family, const QString& cnumdeposi,
                      const QString& ctipomovim, const std::optional<PostingRight>& right) {
    refuseIf(cnumdeposi.isEmpty(), {"Debe seleccionar el movimiento que desea anular", Icon::Stop, "Error"});
    const Values key = movementKey(family, cnumdeposi, ctipomovim);
    const std::optional<Row> found = session.db.find(family.cashMovements.live, key);
    refuseIf(!found, {"Debe seleccionar el movimiento que desea anular", Icon::Stop, "Error"});
    // An early answer for the user; the conditional update below decides when two voids meet.
    refuseVoidOf(found->text("cestadoact"));
    // The kind is taken from the row from here on, not from the argument, which the key ignores in
    // families that identify a movement by its voucher alone.
    const StoredMovement stored = storedOf(*found, true);
    const CashMovement& movement = stored.movement;
    const Till till = localTill(family, movement.ccodigocaj);

    Transaction transaction(session.db, {.requestsUnderCounters = 6});
    requirePostingRight(session, right);
    // Voiding an entry takes its cash back out of the drawer, which must still hold it.
    refuseIf(isEntry(movement.ctipomovim) && movement.nmontotran > lockPeriod(session, till).balances.cash,
             {"El saldo de la caja es menor al monto de la transacción que desea anular", Icon::Stop});
    // Only from "N": of two workstations voiding at once, one finds it voided already.
    if (session.db.run(Sql("update " + family.cashMovements.live + " set cestadoact = 'A'") +
                       where(equal(key) && equal({{"cestadoact", "N"}}))) != 1)
        refuseVoidOf(
            session.db.value(Sql("select cestadoact from " + family.cashMovements.live) + where(equal(key))).text());
    // Without the saved lines there is nothing to mirror, and going on would return the cash with
    // no entry behind it. They are read before a number is drawn for the reversal.
    const JournalLines saved = readEntryLines(session.db, stored.entry);
    refuseIf(saved.empty(), {"No fue posible leer el asiento contable del movimiento", Icon::Stop});
    const EntryKey reversal = takeMovementNumber(session, family, movement.ccodigocaj);
    ChartOfAccounts chart(session);
    JournalLines lines;
    // Each line keeps its account, amount and reference and changes side, so a debit of 500
    // becomes a credit of 500. The text is cut at 200 characters after the prefix is added.
    for (const JournalLine& line : saved) {
        refuseIf(chart.busca_cuenta(line.account).isEmpty(), {"La cuenta contable es incorrecta", Icon::Stop});
        lines.add({.account = line.account,
                   .side = opposite(line.side),
                   .amount = line.amount,
                   .text = ("Anulacion " + line.text.trimmed()).left(200),
                   .reference = line.reference});
    }
    const bool entry = isEntry(movement.ctipomovim);
    // The description carries the day the movement was recorded, not the day of the void, which
    // ties the reversal to its original.
    writeEntry(session,
               {.key = reversal,
                .description = "Anulación de movimiento de cajas " + movement.ccodigocaj,
                .secondDescription = " Fecha " + dateText(stored.dfechacrea) + ". " +
                                     (entry ? "Ingreso de efectivo" : "Depósito en Cuenta Contable")},
               lines, {.mayNotBalanceBecause = "it mirrors the movement's entry", .underOlderSuite = true});
    // The opposite of what the save applied: voiding an entry of 500 takes 500 out, and voiding a
    // "C" of 300 puts 300 back.
    changeBalances(session, till, {-cashChange(movement), 0});
    transaction.commit();
}

std::optional<StoredMovement> findCashMovement(Session& session, const RegisterFamily& family,
                                               const QString& cnumdeposi, const QString& ctipomovim) {
    // Padding lets the user search for "15" and find "0000000015".
    const Values key = movementKey(family, voucherNumber(cnumdeposi), ctipomovim);
    if (const std::optional<Row> open = session.db.find(family.cashMovements.live, key))
        return storedOf(*open, true);
    if (!family.movementsFoundWhenClosed)
        return std::nullopt;
    // Archived movements can share a key, so the rows are ordered by creation date and the choice
    // does not hang on the table's own order.
    const std::optional<Row> closed =
        session.db.row(dialect::firstRows(Sql("select * from " + family.cashMovements.history) + where(equal(key)) +
                                          " order by " + dialect::nullsLowest("dfechacrea", true)));
    return closed ? std::optional(storedOf(*closed, false)) : std::nullopt;
}

// Live and archived rows are offered under the same columns; only the source table changes. The
// number and kind shown are the ones `findCashMovement` asks for.
Lookup cashMovementLookup(const RegisterFamily& family, bool closed) {
    return {.title = "Buscar transacciones",
            .source = closed ? family.cashMovements.history : family.cashMovements.live,
            .columns = {{"cnumdeposi", "No. Comprobante", 100},
                        {"ctipomovim", "Tipo", 50},
                        {"ccodigocaj", "ID Caja", 105},
                        {"dfechacrea", "Fecha", 65},
                        {"ccodusuaca", "Usuario", 70},
                        {"cestadoact", "Estado", 70},
                        {"nmontotran", "Monto", 70, "999,999,999.99"}},
            .initialOrder = 1};
}

Report cashMovementVoucher(Session& session, const RegisterFamily& family, const StoredMovement& stored) {
    const CashMovement& movement = stored.movement;
    // The name is reached through the live table, so it is looked up for open movements only and
    // stays blank on the voucher of a closed one.
    const QString recorder =
        stored.voidable
            ? session.db
                  .value(Sql("select u.cnomusuari from " + family.cashMovements.live +
                             " m join geadminusu u on u.ccodigousu = m.ccodusuaca") +
                         where(equal({{"m.cnumdeposi", movement.cnumdeposi}, {"m.ctipomovim", movement.ctipomovim}})))
                  .text()
            : QString();
    // Reads the balance of the period open at printing time. If a movement of 200 on 1000 is
    // printed after a further 50 came in, the voucher shows 1000, 200 and a current balance of
    // 1250.
    const Table period =
        session.db.query(Sql("select s.nsaldoefec, s.ccodigocaj, c.cnombrecaj from " + family.periods.live +
                             " s join " + family.registers + " c on c.ccodigocaj = s.ccodigocaj") +
                         where(equal({{"s.ccodigocaj", movement.ccodigocaj}, {"s.ccodmoneda", "001"}})));
    const bool entry = isEntry(movement.ctipomovim);
    // The amount is printed without a sign of its own; "+" or "-" goes beside it as a separate
    // value.
    return {.layout = "faremovcaj",
            .rows = period,
            .values = Row({{"vlcc_usuario", recorder},
                           {"vlcc_ctipcompro", entry ? "INGRESO DE EFECTIVO" : "DEPOSITO EN CUENTA"},
                           {"vlcc_cnumdeposi", movement.cnumdeposi},
                           {"vlcn_nsaldoefec", stored.nsaldocaja},
                           {"vlcn_nmontotran", movement.nmontotran},
                           {"vlcc_ctipomovim", entry ? "+" : "-"},
                           {"vlcc_ccuentacon", movement.ccuentacon},
                           {"vlcc_cobservaci", movement.cdescripci},
                           {"vlcd_fechamovi", stored.dfechacrea.date()},
                           {"vlcc_estadocom", stored.cestadoact}})};
}

// The layout's name has to stay equal to the one that `cashMovementVoucher` puts in its report.
std::vector<Layout> cashMovementLayouts() {
    return {voucherLayout()};
}

} // namespace nivar
