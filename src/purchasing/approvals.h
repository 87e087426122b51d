#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

/// The approval of purchase requests and of purchase orders: one mechanism, told apart by a table of differences.
namespace nivar {

class Session;

struct ApprovalKind {
    /// The screen's name and caption.
    QString form, caption;
    /// The header and line tables and the number's column.
    QString header, lines, number;
    /// What a user who is no approver is told.
    QString notApprover;
    /// The states that the state list offers, as (caption, code).
    std::vector<std::pair<QString, QString>> states;
    /// The approver's largest amount limits what one approval run may total.
    bool limitsAmount = false;
    /// Products are approved and rejected one by one.
    bool perProduct = false;
    /// The states from which a rejection may be made.
    QStringList rejectedFrom;
    /// The questions before a run and the texts after it.
    QString approveQuestion, rejectQuestion, approved, rejected;
    /// The start of the texts that name a document that no longer qualifies.
    QString notApproved, notRejected;
    /// The layout of the printout of one document.
    QString layout;
};

const ApprovalKind& requestApproval();
const ApprovalKind& orderApproval();

/// The filters of the list; an empty or absent value does not filter.
struct ApprovalFilter {
    QString state = "P";
    /// False in picking mode where requests need no approval: pending and approved ones are listed.
    bool onlyState = true;
    QString user, supplier, currency;
    std::optional<Decimal> amount;
    std::optional<QDate> required, created, decided;
    /// A column of the list to order by; the number by default.
    QString orderBy;
};

/// The approver's largest amount; refuses a user who is no approver. Inside a transaction his level stays locked
/// until it ends.
Decimal requireApprover(Session& session, const ApprovalKind& kind);

/// The documents that the signed-on user may decide on: his own and those of the users he covers, with
/// `seleccion` unmarked.
Table documentsToDecide(Session& session, const ApprovalKind& kind, const ApprovalFilter& filter);
/// The lines of one document as the list shows them; a request's rejected products never.
Table linesToDecide(Session& session, const ApprovalKind& kind, const QString& number, const ApprovalFilter& filter);

/// Approves the documents in one transaction, the user an approver still: they are locked in the order of their
/// numbers, each must still be pending and covered, and an order run must stay within the approver's stored limit,
/// its totals as stored under the lock and each in the local currency at the day's rate. A document that no longer
/// qualifies rolls the run back and is named. The screen's right is read again first, then the approver's level;
/// none for a run made by no screen. So for every decision below.
void approveDocuments(Session& session, const ApprovalKind& kind, const QStringList& numbers,
                      const std::optional<PostingRight>& right = {});
/// Rejects them likewise: a request only while pending, an order while pending or approved and not received.
void rejectDocuments(Session& session, const ApprovalKind& kind, const QStringList& numbers,
                     const std::optional<PostingRight>& right = {});
/// The sum of the marked documents' totals as the list shows them, each in the local currency at the day's rate,
/// checked before the user is asked.
void checkApprovalLimit(Session& session, const Table& listed, const Decimal& limit);

/// Approves those products of a request, which then is approved itself.
void approveProducts(Session& session, const QString& cnumsolici, const QStringList& products,
                     const std::optional<PostingRight>& right = {});
/// Rejects those products in the state shown; the request's state then follows its lines.
void rejectProducts(Session& session, const QString& cnumsolici, const QStringList& products, const QString& shown,
                    const std::optional<PostingRight>& right = {});

/// The printout of one document, for its layout; tells when there is nothing to print.
Table approvalPrintout(Session& session, const ApprovalKind& kind, const QString& number);

} // namespace nivar
