#include "core/session.h"

#include "core/logs.h"
#include "db/dialect.h"
#include "db/schema_version.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace nivar {
namespace {

/// The database kind: the eighteenth byte of the file, or the last of a shorter one. Read whenever the file may have
/// changed, with the system's own calls rather than a QFile and its engine.
QString databaseKind(const QByteArray& name) {
    const int file = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        throw Refusal("No existe el archivo de configuración 'REGDB.INI', consulte al proveedor del sistema.",
                      Icon::Stop, "Error");
    }
    char bytes[18];
    qsizetype length = 0;
    while (file >= 0 && length < qsizetype(sizeof bytes)) {
        const ssize_t got = ::read(file, bytes + length, sizeof bytes - std::size_t(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += got;
    }
    if (file >= 0)
        ::close(file);
    const char kind = length > 0 ? bytes[length - 1] : '\0';
    if (kind != '1' && kind != '2' && kind != '3') {
        throw Refusal("El archivo de configuración 'REGDB.INI' es incorrecto, consulte al proveedor del sistema.",
                      Icon::Stop, "Error");
    }
    return QString(QChar::fromLatin1(kind));
}

} // namespace

/// Tells whether the kind file may have changed since it was last read, without touching the file: the kernel
/// queues a note on every change of a name in the file's folder as the change is made, so one read of the queue,
/// which never waits, tells every write, replacement, removal and touch that came before the statement. Where the
/// folder cannot be watched, the file counts as changed before every statement.
struct Session::KindWatch {
    explicit KindWatch(const QString& path)
        : file(QFile::encodeName(path)), folder(QFile::encodeName(QFileInfo(path).absolutePath())),
          name(QFile::encodeName(QFileInfo(path).fileName())) {
        // A link's target can change in a folder that is not watched.
        if (!QFileInfo(path).isSymLink())
            queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    ~KindWatch() {
        if (queue >= 0)
            ::close(queue);
    }
    KindWatch(const KindWatch&) = delete;
    KindWatch& operator=(const KindWatch&) = delete;

    /// Whether the kind must be read again; empties the queue of notes.
    bool stale() {
        alignas(inotify_event) char notes[4096];
        while (queue >= 0) {
            const ssize_t got = ::read(queue, notes, sizeof notes);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* note = reinterpret_cast<const inotify_event*>(notes + at);
                if (note->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                    changed = true, watching = false;
                else if ((note->mask & IN_Q_OVERFLOW) || note->len == 0 ||
                         std::strcmp(note->name, name.constData()) == 0)
                    changed = true;
                at += qsizetype(sizeof(inotify_event)) + note->len;
            }
        }
        return changed || !watching;
    }

    /// Called before the file is read: a change from now on is noted.
    void reading() {
        if (!watching && queue >= 0) {
            watching = ::inotify_add_watch(queue, folder.constData(),
                                           IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) >= 0;
        }
        changed = false;
    }

    const QByteArray file;
    const QByteArray folder;
    const QByteArray name;
    int queue = -1;
    bool watching = false;
    bool changed = true;
};

QString writeRegdb(const QString& folder) {
    QFile regdb(folder + "/REGDB.INI");
    if (!regdb.open(QFile::WriteOnly) || regdb.write("TIPO BASE DATOS =1\n") < 0)
        throw std::runtime_error("Cannot write REGDB.INI");
    return regdb.fileName();
}

struct Session::LogConnection {
    explicit LogConnection(const DataSource& source) : db(source), catalogue(db) {}

    Connection db;
    Catalogue catalogue;
};

Session::Session(Settings workstationSettings, DataSource source, UserInterface& interface)
    : settings(std::move(workstationSettings)), db(source), catalogue(db), user(interface, db),
      values_(std::make_unique<ProcessValues>()), source_(std::move(source)) {
    values_->isoffline = settings.flag("workstation/offline");
    values_->maskloc = settings.text("workstation/location_mask");
    values_->vpbc_impresora = settings.text("workstation/printer");
    values_->vpbc_cmodiforms = settings.flag("workstation/resizable_forms");
    values_->vpbc_logsqlgef = settings.flag("database/log_statements");
    values_->vpcb_habilitarestauran = settings.flag("workstation/restaurant");

    // The file is read again whenever it has changed since the last statement; asking costs one read of a queue
    // that is almost always empty.
    kindWatch_ = std::make_unique<KindWatch>(settings.text("database/regdb", "REGDB.INI"));
    db.beforeStatement = [this] {
        if (!kindWatch_->stale())
            return;
        kindWatch_->reading();
        try {
            values_->tipoacceso = databaseKind(kindWatch_->file);
        } catch (...) {
            kindWatch_->changed = true;
            throw;
        }
    };
    db.afterStatement = [this](const Sql& statement) { logStatement(*this, statement.text()); };
    db.pastLimits = [this](const QString& breach) {
        logError(*this, {.description = breach, .routine = "Transaction"});
    };
}

Session::~Session() = default;

void Session::loadCompany() {
    refuseOtherSchema(db, catalogue);
    db.learnColumnTypes();
    const auto rowOf = [this](const QString& table) {
        return catalogue.hasTable(table) ? db.find(table).value_or(Row()) : Row();
    };
    const Row company = rowOf("gecompania");
    const Row invoicing = rowOf("faparametr");
    vpbc_codiclient = company.optional("ccodiclien").text();
    values_->vpbc_nomempresa = company.optional("cdetalle").text();
    values_->vpbc_rutalogo = company.optional("crutalogo").text();
    interfase = invoicing.optional("cinterfase").text() == "PM30" ? "PM30" : "RT80";
    values_->vpbc_cutilfactuelec = rowOf("faversione").optional("cutifacele").yes();
    values_->vpbl_cactecoxca = invoicing.optional("cactecoxca").yes();
    values_->vpbc_cvalianude = rowOf("faparamet2").optional("cvalianude").yes();
    values_->pbasedato = db.value("select " + dialect::databaseName()).text();
}

QString Session::olderSuite(const QString& table) {
    return catalogue.tableIn(settings.text("database/older_suite", "pm30"), table);
}

QString Session::workstation() const {
    return QSysInfo::machineHostName() + " # " + qEnvironmentVariable("USER");
}

Connection& Session::logDb() {
    if (!log_)
        log_ = std::make_unique<LogConnection>(settings.logSource(source_));
    return log_->db;
}

Catalogue& Session::logCatalogue() {
    logDb();
    return log_->catalogue;
}

} // namespace nivar
