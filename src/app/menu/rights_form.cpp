/*
 * Shows one user's rights over the options of one menu pad as a grid of check marks, and lets them
 * be changed and saved. While browsing, the user and pad lists choose what is loaded; while
 * modifying, both lists are locked and the grid opens, so the marks on screen stay tied to the
 * user and pad they were read for. Reverting and saving both end in load(), which rereads the
 * stored rights and returns to browsing.
 */
#include "app/menu/menu_choices.h"
#include "app/menu/menu_rights.h"
#include "app/shell_forms.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/record_bar.h"

namespace nivar {
namespace {

/// The pad "Sistema" has no rights.
constexpr int firstPad = 2;

class RightsForm : public Form {
public:
    explicit RightsForm(Workspace& workspace)
        : Form(workspace, "faderechos", "Derechos de los usuarios"),
          grid_(new Grid(*this, "Cuadricula1",
                         {{.column = "seleccion", .title = "Sel", .width = 44, .editable = true, .check = true},
                          {"opcion", "Opción", 480}},
                         15)) {
        prp_ajustable = false;
        grid_->onEdit = [this](qsizetype row, const QString&) { markSharedRight(grid_->rows()[row]); };
        setBody(body(), bar());
        // Comes after setBody because load() reads the "cidusuario" and "menu" controls that
        // body() creates.
        load();
        focus("cidusuario");
    }

private:
    Item body() {
        const Condition browsing = [this] { return !editing(); };
        const auto markAllButton = [this](const char* name, const char* caption, bool held) {
            return comando(name, caption, [this, held] { markAll(held); }).enabledIf([this] { return editing(); });
        };
        const auto list = [&](const char* name, const char* label, const Choices& choices) {
            return combos(name, label, choices).alwaysEditable().enabledIf(browsing).wide();
        };
        // The user list does not load by itself: it enters pad 2 in the menu list and relies on
        // that list's onChange to call load().
        return Down{Strip{list("cidusuario", "&Usuario", choicesOf(activeUsers(session))).onChange([this] {
                              (*this)["menu"].enter(firstPad);
                          }),
                          list("menu", "&Menú", padChoices(firstPad)).onChange([this] { load(); })},
                    etiqueta("Opciones"), grid_,
                    Across{hint("La barra espaciadora marca o desmarca la opción."),
                           Buttons{markAllButton("cmdTodos", "&Todos", true).icon("check2-all"),
                                   markAllButton("cmdNada", "&Nada", false).icon("square")}}};
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // One button with two roles, chosen by mode: F4 starts editing and Escape reverts. Both
        // keys are registered here because the command's key changes with the mode.
        bar->addButton("cmdModif", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            if (editing())
                return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { load(); }};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startEditing(); }};
        });
        bar->addButton("cmdGuardar", {Qt::Key_F2}, [this] {
            return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { salvar(); }, editing()};
        });
        bar->addModeBadge();
        // Shares Escape with cmdModif. This command is enabled only while browsing, when cmdModif
        // answers to F4, so the key never means both.
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, !editing()};
        });
        return bar;
    }

    bool editing() const { return mode() == Mode::Modify; }
    // Marks being edited must be saved or reverted before the form can close.
    bool mayClose() override { return !editing(); }
    QString chosenUser() const { return (*this)["cidusuario"].text(); }

    /// Shows the stored rights. When they cannot be read it shows none, lest another user's be saved in their place.
    void load() {
        setMode(Mode::Browse);
        grid_->setEditable(false);
        grid_->setRows({});
        grid_->setRows(padRights(session, chosenUser(), menuPad(int((*this)["menu"].value().integer()))));
    }

    // The mode and the grid's editable flag are separate switches. This method and load() set both
    // together; changing one alone would leave the grid out of step with the buttons.
    void startEditing() {
        setMode(Mode::Modify);
        grid_->setEditable(true);
        focus(*grid_);
    }

    // Rows with the same cidopcion stand for one right, so ticking row 1 also ticks row 4 if both
    // carry that cidopcion. The edited row is taken by value because setCell changes the grid
    // while the loop is still comparing against it.
    void markSharedRight(const Row edited) {
        for (qsizetype row = 0; row < grid_->rows().size(); ++row) {
            if (grid_->rows()[row]["cidopcion"] == edited["cidopcion"])
                grid_->setCell(row, "seleccion", edited["seleccion"]);
        }
    }

    // Every row gets the same value, so rows sharing a cidopcion agree without markSharedRight.
    void markAll(bool held) {
        for (qsizetype row = 0; row < grid_->rows().size(); ++row)
            grid_->setCell(row, "seleccion", held);
        grid_->setCurrentRow(0);
        focus(*grid_);
    }

    /// Saves the marks, and shows what is then stored.
    void salvar() {
        // A failed save only changes the notice. load() follows either way, so marks that could
        // not be stored are dropped from the screen.
        const bool saved = guarded(session, [this] { savePadRights(session, chosenUser(), grid_->rows()); });
        session.user.notice(saved ? "Derechos salvados satisfactoriamente..." : "Derechos no salvados... ");
        load();
    }

    Grid* grid_;
};

} // namespace

FormEntry rightsForm() {
    return formEntry<RightsForm>("faderechos");
}

} // namespace nivar
