#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

/// One line of a consignment as the form keeps it: a product received in a warehouse. Amounts are in the document's
/// currency.
struct ConsignmentLine {
    Decimal ncantidad;
    QString cnumproduc;
    QString cdescprodu;
    QString cunimedida;
    Decimal npreciouni;
    /// The discount percentage, always 0 on the form.
    Decimal ndescuento;
    /// Quantity times price, less discount, plus tax.
    Decimal npreciotot;
    QString cdesbodega;
    Decimal nmtoimpues;
    QString ccodbodega;
    Decimal nmontodesc;
    QString ccodcentro;
    /// The line's account as shown: the warehouse's inventory account, or the one chosen for its cost centre.
    QString ccuentacon;
};

/// The header's amounts, from the live lines.
struct ConsignmentTotals {
    Decimal nmontoneto;
    Decimal nmontodesc;
    Decimal nmontoimpu;
    Decimal nmontotota;
    Decimal tot_prod;
};

/// The totals of the lines; with `noTax` the taxes count for nothing, whatever the lines carry.
ConsignmentTotals consignmentTotals(const std::vector<ConsignmentLine>& lines, bool noTax);

/// What the consignment form hands its save.
struct ConsignmentRequest {
    QString cnumdocume;
    QString ccodprovee;
    QString ccompania;
    QString cnotadocum;
    QDateTime dfechdocum;
    QString ccodmoneda;
    /// "No Cobrar el Impuesto de Venta.": the lines lose their tax.
    bool noTax = true;
    /// The commission scheme: its percentage is logged with each line.
    bool commissionScheme = false;
    Decimal nporcomisi;
    /// `cpparametr.ctipasifac` and `inparametr.ccodmovinv` as the form read them.
    QString ctipasient;
    QString ccodmovinv;
    /// The supplier's consignment account, which the entry credits.
    QString cctaconsig;
    /// The warehouse selected in the form's list, whose cost account some installations credit.
    QString selectedWarehouse;
    /// Whether the document was loaded from the consignment purchase request of its number.
    bool fromRequest = false;
    std::vector<ConsignmentLine> lines;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

struct PostedConsignment {
    qint64 nconsecuti = 0;
    EntryKey entry;
};

/// The reference of the entry's lines: the number without its leading zeros.
QString consignmentReference(const QString& number);

/// Saves a consignment in one transaction: the header and its lines, the goods into stock at their local cost with
/// layers of their own, the products' new costs, one "CO" row a line, the request it came from marked applied, the
/// commission log, and one entry that debits the warehouses and credits the supplier's consignment account. Throws
/// what stops it, with the save's line for the step; nothing is then written.
PostedConsignment saveConsignment(Session& session, const ConsignmentRequest& request);

} // namespace nivar
