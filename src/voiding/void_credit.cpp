#include "voiding/void_credit.h"
#include "base/texts.h"
#include "core/server_time.h"
#include "credit/credit_line.h"
#include "credit/loan_movements.h"
#include "credit/older_suite/older_arithmetic.h"
#include "db/dialect.h"
#include "voiding/credit_databases.h"
#include "voiding/void_quirks.h"
#include "voiding/void_steps.h"

namespace nivar {
namespace {

/// Installations whose lines may charge interest in advance again on a voided loan.
NIVAR_QUIRK(recomputesAdvanceInterest, "0344");
/// Installations whose credit note leaves the loan's approved principal as it was.
NIVAR_QUIRK(keepsApprovedPrincipal, "E014", "0419");
/// Installations whose instalment after a credit note is the whole new balance.
NIVAR_QUIRK(instalmentIsTheBalance, "0044");

/// What the credit note reads of the loan's credit line, with what the rate and the interest in advance read of it.
const QStringList lineColumns = {"ccodigolin", "cmodcalcin", "nddiasbase", "ccanceinte",
                                 "cintfinmes", "ctasarefer", "ctasavaria"};

const Message belowTheInvoice =
    stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura");

/// A client's receivable, under its lock, is cancelled whole, once it still owes what the payment charged.
void cancelReceivable(Session& session, const QString& account, const QString& client, Decimal applied) {
    const Values key{{"cctacobrar", account}, {"cidcliente", client}};
    const std::optional<Row> receivable = session.db.row(
        dialect::locked(Sql("select nsaldoactu from cccreditos") + where(equal(key) && Sql("cestadoact <> 'A'"))));
    refuseIf(!receivable, stop("No se encontró el crédito"));
    refuseIf(receivable->number("nsaldoactu") < applied, belowTheInvoice);
    session.db.run(Sql("update cccreditos set nsaldoactu = nsaldoactu - :balance, cestadoact = 'A'",
                       {{"balance", receivable->number("nsaldoactu")}}) +
                   where(equal(key)));
}

/// T and P: the amounts and principals of the operation's sale movements whose documents are still live.
std::pair<Decimal, Decimal> liveSales(Session& session, const CreditDatabases& databases, const QString& liveTable,
                                      const QString& operation) {
    const Row sums = session.db
                         .row(Sql("select coalesce(sum(m.nmontotran), 0) as t, coalesce(sum(m.namorprinc), 0) as p "
                                  "from " +
                                      databases.read("crregitran") +
                                      " m where m.cnumoperac = :operation and "
                                      "m.corigmovim = '14' and exists (select 1 from " +
                                      liveTable +
                                      " f where f.cestado = 'N' and f.ctipasient = m.ctipasient and "
                                      "f.cnumasient = m.cnumasient)",
                                  {{"operation", operation}}))
                         .value_or(Row());
    return {sums.number("t").rounded(2), sums.number("p").rounded(2)};
}

Sql ofTheLoan(const QString& operation, const QString& associate) {
    return Sql(" where cnumoperac = :operation and cidasociad = :associate",
               {{"operation", operation}, {"associate", associate}});
}

/// The loan's pending payroll deductions go, in the replica first where there is one.
void deletePayroll(Session& session, const CreditDatabases& databases, const QString& operation,
                   const QString& associate) {
    for (const QString& table : databases.written("plenviados"))
        session.db.run(Sql("delete from " + table + " where cdeduccion = :operation and cidasociad = :associate",
                           {{"operation", operation}, {"associate", associate}}));
    for (const QString payroll : {"plenvitran", "plcargospc"}) {
        for (const QString& table : databases.written(payroll))
            session.db.run(Sql("delete from " + table) + ofTheLoan(operation, associate));
    }
}

/// The loan's annual rate in percent, from `crtipotasa` of that database; 0 when the loan's rate is not there.
Decimal loanRate(Session& session, const QString& rates, const Row& loan, const CreditLine& line) {
    return session.db
        .row(Sql("select ntasarefer + ntasamargi as tasa from ") + Sql(rates) +
             Sql(" where ccoditaint = :code and ccodigolin = :line order by nrangoinic",
                 {{"code", loan.text("ccoditaint")}, {"line", line.code()}}))
        .value_or(Row())
        .number("tasa");
}

/// The instalment that spreads what is left of the loan over the instalments that remain, at the annual rate.
Decimal spreadAt(const Row& loan, const CreditLine& line, Decimal percent, Decimal left, int instalments) {
    const int period = int(loan.integer("nfrecupago"));
    const LoanTerms terms{.method = line.method(),
                          .annualRate = percent,
                          .daysPerYear = payrollYearDays(int(line.integer("nddiasbase")), period),
                          .periodDays = period};
    return calcular_cuota(terms, left, instalments).rounded(2);
}

/// The loan once the note has given back S: cancelled, with its payroll rows, when nothing else remains on it; else
/// lower, with the instalment over the instalments that are left. Where credits are replicated, a loan whose sale
/// movement was found takes the replica's rate in both databases; otherwise each database's loan takes its own.
void updateRestaurantLoan(Session& session, const CreditDatabases& databases, const Row& loan, const CreditLine& line,
                          Decimal taken, bool cancelled, bool bySaleMovement) {
    const QString operation = loan.text("cnumoperac").trimmed();
    const QString associate = loan.text("cidasociad").trimmed();
    if (cancelled) {
        for (const QString& table : databases.written("crprestamo"))
            session.db.run(
                Sql("update " + table + " set nsaldocred = nsaldocred - :taken, coperaanul = 'S'", {{"taken", taken}}) +
                ofTheLoan(operation, associate));
        deletePayroll(session, databases, operation, associate);
        return;
    }
    const Decimal left = loan.number("nsaldocred") - taken;
    const int instalments = int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
    const bool keepsPrincipal = session.fnc_eselcliente(keepsApprovedPrincipal);
    const QString replicaLoans = databases.replicaOf("crprestamo");
    for (const QString& table : databases.written("crprestamo")) {
        std::optional<Decimal> instalment;
        if (instalments > 0) {
            const bool ofTheReplica = bySaleMovement || table == replicaLoans;
            const Decimal percent =
                loanRate(session, ofTheReplica ? databases.read("crtipotasa") : QString("crtipotasa"), loan, line);
            if (percent.isZero()) {
                instalment = (left / instalments).rounded(2);
            } else {
                instalment = spreadAt(loan, line, percent, left, instalments);
                refuseIf(*instalment <= 0, stop("Se produjo una inconsistencia calculando nueva cuota"));
            }
            if (session.fnc_eselcliente(instalmentIsTheBalance))
                instalment = left.rounded(2);
        }
        session.db.run(Sql("update " + table +
                               " set nsaldocred = nsaldocred - :taken, nmontoapro = nmontoapro - :taken" +
                               (keepsPrincipal ? "" : ", nprincapro = nprincapro - :taken"),
                           {{"taken", taken}}) +
                       (instalment ? Sql(", ncuotapres = :instalment", {{"instalment", *instalment}}) : Sql()) +
                       ofTheLoan(operation, associate));
    }
}

} // namespace

const QString creditedLoanColumns =
    "cnumoperac, cidasociad, ccodigolin, ccoditaint, nsaldocred, nprincapro, nnumcuotas, npagosefec, nfrecupago";

std::optional<Row> voidedLoan(Session& session, const VoidSettings& settings, const QString& operation,
                              const QString& associate, bool locked) {
    const Sql select = Sql("select " + creditedLoanColumns + " from ") +
                       Sql(CreditDatabases(session, settings).read("crprestamo")) + ofTheLoan(operation, associate);
    return session.db.row(locked ? dialect::locked(select) : select);
}

CreditedLoan creditTheLoan(Session& session, const LoanCredit& credit, const Row& loan) {
    const CreditDatabases databases(session, credit.replica);
    const Decimal applied = credit.applied.rounded(2);
    const Sql ownDebit =
        Sql("select nmontotran, namorprinc, ccodigolin from ") + Sql(databases.read("crregitran")) +
        Sql(" where cnumoperac = :operation and ctipasient = :type and cnumasient = :number and ccodtipabo = '0012' "
            "order by nnumconsec",
            {{"operation", credit.operation},
             {"type", credit.saleEntry.ctipasient},
             {"number", credit.saleEntry.cnumasient}});
    const std::optional<Row> debit = session.db.row(ownDebit);
    // Payment lines that name no line take the loan's, or its sale movement's.
    const QString lineCode = !credit.line.isEmpty() ? credit.line
                             : debit                ? debit->text("ccodigolin").trimmed()
                                                    : loan.text("ccodigolin").trimmed();
    // The instalment's line is the replica's where credits are replicated.
    const std::optional<CreditLine> found =
        findCreditLine(session.db, lineCode, databases.read("crcodlinea"), lineColumns);
    refuseIf(!found, stop("Inconsistencia al consultar parámetros de la línea."));
    const CreditLine& line = *found;

    const QString conceptCode = session.db.value("select ccodconcep from " + credit.conceptParameters).text().trimmed();
    refuseIf(!session.db.has("crconcepto", {{"ccodconcep", conceptCode}}),
             stop("No está definido el concepto de crédito en parámetros de facturación"));
    const std::optional<qint64> number = getconsconc(session, conceptCode, databases.replicaOf("crconcepto"));
    refuseIf(!number || *number <= 0, stop(credit.failurePrefix + "obteniendo consecutivo de concepto de crédito"));

    const Decimal balance = loan.number("nsaldocred");
    Decimal taken;
    Decimal principal;
    Decimal stillLive;
    if (debit) {
        taken = debit->number("nmontotran").rounded(2);
        principal = debit->number("namorprinc").rounded(2);
    } else if (!credit.liveSales.isEmpty()) {
        const auto [sales, principals] = liveSales(session, databases, credit.liveSales, credit.operation);
        // Payments may have brought the balance below what the live sales charged: nothing is left to give back.
        taken = balance - sales;
        refuseIf(taken <= 0, belowTheInvoice);
        principal = balance - principals;
        stillLive = sales;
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
    const Decimal remains = !credit.liveSales.isEmpty() && !debit ? stillLive : std::max(balance - taken, Decimal());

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
            value = lineCode;
        if (column == u"cidasociad")
            value = credit.associate;
    }
    for (const QString& table : databases.written("crregitran"))
        session.db.insert(table, row);
    if (!credit.liveSales.isEmpty()) {
        updateRestaurantLoan(session, databases, loan, line, taken, !debit && stillLive.isZero(), debit.has_value());
        return {.byDebitNote = debit.has_value(), .remains = remains, .settled = true};
    }

    std::optional<Decimal> newInstalment;
    if (debit) {
        const int left = int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
        if (left > 0) {
            const Decimal percent = loanRate(session, databases.read("crtipotasa"), loan, line);
            Decimal instalment;
            if (percent.isZero()) {
                instalment = (remains / left).rounded(2);
            } else if (remains > 0) {
                instalment = spreadAt(loan, line, percent, remains, left);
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
    const VoidVariant& variant = *posting.settings.variant;
    if (variant.liveSalesRoad && !session.fnc_eselcliente(customersAreAssociates) &&
        session.db.has("ccclientes", {{"cidcliente", associate}})) {
        cancelReceivable(session, operation, associate, applied);
        return;
    }

    // The check that guards the note, repeated under the loan's lock.
    const std::optional<Row> loan = voidedLoan(session, posting.settings, operation, associate, true);
    refuseIf(!loan, stop("No se encontró el crédito"));
    if (loan->number("nsaldocred") < applied) {
        refuseIf(!posting.request.loansLeft.contains(operation), belowTheInvoice);
        return;
    }

    const QTime time = serverNow(session).time();
    const CreditedLoan credited = creditTheLoan(
        session,
        {.operation = operation,
         .associate = associate,
         .line = variant.liveSalesRoad ? QString() : payment.text("ccodigolin").trimmed(),
         .applied = applied,
         .saleEntry = {invoice.header().text("ctipasient"), invoice.header().text("cnumasient")},
         .voidEntry = posting.voided.entry,
         .remark = "Anulación de factura No. " + invoice.cnumdocume().trimmed(),
         .corigmovim = variant.creditNoteOrigin,
         .moment = QDateTime(session.fnc_eselcliente(datesByInvoice) ? posting.request.date : session.workDate(), time),
         .replica = posting.settings.prp_cusdbrepcr ? std::optional(posting.settings.prp_cbasedatre) : std::nullopt,
         .recomputesAdvanceInterest = session.fnc_eselcliente(recomputesAdvanceInterest),
         .liveSales = variant.liveSalesRoad ? variant.liveSales : QString()},
        *loan);
    if (credited.settled)
        return;

    // The payroll keeps deducting a loan that the invoice opened only while a later purchase remains on it.
    if (!credited.byDebitNote && credited.remains.isZero()) {
        deletePayroll(session, databases, operation, associate);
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
    for (const QString& table : databases.written("dededucaso"))
        session.db.orSay(stop(posting.settings.variant->productNotRaised))
            .increase(table, {{"nmtoprinci", amount}}, product);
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

void actualizar_dehistosoc_96(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const QString type = posting.settings.ccodmovimi;
    refuseIf(type.isEmpty(), stop("No se ha definido el tipo de movimiento para anular facturas con pagos con ahorros. "
                                  "Ver parámetros de facturación."));
    const Values product{{"cidasociad", posting.invoice.customer.trimmed()},
                         {"ccoddeducc", payment.text("ccodigolin").trimmed().left(4)},
                         {"cnumdeducc", "001"}};
    const Decimal amount = payment.number("nmontoapli").rounded(2);
    // The savings prepayment is the main database's alone, replicated or not.
    session.db.orSay(stop("Error actualizando el saldo del producto.\n{error}"))
        .increase("dededucaso", {{"nmtoprinci", amount}}, product);
    const std::optional<Row> balances =
        session.db.orSay(stop("Problema al consultar el monto del principal del producto \n{error}"))
            .row(Sql("select nmtoprinci, nmtointere from dededucaso") + where(equal(product)));
    refuseIf(!balances, stop("No fue posible obtener el monto del principal del producto"));
    const std::optional<qint64> number = getconsconc(session, type);
    refuseIf(!number || *number <= 0, stop("No fue posible obtener el consecutivo del concepto de crédito " + type +
                                           " para el movimiento del "
                                           "producto."));
    Values movement = deductionMovementRow(session, {.product = product,
                                                     .type = type,
                                                     .number = *number,
                                                     .amount = amount,
                                                     .moment = workMoment(session),
                                                     .principal = balances->number("nmtoprinci"),
                                                     .interest = balances->number("nmtointere"),
                                                     .entry = posting.voided.entry,
                                                     .receipt = QuitaCero(posting.invoice.cnumdocume())});
    for (auto& [column, value] : movement)
        if (column == u"dfechacort")
            value = session.vpbdfechahoy;
    session.db.orSay(stop("Error actualizando movimiento del producto.\n{error}")).insert("dehistosoc", movement);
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
