/*
 * Settles part of an invoice from a balance that the customer holds in a deduction product: it
 * draws the balance down, records the movement and debits the product's account in the sale's
 * entry.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "sales/posting/sale_posting.h"

namespace nivar {

void actualizar_dehistosoc(SalePosting& sale, const PaymentLine& payment) {
    Session& session = sale.session;
    const QString code = payment.ccodigolin.trimmed();
    // The payment's code joins two keys: "AB12001" means deduction "AB12", number "001". The trim
    // above keeps the positions right.
    const Values product{{"cidasociad", sale.customer()}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}};
    const Decimal amount = payment.nmontoapli.rounded(2);

    const std::optional<Row> balances = drawDeduction(
        session.db.orSay(stop("Se produjo una inconsistencia actualizando el saldo del producto.\n{error}")), product,
        amount);
    // No row means that nothing was drawn. The query below only chooses the message: the customer
    // lacks the product, or its balance does not cover the amount.
    if (!balances) {
        refuseIf(!session.db.has("dededucaso", product),
                 stop("Se produjo una inconsistencia consultando saldos del producto para ésta persona."));
        throw Refusal(stop("Se produjo una inconsistencia actualizando el saldo del producto.\nEl saldo del producto "
                           "no cubre el monto aplicado."));
    }

    const QString type = payment.cdocumento.trimmed();
    // The movement needs the principal and interest that the draw returned, so it can only be
    // built after it.
    const Values movement = deductionMovementRow(session, {.product = product,
                                                           .type = type,
                                                           .number = getcons(session, type, productNumberNotAdvanced),
                                                           .amount = amount,
                                                           .moment = sale.moment,
                                                           .principal = balances->number("nmtoprinci"),
                                                           .interest = balances->number("nmtointere"),
                                                           .entry = sale.posted.entry,
                                                           .receipt = sale.reference()});
    session.db.orSay(stop("Se produjo una inconsistencia actualizando movimiento del producto.\n{error}"))
        .insert("dehistosoc", movement);

    // The account is looked up and required even when the sale has no accounting entry, so a
    // product without one stops the sale either way.
    const std::optional<Row> catalogue = session.db.find("decdeducci", {{"ccoddeducc", code.left(4)}});
    refuseIf(!catalogue, stop("No fue posible obtener la cuenta contable del producto."));
    const QString account = catalogue->text("ccuentacon").trimmed();
    refuseIf(account.isEmpty(), stop("Debe definirse la cuenta contable de la línea de crédito"));
    if (sale.hasEntry())
        sale.entry.debit(account, amount, "Factura No. " + sale.reference()).convertAt(sale.rateFor(account));
}

} // namespace nivar
