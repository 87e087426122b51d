#pragma once

#include "core/lookup.h"
#include "registers/register_family.h"

/// What several set-up forms offer to choose from. A list has two columns: the text shown and the code kept.
namespace nivar::setup {

/// A list that a form can do without: nothing when the read fails, which is reported and followed by `failure`.
std::optional<Table> optionalList(Session& session, const Sql& select, const Message& failure = {});
/// A list that a form cannot open without; a failed read ends with the error's text.
Table requiredList(Session& session, const Sql& select);

/// Every register of the family; refuses when there is none.
Table cargar_cajas(Session& session, const RegisterFamily& family = shopRegisters());
/// The journal-entry types that accounting uses.
std::optional<Table> cargar_tiposasientos(Session& session);

} // namespace nivar::setup
