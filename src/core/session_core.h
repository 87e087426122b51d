#pragma once

#include "core/installations.h"
#include "core/settings.h"
#include "core/user.h"
#include "db/catalogue.h"

namespace nivar {

struct Devices;
struct ProcessValues;

/// The administrative suite's shell, when the forms run inside it.
struct Host {
    /// The installation code, which here can have six characters.
    QString pcodigocliente;
    /// Whether the forms take the host's colours.
    bool prp_usacolores = false;
    /// Background of grid headers, as "#rrggbb".
    QString formgridheader;
    /// Colour of labels and header texts, as "#rrggbb".
    QString formetiquetacolor;
    /// The host's database kind.
    QString prp_basedatos = "1";
    /// The host's toolbar kind.
    int formtipobarra = 0;
};

/// One user's work at one workstation: the connection, the user, the installation and the devices, which most files
/// need, and the other process-wide values (`values()`), which few do.
class Session {
public:
    /// Connects; throws a Refusal when it cannot.
    Session(Settings settings, DataSource source, UserInterface& interface);
    ~Session();

    /// Reads the company's name, its installation code and its switches.
    void loadCompany();

    /// The installation code: the host's when there is one.
    QString installation() const { return mirvol ? mirvol->pcodigocliente : vpbc_codiclient; }
    /// Whether this installation has the quirk.
    bool fnc_eselcliente(const Quirk& quirk) const {
        return quirks.isOn(quirk) || quirk.installations.contains(installation());
    }
    /// The same for quirks that recognise the suite's six-character codes by their beginning.
    bool startsAs(const Quirk& quirk) const {
        return quirks.isOn(quirk) || quirk.installations.containsPrefixOf(installation());
    }
    /// Whether accounting and credit are kept by the older suite.
    bool onOlderSuite() const { return interfase == "PM30"; }
    /// A table of the older suite's database, ready to stand in a statement.
    QString olderSuite(const QString& table);
    QDate workDate() const { return vpbdfechahoy.date(); }
    /// The machine's name, "#", and the account that runs the program.
    QString workstation() const;

    /// The second connection, for the logs alone: what it writes outlives a rollback. It connects as the logs' role
    /// where the settings name one (`Settings::logSource`).
    Connection& logDb();
    Catalogue& logCatalogue();

    Settings settings;
    Connection db;
    Catalogue catalogue;
    User user;
    /// The workstation's clock.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    /// What `serverNow` answers once the server has answered, where a test fixes the server's time as well as the
    /// workstation's (tests/support/moment.h); empty, the server's own answer.
    std::function<QDateTime()> serverClock;
    /// Printers, mail and report output.
    std::shared_ptr<Devices> devices;
    /// Whether the signed-on user holds the right of a menu bar that opens the form, read now. It decides the rights
    /// on a form that `gesistemas` does not know; the program sets it from its menu, and without it they are none.
    std::function<bool(Session&, const QString& form)> menuGrants;
    /// The suite's shell, if the forms run inside it.
    std::optional<Host> mirvol;
    /// Quirks that a test switches on by name.
    QuirkSwitches quirks;

    /// The work date.
    QDateTime vpbdfechahoy = clock();
    /// The installation code.
    QString vpbc_codiclient;
    /// The signed-on user's code.
    QString vpbc_codusuario;
    /// The signed-on user's name.
    QString vpbc_nomusuario;
    /// Whether the signed-on user is an administrator.
    bool administrador = false;

    /// The accounting interface: "RT80" or "PM30".
    QString interfase = "RT80";

    /// The rest of the process-wide values: the company's, the workstation's and the form's that the logs name,
    /// in `core/session.h`, which only the files that read them include.
    ProcessValues& values() { return *values_; }
    const ProcessValues& values() const { return *values_; }

private:
    struct LogConnection;
    struct KindWatch;
    std::unique_ptr<ProcessValues> values_;
    DataSource source_;
    std::unique_ptr<KindWatch> kindWatch_;
    std::unique_ptr<LogConnection> log_;
};

/// Writes a "REGDB.INI" in the folder that names PostgreSQL as the database kind, and answers its path.
QString writeRegdb(const QString& folder);

} // namespace nivar
