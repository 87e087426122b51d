#include "voiding/void_credit.h"
#include "base/texts.h"
#include "core/server_time.h"
#include "credit/credit_line.h"
#include "credit/loan_movements.h"
#include "credit/older_suite/older_arithmetic.h"
#include "db/dialect.h"
#include "voiding/void_quirks.h"
#include "voiding/void_steps.h"

namespace nivar {
namespace {

/// Installations whose lines may charge interest in advance again on a voided loan.
NIVAR_QUIRK(recomputesAdvanceInterest, "0344");

/// The tables of the main database, and of the replica where credits are replicated.
class CreditDatabases {
public:
    CreditDatabases(Session& session, std::optional<QString> replica)
        : session_(session), replica_(std::move(replica)) {}
    CreditDatabases(Session& session, const VoidSettings& settings)
        : CreditDatabases(session, settings.prp_cusdbrepcr ? std::optional(settings.prp_cbasedatre) : std::nullopt) {}
    /// The table that reads come from: the replica's when there is one.
    QString read(const QString& table) const { return replica_ ? session_.catalogue.tableIn(*replica_, table) : table; }
    /// Each table that a write goes to, the replica's first.
    QStringList written(const QString& table) const {
        if (!replica_)
            return {table};
        return {session_.catalogue.tableIn(*replica_, table), table};
    }

private:
    Session& session_;
    std::optional<QString> replica_;
};

Sql ofTheLoan(const QString& operation, const QString& associate) {
    return Sql(" where cnumoperac = :operation and cidasociad = :associate",
               {{"operation", operation}, {"associate", associate}});
}

} // namespace

std::optional<Row> voidedLoan(Session& session, const VoidSettings& settings, const QString& operation,
                              const QString& associate, bool locked) {
    const Sql select = Sql("select * from ") + Sql(CreditDatabases(session, settings).read("crprestamo")) +
                       ofTheLoan(operation, associate);
    return session.db.row(locked ? dialect::locked(select) : select);
}

CreditedLoan creditTheLoan(Session& session, const LoanCredit& credit, const Row& loan) {
    const CreditDatabases databases(session, credit.replica);
    const Decimal applied = credit.applied.rounded(2);
    const std::optional<CreditLine> found = findCreditLine(session.db, credit.line);
    refuseIf(!found, stop("Inconsistencia al consultar parámetros de la línea."));
    const CreditLine& line = *found;
    const Sql ownDebit =
        Sql("select nmontotran, namorprinc from ") + Sql(databases.read("crregitran")) +
        Sql(" where cnumoperac = :operation and ctipasient = :type and cnumasient = :number and ccodtipabo = '0012' "
            "order by nnumconsec",
            {{"operation", credit.operation},
             {"type", credit.saleEntry.ctipasient},
             {"number", credit.saleEntry.cnumasient}});
    const std::optional<Row> debit = session.db.row(ownDebit);

    const QString conceptCode = session.db.value("select ccodconcep from " + credit.conceptParameters).text().trimmed();
    refuseIf(!session.db.has("crconcepto", {{"ccodconcep", conceptCode}}),
             stop("No está definido el concepto de crédito en parámetros de facturación"));
    const std::optional<qint64> number = getconsconc(session, conceptCode);
    refuseIf(!number || *number <= 0, stop(credit.failurePrefix + "obteniendo consecutivo de concepto de crédito"));

    const Decimal balance = loan.number("nsaldocred");
    Decimal taken;
    Decimal principal;
    if (debit) {
        taken = debit->number("nmontotran").rounded(2);
        principal = debit->number("namorprinc").rounded(2);
    } else {
        taken = applied;
        if (credit.recomputesAdvanceInterest) {
            if (line.yes("ccanceinte")) {
                const Message noRate = stop("No está definida la tasa de interés para la línea seleccionada.");
                const std::optional<LoanRate> rate =
                    calcula_tasa(session, line,
                                 {.associate = credit.associate,
                                  .amount = applied,
                                  .termDays = int(loan.integer("nnumcuotas") * loan.integer("nfrecupago"))});
                refuseIf(!rate, noRate);
                if (rate->percent > 0) {
                    const Decimal interest =
                        calcular_intereses(session, line, credit.associate, rate->percent, applied);
                    refuseIf(interest < 0, stop(credit.failurePrefix + "calculando intereses por adelantado"));
                    taken += interest;
                }
            }
        } else {
            // What the loan was opened for beyond the amount is the interest in advance, which the reversal entry
            // cancels too.
            taken += std::max(loan.number("nprincapro") - applied, Decimal());
        }
        taken = std::min(taken.rounded(2), balance);
        principal = taken;
    }
    const Decimal remains = std::max(balance - taken, Decimal());

    LoanMovement note{.ccodtipabo = "0013",
                      .ccodconcep = conceptCode,
                      .nnumconsec = *number,
                      .amount = taken,
                      .balanceAfter = remains,
                      .entry = credit.voidEntry,
                      .remark = credit.remark,
                      .corigmovim = credit.corigmovim};
    Values row = loanMovementRow(session, loan, note);
    for (auto& [column, value] : row) {
        if (column == u"dfetransac")
            value = credit.moment;
        if (column == u"namorprinc")
            value = principal;
        if (column == u"ccodigolin")
            value = credit.line;
        if (column == u"cidasociad")
            value = credit.associate;
    }
    for (const QString& table : databases.written("crregitran"))
        session.db.insert(table, row);

    std::optional<Decimal> newInstalment;
    if (debit) {
        const int left = int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
        if (left > 0) {
            const Row rate =
                session.db
                    .row(Sql("select ntasarefer + ntasamargi as tasa from ") + Sql(databases.read("crtipotasa")) +
                         Sql(" where ccoditaint = :code and ccodigolin = :line order by nrangoinic",
                             {{"code", loan.text("ccoditaint")}, {"line", line.code()}}))
                    .value_or(Row());
            const Decimal percent = rate.number("tasa");
            Decimal instalment;
            if (percent.isZero()) {
                instalment = (remains / left).rounded(2);
            } else if (remains > 0) {
                const int period = int(loan.integer("nfrecupago"));
                const LoanTerms terms{.method = line.method(),
                                      .annualRate = percent,
                                      .daysPerYear = payrollYearDays(int(line.integer("nddiasbase")), period),
                                      .periodDays = period};
                instalment = calcular_cuota(terms, remains, left).rounded(2);
                refuseIf(instalment <= 0, stop(credit.failurePrefix + "calculando nueva cuota"));
            }
            newInstalment = instalment;
        }
    }
    for (const QString& table : databases.written("crprestamo"))
        session.db.run(Sql("update " + table + " set ") + Sql("nsaldocred = nsaldocred - :taken", {{"taken", taken}}) +
                       (newInstalment ? Sql(", ncuotapres = :instalment", {{"instalment", *newInstalment}}) : Sql()) +
                       ofTheLoan(credit.operation, credit.associate));
    return {.byDebitNote = debit.has_value(), .remains = remains};
}

void notacredvis(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    const CreditDatabases databases(session, posting.settings);
    const QString operation = payment.text("cdocumento").trimmed();
    const QString associate = invoice.customer.trimmed();
    const Decimal applied = payment.number("nmontoapli").rounded(2);

    // The check that guards the note, repeated under the loan's lock.
    const std::optional<Row> loan = voidedLoan(session, posting.settings, operation, associate, true);
    refuseIf(!loan, stop("No se encontró el crédito"));
    if (loan->number("nsaldocred") < applied) {
        refuseIf(!posting.request.loansLeft.contains(operation),
                 stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));
        return;
    }

