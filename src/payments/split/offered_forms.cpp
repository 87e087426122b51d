/*
 * Decides which of the payment forms assigned to a register a sale may use. cargar_formapago loads
 * the assigned forms, reads the associate's conditions at most once for the whole list, and keeps
 * the forms that isOffered accepts. There the first rule that returns settles the answer, so the
 * order of the tests matters: a rule moved up or down can change the offer.
 */
#include "base/texts.h"
#include "core/errors.h"
#include "credit/credit_check.h"
#include "payments/payment_forms.h"
#include "payments/payment_quirks.h"
#include "payments/split/payment_lists.h"

namespace nivar {
namespace {

/// Installations that let a sale be charged to an accounting account.
NIVAR_QUIRK(accountPayments, "0344", "0004", "0274", "0049", "0345", "0228", "0341", "0135", "0101", "0126", "0226",
            "0263", "0307", "0220");
NIVAR_QUIRK(bonusPayments, "0033");
/// Installations where form "77" needs a document, and some associate conditions get no credit.
NIVAR_QUIRK(documentedSales, "0336");
NIVAR_QUIRK(associatesPayCash, "E048");
NIVAR_QUIRK(anonymousSalesByCode, "0170");
/// Installations whose offer depends on the associate's conditions.
NIVAR_QUIRK(formsByCondition, "0232");

std::optional<Row> conditionsOf(const SaleToPay& sale) {
    // The read is skipped where no rule would use it. An empty result, also given when the
    // associate has no row, leaves the condition rules unapplied.
    if (!sale.hasCustomer() || !(sale.at(formsByCondition) || sale.at(documentedSales)))
        return std::nullopt;
    return sale.session.db.orSay(stop("Se produjo una inconsistencia al procesar los datos"))
        .row("select ccondasoci, ccondlabor from asmaestras where cidasociad = :id", {{"id", sale.cidasociad}});
}

bool suitsConditions(const QString& form, const Row& associate) {
    const QString labour = associate.text("ccondlabor");
    if (labour == "03" || (labour == "01" && associate.text("ccondasoci") == "01"))
        return true;
    // Labour "02" or "04" leaves forms "01", "03" and "04". Any other case, such as labour "01"
    // with ccondasoci "02", leaves "01" and "99". Passing here is not enough, as the later rules
    // of isOffered still apply.
    return isOneOf(labour, {"02", "04"}) ? isOneOf(form, {"01", "03", "04"}) : isOneOf(form, {"01", "99"});
}

bool inBonusWindow(const SaleToPay& sale) {
    const auto within = [&](const char* from, const char* to) {
        const QDate first = sale.parameters.optional(from).date();
        const QDate today = sale.session.workDate();
        // Both end days count as inside. An invalid QDate sorts before valid ones, so an invalid
        // start must be rejected explicitly, while an invalid end already fails the last
        // comparison.
        return first.isValid() && first <= today && today <= sale.parameters.optional(to).date();
    };
    return within("cperiodop1", "cperiodop2") || within("cperiodop3", "cperiodop4");
}

/// A ticket register offers no deduction product to a non-member or to an associate of condition "02", and no credit to
/// a former associate.
bool ticketRegisterOffers(const SaleToPay& sale, const QString& form) {
    if (form == "98")
        return sale.forAssociate() && sale.ccondasoci.trimmed() != "02";
    return form != "99" || !isOneOf(sale.cestasocio.trimmed(), {"R", "L"});
}

bool isOffered(const SaleToPay& sale, const QString& form, const std::optional<Row>& associate) {
    // The ticket rules replace all those below, so a form such as "51" is offered here without its
    // usual test.
    if (sale.forTickets())
        return ticketRegisterOffers(sale, form);
    if (sale.at(associatesPayCash) && sale.forAssociate())
        return form == "01";
    if (sale.at(formsByCondition) && associate && !suitsConditions(form, *associate))
        return false;
    if (form == "51")
        return sale.at(accountPayments) || chargesPurchaseOrders(sale);
    if (form == "77")
        return !sale.at(documentedSales) || sale.vlcb_validdoc;
    // Cost centre and withdrawal forms are recognised by their configured checks, not by their
    // code. Forms "51" and "77" have returned by now, so their checks play no part.
    const PaymentChecks checks = paymentRule(sale.session, form, sale.ctipoclien).checks;
    if (checks == PaymentChecks::CostCentre)
        return chargesCostCentre(sale);
    if (form == "95")
        return sale.at(bonusPayments) && inBonusWindow(sale);
    if (checks == PaymentChecks::Withdrawal)
        return sale.forAssociate() && sale.hasCustomer() && sale.parameters.optional("cvalidprod").text() != "N";
    if (form == "98")
        return sale.forAssociate();
    if (form == "99" && sale.at(documentedSales) && associate && isOneOf(associate->text("ccondasoci"), {"02", "03"}))
        return false;
    // A form that no rule above has settled is offered by default, except "99", which needs an
    // associate or a client.
    return form != "99" || sale.forAssociate() || sale.forClient();
}

} // namespace

Table cargar_formapago(const SaleToPay& sale) {
    Table assigned = cargar_formapago(sale.session, sale.ccodigocaj, sale.assignments.forms);
    if (sale.at(anonymousSalesByCode) && !sale.hasCustomer())
        assigned = assigned.sorted({"ccodformpa"});
    const std::optional<Row> associate = conditionsOf(sale);
    return assigned.filtered([&](const Row& form) { return isOffered(sale, form.text("ccodformpa"), associate); });
}

bool chargesCostCentre(const SaleToPay& sale) {
    Session& session = sale.session;
    if (sale.prp_ccodbodega.isEmpty() || !session.catalogue.fnc_existecampotabla("asmaestras", "csuprvisor"))
        return false;
    // Starts as false, so a lookup that fails inside tolerate leaves the cost centre form out and
    // the rest of the list still loads.
    bool supervisor = false;
    tolerate(session, [&] {
        supervisor =
            session.db.orSay(serverText()).has("asmaestras", {{"cidasociad", sale.cidasociad}, {"csuprvisor", "S"}});
    });
    return supervisor;
}

bool chargesPurchaseOrders(const SaleToPay& sale) {
    return sale.at(purchaseOrderPayments) && sale.vlcl_clientevark;
}

} // namespace nivar
