/*
 * Gives back to the customer's credits, savings products and older-suite loans what a voided
 * invoice's payments charged to them. For credits, `notacredvis` sorts the payments into
 * receivables, cancelled at once, and loans, which it locks, checks and passes as one batch to
 * `creditTheLoans`. That function does its batch reads first, works out a note and a balance
 * change per loan, and then writes notes before loans. Its results, in the order of the credits,
 * tell `notacredvis` which loans' payroll deductions must still go. The savings and older-suite
 * functions each handle one payment on their own, changing a balance and recording a matching
 * movement.
 */
#include "voiding/void_credit.h"
#include "base/texts.h"
#include "core/server_time.h"
#include "credit/credit_line.h"
#include "credit/loan_movements.h"
#include "credit/older_suite/older_arithmetic.h"
#include "db/batch.h"
#include "db/connection.h"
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

// One wording for three checks: a receivable below the payment, a loan below the payment, and a
// loan whose live sales already account for its whole balance.
const Message belowTheInvoice =
    stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura");

/// A client's receivable, under its lock, is cancelled whole, once it still owes what the payment charged.
void cancelReceivable(Session& session, const QString& account, const QString& client, Decimal applied) {
    const Values key{{"cctacobrar", account}, {"cidcliente", client}};
    // The lock keeps the balance checked here equal to the one subtracted below. A receivable
    // already in state A counts as not found, so it cannot be cancelled twice.
    const std::optional<Row> receivable = session.db.row(
        dialect::locked(Sql("select nsaldoactu from cccreditos") + where(equal(key) && Sql("cestadoact <> 'A'"))));
    refuseIf(!receivable, stop("No se encontró el crédito"));
    refuseIf(receivable->number("nsaldoactu") < applied, belowTheInvoice);
    // The balance that was read is subtracted, not `applied`: a receivable owing 120 against a
    // payment of 100 ends at 0, not at 20.
    session.db.run(Sql("update cccreditos set nsaldoactu = nsaldoactu - :balance, cestadoact = 'A'",
                       {{"balance", receivable->number("nsaldoactu")}}) +
                   where(equal(key)));
}

