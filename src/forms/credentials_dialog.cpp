/*
 * A dialog that hands what was typed to a caller's check and closes as accepted only if that check
 * returns. The supervisor dialogs share one routine, which adds the password field and uses
 * requireSupervisor() as the check; they differ in their name, their explanation and how the user
 * field is filled.
 */
#include "forms/credentials_dialog.h"

#include "core/passwords.h"
#include "forms/style.h"
#include "forms/type_ahead.h"

namespace nivar {
namespace {

// The check finds its fields by name, so `user` must be the field "usuario". takePassword() runs
// before requireSupervisor() is entered, so after a refusal the password box is already empty.
bool askSupervisor(Workspace& workspace, const QString& name, const QString& explanation, const FieldSpec& user,
                   const Supervision& asked) {
    CredentialsDialog dialog(workspace, {name, "Autorización", "Autorización del supervisor", explanation},
                             {user, passwordField("clave", "Clave")}, [asked](Form& form) {
                                 requireSupervisor(form.session, asked, form["usuario"].text(), takePassword(form));
                             });
    // Asked between keys, as a box: the keys typed before it could be seen were typed for the window beneath.
    const TypeAhead::Box standing(dialog);
    return dialog.showModal();
}

} // namespace

CredentialsDialog::CredentialsDialog(Workspace& workspace, const Texts& texts, std::vector<FieldSpec> fields,
                                     const Action& check)
    : Form(workspace, texts.name, texts.caption) {
    prp_ajustable = false;
    // Shared by the button and by Enter. A throw from `check` skips accept(), and the dialog stays
    // open.
    const Action finish = [this, check] {
        check(*this);
        accept();
    };
    auto* heading = new QLabel(texts.heading);
    heading->setTextFormat(Qt::PlainText);
    setPointSize(*heading, 12, true);
    auto* picture = new QLabel;
    picture->setPixmap(icon(texts.icon).pixmap(44));
    setBody(Down{Across{picture, Down{heading, hint(texts.explanation)}}, linadivision(),
                 Fields(Items(fields.begin(), fields.end())),
                 Buttons{comando("cmdAceptar", "&Aceptar", finish).icon("check-lg").primary(), cancelar()}});
    // `this->` is needed because the constructor's parameter hides the method fields(). The
    // condition is asked when the key is pressed and takes the last field, so the dialog needs at
    // least one.
    bind({Qt::Key_Return, finish, [this] { return focusWidget() == &this->fields().back()->editor(); }});
    focusFirstField();
}

FieldSpec userField(const QString& label) {
    return campo("usuario", label).upperCase().maxLength(20).wide();
}

FieldSpec passwordField(const QString& name, const QString& label) {
    return campo(name, label).password().wide();
}

QString takePassword(Form& form) {
    const QString password = form["clave"].text();
    form["clave"].set("");
    return password;
}

bool FaFpClaves(Workspace& workspace, const Supervision& asked) {
    return askSupervisor(workspace, "fafpclaves", "Se requiere para modificar o eliminar un producto.",
                         userField("Supervisor"), asked);
}

bool fafplogper(Workspace& workspace, const Supervision& asked) {
    return askSupervisor(workspace, "fafplogper", "Se requiere para continuar con la operación.",
                         userField("Supervisor"), asked);
}

bool fafpususup(Workspace& workspace, const QString& supervisor, const Supervision& asked) {
    // The supervisor is fixed by the caller: the read-only field still passes the name to the
    // check, and only the password is left to type.
    return askSupervisor(workspace, "fafpususup", "El descuento supera el límite de la categoría.",
                         userField("Supervisor").initially(supervisor).readOnly(), asked);
}

} // namespace nivar
