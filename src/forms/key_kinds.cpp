/*
 * Sorts a key by its code, text and modifiers alone, keeping no state, so the calls may come in
 * any order. The simple tests share one check of the modifiers, and the broader ones are built
 * from the narrower: a scan's keys from characters, Enter and Tab. Only the tests that take a box
 * look at its buttons.
 */
#include "forms/key_kinds.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <array>

namespace nivar::keys {

bool withoutCtrlOrAlt(Qt::KeyboardModifiers modifiers) {
    // Meta counts as well; Shift and the keypad's flag do not, so the keypad's Enter still passes
    // as an Enter.
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool answersABox(int key, Qt::KeyboardModifiers modifiers) {
    static const std::array answers{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space};
    return std::ranges::find(answers, key) != answers.end() && withoutCtrlOrAlt(modifiers);
}

bool answersADialog(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && withoutCtrlOrAlt(modifiers);
}

bool actsOnAForm(int key, Qt::KeyboardModifiers modifiers) {
    return key >= Qt::Key_F2 && key <= Qt::Key_F12 && withoutCtrlOrAlt(modifiers);
}

bool movesBetweenButtons(int key, Qt::KeyboardModifiers modifiers) {
    static const std::array moves{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    return std::ranges::find(moves, key) != moves.end() && withoutCtrlOrAlt(modifiers & ~Qt::ShiftModifier);
}

bool typesACharacter(const QString& text, Qt::KeyboardModifiers modifiers) {
    // The test for empty text comes first, as the next ones read its first character. An Enter
    // with the text "\r" is no character, since that does not print.
    return !text.isEmpty() && text != " " && text[0].isPrint() && withoutCtrlOrAlt(modifiers);
}

bool repeatsAsTyped(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        // The space is asked for by its code because typesACharacter refuses it.
        return typesACharacter(text, modifiers) || (key == Qt::Key_Space && withoutCtrlOrAlt(modifiers));
    }
}

bool isEnter(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && withoutCtrlOrAlt(modifiers);
}

bool isTab(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_Tab && withoutCtrlOrAlt(modifiers);
}

bool endsAScan(int key, Qt::KeyboardModifiers modifiers) {
    return isEnter(key, modifiers) || isTab(key, modifiers);
}

bool ofAScan(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    return typesACharacter(text, modifiers) || endsAScan(key, modifiers);
}

QAbstractButton* buttonOfLetter(const QWidget* box, int key, Qt::KeyboardModifiers modifiers) {
    const auto* message = qobject_cast<const QMessageBox*>(box);
    // Alt is let through here, unlike in withoutCtrlOrAlt.
    if (!message || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return nullptr;
    for (QAbstractButton* button : message->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        // Only the key of the shortcut is compared, without its modifiers: a button "&Yes" has
        // Alt+Y, and a plain Y finds it.
        if (!shortcut.isEmpty() && shortcut[0].key() == key && key >= Qt::Key_A && key <= Qt::Key_Z)
            return button;
    }
    return nullptr;
}

bool answersTheBox(const QWidget* box, int key, Qt::KeyboardModifiers modifiers) {
    const auto* message = qobject_cast<const QMessageBox*>(box);
    // With a single button, Tab and the arrows have nowhere to move and answer nothing.
    return answersABox(key, modifiers) || buttonOfLetter(box, key, modifiers) ||
           (message && message->buttons().size() > 1 && movesBetweenButtons(key, modifiers));
}

} // namespace nivar::keys
