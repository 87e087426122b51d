#pragma once

#include "core/lookup.h"
#include "output/layout.h"
#include "output/report.h"

/// Subsidy types, `fasubvenci`, and the subsidy of each associate, `fasubasoci`.
namespace nivar::setup {

/// Refuses at the installation for which subsidies were not made.
void requireSubsidies(Session& session);

Lookup subsidyTypeLookup();
void checkSubsidyType(const Row& type, bool isNew);
void refuseIfSubsidyAssigned(Session& session, const QString& ccodsubven);
Report subsidyTypesReport(Session& session);

Lookup subsidyCandidatesLookup();
Lookup subsidisedAssociatesLookup();
/// The associate's name; refuses one who does not exist.
QString subsidisedAssociateName(Session& session, const QString& cidasociad);
/// The type's description; refuses one that does not exist.
QString subsidyDescription(Session& session, const QString& ccodsubven);
/// `cnombrecom` and `cdessubven` of an assignment; each is empty when it cannot be found or read.
Row subsidyNames(Session& session, const Row& assignment);
void checkSubsidyAssignment(const Row& assignment, bool isNew);
Report subsidyAssignmentsReport(Session& session);

/// The subsidies' listings, `faresubven` and `faresubaso`.
std::vector<Layout> subsidyLayouts();

} // namespace nivar::setup
