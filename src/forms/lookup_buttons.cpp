/*
 * Builds the actions that pick a record and enter its code in a form, and the paired fields that
 * keep a name beside a code. A lookup that is dismissed changes nothing. The paired fields work by
 * two hooks: one runs as the code is set and tolerates a failed read, the other runs as the user
 * leaves the box and judges what was typed.
 */
#include "forms/lookup_buttons.h"

#include "core/account_mask.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"

namespace nivar {
namespace {

constexpr int accountLength = 35;
constexpr int accountWidth = 20;

// The name goes in first, so that whatever the entry of the code sets off finds it in place.
void enterPicked(Form& form, const QString& codeField, const Value& code, const QString& nameField, const Value& name) {
    if (!nameField.isEmpty())
        form[nameField].set(name);
    form[codeField].enter(code);
}

/// Keeps an account's description beside it.
class AccountCheck {
public:
    AccountCheck(QString code, QString name, const AccountOptions& options)
        : code_(code), name_(name), unknown_(options.unknown), emptiesStale_(options.emptiesStale),
          describe_(options.describe ? options.describe : buscar_cuenta) {}

    // Notes the account as stored and clears the old description before reading the new one, so a
    // failed read does not leave another account's name showing. Only when the read succeeded can
    // emptiesStale_ empty the code.
    void given(Form& form) {
        stored_ = form[code_].text();
        form[name_].set("");
        const bool answered = tolerate(form.session, [&] { form[name_].set(describe_(form.session, stored_)); });
        if (answered && emptiesStale_ && !stored_.isEmpty() && form[name_].isEmpty())
            form[code_].set("");
    }

    // Under Emptied, a code equal to stored_ is kept even if it has no description: tabbing
    // through a record whose account has left the chart does not change it, while another unknown
    // code is emptied.
    void left(Form& form) {
        const QString account = form[code_].text();
        form[name_].set(describe_(form.session, account));
        if (account.isEmpty() || !form[name_].isEmpty())
            return;
        if (unknown_ == UnknownAccount::Reported)
            form.session.user.tell("La cuenta contable no existe");
        else if (unknown_ == UnknownAccount::Emptied && account != stored_)
            form[code_].set("");
    }

private:
    QString code_, name_;
    UnknownAccount unknown_;
    bool emptiesStale_;
    std::function<QString(Session&, const QString&)> describe_;
    /// The account that the program last gave to the field.
    QString stored_;
};

// The second action may be empty, and it does not run if the first throws.
Action followedBy(Action first, Action second) {
    return [=](Form& form) {
        first(form);
        if (second)
            second(form);
    };
}

} // namespace

std::optional<PickedCustomer> buscasocio(Workspace& workspace) {
    const std::optional<Row> row = lookUp(workspace, customerLookup(workspace.session));
    return row ? std::optional(pickedCustomer(*row)) : std::nullopt;
}

Action buscasocio(const QString& objref, const QString& descripcion) {
    return [=](Form& form) {
        if (const std::optional<PickedCustomer> customer = buscasocio(form.workspace))
            enterPicked(form, objref, customer->code, descripcion, customer->name);
    };
}

Action buscacuenta(const QString& objref, const QString& odesc) {
    return [=](Form& form) {
        if (const std::optional<Row> row = lookUp(form.workspace, accountLookup(form.session)))
            enterPicked(form, objref, row->at(0), odesc, row->at(1));
    };
}

ButtonSpec buscalinea(const QString& objref) {
    // The lookup is built at each press, from the session of the form that runs it.
    const Action pick = [=](Form& form) { lookUpInto(objref, creditLineLookup(form.session))(form); };
    return comando("buscalinea", "...", pick).icon("search").tip("Busca la líena de crédito").skipsValidation();
}

Item accountField(const FieldSpec& code, const AccountOptions& options) {
    return deferred([=](Form& owner) {
        const QString field = code.rules().name;
        const QString nameField = options.nameField.isEmpty() ? field + "_nombre" : options.nameField;
        // Shared by both hooks, since left() compares the account with what given() stored; a copy
        // in each would lose that.
        const auto check = std::make_shared<AccountCheck>(field, nameField, options);
        const Action search = options.lookup ? lookUpInto(field, *options.lookup) : buscacuenta(field);
        // A field that cannot be typed in under any of these modes gets no search, and a search of
        // its own is not replaced.
        const bool typed = code.rules().inNew || code.rules().inModify || code.rules().inBrowse;
        const FieldSpec account =
            (code.rules().search || !typed ? code : code.search(search)).with([&](FieldRules& rules) {
                // The check goes first, so the field's own hooks find the description up to date.
                rules.onSet = followedBy([check](Form& form) { check->given(form); }, rules.onSet);
                rules.onLeave = followedBy([check](Form& form) { check->left(form); }, rules.onLeave);
                rules.maxLength = rules.maxLength > 0 ? rules.maxLength : accountLength;
                rules.width = rules.width > 0 ? rules.width : accountWidth;
                if (rules.tip.isEmpty())
                    rules.tip = "Busca la cuenta contable (F3)";
                if (options.masked && rules.mask.isEmpty())
                    rules.mask = getmascara(owner.session);
            });
        const FieldSpec name = campo(nameField).unbound().readOnly().skipTab().width(options.nameWidth).wide();
        return Across{account, name.shownIf([field](Form& form) { return form[field].isShown(); })};
    });
}

Item userField(const FieldSpec& code, const QString& nameField,
               std::function<std::optional<QString>(Session&, const QString&)> nameOf) {
    const QString column = code.rules().column;
    const auto showName = [=](Form& form) {
        form[nameField].set("");
        if (!form[column].isEmpty())
            tolerate(form.session,
                     [&] { form[nameField].set(nameOf(form.session, form[column].text()).value_or("")); });
    };
    // nameOf is not under tolerate here: if it throws, the code has not been touched yet. Only an
    // answer without a name clears it.
    const auto check = [=](Form& form) {
        if (!nameOf(form.session, form[column].text()))
            form[column].set(QString());
        showName(form);
    };
    return Across{code.onSet(showName).onLeave(check), campo(nameField).unbound().readOnly().skipTab().wide()};
}

} // namespace nivar