/// T and P: the amounts and principals of the operation's sale movements whose documents are still live.
std::pair<Decimal, Decimal> liveSales(Session& session, const CreditDatabases& databases, const QString& liveTable,
                                      const QString& operation) {
    // `exists` counts each movement once even if several live documents match it, where a join
    // would multiply the sums. With no live sale, `coalesce` turns the null sums into 0, which the
    // caller reads as nothing else remaining on the loan.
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

// The text starts with a space because it is appended directly to a table name or to the last
// assignment of an update. Both values are compared as given, so callers pass them in the form the
// table matches.
Sql ofTheLoan(const QString& operation, const QString& associate) {
    return Sql(" where cnumoperac = :operation and cidasociad = :associate",
               {{"operation", operation}, {"associate", associate}});
}

/// The loans' pending payroll deductions go, in the replica first where there is one: waiting among the gathered
/// writes where a scope gathers them.
void deletePayroll(Session& session, const CreditDatabases& databases, const QStringList& operations,
                   const QString& associate) {
    // Every delete also carries the associate, so an operation number alone never removes another
    // person's deductions.
    const Sql ofTheAssociate(" and cidasociad = :associate", {{"associate", associate}});
    for (const QString& table : databases.written("plenviados"))
        session.db.write(Sql("delete from " + table + " where ") + dialect::isOneOf("cdeduccion", operations) +
                         ofTheAssociate);
    // These two tables name the loan in `cnumoperac`, while `plenviados` above names it in
    // `cdeduccion`; that is why they do not share one loop.
    for (const QString payroll : {"plenvitran", "plcargospc"}) {
        for (const QString& table : databases.written(payroll))
            session.db.write(Sql("delete from " + table + " where ") + dialect::isOneOf("cnumoperac", operations) +
                             ofTheAssociate);
    }
}

/// The loan's annual rate in percent, from `crtipotasa` of that database; 0 when the loan's rate is not there.
Decimal loanRate(Session& session, const QString& rates, const Row& loan, const CreditLine& line) {
    // Rates come in bands, and the first row by `nrangoinic` is the one used, whatever the loan's
    // amount. The rate is the sum of its two parts: 18 and 4 give 22 percent. `creditTheLoans`
    // picks the same band in its batched read.
    return session.db
        .row(Sql("select ntasarefer + ntasamargi as tasa from ") + Sql(rates) +
             Sql(" where ccoditaint = :code and ccodigolin = :line order by nrangoinic",
                 {{"code", loan.text("ccoditaint")}, {"line", line.code()}}))
        .value_or(Row())
        .number("tasa");
}

/// The instalment that spreads what is left of the loan over the instalments that remain, at the annual rate.
Decimal spreadAt(const Row& loan, const CreditLine& line, Decimal percent, Decimal left, int instalments) {
    // `nfrecupago` serves both as the days of one period and as an input to the days of the year.
    // Callers pass a rate other than zero and at least one instalment; they divide evenly
    // themselves when the rate is zero.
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
    // A loan is cancelled only when no live sale remains on it, and then `taken` is its whole
    // balance, so the subtraction leaves 0. The approved amounts and the instalment stay as they
    // were, and the payroll rows are deleted here because `notacredvis` skips loans marked as
    // settled.
    if (cancelled) {
        for (const QString& table : databases.written("crprestamo"))
            session.db.run(
                Sql("update " + table + " set nsaldocred = nsaldocred - :taken, coperaanul = 'S'", {{"taken", taken}}) +
                ofTheLoan(operation, associate));
        deletePayroll(session, databases, {operation}, associate);
        return;
    }
    // Computed once from the row that was passed in, so the instalments of both databases are
    // based on the same remaining balance even if their rates differ.
    const Decimal left = loan.number("nsaldocred") - taken;
    // With 12 instalments agreed and 5 paid, 7 share what is left. At zero or below, `instalment`
    // stays empty and the update leaves `ncuotapres` alone.
    const int instalments = int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
    const bool keepsPrincipal = session.fnc_eselcliente(keepsApprovedPrincipal);
    const QString replicaLoans = databases.replicaOf("crprestamo");
    for (const QString& table : databases.written("crprestamo")) {
        std::optional<Decimal> instalment;
        if (instalments > 0) {
            // Selects the database of the rate, not of the loan: the unqualified `crtipotasa` is
            // read only for a loan outside the replica whose sale movement was not found.
            const bool ofTheReplica = bySaleMovement || table == replicaLoans;
            const Decimal percent =
                loanRate(session, ofTheReplica ? databases.read("crtipotasa") : QString("crtipotasa"), loan, line);
            // Without interest, or without a rate on file, the balance is split evenly: 700 over 7
            // instalments gives 100.00. The annuity is calculated only for a rate other than zero.
            if (percent.isZero()) {
                instalment = (left / instalments).rounded(2);
            } else {
                instalment = spreadAt(loan, line, percent, left, instalments);
                // A non-positive instalment stops the void instead of being stored on the loan.
                refuseIf(*instalment <= 0, stop("Se produjo una inconsistencia calculando nueva cuota"));
            }
            // Applied last, it replaces either result above; the refusal on a non-positive
            // calculated instalment still holds for these installations.
            if (session.fnc_eselcliente(instalmentIsTheBalance))
                instalment = left.rounded(2);
        }
        // The balance and approved amount are lowered in the database by `taken`, not overwritten
        // with computed values. Without an instalment, an empty fragment keeps `ncuotapres` out of
        // the statement.
        session.db.run(Sql("update " + table +
                               " set nsaldocred = nsaldocred - :taken, nmontoapro = nmontoapro - :taken" +
                               (keepsPrincipal ? "" : ", nprincapro = nprincapro - :taken"),
                           {{"taken", taken}}) +
                       (instalment ? Sql(", ncuotapres = :instalment", {{"instalment", *instalment}}) : Sql()) +
                       ofTheLoan(operation, associate));
    }
}

} // namespace

// `creditTheLoans` takes the balance, approved principal, instalment counts, frequency, rate code
// and line from rows selected with this list. A column it starts to read has to be added here,
// since both loan queries of this code use it.
const QString creditedLoanColumns =
    "cnumoperac, cidasociad, ccodigolin, ccoditaint, nsaldocred, nprincapro, nnumcuotas, npagosefec, nfrecupago";

// Reads the loan from the database that `CreditDatabases` designates for reading; empty when the
// operation does not belong to the associate. Without `locked`, the balance may change before the
// caller acts on it, so the unlocked form suits a look ahead and not the posting itself.
std::optional<Row> voidedLoan(Session& session, const VoidSettings& settings, const QString& operation,
                              const QString& associate, bool locked) {
    const Sql select = Sql("select " + creditedLoanColumns + " from ") +
                       Sql(CreditDatabases(session, settings).read("crprestamo")) + ofTheLoan(operation, associate);
    return session.db.row(locked ? dialect::locked(select) : select);
}

