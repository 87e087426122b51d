#pragma once

#include "core/installations.h"
#include "receipts/job.h"

/// The Honduran fiscal receipts: one table of rows, each the source of its document, whose authorisation it prints
/// and its blocks in order. What the table and the blocks share.
namespace nivar::receipt::honduran {

/// The cafeteria's installation: its fiscal lines, the consumer and the meal.
NIVAR_QUIRK(cafeteria, "0340");

/// The authorisation in force for the register, its register's name and the issuer's legal name; empty where none.
struct Authorisation {
    QString registerCode;
    QString taxNumber;
    QString code;
    QString first;
    QString last;
    QDate deadline;
    /// The prefix of the range's legal numbers.
    QString prefix;
    QString registerName;
    QString legalName;
};

/// What the two cafeteria receipts print differently.
struct Cafeteria {
    /// The range, the deadline and "Factura:", rather than "BOLETA DE VENTA:".
    bool range;
    /// The consumer at the cafeteria only, the name in two pieces; otherwise elsewhere, on one line.
    bool consumerAtCafeteria;
    QString memberLabel;
    QString itemHeading;
    /// The eight amounts of the fiscal invoice, rather than the total, the cash received and the change.
    bool splitTotals;
    /// The keys of the heading's lines, and the blanks that lead each.
    QStringList heading;
    QList<int> headingIndent;
    QString thanks1;
    QString thanks2;
};

enum class Source {
    /// The invoice of either period, with its cashier read on his own.
    Invoice,
    /// The open period's restaurant bill.
    RestaurantBill,
};

/// Whose authorisation the receipt prints.
enum class Legal {
    /// The register of the call, or the shared one at the installation whose registers share it.
    CallRegister,
    /// The invoice's own register, at the cafeteria only.
    InvoiceRegisterAtCafeteria,
};

struct Honduran;

/// What the blocks of a receipt print from.
struct Fiscal {
    Session& session;
    const ReceiptCall& call;
    const Honduran& form;
    StandardJob job;
    QString cashier;
    QString identity;
    QString workCentre;
    Authorisation legal;
    Decimal exempt;
    Decimal taxed;
    Decimal subtotal;
    Decimal tax;
    Decimal total;
};

using Block = void (*)(const Fiscal&, Tape&);

/// One receipt of the family: where its document comes from, whose authorisation it prints, its blocks in order and
/// its printer.
struct Honduran {
    Source source = Source::Invoice;
    /// The title of the box of a failed guarantee read.
    QString warrantyTitle = QStringLiteral("Error");
    Legal legal = Legal::CallRegister;
    /// The item lines' description column.
    QString description = QStringLiteral("cdescprodu");
    std::vector<Block> blocks;
    Cafeteria cafeteria{};
};

/// The first line of every receipt of the family: the reprint's date, on a reprint.
void reprintLine(const Fiscal& fiscal, Tape& tape);

// The blocks of the fiscal invoice.
void legalNameHead(const Fiscal& fiscal, Tape& tape);
void indentedCashier(const Fiscal& fiscal, Tape& tape);
void customer(const Fiscal& fiscal, Tape& tape);
void fiscalItems(const Fiscal& fiscal, Tape& tape);
void fiscalAmounts(const Fiscal& fiscal, Tape& tape);
void fiscalPayments(const Fiscal& fiscal, Tape& tape);
void receivedLine(const Fiscal&, Tape& tape);
void rangeLines(const Fiscal& fiscal, Tape& tape);
void accountingCopy(const Fiscal&, Tape& tape);

// The blocks of the invoice with two tax rates.
void tradeNameHead(const Fiscal& fiscal, Tape& tape);
void flushCashier(const Fiscal& fiscal, Tape& tape);
void customerAndRegisters(const Fiscal& fiscal, Tape& tape);
void twoRatesItems(const Fiscal& fiscal, Tape& tape);
void twoRatesAmounts(const Fiscal& fiscal, Tape& tape);
void twoRatesPayments(const Fiscal& fiscal, Tape& tape);
void wordsAndNote(const Fiscal& fiscal, Tape& tape);
void issuerCopy(const Fiscal&, Tape& tape);

// The blocks of the document titled by its kind.
void kindHead(const Fiscal& fiscal, Tape& tape);
void kindItems(const Fiscal& fiscal, Tape& tape);
void kindAmounts(const Fiscal& fiscal, Tape& tape);
void kindPayments(const Fiscal& fiscal, Tape& tape);
void kindForms(const Fiscal& fiscal, Tape& tape);
void kindClosing(const Fiscal& fiscal, Tape& tape);

/// The whole of the two cafeteria receipts, after the reprint line.
void cafeteriaBody(const Fiscal& fiscal, Tape& tape);

} // namespace nivar::receipt::honduran
