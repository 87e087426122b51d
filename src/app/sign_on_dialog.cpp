#include "app/sign_on_dialog.h"

#include "core/passwords.h"
#include "forms/form.h"
#include "forms/style.h"

namespace nivar {
namespace {

/// The company's name and an explanation, over some fields. Enter in the last field accepts.
class CredentialsDialog : public Form {
public:
    CredentialsDialog(Workspace& workspace, const QString& name, const QString& explanation,
                      std::vector<FieldSpec> fields, const Action& action)
        : Form(workspace, name, nombre_aplicacion) {
        prp_ajustable = false;
        const Action finish = [this, action] {
            action(*this);
            accept();
        };
        auto* company = new QLabel(session.vpbc_nomempresa);
        company->setTextFormat(Qt::PlainText);
        setPointSize(*company, 12, true);
        auto* picture = new QLabel;
        picture->setPixmap(icon("shop").pixmap(44));
        setBody(Down{Across{picture, Down{company, hint(explanation)}}, linadivision(),
                     Fields(Items(fields.begin(), fields.end())),
                     Buttons{comando("cmdAceptar", "&Aceptar", finish).icon("check-lg").primary(), cancelar()}});
        bind({Qt::Key_Return, finish, [this] { return focusWidget() == &this->fields().back()->editor(); }});
        focusFirstField();
    }
};

FieldSpec userField(const QString& label) {
    return campo("usuario", label).upperCase().maxLength(20).wide();
}

FieldSpec passwordField(const QString& name, const QString& label) {
    return campo(name, label).password().wide();
}

QString confirmedPassword(Form& form) {
    refuseIf(form["nueva"].text() != form["confirmacion"].text(), "La clave y su confirmación no coinciden.", "nueva");
    return form["nueva"].text();
}

bool askFirstPassword(Workspace& workspace, const QString& administrator) {
    return CredentialsDialog(workspace, "primeraclave",
                             "Primer ingreso: defina la clave del administrador, " + administrator + '.',
                             {passwordField("nueva", "Clave"), passwordField("confirmacion", "Confirmación")},
                             [&](Form& form) {
                                 setFirstPassword(form.session, confirmedPassword(form));
                                 signOn(form.session, administrator, form["nueva"].text());
                             })
        .showModal();
}

} // namespace

bool askSignOn(Workspace& workspace) {
    if (const std::optional<QString> administrator = administratorWithoutPassword(workspace.session))
        return askFirstPassword(workspace, *administrator);
    return CredentialsDialog(workspace, "ingreso", "Ingrese su usuario y su clave.",
                             {userField("Usuario"), passwordField("clave", "Clave")},
                             [](Form& form) {
                                 const QString password = form["clave"].text();
                                 form["clave"].set("");
                                 signOn(form.session, form["usuario"].text(), password);
                             })
        .showModal();
}

bool askPasswordFor(Workspace& workspace, const QString& user) {
    if (administratorWithoutPassword(workspace.session) && !askSignOn(workspace))
        return false;
    return CredentialsDialog(workspace, "asignarclave", "Un administrador define la clave de " + user + '.',
                             {userField("Administrador"), passwordField("clave", "Clave del administrador"),
                              passwordField("nueva", "Nueva clave de " + user),
                              passwordField("confirmacion", "Confirmación")},
                             [&](Form& form) {
                                 requireAdministrator(form.session, form["usuario"].text(), form["clave"].text());
                                 setPassword(form.session, user, confirmedPassword(form));
                                 form.session.user.inform("La clave fue definida.");
                             })
        .showModal();
}

} // namespace nivar
