/*
 * Supplies the searches, checks and reads behind the upkeep of ticket registers and their
 * parameters. The checks throw a refusal that names the field at fault where there is one, and a
 * caller runs them before it writes or deletes. The user search and the cashier check apply the
 * same conditions, so a user picked from the list passes the check while still active.
 */
#include "tickets/ticket_registers.h"
#include "core/session_core.h"

namespace nivar::tickets {
namespace {

const char* const codeMissing = "Debe incluir el código de la caja";

} // namespace

Lookup ticketRegisterLookup() {
    return {.title = "Buscar cajas",
            .source = "fpcajas",
            .columns = {{"ccodigocaj", "Código", 120}, {"cnombrecaj", "Descripción", 350}}};
}

// The join leaves out registers that have no parameter row, unlike the search above, which offers
// them all.
Lookup ticketRegisterParametersLookup() {
    return {.title = "Buscar cajas",
            .source = "fpparacaja join fpcajas using (ccodigocaj)",
            .columns = {{"ccodigocaj", "Código de la caja", 120}, {"cnombrecaj", "Nombre de la caja", 350}}};
}

Lookup ticketUserLookup() {
    return {.title = "Buscar usuarios",
            .source = "geadminusu",
            .columns = {{"ccodigousu", "ID Usuario", 120}, {"cnomusuari", "Nombre del Usuario", 350}},
            .filter = "cstatususu = 'A' and cesungrupo = 'N'"};
}

std::optional<QString> activeUser(Session& session, const QString& ccodigousu) {
    // A blank code is nobody's, so it is answered without a query.
    if (ccodigousu.trimmed().isEmpty())
        return std::nullopt;
    const Value name = session.db.orSay({"{error}", Icon::Stop})
                           .value("select cnomusuari from geadminusu where ccodigousu = :user and cstatususu = 'A' "
                                  "and cesungrupo = 'N'",
                                  {{"user", ccodigousu.trimmed()}});
    return name.isNull() ? std::nullopt : std::optional(name.text());
}

void checkTicketRegister(Session& session, bool isNew, const Row& ticketRegister) {
    // The code is checked by its number, so "0" is refused as well; an existing register is not
    // asked again.
    refuseIf(isNew && ticketRegister.number("ccodigocaj") == 0, codeMissing, "ccodigocaj");
    refuseIf(ticketRegister["cnombrecaj"].isEmpty(), "Debe incluir el nombre de la caja", "cnombrecaj");
    refuseIf(!activeUser(session, ticketRegister.text("ccodigousu")), "El cajero es incorrecto", "ccodigousu");
}

void refuseIfTicketRegisterInUse(Session& session, const QString& ccodigocaj) {
    const Values code{{"ccodigocaj", ccodigocaj}};
    // Any one of the three tables is enough to keep the register, and all are matched by its code.
    const bool used =
        session.db.has("fpdocument", code) || session.db.has("fpsaldocaj", code) || session.db.has("fphsaldoca", code);
    refuseIf(used, QString("No se puede eliminar la caja ") + "ya que existen facturas relacionadas");
}

Table localCurrency(Session& session) {
    const Table currency = session.db.orSay({"{error}", Icon::Stop})
                               .query("select m.cdescmoned, m.ccodmoneda from coparametr p join comoneda m on "
                                      "m.ccodmoneda = p.cmonelocal order by m.ccodmoneda");
    // The result is empty both when the accounting parameters have no row and when their local
    // currency is not among the currencies, since the join needs both.
    refuseIf(currency.empty(), {"No está definida la moneda local en parámetros contables", Icon::Stop});
    return currency;
}

void checkTicketRegisterParameters(const Row& parameters) {
    refuseIf(parameters["ccodigocaj"].isEmpty(), "Debe seleccionar una caja", "ccodigocaj");
}

} // namespace nivar::tickets
