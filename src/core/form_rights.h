#pragma once

#include "core/session_core.h"

namespace nivar {

/// What the user may do on a maintenance form.
struct FormRights {
    /// Add.
    bool nuevo = true;
    /// Modify.
    bool modificar = true;
    /// Delete.
    bool borrar = true;
    /// Print.
    bool imprimir = true;
};

/// The user's own rights on the form, or else those of the user's first group. On a form that the suite does not
/// know, the menu's right alone decides (`Session::menuGrants`); a failed read is reported and grants nothing.
FormRights derechos(Session& session, const QString& form);

enum class RightKind { Insert = 1, Delete, Modify, Consult, Print, Process };

/// Whether the user holds that one right on the form, read now and by the same rules.
bool fun_validaopcn(Session& session, const QString& form, RightKind kind);

/// Whether the user wants to be asked before a form closes. A failed read counts as no.
bool confirmsBeforeClosing(Session& session);

} // namespace nivar
