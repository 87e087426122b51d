#pragma once

#include "forms/layout.h"

/// The command bar of a document form (an adjustment, a requisition, a count, an order, a transfer, a consignment, a
/// void): the usual commands with their icons, and the one place where a command's key and tooltip are given.
///
///     const DocumentCommands bar([&entry](const QString& name) { return entry.enabled(name); });
///     Buttons{bar.following(Command::New, {"cmdNuevo", [this] { nuevo(); }, "Nuevo"}, {.editing = adding}),
///             bar(Command::Search, {"cmdbuscar", [this] { buscar(); }, "Buscar"}),
///             bar.exit("Salir de la Aplicación")}
namespace nivar {

class Field;

/// What a command does to the document, which gives it its icon and says whether it takes the half-typed field first:
/// searching, reverting, modifying and leaving do not.
enum class Command {
    /// "file-earmark-plus", in entry "save".
    New,
    /// "pencil-square", in entry "arrow-counterclockwise".
    Modify,
    /// "trash".
    Delete,
    /// "floppy".
    Save,
    /// "arrow-counterclockwise".
    Revert,
    /// "search".
    Search,
    /// "printer".
    Print,
    /// "gear-wide": the posting, beside the other commands.
    Process,
    /// "check2-circle": the posting as the window's main action.
    Confirm,
    /// "x-circle".
    Void,
    /// "file-earmark-spreadsheet".
    Import,
};

/// A key that presses a command only in some of the document's states, or only while one control has the focus: the
/// adjustment's Ins starts a document and its F2 saves the header, both on `cmdNuevo`; Supr deletes a line only from
/// the grid.
struct CommandKey {
    QKeySequence key;
    /// The states in which the key is in force; every state without it.
    std::function<bool()> when = {};
    /// The control that must hold the focus, as the grid for Supr; any control without it.
    QString focus = {};
};
using CommandKeys = std::vector<CommandKey>;

/// One command of the bar.
struct DocumentCommand {
    QString name;
    Action action;
    QString tip;
    /// The key that presses it in every state, which its tooltip names; none by default.
    QKeySequence key = {};
    /// Most commands show their icon alone.
    QString caption = {};
    /// Where the form's own picture is not the command's usual one.
    QString icon = {};
    /// The keys that press it only in some states or from one control (`following` binds them); its tooltip names
    /// those in force.
    CommandKeys keys = {};
};

/// How a command's face follows the document's state after every action: new turns into save, modify into revert.
struct Following {
    /// Whether the document is in entry; without it the icon stays.
    std::function<bool()> editing = {};
    /// The tooltip now, where it follows the state; none keeps the command's own.
    std::function<QString()> tip = {};
    /// The icon in entry, where the form's own is not the command's usual one.
    QString icon = {};
};

class DocumentCommands {
public:
    /// `enabled` answers for each command by its name, as a document's controller does; without it each command is
    /// enabled unless the form says otherwise (`enabledIf` on the button).
    explicit DocumentCommands(std::function<bool(const QString& name)> enabled = {});

    /// A command whose face and keys stay as they are: its `keys` must be empty.
    ButtonSpec operator()(Command kind, const DocumentCommand& command) const;
    /// A command whose icon, tooltip where `following` gives one, and keys (`DocumentCommand::keys`) follow the
    /// document's state.
    Item following(Command kind, const DocumentCommand& command, const Following& following = {}) const;
    /// `cmdSalir`, which closes the form, as Esc does.
    ButtonSpec exit(const QString& tip, const QString& name = "cmdSalir", const QString& caption = {}) const;

private:
    ButtonSpec button(const DocumentCommand& command, const QString& icon, bool validates) const;

    std::function<bool(const QString&)> enabled_;
};

/// `edtObservaciones`, why a document is voided: up to 500 characters, open once `loaded` says that a document is
/// shown, and cleaned by `clean` as it is left.
FieldSpec voidObservations(Condition loaded, Action clean);
/// The registers that a void's list (`ccodigocaj`) offers, each as its name and code, the first one chosen.
void showVoidRegisters(Field& list, const Table& registers);

/// The bar of a window that voids the document it shows: `cmdProcesa` ("&Anular"), its main action, and "&Salir",
/// which leaves it as Esc does.
Item voidCommands(Action anular, const QString& tip);

/// The action of a command of the document's: once it has run to its end the form shows what is stored
/// (`Form::changeLeft`). Every command of `DocumentCommands` and of the line commands runs so.
Action leavingTheChange(Action action);

/// A button whose icon, and tooltip where `tip` is given, are asked again after every action, with the keys that press
/// it beside its own (`ButtonSpec::key`, in every state): each presses it while it is shown, in the states and from the
/// control that the key gives, and does nothing while it is disabled. The tooltip names the keys in force.
Item dressed(const ButtonSpec& button, std::function<QString()> icon, std::function<QString()> tip = {},
             CommandKeys keys = {});

/// The keys of `keys` in force now, as a tooltip names them after its text: " (F6)", " (F6, Ins)", or nothing.
QString keysInForce(const QKeySequence& always, const CommandKeys& keys);

} // namespace nivar
