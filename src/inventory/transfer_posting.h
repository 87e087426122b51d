#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

/// One line of a transfer, as the transfer form keeps it.
struct TransferLine {
    QString cnumproduc;
    QString cdescprodu;
    /// Empty for a product without lots.
    QString clote;
    /// The unit of the origin's stock row, in which the quantity moves.
    QString cunimedida;
    /// Above zero.
    Decimal ncantidad;
    /// The destination's stock shown when the line was entered: a request keeps it as it was seen.
    Decimal nexistante;
};

/// What the transfer form hands its postings.
struct TransferRequest {
    /// A movement type of `intipmovin` whose `ctipoperad` is "I".
    QString ccodmovinv;
    QString ccodbodego;
    QString ccodbodega;
    /// The customer of a destination that keeps goods on consignment, and the name the form showed.
    QString cidcliente;
    QString cnombrecli;
    QString cobservaci;
    /// The form's entry type: `inparametr.ctipasintb`, or "INV" once a request is loaded.
    QString ctipasient;
    std::vector<TransferLine> lines;
    /// The key of the request loaded on the screen; empty when there is none.
    QString requestKey;
    /// `inparametr.cnewlogica` as the form read it, for the installations that have the other manner.
    bool newLogic = false;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

struct PostedTransfer {
    /// The entry's type and number; installations that write no entry still take a number.
    EntryKey entry;
    /// The document's key: a new one, or the request's.
    QString key;
    bool journalWritten = false;
};

/// The checks of "Procesar" and "Guardar" before anything is written.
void checkTransfer(Session& session, const TransferRequest& request);

/// A direct transfer in one transaction: each line leaves the origin's stock row and enters the destination's (made
/// in the line's unit when missing), two movement rows a line under one new key, and the entry at the products' cost.
/// A request loaded on the screen is marked as posted by it. Throws what stops it; nothing is then written.
PostedTransfer postTransfer(Session& session, const TransferRequest& request);

/// Posts the request loaded on the screen, at its destination: the stock moves as in a direct transfer, one movement
/// row a line under the request's key and account, the entry, and the request's rows marked "P" for the lines posted
/// and "U" for those dropped. A request no longer pending is refused.
PostedTransfer postLoadedRequest(Session& session, const TransferRequest& request);

/// "Guardar": the lines as a request under one new key of the movement type, in one transaction that reads the
/// request's right first; answers the key.
QString saveTransferRequest(Session& session, const TransferRequest& request);

/// Voids the pending rows of a request, of the screen's movement type and origin, in one transaction that reads the
/// form's right first; refuses when none was pending.
void voidTransferRequest(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego,
                         const std::optional<PostingRight>& right = {});

/// The key of the next request pending at the warehouse, with its name; nothing when none is left.
std::optional<std::pair<QString, QString>> nextPendingRequest(Session& session, const QString& ccodbodega);

} // namespace nivar
