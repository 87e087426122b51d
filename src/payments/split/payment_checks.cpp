/*
 * Decides whether the payment in the draft may join the sale, throwing at the first rule that it
 * breaks. validar is the way in: it picks one check by PaymentChecks, and that check reads the
 * draft beside the lines the sale already holds. Both come in as const, so a refused payment can
 * be corrected and tried again. The checks share small rules for document, money and customer, and
 * the order of rules within a check settles which message the cashier meets first. Some also query
 * the database, and the receivable's limit may put a question to the cashier.
 */
#include "base/picture.h"
#include "base/texts.h"
#include "db/dialect.h"
#include "payments/split/payment_draft.h"

namespace nivar {
namespace {

/// Installations that refuse a deduction of nothing.
NIVAR_QUIRK(noEmptyDeductions, "0232");
/// The products whose balances back a withdrawal.
const QStringList withdrawalBacking{"0001", "0002", "0011", "0031"};

Message inconsistency(const QString& text) {
    return stop(text, "Inconsistencia");
}

// Throws its own type rather than a plain Refusal, because PaymentSplit::accept catches
// CustomerMissing to close the dialog and ask for a customer search.
void requireCustomer(const SaleToPay& sale, const QString& text) {
    if (!sale.hasCustomer())
        throw CustomerMissing(stop(text));
}

// Lets zero through. validar runs it after the chosen check, for the sake of checks that do not
// look at the sign themselves.
void refuseNegative(const PaymentDraft& draft) {
    refuseIf(draft.nmontoapli < 0, stop("El monto a aplicar debe ser mayor a cero"), "nmontoapli");
}

// Stops zero alone; a negative amount passes here and is caught by refuseNegative at the end of
// validar.
void requireAmount(const PaymentDraft& draft) {
    refuseIf(draft.nmontoapli.isZero(), stop("El monto a aplicar no puede ser 0", "Mensaje del Sistema"), "nmontoapli");
}

void requireDocument(const SaleToPay& sale, const PaymentDraft& draft) {
    // The ticket registers' dialog words it as it always has.
    refuseIf(draft.cnumdocume.trimmed().isEmpty(),
             stop(sale.forTickets() ? "Es necesario inluir el número de documento"
                                    : "Es necesario incluir el número de documento"),
             "cnumdocume");
}

// Both figures must be above zero, and the one received is looked at first, so a page left blank
// is refused for nmontoreci.
void requireMoney(const PaymentDraft& draft) {
    refuseIf(draft.nmontoreci <= 0, stop("El monto recibido debe ser mayor a cero"), "nmontoreci");
    refuseIf(draft.nmontoapli <= 0, stop("El monto a aplicar debe ser mayor a cero"), "nmontoapli");
}

// A repeat needs the same bank, card type and number under one of the given forms; the same number
// at another bank is accepted. The draft's number is trimmed because draftedLine stores it
// trimmed.
bool repeatsDocument(const SaleToPay& sale, const PaymentDraft& draft, const QStringList& forms) {
    return std::ranges::any_of(sale.lines, [&](const PaymentLine& line) {
        return forms.contains(line.ccodformpa) && same(line.ccodibanca, draft.ccodibanca) &&
               same(line.ccodtarjet, draft.ccodtarjet) && same(line.cdocumento, draft.cnumdocume.trimmed());
    });
}

void checkCash(const SaleToPay& sale, const PaymentDraft& draft) {
    requireMoney(draft);
    refuseIf(sale.hasPayment("01"), stop("Solo puede incluir un pago en efectivo"), "ccodformpa");
}

void checkVoucher(const SaleToPay&, const PaymentDraft& draft) {
    requireMoney(draft);
}

void checkDocument(const SaleToPay& sale, const PaymentDraft& draft) {
    requireDocument(sale, draft);
    requireMoney(draft);
}

// The general document rules go first, so the search for a repeat has a number to compare.
void checkCheque(const SaleToPay& sale, const PaymentDraft& draft) {
    checkDocument(sale, draft);
    refuseIf(repeatsDocument(sale, draft, {"02"}), stop("Ya incluyó un cheque con el número seleccionado"),
             "ccodformpa");
}

void checkCard(const SaleToPay& sale, const PaymentDraft& draft) {
    requireDocument(sale, draft);
    refuseIf(draft.ccodtarjet.isEmpty(), stop("Es necesario incluir el tipo de tarjeta a usar"), "ccodtarjet");
    requireMoney(draft);
    // Affects the wording alone: "03" reads "débito" and any other form that uses this check reads
    // "crédito".
    const QString kind = draft.ccodformpa == "03" ? "débito" : "crédito";
    // Debit and credit are searched together, so a number already paid as "03" is also refused as
    // "04" when bank and card type agree.
    refuseIf(repeatsDocument(sale, draft, {"03", "04"}),
             stop("Ya incluyó un pago con la tarjeta de " + kind + " con el número seleccionado"), "ccodformpa");
}

void checkSupplier(const SaleToPay& sale, const PaymentDraft& draft) {
    refuseIf(sale.hasPayment("05"), stop("Solo se puede aplicar un proveedor por factura."));
    refuseIf(draft.ccodprovee.isEmpty(), inconsistency("Debe seleccionar el proveedor."), "ccodprovee");
    refuseIf(draft.nmontoapli <= 0, inconsistency("El monto a aplicar debe ser mayor a cero."), "nmontoapli");
    // PaymentSplit::check compares with the due amount again for every form; testing it here gives
    // the supplier its own message and marks the field.
    refuseIf(draft.nmontoapli > sale.due(),
             inconsistency("El monto a aplicar debe ser menor o igual al monto por cobrar."), "nmontoapli");
    // The overdraft adds to what is owed to the supplier: a balance of 200 and an overdraft of 500
    // allow 700, while 700.01 is refused.
    const Decimal limit = draft.nsobregiro + draft.nsaldoactu;
    refuseIf(draft.nmontoapli > limit,
             inconsistency("El monto maximo a aplicar debe ser menor o igual a " + amountText(limit)), "nmontoapli");
}

// The whole balance may be used: 100 covers 100. A balance of zero or less is refused even when
// the amount is zero.
void requireProductBalance(const PaymentDraft& draft) {
    refuseIf(draft.nmtoprinci <= 0 || draft.nmtoprinci < draft.nmontoapli,
             "El saldo disponible es menor al monto que desea aplicar");
}

void checkDeduction(const SaleToPay& sale, const PaymentDraft& draft) {
    requireCustomer(sale, "Debe seleccionar el cliente para pagar con productos");
    refuseIf(sale.hasPayment("98"), stop("Solo se puede pagar con un producto por factura"));
    refuseIf(draft.ccoddeducc.isEmpty(), "Debe seleccionar el producto");
    refuseIf(draft.ccodmovimi.isEmpty(), "Debe seleccionar el tipo de movimiento del producto");
    requireProductBalance(draft);
    // Elsewhere a deduction of zero passes, and a negative one is left to refuseNegative.
    refuseIf(sale.at(noEmptyDeductions) && draft.nmontoapli <= 0,
             "El monto a aplicar no puede ser menor o igual a cero. Favor verifique");
}

// Two limits apply: the chosen product must cover the amount, and so must the associate's savings
// once debts are taken off.
void checkWithdrawal(const SaleToPay& sale, const PaymentDraft& draft) {
    requireCustomer(sale, "Debe seleccionar el cliente para pagar con productos");
    // Subqueries without an outer table give exactly one row, so the result can be dereferenced.
    // Savings are summed over the backing products, not just the chosen one, and loans without a
    // positive balance do not count as debt.
    const Row sums = *sale.session.db.row(
        "select (select sum(nmtoprinci) from dededucaso where cidasociad = :id and ccoddeducc in (:products)) as saved, "
        "(select sum(nsaldocred) from crprestamo where cidasociad = :id and nsaldocred > 0) as owed",
        {{"id", sale.cidasociad}, {"products", withdrawalBacking}});
    // Withdrawals already in this sale count as spent. With 1000 saved, 600 owed and 100 taken by
    // an earlier "97" line, 300 is left: 300 passes and 301 is refused.
    const Decimal available = sums.number("saved") - sums.number("owed") - sale.taken("97");
    refuseIf(draft.ccoddeducc.isEmpty(), "Debe seleccionar el producto");
    requireProductBalance(draft);
    refuseIf(available < 0 || available < draft.nmontoapli,
             "El asociado no cuenta con el disponible suficiente para utilizar la forma de pago Retiro de Producto ");
}

/// The database's own limit on a receivable line, where it has one.
void checkReceivableLimit(const SaleToPay& sale, const PaymentDraft& draft) {
    const QString routine = "Usp_Gen_Raziz_ValidaMtoLinCxc_Filter";
    Session& session = sale.session;
    if (!session.catalogue.fnc_existeusp(routine))
        return;
    // The limit is judged on what the whole sale puts on the line: 200 already there and 300 in
    // the draft are sent as 500.
    const Decimal amount = draft.nmontoapli + sale.takenOn({draft.cidlinea});
    const Table answer =
        session.db
            .orSay(stop("No fue posible obtener el disponible del cliente para facturación de cuentas por cobrar."))
            .call(routine, {sale.cidasociad, draft.cidlinea, amount.rounded(2), draft.nplazo, draft.cfrecupago});
    // No row, or a row whose cprodujoin is not yes, means that the routine has no verdict, and the
    // payment goes on.
    if (answer.empty() || !answer.front().yes("cprodujoin"))
        return;
    static const QMap<QString, Icon> icons{{"32", Icon::Question}, {"48", Icon::Warning}, {"64", Icon::Information}};
    const Row& verdict = answer.front();
    // An icon code outside the map falls back to Stop.
    const Message message(verdict.text("cmensajeus"), icons.value(verdict.text("ciconvalue").trimmed(), Icon::Stop));
    refuseIf(!verdict.yes("comitedisp"), message);
    // Even an amount within the limit needs the cashier's consent. Any answer but Yes refuses
    // without a text, since the message has just been shown.
    if (session.user.ask({{message.text + "\n¿Desea continuar?", message.icon}}) != Answer::Yes)
        throw Refusal();
}

void checkReceivable(const SaleToPay& sale, const PaymentDraft& draft) {
    // Comes first because the limit routine is called with the customer's cidasociad.
    requireCustomer(sale, "Debe seleccionar el cliente para crear la cuenta por cobrar");
    checkReceivableLimit(sale, draft);
    checkOneCreditPerSale(sale);
    refuseIf(draft.cidlinea.isEmpty(), inconsistency("Debe seleccionar la línea de la cuenta por cobrar"), "cidlinea");
    refuseIf(draft.cfrecupago.isEmpty(),
             inconsistency("Debe seleccionar la frecuencia de pago de la cuenta por cobrar"), "cfrecupago");
    refuseIf(draft.nplazo <= 0, inconsistency("Debe seleccionar el plazo de la cuenta por cobrar"), "nplazo");
}

// Compares with the draft's balance as it stands, so nmntsalcxp must already be net of the sale's
// other lines, as cargar_saldo_cxp returns it.
void checkClientBalance(const SaleToPay& sale, const PaymentDraft& draft) {
    requireCustomer(sale, "Debe seleccionar el cliente para crear la cuenta por cobrar");
    refuseIf(draft.nmntsalcxp.isZero(), stop("El cliente no cuenta con saldo para facturar", "Mensaje del Sistema"));
    requireAmount(draft);
    refuseIf(draft.nmntsalcxp < draft.nmontoapli, stop("No poseee saldo para cancelar el monto", "Mensaje del Sistema"),
             "nmontoapli");
}

void checkAccount(const SaleToPay&, const PaymentDraft& draft) {
    requireAmount(draft);
    // The order's balance limits the amount only when an order was chosen; otherwise the due
    // amount is the ceiling, in PaymentSplit::check.
    refuseIf(!draft.numerorden.isEmpty() && draft.nmontoapli > draft.nsaldorden,
             stop("El monto a aplicar excede el saldo de la orden de compra."), "nmontoapli");
}

void checkBonus(const SaleToPay& sale, const PaymentDraft& draft) {
    requireAmount(draft);
    refuseIf(draft.ccuentacon.isEmpty(), stop("Debe seleccionar la Cuenta Contable", "Mensaje del Sistema"));
    // Bonus already used in the sale is taken off first: of 100 with 60 used, 40 may still be
    // applied.
    refuseIf(sale.nmontoboni - sale.taken("95") < draft.nmontoapli,
             stop("El monto sobre pasa la cantidad del bono Acomulado"), "nmontoapli");
}

// Centre and account are reported as missing configuration, because the cashier cannot type them;
// the expense type is the one choice made on the page. The amount is left to validar and its
// caller.
void checkCostCentre(const SaleToPay&, const PaymentDraft& draft) {
    refuseIf(draft.ccodctrcos.isEmpty(),
             inconsistency("Es necesario parametrizar la bodega con la forma de pago por Centro de Costo."));
    refuseIf(draft.cconcgasto.isEmpty(), inconsistency("Debe seleccionar el Tipo de Gasto."), "cconcgasto");
    refuseIf(draft.ccuentacon.isEmpty(),
             inconsistency("Es necesario parametrizar el Tipo de Gasto por Centro de Costo."));
}

void refuseForm(const SaleToPay&, const PaymentDraft&) {
    throw Refusal("No puede utilizar esta forma de pago", Icon::Information);
}

} // namespace

void validar(const SaleToPay& sale, const PaymentDraft& draft, PaymentChecks checks) {
    using enum PaymentChecks;
    // PaymentChecks::Credit has no entry, because PaymentSplit::check sends loans to
    // checkAssociateCredit. A new kind needs an entry here, or at() throws std::out_of_range.
    static const std::map<PaymentChecks, void (*)(const SaleToPay&, const PaymentDraft&)> checkOf{
        {Cash, checkCash},
        {Voucher, checkVoucher},
        {Cheque, checkCheque},
        {Card, checkCard},
        {Document, checkDocument},
        {Supplier, checkSupplier},
        {ClientBalance, checkClientBalance},
        {Account, checkAccount},
        {Bonus, checkBonus},
        {CostCentre, checkCostCentre},
        {Withdrawal, checkWithdrawal},
        {Deduction, checkDeduction},
        {Receivable, checkReceivable},
        {Forbidden, refuseForm},
    };
    checkOf.at(checks)(sale, draft);
    // Runs last so that a check's own message about the amount wins over this general one.
    refuseNegative(draft);
}

void checkOneCreditPerSale(const SaleToPay& sale) {
    const QString function = "Fun_Gen_GetcValPagFac";
    // The conditions run from cheap to dear: the first credit of a sale never reaches the
    // database, and the function is called only where the catalogue has it.
    refuseIf(sale.hasPayment("99") && sale.session.catalogue.fnc_existefnc(function) &&
                 sale.session.db.value(dialect::call(function, {})).yes(),
             stop("Solo es permitido incluir un crédito de cuentas por cobrar por factura."), "ccodformpa");
}

} // namespace nivar
