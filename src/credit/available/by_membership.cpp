// The steps that installation 0082 does in its own way.

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/available/computation.h"
#include "credit/capacity.h"
#include "credit/payroll.h"

namespace nivar {
namespace {

// Replaces the virtual steps of AvailabilityComputation and leaves the order of run() as it is. A
// line limited by membership time is answered by soleRow alone; for other lines the overrides
// adjust products, balances, the line's row and the freeze while the base class does the rest. The
// bands in crmtoxanti serve both ways, through membershipBand.
class MembershipComputation : public AvailabilityComputation {
public:
    using AvailabilityComputation::AvailabilityComputation;

private:
    Message lineMissing() const override {
        return {"No está dfinida la línea de crédito con código " + request_.line.trimmed() + ".", Icon::Stop};
    }

    Message associateMissing() const override {
        return {"No existe información para ese " + vpbc_asociado(session_), Icon::Stop, "Mensaje del sisetma"};
    }

    /// A line that is limited by membership time answers from its bands alone.
    std::optional<AvailabilityRow> soleRow() override {
        // run() calls this before it reads the parameters, so only the line, the associate and the
        // seniority can be used here. A row returned from here also bypasses capacity, freeze and
        // overdraft.
        if (!line_.yes("cmtoxantig"))
            return std::nullopt;
        const std::optional<Row> band = membershipBand(Sql("ccodigolin = :line", keys_));
        // Without a band for the associate's seniority the line's own maximum holds.
        const Decimal maximum = band ? band->number("nmtomaximo") : line_.maximum();
        const Decimal available = maximum - loanBalances("coperaanul = 'N'");
        // With a maximum of 2000 and loans of 500, 1500 is available and 75 percent is free, which
        // leaves 25 for the last percentage. A maximum of zero gives 0 instead of a division by
        // zero.
        const Decimal free = maximum.isZero() ? 0 : available * 100 / maximum;
        return AvailabilityRow{
            AvailabilityKind::Line, available, free, 100, 100 - free, line_.text("cdetalleli").left(100)};
    }

    void adjustLineProducts(std::vector<CreditBacking>& products) override {
        Table bands;
        // A failed query leaves no bands, which ends the step just as a line without bands does.
        tolerate(session_, [&] {
            bands = session_.db.query(Sql("select * from crdisptiem where ccodigolin = :line and ", keys_) +
                                      holdsSeniority("nplazoinic", "nplazofina") + " order by nplazoinic");
        });
        // This also skips the penalties below: they apply only when some band holds the
        // associate's seniority.
        if (bands.empty())
            return;
        for (CreditBacking& product : products) {
            for (const Row& band : bands) {
                // The loop does not stop at a match, so of several bands for one product the one
                // with the highest nplazoinic decides.
                if (same(band.text("ccoddeducc"), product.product)) {
                    product.percentage = band.number("nporcentaj");
                    product.counted = (product.base * product.percentage / 100).rounded(2);
                }
            }
            // The line's maximum caps the amount before the penalty: 600 counted with a maximum of
            // 500 and a penalty percentage of 50 gives 250. Products without a penalty are not
            // capped here.
            if (const std::optional<Decimal> penalty = penaltyOf(product.product))
                product.counted = (std::min(product.counted, line_.maximum()) * *penalty / 100).rounded(2);
        }
    }

    bool incrementsGlobalPercentages() const override { return !same(parameters_.text("cinctieglo"), "N"); }
    // Leaves out a partly frozen amount, which the base class would add: applyFreeze here takes it
    // from the rows, and it would otherwise count twice.
    Decimal requestedAmount() const override { return request_.requested; }
    // One switch decides for both sides, and cplatraref plays no part.
    bool subtractsTransit(AvailabilityKind) const override { return !same(parameters_.text("cplandispo"), "N"); }
    bool capsGlobalAmount() const override { return !request_.forStatement; }

