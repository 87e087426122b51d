#pragma once

#include "ledger/journal.h"

/// What debit notes and credit notes on a loan share. All of it belongs inside the caller's transaction.
namespace nivar {

/// The counter in `deparamgen` that a concept or a movement type names. An unknown name is a DbError.
Counter sharedDeductionCounter(Session& session, const QString& cnumeconse);
/// `getcons`: takes the next number of a deduction movement type, from its own counter or from the shared one it
/// names. Refuses an unknown type; a counter that cannot be advanced is refused with `notAdvanced`, whose "{error}"
/// stands for the database's message.
qint64 getcons(Session& session, const QString& type, const QString& notAdvanced);
/// Takes the next receipt number of a loan concept; nothing when the concept or its counter is missing. Where credits
/// are replicated, `replicaConcepts` names the replica's `crconcepto`, checked and quoted: a concept that keeps its
/// own counter is read there and both counters are set past it, so that the main one follows the replica's. With a
/// `count`, takes that many consecutive numbers in the same requests and answers the first: for the notes of several
/// loans at once.
std::optional<qint64> getconsconc(Session& session, const QString& ccodconcep, const QString& replicaConcepts = {},
                                  int count = 1);

struct LoanMovement {
    /// The payment type: "0012" for a debit note, "0013" for a credit note.
    QString ccodtipabo;
    /// The concept.
    QString ccodconcep;
    /// The concept's receipt number.
    qint64 nnumconsec = 0;
    Decimal amount;
    Decimal balanceAfter;
    EntryKey entry;
    QString remark;
    /// What made it: "14" a sale, "01" a void.
    QString corigmovim = "14";
};

/// The row of `crregitran` for a movement of that row of `crprestamo`, dated with the work date.
Values loanMovementRow(const Session& session, const Row& loan, const LoanMovement& movement);

/// What a sale or a void says when a deduction movement type's counter cannot be advanced.
inline const QString productNumberNotAdvanced =
    QStringLiteral("Se produjo una inconsistencia actualizando el consecutivo del movimiento de producto.\n{error}");

/// A movement of an associate's deduction product.
struct DeductionMovement {
    /// `cidasociad`, `ccoddeducc` and `cnumdeducc`.
    Values product;
    /// The movement type.
    QString type;
    qint64 number = 0;
    Decimal amount;
    QDateTime moment;
    /// The product's principal and interest once the movement is made.
    Decimal principal;
    Decimal interest;
    EntryKey entry;
    /// The invoice's number without its leading zeros.
    QString receipt;
};
/// Lowers the associate's deduction product by the amount in place, and only while its balance covers it, since
/// another register may have drawn on it meanwhile. Answers its `nmtoprinci` and `nmtointere` after; nothing when the
/// balance does not cover the amount.
std::optional<Row> drawDeduction(const Statements& db, const Values& product, Decimal amount);
/// The row of `dehistosoc` for the movement.
Values deductionMovementRow(const Session& session, const DeductionMovement& movement);

/// Takes the amount from the associate's special available amount, where the installation and the line keep one.
/// A negative amount gives it back.
void drawSpecialAvailable(Session& session, const QString& associate, const QString& line, Decimal amount);

} // namespace nivar
