#pragma once

#include "core/form_rights.h"

namespace nivar {

class Session;

/// What one closing of the inventory period did.
struct ClosedInventory {
    /// Its date and time, which its snapshot of the stock carries too.
    QDateTime dfeccierre;
    int movements = 0;
    int requisitions = 0;
    int stockRows = 0;
};

/// Closes the inventory period in one transaction: records the closing, takes the snapshot of every stock row with its
/// product's cost, moves the movements and requisitions to history, gives the products sold in the recent months
/// their rotation, and, where installations keep them, moves the second inventory's rows and the products' budget.
/// The current movement and requisition tables are locked against writers meanwhile, so a posting falls wholly
/// before or after it. `daysBack` dates the closing that many days before the work date, where the installation
/// allows it. The form's right is read again first (`requirePostingRight`). Throws what stops it; nothing is then
/// written.
ClosedInventory closeInventory(Session& session, int daysBack = 0, const std::optional<PostingRight>& right = {});

/// Whether the installation may date a closing days before the work date.
bool closesWithAnotherDate(const Session& session);

} // namespace nivar
