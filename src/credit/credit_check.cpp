/*
 * Holds a credit sale to the available amount and to the credit line's limits, and says whether it
 * opens a loan or extends one. A failed check goes through objectToCredit, which either throws or
 * returns once the user agrees to continue, so the checks run in order and several objections can
 * follow one another. Balances come from crprestamo, or from the other suite's tables when the
 * session runs on it. The recheck at posting is separate: it asks nothing and compares what is
 * owed now with what was owed when the credit was accepted.
 */
#include "credit/credit_check.h"

#include "base/picture.h"
#include "core/session_core.h"
#include "credit/credit_line.h"
#include "db/dialect.h"

namespace nivar {
namespace {

// Lives for one call only: it keeps references to the session and the sale, so both must outlast
// it. The associate and line are trimmed once into keys_, which the loan, balance and maximum
// queries share.
class CreditCheck {
public:
    CreditCheck(Session& session, const CreditSale& sale)
        : session_(session), db_(session.db.orSay({"{error}", Icon::Stop})),
          sale_(sale), keys_{{"associate", sale.associate.trimmed()}, {"line", sale.line.trimmed()}} {}

    CreditVerdict run() const {
        // A total equal to the available amount passes. An empty optional skips the check, which
        // is different from an available amount of zero.
        if (sale_.available && sale_.total > *sale_.available)
            object("El monto de la factura excede el disponible");
        if (session_.onOlderSuite()) {
            // On this suite only the line's maximum is checked, and the verdict keeps its
            // defaults, with both flags false.
            checkOlderMaximum();
            return {};
        }
        return lineLimits();
    }

    CreditVerdict lineLimits() const {
        const CreditLine line = readCreditLine(db_, sale_.line);
        const Table loans = db_.query("select nsaldocred from crprestamo where cidasociad = :associate"
                                      " and ccodigolin = :line and nsaldocred > 0 order by " +
                                          dialect::nullsLowest("dfechaform", true),
                                      keys_);
        // Loans that earlier payments of the same sale will open are not in the table yet, so they
        // are added to the count. With one stored and one pending, held is 2.
        const qint64 held = loans.size() + sale_.pendingLoans;
        if (!line.keepsOneLoan())
            return {.nuevo_credito = admitsAnotherLoan(line, held)};
        // The first row supplies the balance, so the query's order matters. When the only loans
        // are pending there is no row, the balance counts as 0 and pendingAmount alone takes up
        // the maximum.
        if (held > 0)
            checkExtension(line, held, loans.empty() ? 0 : loans.front().number("nsaldocred"));
        return {.nuevo_credito = held == 0, .agrupalinea = true};
    }

private:
    // Returning from here means that the user chose to continue, so the code after each call must
    // still give a usable result.
    void object(const QString& text, const QString& title = "Mensaje del sistema") const {
        objectToCredit(session_, {text, Icon::Stop, title}, sale_.mayOverride);
    }

    void checkOlderMaximum() const {
        const Decimal owed = db_.value("select sum(saldo) from " + session_.olderSuite("mcobra01") +
                                           " where codigo = :line and trim(cedula) = :associate",
                                       keys_)
                                 .number();
        if (owed + sale_.total >
            db_.value("select nmontomaxi from fagrupolin where ccodigolin = :line", keys_).number())
            object("El saldo de los créditos más esta factura excede el máximo permitido por la línea");
    }

    void checkExtension(const CreditLine& line, qint64 held, Decimal balance) const {
        if (held > 1)
            object("El asociado posee más créditos de los que admite la línea");
        // With a maximum of 1000, a balance of 600 and 100 pending, the room is 300.
        const Decimal room = line.maximum() - balance - sale_.pendingAmount;
        if (sale_.total >= room) {
            object("El saldo del crédito más el monto de esta factura excede el máximo permitido.\n"
                   "Puede facturar hasta por un monto de " +
                   amountText(room) + ".");
        }
    }

