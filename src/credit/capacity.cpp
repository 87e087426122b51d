/*
 * Works out how much an associate can still pay in instalments on a line, and what the loans that
 * they guarantee take up. The allowed part of the salary comes first, and Commitments then
 * supplies the instalments to subtract from it. The two entry points share these pieces but differ
 * in what they subtract and in how they refuse: fun_capacpago shows the refusal and returns 0,
 * while met_capacpago lets it reach the caller and also checks the net salary against a floor.
 */
#include "credit/capacity.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/credit_line.h"
#include "credit/loan_charges.h"
#include "credit/payroll.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// The instalments, with their charges, that an associate already carries and that weigh on one line.
class Commitments {
public:
    Commitments(Session& session, const QString& line, const QString& associate)
        : session_(session), db_(session.db.orSay("{error}")),
          associate_(associate), keys_{{"line", line}, {"associate", associate}} {}

    /// A failure is shown after that text, and counts as no products.
    Decimal products(const QString& failure) const {
        // Stays at zero when the query fails, since the failure is shown and then tolerated.
        Decimal total;
        tolerate(session_, [&] {
            total = db_.orSay({failure + "\n{error}", Icon::Stop})
                        .value("select sum(a.nmtocuotas + coalesce((select sum(c.nmontomtos) from dederecarg r"
                               "  join decargosdec c on c.ccodcargos = r.ccodcargos"
                               "  where r.ccoddeducc = a.ccoddeducc), 0))"
                               " from dededucaso a join decdeducci d on d.ccoddeducc = a.ccoddeducc"
                               " join crdispxlin x on x.cproductos = a.ccoddeducc"
                               " where x.ccodigolin = :line and a.cidasociad = :associate",
                               keys_)
                        .number();
        });
        return total;
    }

    // crcapagxli names other lines whose loans weigh on this one.
    Decimal loansOnNamedLines() const {
        return ownLoans("ccodigolin in (select clinearefe from crcapagxli where ccodigolin = :line)");
    }

    /// Less those that are being refinanced whole.
    Decimal loansOnLine() const { return ownLoans("ccodigolin = :line and nsaldocred <> nprincrefu"); }

    Decimal requests(bool pendingToo) const {
        return withCharges(db_.query(
            Sql("select ccodigolin, '' as cnumoperac, nmontoapro, nmontoapro as nsaldocred, ncuotapres from crsolicred"
                " where cidasociad = :associate and ccodigolin = :line and ",
                keys_) +
            inOpenState(pendingToo)));
    }

    // Counts the bare instalments: unlike the other request and loan sums, no charges are added.
    Decimal guaranteedRequests(bool pendingToo, bool markedLinesOnly) const {
        const Sql named("g.cidasociad = :associate and x.ccodigolin = :line", keys_);
        return session_.db
            .value("select sum(s.ncuotapres) from crsolicred s join crgarfisol g on g.cnumsolici = s.cnumsolici"
                   " join crcapagxli x on x.clinearefe = s.ccodigolin" +
                   where(named && inOpenState(pendingToo) && Sql(markedLinesOnly ? "x.cusafiador = 'S'" : "")))
            .number();
    }

    /// A loan on a named line that is marked for guarantors bears the charges of the line in question. One on a named
    /// line without the mark counts only when asked for.
    Decimal guaranteedLoans(bool unmarkedLinesToo) const {
        const QString select =
            "select case when x.cusafiador = 'S' then x.ccodigolin else p.ccodigolin end as ccodigolin,"
            " p.cnumoperac, p.nmontoapro, p.nsaldocred, p.ncuotapres"
            " from crprestamo p join crgarafidu g on g.cnumoperac = p.cnumoperac"
            " left join crcapagxli x on x.clinearefe = p.ccodigolin and x.ccodigolin = :line"
            " where g.cidasociad = :associate and p.nsaldocred >= 0.01";
        // A loan on a line that crcapagxli does not name has no mark after the left join. The
        // coalesce treats it as marked, so it is kept either way and bears the charges of its own
        // line.
        return withCharges(
            db_.query(select + (unmarkedLinesToo ? "" : " and coalesce(x.cusafiador, 'S') = 'S'"), keys_));
    }

private:
    // State 6 counts in both cases; 1 and 4 are the pending ones.
    static Sql inOpenState(bool pendingToo) { return pendingToo ? "nstatusoli in (1, 4, 6)" : "nstatusoli = 6"; }

