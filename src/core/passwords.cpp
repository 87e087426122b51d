#include "core/passwords.h"

#include "db/dialect.h"

#include <sodium.h>

namespace nivar {
namespace {

const char* const wrongCredentials = "El usuario o la clave no son correctos.";
const char* const administrators = "select ccodigousu from geadminusu "
                                   "where ctipusario = 'A' and cstatususu = 'A' and cesungrupo <> 'S' "
                                   "order by ccodigousu";
/// Only an administrator gives passwords, so a user with one, active or not, means that an administrator has had one.
const char* const anyPassword = "select 1 from geadminusu where cclavehash <> '' and cesungrupo <> 'S' limit 1";

QByteArray bytesOf(const QString& password) {
    if (sodium_init() < 0)
        throw std::runtime_error("No fue posible iniciar la biblioteca de claves.");
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

bool isAdministrator(const Row& user) {
    return user.text("ctipusario") == "A";
}

} // namespace

QString passwordHash(const QString& password) {
    const QByteArray bytes = bytesOf(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("No hay memoria suficiente para cifrar la clave.");
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& hash, const QString& password) {
    if (hash.isEmpty()) {
        passwordHash(password);
        return false;
    }
    const QByteArray bytes = bytesOf(password);
    return crypto_pwhash_str_verify(hash.toLatin1().constData(), bytes.constData(), bytes.size()) == 0;
}

std::optional<Row> authenticate(Session& session, const QString& user, const QString& password) {
    const auto row =
        session.db.row("select * from geadminusu where ccodigousu = :user and cstatususu = 'A' and cesungrupo <> 'S'",
                       {{"user", user.trimmed()}});
    return passwordMatches(row ? row->text("cclavehash") : QString(), password) ? row : std::nullopt;
}

void signOn(Session& session, const QString& user, const QString& password) {
    const std::optional<Row> row = authenticate(session, user, password);
    refuseIf(!row, wrongCredentials);
    session.vpbc_codusuario = row->text("ccodigousu");
    session.vpbc_nomusuario = row->text("cnomusuari");
    session.administrador = isAdministrator(*row);
}

void requireAdministrator(Session& session, const QString& user, const QString& password) {
    const std::optional<Row> row = authenticate(session, user, password);
    refuseIf(!row || !isAdministrator(*row), wrongCredentials);
}

void requireSupervisor(Session& session, const QString& user, const QString& password) {
    const std::optional<Row> row = authenticate(session, user, password);
    refuseIf(!row, wrongCredentials);
    refuseIf(!isAdministrator(*row) && !session.db.has("facajas", {{"cusuasuper", row->text("ccodigousu")}}),
             "El usuario no es supervisor.", "usuario");
}

void changePassword(Session& session, const QString& present, const QString& password) {
    refuseIf(!authenticate(session, session.vpbc_codusuario, present), "La clave actual no es correcta.", "clave");
    setPassword(session, session.vpbc_codusuario, password);
}

void setPassword(Session& session, const QString& user, const QString& password) {
    refuseIf(password.isEmpty(), "La clave no puede quedar vacía.");
    const int changed =
        session.db.update("geadminusu", {{"cclavehash", passwordHash(password)}}, {{"ccodigousu", user.trimmed()}});
    refuseIf(changed == 0, "No existe el usuario " + user + ".");
}

std::optional<QString> administratorWithoutPassword(Session& session) {
    if (session.db.row(anyPassword))
        return std::nullopt;
    const Table users = session.db.query(administrators);
    if (users.empty())
        return std::nullopt;
    return users.front().text("ccodigousu");
}

void setFirstPassword(Session& session, const QString& password) {
    Transaction transaction(session.db);
    session.db.query(dialect::locked(administrators));
    const std::optional<QString> user = administratorWithoutPassword(session);
    refuseIf(!user, "La clave del administrador ya fue definida en otra estación.");
    setPassword(session, *user, password);
    transaction.commit();
}

} // namespace nivar
