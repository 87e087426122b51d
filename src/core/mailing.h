#pragma once

#include "core/user.h"

#include "output/devices.h"

/// E-mail. Nothing may be sent while a transaction is open.
namespace nivar {

class Session;

/// Opens the e-mail dialog, and returns when the user leaves it.
void enviarcorreo(Session& session, const MailDraft& draft);

/// Sends through the workstation's mail program; refuses when that fails.
void fun_envemails(Session& session, const Mail& mail);
/// The same without copies.
void fun_envemailsFactElectron(Session& session, Mail mail);
/// The same with one PDF file per report in place of the mail's attachments: "FacturaDigital.pdf",
/// "FacturaDigital2.pdf"... They exist only while the mail is sent, in a private folder.
void fun_envemails2(Session& session, Mail mail, std::vector<Report> pages);

/// Sends through that server with the company's credentials. False, after a message, when it was not sent.
bool fun_envemailsmtp(Session& session, const Mail& mail, const QString& server, int port);
/// The same, for an electronic invoice with its attachments.
bool fun_envemailsFactElectronSMTP(Session& session, const Mail& mail, const QString& server, int port);
/// Sends through that server with the company's port and credentials. False, without a message, when it was not sent.
bool sendsmtpemail(Session& session, const QString& server, const Mail& mail);

struct UnsentMail {
    /// The associate's code.
    QString cidasociad;
    /// The associate's name.
    QString cnombreaso;
};
/// Mails a receipt to an associate. One who has no address, or whose mail fails, is added to `curnoenvia` if given.
bool enviaSMTP(Session& session, const QString& cidasociad, const QString& attachment,
               std::vector<UnsentMail>* curnoenvia = nullptr);

/// Whether the workstation is connected to a network.
bool ComprobarConexionInternet();

/// The company's mail server, with its port and credentials.
SmtpServer companyMailServer(Session& session);
MailTransport& mailTransport(Session& session);
/// "Error: ", "Linea: " and "Mensaje: ", each on its line.
QString mailErrorText(const MailError& error);

/// Shows that a mail is being sent, for as long as it lives.
class SendingNotice {
public:
    explicit SendingNotice(User& user, const QString& text = "Enviando Mensaje...un momento por favor!") : user_(user) {
        user.notice(text);
    }
    ~SendingNotice() { user_.notice({}); }
    SendingNotice(const SendingNotice&) = delete;
    SendingNotice& operator=(const SendingNotice&) = delete;

private:
    User& user_;
};

} // namespace nivar
