#pragma once

#include "sales/entry/entry_services.h"

#include "base/table.h"

namespace nivar {

class Session;

/// A register's print format: its header `faencimpre` and its field rows `fadetimpre`, by row and column.
struct PrintFormat {
    Row header;
    /// Every field row; none when the format has no field rows.
    Table fields;

    /// "C" receipt routine, "G" report layout, "M" row and column, as stored.
    QString cformacons() const { return header.text("cformacons").trimmed().toUpper(); }
    /// The layout as stored, with its extension.
    QString creporte() const { return header.text("creporte").trimmed(); }
    /// The receipt routine; "COMPROBANTE" when none is named.
    QString routine() const;
    /// The kind that the dispatch applies: a receipt layout makes any format a receipt.
    QString appliedKind() const;
};

/// A layout's name without its extension: names are stored with it and compared without it.
QString layoutBase(const QString& name);
/// Whether the two names are of one layout. Letter case counts, as the stored names are compared.
bool sameLayout(const QString& name, const QString& other);
/// Whether the name is of one of the layouts.
bool isOneOfLayouts(const QString& name, const QStringList& layouts);
/// Whether the layout is one of the receipt routines' own, which turn a format into a receipt.
bool isReceiptLayout(const QString& name);

/// The format of the register or, in numbering mode "B", of the warehouse. Refuses when there is none:
/// "No está definido el formato de impresión de la caja ...".
PrintFormat loadPrintFormat(Session& session, const QString& ccodigocaj, const QString& usaglobal,
                            const QString& ccodbodega);

} // namespace nivar