    bool admitsAnotherLoan(const CreditLine& line, qint64 held) const {
        const Decimal minimum = line.number("nmontomini");
        if (sale_.total < minimum || sale_.total > line.maximum()) {
            object("El monto del crédito debe estar entre " + amountText(minimum) + " y " + amountText(line.maximum()) +
                       ".",
                   "Mensaje del Sistema");
        }
        const qint64 allowed = line.integer("nnumcreaut");
        if (held >= allowed) {
            object(QString("El número máximo de créditos por persona es %1 y el asociado posee %2 créditos.")
                       .arg(allowed)
                       .arg(held));
        }
        // The count decides even when the user went past the objection: with 2 allowed and 2 held,
        // the result is false and the sale extends a loan instead of opening a third.
        return held < allowed;
    }

    Session& session_;
    const Statements db_;
    const CreditSale& sale_;
    const Bindings keys_;
};

} // namespace

CreditVerdict valida_disponible(Session& session, const CreditSale& sale) {
    return CreditCheck(session, sale).run();
}

CreditVerdict checkLineLimits(Session& session, const CreditSale& sale) {
    return CreditCheck(session, sale).lineLimits();
}

Decimal owedOnLoans(const Statements& db, const QString& associate, const QString& line, bool everyLine) {
    // Only positive balances are summed, so a loan with a negative balance does not reduce what is
    // owed on the others.
    Sql select("select sum(nsaldocred) from crprestamo where cidasociad = :associate and nsaldocred > 0",
               {{"associate", associate.trimmed()}});
    if (!everyLine)
        select += Sql(" and ccodigolin = :line", {{"line", line.trimmed()}});
    return db.value(select).number();
}

void recheckAvailable(Session& session, const QString& associate, const QString& line, Decimal amount,
                      const HeldCredit& held) {
    const Statements db = session.db.orSay({"{error}", Icon::Stop});
    // Another register lending to the associate waits here until this sale ends, and then sees its loan.
    db.value(dialect::locked(
        Sql("select cidasociad from asmaestras where cidasociad = :associate", {{"associate", associate.trimmed()}})));
    // The sum must be read after the lock, and with the same everyLine as when held.owed was
    // taken, or the difference would mix two sets of loans. With 500 available, 300 owed then and
    // 450 now, 150 was lent since and 350 remains, so 400 is refused. If the debt is unchanged or
    // lower, the amount is not compared again.
    const Decimal lentSince = owedOnLoans(db, associate, line, held.everyLine) - held.owed;
    refuseIf(lentSince > 0 && amount > held.available - lentSince, stop("El monto del crédito excede el disponible."));
}

StaleQuote::StaleQuote()
    : Refusal(stop("El crédito del asociado cambió desde que se calculó la cuota. Debe calcularse la cuota de nuevo en "
                   "la forma de pago.")) {
    toldAlone = true;
}

void objectToCredit(Session& session, const Message& objection, bool mayOverride) {
    // Without the right to override, the objection itself is the refusal. Otherwise it becomes a
    // question, and an answer other than Yes throws a Refusal without text, as the user has
    // already read the reason.
    refuseIf(!mayOverride, objection);
    const QString question = objection.text + (objection.text.endsWith('.') ? "" : ".") + "\n¿Desea continuar?";
    if (session.user.ask({{question, Icon::Information, objection.title}}) != Answer::Yes)
        throw Refusal();
}

Table cargar_formapago(Session& session, const QString& ccodigocaj, const QString& assignments) {
    // The assignments argument is a table name joined into the statement as text, since a bind
    // cannot stand for one. The join drops forms not assigned to this register.
    const Table forms = session.db.orSay({"{error}", Icon::Stop, "mensaje del sistema"})
                            .query("select f.cdetformpa, f.ccodformpa from faformapag f"
                                   " join " +
                                       assignments +
                                       " x on x.ccodformpa = f.ccodformpa"
                                       " where x.ccodigocaj = :caja and f.cutilcajas = 'S' order by f.cdetformpa",
                                   {{"caja", ccodigocaj}});
    refuseIf(forms.empty(),
             {"No están definidas las formas de pago o no se han asignado los derechos respectivos.", Icon::Stop});
    return forms;
}

} // namespace nivar
