#pragma once

#include "core/form_rights.h"
#include "core/user.h"
#include "db/connection.h"

/// Purchase requests and purchase orders: one numbered document with lines, told apart by a table of differences.
namespace nivar {

class Session;

struct DocumentLine;

/// The payables parameters that a document's screen reads when it opens and keeps while it is open.
struct DocumentSettings {
    /// `cpidetipop` "S": every line needs an operation type other than "00".
    bool operationTypeRequired = false;
    /// `ccodbodega`: where purchased goods go by default (a warehouse, "GAST", "ACTI" or blank).
    QString defaultDestination;
};

/// Who may change a document besides nobody.
enum class ChangedBy {
    /// Only the user who requested it.
    RequesterOnly,
    /// Its creator, a user he covers with `cmodiorden`, or a user with `cpermitmod`.
    CreatorOrCovered,
};

/// What tells a request from an order.
struct DocumentKind {
    /// The header and line tables, the number's column and the counter in `cpparametr`.
    QString header, lines, number, counter;
    ChangedBy changedBy;
    /// What a user who may not change it is told.
    QString notYours;
    /// Lines are renumbered 1, 2, 3 after a delete; otherwise the gaps stay.
    bool renumbers = false;
    /// The header keeps the totals of its stored lines.
    bool keepsTotals = false;
    /// The line columns that a save writes, besides the document's number and the line number.
    QStringList lineColumns;
    /// The header columns that a modification may change, and those that only a new document takes.
    QStringList changeable, newOnly;
    /// The checks of a header and of a line, first failure first.
    void (*checkHeader)(Session&, const Values&);
    void (*checkLine)(Session&, const DocumentLine&, const DocumentSettings&);
    /// What a screen that cannot read the parameters at its opening says; "{error}" and "{statement}" name the
    /// failure.
    Message parametersUnreadable;
};

const DocumentKind& requestKind();
const DocumentKind& orderKind();
/// A request of the consignment kind (`ctiposolic` "C"), with its supplier and warehouse.
const DocumentKind& consignmentRequestKind();

/// A line as the user enters it. Prices and warehouse belong to orders; a request's line leaves them out.
struct DocumentLine {
    /// 0 for a line not yet stored.
    int nnumlinea = 0;
    QString cnumproduc, cdescprodu, cunimedida;
    Decimal ncantidad;
    Decimal npreciouni, ndescuento, nmtodescue, npreciotot;
    /// The product's tax percentage, which gives the line's tax at the save.
    Decimal nimpuestos;
    QString ccodbodega;
    QString ccodoperac = "00";
    QString ccodcentro, ccuentacon;
};

/// The line arithmetic of orders: the discount amount and the total from the quantity, price and percentage, or
/// the percentage and the total from a typed discount amount.
void priceFromPercentage(DocumentLine& line);
void priceFromDiscount(DocumentLine& line);

/// The payables parameters as they stand now; a failed read is explained by the kind's text.
DocumentSettings readDocumentSettings(Session& session, const DocumentKind& kind);

/// The number that a new document would take now, ten digits; 1 without a parameter row.
QString proposedNumber(Session& session, const DocumentKind& kind);
/// Inside the save's transaction: the number taken now, the signed-on user, the dates and the state "P".
void prepareNewDocument(Session& session, const DocumentKind& kind, Row& header);
/// Inside a transaction: locks a document that the signed-on user may change, refusing one that is not pending.
void lockForChange(Session& session, const DocumentKind& kind, const QString& number);
/// Inside a transaction: the lines of a pending document that the signed-on user may change, before its header.
void removeDocumentLines(Session& session, const DocumentKind& kind, const QString& number);
/// Saves a new document of the signed-on user in state "P" under the number taken now, and answers it.
QString createDocument(Session& session, const DocumentKind& kind, const Values& header);
/// Changes the header of a pending document that the signed-on user may change; only its changeable columns.
void modifyDocument(Session& session, const DocumentKind& kind, const QString& number, const Values& changes);
/// Deletes a pending document that the signed-on user may change, with its lines.
void deleteDocument(Session& session, const DocumentKind& kind, const QString& number);
/// Whether the signed-on user may change the document; refuses with the kind's text otherwise.
void requireMayChange(Session& session, const DocumentKind& kind, const QString& number);

bool hasLines(Session& session, const DocumentKind& kind, const QString& number);
/// Adds the line (`nnumlinea` 0) under the highest stored number plus one, or rewrites the stored line, and keeps
/// the header's totals; answers the line's number.
int saveLine(Session& session, const DocumentKind& kind, const QString& number, DocumentLine line);
/// The same, under the parameters that the screen read when it opened, and the screen's right read again first.
int saveLine(Session& session, const DocumentKind& kind, const QString& number, DocumentLine line,
             const DocumentSettings& settings, const std::optional<PostingRight>& right = {});
/// Deletes one line, renumbers the others where the kind does, and keeps the totals; the screen's right is read again
/// first.
void deleteLine(Session& session, const DocumentKind& kind, const QString& number, int nnumlinea,
                const std::optional<PostingRight>& right = {});
/// The header's totals from its stored lines, where the kind keeps them: the tax is the sum of the lines' taxes.
void keepDocumentTotals(Session& session, const DocumentKind& kind, const QString& number);
/// The document's lines by number, each with its operation type's description ("No Aplica" for an unknown type).
Table documentLines(Session& session, const DocumentKind& kind, const QString& number);

/// "Guardar Histórico": whether the order has a copy, and the copy of its lines made anew.
bool hasOrderBackup(Session& session, const QString& cnumeorden);
void backUpOrder(Session& session, const QString& cnumeorden);

} // namespace nivar
