#pragma once

#include <QString>

namespace nivar {

class Session;

/// A call of the invoice with dispatch note of one firm.
struct DispatchNoteCall {
    qint64 pnconsdocum = 0;
    QString pform;
    /// The void copy in place of the invoice and its dispatch note.
    bool panula = false;
    /// The invoice's layout; empty for the standard one.
    QString pcreporte;
    bool tbreimpresion = false;
};

/// The dispatch note's layout.
inline const QString dispatchNoteLayout = QStringLiteral("remito_pendra");

/// Prints the invoice in its five labelled copies and then its dispatch note in two, or the void's one copy, each
/// set through the printer dialog. False after telling the user what failed.
bool imp_factura_pdr(Session& session, const DispatchNoteCall& call);

} // namespace nivar
