/*
 * Sends one mail in the signed-on user's name, by the mail server or the mail program. Both ways
 * in read a Sender, join it to the draft with mailOf and share envio_smtp and envio_mapi. The
 * dialog's functions report a failure by refusing, and sendFromDialog has two further routes, the
 * server's own account and the silent mail program. The class correomapismtp has neither route; it
 * catches refusals and database errors and leaves their text in mensaje.
 */
#include "core/user_mail.h"

#include "core/errors.h"
#include "core/session_core.h"

#include <QFileInfo>

namespace nivar {
namespace {

/// Installations whose invoice mail is addressed to the client's own address.
NIVAR_QUIRK(proposesClientAddress, "K001");
/// Installations that hand their mail to the mail program without a word to the user.
NIVAR_QUIRK(silentMailProgram, "0265");

constexpr const char* sentText = "Mensaje Enviado Exitosamente";
constexpr const char* noServerText =
    "No se ha definido el servidor de Correo\nPor favor contacte con su Soporte Técnico para que le indique la dirección IP";

Message box(const QString& text, Icon icon = Icon::Stop) {
    return {text, icon, "Mensaje del Sistema"};
}

// Filled by met_cargadatoscorreo. The server is empty when it was not asked for; the name and the
// address are never empty once that function has returned.
struct Sender {
    QString server;
    QString name;
    QString address;
};

/// Reads the server's address and the signed-on user's name and address.
Sender met_cargadatoscorreo(Session& session, bool needsServer) {
    Sender sender;
    // The server's address is read only on demand, so that a mail by the mail program can do
    // without one.
    if (needsServer) {
        sender.server = session.db.orSay(box("Hubo problemas para recuperar la Dirección del Servidor de Correos."))
                            .value("select cdireccip from geparamgen")
                            .text()
                            .trimmed();
        refuseIf(sender.server.isEmpty(), box("No se ha definido la Dirección del Servidor de Correos."));
    }
    const auto user = session.db.orSay(box("Hubo problemas para recuperar la Dirección de Correos del Usuario."))
                          .row("select cnomusuari, cemailusua from geadminusu where ccodigousu = :user",
                               {{"user", session.vpbc_codusuario}});
    refuseIf(!user, box("No se ha definido la Dirección de Correo del Usuario.\n"
                        "Por favor vaya al Administrador y defina dicha dirección, gracias."));
    // Trimmed before the checks, so a name or an address made of blanks is refused like an empty
    // one.
    sender.name = user->text("cnomusuari").trimmed();
    sender.address = user->text("cemailusua").trimmed();
    refuseIf(sender.name.isEmpty(),
             box("No se ha definido el Nombre del Usuario\n"
                 "Por favor vaya al Administrador y defina el Nombre del Usuario e Intente de nuevo."));
    refuseIf(sender.address.isEmpty(),
             box("No se ha definido la Dirección de Correo Electrónico del Usuario.\n"
                 "Por favor vaya al Administrador y defina a Dirección de Correo Electrónico\n"
                 "del Usuario e Intente de nuevo."));
    return sender;
}

Mail mailOf(const MailDraft& draft, const Sender& sender) {
    const QString subject = draft.subject.trimmed();
    const QString body = draft.body.trimmed();
    // A mail without a body repeats its subject there: subject " Aviso " with a blank body gives
    // "Aviso" in both. The attachment is put in the list even when its path is empty;
    // withoutMissingFiles takes such an entry out.
    return {.to = draft.recipient.trimmed(),
            .subject = subject,
            .body = body.isEmpty() ? subject : body,
            .attachments = {draft.attachment.trimmed()},
            .from = sender.address,
            .fromName = sender.name};
}

Mail withoutMissingFiles(Mail mail) {
    // An empty path does not exist either, so a draft without an attachment ends with an empty
    // list. A file that has gone is left out in silence and the mail is still sent.
    mail.attachments.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    return mail;
}

/// Sends through the mail server; false when it was not sent.
bool envio_smtp(Session& session, const QString& server, const Mail& mail, const QString& advice = {}) {
    // The advice is added to the text as it is, so a caller that wants it on its own line must
    // begin it with a line break.
    refuseIf(server.isEmpty(), {noServerText + advice, Icon::Warning, "Enviar Estado de Cuenta por Correo (SMTP)"});
    return sendsmtpemail(session, server, withoutMissingFiles(mail));
}

/// Sends through the mail program; false when it was not sent.
bool envio_mapi(Session& session, const Mail& mail) {
    // Only a MailError becomes false, and its text is dropped; the callers refuse with their own
    // words. Other exceptions pass through.
    try {
        mailTransport(session).sendByProgram(withoutMissingFiles(mail));
        return true;
    } catch (const MailError&) {
        return false;
    }
}

/// Sends from the server's own account, as hosted mail services demand.
void met_envia365(Session& session, const SmtpServer& server, Mail mail) {
    // The mail is a copy, so the caller's keeps the user's address. The name shown as the sender's
    // is still the user's; only the address becomes the account's.
    mail.from = server.user;
    try {
        mailTransport(session).sendBySmtp(server, mail);
    } catch (const MailError& error) {
        throw Refusal(mailErrorText(error), Icon::Stop);
    }
}

bool sendsFromServerAccount(Session& session) {
    return session.db.orSay({"No se pudo consultar el usuario y contraseña.", Icon::Stop, "Control"})
        .value("select cenviaxdll from geparamgen")
        .yes();
}

/// Answers whether the user expects a confirmation.
bool sendFromDialog(Session& session, const Sender& sender, const Mail& mail, MailProtocol protocol) {
    // Declared before the routes divide, so it lives through whichever one is taken and ends on a
    // refusal too.
    const SendingNotice notice(session.user);
    // The first two routes answer false, so met_enviarcorreo says nothing after them. They must be
    // tested before the common one, which would otherwise take their mails.
    if (protocol == MailProtocol::Smtp && sendsFromServerAccount(session)) {
        met_envia365(session, companyMailServer(session), mail);
        return false;
    }
    if (protocol == MailProtocol::Mapi && session.fnc_eselcliente(silentMailProgram)) {
        fun_envemails(session, mail);
        return false;
    }
    // Both senders answer false on failure, which becomes one refusal here; a true answer leads to
    // the confirmation.
    const bool sent = protocol == MailProtocol::Smtp ? envio_smtp(session, sender.server, mail,
                                                                  "\nSi persiste el problema contacte con su Proveedor")
                                                     : envio_mapi(session, mail);
    refuseIf(!sent, box("No se pudo enviar el Correo."));
    return true;
}

} // namespace

MailProtocol configuredMailProtocol(Session& session) {
    const Value usesMapi =
        session.db.orSay(box("Error al seleccionar el Protocolo de Correo")).value("select cusamapi from geparamgen");
    // SMTP is the fallback: whatever does not read as a yes selects it.
    return usesMapi.yes() ? MailProtocol::Mapi : MailProtocol::Smtp;
}

MailDraft openingDraft(Session& session, MailDraft draft) {
    // Here the client's address replaces a recipient that the draft already had. In other cases
    // the draft's own recipient stays.
    if (draft.sendOnly && session.fnc_eselcliente(proposesClientAddress)) {
        draft.recipient =
            session.db.orSay(box("Hubo problemas para recuperar la dirección del cliente"))
                .value("select cemail from ccclientes where cidcliente = :client", {{"client", draft.vlcc_cliente}})
                .text();
        // The user is told, not refused, since the address can still be typed in the dialog;
        // met_validaciones refuses it if it stays empty.
        if (draft.recipient.trimmed().isEmpty())
            session.user.tell(box("El cliente no tiene definido la Dirección de Correo, deberá teclearla"));
    }
    for (QString* text : {&draft.recipient, &draft.subject, &draft.attachment, &draft.body})
        *text = text->trimmed();
    return draft;
}

// The address is not among the columns: the lookup gives the associate's code, by which
// met_cargaremail then reads it.
Lookup associateMailLookup() {
    return {.title = "Búsqueda de E-mail de los Asociados",
            .source = "asmaestras",
            .columns = {{"cidasociad", "Código", 100}, {"cnombrecom as cnombreaso", "Nombre del Asociado", 470}}};
}

QString met_cargaremail(Session& session, const QString& cidasociad) {
    // An unknown associate and one without an address end in the same refusal, as both leave the
    // text empty.
    const QString address = session.db.orSay(box("Hubo un error al cargar el E-mail del Asociado."))
                                .value("select cemailasoc from asmaestras where cidasociad = :id", {{"id", cidasociad}})
                                .text()
                                .trimmed();
    refuseIf(address.isEmpty(),
             box("No se encuentra registrado el E-mail del Asociado, por favor revisar.", Icon::Information));
    return address;
}

void met_validaciones(Session& session, const MailDraft& draft, MailProtocol& protocol) {
    refuseIf(draft.recipient.trimmed().isEmpty(), box("Dirección de correo electrónico no ingresada.", Icon::Warning),
             "TxtEmail");
    refuseIf(draft.subject.trimmed().isEmpty(), box("Asunto del mensaje no ingresado.", Icon::Warning), "TxtAsunto");
    const MailProtocol configured = configuredMailProtocol(session);
    const QString name = configured == MailProtocol::Mapi ? "MAPI" : "SMTP";
    // The exchange runs before the refusal, so the protocol is corrected even though the call
    // fails. With SMTP chosen and MAPI configured, the first call refuses and leaves MAPI in
    // place, and a second one passes. A missing recipient or subject refuses earlier and leaves
    // the protocol as it was.
    refuseIf(
        std::exchange(protocol, configured) != configured,
        box("El protocolo de correo seleccionado no es el parametrizado, debe cambiarse a " + name, Icon::Warning));
}

void met_enviarcorreo(Session& session, const MailDraft& draft, MailProtocol protocol) {
    // The server's address is asked for under both protocols, so without one the dialog refuses
    // before it tries any route.
    const Sender sender = met_cargadatoscorreo(session, true);
    if (sendFromDialog(session, sender, mailOf(draft, sender), protocol))
        session.user.tell(box(sentText, Icon::None));
}

// The argument is moved into the member first, so the body must read draft and not given.
correomapismtp::correomapismtp(Session& session, MailDraft given) : draft(std::move(given)), session_(session) {
    enviado = draft.recipient.trimmed().isEmpty();
    // Leaves before the configuration is read: opgprotocolo then keeps its default, and a missing
    // subject is not refused.
    if (enviado)
        return;
    refuseIf(draft.subject.trimmed().isEmpty(), box("No se especificó el asunto del correo electrónico"));
    opgprotocolo = configuredMailProtocol(session);
}

bool correomapismtp::met_cargaremail(const QString& cidasociad) {
    // Cleared first, so that after a failure no earlier associate's address is left to send to.
    // The qualified name below is needed because this method hides the free function.
    draft.recipient.clear();
    return keepingFailure([&] { draft.recipient = nivar::met_cargaremail(session_, cidasociad); });
}

bool correomapismtp::met_enviarcorreo() {
    // Set before trying, so the work counts as over whatever the result.
    enviado = true;
    // Without a recipient nothing is tried: the answer is false and mensaje keeps what it had.
    // Otherwise the step's refusals end in keepingFailure.
    const bool sent = !draft.recipient.trimmed().isEmpty() && keepingFailure([&] {
        const bool bySmtp = opgprotocolo == MailProtocol::Smtp;
        const Sender sender = met_cargadatoscorreo(session_, bySmtp);
        // Lives until the step ends, so it is gone before the notice of success below is shown.
        const SendingNotice notice(session_.user);
        if (bySmtp)
            refuseIf(!envio_smtp(session_, sender.server, mailOf(draft, sender)), "No se pudo enviar el Correo SMTP.");
        else
            refuseIf(!envio_mapi(session_, mailOf(draft, sender)), "No se pudo enviar el Correo Mapi.");
    });
    if (sent)
        session_.user.notice(sentText);
    return sent;
}

// Runs a step and turns its failure into false, with the text in mensaje. Refusals and database
// errors are held here; other exceptions go on to the caller. A failed step also ends the work by
// setting enviado.
bool correomapismtp::keepingFailure(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Refusal& refusal) {
        mensaje = refusal.message.text;
    } catch (DbError& error) {
        // The explanation, where there is one, is preferred to the error's description. It is
        // taken out of the error, so erroress receives the error without it.
        mensaje = std::exchange(error.explanation, std::nullopt).value_or(error.description).text;
        erroress(session_, error);
    }
    enviado = true;
    return false;
}

} // namespace nivar
