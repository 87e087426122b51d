/*
 * Seeds the payment forms, classifies the card ones and keeps their default values through stored
 * procedures. The codes tie these together: the seeded 03 and 04 are the ones that decide whether
 * cards are listed and of which kind. The defaults depend on a procedure that not every database
 * has, so `prp_cvaldefpag` should be asked before they are read.
 */
#include "registers/setup/payment_forms.h"

#include "core/session_core.h"
#include "db/dialect.h"
#include "registers/setup/lists.h"

namespace nivar::setup {
namespace {

const char* const readDefaults = "Usp_Sel_Raziz_GetValDefecPago_Filter";
const char* const debitCard = "03";
const char* const creditCard = "04";

} // namespace

void seedPaymentForms(Session& session) {
    // One existing row is enough to skip the seeding, so a partly filled table is not completed.
    if (session.db.has("faformapag", {}))
        return;
    // Only cash starts with `cutilcajas` and `cformefect` on.
    const Table standard({"ccodformpa", "cdetformpa", "cdetacorto", "cutilcajas", "cformefect"},
                         {{"01", "Efectivo", "Efectivo", "S", "S"},
                          {"02", "Cheque", "Cheque", "N", "N"},
                          {"03", "Tarjeta de Débito", "Tarjeta Débito", "N", "N"},
                          {"04", "Tarjeta de Crédito", "Tarjeta Crédito", "N", "N"},
                          {"05", "Cuenta por Pagar", "Proveedor", "N", "N"},
                          {"98", "Ahorros", "Ahorros", "N", "N"},
                          {"99", "Cuenta por Cobrar", "Crédito", "N", "N"}});
    std::vector<Values> rows;
    for (const Row& paymentForm : standard)
        rows.push_back(paymentForm.values());
    // All the rows travel in one statement, so a failure cannot leave some of them behind.
    session.db.run(dialect::unlessPresent(insertion("faformapag", rows)));
}

Lookup paymentFormLookup() {
    return {.title = "Buscar Forma de Pago",
            .source = "faformapag",
            .columns = {{"ccodformpa", "Código", 120}, {"cdetformpa", "Descripción", 350}}};
}

bool isCardPaymentForm(const QString& ccodformpa) {
    return ccodformpa == debitCard || ccodformpa == creditCard;
}

bool prp_cvaldefpag(Session& session) {
    return session.catalogue.fnc_existeusp(readDefaults);
}

std::optional<PaymentFormDefaults> paymentFormDefaults(Session& session, const QString& ccodformpa) {
    const Table found = session.db.call(readDefaults, {ccodformpa});
    // No row means that the payment form has no defaults yet, which is not an error.
    if (found.empty())
        return std::nullopt;
    const Row& row = found.front();
    return PaymentFormDefaults{row.number("nconsecuti"), row.text("ccodibanca"), row.text("ccodtarjet"),
                               row.number("nmontoreci")};
}

void storePaymentFormDefaults(Session& session, const Row& paymentForm, const PaymentFormDefaults& defaults) {
    const Table answer =
        session.db
            .orSay("Se produjo una inconsistencia al ejecutar la actualización de los valores por defecto de la "
                   "forma de pago.")
            .call("Usp_Gen_Raziz_ActuaValDefPago_Filter",
                  {paymentForm["ccodformpa"], defaults.nconsecuti, defaults.ccodibanca.trimmed(),
                   defaults.ccodtarjet.trimmed(), defaults.nmontoreci, paymentForm.yes("cformefect") ? "E" : "D"});
    // The procedure can also fail without a database error, by answering a row with `cprodujoin`
    // on. An empty answer counts as success.
    if (!answer.empty() && answer.front().yes("cprodujoin"))
        throw Refusal(answer.front().text("cmensajeus"));
}

std::optional<Table> activeBankList(Session& session) {
    return optionalList(session, "select cnombbanca, ccodibanca from cainstbanc where cbanactivo = 'S' order by 1");
}

std::optional<Table> bankCardList(Session& session, const QString& ccodformpa, const QString& ccodibanca) {
    // An empty table, not an empty optional, since that would stand for a failed read. No query is
    // run.
    if (!isCardPaymentForm(ccodformpa))
        return Table();
    // Code 04 selects cards of type CR; 03, the only other code that gets this far, selects DB.
    const Sql ofBank = equal({{"ccodibanca", ccodibanca}, {"ctipotarje", ccodformpa == creditCard ? "CR" : "DB"}});
    return optionalList(session, "select cnombtarje, ccodtarjet from catarjetas" + where(ofBank) + " order by 1",
                        "No fue posible obtener las tarjetas definidas en el sistema");
}

} // namespace nivar::setup
