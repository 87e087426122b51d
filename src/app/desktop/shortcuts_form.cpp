/*
 * Lets shortcuts be added and their pictures changed, for one user and one menu at a time. The two
 * combos at the top decide which rows the grid lists, and the fields below follow the grid's
 * current row. The form's mode governs the rest: while browsing, the combos and the grid are open
 * and the buttons offer a new or changed record; while editing, these are locked and the same
 * buttons save or revert. Saving and reverting both end in list(), which returns to browsing and
 * reads the rows afresh.
 */
#include "app/desktop/shortcuts.h"
#include "app/menu/menu_choices.h"
#include "app/shell_forms.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/record_bar.h"

#include <QFileDialog>

namespace nivar {
namespace {

constexpr int firstPad = 1;

class ShortcutsForm : public Form {
public:
    explicit ShortcutsForm(Workspace& workspace)
        : Form(workspace, "fashortcut", "Accesos directos"),
          grid_(new Grid(*this, "Cuadricula1",
                         {{"cdescripci", "Nombre del acceso directo", 320}, {"cpathimage", "Imagen", 240}}, 8)) {
        grid_->onMove = [this] { showCurrent(); };
        // The body has to be in place before the user is entered below. That entry sets the menu
        // to the first pad, and the menu's change handler fills the options and the grid.
        setBody(body(), bar());
        (*this)["cidusuario"].enter(session.vpbc_codusuario);
        focus("menu");
    }

private:
    Item body() {
        const auto list = [this](const char* name, const char* label, const Choices& choices) {
            // Locked while editing, because salvar() takes the owner from the combo when it
            // stores: a change halfway would put the record under another user.
            return combos(name, label, choices).alwaysEditable().enabledIf([this] { return !editing(); }).wide();
        };
        return Down{Strip{list("cidusuario", "&Usuario", choicesOf(shortcutOwners(session))).onChange([this] {
                              (*this)["menu"].enter(firstPad);
                          }),
                          list("menu", "&Menú", padChoices(firstPad)).onChange([this] { showPad(); })},
                    etiqueta("Opciones"), grid_,
                    Fields{combos("opcion", "Opción del sistema").newOnly().wide(),
                           Across{campo("imagen", "Imagen del acceso directo").readOnly().wide(),
                                  comando("cmdImagen", "...", [this] { choosePicture(); })
                                      .icon("folder2-open")
                                      .tip("Buscar imagen")
                                      .enabledIf([this] { return editing(); })}}};
    }

    RecordBar* bar() {
        auto* bar = new RecordBar(*this);
        // The function is asked for the command that suits the current mode, so one button is both
        // Nuevo and Guardar. Both keys are named here, as the active one changes with the mode.
        bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
            if (editing())
                return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { salvar(); }};
            return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startNew(); }};
        });
        // Escape reverts while editing and leaves the form while browsing, so this button and
        // cmdSalir must not both answer to it in the same mode.
        bar->addButton("cmdModifi", {Qt::Key_F4, Qt::Key_Escape}, [this] {
            if (editing())
                return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { list(); }};
            return BarCommand{"Modificar", "pencil", "Modificar", Qt::Key_F4, [this] { startChange(); }};
        });
        bar->addModeBadge();
        bar->addButton("cmdSalir", {}, [this] {
            return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                              Qt::Key_Escape, [this] { reject(); }, !editing()};
        });
        onRefresh([this] { grid_->setEnabled(!editing()); });
        return bar;
    }

    bool editing() const { return mode() != Mode::Browse; }
    // A record being edited has to be saved or reverted before the form can close.
    bool mayClose() override { return !editing(); }
    QString owner() const { return (*this)["cidusuario"].text(); }
    const MenuPad& pad() const { return menuPad(int((*this)["menu"].value().integer())); }

    // Runs when the menu changes. The option is cleared before its choices are replaced, because a
    // code from the previous pad is not among the new ones.
    void showPad() {
        Choices options;
        for (const ShortcutTarget& target : offeredShortcuts(session, pad()))
            options.push_back({target.bar->plainCaption(), target.code});
        (*this)["opcion"].set("");
        (*this)["opcion"].setChoices(options);
        list();
    }

    void list() {
        setMode(Mode::Browse);
        // Emptied before the read, so that if the read fails the grid does not go on showing the
        // rows of another user or menu.
        grid_->setRows({});
        grid_->setRows(shortcutsOf(session, owner()).filtered([this](const Row& shortcut) {
            return shortcut.integer("cmenu") == pad().number;
        }));
        showCurrent();
    }

    void showCurrent() {
        // Without a current row the picture is cleared, while the option keeps its value.
        const Row* shortcut = grid_->current();
        (*this)["imagen"].set(shortcut ? shortcut->text("cpathimage") : QString());
        if (shortcut)
            (*this)["opcion"].set(shortcut->text("cidopcion"));
    }

    void startNew() {
        // The mode comes first: the option field is open only for a new record and could not take
        // the focus before.
        setMode(Mode::New);
        (*this)["imagen"].set("");
        focus("opcion");
    }

    void startChange() {
        // Checked before the mode changes, so a refusal leaves the form browsing. salvar() relies
        // on there being a current row.
        refuseIf(!grid_->current(), "El usuario seleccionado no posee accesos directos para ser modificado");
        setMode(Mode::Modify);
        focus("cmdImagen");
    }

    void choosePicture() {
        (*this)["imagen"].set(QFileDialog::getOpenFileName(this, "Buscar imagen", {},
                                                           "Imágenes (*.png *.jpg *.jpeg *.gif *.bmp *.ico *.svg)"));
    }

    /// Stores the new shortcut or the changed picture.
    void salvar() {
        const QString picture = (*this)["imagen"].text();
        if (mode() == Mode::New) {
            const std::optional<ShortcutTarget> target = shortcutTarget((*this)["opcion"].text());
            // An empty or unknown code finds no target and is refused here, before anything is
            // written.
            refuseIf(!target, "Debe seleccionar una opción del sistema.", "opcion");
            addShortcut(session, owner(), *target, picture);
        } else {
            // The current row is still the one startChange() found, since the grid is disabled
            // while editing.
            setShortcutPicture(session, owner(), grid_->current()->text("cidopcion"), picture);
        }
        // Reached only once the write has succeeded. A refusal, such as for a duplicate shortcut,
        // skips it and leaves the form in its mode with the entries intact.
        list();
        focus(*grid_);
    }

    Grid* grid_;
};

} // namespace

FormEntry shortcutsForm() {
    return formEntry<ShortcutsForm>("fashortcut");
}

} // namespace nivar
