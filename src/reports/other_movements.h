#pragma once

#include "db/sql.h"
#include "stock/history_twins.h"

#include <QDateTime>

/// The voids and returns that the sales reports show as negative rows. Each condition speaks of the invoice header
/// `d` and the invoice line `l` of the statement it joins, and reads one table of movements, current or closed.
namespace nivar {

/// The current movements and their history, which a void or a return may stand in whatever period its invoice is in.
inline const QStringList movementTables{movementTwins.live, movementTwins.history};

/// From the first moment, included, to the first moment after it, excluded.
struct MovementWindow {
    QDateTime from;
    QDateTime until;
    /// The condition that the column falls within the window.
    Sql holds(const QString& column) const;
};

/// The invoice of `l` was voided within the window: it is voided, and a void movement of the line's product and
/// warehouse names it.
Sql voidWithin(const QString& movements, const MovementWindow& window);
/// The same, voided after the window.
Sql voidAfter(const QString& movements, const MovementWindow& window);
/// A return of the line `l` was made within the window: of its product, from its warehouse.
Sql returnWithin(const QString& movements, const MovementWindow& window);
/// The quantity of the line `l` returned within the window, in both movement tables.
Sql returnedWithin(const MovementWindow& window);

} // namespace nivar