// A batch of one. `front()` is valid because `creditTheLoans` returns one result per credit.
CreditedLoan creditTheLoan(Session& session, const LoanCredit& credit, const Row& loan) {
    return creditTheLoans(session, {credit}, {loan}).front();
}

// `loans[i]` must be the row of `credits[i]`, and the result keeps that order. The amounts come
// from the rows as passed, so the caller should hold their locks until the writes are done.
// Refusals raised while the notes are worked out come before any note or loan is written; only the
// instalment check in `updateRestaurantLoan` runs later, among the writes.
std::vector<CreditedLoan> creditTheLoans(Session& session, const std::vector<LoanCredit>& credits,
                                         const std::vector<Row>& loans) {
    // Mismatched arguments are a mistake of the calling code, so they throw a logic error instead
    // of showing the user a message through `refuseIf`.
    if (credits.size() != loans.size())
        throw std::logic_error("Each credit note needs its loan.");
    // Has to come before `credits.front()`, and it also keeps an empty batch from drawing concept
    // numbers.
    if (credits.empty())
        return {};
    const LoanCredit& shared = credits.front();
    QStringList operations;
    for (const LoanCredit& credit : credits) {
        // The reads below use the first credit's replica, concept table and sale entry for the
        // whole batch, so a credit that differed would be matched against the wrong sale. The void
        // entry, remark, moment and associate may differ, as they are taken from each credit.
        if (credit.replica != shared.replica || credit.conceptParameters != shared.conceptParameters ||
            credit.saleEntry.ctipasient != shared.saleEntry.ctipasient ||
            credit.saleEntry.cnumasient != shared.saleEntry.cnumasient || credit.liveSales != shared.liveSales ||
            credit.failurePrefix != shared.failurePrefix)
            throw std::logic_error("The credit notes of one call belong to one sale.");
        // Each note starts from the balance in its own row. Two notes of 30 and 40 on one loan of
        // 100 would record 70 and 60 as remaining, while the loan itself fell to 30. `notacredvis`
        // therefore posts repeated loans one at a time.
        if (operations.contains(credit.operation))
            throw std::logic_error("The credit notes of one call go to loans of their own.");
        operations += credit.operation;
    }
    const CreditDatabases databases(session, shared.replica);

    // The sale's own debit note on each loan, the first of each, in one read.
    std::map<QString, Row> debits;
    const Table debitNotes = session.db.query(
        Sql("select cnumoperac, nmontotran, namorprinc, ccodigolin from ") + Sql(databases.read("crregitran")) +
        Sql(" where ") + dialect::isOneOf("cnumoperac", operations) +
        Sql(" and ctipasient = :type and cnumasient = :number and ccodtipabo = '0012' order by cnumoperac, nnumconsec",
            {{"type", shared.saleEntry.ctipasient}, {"number", shared.saleEntry.cnumasient}}));
    // `try_emplace` keeps the entry already present, so the ascending `nnumconsec` of the query
    // makes the lowest-numbered debit note win.
    for (const Row& debit : debitNotes)
        debits.try_emplace(debit.text("cnumoperac").trimmed(), debit);
    const auto debitOf = [&](const LoanCredit& credit) -> const Row* {
        // The map's keys are trimmed, so `credit.operation` must arrive trimmed too; otherwise the
        // debit note is missed and the amount is worked out another way. The returned pointer
        // stays valid because the map is not changed after this.
        const auto found = debits.find(credit.operation);
        return found == debits.end() ? nullptr : &found->second;
    };

    // Payment lines that name no line take the loan's, or its sale movement's. The instalment's line is the replica's
    // where credits are replicated. Every line in one read.
    QStringList lineCodes;
    for (std::size_t place = 0; place < credits.size(); ++place) {
        const Row* debit = debitOf(credits[place]);
        lineCodes += !credits[place].line.isEmpty() ? credits[place].line
                     : debit                        ? debit->text("ccodigolin").trimmed()
                                                    : loans[place].text("ccodigolin").trimmed();
    }
    // The copy loses its duplicates for the query only. `lineCodes` keeps one entry per credit,
    // since the loops below index it by the credit's place.
    QStringList distinctCodes = lineCodes;
    distinctCodes.removeDuplicates();
    std::map<QString, CreditLine> lines;
    for (const Row& row : session.db.query(
             Sql("select " + lineColumns.join(", ") + " from " + databases.read("crcodlinea") + " where ") +
             dialect::isOneOf("ccodigolin", distinctCodes)))
        lines.try_emplace(row.text("ccodigolin").trimmed(), row);
    // Checks every code before any number is drawn, and guarantees that `lines.at` below finds its
    // line.
    for (const QString& code : lineCodes)
        refuseIf(!lines.contains(code), stop("Inconsistencia al consultar parámetros de la línea."));

    // One block of the concept's numbers, a note each, in the credits' order.
    const QString conceptCode = session.db.value("select ccodconcep from " + shared.conceptParameters).text().trimmed();
    // Refused before `getconsconc` is asked for numbers of a concept that does not exist.
    refuseIf(!session.db.has("crconcepto", {{"ccodconcep", conceptCode}}),
             stop("No está definido el concepto de crédito en parámetros de facturación"));
    // If the block for three credits starts at 501, their notes are 501, 502 and 503, by place in
    // the batch.
    const std::optional<qint64> firstNumber =
        getconsconc(session, conceptCode, databases.replicaOf("crconcepto"), int(credits.size()));
    refuseIf(!firstNumber || *firstNumber <= 0,
             stop(shared.failurePrefix + "obteniendo consecutivo de concepto de crédito"));

    // The rates of the loans whose debit note is reversed and that have instalments left, in one read.
    const auto instalmentsLeft = [&](const Row& loan) {
        return int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
    };
    std::map<std::pair<QString, QString>, Decimal> rates;
    QStringList rateLines;
    for (std::size_t place = 0; place < credits.size(); ++place)
        if (shared.liveSales.isEmpty() && debitOf(credits[place]) && instalmentsLeft(loans[place]) > 0)
            rateLines += lineCodes[qsizetype(place)];
    rateLines.removeDuplicates();
    // With no loan to recalculate, the query is skipped instead of being sent with an empty list
    // of lines.
    if (!rateLines.isEmpty()) {
        const Table bands =
            session.db.query(Sql("select ccoditaint, ccodigolin, ntasarefer + ntasamargi as tasa from ") +
                             Sql(databases.read("crtipotasa")) + Sql(" where ") +
                             dialect::isOneOf("ccodigolin", rateLines) + Sql(" order by nrangoinic"));
        // The first band of each pair of rate code and line stays, which is the one with the
        // lowest `nrangoinic`.
        for (const Row& band : bands)
            rates.try_emplace({band.text("ccoditaint").trimmed(), band.text("ccodigolin").trimmed()},
                              band.number("tasa"));
    }

    std::vector<CreditedLoan> credited;
    std::vector<Values> notes;
    std::vector<RowChange> changes;
    // Updates of loans on the live-sales road are held back as closures, so that they run after
    // the notes are inserted; other loans go into `changes`. `notes` and `credited` receive one
    // entry per credit on either road.
    std::vector<std::function<void()>> restaurantLoans;
    for (std::size_t place = 0; place < credits.size(); ++place) {
        const LoanCredit& credit = credits[place];
        const Row& loan = loans[place];
        const Row* debit = debitOf(credit);
        const QString& lineCode = lineCodes[qsizetype(place)];
        const CreditLine& line = lines.at(lineCode);
        const Decimal applied = credit.applied.rounded(2);
        const Decimal balance = loan.number("nsaldocred");
        Decimal taken;
        Decimal principal;
        Decimal stillLive;
        // The amount to give back comes from the first source available: the sale's own debit
        // note, then the sales still live on the loan, then the payment. A debit note is reversed
        // with its own amount and principal, whatever `applied` says.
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
                // A line that does not charge interest in advance gives back just the payment. A
                // line that does must have a rate: a missing one refuses the void, while a rate of
                // zero adds nothing.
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
            // A loan opened for 105 against a payment of 100 carries 5 of interest, so 105 is due
            // back; if only 103 is still owed, 103 is taken. The cap keeps the balance from going
            // below zero, and the whole amount counts as principal.
            taken = std::min(taken.rounded(2), balance);
            principal = taken;
        }
        // For live sales, what remains is exactly what they charged. In the other cases it is the
        // balance less the note, recorded as 0 when the note is larger.
        const Decimal remains =
            !credit.liveSales.isEmpty() && !debit ? stillLive : std::max(balance - taken, Decimal());

        LoanMovement note{.ccodtipabo = "0013",
                          .ccodconcep = conceptCode,
                          .nnumconsec = *firstNumber + qint64(place),
                          .amount = taken,
                          .balanceAfter = remains,
                          .entry = credit.voidEntry,
                          .remark = credit.remark,
                          .corigmovim = credit.corigmovim};
        Values row = loanMovementRow(session, loan, note);
        // Overrides what `loanMovementRow` filled in for these four columns. Only columns already
        // in the row are changed; none is added.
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
        notes.push_back(std::move(row));
        // The closure runs after this iteration, so it copies `taken`, `debit` and `stillLive`,
        // which end with it, and refers to the loan and line, which outlive the loop. A loan found
        // by its debit note is never cancelled here, even at zero. `settled` tells `notacredvis`
        // that the payroll needs no further work.
        if (!credit.liveSales.isEmpty()) {
            restaurantLoans.emplace_back([&session, &databases, &loan, &line, taken, debit, stillLive] {
                updateRestaurantLoan(session, databases, loan, line, taken, !debit && stillLive.isZero(),
                                     debit != nullptr);
            });
            credited.push_back({.byDebitNote = debit != nullptr, .remains = remains, .settled = true});
            continue;
        }

        RowChange change{.key = {{"cnumoperac", credit.operation}, {"cidasociad", credit.associate}}};
        // A relative change, so each database's loan is lowered by `taken` from its own balance.
        change.increase("nsaldocred", -taken);
        if (debit) {
            // Only a reversed debit note changes the instalment, and only while instalments are
            // left; a note based on the payment lowers the balance alone.
            const int left = instalmentsLeft(loan);
            if (left > 0) {
                const auto rate = rates.find({loan.text("ccoditaint").trimmed(), lineCode});
                const Decimal percent = rate == rates.end() ? Decimal() : rate->second;
                Decimal instalment;
                // No rate on file counts as zero: 600 over 6 instalments gives 100.00. When a rate
                // exists but nothing remains, the instalment stays at its initial zero without
                // reaching the refusal below.
                if (percent.isZero()) {
                    instalment = (remains / left).rounded(2);
                } else if (remains > 0) {
                    instalment = spreadAt(loan, line, percent, remains, left);
                    refuseIf(instalment <= 0, stop(credit.failurePrefix + "calculando nueva cuota"));
                }
                change.set({{"ncuotapres", instalment}});
            }
        }
        changes.push_back(std::move(change));
        credited.push_back({.byDebitNote = debit != nullptr, .remains = remains});
    }

    // The notes and the loans' balances go together, the replica's first.
    GatheredWrites writes(session.db);
    // The same rows go into each database, so a note carries the same number and amounts in both.
    for (const QString& table : databases.written("crregitran"))
        session.db.insertAll(table, notes);
    for (const auto& restaurantLoan : restaurantLoans)
        restaurantLoan();
    // Empty when all the loans took the live-sales road, whose closures have already updated them.
    if (!changes.empty())
        for (const QString& table : databases.written("crprestamo"))
            updateEach(session.db, table, changes);
    return credited;
}

