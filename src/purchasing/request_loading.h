#pragma once

#include "core/form_rights.h"
#include "core/user.h"

namespace nivar {

class Session;

/// Fills a pending order without lines from the approved lines of the chosen requests, grouped by product, unit,
/// operation type, cost centre and account, and marks the requests as carried into it, in one transaction. A
/// request that another order took meanwhile refuses the whole load, naming it.
void loadRequests(Session& session, const QString& cnumeorden, const QStringList& requests);
/// The same, the lines going to the default destination that the order screen read when it opened, once the screen's
/// right is read again.
void loadRequests(Session& session, const QString& cnumeorden, const QStringList& requests, const QString& destination,
                  const std::optional<PostingRight>& right = {});

/// The text that refuses request lines whose operation type the order's supplier does not allow.
Message operationTypesNotAllowed();

} // namespace nivar
