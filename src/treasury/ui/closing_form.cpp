/*
 * Closes the current period of one cash register of a register family. The constructor gathers the
 * registers and closing settings, refuses to open without a register, and builds the form whose
 * button runs close(). That method confirms, validates, posts the closing and then prints its
 * summary, in that order. A failure up to posting ends the run, while a failure to print is only
 * told, because by then the closing has been applied.
 */
#include "core/errors.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

/// `fafpciecaj`, `fafpciesod`, `fpfpcierre`: the closing of a register's period.
class ClosingForm : public Form {
public:
    ClosingForm(Workspace& workspace, const RegisterFamily& family)
        : Form(workspace, family.forms.closing, "Cierre de cajas"), family_(family),
          registers_(cashRegisters(session, family,
                                   family.closingRules.byFurtherCashiers ? Cashiers::OwnOrExtra : Cashiers::Own)),
          settings_(closingSettings(session)) {
        refuseIf(registers_.empty(), {family.closingRules.noRegisters, Icon::Stop});
        // Kept in the settings because close() reads it again to decide how a refused posting is
        // shown.
        settings_.logged = loggedClosingInForce(session, family);
        setBody(Down{Fields{combos("ccodigocaj", "Caja", choicesOf(registerChoices(registers_))).width(34),
                            fecha("dfeccierre", "Fecha hasta donde cerrará").readOnly()},
                     Buttons{comando("cmdProcesar", "&Procesar", [this] { close(); })
                                 .icon("check2-circle")
                                 .tip("Procesar Información")
                                 .primary(),
                             cancelar("&Salir").tip("Salir de la Aplicación")}});
        setValues({{"ccodigocaj", registers_.front().ccodigocaj}, {"dfeccierre", workMoment(session)}});
    }

private:
    void close() {
        const QString code = (*this)["ccodigocaj"].text();
        refuseIf(code.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
        if (!session.user.confirm("¿Realmente desea realizar el cierre?"))
            return;
        validar_cierre(session, family_, settings_, code);
        // The lambda runs at once and either returns the closing's number or throws, so nothing
        // below it runs without a posted closing.
        const qint64 closing = [&] {
            const Refusal failed(Message("No fue posible aplicar el cierre", Icon::Stop));
            try {
                return closeRegister(session, family_, settings_, code,
                                     PostingRight{family_.forms.closing, RightKind::Process});
            } catch (const Refusal& refusal) {
                // The logged closing's refusal already ends with its own closing words.
                if (settings_.logged)
                    throw;
                // The cause is told first and the general refusal is thrown after it, so the user
                // reads both.
                session.user.tell(refusal.message);
                throw failed;
            } catch (const DbError& error) {
                session.user.tell(recordedRefusal(session, error, {"{error}", Icon::Stop}).message);
                throw failed;
            }
        }();
        // Both handlers swallow the error, so a summary that fails to print still ends in the
        // success message below.
        try {
            param_impresion(session, closingSummary(session, family_, summaryAtClosing(), closing, code));
        } catch (const Refusal& refusal) {
            session.user.tell(refusal.message);
        } catch (const DbError& error) {
            session.user.tell({toldFailure(session, error), Icon::Stop});
        }
        session.user.inform("Cierre aplicado satisfactoriamente");
    }

    // Held by reference, so the family must outlive the form.
    const RegisterFamily& family_;
    std::vector<CashRegister> registers_;
    ClosingSettings settings_;
};

} // namespace

std::unique_ptr<Form> closingForm(Workspace& workspace, const RegisterFamily& family) {
    return std::make_unique<ClosingForm>(workspace, family);
}

} // namespace nivar
