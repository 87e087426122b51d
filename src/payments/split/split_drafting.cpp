// How PaymentSplit prepares each page, and what follows from the values entered on it.

#include "base/texts.h"
#include "core/errors.h"
#include "payments/split/payment_lists.h"
#include "payments/split/payment_split.h"
#include "registers/register_quirks.h"

namespace nivar {
namespace {

NIVAR_QUIRK(clientsOwnFrequency, "E048");
NIVAR_QUIRK(orderNamesCreditLine, "0010");

const char* const unreadableParameters = "Inconsistencia al seleccionar parámetros de facturación";

/// Puts the default account of a payment form in the draft.
void met_cuenxdefec(Session& session, const QString& ccodformpa, PaymentDraft& draft) {
    const std::optional<Row> form =
        session.db
            .orSay({"Inconsistencia al cargar los datos de la cuenta por defecto de la forma de pago", Icon::None})
            .row("select cpermimodi, ccuentacon from faformapag where ccodformpa = :form", {{"form", ccodformpa}});
    draft.ccuentacon = form ? form->text("ccuentacon").trimmed() : QString();
    draft.accountMayChange = !form || form->text("cpermimodi") != "N";
    const QString failure = ccodformpa == "95"
                                ? "Se produjo una inconsistencia al cargar la descripcion de la cuenta contable"
                                : "Inconsistencias al cargar la descripcion de la cuenta contable";
    draft.cdescripci =
        session.db.orSay(stop(failure))
            .value("select cdescripci from cocatalogo where ccuentacon = :account", {{"account", draft.ccuentacon}})
            .text();
}

} // namespace

void PaymentSplit::choose(const QString& ccodformpa, ChosenBy chooser) {
    draft = {.ccodformpa = ccodformpa};
    credit_.forget();
    emptied_ = false;
    rule_.reset();
    if (ccodformpa.isEmpty() || sale_.due() <= 0)
        return;
    const PaymentRule rule = paymentRule(session_, ccodformpa, sale_.ctipoclien);
    if (rule.checks == PaymentChecks::Forbidden) {
        session_.user.inform("No puede utilizar esta forma de pago");
        return chooseFirst();
    }
    rule_ = rule;
    draft.nmontoapli = sale_.due();
    switch (rule.page) {
    case PaymentPage::Cash:
        return prepareCash(chooser);
    case PaymentPage::Credit:
        return prepareCredit(chooser);
    case PaymentPage::Products:
        return prepareProducts();
    case PaymentPage::Receivable:
        return prepareReceivable();
    case PaymentPage::Account:
        return prepareAccount(chooser);
    case PaymentPage::CostCentre:
        return prepareCostCentre();
    case PaymentPage::Supplier:
        draft.nmontoapli = 0;
        return;
    case PaymentPage::ClientBalance:
        draft.nmntsalcxp = cargar_saldo_cxp(sale_);
        return;
    }
}

void PaymentSplit::chooseFirst() {
    if (const QString first = firstOf(forms_); first != draft.ccodformpa)
        choose(first);
}

void PaymentSplit::resume() {
    if (emptied_)
        choose(QString(draft.ccodformpa));
}

void PaymentSplit::prepareCash(ChosenBy chooser) {
    draft.nmontoreci = sale_.due();
    if (rule_->checks != PaymentChecks::Cheque && rule_->checks != PaymentChecks::Card)
        return;
    draft.banks = cargar_bancos(session_);
    draft.ccodibanca = firstOf(draft.banks);
    bankChosen();
    draft.numberIsFixed = chooser == ChosenBy::Cashier && draft.ccodformpa == "04" && sale_.at(numbersCardPayments) &&
                          session_.catalogue.fnc_existecampotabla("faformapag", "nconstarje");
    if (draft.numberIsFixed) {
        const qint64 number = session_.db.value("select nconstarje from faformapag where ccodformpa = '04'").integer();
        draft.cnumdocume = number == 0 ? QString() : QString::number(number);
    }
}

void PaymentSplit::prepareProducts() {
    draft.products =
        rule_->checks == PaymentChecks::Withdrawal ? cargar_producto_parametro(sale_) : cargar_productos(sale_);
    draft.ccoddeducc = firstOf(draft.products);
    productChosen();
}

void PaymentSplit::noteCollections(const QString& failure) {
    if (session_.db.orSay(stop(failure, "Mensaje del Sistema")).value("select cvalidgest from faparametr").yes())
        showCollections();
}

void PaymentSplit::prepareCredit(ChosenBy chooser) {
    // A button panel that names its payment forms never leaves the cashier on this page.
    if (sale_.prp_botonera && !sale_.prp_formpago.isEmpty())
        finished_ = true;
    noteCollections(chooser == ChosenBy::Cashier
                        ? unreadableParameters
                        : "Se produjo una inconsistencia al seleccionar parámetros de facturación");
    const bool byOrder = chooser == ChosenBy::Program && sale_.at(orderNamesCreditLine) && sale_.clineacred &&
                         credit_.lines().find("ccodigolin", *sale_.clineacred);
    draft.ccodigolin = byOrder ? *sale_.clineacred : firstOf(credit_.lines());
    credit_.lineChosen();
}

void PaymentSplit::prepareReceivable() {
    draft.receivableLines = cargar_cxc(sale_);
    draft.cidlinea = firstOf(draft.receivableLines);
    draft.frequencies = cargar_frec(session_);
    draft.cfrecupago = firstOf(draft.frequencies);
    if (sale_.at(clientsOwnFrequency) && sale_.hasCustomer()) {
        draft.cfrecupago =
            session_.db.value("select cfrecupago from ccclientes where cidcliente = :id", {{"id", sale_.cidasociad}})
                .text();
    }
    tolerate(session_, [this] { draft.nsaldoactu = cargar_saldo(sale_); });
    noteCollections(unreadableParameters);
}

void PaymentSplit::prepareAccount(ChosenBy chooser) {
    const bool bonus = rule_->checks == PaymentChecks::Bonus;
    if (bonus && chooser == ChosenBy::Program)
        draft.nmontoapli = std::min(sale_.nmontoboni - sale_.taken("95"), sale_.due());
    met_cuenxdefec(session_, bonus ? "95" : "51", draft);
    if (draft.ccodformpa == "51" && chargesPurchaseOrders(sale_))
        draft.purchaseOrders = openPurchaseOrders(session_);
}

void PaymentSplit::prepareCostCentre() {
    const std::optional<Row> warehouse =
        session_.db.orSay(serverText())
            .row("select ccodctrcos, cdesctrcos from inbodegas where ccodbodega = :code",
                 {{"code", sale_.prp_ccodbodega}});
    if (warehouse) {
        draft.ccodctrcos = warehouse->text("ccodctrcos");
        draft.cdesctrcos = warehouse->text("cdesctrcos");
    }
}

void PaymentSplit::proposeAmount() {
    if (!rule_)
        return;
    if (rule_->page == PaymentPage::Cash) {
        draft.nmontoreci = sale_.due();
    } else if (rule_->checks == PaymentChecks::Deduction) {
        draft.nmontoapli = std::min(draft.nmtoprinci, sale_.due());
    } else if (rule_->page == PaymentPage::Credit && draft.nmontoapli != sale_.due()) {
        draft.nmontoapli = sale_.due();
        credit_.met_calclular_cuota();
    }
}

void PaymentSplit::receivedEntered() {
    draft.nmontoreci = std::max(draft.nmontoreci, Decimal());
    if (draft.nmontoapli.isZero() || draft.nmontoapli > draft.nmontoreci)
        draft.nmontoapli = std::min(draft.nmontoreci, sale_.due());
}

void PaymentSplit::amountEntered() {
    const Decimal due = sale_.due();
    Decimal& amount = draft.nmontoapli;
    const auto lower = [&](Decimal limit, Decimal to, const QString& notice) {
        if (amount > limit) {
            session_.user.notice(notice);
            amount = to;
        }
    };
    const PaymentPage page = rule_.value().page;
    if (page == PaymentPage::Credit) {
        credit_.amountEntered();
    } else if (page == PaymentPage::Cash) {
        lower(due, std::min(draft.nmontoreci, due), "El monto a aplicar no debe ser mayor al monto por cobrar");
        lower(draft.nmontoreci, draft.nmontoreci, "El monto a aplicar no debe ser mayor al recibido");
    } else if (page == PaymentPage::Products) {
        lower(due, std::min(draft.nmtoprinci, due), "El monto a aplicar no puede ser mayor al que hay por cobrar");
        lower(draft.nmtoprinci, draft.nmtoprinci, "El monto a aplicar no debe exceder el saldo actual del producto");
    } else if (page != PaymentPage::Supplier && amount > due) {
        session_.user.tell(amountAboveDue());
        amount = due;
    }
    if (page != PaymentPage::ClientBalance)
        return;
    if (amount > draft.nmntsalcxp)
        session_.user.tell(stop("El monto a aplicar excede el saldo del Cliente.", "Inconsistencia"));
    if (draft.nmntsalcxp.isZero()) {
        chooseFirst();
        throw Refusal(stop("No posee saldo para cancelar la factura", "Inconsistencia")).at("ccodformpa");
    }
}

void PaymentSplit::bankChosen() {
    if (rule_.value().checks != PaymentChecks::Card)
        return;
    draft.ccodtarjet.clear();
    draft.cards = cargar_tarjetas(session_, draft.ccodibanca, draft.ccodformpa);
    draft.ccodtarjet = firstOf(draft.cards);
}

void PaymentSplit::productChosen() {
    const Row* product = draft.products.empty() ? nullptr : draft.products.find("code", draft.ccoddeducc);
    draft.nmtoprinci = product ? product->number("nmtoprinci") : 0;
    if (rule_.value().checks == PaymentChecks::Withdrawal) {
        draft.nmtoprinci -= sale_.taken("97");
        return;
    }
    proposeAmount();
    draft.ccodmovimi.clear();
    draft.movements = product ? cargar_movimientos(session_, product->text("ccoddeducc")) : Table();
    draft.ccodmovimi = firstOf(draft.movements);
}

void PaymentSplit::supplierEntered() {
    const QString code = zeroPadded(std::exchange(draft.ccodprovee, {}), 4);
    draft = {.ccodformpa = draft.ccodformpa};
    if (const std::optional<Row> supplier = supplierToCharge(sale_, code)) {
        draft.ccodprovee = code;
        draft.ccompania = supplier->text("ccompania");
        draft.nsobregiro = supplier->number("nsobregiro");
        draft.nsaldoactu = supplier->number("nsaldoactu");
        draft.nmontoapli = sale_.due();
    }
}

void PaymentSplit::accountEntered() {
    const std::optional<Row> account = session_.db.find("cocatalogo", {{"ccuentacon", draft.ccuentacon}});
    draft.cdescripci = account ? account->text("cdescripci") : QString();
    if (!account) {
        draft.ccuentacon.clear();
        draft.nmontoapli = 0;
    }
}

void PaymentSplit::purchaseOrderChosen() {
    const Row* order = draft.purchaseOrders.find("cnumordenp", draft.numerorden);
    draft.nsaldorden = order ? order->number("nsaldorden") : 0;
    for (const PaymentLine& line : sale_.lines) {
        if (order && line.numerorden == draft.numerorden)
            draft.nsaldorden -= line.nmontoapli;
    }
}

void PaymentSplit::expenseEntered() {
    const QString code = zeroPadded(std::exchange(draft.cconcgasto, {}), 4);
    draft.cdescgasto = draft.ccuentacon = draft.cdescripci = {};
    const std::optional<Row> expense = busca_gasto(session_, code, draft.ccodctrcos);
    if (!expense)
        return session_.user.notice("No existe el gasto seleccionado");
    draft.cconcgasto = code;
    draft.cdescgasto = expense->text("cdescgasto");
    draft.ccuentacon = expense->text("ccuentacon");
    draft.cdescripci = expense->text("cdescripci");
}

} // namespace nivar