    const QTime time = serverNow(session).time();
    const CreditedLoan credited = creditTheLoan(
        session,
        {.operation = operation,
         .associate = associate,
         .line = payment.text("ccodigolin").trimmed(),
         .applied = applied,
         .saleEntry = {invoice.header().text("ctipasient"), invoice.header().text("cnumasient")},
         .voidEntry = posting.voided.entry,
         .remark = "Anulación de factura No. " + invoice.cnumdocume().trimmed(),
         .moment = QDateTime(session.fnc_eselcliente(datesByInvoice) ? posting.request.date : session.workDate(), time),
         .replica = posting.settings.prp_cusdbrepcr ? std::optional(posting.settings.prp_cbasedatre) : std::nullopt,
         .recomputesAdvanceInterest = session.fnc_eselcliente(recomputesAdvanceInterest)},
        *loan);

    // The payroll keeps deducting a loan that the invoice opened only while a later purchase remains on it.
    if (!credited.byDebitNote && credited.remains.isZero()) {
        for (const QString& table : databases.written("plenviados"))
            session.db.run(Sql("delete from " + table + " where cdeduccion = :operation and cidasociad = :associate",
                               {{"operation", operation}, {"associate", associate}}));
        for (const QString payroll : {"plenvitran", "plcargospc"}) {
            for (const QString& table : databases.written(payroll))
                session.db.run(Sql("delete from " + table) + ofTheLoan(operation, associate));
        }
    }
}

} // namespace nivar