// All the payments belong to the invoice of `posting`. Receivables are cancelled as they are met,
// while loans are collected and posted in one batch.
void notacredvis(VoidPosting& posting, const std::vector<Row>& payments) {
    QStringList operations;
    for (const Row& payment : payments)
        operations += payment.text("cdocumento").trimmed();
    // `removeDuplicates` returns how many entries it dropped. On a loan of 100 with payments of 60
    // and 50, a first note of 60 leaves 40, and the second payment is judged against that 40. Each
    // inner call has a single payment, so it cannot branch here again.
    if (operations.removeDuplicates() > 0) {
        // Two payments on one loan: the second is checked against what the first left of it.
        for (const Row& payment : payments)
            notacredvis(posting, std::vector<Row>{payment});
        return;
    }
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    const CreditDatabases databases(session, posting.settings);
    const QString associate = invoice.customer.trimmed();
    const VoidVariant& variant = *posting.settings.variant;
    QStringList onLoans;
    std::vector<const Row*> ofLoans;
    for (const Row& payment : payments) {
        const QString operation = payment.text("cdocumento").trimmed();
        // The payment goes to a receivable only if all three hold: the variant works by live
        // sales, the installation does not treat customers as associates, and the customer is in
        // `ccclientes`. Otherwise its document is taken as a loan.
        if (variant.liveSalesRoad && !session.fnc_eselcliente(customersAreAssociates) &&
            session.db.has("ccclientes", {{"cidcliente", associate}})) {
            cancelReceivable(session, operation, associate, payment.number("nmontoapli").rounded(2));
            continue;
        }
        onLoans += operation;
        ofLoans.push_back(&payment);
    }
    if (onLoans.isEmpty())
        return;

    // The checks that guard the notes, repeated under the loans' locks, taken in one request in their order.
    std::map<QString, Row> locked;
    // A loan that does not exist, or belongs to another associate, is simply absent from the
    // result; the loop below refuses it when the lookup fails.
    for (const Row& loan : session.db.query(
             dialect::locked(Sql("select " + creditedLoanColumns + " from ") + Sql(databases.read("crprestamo")) +
                             Sql(" where ") + dialect::isOneOf("cnumoperac", onLoans) +
                             Sql(" and cidasociad = :associate order by cnumoperac", {{"associate", associate}}))))
        locked.try_emplace(loan.text("cnumoperac").trimmed(), loan);

    const QTime time = posting.serverNow().time();
    // The clock time is the server's, while the day is the requested date or the session's work
    // date, so a note can bear a past day with the present time.
    const QDateTime moment(session.fnc_eselcliente(datesByInvoice) ? posting.request.date : session.workDate(), time);
    std::vector<LoanCredit> credits;
    std::vector<Row> loans;
    for (const Row* payment : ofLoans) {
        const QString operation = payment->text("cdocumento").trimmed();
        const Decimal applied = payment->number("nmontoapli").rounded(2);
        const auto loan = locked.find(operation);
        refuseIf(loan == locked.end(), stop("No se encontró el crédito"));
        // A loan that owes less than the payment stops the void unless the request lists it in
        // `loansLeft`. A listed loan gets no note and keeps its balance and payroll deductions.
        if (loan->second.number("nsaldocred") < applied) {
            refuseIf(!posting.request.loansLeft.contains(operation), belowTheInvoice);
            continue;
        }
        // On the live-sales road the line is left empty, which makes `creditTheLoans` use the
        // debit note's line or the loan's. `liveSales` is filled only on that road, and being
        // non-empty is what selects the road there.
        credits.push_back(
            {.operation = operation,
             .associate = associate,
             .line = variant.liveSalesRoad ? QString() : payment->text("ccodigolin").trimmed(),
             .applied = applied,
             .saleEntry = {invoice.header().text("ctipasient"), invoice.header().text("cnumasient")},
             .voidEntry = posting.voided.entry,
             .remark = "Anulación de factura No. " + invoice.cnumdocume().trimmed(),
             .corigmovim = variant.creditNoteOrigin,
             .moment = moment,
             .replica = posting.settings.prp_cusdbrepcr ? std::optional(posting.settings.prp_cbasedatre) : std::nullopt,
             .recomputesAdvanceInterest = session.fnc_eselcliente(recomputesAdvanceInterest),
             .liveSales = variant.liveSalesRoad ? variant.liveSales : QString()});
        loans.push_back(loan->second);
    }
    // The notes, the loans and the payroll go together.
    GatheredWrites writes(session.db);
    // If every loan was left out above, this returns an empty list and nothing further is written.
    const std::vector<CreditedLoan> credited = creditTheLoans(session, credits, loans);

    // The payroll keeps deducting a loan that the invoice opened only while a later purchase remains on it.
    QStringList settled;
    // Three conditions must hold: the payroll was not already handled with the loan, the note did
    // not come from a debit note, and nothing remains. A loan credited through its debit note
    // keeps its deductions even at zero.
    for (std::size_t place = 0; place < credits.size(); ++place)
        if (!credited[place].settled && !credited[place].byDebitNote && credited[place].remains.isZero())
            settled += credits[place].operation;
    if (!settled.isEmpty())
        deletePayroll(session, databases, settled, associate);
}

