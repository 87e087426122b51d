#pragma once

#include <QStringList>

namespace nivar {

/// Cuts a text, between words where it can, into lines of at most `width` characters; none for an empty text.
/// Mode "C" centres each line and "J" justifies all but a paragraph's last; any other leaves them at the left.
QStringList fnc_cadenatrozos(const QString& text, int width, const QString& mode = {});

} // namespace nivar
