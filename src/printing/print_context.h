#pragma once

#include "core/session_core.h"
#include "printing/graphical_invoice.h"
#include "printing/print_format.h"
#include "sales/saved_invoice.h"

namespace nivar {

/// One print of the dispatch, as its steps go.
struct PrintContext {
    Session& session;
    const PrintRequest& request;
    PrintFormat format;
    /// The invoice as it was saved; nothing when it is not found.
    std::optional<SavedInvoice> invoice;
    /// The values that the dispatch leaves for the layouts.
    Row values;
    QMap<QString, Table> tables;
    /// "S" when the user picks the printer.
    QString printerChoice = QStringLiteral("N");
    /// Copies of this print only.
    int copies = 1;

    bool is(const Quirk& installations) const { return session.fnc_eselcliente(installations); }
    /// The graphical invoice of this print on that layout, with the values left so far.
    GraphicalCall graphical(const QString& layout) const;
};

/// Installation rules of the print. Each answers false after telling the user what failed.
namespace print_rules {

/// Before the kind: a first print on another layout, at one installation.
bool beforeKind(PrintContext& print);
/// In place of the kind, at one installation; nothing when it does not apply there.
std::optional<bool> inPlaceOfKind(PrintContext& print);
/// The graphical kind, with each installation's texts, copies and layouts.
bool graphicalKind(PrintContext& print);

} // namespace print_rules
} // namespace nivar
