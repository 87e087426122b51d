/*
 * Checks passwords against the hashes in `geadminusu`, signs users on, takes the approval of a
 * second user and replaces passwords. Each check goes through authenticate, which finds only
 * active users whose `cesungrupo` is not 'S' and answers with their row; its callers turn an empty
 * answer into a refusal. signOn and the approvals write their audit row before they throw. Hashes
 * are stored by setPassword alone, which does not ask who is calling, so changePassword and
 * setFirstPassword make their own checks before they reach it.
 */
#include "core/passwords.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/logs.h"
#include "db/dialect.h"

#include <sodium.h>

namespace nivar {
namespace {

const char* const wrongCredentials = "El usuario o la clave no son correctos.";
/// The form named in the audit rows of sign-ons.
const char* const signOnForm = "ingreso";
// Ordered so that each workstation names the same administrator, the first code: of '01' and '05',
// '01'. setFirstPassword locks the rows of this same select.
const char* const administrators = "select ccodigousu from geadminusu "
                                   "where ctipusario = 'A' and cstatususu = 'A' and cesungrupo <> 'S' "
                                   "order by ccodigousu";
/// Only an administrator gives passwords, so a user with one, active or not, means that an administrator has had one.
const char* const anyPassword = "select 1 from geadminusu where cclavehash <> '' and cesungrupo <> 'S' limit 1";

QByteArray bytesOf(const QString& password) {
    // sodium_init may be called again and answers 1 when the library is already started, so only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("No fue posible iniciar la biblioteca de claves.");
    // An accented letter can arrive as one code point or as a letter with a combining mark. NFC
    // gives both the same bytes, so a password set on one system matches when typed on another.
    // With another form here, stored hashes of such passwords could stop matching.
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

bool isAdministrator(const Row& user) {
    return user.text("ctipusario") == "A";
}

} // namespace

QString passwordHash(const QString& password) {
    const QByteArray bytes = bytesOf(password);
    char hash[crypto_pwhash_STRBYTES];
    // The text written to `hash` carries the algorithm, the salt and the limits used, so
    // passwordMatches needs nothing else, and hashes already stored can still be verified if these
    // limits are changed.
    if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("No hay memoria suficiente para cifrar la clave.");
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& hash, const QString& password) {
    if (hash.isEmpty()) {
        // The result is thrown away; only the time counts. authenticate passes an empty hash for a
        // user it did not find, and an immediate answer would tell that user apart from one whose
        // password was wrong.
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
    if (!row) {
        pro_bitacora(session, "Ingreso rechazado del usuario " + user.trimmed(), AuditAction::Refused, signOnForm);
        throw Refusal(wrongCredentials);
    }
    // Taken from the row and not from what was typed, so that later comparisons and audit rows
    // carry the code as it is stored.
    session.vpbc_codusuario = row->text("ccodigousu");
    session.vpbc_nomusuario = row->text("cnomusuari");
    session.administrador = isAdministrator(*row);
    pro_bitacora(session, "Ingreso al sistema", AuditAction::Open, signOnForm);
}

void requireAdministrator(Session& session, const QString& user, const QString& password) {
    const std::optional<Row> row = authenticate(session, user, password);
    // An active user with the right password who is no administrator gets the same text, which
    // therefore does not reveal that the password was right.
    refuseIf(!row || !isAdministrator(*row), wrongCredentials);
}

namespace {

/// Refuses unless the password is that of an active user other than the signed-on one, whom `mayApprove` accepts;
/// each approval and each refused one writes an audit row about the subject.
void requireApproval(Session& session, const QString& subject, const QString& user, const QString& password,
                     const QString& sameUser, const std::function<bool(const Row&)>& mayApprove) {
    // Writes the audit row and then always throws, so nothing after a call to it runs. The code
    // below relies on that when it reads `row` without a further test.
    const auto refuse = [&](const QString& text, const QString& field = {}) {
        pro_bitacora(session, "Autorización rechazada a " + user.trimmed() + ": " + subject, AuditAction::Refused,
                     session.values().vpbcnomfor);
        throw Refusal(text).at(field);
    };
    const std::optional<Row> row = authenticate(session, user, password);
    if (!row)
        refuse(wrongCredentials);
    const QString code = row->text("ccodigousu");
    // Comes after the password check: this refusal and the next say more than the first one does,
    // and only someone who gave a valid password gets to read them.
    if (same(code, session.vpbc_codusuario))
        refuse(sameUser, "usuario");
    if (!mayApprove(*row))
        refuse("El usuario no es supervisor.", "usuario");
    pro_bitacora(session, "Autorizado por " + code + ": " + subject, AuditAction::Authorise,
                 session.values().vpbcnomfor);
}

} // namespace

void requireSupervisor(Session& session, const Supervision& asked, const QString& user, const QString& password) {
    const QString subject =
        asked.what + ", factura " + asked.invoice.trimmed() + " de la caja " + asked.ccodigocaj.trimmed();
    requireApproval(session, subject, user, password,
                    "La autorización debe darla un supervisor distinto del usuario que factura.", [&](const Row& row) {
                        const QString supervisor = session.db
                                                       .value("select cusuasuper from facajas where ccodigocaj = "
                                                              ":register",
                                                              {{"register", asked.ccodigocaj}})
                                                       .text()
                                                       .trimmed();
                        // Where the register names a supervisor, only that user will do, and
                        // another administrator is refused. With no name kept, any administrator
                        // is accepted.
                        return supervisor.isEmpty() ? isAdministrator(row) : same(supervisor, row.text("ccodigousu"));
                    });
}

void requireAdministratorApproval(Session& session, const QString& what, const QString& user, const QString& password) {
    requireApproval(session, what, user, password,
                    "La autorización debe darla un supervisor distinto del usuario que la solicita.", isAdministrator);
}

void changePassword(Session& session, const QString& present, const QString& password) {
    refuseIf(!authenticate(session, session.vpbc_codusuario, present), "La clave actual no es correcta.", "clave");
    setPassword(session, session.vpbc_codusuario, password);
}

void setPassword(Session& session, const QString& user, const QString& password) {
    refuseIf(password.isEmpty(), "La clave no puede quedar vacía.");
    // The salt is new at each call, so giving the same password again still stores a different
    // hash. A count of 0 is taken to mean that no user has that code.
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
    // The lock comes before the question whether a password exists. A second workstation waits
    // here until the first one commits, then finds the password and is refused. Asked before the
    // lock, both could be told that there is none, and the later one would overwrite the earlier
    // one's password.
    session.db.query(dialect::locked(administrators));
    const std::optional<QString> user = administratorWithoutPassword(session);
    refuseIf(!user, "La clave del administrador ya fue definida en otra estación.");
    setPassword(session, *user, password);
    transaction.commit();
}

} // namespace nivar
