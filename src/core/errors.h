#pragma once

#include "core/user.h"
#include "db/connection.h"

/// The one error path.
namespace nivar {

class Session;

/// Runs a user's action. Whatever it throws has rolled its transactions back by the time it is shown here.
/// True when the action ran to its end.
bool guarded(Session& session, const std::function<void()>& action);

/// Runs a step that the action can do without: a failed statement in it is reported, and the answer is false.
bool tolerate(Session& session, const std::function<void()>& step);

/// The central handler: shows a refusal; shows and records anything else. It ends the program when the connection
/// is lost, or when the failed statement's transaction demands it.
void erroress(Session& session, const std::exception& error);

/// Records the failure as the central handler does, but says no more than its message: for a form that stays in
/// edit with one box.
Refusal recordedRefusal(Session& session, const DbError& error, const Message& message);

/// What a step's own box says of a failed statement that it shows: the server's words, or, for a value past its
/// column's range, what that means, as the central handler's boxes say it; the server's words then go to the error
/// log.
QString toldFailure(Session& session, const DbError& error);

/// What a failed statement means to the user, by its SQLSTATE.
QString fun_errorsql(const QString& state);

enum class QueryOutcome { Failed = 0, Done = 1, NoRows = 2 };
/// Runs a statement outside the error path, and shows nothing.
QueryOutcome sqlqry(Session& session, const Sql& statement, Table* result = nullptr);

} // namespace nivar