// Lets a caller with one payment follow the same path as a batch.
void notacredvis(VoidPosting& posting, const Row& payment) {
    notacredvis(posting, std::vector<Row>{payment});
}

} // namespace nivar

namespace nivar {

// Returns a payment made with savings to the product, then records the movement. The balance is
// raised first because the movement stores the balances as they stand after it.
void actualizar_dehistosoc(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const QString type = posting.settings.ccodmovimi;
    // Checked before anything is written, since the type is needed both to draw the number and to
    // fill the movement.
    refuseIf(type.isEmpty(), stop("No se ha definido el tipo de movimiento para anular facturas con pagos con ahorros. "
                                  "Ver parámetros de facturación."));
    const CreditDatabases databases(session, posting.settings);
    const QString code = payment.text("ccodigolin").trimmed();
    // The payment's line code holds the product and its number together: "0123001" becomes
    // `ccoddeducc` "0123" and `cnumdeducc` "001".
    const Values product{
        {"cidasociad", posting.invoice.customer}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}};
    const Decimal amount = payment.number("nmontoapli").rounded(2);
    for (const QString& table : databases.written("dededucaso"))
        session.db.orSay(stop(posting.settings.variant->productNotRaised))
            .increase(table, {{"nmtoprinci", amount}}, product);
    // Drawn once, outside the loops over databases, so the movement has the same number wherever
    // it is inserted.
    const qint64 number = getcons(session, type, productNumberNotAdvanced);
    // A product at 200 that gets back 50 is read here as 250, which becomes the movement's
    // principal. Reading before the increase would record the old balance.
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

// Does the work of `actualizar_dehistosoc` with other rules: the product number is fixed, only the
// main database is written, and the movement's number comes from the credit concept's counter.
void actualizar_dehistosoc_96(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const QString type = posting.settings.ccodmovimi;
    refuseIf(type.isEmpty(), stop("No se ha definido el tipo de movimiento para anular facturas con pagos con ahorros. "
                                  "Ver parámetros de facturación."));
    // Only the first four characters of the line code count; whatever follows them is ignored in
    // favour of "001".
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
    // This refusal and the next come after the balance was raised, so the call belongs inside a
    // transaction that undoes the raise when the void stops.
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
    // The cut-off column takes the session's `vpbdfechahoy` instead of the value
    // `deductionMovementRow` gave it; the other columns stay as built.
    for (auto& [column, value] : movement)
        if (column == u"dfechacort")
            value = session.vpbdfechahoy;
    session.db.orSay(stop("Error actualizando movimiento del producto.\n{error}")).insert("dehistosoc", movement);
}

} // namespace nivar