    Decimal ownLoans(const QString& condition) const {
        return withCharges(db_.query("select ccodigolin, cnumoperac, nmontoapro, nsaldocred, ncuotapres from crprestamo"
                                     " where cidasociad = :associate and nsaldocred >= 0.01 and " +
                                         condition,
                                     keys_));
    }

    Decimal withCharges(const Table& loans) const {
        Decimal total;
        for (const Row& row : loans) {
            const ChargedLoan loan{row.text("ccodigolin"),   associate_,
                                   row.number("nmontoapro"), row.number("nsaldocred"),
                                   row.number("ncuotapres"), row.text("cnumoperac")};
            // A loan without an instalment adds nothing, not even its charges. An instalment of
            // 100 with 5 of charges adds 105.
            if (loan.instalment > 0)
                total += loan.instalment + fun_calccargcuota(session_, loan);
        }
        return total;
    }

    Session& session_;
    Statements db_;
    QString associate_;
    Bindings keys_;
};

Row readParameters(const Statements& db) {
    return db.find("crparametr").value_or(Row{{"cconsicuot", ""}, {"cuticuocap", ""}, {"nporceneto", 0}});
}

Row readSalaries(const Statements& db, const QString& associate) {
    const auto salaries =
        db.row("select nsalarioas, nsalarione from asmaestras where cidasociad = :code", {{"code", associate}});
    // Has to come before the dereference below.
    refuseIf(!salaries, "No existe ningún asociado con la identificación " + associate.trimmed());
    return *salaries;
}

Decimal salaryFor(const CreditLine& line, const Row& salaries) {
    // Only 'B' selects the gross salary; any other value means the net one.
    return salaries.number(same(line.text("cpagsalbru"), "B") ? "nsalarioas" : "nsalarione");
}

bool limitsCapacity(const CreditLine& line) {
    // Only an explicit 'N' lifts the limit.
    return !same(line.text("ccapacpago"), "N");
}

bool goesByNetSalary(const CreditLine& line) {
    // Narrower than salaryFor: a line marked neither 'B' nor 'N' uses the net salary there but
    // does not count as going by it here.
    return same(line.text("cpagsalbru"), "N");
}

/// The part of the salary that the line allows for instalments.
Decimal salaryShare(const CreditLine& line, Decimal salary, CreditRole role) {
    const bool guarantor = role == CreditRole::Guarantor;
    const Decimal percentage = line.number(guarantor ? "ncappagfia" : "nporccapag");
    // A guarantor's percentage of zero is refused, while for other roles it simply allows nothing.
    // A salary of 1000 at 30 percent gives 300.
    refuseIf(guarantor && percentage.isZero(),
             {"No está definido el porcentaje de capacidad de pago del fiador en la línea de crédito", Icon::Stop});
    return salary * percentage / 100;
}

Decimal reportedCapacity(Session& session, const QString& code, const QString& associate, CreditRole role) {
    const Statements db = session.db.orSay("{error}");
    const Row parameters = readParameters(db);
    const Row salaries = readSalaries(db, associate);
    const CreditLine line = readCreditLine(db, code);
    const Decimal salary = salaryFor(line, salaries);
    // Comes before the salary check, so a line without a limit returns even a salary of zero.
    if (!limitsCapacity(line))
        return salary;
    refuseIf(salary <= 0, "El salario del asociado es incorrecto");
    Decimal capacity = salaryShare(line, salary, role);
    // On a line that goes by net salary, cconsicuot at 'N' returns the share without subtracting
    // any commitments.
    if (goesByNetSalary(line) && same(parameters.text("cconsicuot"), "N"))
        return capacity;

    const Commitments commitments(session, line.code(), associate);
    const bool pendingToo = line.yes("cinclsolic");
    if (parameters.yes("cuticuocap")) {
        capacity -= commitments.products("Error al intentar obtener información de las cuotas de los productos para "
                                         "el cálculo de capacidad de pago.");
    }
    // Nothing stops the result at zero: commitments above the share give a negative capacity.
    return capacity - commitments.loansOnNamedLines() - commitments.loansOnLine() - commitments.requests(pendingToo) -
           commitments.guaranteedRequests(pendingToo, false) - commitments.guaranteedLoans(false);
}

