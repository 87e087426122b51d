#pragma once

#include "core/passwords.h"
#include "forms/form.h"

namespace nivar {

/// Asks for users and passwords: a heading and an explanation over some fields. Enter in the last field accepts.
class CredentialsDialog : public Form {
public:
    struct Texts {
        QString name, caption, heading, explanation;
        QString icon = "shield-lock";
    };

    /// `check` keeps the dialog open by throwing a Refusal.
    CredentialsDialog(Workspace& workspace, const Texts& texts, std::vector<FieldSpec> fields, const Action& check);
};

/// The field "usuario".
FieldSpec userField(const QString& label);
FieldSpec passwordField(const QString& name, const QString& label);
/// What was typed in the field "clave", which is emptied for the next try.
QString takePassword(Form& form);

// The supervisor dialogs. Each is true only once the password of someone who may authorise `asked` has been given:
// the register's supervisor, never the signed-on user (`requireSupervisor`).

/// Authorisation to change or delete an invoice line.
bool FaFpClaves(Workspace& workspace, const Supervision& asked);
/// Permission to save or drop an invoice.
bool fafplogper(Workspace& workspace, const Supervision& asked);
/// Authorisation of a discount, by that supervisor, shown in the dialog.
bool fafpususup(Workspace& workspace, const QString& supervisor, const Supervision& asked);

} // namespace nivar
