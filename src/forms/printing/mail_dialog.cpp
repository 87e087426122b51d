/*
 * Shows a form for writing an e-mail and sends it by the chosen protocol. `showMailDialog`
 * prepares the protocol and the opening draft, and the dialog starts its fields from them. From
 * then on the fields hold the message: the pick buttons write into them, and `send` reads them all
 * afresh.
 */
#include "forms/printing/mail_dialog.h"

#include "core/errors.h"
#include "core/user_mail.h"
#include "forms/lookup_dialog.h"

#include <QFileDialog>

namespace nivar {
namespace {

class MailDialog : public Form {
public:
    MailDialog(Workspace& workspace, const MailDraft& draft, MailProtocol protocol)
        : Form(workspace, "enviarcorreo", "Envio de correo electrónico") {
        // The title bar gets a title but no close button, which leaves the way out to Salir.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Copies the flag, since `draft` is a reference that the condition may outlive.
        const Condition mayPick = [sendOnly = draft.sendOnly] { return !sendOnly; };
        // SMTP has to stay last: the tooltip about a mail server is given to the last button of
        // the group.
        const Choices protocols{{"MAPI", int(MailProtocol::Mapi)}, {"SMTP", int(MailProtocol::Smtp)}};
        setBody(Down{
            Fields{Across{campo("TxtEmail", "Para:").width(56).wide().initially(draft.recipient),
                          comando("cmdBuscarEmail", "Para:", [this] { pickRecipient(); })
                              .icon("search")
                              .key(Qt::Key_F3)
                              .shownIf(mayPick)},
                   campo("TxtAsunto", "Asunto:").wide().initially(draft.subject),
                   Across{campo("TxtAdjunto", "Adjunto:").wide().readOnly().initially(draft.attachment),
                          comando("Cmbcadjuntar", "Adjuntar", [this] { pickAttachment(); })
                              .icon("paperclip")
                              .shownIf(mayPick)},
                   descripcion("Edtcuerpo", "Mensaje:").verbatim().lines(9).wide().initially(draft.body),
                   optgroup("opgProtocolo", "Protocolo Correo", protocols).initially(int(protocol))},
            Buttons{
                comando("CmdEnviar", "Enviar", [this] { send(); }).icon("send").tip("Enviar").key(Qt::Key_F2).primary(),
                comando("CmdSalir", "&Salir", [this] { reject(); }).icon("x-lg").tip("Salir").skipsValidation()}});
        (*this)["opgProtocolo"].box().findChildren<QAbstractButton*>().back()->setToolTip(
            "Seleccione este protocolo si tiene un Servidor de Correos");
        focusFirstField();
    }

private:
    // Builds a new draft from what is typed and does not close the dialog itself.
    void send() {
        const Row typed = values();
        const MailDraft draft{.recipient = typed.text("TxtEmail"),
                              .subject = typed.text("TxtAsunto"),
                              .attachment = typed.text("TxtAdjunto"),
                              .body = typed.text("Edtcuerpo")};
        auto protocol = MailProtocol(typed.integer("opgProtocolo"));
        // Set up before the calls below and bound to `protocol` by reference, so the option group
        // shows the value it ends with, even when one of them throws.
        const auto showProtocol = qScopeGuard([&] { (*this)["opgProtocolo"].set(int(protocol)); });
        met_validaciones(session, draft, protocol);
        met_enviarcorreo(session, draft, protocol);
    }

    // The old address is cleared before the new one is read; if that reading throws, the field
    // does not keep an address of somebody other than the associate picked. Leaving the lookup
    // without a choice changes nothing.
    void pickRecipient() {
        if (const auto associate = lookUp(workspace, associateMailLookup())) {
            (*this)["TxtEmail"].set("");
            (*this)["TxtEmail"].set(met_cargaremail(session, associate->text("cidasociad")));
        }
    }

    // The attachment field is read-only, so its path changes only through here. `value(0)` yields
    // an empty string for an empty list, where indexing would be invalid.
    void pickAttachment() {
        QFileDialog dialog(this, "Adjunto");
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::FileName, "Archivo adjunto:");
        dialog.setLabelText(QFileDialog::Accept, "Adjuntar");
        if (dialog.exec() == QDialog::Accepted)
            (*this)["TxtAdjunto"].set(dialog.selectedFiles().value(0));
    }
};

} // namespace

// The two preparations fail differently. If the protocol cannot be read, the dialog still opens
// with MAPI; if the opening draft cannot be made, no dialog is shown.
void showMailDialog(Workspace& workspace, const MailDraft& draft) {
    Session& session = workspace.session;
    MailProtocol protocol = MailProtocol::Mapi;
    tolerate(session, [&] { protocol = configuredMailProtocol(session); });
    MailDraft opening;
    if (tolerate(session, [&] { opening = openingDraft(session, draft); }))
        MailDialog(workspace, opening, protocol).showModal();
}

} // namespace nivar
