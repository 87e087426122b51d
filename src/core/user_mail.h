#pragma once

#include "core/lookup.h"
#include "core/mailing.h"

/// One mail in the signed-on user's name, by the protocol that the company has chosen: the rules of the e-mail
/// dialog, and the same without a window.
namespace nivar {

/// "MAPI" is the workstation's own mail program.
enum class MailProtocol { Mapi = 1, Smtp = 2 };

MailProtocol configuredMailProtocol(Session& session);
/// The draft as the dialog first shows it.
MailDraft openingDraft(Session& session, MailDraft draft);
Lookup associateMailLookup();
/// An associate's address; refuses when there is none.
QString met_cargaremail(Session& session, const QString& cidasociad);
/// Refuses a draft that cannot be sent. A wrong protocol is refused too, and replaced by the configured one.
void met_validaciones(Session& session, const MailDraft& draft, MailProtocol& protocol);
/// Sends the dialog's mail and tells the user; refuses when it was not sent.
void met_enviarcorreo(Session& session, const MailDraft& draft, MailProtocol protocol);

/// Sends one mail without a dialog, and keeps the failure's text for its caller.
class correomapismtp {
public:
    /// Refuses a draft without a subject. One without a recipient is finished at once.
    correomapismtp(Session& session, MailDraft draft);

    /// Takes an associate's address as the recipient; false when there is none.
    bool met_cargaremail(const QString& cidasociad);
    /// True when the mail was sent.
    bool met_enviarcorreo();

    MailDraft draft;
    /// The protocol to send by.
    MailProtocol opgprotocolo = MailProtocol::Mapi;
    /// The last failure's text.
    QString mensaje;
    /// Whether the work is over, sent or not.
    bool enviado = false;

private:
    bool keepingFailure(const std::function<void()>& step);

    Session& session_;
};

} // namespace nivar
