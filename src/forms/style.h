#pragma once

#include <QIcon>

class QAbstractButton;
class QKeySequence;
class QWidget;

namespace nivar {

namespace colours {
constexpr QRgb accent = 0x1d5c96;
constexpr QRgb text = 0x1c2733;
constexpr QRgb muted = 0x566573;
constexpr QRgb danger = 0xb3362b;
constexpr QRgb success = 0x1e7a46;
} // namespace colours

/// The program's font, colours and Spanish standard buttons. Called once, by main and by the tests.
void applyStyle();

/// An icon of the Bootstrap set (/usr/share/bootstrap-icons/svg) by its name, such as "printer".
QIcon icon(const QString& name, QRgb colour = colours::accent);

/// Puts the icon on a button; beside a caption it keeps a gap, so that the picture never touches the text.
void setButtonIcon(QAbstractButton& button, const QIcon& picture);

/// A key as the program's buttons and tips show it: "Ins", "Supr", "Esc", "Ctrl+P".
QString keyText(const QKeySequence& key);

/// Lets the widget's text be read when it is disabled.
void keepLegible(QWidget& widget);
void setPointSize(QWidget& widget, int points, bool bold = false);

} // namespace nivar