namespace nivar {

void actualizar_dehistosoc(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const QString type = posting.settings.ccodmovimi;
    refuseIf(type.isEmpty(), stop("No se ha definido el tipo de movimiento para anular facturas con pagos con ahorros. "
                                  "Ver parámetros de facturación."));
    const CreditDatabases databases(session, posting.settings);
    const QString code = payment.text("ccodigolin").trimmed();
    const Values product{
        {"cidasociad", posting.invoice.customer}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}};
    const Decimal amount = payment.number("nmontoapli").rounded(2);
    for (const QString& table : databases.written("dededucaso")) {
        session.db.orSay(stop("Se produjo una inconsistencia actualizando el saldo del producto.\n{error}"))
            .increase(table, {{"nmtoprinci", amount}}, product);
    }
    const qint64 number = getcons(session, type, productNumberNotAdvanced);
    const std::optional<Row> balances = session.db.row(Sql("select nmtoprinci, nmtointere from ") +
                                                       Sql(databases.read("dededucaso")) + where(equal(product)));
    refuseIf(!balances, stop("Se produjo una inconsistencia consultando saldos del producto para ésta persona."));
    const Values movement = deductionMovementRow(session, {.product = product,
                                                           .type = type,
                                                           .number = number,
                                                           .amount = amount,
                                                           .moment = workMoment(session),
                                                           .principal = balances->number("nmtoprinci"),
                                                           .interest = balances->number("nmtointere"),
                                                           .entry = posting.voided.entry,
                                                           .receipt = QuitaCero(posting.invoice.cnumdocume())});
    for (const QString& table : databases.written("dehistosoc")) {
        session.db.orSay(stop("Se produjo una inconsistencia actualizando movimiento del producto.\n{error}"))
            .insert(table, movement);
    }
}

} // namespace nivar

namespace nivar {

void notacred50(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    const QString operation = payment.text("cdocumento").trimmed();
    const QString associate = invoice.customer.trimmed();
    const QString line = payment.text("ccodigolin").trimmed();
    const int association = int(session.db.value("select asociacion from " + session.olderSuite("param01")).integer());
    const Decimal amount =
        olderSuiteCharge(association, payment.number("nmontoapli"), invoice.header().number("nmontoimpu"),
                         invoice.header().number("nmontotota"))
            .rounded(2);

    const QString loans = session.olderSuite("mcobra01");
    const Sql theLoan(" where rtrim(cta) = :operation and trim(codigo) = :line and trim(cedula) = :associate",
                      {{"operation", operation}, {"line", line}, {"associate", associate}});
    const std::optional<Row> loan =
        session.db.row(dialect::locked(Sql("select saldo from " + loans) + theLoan + Sql(" order by fecha")));
    refuseIf(!loan, stop("No fue posible obtener los datos del crédito"));
    refuseIf(loan->number("saldo") < amount,
             stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));

    session.db.orSay(stop("Inconsistencia actualizando transacción de crédito de MIRVOL 30"))
        .insert(session.olderSuite("mrecxc01"), {{"ccta", operation},
                                                 {"cced", associate},
                                                 {"cnum", 0},
                                                 {"csal", (loan->number("saldo") - amount).rounded(2)},
                                                 {"cint", 0},
                                                 {"crec", 0},
                                                 {"ctip", 1},
                                                 {"cfepa", session.workDate()},
                                                 {"usu", session.vpbc_codusuario.trimmed()},
                                                 {"crecibo", Value(QuitaCero(invoice.cnumdocume())).number()},
                                                 {"status", 4},
                                                 {"camo", amount},
                                                 {"clinea", line}});
    session.db.orSay(stop("Inconsistencia actualizando préstamos de MIRVOL 30"))
        .run(Sql("update " + loans + " set monto = monto - :amount, princ = princ - :amount, saldo = saldo - :amount",
                 {{"amount", amount}}) +
             theLoan);
}

} // namespace nivar