namespace nivar {

// Posts the return of one payment on a loan kept in the older suite's tables: it locks the loan,
// checks its balance, inserts the movement and lowers the loan.
void notacred50(VoidPosting& posting, const Row& payment) {
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    const QString operation = payment.text("cdocumento").trimmed();
    const QString associate = invoice.customer.trimmed();
    const QString line = payment.text("ccodigolin").trimmed();
    const int association = int(session.db.value("select asociacion from " + session.olderSuite("param01")).integer());
    // The amount is not simply the payment: `olderSuiteCharge` derives it from the association's
    // number, the payment and two totals of the invoice. The check, the movement and the update
    // all use this one rounded figure.
    const Decimal amount =
        olderSuiteCharge(association, payment.number("nmontoapli"), invoice.header().number("nmontoimpu"),
                         invoice.header().number("nmontotota"))
            .rounded(2);

    const QString loans = session.olderSuite("mcobra01");
    // Shared by the locked read and the update, so both select by the same key. The columns are
    // trimmed in SQL because the values compared with them are already trimmed.
    const Sql theLoan(" where rtrim(cta) = :operation and trim(codigo) = :line and trim(cedula) = :associate",
                      {{"operation", operation}, {"line", line}, {"associate", associate}});
    const std::optional<Row> loan =
        session.db.row(dialect::locked(Sql("select saldo from " + loans) + theLoan + Sql(" order by fecha")));
    refuseIf(!loan, stop("No fue posible obtener los datos del crédito"));
    // Equality passes, so a loan that owes exactly the amount goes down to 0.
    refuseIf(loan->number("saldo") < amount,
             stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));

    // `csal` is the balance after the return, computed from the locked read: 300 less 80 is stored
    // as 220. It does not depend on the update below having run.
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
    // Amount, principal and balance all drop by the same figure, relative to their stored values,
    // which the lock has kept unchanged since the check.
    session.db.orSay(stop("Inconsistencia actualizando préstamos de MIRVOL 30"))
        .run(Sql("update " + loans + " set monto = monto - :amount, princ = princ - :amount, saldo = saldo - :amount",
                 {{"amount", amount}}) +
             theLoan);
}

} // namespace nivar
