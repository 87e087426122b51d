#include "payments/split/credit_quote.h"
#include "credit/credit_quirks.h"

#include "core/errors.h"
#include "credit/availability.h"
#include "credit/loan_charges.h"
#include "credit/loan_posting.h"
#include "credit/ticket_credit.h"

namespace nivar {
namespace {

NIVAR_QUIRK(singlePayment, "0385");
/// Installations with one line that is repaid at once.
NIVAR_QUIRK(singlePaymentLine, "0110");
NIVAR_QUIRK(termNotProposed, "1530");
NIVAR_QUIRK(weeklyGrace, "0381");

const char* const termTooLong = "El plazo sobrepasa el permitido por la línea, favor verifique los datos";

} // namespace

CreditQuote::CreditQuote(SaleToPay& sale, PaymentDraft& draft) : sale_(sale), draft_(draft) {
    if (!sale.forAssociate() || !sale.hasCustomer())
        return;
    readPlan(stop("Se produjo una inconsistencia al seleccionar los datos", "Validar Plazo"));
}

void CreditQuote::readPlan(const Message& unreadable) {
    const std::optional<Row> plan =
        sale_.session.db.orSay(unreadable)
            .row("select p.cnombtipop, p.nnumerdias from asmaestras s join astipoplan p on p.ctipoplani = s.ctipoplani "
                 "where s.cidasociad = :id",
                 {{"id", sale_.cidasociad}});
    if (plan) {
        planName_ = plan->text("cnombtipop");
        planDays_ = int(plan->integer("nnumerdias"));
    }
}

bool CreditQuote::termIsAsked() const {
    return sale_.at(termNotProposed) && !termIsFixed();
}

bool CreditQuote::instalmentIsTyped() const {
    return sale_.at(typedInstalments);
}

bool CreditQuote::asksGrace() const {
    return sale_.at(weeklyGrace) && planName_ == "1-SEMANAL";
}

void CreditQuote::forget() {
    line_.reset();
    seniority_.reset();
    available_ = {.shown = sale_.parameters.optional("cvalidispo").text() != "N"};
    sale_.proposedCharges = 0;
    draft_.ncuotapres = draft_.intereses = draft_.nsaldocred = 0;
    draft_.agrupalinea = false;
    draft_.quoted.reset();
}

void CreditQuote::lineChosen() {
    forget();
    draft_.nmontoapli = sale_.due();
    draft_.nnumepagos = 1;
    if (draft_.ccodigolin.isEmpty())
        return;
    // A line whose evaluation fails is not chosen, so that it cannot be accepted unchecked.
    const QString code = std::exchange(draft_.ccodigolin, {});
    const CreditLine line = readCreditLine(sale_.session.db.orSay(serverText()), code);
    available_ = availableCredit(sale_, line);
    seniority_ = fnc_gettasaplazoantig(sale_, code);
    line_ = line;
    draft_.nnumepagos = proposedTerm();
    if (sale_.prp_calccargos)
        met_calcucargos();
    draft_.ccodigolin = code;
    met_calclular_cuota();
    checkTermLimit();
}

bool CreditQuote::allowsOnePayment() const {
    return sale_.at(singlePaymentLine) && line_->code() == "0000000007";
}

int CreditQuote::proposedTerm() const {
    if (sale_.at(singlePayment) || allowsOnePayment() || termIsFixed() || sale_.nfrecupago <= 0)
        return 1;
    const qint64 days = seniority_ ? seniority_->plazofina : line_->integer("nplamaxfin");
    return std::max(1, int(days / sale_.nfrecupago));
}

void CreditQuote::checkTermLimit() const {
    if (allowsOnePayment() || !termExceeds(seniority_ ? seniority_->plazofina : line_->integer("nplamaxfin")))
        return;
    const QString text = seniority_ ? "El plazo digitado sobrepasa el rango permitido basado en la antigüedad del "
                                      "asociado.\nFavor verifique los datos."
                                    : "El plazo digitado sobrepasa el permitido por línea, favor verifique los datos.";
    throw Refusal(stop(text, "Validación de Plazo")).at("nnumepagos");
}

void CreditQuote::termEntered() {
    if (draft_.nnumepagos <= 0) {
        sale_.session.user.notice("Plazo incorrecto");
        draft_.nnumepagos = 1;
    }
    if (!line_)
        return;
    if (allowsOnePayment() && draft_.nnumepagos > 1) {
        sale_.session.user.tell(stop(termTooLong, "Validación de "));
        draft_.nnumepagos = 1;
    }
    checkTermLimit();
    met_calclular_cuota();
}

void CreditQuote::amountEntered() {
    if (draft_.nmontoapli > sale_.due()) {
        sale_.session.user.notice("El monto a aplicar no debe ser mayor al monto por pagar");
        draft_.nmontoapli = sale_.due();
    }
    met_calclular_cuota();
}

void CreditQuote::instalmentEntered() {
    met_validaplazo();
    if (!line_)
        return;
    // The period's days and the line's longest term as they stand now; either unreadable refuses the value.
    const Message unreadable = stop("Inconsistencia al seleccionar los datos", "Validar Plazo");
    readPlan(unreadable);
    const std::optional<CreditLine> line =
        findCreditLine(sale_.session.db.orSay(unreadable), line_->code(), "crcodlinea", {"ccodigolin", "nplamaxfin"});
    refuseIf(!line, unreadable);
    if (termExceeds(line->integer("nplamaxfin"))) {
        met_calclular_cuota();
        throw Refusal(stop(termTooLong, "Validación de Plazo")).at("nnumepagos");
    }
}

std::optional<LoanTerms> CreditQuote::terms() const {
    const std::optional<LoanRate> rate = calcula_tasa(
        sale_.session, *line_,
        {.associate = sale_.cidasociad, .amount = draft_.nmontoapli, .termDays = sale_.nfrecupago * draft_.nnumepagos});
    if (!rate)
        return std::nullopt;
    const bool bySeniority = seniority_ && line_->method() != LoanMethod::InterestFree;
    return loanTermsOf(sale_.session, *line_, sale_.cidasociad, bySeniority ? seniority_->tasa : rate->percent,
                       sale_.nfrecupago);
}

Decimal CreditQuote::owedOnLine() const {
    return openLoanBalance(sale_.session.db, sale_.cidasociad, line_->code()) + sale_.takenOn({line_->code()});
}

LoanRequest CreditQuote::extensionRequest(const QString& line) const {
    return {.associate = sale_.cidasociad.trimmed(),
            .periodDays = sale_.nfrecupago,
            .line = line.trimmed(),
            .amount = draft_.nmontoapli,
            .payments = draft_.nnumepagos,
            .policy = sale_.forTickets() ? ticketLoans() : LoanPolicy{}};
}

std::optional<LoanToExtend> CreditQuote::loanExtendedOn(const QString& line) const {
    return loanQuotedOn(sale_.session.db.orSay(serverText()), extensionRequest(line));
}

RepaymentPlan CreditQuote::extensionPlan(const std::optional<LoanToExtend>& extended) const {
    // A loan that an earlier credit of this sale opens is extended as one of that balance.
    LoanToExtend loan = extended.value_or(LoanToExtend{.instalments = draft_.nnumepagos});
    loan.balance += sale_.takenOn({line_->code()});
    return extendedLoanTerms(sale_.session, *line_, extensionRequest(line_->code()), loan).plan;
}

void CreditQuote::met_calclular_cuota() {
    draft_.ncuotapres = draft_.intereses = 0;
    draft_.quoted.reset();
    // What a failure that stops the computation before the quote leaves the credit with, unless it says more.
    unquoted_ = stop("Se produjo una inconsistencia calculando cuota");
    if (!line_)
        return;
    const Decimal owed = owedOnLine();
    draft_.agrupalinea = line_->keepsOneLoan();
    // Each credit on the line's one loan is held to what its instalment was worked out on: the loan as it stands
    // before the sale, and the sale's earlier credits on the line.
    const auto quote = [&](const std::optional<LoanToExtend>& before) {
        if (draft_.agrupalinea)
            draft_.quoted = QuotedCredit{before, sale_.takenOn({line_->code()})};
    };
    draft_.nsaldocred = draft_.agrupalinea ? draft_.nmontoapli + owed : 0;
    const std::optional<LoanTerms> loan = draft_.nnumepagos > 0 ? terms() : std::nullopt;
    // With no rate for the term the page shows no instalment and the credit may still be accepted: it is held to
    // the loan as it stands all the same.
    if (!loan) {
        quote(draft_.agrupalinea && owed > 0 ? loanExtendedOn(line_->code()) : std::nullopt);
        return;
    }

    Session& session = sale_.session;
    draft_.intereses = calcular_intereses(session, *line_, sale_.cidasociad, loan->annualRate, draft_.nmontoapli,
                                          AdvanceUntil::CutOff);
    // A purchase added to the line's one loan is quoted as the debit note will leave that loan: its whole balance
    // spread over the term at the rate of that balance.
    // Where the posting would refuse, the cashier learns why now, and no instalment is quoted.
    if (draft_.agrupalinea && owed > 0) {
        try {
            const std::optional<LoanToExtend> extended = loanToExtend(session.db, extensionRequest(line_->code()));
            draft_.ncuotapres = extensionPlan(extended).instalment;
            quote(loanExtendedOn(line_->code()));
        } catch (const Refusal& refusal) {
            if (!refusal.message.text.isEmpty())
                unquoted_ = refusal.message;
            erroress(session, refusal);
        }
        return;
    }
    Decimal instalment = calcular_cuota(*loan, draft_.nmontoapli + draft_.intereses, draft_.nnumepagos);
    if (sale_.parameters.optional("crangocuot").yes() && sale_.nfrecupago > 0) {
        // With instalment bands the associate repays as much of the whole debt as the band allows.
        const Statements db = session.db.orSay(stop("Inconsistencia al seleccionar las cuotas por rango de montos."));
        instalment = monthlyInstalmentLimits(db, *line_, sale_.total())
                         .perPeriod(sale_.nfrecupago)
                         .applyTo(sale_.total() + owed);
    }
    draft_.ncuotapres = instalment.rounded(2);
    quote(std::nullopt);
}

void CreditQuote::requireQuote() const {
    if (line_ && line_->keepsOneLoan() && !draft_.quoted)
        throw Refusal(unquoted_);
}

void CreditQuote::met_validaplazo() {
    if (!line_)
        return;
    Session& session = sale_.session;
    if (line_->method() == LoanMethod::Declining)
        return session.user.tell(stop("No se puede elegir la cuota cuando es descendente"));
    if (line_->method() != LoanMethod::Level || draft_.nnumepagos <= 0)
        return;
    tolerate(session, [&] {
        const std::optional<LoanTerms> loan = terms();
        const Decimal owed = draft_.agrupalinea ? owedOnLine() : 0;
        const Decimal debt = owed + draft_.nmontoapli;
        if (loan && debt > 0 && draft_.ncuotapres <= debt * loan->periodicRate())
            session.user.tell(stop("La cuota es muy pequeña para este monto"));
    });
}

void CreditQuote::met_calcucargos() {
    const Decimal price = sale_.price();
    if (!sale_.prp_ccobracarg || price < sale_.prp_nmtorefcar)
        return;
    met_calclular_cuota();
    const ChargedLoan loan{.line = line_->code(),
                           .associate = sale_.cidasociad,
                           .approved = price,
                           .balance = price,
                           .instalment = draft_.ncuotapres};
    sale_.proposedCharges = fnc_cargoscred(sale_.session, loan, draft_.nnumepagos);
    draft_.nmontoapli = sale_.due();
}

} // namespace nivar
