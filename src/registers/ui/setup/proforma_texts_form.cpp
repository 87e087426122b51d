/*
 * Shows the two standing texts of proforma invoices and lets them be edited in place. There is no
 * record to pick: the form loads the texts on opening, startModify unlocks them once the right is
 * confirmed, and salvar stores both together. Reverting is simply the opening load run again,
 * which also returns the form to Browse mode.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/record_bar.h"
#include "registers/setup/proforma_texts.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

// Gives both texts the same limit of 2000 characters and the same box of six lines.
Item text(const char* column, const char* label) {
    return Strip{descripcion(column, label).maxLength(2000).lines(6).width(80)};
}

class ProformaTextsForm : public Form {
public:
    explicit ProformaTextsForm(Workspace& workspace) : Form(workspace, "fafptexpro", "Texto de Facturas Proforma") {
        setMode(Mode::Browse);
        setBody(Down{text("cobligapro", "Texto para reflejar compromiso del proveedor con los datos de la proforma"),
                     text("ctextgaran", "Texto sobre tipo de garantía")},
                bar());
        guarded(session, [this] { cargar_datos(); });
    }

private:
    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        bar->addButton("cmdModificar", {Qt::Key_F4, Qt::Key_F2}, [this] {
            if (editing(*this))
                return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { salvar(); }};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startModify(); }};
        });
        bar->addButton("cmdRevertir", {Qt::Key_Escape}, [this] {
            return BarCommand{"Revertir",     "arrow-counterclockwise",   "Revertir",
                              Qt::Key_Escape, [this] { cargar_datos(); }, editing(*this)};
        });
        bar->addModeBadge();
        // Escape belongs to Revertir while editing, so this button gives the key up then and has
        // an empty sequence. Back in Browse mode it takes Escape again.
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir", "box-arrow-right", "Salir de la Aplicación",
                              editing(*this) ? QKeySequence() : QKeySequence(Qt::Key_Escape), [this] { reject(); }};
        });
        return bar;
    }

    /// Shows the stored texts.
    void cargar_datos() {
        setMode(Mode::Browse);
        setValues(loadProformaTexts(session));
    }

    void startModify() {
        requirePostingRight(session, menuRight(RightKind::Modify));
        setMode(Mode::Modify);
        focusFirstField();
    }

    /// Stores both texts.
    void salvar() {
        // Commits the field still being typed in, as F2 does not need the cursor to leave it;
        // otherwise its last text could be missing from values().
        commitField();
        saveProformaTexts(session, values(), menuRight(RightKind::Modify));
        session.user.notice("Datos salvados satisfactoriamente...");
        // Comes after the save, so a refused save leaves the form in Modify mode with the texts
        // still editable.
        setMode(Mode::Browse);
    }
};

} // namespace

FormEntry proformaTextsEntry() {
    return formEntry<ProformaTextsForm>("fafptexpro");
}

} // namespace nivar::setup
