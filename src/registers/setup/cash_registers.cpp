/*
 * Supplies what is needed to set up the shop's registers: look-ups and pick lists, the checks on
 * an edited register, its cash fund and its free or occupied state. The checks report a problem by
 * refusing and write nothing, so a caller runs them before it saves or deletes. Of the two
 * functions that write, only `forceRegisterState` opens a transaction; `setPeriodFund` leaves that
 * to its caller.
 */
#include "registers/setup/cash_registers.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "output/printer_command.h"
#include "registers/setup/lists.h"

namespace nivar::setup {
namespace {

/// The installation that may invoice with the button panel.
NIVAR_QUIRK(hasButtonPanel, "0008");
/// The installation whose layaway registers must name a warehouse.
NIVAR_QUIRK(needsLayawayWarehouse, "E033");

const Message stateFailure{"Error al seleccionar datos", Icon::Stop};

// The new row is filled by position, so the list must have exactly two columns, the description
// first and the code second, as the queries below select them.
Table headedBy(const QString& caption, const QString& code, const Table& list) {
    Table headed(list.columns(), {{caption, code}});
    headed.append(list);
    return headed;
}

// An absent or empty list gives an empty table without the "--Ninguna--" row, so there is then
// nothing to pick.
Table withNone(const std::optional<Table>& list) {
    return list && !list->empty() ? headedBy("--Ninguna--", "", *list) : Table();
}

// Only the parsing matters here, and its result is dropped. The refusal is thrown on with the
// column added, so that it can be traced to the field that caused it.
void checkCommand(const Row& cashRegister, const QString& column) {
    try {
        printerCommand(cashRegister.text(column));
    } catch (Refusal& refusal) {
        throw std::move(refusal).at(column);
    }
}

} // namespace

Lookup cashRegisterLookup() {
    return {.title = "Buscar cajas",
            .source = "facajas",
            .columns = {{"ccodigocaj", "Código", 120}, {"cnombrecaj", "Descripción", 350}}};
}

Lookup cashierLookup() {
    return {.title = "Buscar usuarios",
            .source = "geadminusu",
            .columns = {{"ccodigousu", "ID Usuario", 120}, {"cnomusuari", "Nombre del Usuario", 350}}};
}

// A user whose name is null counts as not found, so `checkCashRegister` refuses him as cashier
// too.
std::optional<QString> buscar_usuario(Session& session, const QString& ccodigousu) {
    const Value name = session.db.orSay({"{error}", Icon::Stop})
                           .value("select cnomusuari from geadminusu where ccodigousu = :user", {{"user", ccodigousu}});
    return name.isNull() ? std::nullopt : std::optional(name.text());
}

bool prp_marcado(Session& session) {
    // Stays false when the read fails before the assignment.
    bool own = false;
    tolerate(session, [&] { own = session.db.value("select cmantipoas from faparametr").yes(); });
    return own;
}

// The columns are looked for only at the installation concerned. `checkCashRegister` relies on
// this test coming first, since it reads both columns from the register.
bool prp_botonera(Session& session) {
    return session.startsAs(hasButtonPanel) &&
           session.catalogue.fnc_existecampostabla("facajas", {"cutiliboto", "cbodproexi"});
}

Table met_cargar_bodegas(Session& session) {
    const auto warehouses = optionalList(session, "select cdesbodega, ccodbodega from inbodegas order by 1");
    if (warehouses && warehouses->empty())
        session.user.tell("No existen bodegas definidas");
    return withNone(warehouses);
}

Table met_cargar_lineascredito(Session& session) {
    return withNone(optionalList(session, "select cdelinea, cidlinea from cclineas order by 1"));
}

// Unlike `withNone`, this keeps the heading row even when there are no warehouses. Its code,
// `noPanelWarehouse`, is one of the two values that `checkCashRegister` refuses when the button
// panel is in use.
Table met_cargabodproexi(Session& session) {
    const auto warehouses = optionalList(session, "select cdesbodega, ccodbodega from inbodegas order by 2",
                                         {"Se produjo una inconsistencia al consultar datos de bodegas.", Icon::Stop});
    return warehouses ? headedBy("**SELECCIONE**", noPanelWarehouse, *warehouses) : Table();
}

void checkCashRegister(Session& session, const Row& cashRegister) {
    refuseIf(cashRegister["cnombrecaj"].isEmpty(), "Debe incluir el nombre de la caja", "cnombrecaj");
    refuseIf(!buscar_usuario(session, cashRegister.text("ccodigousu")), "El cajero es incorrecto", "ccodigousu");
    refuseIf(session.fnc_eselcliente(needsLayawayWarehouse) && cashRegister.yes("cApartado") &&
                 cashRegister["ccodbodega"].isEmpty(),
             "Debe elegir una bodega o quitar el parametro ");
    refuseIf(prp_botonera(session) && cashRegister.yes("cutiliboto") &&
                 isOneOf(cashRegister.text("cbodproexi"), {"", noPanelWarehouse}),
             "Debe incluir la bodega para facturar productos con existencia", "cbodproexi");
    checkCommand(cashRegister, "ccortarpap");
    checkCommand(cashRegister, "cabrircaja");
}

void refuseIfRegisterHasInvoices(Session& session, const QString& ccodigocaj) {
    refuseIf(session.db.has("fadocument", {{"ccodigocaj", ccodigocaj}}),
             "No se puede eliminar la cajas ya que existen facturas relacionadas");
}

// The register may have a row for each currency, and the first by currency code answers for all.
// That fits `setPeriodFund`, which writes one amount to every row of the register. The result is
// empty if the read fails.
std::optional<Decimal> periodFund(Session& session, const QString& ccodigocaj) {
    std::optional<Decimal> fund;
    tolerate(session, [&] {
        fund = session.db.orSay({"{error}", Icon::Stop})
                   .value("select nfondocaj from fasaldocaj where ccodigocaj = :caja order by ccodmoneda",
                          {{"caja", ccodigocaj}})
                   .number();
    });
    return fund;
}

void setPeriodFund(Session& session, const QString& ccodigocaj, const Decimal& fund) {
    session.db.update("fasaldocaj", {{"nfondocaj", fund}}, {{"ccodigocaj", ccodigocaj}});
}

// True means free, "D". An unknown register is refused and not reported as occupied.
bool determinar_estado(Session& session, const QString& ccodigocaj) {
    const auto cashRegister = session.db.orSay(stateFailure).find("facajas", {{"ccodigocaj", ccodigocaj}});
    refuseIf(!cashRegister, stateFailure);
    return same(cashRegister->text("cestadoact"), "D");
}

void forceRegisterState(Session& session, const QString& ccodigocaj, bool free,
                        const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // `cocupsesio` is reset to "N" whichever state is forced. A code that matches no row changes
    // nothing and is refused before the commit.
    const int changed =
        session.db.orSay(stateFailure)
            .update("facajas", {{"cestadoact", free ? "D" : "O"}, {"cocupsesio", "N"}}, {{"ccodigocaj", ccodigocaj}});
    refuseIf(changed == 0, stateFailure);
    transaction.commit();
}

} // namespace nivar::setup
