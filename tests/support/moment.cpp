#include "support/moment.h"

#include "core/session_core.h"

namespace nivar {

void fixMoment(Session& session, const QDateTime& moment) {
    session.clock = [moment] { return moment; };
    session.serverClock = [moment] { return moment; };
}

} // namespace nivar
