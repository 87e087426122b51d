#pragma once

#include "inventory/requisition_entry.h"

#include <functional>
#include <vector>

namespace nivar {

/// The stored routine that lists the centres of costs that a user may take.
inline constexpr auto centresByUser = "USP_SEL_CENTROSXUSUARIO_FILTER";

/// Where each list of the form comes from: the first source whose condition holds fills it. An empty list refuses
/// with the source's text, where it has one.
struct ListSource {
    QString list;
    std::function<bool(const RequisitionParameters&)> applies;
    std::function<Sql(const RequisitionParameters&, const Values& selected)> rows;
    QString whenEmpty;
};

/// The sources of the requisition's lists, in the order they are tried.
std::vector<ListSource> requisitionListSources(Session& session);

} // namespace nivar
