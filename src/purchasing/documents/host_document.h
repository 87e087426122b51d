#pragma once

#include "base/decimal.h"

#include <QDate>
#include <QString>

namespace nivar {

/// The purchase document's values as its host form shows them, handed to each sub-form when it opens.
struct HostDocument {
    QString cllavedocu, cnumdocume, ccodprovee, ccompania, ccodmoneda, cnotadocum, cstatdocum;
    /// The invoice kind: "FE" an electronic invoice, blank any other.
    QString ctipofactu;
    QDate dfechdocum, dfechainic, dfechafina;
    Decimal nmontoneto, nmontotota, nsaldodocu;
    int nnumepagos = 0, nfrecupago = 0, ntotaldias = 0;

    /// Lines and other invoices change only while the document is typed.
    bool typed() const { return cstatdocum == "D"; }
};

} // namespace nivar
