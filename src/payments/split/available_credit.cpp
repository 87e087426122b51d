/*
 * Works out how much credit an associate still has on a line and which loans that figure depends
 * on. One evaluation serves one sale and line: it picks a source by installation, register and
 * line settings, then reads a shared amount, the line's own amount, a maximum or an extra amount.
 * What the same sale has already taken is subtracted from shared and own amounts. The `counted`
 * mark left with the figure tells the later check whether to record the loans behind it.
 */
#include "base/texts.h"
#include "core/errors.h"
#include "credit/availability.h"
#include "payments/split/credit_offer.h"

namespace nivar {
namespace {

/// Installations that show the global amount of their first line, whichever is chosen.
NIVAR_QUIRK(oneGlobalAmount, "0307");
// Installations that ask a stored routine for the availability instead of computing it.
NIVAR_QUIRK(creditInReplica, "0450");
/// Installations that switch off `crparametr.cplatraref` before each computation.
NIVAR_QUIRK(transitSwitchedOff, "0381");
/// Installations that compute the availability whatever the invoicing parameters say.
NIVAR_QUIRK(alwaysComputed, "0183");
/// Installations whose orders have already taken their amount from the availability.
NIVAR_QUIRK(ordersReserveCredit, "0010");
// Installations that fall back on the employer's maximum when the availability has no rows.
NIVAR_QUIRK(employerMaxima, "1530");
// Installations that may replace the line's amount with the one that a blocking routine gives.
NIVAR_QUIRK(blockedAmounts, "0478");

Message unreadableCustomer() {
    return stop("Inconsistencia al consultar información del cliente", "Mensaje del Sistema");
}

/// A passing notice for as long as it lives.
class Waiting {
public:
    Waiting(User& user, const QString& text) : user_(user) { user_.notice(text); }
    // Clears the notice on the early returns of the computation too, and when an exception unwinds
    // it.
    ~Waiting() { user_.notice({}); }

private:
    User& user_;
};

class Evaluation {
public:
    Evaluation(const SaleToPay& sale, const CreditLine& line) : sale_(sale), session_(sale.session), line_(line) {
        credit_.shown = sale.parameters.optional("cvalidispo").text() != "N";
    }

    // Without a customer the defaults are returned, with only `shown` set. The order matters where
    // an installation has several quirks: the first match decides.
    AvailableCredit run() {
        if (!sale_.hasCustomer())
            return credit_;
        if (sale_.at(oneGlobalAmount))
            readGlobalAmount();
        else if (sale_.at(creditInReplica))
            readReplica();
        else
            compute();
        return credit_;
    }

private:
    /// An amount that every line draws on.
    void setShared(Decimal amount) {
        credit_.nmontodisp = amount - sale_.taken("99");
        credit_.counted = LoansCounted::EveryLine;
    }
    // With 500 available on the line and 120 already taken on it in this sale, 380 is left.
    void setOwn(Decimal amount) {
        credit_.nmontodisp = amount - sale_.takenOn({line_.code()});
        credit_.counted = LoansCounted::Line;
    }

    /// The availability on a line, whatever the invoicing parameters say.
    std::optional<Availability> fun_generadispo(const QString& line) const {
        return caldisponi(session_, {.associate = sale_.cidasociad, .line = line});
    }

    void readGlobalAmount() {
        const Availability computed = fun_generadispo("0000000001").value_or(Availability());
        // Rows of other kinds are passed over; without a global row the amount keeps its default.
        for (const AvailabilityRow& row : computed.rows) {
            if (row.cdispo == AvailabilityKind::Global)
                setShared(row.ndispo);
        }
    }

    void readReplica() {
        // Overrides the parameter's setting, even when the routine then answers nothing.
        credit_.shown = true;
        tolerate(session_, [&] {
            const QString routine = session_.catalogue.tableIn(sale_.parameters.optional("cdbreplcre").text(),
                                                               "usp_sel_disponiblecredito_filter");
            const Table answer = session_.db.call(routine, {sale_.cidasociad, line_.code()});
            if (answer.empty())
                return;
            line_.isGlobal() ? setShared(answer.front().number("ndispo")) : setOwn(answer.front().number("ndispo"));
            credit_.ncapacidad = answer.front().number("ncapaci");
        });
    }

