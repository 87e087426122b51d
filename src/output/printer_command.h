#pragma once

#include <QByteArray>
#include <QString>

namespace nivar {

/// The bytes of a printer command written as CHR(n) terms and quoted texts joined by "+": CHR(27) + "i".
/// A blank command gives no bytes. Anything else is refused, and never run.
QByteArray printerCommand(const QString& written);

} // namespace nivar
