/*
 * Asks the user to confirm an inventory closing and then runs closeInventory() with the number of
 * days to go back from today. Another date is offered when closesWithAnotherDate() allows it for
 * the session; otherwise the closing runs with 0 days. The window's fields hold the input until
 * procesar() reads it, checks it and passes it on.
 */
#include "inventory/ui/closing_form.h"
#include "forms/document_commands.h"

#include "core/session_core.h"
#include "forms/form.h"
#include "inventory/inventory_closing.h"

namespace nivar {
namespace {

/// `infpcierre`: closes the inventory period over closeInventory.
class ClosingForm : public Form {
public:
    explicit ClosingForm(Workspace& workspace)
        : Form(workspace, "infpcierre", "Cierre de Inventarios"), otherDate_(closesWithAnotherDate(session)) {
        const auto ticked = [](Form& form) { return form["lotradate"].yes(); };
        const DocumentCommands bar;
        setBody(Down{
            etiqueta("Por medio del cierre de inventarios se actualizan los datos históricos de todos los movimientos "
                     "que existen en los archivos de movimiento diario hasta la fecha de hoy",
                     "lbltexto"),
            shownIf([this] { return otherDate_; }, Fields{check_si_no("lotradate", "Cerrar con otra fecha")
                                                              .tip("Indica si se debe cerra con otra fecha")
                                                              .initially("N"),
                                                          numero("ndiasresta", "Días a restar a la fecha actual", "999")
                                                              .width(6)
                                                              .notNegative()
                                                              .initially(0)
                                                              .enabledIf(ticked)}),
            Buttons{bar(Command::Confirm,
                        {"cmdProcesar", [this] { procesar(); }, "Procesar la Información", {}, "&Procesar"}),
                    bar.exit("Salir de la Aplicación", "cmdSalir", "&Salir")}});
    }

private:
    void procesar() {
        commitField();
        if (session.user.ask({{"¿Realmente desea realizar el cierre de inventarios?", Icon::Question}}) != Answer::Yes)
            return;
        const bool back = otherDate_ && (*this)["lotradate"].yes();
        // Without the tick the days box is ignored: 5 left in it with lotradate at N still gives
        // 0, while a tick with 5 gives 5.
        const int days = back ? int((*this)["ndiasresta"].number().toInteger()) : 0;
        // The box starts at 0, so a tick without days typed is refused at this point, before the
        // notice appears and closeInventory() starts.
        refuseIf(back && (days < 1 || days > 999), Message("Días a restar a la fecha actual: de 1 a 999"),
                 "ndiasresta");
        session.user.notice("Procesando movimientos, puede durar varios minutos...");
        try {
            closeInventory(session, days, PostingRight{objectName(), RightKind::Process});
        } catch (...) {
            // A closing that fails must not leave the waiting notice standing; the exception then
            // goes on to the caller unchanged.
            session.user.notice({});
            throw;
        }
        session.user.notice({});
        session.user.tell({"Cierre de inventarios realizado satisfactoriamente", Icon::Information});
    }

    // Read once when the window is built, so the fields shown and procesar() agree while it stays
    // open.
    bool otherDate_;
};

} // namespace

std::unique_ptr<Form> closingForm(Workspace& workspace) {
    return std::make_unique<ClosingForm>(workspace);
}

} // namespace nivar
