#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

#include "registers/register_family.h"

namespace nivar {
class Session;
}

namespace nivar::setup {

/// One of the lists that say which items of a kind an owner may use: a register, or another owner named by
/// `owner` and `ownerTable`.
struct AssignmentList {
    QString form;
    QString caption;
    /// The link table, and its column of the item, which is also the key of the candidates' table.
    QString table, item;
    /// The candidates' table and its column of descriptions.
    QString source, description;
    /// The condition on the candidates.
    QString filter;
    /// Headings of the description, the code and the tick.
    QStringList headings;
    /// What is said when there is no candidate.
    QString noCandidates;
    QString failureTitle = "mensaje del sistema";
    /// Whether the code comes first and sorts the list, in place of the description.
    bool byCode = false;
    /// The registers whose lists these are.
    const RegisterFamily* family = &shopRegisters();
    /// The owner's column in the link table and in the owners' table; the owners' table, whose row is locked while
    /// the list is replaced (by default the family's registers).
    QString owner = "ccodigocaj";
    QString ownerTable;
    /// A second tick, kept "S" or "N" in this column of the link table and listed as `cmodifica`; it is stored only
    /// on a ticked row.
    QString secondTick;
    /// The candidates' key, where it is not named as the link table's item.
    QString sourceKey;
    /// Whether the owner is left out of the candidates, as a user is out of his own list.
    bool excludesOwner = false;
};

/// The lists in which the user picks the register: six of the shop's registers, two of the ticket registers.
const std::vector<AssignmentList>& assignmentLists();
/// The additional cashiers, kept for the register that the registers form shows.
const AssignmentList& additionalCashiers();

/// Every candidate: `description`, `code`, `seleccion`, whether the owner has it, and with a second tick
/// `cmodifica`.
Table assignmentCandidates(Session& session, const AssignmentList& list, const QString& owner);
/// Replaces the owner's whole list by the ticked candidates, under a lock of the owner's row. The form's right is read
/// again first, inside the transaction (`requirePostingRight`); none is given where the caller's transaction read it.
void saveAssignments(Session& session, const AssignmentList& list, const QString& owner, const Table& candidates,
                     const std::optional<PostingRight>& right = {});

} // namespace nivar::setup
