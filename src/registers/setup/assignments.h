#pragma once

#include "core/session_core.h"
#include "registers/register_family.h"

namespace nivar::setup {

/// One of the lists that say which items of a kind a register may use.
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
};

/// The lists in which the user picks the register: six of the shop's registers, two of the ticket registers.
const std::vector<AssignmentList>& assignmentLists();
/// The additional cashiers, kept for the register that the registers form shows.
const AssignmentList& additionalCashiers();

/// Every candidate: `description`, `code`, and `seleccion`, whether the register has it.
Table assignmentCandidates(Session& session, const AssignmentList& list, const QString& ccodigocaj);
/// Replaces the register's whole list by the ticked candidates.
void saveAssignments(Session& session, const AssignmentList& list, const QString& ccodigocaj, const Table& candidates);

} // namespace nivar::setup
