#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "registers/register_quirks.h"
#include "registers/setup/payment_forms.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

NIVAR_QUIRK(addsPaymentForms, "0114");
/// Installations whose subsidy payments have an account, and which grant no bonus.
NIVAR_QUIRK(postsSubsidies, "E040", "0341");
NIVAR_QUIRK(splitsCardCommission, "0374");
/// Installations whose payment form by account keeps a second account, "Cuenta contable Peltrova:".
NIVAR_QUIRK(keepsPeltrovaAccount, "0336");
NIVAR_QUIRK(keepsTicketAccount, "0258");
NIVAR_QUIRK(keepsCardAccounts, "0489");

const char* const accountingAccount = "51";
const char* const accumulatedBonus = "95";

/// The condition that one of those payment forms is shown.
Condition showing(const QStringList& codes) {
    return [codes](Form& form) { return isOneOf(form["ccodformpa"].text(), codes); };
}

bool showingCard(Form& form) {
    return isCardPaymentForm(form["ccodformpa"].text());
}

Item reportedAccount(const FieldSpec& code, bool masked) {
    return accountField(code, {.unknown = UnknownAccount::Reported, .masked = masked});
}

Item cardShare(const char* title, const char* percentage, const char* account) {
    return Group(title, Fields{numero(percentage, "Porcentaje:", "999.99"),
                               Across{reportedAccount(campo(account, "Cuenta contable:").newOnly(), false),
                                      searchButton(QString("cmd") + account, "Busca la cuenta contable",
                                                   buscacuenta(account))}});
}

class PaymentFormsForm : public MaintenanceForm {
public:
    explicit PaymentFormsForm(Workspace& workspace)
        : MaintenanceForm(workspace, "fafpformpa", "Definición de formas de pago") {
        session.db.attempt([this] { seedPaymentForms(session); });
        describe({
            .tabla = "faformapag",
            .body = Down{paymentForm(), cardCommission(), defaultValues()},
            .lookup = paymentFormLookup(),
            .opened =
                [this](Form&) { field("ccuentacon_nombre").editor().setToolTip("Descripción de la cuenta contable"); },
            .shown = [this](Form&) { showDefaults(); },
            .enable_nuevo = [this](Form&) { startNewPaymentForm(); },
            .presalvar = [this](Form&, const Row& row) { storeDefaults(row); },
            .enable_borrar =
                [](Form&) {
                    throw Refusal("No es posible borrar formas de pagos, ya que son predefinidas por el sistema",
                                  Icon::Stop);
                },
        });
    }

private:
    bool at(const Quirk& installations) const { return session.fnc_eselcliente(installations); }
    Field& field(const QString& name) const { return (*this)[name]; }
    QString code() const { return field("ccodformpa").text(); }

    Item paymentForm() {
        const bool subsidies = at(postsSubsidies);
        const Condition hasAccount = showing(subsidies ? QStringList{accountingAccount, "90", accumulatedBonus}
                                                       : QStringList{accountingAccount, "52", "77", accumulatedBonus});
        const auto showsAccount = [=, this](Form& form) {
            return hasAccount(form) || (at(keepsCardAccounts) && showingCard(form));
        };
        const Condition byAccount = showing({accountingAccount});
        return Fields{
            campo("ccodformpa", "Código").key().digits(2).required("Debe incluir el código de la forma de pago"),
            campo("cdetformpa", "Nombre de la forma de pago"),
            campo("cdetacorto", "Nombre corto"),
            optgroup("cutilcajas", "Estado", {{"Habilitado", "S"}, {"Inhabilitado", "N"}}),
            optgroup("cformefect", "Tipo de Pago", {{"Efectivo", "S"}, {"Documento", "N"}}).onChange([this] {
                offersDefaults_ = defaultsKnown_ && prp_cvaldefpag(session);
            }),
            reportedAccount(campo("ccuentacon", "Cuenta contable")
                                .tip("Cuenta contable para registro de la forma de pago")
                                .shownIf(showsAccount),
                            at(keepsCardAccounts)),
            onlyIf(!subsidies,
                   accountField(campo("ccuentapro", "Cuenta por Bonificación").shownIf(showing({accumulatedBonus})),
                                {.unknown = UnknownAccount::Accepted, .masked = false})),
            check_si_no("cpermimodi", "Permite modificar cuenta contable").shownIf(hasAccount),
            onlyIf(at(keepsPeltrovaAccount),
                   reportedAccount(campo("ccuentasop", "Cuenta contable Peltrova:").shownIf(byAccount), true)),
            onlyIf(at(keepsTicketAccount),
                   reportedAccount(campo("ccuentacoc", "Cuenta contable tiquetes:").shownIf(byAccount), true)),
            onlyIf(at(numbersCardPayments), numero("nconstarje", "Consecutivo (No. documento):", "99999999999")
                                                .optional()
                                                .readOnly()
                                                .shownIf(showing({"04"}))),
        };
    }

