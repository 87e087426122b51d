#pragma once

#include "base/decimal.h"
#include "core/form_rights.h"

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
    /// The host form, whose rights the sub-forms and dialogs work with: they have no menu bar of their own.
    QString rightsForm;

    /// Lines and other invoices change only while the document is typed.
    bool typed() const { return cstatdocum == "D"; }
    /// The host's right to modify the document, which a dialog's change of it reads again; none without a host.
    std::optional<PostingRight> changeRight() const {
        if (rightsForm.isEmpty())
            return std::nullopt;
        return PostingRight{rightsForm, RightKind::Modify, {}, {"No posee derechos para modificar registros"}};
    }
};

} // namespace nivar
