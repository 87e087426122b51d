/*
 * Builds the buttons of a document form's command bar and the small bar of a void window. A table
 * gives each kind of command its icons and says whether a half-typed field is checked first;
 * button() joins these with the command's own name, tip and key. operator() returns that spec as
 * it is, while following() passes it to dressed(), which waits for the form, binds the extra keys
 * and renews icon and tooltip on every refresh.
 */
#include "forms/document_commands.h"

#include "forms/form.h"
#include "forms/style.h"

#include <QPushButton>

#include <iterator>

namespace nivar {
namespace {

struct Face {
    const char* icon;
    /// The icon in entry, for the commands that turn into another.
    const char* editingIcon;
    bool validates;
};

/// By `Command`, in its order.
constexpr Face faces[] = {
    {"file-earmark-plus", "save", true},
    {"pencil-square", "arrow-counterclockwise", false},
    {"trash", "trash", true},
    {"floppy", "floppy", true},
    {"arrow-counterclockwise", "arrow-counterclockwise", false},
    {"search", "search", false},
    {"printer", "printer", true},
    {"gear-wide", "gear-wide", true},
    {"check2-circle", "check2-circle", true},
    {"x-circle", "x-circle", true},
    {"file-earmark-spreadsheet", "file-earmark-spreadsheet", true},
};
// Import is the last command, so its index plus one is the count: 10 + 1 = 11 rows. The order is
// not checked, and a command added after Import must take its place here.
static_assert(std::size(faces) == std::size_t(Command::Import) + 1, "a face for each command");

Face faceOf(Command kind) {
    return faces[std::size_t(kind)];
}

/// Whether the focus is in the control of that name, or in one of its parts.
bool focusWithin(const Form& form, const QString& control) {
    // The focus may sit in an inner widget, such as a grid's cell editor, so the search climbs
    // through the parents. Without a focus the answer is false.
    for (const QWidget* widget = form.focusWidget(); widget && widget != &form; widget = widget->parentWidget()) {
        if (widget->objectName() == control)
            return true;
    }
    return false;
}

} // namespace

// An action that throws skips changeLeft, so a refused command does not put the stored values over
// what was typed.
Action leavingTheChange(Action action) {
    return [action = std::move(action)](Form& form) {
        action(form);
        form.changeLeft();
    };
}

DocumentCommands::DocumentCommands(std::function<bool(const QString& name)> enabled) : enabled_(std::move(enabled)) {}

ButtonSpec DocumentCommands::button(const DocumentCommand& command, const QString& icon, bool validates) const {
    ButtonSpec spec = comando(command.name, command.caption, leavingTheChange(command.action))
                          .icon(command.icon.isEmpty() ? icon : command.icon)
                          .tip(command.tip)
                          .key(command.key);
    if (!validates)
        spec = spec.skipsValidation();
    // The condition keeps its own copies of the callback and the name, since the spec may outlive
    // this DocumentCommands.
    if (enabled_)
        spec = spec.enabledIf([enabled = enabled_, name = command.name] { return enabled(name); });
    return spec;
}

ButtonSpec DocumentCommands::operator()(Command kind, const DocumentCommand& command) const {
    // Only command.key is bound on this path, so state keys would be lost in silence.
    if (!command.keys.empty())
        throw std::logic_error("Las teclas que siguen al estado de " + command.name.toStdString() +
                               " se dan con following.");
    const Face face = faceOf(kind);
    ButtonSpec spec = button(command, face.icon, face.validates);
    return kind == Command::Confirm ? spec.primary() : spec;
}

Item DocumentCommands::following(Command kind, const DocumentCommand& command, const Following& following) const {
    const Face face = faceOf(kind);
    // Settled before button() is called because the refresh needs the final name too. New with no
    // icons of its own shows "file-earmark-plus", then "save" while editing() is true.
    const QString icon = command.icon.isEmpty() ? QString(face.icon) : command.icon;
    const QString editingIcon = following.icon.isEmpty() ? QString(face.editingIcon) : following.icon;
    // The icon comes with the first refresh, so that the bar is measured as a button without one.
    ButtonSpec spec = button(command, icon, face.validates);
    spec.iconName.clear();
    return dressed(
        spec, [editing = following.editing, icon, editingIcon] { return editing && editing() ? editingIcon : icon; },
        following.tip, command.keys);
}

ButtonSpec DocumentCommands::exit(const QString& tip, const QString& name, const QString& caption) const {
    return button({.name = name,
                   .action = [](Form& form) { form.close(); },
                   .tip = tip,
                   .key = Qt::Key_Escape,
                   .caption = caption},
                  "box-arrow-right", false);
}

FieldSpec voidObservations(Condition loaded, Action clean) {
    return descripcion("edtObservaciones", "Observaciones")
        .maxLength(500)
        .lines(2)
        .skipTab()
        .alwaysEditable()
        .enabledIf(std::move(loaded))
        .onLeave(std::move(clean));
}

void showVoidRegisters(Field& list, const Table& registers) {
    Choices choices;
    for (const Row& row : registers)
        choices.push_back({row.text("cnombrecaj") + " (" + row.text("ccodigocaj") + ")", row["ccodigocaj"]});
    // The choices go in first, so that the register set next is among them. With no registers the
    // list is emptied and nothing is set.
    list.setChoices(choices);
    if (!registers.empty())
        list.set(registers.front()["ccodigocaj"]);
}

Item voidCommands(Action anular, const QString& tip) {
    return Buttons{
        DocumentCommands()(Command::Void,
                           {.name = "cmdProcesa", .action = std::move(anular), .tip = tip, .caption = "&Anular"})
            .primary(),
        cancelar("&Salir").tip("Salir de la Aplicación")};
}

Item dressed(const ButtonSpec& button, std::function<QString()> icon, std::function<QString()> tip, CommandKeys keys) {
    return deferred([button, icon = std::move(icon), tip = std::move(tip), keys = std::move(keys)](Form& form) {
        // The button binds its own key; the keys that follow the state are bound here.
        const Placed placed = Item(button).place(form);
        auto* widget = static_cast<QPushButton*>(placed.widget);
        for (const CommandKey& each : keys) {
            // The conditions are asked when the key is pressed, so one key can serve different
            // commands in different states. The last callable reports a disabled button.
            form.bind({each.key, button.action,
                       [&form, widget, each](Form&) {
                           return widget->isVisibleTo(&form) && (!each.when || each.when()) &&
                                  (each.focus.isEmpty() || focusWithin(form, each.focus));
                       },
                       button.commitsField, [widget](Form&) { return !widget->isEnabled(); }});
        }
        // A caption shows its own key; the tooltip names the rest.
        const QKeySequence always = button.caption.isEmpty() ? button.shortcut : QKeySequence();
        // Taken from the spec, as the widget's tooltip already ends with the keys after one
        // refresh and would gather them again.
        const QString own = button.tipText;
        form.onRefresh([widget, icon, tip, keys, always, own] {
            setButtonIcon(*widget, nivar::icon(icon()));
            widget->setToolTip((tip ? tip() : own) + keysInForce(always, keys));
        });
        return Item(placed.widget);
    });
}

// Only `when` is asked, not `focus`: a key tied to the grid is named wherever the cursor is. F6
// with Ins out of its state gives " (F6)".
QString keysInForce(const QKeySequence& always, const CommandKeys& keys) {
    QStringList named;
    if (!always.isEmpty())
        named += keyText(always);
    for (const CommandKey& each : keys) {
        if (!each.when || each.when())
            named += keyText(each.key);
    }
    return named.isEmpty() ? QString() : " (" + named.join(", ") + ')';
}

} // namespace nivar
