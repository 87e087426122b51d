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
static_assert(std::size(faces) == std::size_t(Command::Import) + 1, "a face for each command");

Face faceOf(Command kind) {
    return faces[std::size_t(kind)];
}

} // namespace

DocumentCommands::DocumentCommands(std::function<bool(const QString& name)> enabled) : enabled_(std::move(enabled)) {}

ButtonSpec DocumentCommands::button(const DocumentCommand& command, const QString& icon, bool validates) const {
    ButtonSpec spec = comando(command.name, command.caption, command.action)
                          .icon(command.icon.isEmpty() ? icon : command.icon)
                          .tip(command.tip)
                          .key(command.key);
    if (!validates)
        spec = spec.skipsValidation();
    if (enabled_)
        spec = spec.enabledIf([enabled = enabled_, name = command.name] { return enabled(name); });
    return spec;
}

ButtonSpec DocumentCommands::operator()(Command kind, const DocumentCommand& command) const {
    const Face face = faceOf(kind);
    ButtonSpec spec = button(command, face.icon, face.validates);
    return kind == Command::Confirm ? spec.primary() : spec;
}

Item DocumentCommands::following(Command kind, const DocumentCommand& command, const Following& following) const {
    const Face face = faceOf(kind);
    const QString icon = command.icon.isEmpty() ? QString(face.icon) : command.icon;
    const QString editingIcon = following.icon.isEmpty() ? QString(face.editingIcon) : following.icon;
    // The icon comes with the first refresh, so that the bar is measured as a button without one.
    ButtonSpec spec = button(command, icon, face.validates);
    spec.iconName.clear();
    return dressed(
        spec, [editing = following.editing, icon, editingIcon] { return editing() ? editingIcon : icon; },
        following.tip);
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

Item dressed(const ButtonSpec& button, std::function<QString()> icon, std::function<QString()> tip) {
    return deferred([button, icon = std::move(icon), tip = std::move(tip)](Form& form) {
        const Placed placed = Item(button).place(form);
        auto* widget = static_cast<QPushButton*>(placed.widget);
        // The tooltip that follows the state names the key as the button's own does.
        const QString key =
            button.shortcut.isEmpty() || !button.caption.isEmpty() ? QString() : " (" + keyText(button.shortcut) + ')';
        form.onRefresh([widget, icon, tip, key] {
            setButtonIcon(*widget, nivar::icon(icon()));
            if (tip)
                widget->setToolTip(tip() + key);
        });
        return Item(placed.widget);
    });
}

} // namespace nivar
