#pragma once

#include "core/lookup.h"
#include "registers/setup/assignments.h"

namespace nivar {

class Session;

/// The users that an approver covers (`cpaprosoli`), with the tick of those who may change his orders.
const setup::AssignmentList& coveredUsers();

/// The name of an active user who may approve; refuses an empty or unknown code and an inactive user.
QString checkedApprover(Session& session, const QString& ccodigousu);
/// The name of any user, empty when there is none.
QString userName(Session& session, const QString& ccodigousu);

/// The users that may be chosen as approver: active people, not groups.
Lookup approverCandidates();
/// The approvers that exist, with their names.
Lookup approverLookup();

} // namespace nivar