    Item cardCommission() {
        return onlyIf(at(splitsCardCommission),
                      shownIf(showingCard, Down{cardShare("Comisión al operador", "nporcencom", "ccuentacoc"),
                                                cardShare("Retención:", "nporcenret", "ccuentacor")}));
    }

    Item defaultValues() {
        const auto neverNegative = [this] {
            if (field("nconsecuti").number() < 0)
                field("nconsecuti").set(1);
        };
        const Fields values{
            numero("nconsecuti", "Consecutivo documento:", "999,999,999")
                .unbound()
                .onLeave(neverNegative)
                .tip("Ingrese el consecutivo a aplicar para la forma de pago seleccionada. Este valor se incrementa "
                     "automáticamente en el proceso de ventas de restaurantes."),
            numero("nmontoreci", "Monto por defecto Extra:", "999,999,999.99")
                .unbound()
                .notNegative()
                .tip("Ingrese el monto por defecto a aplicar para la forma de pago seleccionada. Solo aplica para "
                     "restaurantes."),
            combos("ccodibanca", "Institución bancaria:")
                .unbound()
                .width(36)
                .onChange([this] { offerCards({}); })
                .tip("Seleccione la institución bancaria por defecto para la forma de pago. Solo aplica para "
                     "restaurantes."),
            combos("ccodtarjet", "Tipo de tarjeta por defecto:")
                .unbound()
                .width(36)
                .tip("Seleccione el tipo de tarjeta por defecto para la forma de pago. Solo aplica para restaurantes."),
        };
        return shownIf([this] { return offersDefaults_ && !field("cformefect").yes(); },
                       Group("Valores por defecto", values));
    }

    void startNewPaymentForm() {
        refuseIf(!at(addsPaymentForms),
                 {"No es posible agregar formas de pagos, ya que son predefinidas por el sistema", Icon::Stop});
        clearDefaults();
        defaultsKnown_ = true;
    }

    void clearDefaults() {
        offersDefaults_ = defaultsKnown_ = false;
        for (const char* amount : {"nconsecuti", "nmontoreci"})
            field(amount).set(0);
        for (const char* list : {"ccodibanca", "ccodtarjet"})
            offer(list, Table(), {});
    }

    /// Fills the list and selects the code, or else its first entry. A list that could not be read keeps the code.
    void offer(const QString& name, const std::optional<Table>& entries, const QString& wanted) {
        Field& list = field(name);
        const bool offered = !entries || (!entries->empty() && entries->find(name, wanted));
        list.set(offered ? wanted : QString());
        list.setChoices(choicesWithCodes(entries.value_or(Table())));
    }

    void offerCards(const QString& wanted) {
        offer("ccodtarjet", bankCardList(session, code(), field("ccodibanca").text()), wanted);
    }

    void showDefaults() {
        clearDefaults();
        guarded(session, [this] {
            if (at(keepsPeltrovaAccount) || at(keepsCardAccounts) ||
                (at(keepsTicketAccount) && code() == accountingAccount))
                habilita_cuenta(session);
            if (row() && prp_cvaldefpag(session))
                loadDefaults();
        });
    }

    void loadDefaults() {
        if (const std::optional<PaymentFormDefaults> defaults = paymentFormDefaults(session, code())) {
            field("nconsecuti").set(defaults->nconsecuti);
            field("nmontoreci").set(defaults->nmontoreci);
            offer("ccodibanca", activeBankList(session), defaults->ccodibanca);
            offerCards(defaults->ccodtarjet);
            offersDefaults_ = true;
        }
        defaultsKnown_ = true;
    }

    void storeDefaults(const Row& edited) {
        if (defaultsKnown_ && prp_cvaldefpag(session)) {
            storePaymentFormDefaults(session, edited,
                                     {field("nconsecuti").number(), field("ccodibanca").text(),
                                      field("ccodtarjet").text(), field("nmontoreci").number()});
        }
    }

    bool offersDefaults_ = false;
    /// False when they could not be read: a save then leaves the stored ones alone.
    bool defaultsKnown_ = false;
};

} // namespace

FormEntry paymentFormsEntry() {
    return formEntry<PaymentFormsForm>("fafpformpa");
}

} // namespace nivar::setup
