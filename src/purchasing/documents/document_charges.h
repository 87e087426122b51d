#pragma once

#include "db/connection.h"

/// The other charges of a purchase document (`cpcargodoc`) as its charges screen keeps them.
namespace nivar {

class Session;

/// A distribution kind, with the texts of the charges' screen and of the purchase return's list.
struct DistributionKind {
    QString code, screen, returnList;
};
/// In the order the screen lists them.
const std::vector<DistributionKind>& distributionKinds();

/// The key of a document's charge of that kind.
QString chargeKey(const QString& cllavedocu, const QString& ccodicargo);

/// The checks of a charge, first failure first, and its key and columns made whole for a new one: an expense charge
/// keeps its centre, concept and account, any other a blank centre and none; the row reads "N" in `cadicional`.
void completeCharge(Session& session, const QString& cllavedocu, Row& charge, bool isNew);

} // namespace nivar
