#pragma once

#include "core/installations.h"
#include "core/settings.h"
#include "core/user.h"
#include "db/catalogue.h"

namespace nivar {

struct Devices;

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

/// One user's work at one workstation: the connection, the devices, and the values that every form shares.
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
    /// The company's name, for headings.
    QString vpbc_nomempresa;
    /// Path of the company's logo.
    QString vpbc_rutalogo;
    /// The signed-on user's code.
    QString vpbc_codusuario;
    /// The signed-on user's name.
    QString vpbc_nomusuario;
    /// Whether the signed-on user is an administrator.
    bool administrador = false;

    /// The application's code in logs: "MIRVOL" inside the suite.
    QString vpbc_aplication = "NIVAR";
    /// Code of the current menu option.
    QString vpbc_codiopcion;
    /// Description of the current option.
    QString vpbc_detaaplica;
    /// Name of the current form.
    QString vpbcnomfor;
    /// Name of the table being maintained.
    QString vpbcnobtab;
    /// Key of the row being maintained.
    QString vpbc_valorllave;
    /// Module code of audit rows.
    QString vpbccodmod;

    /// The accounting interface: "RT80" or "PM30".
    QString interfase = "RT80";
    /// The database kind, as last read from "REGDB.INI".
    QString tipoacceso = "1";
    /// Name of the main database.
    QString pbasedato;
    /// Whether the workstation works on an offline copy.
    bool isoffline = false;
    /// Input mask of warehouse locations.
    QString maskloc;

    /// The printer chosen for receipts.
    QString vpbc_impresora;
    /// Whether electronic invoicing is in use.
    bool vpbc_cutilfactuelec = false;
    /// Whether returns and voids are partial and total credit notes.
    bool vpbc_cvalianude = false;
    /// Whether each register has its own economic activity.
    bool vpbl_cactecoxca = false;
    /// Whether the user may resize forms.
    bool vpbc_cmodiforms = false;
    /// Whether every statement is logged.
    bool vpbc_logsqlgef = false;
    /// Whether the "Restaurantes" pad is enabled.
    bool vpcb_habilitarestauran = false;
    /// Whether the signed-on register takes customers by bar code only.
    bool vplc_solobarra = false;

private:
    struct LogConnection;
    struct KindWatch;
    DataSource source_;
    std::unique_ptr<KindWatch> kindWatch_;
    std::unique_ptr<LogConnection> log_;
};

/// Writes a "REGDB.INI" in the folder that names PostgreSQL as the database kind, and answers its path.
QString writeRegdb(const QString& folder);

} // namespace nivar
