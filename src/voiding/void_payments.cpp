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

class PaymentReversal {
public:
    explicit PaymentReversal(VoidPosting& posting)
        : posting_(posting), session_(posting.session), invoice_(posting.invoice), family_(*posting.settings.family) {}

    void reverse() {
        const Table payments =
            session_.db.query(QString("select * from %1 where %2 = :invoice order by ccodformpa, cdocumento")
                                  .arg(paymentsTable(), family_.documentKey),
                              {{"invoice", invoice_.nconsdocum()}});
        refuseIf(payments.empty(), stop("No fue posible encontrar las formas de pago de esta factura"));
        if (!session_.fnc_eselcliente(voidsDepositedPayments)) {
            for (const Row& payment : payments)
                refuseIf(payment.text("cestadoact") != u"N",
                         stop("No es posible anular la factura ya que se realizaron depósitos de documentos de pago "
                              "relacionados con esta."));
        }
        cash_ = explaining(tillNotUpdated, [&] { return lockedBalances().cash; });
        for (const Row& payment : payments)
            reverseLine(payment);
        if (change_ != Balances{})
            explaining(tillNotUpdated, [&] { changeTill(); });
        session_.db.orSay(stop("No fue posible actualizar el estado de las formas de pago."))
            .run(
                QString("update %1 set cestadoact = 'A' where %2 = :invoice").arg(paymentsTable(), family_.documentKey),
                {{"invoice", invoice_.nconsdocum()}});
    }

private:
    Till till() const { return {invoice_.ccodigocaj(), invoice_.header().text("ccodmoneda"), &family_}; }
    QString paymentsTable() const { return invoice_.history() ? family_.payments.history : family_.payments.live; }
    Sql closing() const {
        return Sql("ccodigocaj = :register and ccodmoneda = :currency and nconscierr = :closing",
                   {{"register", invoice_.ccodigocaj()},
                    {"currency", invoice_.header().text("ccodmoneda")},
                    {"closing", invoice_.header()["nconscierr"]}});
    }
    /// The balances of the period that the void locked before its counters.
    Balances lockedBalances() {
        if (!invoice_.history())
            return fun_abrirsaldocaja(session_, till()).balances;
        const std::optional<Row> row = session_.db.row(dialect::locked(
            Sql("select nsaldoefec, nsaldodocu from " + family_.periods.history + " where ") + closing()));
        return row ? Balances{row->number("nsaldoefec"), row->number("nsaldodocu")} : Balances{};
    }
    void changeTill() {
        if (!invoice_.history()) {
            changeBalances(session_, till(), change_);
            return;
        }
        session_.db.run(Sql("update " + family_.periods.history +
                                " set nsaldoefec = nsaldoefec + :cash, nsaldodocu = nsaldodocu + "
                                ":documents where ",
                            {{"cash", change_.cash}, {"documents", change_.documents}}) +
                        closing());
    }

    void reverseLine(const Row& payment) {
        const QString form = payment.text("ccodformpa");
        const PaymentRule rule = paymentRule(session_, form, invoice_.ctipoclien);
        Balances effect = -rule.effect(payment.number("nmontoreci"), payment.number("nmontoapli"));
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
                notacredvis(posting_, payment);
            break;
        case PaymentAccount::ClientBalance:
        case PaymentAccount::Bonus:
        case PaymentAccount::Chosen:
        case PaymentAccount::RegisterLessCommission:
        case PaymentAccount::Register:
            break;
        }
        // Cash that the register no longer holds is not taken from it.
        if (form == u"01" && cash_ + change_.cash < -effect.cash)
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
    Decimal cash_;
    Balances change_;
};

} // namespace

void actualizar_formapago(VoidPosting& posting) {
    PaymentReversal(posting).reverse();
}

} // namespace nivar
