#include "base/texts.h"
#include "db/dialect.h"
#include "payments/payment_forms.h"
#include "sales/posting/receivables.h"
#include "sales/posting/supplier_payables.h"
#include "sales/sales_quirks.h"
#include "voiding/void_steps.h"

namespace nivar {
namespace {

/// Installations that void invoices whose payments were deposited already.
NIVAR_QUIRK(voidsDepositedPayments, "0450", "0483");

const Message tillNotUpdated = stop("No fue posible actualizar el saldo de la caja.");
/// The register's cash, for a void whose payments were deposited already.
constexpr auto registerCashProcedure = "Usp_Sel_Restaurante_GetSaldoEfecCaj_Filter";
const Message deposited = stop("No es posible anular la factura ya que se realizaron depósitos de documentos de pago "
                               "relacionados con esta.");
/// Installations whose restaurant bills may have no payment lines at all.
NIVAR_QUIRK(billsWithoutPayments, "0143");

/// What the reversal reads of a payment line, in every family's tables; a step that reads another column adds it here.
const QString paymentColumns = "ccodformpa, ccodmoneda, cdocumento, ccodigolin, nmontoreci, nmontoapli, cestadoact";

class PaymentReversal {
public:
    explicit PaymentReversal(VoidPosting& posting)
        : posting_(posting), session_(posting.session), invoice_(posting.invoice), family_(*posting.settings.family),
          variant_(*posting.settings.variant) {}

    void reverse() {
        const Table payments =
            session_.db.query(QString("select %1 from %2 where %3 = :invoice order by ccodformpa, cdocumento")
                                  .arg(paymentColumns, paymentsTable(), family_.documentKey),
                              {{"invoice", invoice_.nconsdocum()}});
        if (payments.empty() && variant_.depositsCoveredByCash && session_.fnc_eselcliente(billsWithoutPayments))
            return;
        refuseIf(payments.empty(), stop("No fue posible encontrar las formas de pago de esta factura"));
        if (variant_.depositsCoveredByCash) {
            checkDeposited(payments);
        } else if (!session_.fnc_eselcliente(voidsDepositedPayments)) {
            for (const Row& payment : payments)
                refuseIf(payment.text("cestadoact") != u"N", deposited);
        }
        cash_ = explaining(tillNotUpdated, [&] { return lockedBalances().cash; });
        for (const Row& payment : payments)
            reverseLine(payment, payments);
        if (change_ != Balances{})
            explaining(tillNotUpdated, [&] { changeTill(); });
        session_.db.orSay(stop("No fue posible actualizar el estado de las formas de pago."))
            .run(
                QString("update %1 set cestadoact = 'A' where %2 = :invoice").arg(paymentsTable(), family_.documentKey),
                {{"invoice", invoice_.nconsdocum()}});
    }

private:
    /// The open period's register: the one chosen on the form, where the variant changes that one's balances.
    Till till() const {
        const QString chosen = posting_.request.ccodigocaj;
        return {variant_.historyChangesOpenPeriod && !chosen.isEmpty() ? chosen : invoice_.ccodigocaj(),
                invoice_.header().text("ccodmoneda"), &family_};
    }
    bool onHistoryPeriod() const { return invoice_.history() && !variant_.historyChangesOpenPeriod; }

    /// Deposited lines are voided only while the register's cash covers them, in the first of their currencies; a
    /// sale paid on credit alone has nothing in the register.
    void checkDeposited(const Table& payments) {
        if (payments.size() == 1 && payments[0].text("ccodformpa") == u"99")
            return;
        std::map<QString, Decimal> taken;
        for (const Row& payment : payments)
            if (payment.text("cestadoact") != u"N")
                taken[payment.text("ccodmoneda")] += payment.number("nmontoapli");
        if (taken.empty())
            return;
        refuseIf(!session_.catalogue.fnc_existeusp(registerCashProcedure), deposited);
        const auto& [currency, amount] = *taken.begin();
        const Table answer = session_.db.orSay(stop("No es posible saldo del efectivo de la caja seleccionada."))
                                 .call(registerCashProcedure, {till().ccodigocaj, currency});
        // A routine that answers no row leaves no cash.
        const Value cash = answer.empty() ? Value(0) : answer[0]["nsaldoefec"];
        refuseIf(cash.isNull() || cash.number() < amount,
                 stop("No es posible anular la factura ya que el saldo del efectivo de la caja no cubre el monto de "
                      "la factura."));
    }
    QString paymentsTable() const { return invoice_.history() ? family_.payments.history : family_.payments.live; }
    Sql closing() const {
        return Sql("ccodigocaj = :register and ccodmoneda = :currency and nconscierr = :closing",
                   {{"register", invoice_.ccodigocaj()},
                    {"currency", invoice_.header().text("ccodmoneda")},
                    {"closing", invoice_.header()["nconscierr"]}});
    }
    /// The balances of the period that the void locked before its counters.
    Balances lockedBalances() {
        if (!onHistoryPeriod())
            return fun_abrirsaldocaja(session_, till()).balances;
        const std::optional<Row> row = session_.db.row(dialect::locked(
            Sql("select nsaldoefec, nsaldodocu from " + family_.periods.history + " where ") + closing()));
        return row ? Balances{row->number("nsaldoefec"), row->number("nsaldodocu")} : Balances{};
    }
    void changeTill() {
        if (!onHistoryPeriod()) {
            changeBalances(session_, till(), change_);
            return;
        }
        session_.db.run(Sql("update " + family_.periods.history +
                                " set nsaldoefec = nsaldoefec + :cash, nsaldodocu = nsaldodocu + "
                                ":documents where ",
                            {{"cash", change_.cash}, {"documents", change_.documents}}) +
                        closing());
    }