    void compute() {
        const Waiting notice(session_.user, "Calculando disponible de crédito...");
        if (sale_.at(transitSwitchedOff))
            session_.db.attempt([&] { session_.db.run("update crparametr set cplatraref = 'N'"); });
        if (session_.onOlderSuite()) {
            // The older suite keeps its balances in tables of its own.
            setOwn(getdisp50(session_, line_.code(), sale_.cidasociad));
            // Has to follow `setOwn`, which marks the line's loans as counted.
            credit_.counted = LoansCounted::None;
            return;
        }

        std::optional<CreditFigure> figure;
        if (sale_.forTickets()) {
            // Without the ticket parameters' check there is no figure, and both amounts stay 0.
            figure = getdisp(session_, line_.code(), sale_.cidasociad, SellingContext::Tickets);
            if (figure)
                read(*figure);
            return;
        }
        // A line with `cutidispex` set leaves the figure empty and so ends in the extra amount,
        // unless the installation always computes.
        if (sale_.at(alwaysComputed)) {
            if (const std::optional<Availability> computed = fun_generadispo(line_.code()))
                figure = CreditFigure{.availability = computed};
        } else if (!line_.yes("cutidispex")) {
            figure = getdisp(session_, line_.code(), sale_.cidasociad);
        }
        figure ? read(*figure) : readExtraAmount();
    }

    void read(const CreditFigure& figure) {
        if (!figure.availability) {
            // A capacity by seniority and salary, which no loan changes.
            credit_.ncapacidad = figure.ncapacidad.value_or(0);
            setShared(credit_.ncapacidad);
            credit_.counted = LoansCounted::None;
        } else if (!figure.availability->rows.empty()) {
            readRow(figure.availability->ruling(line_.isGlobal()));
        } else if (sale_.at(employerMaxima)) {
            readEmployerMaximum();
        } else {
            mayBeBlocked() ? readBlockedAmount() : readLineMaximum();
        }
    }

    void readRow(const AvailabilityRow* row) {
        if (row)
            credit_.ncapacidad = row->ncapaci;
        // Only a row for the line itself gives an own amount; a missing row or one of another kind
        // is treated as shared, with 0 for the missing one.
        if (row && row->cdispo == AvailabilityKind::Line)
            return mayBeBlocked() ? readBlockedAmount() : setOwn(row->ndispo);
        // A sale from an order on the same line gets its own total back: 300 left plus a sale of
        // 200 makes 500.
        const bool reserved =
            sale_.at(ordersReserveCredit) && sale_.clineacred && same(*sale_.clineacred, line_.code());
        setShared((row ? row->ndispo : 0) + (reserved ? sale_.total() : 0));
    }

    bool mayBeBlocked() const {
        // The catalogue is asked last, only for lines that could need the routine.
        return sale_.at(blockedAmounts) && line_.text("cdiscreglo") == "N" &&
               session_.catalogue.fnc_existeusp(blockingRoutine);
    }

    void readBlockedAmount() {
        const Table answer =
            session_.db.orSay(unreadableCustomer()).call(blockingRoutine, {sale_.cidasociad, line_.code()});
        // An answer that is empty or does not apply falls back on the line's maximum.
        !answer.empty() && answer.front().yes("aplica") ? setOwn(answer.front().number("disponible"))
                                                        : readLineMaximum();
    }

    void readLineMaximum() {
        // "C" gives the bare maximum: neither open loans nor earlier payments of the sale are
        // subtracted, and `counted` keeps its default. Otherwise a maximum of 1000 with 600 owed
        // and 150 taken in this sale leaves 250.
        if (line_.text("cmaximosgc") == "C")
            credit_.nmontodisp = line_.maximum();
        else
            setOwn(line_.maximum() - openLoanBalance(session_.db, sale_.cidasociad, line_.code()));
    }

    // Keeps the limit in `exceeded` rather than refusing here; the refusal comes when the credit
    // is checked. Without a limit the amount stays as it was.
    void readEmployerMaximum() {
        const std::optional<CreditMaximum> limit = met_validarmaximocredito(sale_, line_.code());
        if (!limit)
            return;
        credit_.nmontodisp = limit->maximum - limit->owed;
        credit_.counted = LoansCounted::EveryLine;
        if (limit->exceededBy(sale_.due()))
            credit_.exceeded = limit;
    }

    void readExtraAmount() {
        // Replaces the `shown` set by the constructor: a line without the extra amount hides the
        // figure, and the amount stays at its default.
        credit_.shown = credit_.prp_cutidispex = line_.yes("cutidispex");
        if (credit_.prp_cutidispex) {
            setShared(session_.db.orSay(unreadableCustomer())
                          .value("select nmtodispex from asmaestras where cidasociad = :id", {{"id", sale_.cidasociad}})
                          .number());
            // The extra amount is a figure of the associate's own, not worked out from the loans.
            credit_.counted = LoansCounted::None;
        }
    }

    static constexpr const char* blockingRoutine = "USP_SEL_RAZIZ_GenerarDisponibleBloqueo_Filter";

    // Held by reference, so the sale and the line must outlive the evaluation.
    const SaleToPay& sale_;
    Session& session_;
    const CreditLine& line_;
    AvailableCredit credit_;
};

} // namespace

AvailableCredit availableCredit(const SaleToPay& sale, const CreditLine& line) {
    return Evaluation(sale, line).run();
}

} // namespace nivar
