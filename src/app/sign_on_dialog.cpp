/*
 * Builds the password dialogs: signing on, choosing the administrator's first password, setting
 * another user's password and changing one's own. Each gives CredentialsDialog its texts, its
 * fields and an action to run on what was typed. Signing on and setting another user's password
 * both look first for an administrator without a password, who must choose one before anything
 * else goes on.
 */
#include "app/sign_on_dialog.h"
#include "core/session.h"

#include "core/passwords.h"
#include "forms/credentials_dialog.h"

namespace nivar {
namespace {

CredentialsDialog::Texts underCompany(const Session& session, const QString& name, const QString& explanation) {
    return {name, nombre_aplicacion, session.values().vpbc_nomempresa, explanation, "shop"};
}

// Only equality is tested here, so two empty fields pass. The return is reached only when refuseIf
// lets the entry through.
QString confirmedPassword(Form& form) {
    refuseIf(form["nueva"].text() != form["confirmacion"].text(), "La clave y su confirmación no coinciden.", "nueva");
    return form["nueva"].text();
}

bool askFirstPassword(Workspace& workspace, const QString& administrator) {
    const QString explanation = "Primer ingreso: defina la clave del administrador, " + administrator + '.';
    return CredentialsDialog(workspace, underCompany(workspace.session, "primeraclave", explanation),
                             {passwordField("nueva", "Clave"), passwordField("confirmacion", "Confirmación")},
                             [&](Form& form) {
                                 // The password has to be stored before signOn can check it.
                                 // Signing on with the same text spares the administrator a second
                                 // dialog.
                                 setFirstPassword(form.session, confirmedPassword(form));
                                 signOn(form.session, administrator, form["nueva"].text());
                             })
        .showModal();
}

// The form is returned and outlives this function, so its action captures nothing and works from
// the form it is given. The modal dialogs can capture by reference because showModal ends before
// their function does.
std::unique_ptr<Form> passwordChange(Workspace& workspace) {
    return std::make_unique<CredentialsDialog>(
        workspace,
        CredentialsDialog::Texts{"fafpcamcla", "Cambiar Clave", workspace.session.vpbc_nomusuario,
                                 "Ingrese su clave actual y, dos veces, la nueva.", "key"},
        std::vector{passwordField("clave", "Clave actual"), passwordField("nueva", "Nueva clave"),
                    passwordField("confirmacion", "Confirmación")},
        [](Form& form) {
            // Checked first, so a mismatch is refused before the current password is taken or
            // anything is changed.
            const QString password = confirmedPassword(form);
            changePassword(form.session, takePassword(form), password);
            form.session.user.inform("La clave fue cambiada.");
        });
}

} // namespace

// The first-password dialog signs the administrator on itself, so its result is returned directly
// and the ordinary dialog is skipped.
bool askSignOn(Workspace& workspace) {
    if (const std::optional<QString> administrator = administratorWithoutPassword(workspace.session))
        return askFirstPassword(workspace, *administrator);
    return CredentialsDialog(workspace, underCompany(workspace.session, "ingreso", "Ingrese su usuario y su clave."),
                             {userField("Usuario"), passwordField("clave", "Clave")},
                             [](Form& form) { signOn(form.session, form["usuario"].text(), takePassword(form)); })
        .showModal();
}

bool askPasswordFor(Workspace& workspace, const QString& user) {
    // The dialog below needs an administrator's password, so one must exist first. Giving up here
    // returns false before that dialog is shown.
    if (administratorWithoutPassword(workspace.session) && !askSignOn(workspace))
        return false;
    const QString explanation = "Un administrador define la clave de " + user + '.';
    return CredentialsDialog(workspace, underCompany(workspace.session, "asignarclave", explanation),
                             {userField("Administrador"), passwordField("clave", "Clave del administrador"),
                              passwordField("nueva", "Nueva clave de " + user),
                              passwordField("confirmacion", "Confirmación")},
                             [&](Form& form) {
                                 // Must stay ahead of setPassword. Its result is not used, so a
                                 // refusal has to come as an exception, which leaves the user's
                                 // password as it was.
                                 requireAdministrator(form.session, form["usuario"].text(), form["clave"].text());
                                 setPassword(form.session, user, confirmedPassword(form));
                                 form.session.user.inform("La clave fue definida.");
                             })
        .showModal();
}

FormEntry passwordChangeForm() {
    return {"fafpcamcla", passwordChange};
}

} // namespace nivar
