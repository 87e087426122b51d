/*
 * Switches a cash register between occupied and free. Paging to a row or picking from the list
 * leads to readState, which asks for the register's state and lets showState set the button to the
 * opposite action. The button then forces that opposite state and turns its own label round.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/style.h"
#include "registers/setup/cash_registers.h"
#include "registers/setup/lists.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

/// Frees a register that a selling form left occupied, or occupies a free one. The bar only pages.
class UnlockForm : public MaintenanceForm {
public:
    // Adding, modifying and deleting are all off, so the list is unbound and always editable:
    // picking a register selects what to act on and edits no row.
    explicit UnlockForm(Workspace& workspace) : MaintenanceForm(workspace, "fafpdescaj", "Desbloqueo de Cajas") {
        describe({
            .tabla = "faparacaja",
            .llave = {"ccodigocaj"},
            .body = Across{combos("ccodigocaj", "Caja", choicesWithCodes(cargar_cajas(session)))
                               .unbound()
                               .alwaysEditable()
                               .width(36)
                               .onChange([this] { readState(); }),
                           comando("cmddesbloq", "Desbloquear", [this] { toggle(); }).key(Qt::Key_F2).primary()},
            .canAdd = false,
            .canModify = false,
            .canDelete = false,
            .opened = [this](Form&) { control("cmddesbloq").setFixedWidth(160); },
            .shown = [this](Form&) { followRow(); },
        });
    }

private:
    Field& list() const { return (*this)["ccodigocaj"]; }

    // With no row, the list keeps its current choice and the state is read for that.
    void followRow() {
        if (row())
            list().set((*row())["ccodigocaj"]);
        guarded(session, [this] { readState(); });
    }

    void readState() {
        // The state is first set to occupied, so if the query fails the button does not keep the
        // state of the register shown before.
        showState(false);
        showState(determinar_estado(session, list().text()));
    }

    void showState(bool free) {
        free_ = free;
        const QString action = free ? "Bloquear" : "Desbloquear";
        auto& button = control<QPushButton>("cmddesbloq");
        button.setText(action + " (F2)");
        button.setToolTip(action);
        setButtonIcon(button, icon(free ? "lock" : "unlock", qRgb(255, 255, 255)));
    }

    void toggle() {
        // Asks for the opposite of the state last read: with free_ true it passes false, which
        // occupies the register. The button changes only after the call succeeds, so a refusal
        // leaves it as it was.
        forceRegisterState(session, list().text(), !free_,
                           PostingRight{objectName(), RightKind::Process, rightsPolicy});
        showState(!free_);
        session.user.tell({"Proceso realizado satisfactoriamente", Icon::Question, "Mensajes del Sistema"});
    }

    // True while the chosen register is free, which makes the button offer "Bloquear".
    bool free_ = false;
};

} // namespace

FormEntry unlockEntry() {
    return formEntry<UnlockForm>("fafpdescaj");
}

} // namespace nivar::setup
