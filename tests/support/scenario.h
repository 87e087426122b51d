#pragma once

#include "core/errors.h"
#include "core/session_core.h"
#include "support/captured_output.h"
#include "support/moment.h"
#include "support/printers.h"
#include "support/scripted_user.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nivar {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// Matches a QString that holds the text.
MATCHER_P(Mentions, text, "") {
    return arg.contains(QString(text));
}
/// Matches a QString that begins with the text.
MATCHER_P(BeginsWith, text, "") {
    return arg.startsWith(QString(text));
}

/// A digest of each business table's rows, logs aside; and the tables whose digest differs between two of them.
Table businessDigest(Connection& db);
QStringList changedTables(const Table& before, const Table& after);

/// A private copy of the sample company, and a private folder, for as long as it lives.
class TestCompany {
public:
    TestCompany();
    ~TestCompany();
    const DataSource& source() const { return source_; }
    const QTemporaryDir& folder() const { return folder_; }

private:
    DataSource source_;
    QTemporaryDir folder_;
};

/// How a workstation reaches the database: as the owner of the test's company, which may also change its schema, or
/// as a shop's workstation does, as the working role with the logs on the logs' role (schema/roles.sql).
enum class Role { Owner, Working };
constexpr const char* workingRole = "nivar_caja";
constexpr const char* logRole = "nivar_bitacora";

/// A session on the company, with that user signed on. Each thread of a race makes its own, as the working role.
struct Workstation {
    explicit Workstation(const TestCompany& company, const QString& userCode = "ADMIN", Role role = Role::Owner);

    ScriptedUser user;
    CapturedOutput output;
    Session session;
};

/// The base of tests that need the database.
class Scenario : public testing::Test {
protected:
    /// Sets the scene. Statements that change the schema are fine here.
    void given(const QString& statement, const Bindings& bindings = {});
    /// Every statement of a file of the tests, as `given`; lines that start with "--" are left out.
    void givenScript(const QString& path);
    /// Every quirk of that installation at once.
    void atInstallation(const QString& code) { session.vpbc_codiclient = code; }
    /// One quirk alone, whatever the installation; a name that no quirk has fails the test.
    void withQuirk(const QString& name) { session.quirks.switchOn(name); }

    Value value(const QString& select, const Bindings& bindings = {}) { return db.value(select, bindings); }
    /// Each row as one text, its values separated by "|".
    QStringList rows(const QString& select, const Bindings& bindings = {});

    /// The text of the Refusal that the action throws; a failure when it throws none.
    QString refusalOf(const std::function<void()>& action);
    /// Runs the action in that many threads at once, each at a workstation of its own and through guarded().
    /// Answers how many ran to their end.
    int race(int workstations, const std::function<void(Workstation&, int number)>& action);

    /// Runs the operation, in a thread of its own, while another transaction holds the product; once the operation
    /// waits for it, every shared counter must still be free, as a posting locks its products before its counters.
    /// The operation must then run to its end.
    void expectNoCounterHeldWhileWaitingFor(const QString& product, const std::function<void()>& operation);

    /// The failure sweep: runs the operation failing its first statement, then its second, and so on. Each time
    /// the user must be told and the business tables must be as before. It ends with a run that succeeds.
    /// `tolerated` holds fragments of the statements that the operation can do without; those are not failed.
    void sweepFailures(const std::function<void()>& operation, const QStringList& tolerated = {});

    /// Takes from the signed-on user, while a form stands open, every right that a write may read: the menu's
    /// (`Session::menuGrants` answers no), his rows of `gederefact` and `gederechos`, his groups and the
    /// administrator's flag.
    void takeEveryRight();

    /// Notes each statement that writes one of the tables, with the server's transaction that ran it, in the table
    /// `noted_writes` (`tabla`, `transaccion`), where a routine of the scene may note itself too: a test then sees
    /// whether writes went together.
    void noteTransactionsOf(const QStringList& tables);
    /// How many transactions made the writes noted.
    int transactionsNoted();

    TestCompany company;
    Workstation workstation{company};
    ScriptedUser& user = workstation.user;
    CapturedOutput& output = workstation.output;
    Session& session = workstation.session;
    Connection& db = session.db;
};

} // namespace nivar