    /// Whether the variant reverses the form as a document: every form that is no cash, deduction, savings
    /// prepayment, credit or accounting account.
    bool isDocument(const QString& form) const {
        return variant_.otherFormsAreDocuments && !isOneOf(form, {"01", "96", "98", "99", "51"});
    }

    /// The loans of the credit payments get their notes together, where the first of them comes.
    void creditLoans(const Table& payments) {
        if (loansCredited_)
            return;
        loansCredited_ = true;
        std::vector<Row> onLoans;
        for (const Row& payment : payments) {
            if (paymentRule(session_, payment.text("ccodformpa"), invoice_.ctipoclien).account ==
                    PaymentAccount::Loan &&
                !payment.text("cdocumento").trimmed().isEmpty())
                onLoans.push_back(payment);
        }
        notacredvis(posting_, onLoans);
    }

    void reverseLine(const Row& payment, const Table& payments) {
        const QString form = payment.text("ccodformpa");
        const Decimal received = payment.number("nmontoreci");
        const Decimal applied = payment.number("nmontoapli");
        if (isDocument(form)) {
            // A deposited document has left the documents balance: the register's cash gives its amount back.
            if (variant_.depositsCoveredByCash && payment.text("cestadoact") == u"T")
                change_ += Balances{.cash = -applied};
            else
                change_ += Balances{.cash = received - applied, .documents = -received};
            return;
        }
        if (variant_.creditNotes && form == u"99")
            return;
        if (form == u"96") {
            actualizar_dehistosoc_96(posting_, payment);
            return;
        }
        const PaymentRule rule = paymentRule(session_, form, invoice_.ctipoclien);
        Balances effect = -rule.effect(received, applied);
        switch (rule.account) {
        case PaymentAccount::Payable:
            generar_cxp(payment);
            break;
        case PaymentAccount::Receivable: {
            Creditos creditos(session_);
            creditos.nconsdocum = invoice_.nconsdocum();
            creditos.anular_credito(invoice_.customer, payment.text("cdocumento"));
            break;
        }
        case PaymentAccount::FormOrChosen:
            if (session_.fnc_eselcliente(purchaseOrders) && invoice_.customer.startsWith("9999"))
                restorePurchaseOrder();
            break;
        case PaymentAccount::Deduction:
            actualizar_dehistosoc(posting_, payment);
            break;
        case PaymentAccount::Loan:
            if (payment.text("cdocumento").trimmed().isEmpty())
                break;
            if (session_.onOlderSuite())
                notacred50(posting_, payment);
            else
                creditLoans(payments);
            break;
        case PaymentAccount::ClientBalance:
        case PaymentAccount::Bonus:
        case PaymentAccount::Chosen:
        case PaymentAccount::RegisterLessCommission:
        case PaymentAccount::Register:
            break;
        }
        // Cash that the register no longer holds is not taken from it.
        if (form == u"01" && !variant_.cashBelowZero && cash_ + change_.cash < -effect.cash)
            effect.cash = 0;
        change_ += effect;
    }

    /// `generar_cxp`: the supplier gets back as a new payable what the invoice charged to the supplier.
    void generar_cxp(const Row& payment) {
        const QString supplier = payment.text("ccodigolin").trimmed();
        const QString number = "AN" + QuitaCero(invoice_.cnumdocume());
        raisePayable(
            session_, session_.db.orSay(stop("{error}")),
            {.ccodprovee = supplier,
             .cnumdocume = number,
             .ccodmoneda = invoice_.header().text("ccodmoneda"),
             .cnotadocum = "Documento creado por concepto de Anulación de Factura " + QuitaCero(invoice_.cnumdocume()),
             .entry = posting_.voided.entry,
             .nmontotota = payment.number("nmontoapli").rounded(2)});
    }

    /// The purchase order that the invoice was charged to gets its balance back.
    void restorePurchaseOrder() {
        const std::optional<Row> link =
            session_.db.orSay(stop("No fue posible obtener la orden asignada a la factura."))
                .row("select cnumordenp, nmontofact from cpordfactu where cnumfactur = :invoice order by cnumordenp",
                     {{"invoice", invoice_.cnumdocume()}});
        if (!link || link->text("cnumordenp").isEmpty())
            return;
        const QString order = link->text("cnumordenp");
        session_.db.orSay(stop("No fue posible actualizar el saldo de la orden."))
            .increase("cpregistpo", {{"nsaldorden", link->number("nmontofact")}}, {{"cnumordenp", order}});
        session_.db.orSay(stop("No fue posible eliminar la orden ligada a la factura."))
            .remove("cpordfactu", {{"cnumfactur", invoice_.cnumdocume()}, {"cnumordenp", order}});
    }

    VoidPosting& posting_;
    Session& session_;
    const InvoiceToVoid& invoice_;
    const RegisterFamily& family_;
    const VoidVariant& variant_;
    Decimal cash_;
    Balances change_;
    bool loansCredited_ = false;
};

} // namespace

void actualizar_formapago(VoidPosting& posting) {
    PaymentReversal(posting).reverse();
}

} // namespace nivar
