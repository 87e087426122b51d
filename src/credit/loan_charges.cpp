/*
 * Works out what a credit line's charges add to a loan, along two paths. Periodic charges are read
 * from the line's own tables and summed here, either per pay period for an instalment or per month
 * for a stored loan. Opening charges are calculated by a stored procedure, and this code sums them
 * and may record them. The paths differ in how they treat a failed read: some go on with no
 * charges, one tells the user and one lets the failure reach the caller.
 */
#include "credit/loan_charges.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "credit/loan_arithmetic.h"
#include "credit/payroll.h"

namespace nivar {
namespace {

/// The line's periodic charges with its rounding and, for a loan, the amount agreed for it as `exception`.
Sql periodicCharges(const QString& line, const QString& operation = {}) {
    // Without a loan number no agreed amount can be looked up, so a constant keeps the result's
    // columns the same. With one, a charge that has no agreed amount gets a null here.
    const Sql exception = operation.isEmpty() ? Sql("0")
                                              : Sql("(select e.nmontocarg from crexcepcar e"
                                                    " where e.ccodigocar = c.ccodigocar and e.cnumoperac = :operation)",
                                                    {{"operation", operation}});
    return Sql("select c.*, l.cusadecima, l.ctiporedon, l.nddiasbase, ") + exception +
           Sql(" as exception from crcarapxli x join crcodcargo c on c.ccodigocar = x.ccodigocar"
               " join crcodlinea l on l.ccodigolin = x.ccodigolin"
               " where x.ccodigolin = :line and c.caplisobre = 'P' order by c.ccodigocar",
               {{"line", line}});
}

/// What the charge's percentage is taken of, if it names anything.
std::optional<Decimal> baseOf(const Row& charge, const ChargedLoan& loan) {
    // The charge's ccuotsobre picks the base. Any other code gives nothing, which callers turn
    // into a base of 0 or replace with another charge's base.
    const QMap<QString, Decimal> bases{{"P", loan.approved}, {"S", loan.balance}, {"C", loan.instalment}};
    const auto base = bases.find(charge.text("ccuotsobre").toUpper());
    return base == bases.end() ? std::nullopt : std::optional(*base);
}

// An agreed amount comes first, then a percentage, then the fixed amount. At 0.5 percent of a
// balance of 2000 the charge is 10.
Decimal monthlyAmount(const Row& charge, const ChargedLoan& loan) {
    if (!charge["exception"].isEmpty())
        return charge.number("exception");
    if (same(charge.text("caplicable"), "P"))
        return baseOf(charge, loan).value_or(0) * charge.number("nvalorporc") / 100;
    return charge.number("nmontocarg");
}

Decimal roundedAsLine(Decimal amount, const Row& line) {
    const QMap<QString, int> types{{"0", 1}, {"N", 1}, {"5", 2}, {"D", 3}};
    // A type missing from the map comes out as 0, which, like a cusadecima of N, leaves the amount
    // unrounded.
    const int type = same(line.text("cusadecima"), "N") ? 0 : types.value(line.text("ctiporedon").toUpper());
    // Cents are settled before the coarser step: 12.344 with type 5 becomes 12.34 and then 12.35.
    return type == 0 ? amount : func_decimal(amount.rounded(2), type);
}

// Builds a row of crcargorap from a row that the stored procedure returned, so nmontoapli, the
// amount it applied, is stored as nmontocarg.
Values recordedCharge(const QString& operation, const Row& charge) {
    Values row = charge.values({"ccodigocar", "ctipoperad", "caplicable", "ccapitaliz", "ccuentacon", "ccoddeducc",
                                "cnumdeducc", "cutilnumer", "ccalsobpri", "ccodmovimi", "cctamovimi"});
    for (NamedValue& column : row)
        column.value = column.value.text();
    row.insert(row.end(), {{"cnumoperac", operation},
                           {"nmontocarg", charge.number("nmontoapli").rounded(2)},
                           {"caplisobre", same(charge.text("caplisobre"), "Principal") ? "A" : "S"},
                           {"nvalorporc", charge.number("nvalorporc").rounded(2)}});
    return row;
}

Table openingCharges(Session& session, const ChargedLoan& loan, int instalments) {
    const QString moment = dateText(session.workDate()) + gethora(session);
    return session.db.call("USP_Sel_Raziz_CalcuCargosFact_Filter",
                           {loan.line, loan.operation, loan.associate, loan.approved, loan.approved, loan.approved,
                            loan.instalment, instalments, moment, moment});
}

} // namespace

Decimal fun_calccargcuota(Session& session, const ChargedLoan& loan) {
    Table charges;
    const auto read = [&](const QString& operation) {
        return tolerate(session, [&] { charges = session.db.query(periodicCharges(loan.line, operation)); });
    };
    // The second attempt leaves out the agreed amounts, so that a failure in reading them does not
    // lose the line's ordinary charges. A request has no number, and its query would only be
    // repeated.
    if (!read(loan.operation) && !loan.operation.isEmpty())
        read({});
    if (charges.empty())
        return 0;

    Decimal monthly;
    for (const Row& charge : charges)
        monthly += monthlyAmount(charge, loan);
    const int days = fun_frecupago(session, loan.associate);
    const int year = payrollYearDays(int(charges.front().integer("nddiasbase")), days);
    // Spreads a year of monthly charges over the pay periods: 10 a month paid every 15 days in a
    // year of 360 gives 10 * 12 * 15 / 360 = 5. All rows belong to one line, so the first one
    // supplies the year and the rounding.
    return roundedAsLine(monthly * 12 * days / year, charges.front());
}

Decimal fnc_getcargos(Session& session, const QString& operation, const QString& associate) {
    Table charges;
    ChargedLoan loan;
    const auto error = session.db.attempt([&] {
        if (const auto row = session.db.find("crprestamo", {{"cnumoperac", operation}, {"cidasociad", associate}})) {
            loan = {.approved = row->number("nmontoapro"),
                    .balance = row->number("nsaldocred"),
                    .instalment = row->number("ncuotapres")};
            charges = session.db.query(periodicCharges(row->text("ccodigolin")));
        }
    });
    // After a failure, charges is still empty, so the sum below comes to 0. A loan that is not
    // found also gives 0, but without a message.
    if (error) {
        session.user.tell({toldFailure(session, *error), Icon::Warning, "Error ejecutando instrucción SQL"});
        session.user.copyToClipboard(error->statement);
    }

    Decimal total;
    for (const Row& charge : charges) {
        // The first charge chooses the base for all; only when it names none does each use its own.
        const Decimal base = baseOf(charges.front(), loan).value_or(baseOf(charge, loan).value_or(0));
        // Each percentage is rounded to cents before it is added, so the total matches the sum of
        // the charges as rounded one by one.
        total += same(charge.text("caplicable"), "M") ? charge.number("nmontocarg")
                                                      : (base * charge.number("nvalorporc") / 100).rounded(2);
    }
    return total;
}

Decimal fnc_cargoscred(Session& session, const ChargedLoan& loan, int instalments) {
    return openingCharges(session, loan, instalments).sum("nmontoapli");
}

Decimal met_distcargos(Session& session, const ChargedLoan& loan, int instalments) {
    // The column is named beforehand so that the sum at the end has it even when the procedure
    // fails and the table stays empty.
    Table charges({"nmontoapli"});
    tolerate(session, [&] { charges = openingCharges(session, loan, instalments); });
    const Statements db = session.db.orSay(
        {"No se logró incluir la distribución de cargos para este crédito, el proceso será cancelado.", Icon::Stop});
    for (const Row& charge : charges) {
        // Capitalised charges are skipped here but still count in the total returned below.
        if (same(charge.text("ccapitaliz"), "N"))
            db.insert("crcargorap", recordedCharge(loan.operation, charge));
    }
    return charges.sum("nmontoapli");
}

} // namespace nivar
