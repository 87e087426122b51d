#pragma once

#include "core/session.h"

namespace nivar {

/// The sellers who took part in a sale (`fafpfavend`), kept under the number of the invoice under entry. The
/// invoice's save asks when there are none, and dropping the invoice deletes them.
QStringList participantsOf(Session& session, const QString& cnumdocume);
void addParticipant(Session& session, const QString& cnumdocume, const QString& ccodvendor);
void removeParticipant(Session& session, const QString& cnumdocume, const QString& ccodvendor);

} // namespace nivar