void checkNetSalaryFloor(Session& session, const QString& associate, Decimal gross, Decimal floor) {
    // Without a floor the associate needs no recorded net salaries, so this must come before the
    // query and its refusal.
    if (floor <= 0)
        return;
    // The two latest records are those with the highest nconsecut; a single one is summed alone.
    const Table latest = session.db.query(
        dialect::firstRows(Sql("select nsalarione from crsalarios where cidasociad = :code order by nconsecut desc",
                               {{"code", associate}}),
                           2));
    const QString member = "El " + vpbc_asociado(session);
    refuseIf(latest.empty(), {member + " no posee salarios netos registrados, " +
                                  "por lo que no se puede determinar la disponibilidad para otorgar créditos.",
                              Icon::Stop, "Disponibilidad de créditos"});
    // The sum of the records is compared with one gross salary. Net salaries of 200 and 250
    // against a gross of 1000 pass a floor of 40, since 45000 is not below 40000, and fail one of
    // 50. Exactly the floor passes.
    refuseIf(latest.sum("nsalarione") * 100 < floor * gross,
             {member + " no puede desembolsar créditos " + "ya que sus salarios netos son menores al " +
                  floor.toString(2) + "% del salario",
              Icon::Stop, "Disponibilidad de crédito."});
}

} // namespace

Decimal fun_capacpago(Session& session, const QString& line, const QString& associate, CreditRole role) {
    // Only a Refusal is caught; other exceptions go on to the caller. The 0 returned looks the
    // same as a capacity that is used up.
    try {
        return reportedCapacity(session, line, associate, role);
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message);
        return 0;
    }
}

Decimal met_capacpago(Session& session, const QString& code, const QString& associate, CreditRole role) {
    const Statements db = session.db.orSay("{error}");
    const Row parameters = readParameters(db);
    const Row salaries = readSalaries(db, associate);
    // Runs before the line is read, so this refusal comes first and also applies to lines without
    // a limit.
    checkNetSalaryFloor(session, associate, salaries.number("nsalarioas"), parameters.number("nporceneto"));
    const CreditLine line = readCreditLine(db, code);
    // Returns before salaryShare, so a guarantor's missing percentage is not refused on such a
    // line.
    if (!limitsCapacity(line))
        return salaryFor(line, salaries);

    Decimal capacity = salaryShare(line, salaryFor(line, salaries), role);
    const bool guarantor = role == CreditRole::Guarantor;
    if (goesByNetSalary(line) && parameters.yes("cconsicuot") && line.yes(guarantor ? "cnvecescaf" : "cnvecescap")) {
        const Decimal divisor = line.number(guarantor ? "nvecescapf" : "nvecescapa");
        // The share is divided instead of being reduced by commitments: 300 with a divisor of 3
        // gives 100. A divisor of zero leaves it whole.
        return divisor.isZero() ? capacity : capacity / divisor;
    }

    const Commitments commitments(session, line.code(), associate);
    if (parameters.yes("cuticuocap")) {
        capacity -= commitments.products("Inconsistencia al intentar obtener información de las cuotas de los "
                                         "productos para el cálculo de capacidad de pago.");
    }
    capacity -=
        commitments.loansOnNamedLines() + commitments.requests(true) + commitments.guaranteedRequests(true, true);
    // With cdispfiado at 'N' the full instalments of the guaranteed loans count, with their
    // charges; otherwise only the instalment part recorded on each guarantee.
    capacity -= same(line.text("cdispfiado"), "N") ? commitments.guaranteedLoans(true)
                                                   : personalGuarantees(session, associate).instalments;
    const Decimal minimum = line.number("ncapacmini");
    // Below the minimum the result is the shortfall, as a negative number: 80 with a minimum of
    // 100 gives -20, while 120 stays 120.
    return minimum > 0 && capacity < minimum ? capacity - minimum : capacity;
}

PersonalGuarantees personalGuarantees(Session& session, const QString& associate) {
    // Sums without a group by return one row even when nothing matches, so the dereference holds
    // for an associate who guarantees no loans.
    const Row sums = *session.db.orSay({"{error}", Icon::Stop})
                          .row("select sum(g.nmontcubre) as covered, sum(g.nmontcuota) as instalments from crgarafidu g"
                               " join crprestamo p on p.cnumoperac = g.cnumoperac"
                               " join crcodlinea l on l.ccodigolin = p.ccodigolin"
                               " where g.cidasociad = :associate and g.ctipofiado = 'I' and p.nsaldocred > 0"
                               " and l.cdispfiado = 'S'",
                               {{"associate", associate}});
    return {sums.number("covered"), sums.number("instalments")};
}

} // namespace nivar