    /// A loan of a line that is limited by membership time can count in part, or not at all.
    void adjustLineBalance(CreditBalance& row) override {
        // The band is that of the line on which the row's loan was made, which can differ from the
        // requested line.
        const std::optional<Row> band = membershipBand(Sql("ccodigolin in (select p.ccodigolin from crprestamo p"
                                                           " join crcodlinea l on l.ccodigolin = p.ccodigolin"
                                                           " where p.cnumoperac = :operation and l.cmtoxantig = 'S')",
                                                           {{"operation", row.operation}}));
        if (band && same(band->text("climitadis"), "N"))
            row.balance = 0;
        else if (band && same(band->text("climitadis"), "E"))
            row.balance = std::max(row.balance - band->number("nmtoexceso"), Decimal());
    }

    AvailabilityRow lineRow() override {
        Decimal base = result_.line.counted();
        // Here the maximum caps the base, before the balances are subtracted. With a base of 1000,
        // a maximum of 800 and 300 owed, 500 remains; the cap on the remainder further down would
        // leave 700.
        if (result_.global.backing.empty() && same(parameters_.text("cmaxnormal"), "N"))
            base = std::min(base, line_.maximum());
        AvailabilityRow row = remainder(AvailabilityKind::Line, base, result_.line.owed());
        // With 'L' the limit is the maximum less the line's loan balances, read afresh from the
        // loans and not from the adjusted rows.
        if (same(line_.text("cmaximosgc"), "L"))
            row.ndispo = std::min(row.ndispo, line_.maximum() - loanBalances({}));
        else if (parameters_.yes("cmaxnormal"))
            row.ndispo = std::min(row.ndispo, line_.maximum());
        // The approval is judged before the guarantees given are subtracted, so they do not change
        // the comment.
        row.ccomenta = approvalOf(row);
        if (line_.yes("cdispfiado"))
            row.ndispo -= personalGuarantees(session_, request_.associate).covered;
        return row;
    }

    void applyFreeze(const Freeze& freeze) override {
        if (freeze.total) {
            freezeAll();
            mark(result_.line, "Disponible Total congelado **");
            mark(result_.global, "Disponible Total de crédito congelado **");
            return;
        }
        // A partial freeze lowers every row by its full amount, including a row added for payment
        // capacity, and can take one below zero.
        for (AvailabilityRow& row : result_.rows)
            row.ndispo -= freeze.amount;
        for (AvailabilityDetail* detail : {&result_.line, &result_.global})
            mark(*detail, "Disponible Parcial congelado **", freeze.amount);
    }

    // Of overlapping bands the one that starts at the fewest days comes first. Without a joining
    // date no band is found.
    std::optional<Row> membershipBand(const Sql& line) const {
        return session_.db.row("select * from crmtoxanti" + where(line && holdsSeniority("ndiasminim", "ndiasmaxim")) +
                               " order by ndiasminim");
    }

    Decimal loanBalances(const Sql& condition) const {
        const Sql own("cidasociad = :associate and ccodigolin = :line", keys_);
        return session_.db.value("select sum(nsaldocred) from crprestamo" + where(own && condition)).number();
    }

    /// The percentage that is left of a product when the associate holds one derived from it.
    std::optional<Decimal> penaltyOf(const QString& product) const {
        std::optional<Row> penalty;
        // A failed query counts as no penalty.
        tolerate(session_, [&] {
            // The percentage is looked up by the one that the derived product carries. If the
            // associate holds several derived products, the first by code and number decides.
            penalty =
                session_.db.row("select c.nporcdispo from dededucaso a join decdeducci d on d.ccoddeducc = a.ccoddeducc"
                                " join deporcasti c on c.ccoddeducc = a.ccoddeducc and c.npordisfin = a.nmtoporcen"
                                " where a.cidasociad = :associate and d.cprodorige = :product and d.cusadistri = 'S'"
                                " and d.cutilporce = 'S' order by a.ccoddeducc, a.cnumdeducc",
                                {{"associate", request_.associate}, {"product", product}});
        });
        return penalty ? std::optional(penalty->number("nporcdispo")) : std::nullopt;
    }
};

} // namespace

// Each request gets its own object, because run() gathers its results in the object's members.
Availability dispholvik(Session& session, const AvailabilityRequest& request) {
    return MembershipComputation(session, request).run();
}

} // namespace nivar
