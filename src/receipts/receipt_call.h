#pragma once

#include "base/decimal.h"

#include <optional>
#include <vector>

namespace nivar {

class Session;
class Table;
struct UnsentMail;

/// The key of an electronic document that a caller holds: a void's own, just certified, or the one that the
/// electronic-invoice connector left.
struct DocumentKey {
    QString clave;
    /// "S" when issued in contingency.
    QString contingencia = "N";
};

/// An electronic document that a void replaced, as the void's caller lists them.
struct VoidedDocument {
    /// "S" when it was voided.
    QString canula;
    QString cclavenum;
};

/// What a caller hands a receipt routine: the saved document to print and how. Each routine uses what it needs.
struct ReceiptCall {
    /// The register's name.
    QString plcc_ccaja;
    /// The document's identity.
    qint64 plcc_nconsdocum = 0;
    /// The register's code; at one installation it can also name the printer, as "0001*PRINTER".
    QString plcc_ccodigocaj;
    /// The register's numbering mode: "G" global, "C" per register, "B" per warehouse.
    QString plcc_usaglobal;
    /// The warehouse of the document's first line.
    QString plcc_ccodbodega;
    /// Whether this prints a saved document again.
    bool tbreimpresion = false;
    /// Whether the document is read from the open period's tables only.
    bool plcc_raziz = false;
    /// The one extra value that some routines take: a credit term, a copy flag or a certifier's document.
    QString extra;
    /// 1 from the invoice form, 0 from the quick sale.
    int plcc_bandera = 1;
    /// The customer's balance, for the routines that print it.
    std::optional<Decimal> nsaldoactu;
    /// Local currency for one dollar, for the receipts that show the total in dollars; the day's rate when not given.
    std::optional<Decimal> rate;
    /// The vehicle's plate and the parking ticket's number, for the receipts of a parking stay.
    QString plate;
    std::optional<qint64> ticket;
    /// The customer, where the document's header has none.
    QString vlcc_cidasociad;
    /// At the installation that prints each new invoice twice: "1" the original, "2" the copy; empty elsewhere.
    QString prp_original;
    /// The printer chosen once for both of those prints; empty for the usual choice.
    QString prp_nomimpre;
    /// The key of an electronic document that the caller holds, which a receipt can print in place of the stored one.
    std::optional<DocumentKey> cur_clavedoc;

    // What a restaurant bill's receipt is told besides.
    /// The bill's client type.
    QString tctipoclien;
    /// 1 when it prints the voucher of a void.
    int tlanula = 0;
    /// Mail the receipt as a PDF file to the associate instead of printing it.
    bool plcc_enviacorreo = false;
    /// Read the bill from the closings' tables too.
    bool plcc_canufachis = false;
    /// The closing whose history rows are read; any closing when empty.
    QString plcc_nconscierr;
    /// The electronic documents that the void replaced.
    std::vector<VoidedDocument> cur_anulaFac;
    /// The receipt's message, for the routines that print one; the print format's `cmsjecompr` when not given.
    std::optional<QString> pcmsjecompr;
    /// Where a mailed receipt lists the associates that it could not reach; none when null.
    std::vector<UnsentMail>* curnoenvia = nullptr;
    /// The caller's payment lines of a layaway, for the receipts that print them; none when null.
    const Table* cur_detpago = nullptr;
};

/// Whether a routine of that name exists; names are compared without regard to case.
bool receiptRoutineExists(const QString& routine);

/// Runs the receipt routine of that name. False after a failure, which it has reported to the user.
bool runReceipt(Session& session, const QString& routine, const ReceiptCall& call);

} // namespace nivar
