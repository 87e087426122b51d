#pragma once

#include "db/connection.h"

/// What credit needs to know of an associate's payroll and membership.
namespace nivar {

class Session;

struct PayrollPlan {
    /// The plan's code.
    QString ctipoplani;
    /// The days between pay days.
    int nnumerdias = 0;
};

/// The plan of the associate that the cashier typed, which at one installation is a card number. Nothing when there
/// is none, or after a reported failure.
std::optional<PayrollPlan> getfrecupago(Session& session, const QString& associate);
/// The days of the associate's pay period; 0 when they cannot be found. It shows nothing.
int fun_frecupago(Session& session, const QString& associate);
/// The days per year of the associate's plan; 360 when they cannot be found.
int getdiasbase(Session& session, const QString& associate);

/// The next cut-off of each of the employer's payrolls that runs the associate's plan, in the employer's order.
QList<QDate> payrollCutOffs(const Statements& db, const QString& associate);

/// "2 años 3 meses 5 días", in years of 52 weeks.
QString membershipText(qint64 days);
/// The associate's membership time as a text; empty when it is not known.
QString fun_calctiemafi(Session& session, const QString& associate);

/// The installation's word for a member, for messages.
QString vpbc_asociado(const Session& session);

} // namespace nivar
