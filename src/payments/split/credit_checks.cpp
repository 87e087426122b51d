/*
 * Decides whether a credit may be taken as payment, and stops by exception when it may not. An
 * associate's credit passes checks on the customer, the line, the amounts, the availability and
 * the instalment, roughly in that order; ticket registers take a shorter path of their own. What
 * comes back tells whether a loan is opened and which availability the credit was held to, so that
 * the posting can hold it to that again. Separate checks compare a whole sale with the client's
 * limit and look at the customer's standing.
 */
#include "payments/split/credit_checks.h"

#include "base/picture.h"
#include "core/server_time.h"
#include "credit/capacity.h"
#include "credit/credit_check.h"
#include "credit/credit_quirks.h"
#include "credit/ticket_credit.h"

namespace nivar {
namespace {

/// Installations that hold the whole sale to the client's limit, and never ask about the available amount.
NIVAR_QUIRK(strictLimit, "0146");
// Installations that refuse blocked associates where the parameter `cbloqueaso` is on.
NIVAR_QUIRK(blocksByParameter, "0010");
// Installations that refuse blocked associates whatever that parameter says.
NIVAR_QUIRK(blockedLines, "0008", "0087", "0047", "0232", "0045");
NIVAR_QUIRK(ownBlockMessage, "0047");
// Installations that ask for the line's months of membership as of the working date.
NIVAR_QUIRK(membershipRequired, "0232");
// Installations that ask for them as of the server's date, where `cvalafilia` is on.
NIVAR_QUIRK(seniorityByParameter, "0013", "0008");
// Installations that neither compare the credit with the available amount nor record one for the
// posting.
NIVAR_QUIRK(availabilityIgnored, "0336");
/// Installations whose limit is the employer's maximum instead of the available amount.
NIVAR_QUIRK(limitedByEmployer, "1530");
// Installations where the associate's salary band replaces the line's usual limits.
NIVAR_QUIRK(limitedBySalaryBand, "0008");
// Installations that hold the instalment to the payment capacity on lines with `ccappagfac`.
NIVAR_QUIRK(capacityChecked, "0309", "0033", "0010");
// Installations that bar the customers listed in `fafrecucli` from receivables.
NIVAR_QUIRK(frequentCustomersPayCash, "E048");
NIVAR_QUIRK(maximumPerPeriod, "0170");

// A fixed month, so 12 months are reached after 360 days; at 359 days the whole division still
// gives 11.
constexpr int daysPerMonth = 30;

Values associateOnLine(const SaleToPay& sale, const CreditLine& line) {
    return {{"cidasociad", sale.cidasociad}, {"ccodigolin", line.code()}};
}

// The column becomes part of the statement's text, so callers pass fixed names; only the id is
// bound.
Value associateColumn(const SaleToPay& sale, const QString& column) {
    return sale.session.db.value("select " + column + " from asmaestras where cidasociad = :id",
                                 {{"id", sale.cidasociad}});
}

// `exceeded` is filled only where the availability fell back on the employer's maximum, so
// elsewhere this passes.
void checkEmployerMaximum(const std::optional<CreditMaximum>& exceeded) {
    if (!exceeded)
        return;
    throw PaymentsBarred(
        exceeded->isException
            ? "Estimado cliente: El asociado ha superado el monto disponible permitido de: " +
                  amountText(exceeded->maximum)
            : " El asociado/cliente superó el máximo permitido a facturar para esta institución a la que él pertenece",
        Icon::Information);
}

/// Refuses an associate who is blocked on the line.
void met_validarbloqueo(const SaleToPay& sale, const CreditLine& line) {
    const bool byParameter = sale.at(blocksByParameter) && sale.parameters.optional("cbloqueaso").yes();
    if (!byParameter && !sale.at(blockedLines))
        return;
    Values block = associateOnLine(sale, line);
    block.push_back({"cstatuscon", "B"});
    if (!sale.session.db.has("crbloqueas", block))
        return;
    // When both ways of blocking apply, the parameter's message is the one given.
    if (byParameter) {
        throw Refusal("Estimado usuario: el asociado '" + associateColumn(sale, "cnombrecom").text().trimmed() +
                      "' está bloqueado o restringido para esta línea de crédito: '" + line.text("cdetalleli") + "'.");
    }
    throw Refusal(stop(
        sale.at(ownBlockMessage)
            ? "El asociado cuenta con bloqueo de créditos en la línea seleccionada.\nFavor modifique la forma de pago"
            : "La Linea de Crédito Seleccionada se encuentra Bloqueada para este Asociado"));
}

/// Whether on that day the associate has the months of membership that the line asks for.
bool met_califica(const SaleToPay& sale, const CreditLine& line, QDate day) {
    const qint64 required = line.integer("nmesantigu");
    // A requirement of 0 or less passes without reading the associate. An invalid entry date
    // counts as 0 days, so a positive requirement then fails.
    return required <= 0 || associateColumn(sale, "dfechainga").date().daysTo(day) / daysPerMonth >= required;
}

void checkRestriction(const SaleToPay& sale, const CreditLine& line) {
    const Table restrictions = sale.session.db.query("select ctipoconge, dfechlimit from crrestricc" +
                                                     where(equal(associateOnLine(sale, line))));
    // A restriction of type "T" holds through its limit date, that day included, and without end
    // if it has no valid date; other types hold whatever their date.
    const bool restricted = std::ranges::any_of(restrictions, [&](const Row& row) {
        return row.text("ctipoconge") != "T" || !row.date("dfechlimit").isValid() ||
               row.date("dfechlimit") >= sale.session.workDate();
    });
    refuseIf(
        restricted,
        stop("ESTE USUARIO TIENE RESTRINGIDO LOS CREDITOS PARA ESTA LINEA\nPOR FAVOR VERIFIQUE.", "ccodigolin.valid"),
        "ccodigolin");
}

/// Holds the credit to the available amount. Answers what it was held to, where that is a limit worked out from
/// the associate's loans, so that the posting can hold it again to what other registers leave.
std::optional<HeldCredit> checkAvailableAmount(const SaleToPay& sale, const CreditLine& line, Decimal amount,
                                               const AvailableCredit& credit) {
    if (sale.at(availabilityIgnored))
        return std::nullopt;
    const bool limited = sale.parameters.optional("cvalidispo").yes() && !sale.at(limitedByEmployer);
    // An amount that does not follow from the loans, such as the extra amount, is still compared
    // but not recorded, since later loans would not change it.
    const bool counted = limited && credit.counted != LoansCounted::None;
    const auto held = [&]() -> std::optional<HeldCredit> {
        if (!counted)
            return std::nullopt;
        // The loans summed have to be those that the availability draws on: every line's for a
        // shared amount, one line's for its own.
        const bool everyLine = credit.counted == LoansCounted::EveryLine;
        return HeldCredit{.available = credit.nmontodisp,
                          .owed = owedOnLoans(sale.session.db, sale.cidasociad, line.code(), everyLine),
                          .everyLine = everyLine};
    };
    // An amount equal to the available passes.
    if (amount <= credit.nmontodisp)
        return held();
    const Message excess = stop("El monto del crédito excede el disponible.");
    // Comes before the objection below, so these installations refuse outright even where
    // `comitedisp` would allow an override.
    if (limited && sale.at(strictLimit)) {
        throw Refusal(stop(credit.nmontodisp <= 0 ? "Para poder facturar el monto disponible debe ser mayor a 0"
                                                  : "El monto máximo de los créditos del cliente no debe exceder " +
                                                        credit.nmontodisp.toString(2) + " Por favor Validar."));
    }
    // The extra amount binds even where the parameter does not limit credits: 600 against an extra
    // amount of 500 is refused here.
    refuseIf(credit.prp_cutidispex, excess);
    if (!limited)
        return std::nullopt;
    // If the objection lets the credit through, it is still recorded with the available amount and
    // not with its own.
    objectToCredit(sale.session, excess, sale.parameters.optional("comitedisp").yes());
    return held();
}

/// How many loans the sale's earlier credits will open on the line.
int pendingLoans(const SaleToPay& sale, const CreditLine& line) {
    // Credits charged to an existing loan are left out, as they do not raise the number of loans.
    return int(std::ranges::count_if(sale.lines, [&](const PaymentLine& payment) {
        return payment.nuevo_credito && payment.ccodigolin == line.code();
    }));
}

void checkSalaryBand(const SaleToPay& sale, const CreditLine& line, Decimal amount) {
    Session& session = sale.session;
    const Table band =
        session.db.call("USP_Sel_PorcentajeDisponibleFacturacion_FILTER", {sale.cidasociad, line.code()});
    // No band, or one marked undefined, stops the credit, since the ceiling below starts from the
    // band's salary figure.
    refuseIf(band.empty() || band.front().yes("nodefinido"),
             stop("Estimado usuario: el monto del salario del asociado seleccionado no corresponde a ningún "
                  "rango definido en el mantenimiento de porcentajes de disponible, debe definir el rango para "
                  "continuar."));
    const QDate today = session.clock().date();
    // The range runs from the first of this month up to, but not including, the first of the next,
    // so any time on the last day still counts.
    const QDate month(today.year(), today.month(), 1);
    // A select of scalar subqueries without a table gives one row, so there is a row to
    // dereference even for an associate with no loans.
    const Row held = *session.db.row(
        "select (select sum(ncuotareal) from plenvitran where cidasociad = :id and ccodigolin = :line "
        "and cstatuspla = 'T') as in_transit, (select count(*) from crprestamo where cidasociad = :id "
        "and ccodigolin = :line and nsaldocred > 0 and dfechaform >= :month and dfechaform < :next) as loans",
        {{"id", sale.cidasociad}, {"line", line.code()}, {"month", month}, {"next", month.addMonths(1)}});
    // The month's loans and those that this sale will open count together: with 2 allowed, one
    // existing and one pending already bring the objection.
    if (held.integer("loans") + pendingLoans(sale, line) >= line.integer("nnumcreaut"))
        objectToCredit(session, "El asociado posee más créditos de los que admite la línea.", true);
    const Decimal ceiling = band.front().number("nsalarioas") + held.number("in_transit") - sale.takenOn({line.code()});
    refuseIf(amount >= ceiling, {"El monto de esta factura excede el máximo permitido.\n"
                                 "Puede facturar hasta por un monto de " +
                                     amountText(ceiling) + '.',
                                 Icon::Warning, "Validando Disponible"});
}

/// Holds the credit to the available amount and to the line's limits.
AcceptedCredit valida_disponible(const SaleToPay& sale, Decimal amount, const CreditQuote& quote) {
    // The quote must have a line; the caller refuses a missing one beforehand.
    const CreditLine& line = *quote.line();
    AcceptedCredit accepted{.held = checkAvailableAmount(sale, line, amount, quote.available())};
    // These installations skip `checkLineLimits` altogether, so the credit is marked as opening a
    // loan each time.
    if (sale.at(limitedBySalaryBand)) {
        checkSalaryBand(sale, line, amount);
        accepted.opensLoan = true;
        return accepted;
    }
    // The sale's own earlier credits are passed along because they are not among the stored loans
    // yet.
    accepted.opensLoan = checkLineLimits(sale.session, {.associate = sale.cidasociad,
                                                        .line = line.code(),
                                                        .total = amount,
                                                        .mayOverride = sale.parameters.optional("comitedisp").yes(),
                                                        .pendingLoans = pendingLoans(sale, line),
                                                        .pendingAmount = sale.takenOn({line.code()})})
                             .nuevo_credito;
    return accepted;
}

/// The largest instalment that the associate may take on, where the installation and the line set one.
std::optional<Decimal> paymentCapacity(const SaleToPay& sale, const CreditLine& line) {
    Session& session = sale.session;
    if (sale.at(capacityChecked) && line.yes("ccappagfac"))
        return fun_capacpago(session, line.code(), sale.cidasociad);
    // The column is looked up in the catalogue before the query that names it, which would fail on
    // a database without it.
    if (!sale.at(specialCapacityFactor) || !line.yes("ccapacpago") ||
        !session.catalogue.fnc_existecampotabla("asparamete", "ccapacespe") ||
        !session.db.has("asparamete", {{"ccapacespe", "S"}}))
        return std::nullopt;
    const QString routine = "USP_Gen_GenerarCapacPagoFactorEspecial_Filter";
    // Without the special routine the ordinary capacity is used. An empty answer from the routine,
    // by contrast, counts as 0 and so refuses the credit.
    if (!session.catalogue.fnc_existeusp(routine))
        return fun_capacpago(session, line.code(), sale.cidasociad);
    const Table answer = session.db.call(routine, {sale.cidasociad, line.code()});
    return answer.empty() ? 0 : answer.front().number("ncapacidadpago");
}

/// Refuses an instalment above the associate's payment capacity.
void met_validacapacidadpago(const SaleToPay& sale, const CreditLine& line, Decimal instalment) {
    const std::optional<Decimal> capacity = paymentCapacity(sale, line);
    // A capacity of 0 or less refuses even an instalment of 0. Otherwise equality passes: an
    // instalment of 50000 fits a capacity of 50000.
    if (capacity && (*capacity <= 0 || *capacity < instalment)) {
        throw Refusal("No tiene capacidad de pago. \nCapacidad Actual de cuota máxima: ¢" + amountText(*capacity),
                      Icon::Information, "Informando");
    }
}

/// Holds a client to the maximum per period.
void met_validamontodispoperiodo(const SaleToPay& sale, Decimal amount) {
    // The routine gets the new amount together with the credits already taken in this sale, so
    // splitting a payment does not slip under the maximum. The text of a refusal is the routine's
    // own.
    const Table answer = sale.session.db.orSay(stop("{error}", "mensaje del sistema"))
                             .call("USP_SEL_Factuacion_ValidacionMontoMaximoCXC",
                                   {sale.cidasociad, (amount + sale.taken("99")).rounded(2), "P"});
    if (!answer.empty() && answer.front().yes("csobrepasa"))
        throw Refusal(answer.front().text("mensaje"), Icon::Warning, "Validando disponible maximo por periodo");
}

} // namespace

/// At a ticket register: the fields, one credit per ticket, and the line's own rules.
AcceptedCredit checkTicketRegisterCredit(const SaleToPay& sale, const PaymentDraft& draft, const CreditQuote& quote) {
    refuseIf(draft.nmontoapli <= 0, stop("El monto debe ser mayor a cero"), "nmtoamorti");
    refuseIf(draft.nnumepagos <= 0, stop("El número de pagos debe ser mayor a cero"), "nnumepagos");
    refuseIf(!quote.line() || draft.ccodigolin.isEmpty(), stop("Es necesario seleccionar la línea de crédito"),
             "ccodigolin");
    // A second credit is refused here whatever its line.
    refuseIf(sale.hasPayment("99"), stop("Solo puede incluir un crédito por factura"), "ccodformpa");
    // With the parameter off, the verdict gets no available amount and nothing is recorded for the
    // posting.
    const bool held = sale.parameters.optional("cvalidispo").yes();
    const Decimal available = quote.available().nmontodisp;
    const TicketCreditVerdict verdict =
        checkTicketCredit(sale.session.db, {sale.cidasociad, draft.ccodigolin, draft.nmontoapli,
                                            held ? std::optional(available) : std::nullopt});
    AcceptedCredit accepted{.opensLoan = verdict.nuevo_credito};
    if (held)
        accepted.held = HeldCredit{.available = available,
                                   .owed = owedOnLoans(sale.session.db, sale.cidasociad, draft.ccodigolin, false)};
    return accepted;
}

AcceptedCredit checkAssociateCredit(const SaleToPay& sale, const PaymentDraft& draft, const CreditQuote& quote) {
    // Comes before everything else, because the queries that follow look up the associate by id.
    if (!sale.hasCustomer())
        throw CustomerMissing(stop("Debe seleccionar el cliente para realizar el crédito"));
    if (sale.forTickets())
        return checkTicketRegisterCredit(sale, draft, quote);
    // Does not depend on the draft, so it is raised even before the amount or the line has been
    // filled in.
    checkEmployerMaximum(quote.available().exceeded);
    // A missing line only skips the line's checks here; it is refused after the amount and the
    // instalments, so the cashier is told of those first.
    const bool chosen = quote.line() && !draft.ccodigolin.isEmpty();
    if (chosen) {
        met_validarbloqueo(sale, *quote.line());
        refuseIf(sale.at(membershipRequired) && !met_califica(sale, *quote.line(), sale.session.workDate()),
                 stop("El asociado no cumple el tiempo mínimo de afiliación.", "Control"));
    }
    refuseIf(draft.nmontoapli <= 0, stop("El monto debe ser mayor a cero"), "nmtoamorti");
    refuseIf(draft.nnumepagos <= 0, stop("El número de pagos debe ser mayor a cero"), "nnumepagos");
    refuseIf(!chosen, stop("Es necesario seleccionar la línea de crédito"), "ccodigolin");

    // May be dereferenced only after the refusal of a missing line above.
    const CreditLine& line = *quote.line();
    checkOneCreditPerSale(sale);
    checkRestriction(sale, line);
    // The answer is kept until the last checks pass, as seniority or payment capacity may still
    // refuse the credit.
    const AcceptedCredit accepted = valida_disponible(sale, draft.nmontoapli, quote);
    if (sale.at(seniorityByParameter) && sale.parameters.optional("cvalafilia").yes()) {
        // Measured on the server's date, unlike the membership check above, which uses the working
        // date.
        refuseIf(!met_califica(sale, line, serverNow(sale.session).date()),
                 stop("El asociado no cumple con la antigüedad necesaria, favor verificar", "Validando..."));
    }
    met_validacapacidadpago(sale, line, draft.ncuotapres);
    return accepted;
}

// On lines marked "N" at least one instalment must remain after the grace ones: with 12
// instalments, 11 of grace fit and 12 do not. Other lines take any number.
bool graceFits(const PaymentDraft& draft, const CreditLine& line) {
    return line.text("crestapega") != "N" || draft.cuotagracia < draft.nnumepagos;
}

void checkCustomerLimit(const SaleToPay& sale) {
    if (!sale.at(strictLimit))
        return;
    // The client's maximum less the open receivables. `coalesce` turns the sum into 0 for a client
    // who owes nothing; a null sum would make the whole difference null.
    const Decimal available =
        sale.session.db.orSay(stop("No fue posible obtener el disponible."))
            .value("select c.nmtomaximo - coalesce((select sum(r.nsaldoactu) from cccreditos r "
                   "where r.cidcliente = c.cidcliente and r.nsaldoactu > 0), 0) from ccclientes c "
                   "where c.cidcliente = :id",
                   {{"id", sale.cidasociad}})
            .number();
    // The whole sale is compared, not only the part on credit, and a total equal to the available
    // is refused: with a maximum of 1000 and 400 owed, 600 fails and 599 passes.
    refuseIf(available <= sale.total(),
             stop("El monto de la factura no puede superar el disponible: " + amountText(available) +
                  " \nPor favor elimine productos de la factura para poder continuar \n"
                  "o seleccione otra forma de pago"));
}

void checkCustomerStanding(const SaleToPay& sale, const PaymentDraft& draft) {
    if (sale.at(frequentCustomersPayCash) && sale.session.db.has("fafrecucli", {{"ccedulacli", sale.cidasociad}})) {
        throw PaymentsBarred("No se puede generar ninguna factura con forma de pago cuenta por cobrar siendo un "
                             "cliente frecuente.",
                             Icon::Information);
    }
    // The routine is asked only for a client whose request says that there is a maximum per
    // period.
    if (sale.at(maximumPerPeriod) && sale.forClient() && sale.prp_controlmaximo)
        met_validamontodispoperiodo(sale, draft.nmontoapli);
}

} // namespace nivar
