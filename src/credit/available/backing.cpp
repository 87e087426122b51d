// What counts towards an associate's available credit.

#include "base/dates.h"
#include "base/texts.h"
#include "core/session_core.h"
#include "credit/available/computation.h"
#include "credit/payroll.h"

namespace nivar {

// Gathers products, salary and the balance to be paid off, in that order. The order counts:
// adjustLineProducts must see products alone, and addPayOff looks at whether anything is there
// before it.
void AvailabilityComputation::readLineBacking() {
    std::optional<Decimal> ofTheMonth;
    // The line's exception row has one column for each month, chosen by the month of the work
    // date. Its percentage then holds for all the line's products. A month at 0 is still a set
    // value and makes them count 0, unlike a line without an exception row, where each product
    // keeps its own percentage.
    if (const auto exception = db_.find("crdisexced", {{"ccodigolin", line_.code()}}))
        ofTheMonth = exception->number("n" + fun_mesgener(session_.workDate().month()));

    AvailabilityDetail& detail = result_.line;
    detail.backing = products(
        Sql("select cproductos as ccoddeducc, npordispon as percentage from crdispxlin where ccodigolin = :line",
            keys_),
        increment_, ofTheMonth);
    if (!detail.backing.empty())
        adjustLineProducts(detail.backing);
    addSalary(detail, line_.number("ndispxsala"));
    addPayOff(detail, "Saldo a cancelar de solicitud", 100);
}

void AvailabilityComputation::readGlobalBacking() {
    AvailabilityDetail& detail = result_.global;
    // Unlike the line's side, this one has no monthly exception, and the increment is added only
    // where incrementsGlobalPercentages says so.
    detail.backing = products("select ccoddeducc, ndispgloba as percentage from decdeducci where cdispocred = 'S'",
                              incrementsGlobalPercentages() ? increment_ : 0);
    addSalary(detail, parameters_.number("ndispxsala"));
    addPayOff(detail, "Saldo a cancelar de solicitudes", 0);
}

void AvailabilityComputation::readMembershipBacking() {
    // Without seniority no band can be chosen, so the calculation is refused instead of showing an
    // empty membership side.
    refuseIf(!seniority_, {"No esta definida la fecha de ingreso a la institución, no se realizará el cálculo del "
                           "disponible por membresía",
                           Icon::Stop});
    const Table bands =
        db_.query(Sql("select b.nmontmenbr from crgrdesmen b join crderemenb g on g.ccodmenbre = b.ccodmenbre"
                      " where g.ccodigolin = :line and ",
                      keys_) +
                  holdsSeniority("b.nranginici", "b.nrangfinal") + " order by b.ccodmenbre, b.nranginici");
    // No band leaves the backing empty, and the membership time is not worked out for a
    // description that nobody would see.
    if (bands.empty())
        return;
    const QString description =
        "Por membresía sobre " + fun_calctiemafi(session_, request_.associate) + " de afiliación";
    // Every band that holds the seniority becomes a row of its own. Two of 300 and 500 therefore
    // count 800 in the detail's total.
    for (const Row& band : bands) {
        const Decimal amount = band.number("nmontmenbr");
        result_.membership.backing.push_back(
            {.description = description, .base = amount, .percentage = 100, .counted = amount});
    }
}

/// `rules` selects each product's code and percentage. A fixed percentage replaces both that and the increment.
std::vector<CreditBacking> AvailabilityComputation::products(const Sql& rules, Decimal increment,
                                                             std::optional<Decimal> fixed) const {
    // The rules become a joined table, so they must name their columns ccoddeducc and percentage.
    // Products whose rule is not above 0 drop out here, before the increment or a fixed percentage
    // is applied, and neither can bring them back.
    const Table held =
        db_.query("select a.*, d.cdesdeducc, d.cutilcuota, r.percentage, (select sum(c.nmontomtos) from dederecarg x"
                  "  join decargosdec c on c.ccodcargos = x.ccodcargos where x.ccoddeducc = a.ccoddeducc) as charges"
                  " from dededucaso a join decdeducci d on d.ccoddeducc = a.ccoddeducc join (" +
                  rules +
                  Sql(") r on r.ccoddeducc = a.ccoddeducc where a.cidasociad = :associate and r.percentage > 0"
                      " order by a.ccoddeducc, a.cnumdeducc",
                      keys_));
    std::vector<CreditBacking> backing;
    for (const Row& row : held) {
        const Decimal base = row.number("nmtoprinci") + row.number("nmtointere");
        // With a base of 1,000, a rule of 80 and an increment of 5, the product counts 850. A
        // fixed 50 makes it 500, without the increment, while rulePercentage stays 80 in both
        // cases.
        const Decimal percentage = fixed.value_or(row.number("percentage") + increment);
        // Charges are kept only for products that use an instalment; the instalment itself is
        // copied for all.
        backing.push_back({.product = row.text("ccoddeducc"),
                           .productNumber = row.text("cnumdeducc"),
                           .description = row.text("cdesdeducc"),
                           .base = base,
                           .percentage = percentage,
                           .counted = (base * percentage / 100).rounded(2),
                           .hasInstalment = row.yes("cutilcuota"),
                           .instalment = row.number("nmtocuotas"),
                           .charges = row.yes("cutilcuota") ? row.number("charges") : 0,
                           .rulePercentage = row.number("percentage")});
    }
    return backing;
}

void AvailabilityComputation::addSalary(AvailabilityDetail& detail, Decimal percentage) const {
    // A percentage of 0 or less means that salary does not count, and then there is no row at all.
    if (percentage <= 0)
        return;
    const bool gross = same(line_.text("clinsalbru"), "B");
    // Salary is no product, so it takes a placeholder code and number, the same ones as the
    // pay-off row; code that looks for either must not go by them alone. A salary of 2,000 at 30
    // percent counts 600.
    detail.backing.push_back({.product = "0000",
                              .productNumber = "000",
                              .description = QString("Salario ") + (gross ? "Bruto" : "Neto"),
                              .base = salary(gross),
                              .percentage = percentage,
                              .counted = (salary(gross) * percentage / 100).rounded(2)});
}

void AvailabilityComputation::addPayOff(AvailabilityDetail& detail, const QString& description,
                                        Decimal percentage) const {
    // A balance to be paid off adds to other backing but does not count by itself, so this must be
    // called after the other rows are in.
    if (request_.payOff <= 0 || detail.backing.empty())
        return;
    // The amount counts in full whatever the percentage, which is only recorded: 500 counts 500 on
    // the line's side with 100 and on the global side with 0.
    detail.backing.push_back({.product = "0000",
                              .productNumber = "000",
                              .description = description,
                              .base = request_.payOff,
                              .percentage = percentage,
                              .counted = request_.payOff,
                              .hasInstalment = request_.payOffInstalment > 0,
                              .instalment = request_.payOffInstalment});
}

} // namespace nivar
