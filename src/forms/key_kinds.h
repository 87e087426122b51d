#pragma once

#include <QString>
#include <Qt>

class QAbstractButton;
class QWidget;

/// What a key of the window system's is to a box or a scan, by its code, its text and its modifiers.
namespace nivar::keys {

bool withoutCtrlOrAlt(Qt::KeyboardModifiers modifiers);
/// Whether the key is one that answers any box: Enter, Esc or the space bar, with no Ctrl or Alt.
bool answersABox(int key, Qt::KeyboardModifiers modifiers);
/// Whether the key is one that answers a form's dialog: Enter or Esc, with no Ctrl or Alt.
bool answersADialog(int key, Qt::KeyboardModifiers modifiers);
/// Whether the key moves between a box's buttons: Tab, Shift+Tab or an arrow.
bool movesBetweenButtons(int key, Qt::KeyboardModifiers modifiers);
/// Whether the key types a character, as a scanner's do: a printable one other than the space, with no Ctrl or Alt.
bool typesACharacter(const QString& text, Qt::KeyboardModifiers modifiers);
/// Whether a keyboard's repeat of the key, held down, is meant to act again: a character, the space among them,
/// Backspace, Delete or an arrow. The repeats of any other key (Enter, Tab, Esc, a function key) act nowhere.
bool repeatsAsTyped(int key, const QString& text, Qt::KeyboardModifiers modifiers);
/// Whether the key is an Enter (either of the keyboard's) or a Tab, with no Ctrl or Alt.
bool isEnter(int key, Qt::KeyboardModifiers modifiers);
bool isTab(int key, Qt::KeyboardModifiers modifiers);
/// Whether the key ends a scan, as a scanner sends after the characters: an Enter or a Tab.
bool endsAScan(int key, Qt::KeyboardModifiers modifiers);
/// Whether the key is one of a form's own keys, which act on it wherever its cursor stands: F2 to F12, with no Ctrl
/// or Alt.
bool actsOnAForm(int key, Qt::KeyboardModifiers modifiers);
/// Whether a scanner sends the key: a character, an Enter or a Tab.
bool ofAScan(int key, const QString& text, Qt::KeyboardModifiers modifiers);
/// The button of a message box that the letter presses, as Qt's message box takes it: the letter of the button's
/// text, in the language loaded, with or without Alt. Other boxes take letters as text.
QAbstractButton* buttonOfLetter(const QWidget* box, int key, Qt::KeyboardModifiers modifiers);
/// Whether the key, typed on its own, is one of the message box's answers: Enter, Esc, the space bar, a button's
/// letter, or a key that moves between two or more buttons.
bool answersTheBox(const QWidget* box, int key, Qt::KeyboardModifiers modifiers);

} // namespace nivar::keys
