#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

/// One line of a requisition, in the columns and order that the form keeps, a spreadsheet imports and a request
/// loads. Quantities are in the product's own unit.
struct RequisitionLine {
    QString cdesbodega;
    QString cnomproduc;
    QString cdescgasto;
    QString cnomunidad;
    Decimal ncantidad;
    Decimal npreciouni;
    Decimal npreciotot;
    QString ccodbodega;
    QString cnumproduc;
    QString cconcgasto;
    QString cunimedida;
    /// The expense account that the line debits.
    QString ccuentacon;
    /// The stock shown when the line was entered; on a saved requisition, the stock that its movement left.
    Decimal nexistenci;
    /// The warehouse's inventory account, which the line credits.
    QString ccuentabod;
    /// Read from a spreadsheet: the form completes and checks it as a typed line at the save.
    bool imported = false;
};

/// What the requisition form hands its postings.
struct RequisitionRequest {
    /// The requisition's date: the work date, or the request's.
    QDateTime dfecharequ;
    QString ccodcentro;
    /// The centre's name, which the entry's texts carry.
    QString cdescentro;
    QString cnotarequi;
    QString cnomretira;
    /// `inparametr.ctipasireq` and `cmovirequi` as the form read them.
    QString ctipasient;
    QString cmovirequi;
    /// Whether requisitions also carry their cost centre's own consecutive (`inparametr.cusaconsec`).
    bool centreConsecutive = false;
    /// The account's and the concept's descriptions that the line panel showed, kept on the header.
    QString cdescripci;
    QString cdescgasto;
    std::vector<RequisitionLine> lines;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

struct PostedRequisition {
    qint64 nconsrequi = 0;
    /// The stock that each line's movement stored as before it (`nexistante`) and as after it (`nexistdesp`), in the
    /// order of the lines.
    std::vector<Decimal> nexistante;
    std::vector<Decimal> nexistdesp;
    /// The centre's consecutive used, fifteen digits; empty when requisitions carry none.
    QString cconsecuti;
    EntryKey entry;
};

/// The checks of the header that come before any transaction.
void checkRequisition(const RequisitionRequest& request);

/// Saves a requisition in one transaction: its number from the parameters' counter, the centre's consecutive from
/// its locked row, each line checked against the locked stock and issued with its "RE" row, the layers of "F" and
/// "L" products lowered, the header, a request of the same number marked processed, and the expense entry. Throws
/// what stops it; nothing is then written.
PostedRequisition saveRequisition(Session& session, const RequisitionRequest& request);

/// What processing a request did.
struct ProcessedRequest {
    PostedRequisition requisition;
    /// False when a requisition of that number was already saved: nothing of it was written.
    bool written = false;
    /// Whether the request was closed and the counter raised past its number.
    bool closed = false;
    /// What the user is told when the validation routine could not run; the requisition stays saved.
    std::optional<Message> notice;
};

/// Processes the request of that number into a requisition of the same number, inside one transaction: the
/// requisition (unless one of that number exists, which only installations that check first refuse), then, when
/// the request is confirmed closed, the request marked "N" and the requisition counter raised to at least the number
/// plus one, or the numbering routine's answer. `validated` is whether the database has the newer routines of
/// requisitions, which then confirm the closing.
ProcessedRequest processRequest(Session& session, const RequisitionRequest& request, qint64 number, bool validated);

struct VoidedRequisition {
    /// The reversing entry.
    EntryKey entry;
};

/// Voids a saved requisition of the open period: claims its header from "N" to "A", voids its request, gives every
/// stored "RE" line back to its warehouse and to the layers it came from with an "AR" row, and writes the stored
/// entry reversed. A requisition that is no longer "N" is refused with nothing changed.
VoidedRequisition voidRequisition(Session& session, qint64 nconsrequi, const QString& ctipasient,
                                  const QString& cmovimanul);

} // namespace nivar
