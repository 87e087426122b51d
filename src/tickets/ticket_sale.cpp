/*
 * Gathers what a ticket register needs before it can sell, finds the buyer, and totals and checks
 * a ticket under entry. startTicketSale reads currency, open period, register parameters and
 * ticket parameters in that order and refuses at the first that is missing. Totals, cost and
 * document type are not stored but worked out from the draft's days and payments at each call.
 * validar sets those figures against a period its caller has read beforehand.
 */
#include "tickets/ticket_sale.h"

#include "core/currencies.h"
#include "core/session_core.h"

namespace nivar::tickets {
namespace {

/// The installation whose newer ticket sale and void take over once its database is ready for them.
NIVAR_QUIRK(newerTicketForms, "0379");
/// The installation whose newer ticket sale and void take over whatever its database holds.
NIVAR_QUIRK(alwaysNewerTicketForms, "0400");

} // namespace

bool newerTicketFormsTakeOver(Session& session) {
    if (session.startsAs(alwaysNewerTicketForms))
        return true;
    const std::pair<const char*, const char*> columns[]{{"fprutas", "cmanejasub"},    {"fpparametr", "nmaxrutxas"},
                                                        {"fpparametr", "nmaxtiqsub"}, {"fpdetadocu", "ncantiquet"},
                                                        {"fpdetadocu", "cidentruta"}, {"fpdetadocu", "cidempresa"},
                                                        {"fpdetadocu", "npreciouni"}, {"fpdetadocu", "ncostounit"}};
    // The quirk is tested first, so the catalogue is not asked at other installations. A single
    // missing column keeps the older forms in use.
    return session.startsAs(newerTicketForms) && std::ranges::all_of(columns, [&](const auto& column) {
               return session.catalogue.fnc_existecampotabla(column.first, column.second);
           });
}

Lookup registerTicketLookup(const QString& ccodigocaj) {
    return {.title = "Buscar facturas",
            .source = "fpdocument",
            .columns = {{"cnumdocume", "No. Pasaje", 100},
                        {"ccodigocaj", "Caja", 60},
                        {"cnombrecli", "Nombre del Cliente", 220},
                        {"cidasociad", "ID del Cliente", 105},
                        {"dfechacrea", "Fecha", 65}},
            .filter = Sql("ccodigocaj = :caja", {{"caja", ccodigocaj}}),
            .initialOrder = 1};
}

TicketSale startTicketSale(Session& session, const OfferedRegister& signedOn) {
    TicketSale sale{.ccodigocaj = signedOn.code.trimmed(), .cnombrecaj = signedOn.name};
    sale.ccodmoneda = getmoneda(session);
    refuseIf(sale.ccodmoneda.isEmpty(), Message());
    // Called here for its refusal and its effect of opening the period; the returned period is
    // dropped. The register code and currency must already be set, because till() is built from
    // them.
    cargar_saldo(session, sale);
    const std::optional<Row> ofRegister =
        session.db.orSay("No fue posible cargar los parametros de la caja")
            .row("select ccuentacon, creimprime from fpparacaja where ccodigocaj = :caja", {{"caja", sale.ccodigocaj}});
    refuseIf(!ofRegister, "No fue posible cargar los parametros de la caja");
    sale.ccuentacon = ofRegister->text("ccuentacon");
    sale.creimprime = ofRegister->yes("creimprime");
    // The order by settles which row comes first should the table hold several.
    const std::optional<Row> parameters =
        session.db.orSay("No fue posible cargar los parametros de facturación")
            .row("select ctipasient, cvalidispo, cimptiquet from fpparametr order by nnumdocume");
    refuseIf(!parameters, "No fue posible cargar los parametros de facturación");
    sale.ctipasient = parameters->text("ctipasient");
    refuseIf(sale.ctipasient.isEmpty(), "No está definido el tipo de asiento de facturación de pasajes");
    sale.cvalidispo = parameters->yes("cvalidispo");
    sale.cimptiquet = parameters->yes("cimptiquet");
    return sale;
}

RegisterPeriod cargar_saldo(Session& session, const TicketSale& sale) {
    return explaining(stop("{error}\nNo fue posible obtener el saldo de la caja"),
                      [&] { return fun_abrirsaldocaja(session, sale.till()); });
}

// The type asked for is the type returned: a former associate found under "C" stays "C" and so
// pays the non-member price.
std::optional<TicketCustomer> cargar_cliente(Session& session, const QString& ctipoclien, const QString& id) {
    const Bindings code{{"id", id.trimmed()}};
    const QString associate = "select cnombrecom as cnombrecli, ctipoplani, ccondasoci, cestasocio from asmaestras "
                              "where cidasociad = :id";
    std::optional<Row> found;
    if (ctipoclien == "A") {
        found = session.db.row(associate, code);
    } else {
        // The empty literals give this row the same columns as the associate query, so the code
        // below can read either one.
        found = session.db.row("select cdecliente as cnombrecli, '' as ctipoplani, '' as ccondasoci, "
                               "'' as cestasocio from fpclientes where cidcliente = :id",
                               code);
        // A former associate buys as a non-member.
        if (!found)
            found = session.db.row(associate + " and cestasocio in ('R', 'L')", code);
    }
    if (!found || found->text("cnombrecli").isEmpty())
        return std::nullopt;
    return TicketCustomer{.ctipoclien = ctipoclien,
                          .cidasociad = id.trimmed(),
                          .cnombrecli = found->text("cnombrecli").trimmed(),
                          .cestasocio = found->text("cestasocio"),
                          .ccondasoci = found->text("ccondasoci"),
                          .cfrecupago = found->text("ctipoplani")};
}

// With a trip at 500, a day with both trips and a day with one give 1000 + 500 = 1500.
Decimal TicketDraft::total() const {
    Decimal sum;
    for (const TicketDay& day : days)
        sum += dayPrice(day);
    return sum;
}

Decimal TicketDraft::cost() const {
    Decimal sum;
    for (const TicketDay& day : days)
        sum += dayCost(day);
    return sum;
}

// One line of form "99" is enough: a ticket paid partly in cash and partly on credit is still
// "CR".
QString TicketDraft::ctipdocume() const {
    const bool credit = std::ranges::any_of(payments, [](const PaymentLine& line) { return line.ccodformpa == "99"; });
    return credit ? "CR" : "CO";
}

void validar(const TicketDraft& draft, const RegisterPeriod& period) {
    const Decimal total = draft.total();
    const PaidTotals paid = draft.paid();
    refuseIf(total.isZero() || draft.days.empty(), stop("No se ha incluido ningún producto en la factura"));
    refuseIf(draft.customer.cnombrecli.trimmed().isEmpty(), stop("No se ha definido el nombre del cliente"));
    // Change is paid out of the drawer, so change of 500 against a cash balance of 300 is refused.
    refuseIf(period.balances.cash < paid.change(), stop("El monto del vuelto excede el saldo en efectivo"));
    // Together with the next check this demands an exact match: for a total of 1500, 1600 applied
    // is refused here, 1400 is refused below, and 1500 passes.
    refuseIf(total < paid.applied, stop("El monto pagado excede el monto a cobrar"));
    refuseIf(total > paid.applied, stop("No se ha incluido el pago de la factura"));
}

} // namespace nivar::tickets
