#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

/// Keeping the tables that limit credit.
namespace nivar {

class Session;

/// The older suite's lines that invoicing may use, `cdetalleli` and `ccodigolin`; none under the other interface.
Table olderSuiteLines(Session& session);

/// The most that an associate may take on a line between two days of membership, both included.
struct MembershipLimit {
    QString line;
    qint64 firstDay = 0;
    qint64 lastDay = 0;
    Decimal amount;
};

/// The line's rows of `faperixlin`, by first day.
Table membershipLimits(Session& session, const QString& line);
/// Refuses a band without days, a reversed one, and one that overlaps another. Each write of the bands reads the form's
/// right again first (`requirePostingRight`).
void addMembershipLimit(Session& session, const MembershipLimit& limit, const std::optional<PostingRight>& right = {});
void changeMembershipAmount(Session& session, const MembershipLimit& limit,
                            const std::optional<PostingRight>& right = {});
void removeMembershipLimit(Session& session, const MembershipLimit& limit,
                           const std::optional<PostingRight>& right = {});

/// The percentage of the gross salary that makes the capacity between two days of seniority, both included.
struct CapacityBand {
    /// The most days that a band's boxes hold ("999,999,999"), within the columns' range.
    static constexpr qint64 mostDays = 999'999'999;

    qint64 firstDay = 0;
    qint64 lastDay = 0;
    Decimal percentage;
};

/// The rows of `facapapago`, by first day.
Table capacityBands(Session& session);
/// The band that follows the last one.
CapacityBand proposedCapacityBand(Session& session);
void addCapacityBand(Session& session, const CapacityBand& band, const std::optional<PostingRight>& right = {});
void removeCapacityBand(Session& session, qint64 firstDay, const std::optional<PostingRight>& right = {});

} // namespace nivar
