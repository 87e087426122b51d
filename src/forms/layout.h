#pragma once

#include "forms/field_spec.h"

class QWidget;

/// A window is described by items nested as they lie on the screen:
///
///     Down{Group("Cliente", Fields{campo("cidasociad", "Código"), campo("cnombrecli", "Nombre")}),
///          Buttons{comando("cmdAceptar", "Aceptar", save).key(Qt::Key_F2).primary(), cancelar()}}
namespace nivar {

/// A button.
struct ButtonSpec {
    /// The icon's name; see icon() in style.h. Without a caption the button is just its icon.
    ButtonSpec icon(const QString& name) const;
    ButtonSpec tip(const QString& text) const;
    /// The key that presses it. The caption shows it.
    ButtonSpec key(const QKeySequence& key) const;
    /// The window's main action.
    ButtonSpec primary() const;
    /// It does not validate the half-typed field first: for search, revert and exit.
    ButtonSpec skipsValidation() const;
    /// It validates the half-typed field first after all, where the command usually does not.
    ButtonSpec commitsFieldFirst() const;
    ButtonSpec enabledIf(Condition condition) const;
    ButtonSpec shownIf(Condition condition) const;

    QString name, caption;
    Action action;
    QString iconName, tipText;
    QKeySequence shortcut;
    bool isPrimary = false;
    bool commitsField = true;
    Condition enabled, shown;
};

/// A command button.
ButtonSpec comando(const QString& name, const QString& caption, Action action);
/// The button that closes the form, as Esc does.
ButtonSpec cancelar(const QString& caption = "&Cancelar");

/// What an item became.
struct Placed {
    QWidget* widget = nullptr;
    QWidget* label = nullptr;
    bool wide = false;
    bool tall = false;
};

/// Anything that can be placed in a window.
class Item {
public:
    Item() = default;
    Item(const FieldSpec& field);
    Item(const ButtonSpec& button);
    /// A widget made by the form itself. Its size policy says whether it grows.
    Item(QWidget* widget);
    explicit Item(std::function<Placed(Form&)> place) : place_(std::move(place)) {}

    /// An empty item places nothing.
    Placed place(Form& form) const { return place_ ? place_(form) : Placed(); }

private:
    std::function<Placed(Form&)> place_;
};

using Items = std::vector<Item>;

/// The items of both lists, in order: to describe part of a column of fields in one place and the rest in another.
Items joined(Items first, const Items& second);

/// Labels on the left, aligned boxes on the right. With more columns the items are dealt downwards, then across.
struct Fields : Item {
    Fields(std::initializer_list<Item> items) : Fields(Items(items)) {}
    explicit Fields(Items items, int columns = 1);
};

/// One under another.
struct Down : Item {
    Down(std::initializer_list<Item> items) : Down(Items(items)) {}
    explicit Down(Items items);
};

/// Side by side. Inside Fields, the first item's label stands in the column of labels.
struct Across : Item {
    Across(std::initializer_list<Item> items) : Across(Items(items)) {}
    explicit Across(Items items);
};

/// Side by side, each label above its box.
struct Strip : Item {
    Strip(std::initializer_list<Item> items) : Strip(Items(items)) {}
    explicit Strip(Items items);
};

/// The row of buttons at the foot of a dialog, on the right.
struct Buttons : Item {
    Buttons(std::initializer_list<Item> items);
};

/// A titled frame.
struct Group : Item {
    Group(const QString& title, const Item& content);
};

struct TabPage {
    QString title;
    Item content;
    Condition shownIf;
    /// Where it is false, the page's tab shows but cannot be chosen.
    Condition enabledIf;
};

/// Pages; Ctrl+Tab and Ctrl+PgDown turn them forwards, Ctrl+Shift+Tab and Ctrl+PgUp back, from any control of the
/// window. The control is named "paginas".
struct Tabs : Item {
    Tabs(std::initializer_list<TabPage> pages) : Tabs(std::vector<TabPage>(pages)) {}
    explicit Tabs(std::vector<TabPage> pages);
};

/// A label; the name lets code change its text.
Item etiqueta(const QString& text, const QString& name = {});
/// A line of help in a quiet colour.
Item hint(const QString& text, const QString& name = {});
/// A separator line.
Item linadivision();
/// Empty room that takes up the slack.
Item stretch();
/// The item takes no room while the condition is false.
Item shownIf(Condition condition, const Item& item);
/// An item that needs the form in order to be described.
Item deferred(std::function<Item(Form&)> describe);

} // namespace nivar
