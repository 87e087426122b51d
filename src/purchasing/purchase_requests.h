#pragma once

#include "core/session_core.h"

namespace nivar {

/// The header of a purchase request as the requester types it.
struct RequestHeader {
    QString cnotaorden;
    /// The date by which the goods are wanted.
    QDate dfechasoli;
};

/// A product line of a purchase request.
struct RequestLine {
    /// 0 for a line not yet stored.
    int nnumlinea = 0;
    QString cnumproduc, cdescprodu, cunimedida;
    Decimal ncantidad;
    QString ccodoperac = "00";
    QString ccodcentro, ccuentacon;
};

/// The number that a new request would take now, ten digits; 1 without a parameter row.
QString proposedRequestNumber(Session& session);
/// Saves a new request of the signed-on user in state "P" under the number taken now, and answers it.
QString createRequest(Session& session, const RequestHeader& header);
/// Changes the notes and the wanted date of a pending request of the signed-on user.
void modifyRequest(Session& session, const QString& cnumsolici, const RequestHeader& header);
/// Deletes a pending request of the signed-on user with its lines.
void deleteRequest(Session& session, const QString& cnumsolici);

/// Whether the request has lines, for the question before its delete.
bool requestHasLines(Session& session, const QString& cnumsolici);
/// Adds the line (`nnumlinea` 0) under the highest stored number plus one, or rewrites the stored line; answers its
/// number. The request must be pending and the signed-on user's.
int saveRequestLine(Session& session, const QString& cnumsolici, RequestLine line);
/// Deletes one line of a pending request of the signed-on user; the others keep their numbers.
void deleteRequestLine(Session& session, const QString& cnumsolici, int nnumlinea);
/// The request's lines by number, each with the description of its operation type ("No Aplica" for an unknown type).
Table requestLines(Session& session, const QString& cnumsolici);

} // namespace nivar
