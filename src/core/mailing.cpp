/*
 * Sends mail by the workstation's mail program or by SMTP, and composes the receipts that go to
 * associates. Each sending function here reaches the transport through mailTransport, which
 * refuses to work inside a transaction. They differ in how a MailError comes out: fun_envemails
 * throws a Refusal, fun_envemailsmtp tells the user and answers false, and sendsmtpemail answers
 * false in silence. Both SMTP functions start from the account in geparamgen and put the caller's
 * host in it.
 */
#include "core/mailing.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"

#include <QTemporaryDir>

#include <ifaddrs.h>
#include <net/if.h>

namespace nivar {
namespace {

/// Installations that mail the receipts of their restaurant.
NIVAR_QUIRK(restaurantReceiptMail, "0092");
/// Installations that mail the receipts of their minimarket.
NIVAR_QUIRK(minimarketReceiptMail, "0382");

// Works on its own copy, so the caller's mail keeps its blanks. Copies and attachments are left as
// they are.
Mail trimmed(Mail mail) {
    for (QString* text : {&mail.from, &mail.to, &mail.subject, &mail.body})
        *text = text->trimmed();
    return mail;
}

/// An empty row when there is none, or after a failure has been reported.
Row rowOrEmpty(Session& session, const QString& table, const Values& key = {}) {
    const Message failure{"Error al consultar la base de datos", Icon::Stop, "Mensaje del Sistema"};
    Row row;
    tolerate(session, [&] { row = session.db.orSay(failure).find(table, key).value_or(Row()); });
    return row;
}

Mail receiptMail(Session& session, const QString& company, const QString& associate) {
    // The wording depends on the installation's whole code: "0092" gets the restaurant's subject
    // and body, "0382" the shop subject with the minimarket body, and other codes a body that
    // greets the associate by name.
    if (restaurantReceiptMail.installations.contains(session.vpbc_codiclient)) {
        return {.subject = "Trámite electrónico de comprobante de soda",
                .body =
                    "Estimado cliente o asociado, adjunto encontrará el comprobante de soda de su compra realizada."};
    }
    return {.subject = "Información Consumo Tienda" + company,
            .body = minimarketReceiptMail.installations.contains(session.vpbc_codiclient)
                        ? "Adjunto encontrará el comprobante de las compras realizadas en el minimarket."
                        : "Estimado Asociado  " + associate + "\nAdjuntamos archivo de factura electrónica."};
}

} // namespace

MailTransport& mailTransport(Session& session) {
    // The moment is ended first, so the test below judges the state that this leaves. A mail
    // cannot be rolled back, hence the refusal while a transaction is open. It is a logic_error,
    // which the handlers for MailError in this file let through.
    session.db.endMoment();
    if (session.db.inTransaction())
        throw std::logic_error("Nothing is mailed while a transaction is open.");
    return *session.devices->mail;
}

SmtpServer companyMailServer(Session& session) {
    const Row row = session.db.orSay({"No se pudo consultar el usuario y contraseña.", Icon::Stop, "Control"})
                        .find("geparamgen")
                        .value_or(Row());
    const int seconds = session.settings.text("mail/timeout").toInt();
    // A missing or unreadable setting converts to 0 and, like a negative one, falls back to the
    // default timeout of SmtpServer; "30" gives thirty seconds.
    return {.host = row.optional("cdireccip").text().trimmed(),
            .port = int(row.optional("ntipopuert").integer()),
            .user = row.optional("cusername").text().trimmed(),
            .password = row.optional("cpassword").text().trimmed(),
            .timeout = seconds > 0 ? std::chrono::seconds(seconds) : SmtpServer().timeout};
}

QString mailErrorText(const MailError& error) {
    // Both numbers are right-aligned in ten places, so 42 follows eight blanks. The error's text
    // is added after the substitutions, so a "%1" inside it stays as written.
    return QString("Error: %1\nLinea: %2\nMensaje: ").arg(error.number, 10).arg(error.line, 10) + error.text;
}

void enviarcorreo(Session& session, const MailDraft& draft) {
    session.devices->dialogs->composeMail(draft);
}

void fun_envemails(Session& session, const Mail& mail) {
    try {
        mailTransport(session).sendByProgram(mail);
    } catch (const MailError& error) {
        throw Refusal("No se pudo enviar el Correo.\n" + error.text, Icon::Stop);
    }
}

void fun_envemailsFactElectron(Session& session, Mail mail) {
    // The mail was taken by value, so the caller's own list of copies is not touched.
    mail.copies.clear();
    fun_envemails(session, mail);
}

void fun_envemails2(Session& session, Mail mail, std::vector<Report> pages) {
    // The folder and its files are deleted when this function returns, so the mail has to be sent
    // while it is in scope.
    const QTemporaryDir folder;
    mail.attachments.clear();
    for (Report& page : pages) {
        // Counted before the path is added: the first page becomes FacturaDigital.pdf without a
        // number, the second FacturaDigital2.pdf.
        const qsizetype number = mail.attachments.size() + 1;
        mail.attachments += folder.filePath("FacturaDigital" + (number > 1 ? QString::number(number) : "") + ".pdf");
        fun_genfilepdf(session, std::move(page), mail.attachments.back());
    }
    fun_envemails(session, mail);
}

bool fun_envemailsmtp(Session& session, const Mail& mail, const QString& server, int port) {
    SmtpServer account;
    if (!tolerate(session, [&] { account = companyMailServer(session); }))
        return false;
    // Only the user, password and timeout of the company's account are kept; the host and port
    // given by the caller replace its own.
    account.host = server.trimmed();
    account.port = port;
    try {
        mailTransport(session).sendBySmtp(account, trimmed(mail));
        return true;
    } catch (const MailError& error) {
        session.user.tell({mailErrorText(error), Icon::Stop, "Error"});
        return false;
    }
}

bool fun_envemailsFactElectronSMTP(Session& session, const Mail& mail, const QString& server, int port) {
    return fun_envemailsmtp(session, mail, server, port);
}

bool sendsmtpemail(Session& session, const QString& server, const Mail& mail) {
    SmtpServer account;
    if (session.db.attempt([&] { account = companyMailServer(session); }))
        return false;
    // The port stays the one from geparamgen, unlike in fun_envemailsmtp, and the mail goes out
    // without being trimmed.
    account.host = server;
    try {
        mailTransport(session).sendBySmtp(account, mail);
        return true;
    } catch (const MailError&) {
        return false;
    }
}

bool enviaSMTP(Session& session, const QString& cidasociad, const QString& attachment,
               std::vector<UnsentMail>* curnoenvia) {
    // Kept in a named variable so that it lasts until the function returns, through the reads and
    // the sending.
    const SendingNotice notice(session.user);
    // A row that is missing or could not be read comes back empty, and the work goes on with blank
    // texts.
    const Row parameters = rowOrEmpty(session, "geparamgen");
    const Row company = rowOrEmpty(session, "gecompania");
    const Row associate = rowOrEmpty(session, "asmaestras", {{"cidasociad", cidasociad}});
    const auto text = [](const Row& row, const char* column) { return row.optional(column).text().trimmed(); };

    Mail mail = receiptMail(session, text(company, "cdetalle"), text(associate, "cnombreaso"));
    mail.from = text(company, "cemail");
    mail.to = text(associate, "cemailasoc");
    mail.attachments += attachment;
    // Without an address no server is tried, and the receipt counts as unsent.
    const bool sent = !mail.to.isEmpty() && sendsmtpemail(session, text(parameters, "cdireccip"), mail);
    // The list is optional and is only added to, so one list can gather the unsent mails of
    // several calls.
    if (!sent && curnoenvia)
        curnoenvia->push_back({cidasociad, text(associate, "cnombreaso")});
    return sent;
}

// Judges by the machine's own network interfaces and contacts no host: true means that at least
// one, other than loopback, is running with an IPv4 or IPv6 address.
bool ComprobarConexionInternet() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        const bool hasAddress =
            each->ifa_addr && (each->ifa_addr->sa_family == AF_INET || each->ifa_addr->sa_family == AF_INET6);
        connected |= hasAddress && (each->ifa_flags & IFF_RUNNING) && !(each->ifa_flags & IFF_LOOPBACK);
    }
    // getifaddrs allocates the list and the caller must free it; the loop has no early exit, so
    // this is reached whenever the call succeeded.
    freeifaddrs(interfaces);
    return connected;
}

} // namespace nivar
