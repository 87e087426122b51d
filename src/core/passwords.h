#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// A salted Argon2id hash, fit to be stored.
QString passwordHash(const QString& password);
/// False for an empty hash, in about the time that a real check takes.
bool passwordMatches(const QString& hash, const QString& password);

/// The row of `geadminusu` of an active user with that password.
std::optional<Row> authenticate(Session& session, const QString& user, const QString& password);
/// Makes that user the session's. Every failure gets the same refusal, so that it tells nothing about who exists.
/// Each sign-on and each failed one writes an audit row.
void signOn(Session& session, const QString& user, const QString& password);
/// Refuses unless the password is that of an active administrator.
void requireAdministrator(Session& session, const QString& user, const QString& password);
/// What a supervisor is asked to authorise: at which register, on which invoice.
struct Supervision {
    QString ccodigocaj;
    /// The invoice's number, as the invoicing form shows it.
    QString invoice;
    /// What is authorised, as the audit row says it.
    QString what;
};

/// Refuses unless the password is that of the register's supervisor (an administrator, where the register names
/// none), and never the signed-on user's. Each authorisation and each refused one writes an audit row that names the
/// supervisor, what was asked and the invoice.
void requireSupervisor(Session& session, const Supervision& asked, const QString& user, const QString& password);
/// Refuses unless the password is that of an active administrator other than the signed-on user, who approves what
/// is asked (an inventory adjustment); writes the same audit rows.
void requireAdministratorApproval(Session& session, const QString& what, const QString& user, const QString& password);

/// The signed-on user replaces the own password, having given the present one.
void changePassword(Session& session, const QString& present, const QString& password);
void setPassword(Session& session, const QString& user, const QString& password);

/// On a new database, where no administrator has ever had a password: the active one who is to choose the first.
std::optional<QString> administratorWithoutPassword(Session& session);
/// Refuses when another workstation has chosen it meanwhile.
void setFirstPassword(Session& session, const QString& password);

} // namespace nivar
