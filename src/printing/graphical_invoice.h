#pragma once

#include "base/table.h"
#include "printing/print_request.h"

#include <QMap>

#include <optional>

namespace nivar {

class Session;

/// A call of the graphical invoice `imp_factura`: one saved invoice on a report layout, printed or sent.
struct GraphicalCall {
    /// The invoice's identity.
    qint64 pnconsdocum = 0;
    /// The calling form's name, which the layout may read.
    QString pform;
    /// The void layout.
    bool panula = false;
    /// The layout wished, usually the format's; empty for the standard invoice.
    QString pcreporte;
    bool tbreimpresion = false;
    /// "S": the user picks the printer.
    QString pselecimpr = QStringLiteral("S");
    /// "S": the invoice also goes out as PDF by e-mail, where its layout does so.
    QString penviopdfs = QStringLiteral("N");
    /// "S" at one installation: the invoice goes by e-mail to its requester instead of being printed.
    QString cenviaemail = QStringLiteral("N");
    /// The caller's register.
    QString vlcc_ccodigocaj;
    /// The document's electronic key, when the caller holds one.
    std::optional<DocumentKey> key;
    /// Values of the caller that the layout also reads; those set by the graphical invoice prevail.
    Row callerValues;
    /// Side tables of the caller that the layout reads, such as the banks.
    QMap<QString, Table> callerTables;
    /// The person who requested the invoice (`cemailpers`, `cnombreper`, `cpuestoper`), at one installation.
    std::optional<Row> requester;
    /// 1 on a reprint whose requester was chosen for it.
    int vlcc_reim = 0;
    /// The format's signature flag.
    QString cfirma;
    /// Copies of this print only.
    int copies = 1;
};

/// The invoice as the layout receives it.
struct GraphicalInvoice {
    /// One row per line, each with the header: `cur_impgraf0703`.
    Table rows;
    /// The values that the layout reads by name.
    Row values;
    /// The layout being printed, `vlcc_reporte`.
    QString layout;
    /// Side tables that the layout reads.
    QMap<QString, Table> tables;
};

/// The standard invoice layout, when the caller names none.
inline const QString standardInvoiceLayout = QStringLiteral("farefactur.frx");

/// Reads the invoice and prepares what its layout reads. Nothing when it has told the user why not.
std::optional<GraphicalInvoice> graphicalInvoice(Session& session, const GraphicalCall& call);

/// Prints or sends the invoice. False after telling the user what failed.
bool imp_factura(Session& session, const GraphicalCall& call);

/// The output stage: prints the prepared invoice, or sends it. False after telling the user what failed.
bool printGraphicalInvoice(Session& session, const GraphicalCall& call, const GraphicalInvoice& invoice);

/// The invoice in pages of at most six lines, where lines of one product and description stay together; the
/// last page carries the totals (`muestratotales`).
std::vector<Table> pagesOfSix(const Table& rows);

} // namespace nivar
