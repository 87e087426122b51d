#pragma once

#include "core/lookup.h"

/// What several set-up forms offer to choose from. A list has two columns: the text shown and the code kept.
namespace nivar {

/// A list that a form can do without: nothing when the read fails, which is reported and followed by `failure`.
std::optional<Table> optionalList(Session& session, const Sql& select, const Message& failure = {});
/// A list that a form cannot open without; a failed read ends with the error's text.
Table requiredList(Session& session, const Sql& select);

/// Every register; refuses when there is none.
Table cargar_cajas(Session& session);
/// The journal-entry types that accounting uses.
std::optional<Table> cargar_tiposasientos(Session& session);

/// What the chart of accounts answers about a code. After a failed read, which is reported, nothing is known.
struct AccountAnswer {
    QString description;
    bool missing = false;
};
/// Looks an account up in the chart, whether it takes postings or not. A blank code is not looked up.
AccountAnswer buscar_cuenta(Session& session, const QString& account);

/// How account codes are entered.
struct AccountEntry {
    bool typable = true;
    QString mask;
};
/// Refuses when the accounting parameters are missing.
AccountEntry accountingParameters(Session& session);
/// The same under the session's accounting interface.
AccountEntry habilita_cuenta(Session& session);

} // namespace nivar
