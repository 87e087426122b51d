#include "core/session.h"

#include "core/logs.h"
#include "db/dialect.h"
#include "db/schema_version.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nivar {
namespace {

/// The database kind: the eighteenth byte of the file, or the last of a shorter one. Read before every statement,
/// so with the system's own calls rather than a QFile and its engine.
QString databaseKind(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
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

/// What tells one version of a file from another: writing, replacing or touching it changes one of these.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        const auto same = [](const timespec& x, const timespec& y) {
            return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
        };
        return a.device == b.device && a.inode == b.inode && a.size == b.size && same(a.modified, b.modified) &&
               same(a.changed, b.changed);
    }
};

/// Whether the file has been left alone long enough for its stamp to tell a later change: file times are kept
/// to a tick of the system clock, so two writes within one tick can leave the same stamp.
bool settled(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - std::max(stamp.modified.tv_sec, stamp.changed.tv_sec) >= 2;
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

} // namespace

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

    // The file is read again whenever it has changed since the last statement; asking costs one system call.
    db.beforeStatement = [this, read = std::optional<FileStamp>()]() mutable {
        const QString path = settings.text("database/regdb", "REGDB.INI");
        const std::optional<FileStamp> now = stampOf(path);
        if (now && now == read && settled(*now))
            return;
        read.reset();
        values_->tipoacceso = databaseKind(path);
        read = now;
    };
    db.afterStatement = [this](const QString& statement) { logStatement(*this, statement); };
}

Session::~Session() = default;

void Session::loadCompany() {
    refuseOtherSchema(db, catalogue);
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
