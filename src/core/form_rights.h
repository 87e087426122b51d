#pragma once

#include "core/user.h"

namespace nivar {

class Session;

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
    /// Search.
    bool consultar = true;
    /// Process.
    bool procesar = true;
    /// A row of rights stands for the user on the form (his own or a group's, or the menu's or the administrator's
    /// grant where the form keeps no rows), whatever its columns say.
    bool row = true;
};

/// Which rows of `gederechos` a form reads its rights from.
struct RightsPolicy {
    enum class Rows {
        /// The user's own row, or else that of the user's first group.
        OwnOrGroup,
        /// The user's own row alone.
        OwnOnly,
        /// No row: the form is an administrator's, and so is every right on it.
        Administrator,
        /// No row: the form decides its rights by the menu's right alone (`Session::menuGrants`), read at each use:
        /// whoever may open it from the menu may do everything on it, nobody else.
        Menu,
    };
    enum class UnknownForm {
        /// A form that the suite does not know: the menu's right alone decides (`Session::menuGrants`).
        MenuDecides,
        /// No row of the suite means no right.
        GrantsNothing,
    };
    Rows rows = Rows::OwnOrGroup;
    UnknownForm unknownForm = UnknownForm::MenuDecides;
};

/// The processes of the back office: own row first, else a group's; without a row nothing is granted.
inline constexpr RightsPolicy ownOrGroupRowOnly{RightsPolicy::Rows::OwnOrGroup,
                                                RightsPolicy::UnknownForm::GrantsNothing};
/// The user's own row alone; without it nothing is granted.
inline constexpr RightsPolicy ownRowOnly{RightsPolicy::Rows::OwnOnly, RightsPolicy::UnknownForm::GrantsNothing};
/// A form that keeps no rights of its own and that only an administrator may use: signed on as one, and still one
/// by the user's row when the right is read.
inline constexpr RightsPolicy administratorsOnly{RightsPolicy::Rows::Administrator,
                                                 RightsPolicy::UnknownForm::GrantsNothing};
/// A form that keeps no rights of its own and that the menu's right alone guards, as a parameter form.
inline constexpr RightsPolicy menuRightOnly{RightsPolicy::Rows::Menu, RightsPolicy::UnknownForm::MenuDecides};

/// The user's rights on the form, from the rows that the policy names. A failed read is reported and grants nothing.
FormRights derechos(Session& session, const QString& form, RightsPolicy policy = {});

enum class RightKind { Insert = 1, Delete, Modify, Consult, Print, Process };

/// Whether the user holds that one right on the form, read now and by the same rules.
bool fun_validaopcn(Session& session, const QString& form, RightKind kind, RightsPolicy policy = {});

/// The right of the form that a posting comes from, as the form read it when it opened, and what the form says to
/// a user who lacks it.
struct PostingRight {
    QString form;
    RightKind kind = RightKind::Process;
    RightsPolicy policy;
    Message refusal{"No posee derechos para usar esta opción.", Icon::Stop};
    /// The right is the row of rights itself: any row read by the policy grants it, whatever its column of the kind
    /// says, as on a button that a row of rights leaves as it stands.
    bool rowAlone = false;
};

/// The step that every posting of the back office takes inside its transaction, before its first counter: the
/// form's right read again, by the same rules, so that a right taken from the user after the form opened refuses
/// the posting with the form's own words. A failed read fails the posting. A posting that comes from no form (none
/// given) has no right to check.
void requirePostingRight(Session& session, const std::optional<PostingRight>& right);

/// The right to print on the form, with the refusal of a print: "No posee derechos de imprimir " and the form's
/// caption. A print reads it again as it starts (`requirePostingRight`), as a posting reads its right.
PostingRight printRight(const QString& form, const QString& caption, RightsPolicy policy = {});

/// Whether the signed-on user, signed on as an administrator, is still an active one by his row of `geadminusu`, read
/// now: what every action that only an administrator may take asks as it is taken, so that one made an ordinary user
/// or inactive while signed on may no longer take it. One request; none for a user who did not sign on as one. A
/// failed read throws, and grants nothing.
bool administratorNow(Session& session);

/// Whether the user wants to be asked before a form closes. A failed read counts as no.
bool confirmsBeforeClosing(Session& session);

} // namespace nivar
