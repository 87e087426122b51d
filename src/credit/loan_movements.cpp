/*
 * Takes the numbers and builds the rows that a movement on a loan or a deduction product needs,
 * and lowers the balances it draws on. A caller takes a number first, since the row builders put
 * it in the row, and then inserts the row itself: the builders write nothing. Numbers come from a
 * counter of the concept or movement type, or from a shared column of deparamgen. Because counters
 * and balances change step by step, a refusal or an empty answer must end in a rollback of the
 * caller's transaction.
 */
#include "credit/loan_movements.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/db_error.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations that lend against a special available amount kept with the associate.
NIVAR_QUIRK(specialAvailableAmount, "0134");

} // namespace

Counter sharedDeductionCounter(Session& session, const QString& cnumeconse) {
    // The column's name comes from data and cannot be bound as a parameter, so it is looked up in
    // the catalogue before it enters a statement.
    return {"deparamgen", session.catalogue.columnOf("deparamgen", cnumeconse.trimmed())};
}

qint64 getcons(Session& session, const QString& type, const QString& notAdvanced) {
    const std::optional<Row> row =
        session.db.row("select cutilconse, cnumeconse from detipmovim where ccodmovimi = :type", {{"type", type}});
    // Stays outside the explained block, so an unknown type keeps its own message instead of the
    // one about the counter.
    refuseIf(!row, Message("No existe el tipo de movimiento " + type, Icon::Stop));
    const Message failed(notAdvanced, Icon::Stop);
    return explaining(failed, [&] {
        const Counter counter = row->yes("cutilconse") ? Counter{"detipmovim", "nnumconsec", {{"ccodmovimi", type}}}
                                                       : sharedDeductionCounter(session, row->text("cnumeconse"));
        const std::optional<qint64> number = takeNumber(session.db, counter);
        // No database error exists on this path, so the placeholder is cut out, and trimming
        // removes the line break that stood before it.
        refuseIf(!number, Message(QString(notAdvanced).remove("{error}").trimmed(), Icon::Stop));
        return *number;
    });
}

std::optional<qint64> getconsconc(Session& session, const QString& ccodconcep, const QString& replicaConcepts,
                                  int count) {
    const Values key{{"ccodconcep", ccodconcep}};
    const QString concepts = replicaConcepts.isEmpty() ? QString("crconcepto") : replicaConcepts;
    const std::optional<Row> row =
        session.db.row(Sql("select cnormaglob, cnumeconse from " + concepts) + where(equal(key)));
    if (!row)
        return std::nullopt;
    // A shared counter lives in deparamgen of this connection, so the replica has no part in
    // advancing it.
    if (!row->yes("cnormaglob"))
        return takeNumber(session.db, sharedDeductionCounter(session, row->text("cnumeconse")), count);
    const std::optional<qint64> number = takeNumber(session.db, Counter{concepts, "nconsecnom", key}, count);
    if (number && !replicaConcepts.isEmpty()) {
        // The main database's counter follows the replica's.
        if (session.db.run(Sql("update crconcepto set nconsecnom = :next", {{"next", *number + count}}) +
                           where(equal(key))) != 1)
            return std::nullopt;
    }
    return number;
}

// The loan row must hold cnumoperac, ccodigolin and cidasociad. The whole amount counts as
// principal, and the receipt joins the concept and the number padded to six digits: concept 05 and
// number 42 give 05000042.
Values loanMovementRow(const Session& session, const Row& loan, const LoanMovement& movement) {
    return {{"cnumoperac", loan["cnumoperac"]},
            {"ccodigolin", loan["ccodigolin"]},
            {"cidasociad", loan["cidasociad"]},
            {"dfetransac", session.workDate()},
            {"cnumrecibo", movement.ccodconcep + zeroPadded(movement.nnumconsec, 6)},
            {"ccodconcep", movement.ccodconcep},
            {"nnumconsec", movement.nnumconsec},
            {"nmontotran", movement.amount},
            {"namorprinc", movement.amount},
            {"nsaldoactu", movement.balanceAfter},
            {"corigmovim", movement.corigmovim},
            {"ccodtipabo", movement.ccodtipabo},
            {"cmovianula", "N"},
            {"ccodigousu", session.vpbc_codusuario.trimmed()},
            {"ctipasient", movement.entry.ctipasient},
            {"cnumasient", movement.entry.cnumasient},
            {"cobserva01", movement.remark}};
}

std::optional<Row> drawDeduction(const Statements& db, const Values& product, Decimal amount) {
    // The test and the subtraction are one statement: of two draws of 60 on a balance of 100, the
    // first leaves 40 and the second matches no row. Reading the balance first would let both
    // pass.
    return db.row(
        dialect::returning(Sql("update dededucaso set nmtoprinci = nmtoprinci - :amount", {{"amount", amount}}) +
                               where(equal(product) && Sql("nmtoprinci >= :covered", {{"covered", amount}})),
                           "nmtoprinci, nmtointere"));
}

Values deductionMovementRow(const Session& session, const DeductionMovement& movement) {
    // The product's key columns open the row, so movement.product must not contain a column that
    // is added below.
    Values row = movement.product;
    // Principal and interest are the balances after the movement, such as those that drawDeduction
    // answers, not the ones before it.
    row.insert(row.end(), {{"nmontomovi", movement.amount.rounded(2)},
                           {"nintermovi", 0},
                           {"nmtocargos", 0},
                           {"ncuoadmisi", 0},
                           {"nnumconsec", movement.number},
                           {"dfechamovi", movement.moment},
                           {"ctipomovim", movement.type},
                           {"cstatusmov", "A"},
                           {"casientafe", ""},
                           {"dfechaasie", movement.moment},
                           {"cusuarmovi", session.vpbc_codusuario},
                           {"cnumpagos", ""},
                           {"nsaldprinc", movement.principal.rounded(2)},
                           {"nsaldinter", movement.interest.rounded(2)},
                           {"corigmovim", "40"},
                           {"ncomisinte", 0},
                           {"cmovianula", "N"},
                           {"ctipasient", movement.entry.ctipasient},
                           {"cnumasient", movement.entry.cnumasient},
                           {"cnumrecibo", movement.receipt.left(10)},
                           {"cctabancar", ""},
                           {"nnumdocume", 0},
                           {"ctipodocum", ""},
                           {"dfechacort", Value()},
                           {"cnumoperac", ""}});
    return row;
}

void drawSpecialAvailable(Session& session, const QString& associate, const QString& line, Decimal amount) {
    if (!session.fnc_eselcliente(specialAvailableAmount))
        return;
    // Only the first budget code in order is looked at. When the line does not use the special
    // amount, no row comes back and nothing is drawn.
    const Value budget = session.db.value(
        "select b.ccodpresup from plcodpresu b join asmaestras a on a.cinstuasoc = b.cinstuasoc"
        " join crcodlinea l on l.ccodigolin = b.ccodigolin"
        " where a.cidasociad = :associate and l.ccodigolin = :line and l.cutidispex = 'S' order by b.ccodpresup",
        {{"associate", associate}, {"line", line}});
    // The sign is turned because increase adds: an amount of 50 lowers the balance by 50, and -50
    // raises it by 50.
    if (same(budget.text().trimmed(), "DB06"))
        session.db.increase("asmaestras", {{"nmtodispex", -amount}}, {{"cidasociad", associate}});
}

} // namespace nivar
