#pragma once

namespace nivar {

class Session;

/// The input mask of account codes under the session's accounting interface. Empty when there is none, or after a
/// failed read, which is reported.
QString getmascara(Session& session);

} // namespace nivar
