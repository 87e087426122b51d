#pragma once

#include <QString>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace nivar {

enum class Icon { None, Information, Question, Warning, Stop };

/// What a message box shows. Lines are separated by "\n".
struct Message {
    Message(QString text = {}, Icon icon = Icon::Warning, QString title = QStringLiteral("Mensaje del sistema"))
        : text(std::move(text)), icon(icon), title(std::move(title)) {}
    Message(const char* text) : Message(QString::fromUtf8(text)) {}
    Message(const char* text, Icon icon, QString title = QStringLiteral("Mensaje del sistema"))
        : Message(QString::fromUtf8(text), icon, std::move(title)) {}

    QString text;
    Icon icon;
    QString title;
    /// A refusal of the line that the next scan fills (a product code or a quantity refused at the register or the
    /// quick sale): said where the refusal is raised, so that the keys typed behind it, the next item's, go on to the
    /// window once it is answered. Behind any other refusal they reach nothing.
    bool refusesALine = false;
};

/// A message with the stop icon, as a failure or a refusal shows it.
inline Message stop(const QString& text, const QString& title = QStringLiteral("Mensaje del sistema")) {
    return {text, Icon::Stop, title};
}
inline Message stop(const char* text) {
    return {QString::fromUtf8(text), Icon::Stop};
}

/// Says, while it lives, whether the action that runs now is that of an Enter or a Tab, which ends what was typed in a
/// field (or presses the button that the Enter reaches), rather than another key's, a button's or a click's that takes
/// the half-typed field first (F9, F5, F8, F6). Only a refusal raised in a field's own key is a refusal of a
/// line (`Refusal::ofALine`): raised in any other, it refuses that key's work, and the keys typed behind it reach
/// nothing. The innermost one says, as an action may open a dialog whose keys act in turn; with none (an entry driven
/// without a window) the action is the field's own.
class ActionsKey {
public:
    explicit ActionsKey(bool endsAField) : outer_(std::exchange(current(), endsAField)) {}
    ~ActionsKey() { current() = outer_; }
    ActionsKey(const ActionsKey&) = delete;
    ActionsKey& operator=(const ActionsKey&) = delete;

    static bool endsAField() { return current(); }

private:
    static bool& current() {
        thread_local bool endsAField = true;
        return endsAField;
    }
    bool outer_;
};

/// Stops the user's action and says why. Open transactions roll back on its way up to the form, which shows it.
/// Without a text it stops the action in silence, as when the user has answered "No".
class Refusal : public std::runtime_error {
public:
    explicit Refusal(Message message = {}) : runtime_error(message.text.toStdString()), message(std::move(message)) {}
    Refusal(const QString& text, Icon icon) : Refusal(Message(text, icon)) {}
    Refusal(const QString& text, Icon icon, const QString& title) : Refusal(Message(text, icon, title)) {}

    /// Names the field that gets the focus afterwards.
    Refusal at(const QString& name) && {
        field = name;
        return std::move(*this);
    }

    /// Marks it a refusal of the line that the next scan fills: the keys typed behind it are the next item's. Only in
    /// the action of a field's own key (`ActionsKey`): in another key's it is a refusal of that key's work.
    Refusal ofALine() && {
        message.refusesALine = ActionsKey::endsAField();
        return std::move(*this);
    }

    Message message;
    QString field;
    /// Told as it stands: the user mends it where it sends them, so the steps of a save add no line of their own.
    bool toldAlone = false;
};

/// Throws a Refusal when the condition holds.
inline void refuseIf(bool condition, const Message& message, const QString& field = {}) {
    if (condition)
        throw Refusal(message).at(field);
}

/// The same with a message that is made only when it refuses: for a message built of the document's values on a
/// path that runs for every line, where making each text and throwing it away costs more than the check.
template <typename Make>
requires std::is_invocable_r_v<Message, Make&>
void refuseIf(bool condition, Make&& message, const QString& field = {}) {
    if (condition)
        throw Refusal(message()).at(field);
}

} // namespace nivar
