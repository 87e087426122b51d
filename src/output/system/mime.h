#pragma once

#include "output/mail.h"

namespace nivar {

/// The bare addresses of a list separated by ";" or ",". Throws a MailError for one that is no address.
QStringList addressesIn(const QString& list);
/// The message as it travels, in seven bits and with CR LF. No text of the mail can start a header of its own.
QByteArray mimeMessage(const Mail& mail);

} // namespace nivar
