#pragma once

/// The statement, error and audit logs. They are written on the second connection and outlive a rollback.
namespace nivar {

class Session;

enum class AuditAction {
    Insert = 1,
    Update = 2,
    Delete = 3,
    Cancel = 5,
    Open = 6,
    Close = 7,
    Print = 12,
    Save = 17,
    Refused = 20,
    Error = 21,
    /// A supervisor's authorisation.
    Authorise = 22,
};

/// Writes an audit row. When that fails the user is informed, the answer is false and the work goes on.
bool pro_bitacora(Session& session, const QString& text, AuditAction action, const QString& form,
                  const QString& associate = {});

struct LoggedError {
    int number = 0;
    QString description;
    QString routine;
    int line = 0;
};

/// A failure to write either of these is ignored.
void logError(Session& session, const LoggedError& error);
void logStatement(Session& session, const QString& statement);

} // namespace nivar
