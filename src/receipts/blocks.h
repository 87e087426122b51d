#pragma once

#include "core/session_core.h"
#include "output/report.h"
#include "receipts/document.h"
#include "receipts/tape.h"
#include "receipts/texts.h"

/// The blocks that text receipts are made of. They take what they print and how, never the installation: each
/// routine chooses its options. Values from the database go through plain(), so that they print as text.
namespace nivar::receipt {

/// Byte 15, which makes the printer print condensed.
inline const QByteArray condensed("\x0f");
/// Byte 12, which ends the page.
inline const QByteArray formFeed("\x0c");
QByteArray defaultDrawerPulse();
QByteArray defaultPaperCut();

/// A value of the row, as plain() makes it.
inline QString field(const Row& row, const QString& column) {
    return plain(row.text(column));
}
/// One of the installation's own texts, the `[receipts]` settings.
inline QString ownText(Session& session, const QString& key) {
    return plain(session.settings.text("receipts/" + key));
}
/// A line of text cut to the width.
void textLine(Tape& tape, const QString& text, int width = 40);
/// The label padded to `labelWidth` and the amount as amount 15: "**TOTAL" and the like.
void amountLine(Tape& tape, const QString& label, Decimal amount, int labelWidth = 25);
/// The label padded to 24, the sign and the amount as amount 15: "Descuento " with "-".
void signedAmountLine(Tape& tape, const QString& label, const QString& sign, Decimal amount);

/// "(*)Comprobante provisional " when the electronic invoice was not accepted.
void provisionalMark(Tape& tape, const ElectronicInvoice& electronic);
/// "*****Reimpresion el: " and the work date, on a reprint.
void reprintBanner(Tape& tape, bool reprint, QDate workDate);
/// Each name line condensed, in upper case, cut to 36 and centred in 40.
void companyLines(Tape& tape, const QStringList& names);

enum class ElectronicCaption {
    /// "Factura electrónica No:" or "Tiquete electrónico No:", the consecutive, "Clave numérica:" and the key.
    WithConsecutive,
    /// "Factura electrónica No:" and the key.
    KeyOnly,
    /// "Factura electrónica No:" or "Tiquete electrónico No:", and the key.
    KindAndKey,
    /// "Factura electrónica No:" and the key, without the empty line after it.
    KeyWithoutGap,
};
/// Only for an accepted electronic invoice; the block counts as 4 lines unless told otherwise.
void electronicBlock(Tape& tape, const ElectronicInvoice& electronic, ElectronicCaption caption, int counts = 4);

/// How an item line is written.
struct ItemStyle {
    /// A tax marker after the quantity: `taxedMark` for a taxed line, `exemptMark` for one without tax.
    bool marker = false;
    QChar taxedMark = u' ';
    QChar exemptMark = u'*';
    /// The marker after the amount instead.
    bool markerAfterAmount = false;
    /// "Producto: " and the product's code over each line, a line that is not counted.
    bool productCodeAbove = false;
    /// The amount with tax, rather than without.
    bool withTax = false;
    bool wholeQuantity = false;
    /// When not 0, the description is cut in pieces of that width, each further piece on a line of its own.
    int pieces = 0;
    /// The description's first 40 characters on a line of their own, not counted, and the quantity in 26 below them.
    bool descriptionAbove = false;
    int quantityWidth = 10;
    /// When not 0, the amount trimmed and right-aligned in that width, rather than as amount 13.
    int amountWidth = 0;
};
struct ItemTotals {
    Decimal quantity;
    /// Of the amounts printed.
    Decimal amount;
};
/// One line per invoice line, and one per further piece of its description.
ItemTotals itemLines(Tape& tape, const Table& lines, const ItemStyle& style);
/// The caption "Articulo ... Precio" and a rule, not counted.
void itemCaption(Tape& tape);
/// A rule, "Total Articulos" with the total and an empty line, not counted: the totals block counts them.
void itemTotal(Tape& tape, Decimal quantityTotal, bool wholeQuantity);

/// How the payment lines are written.
struct PaymentStyle {
    /// The amount shown adds the surcharge received, `nmontcomre`.
    bool withSurcharge = false;
    /// Only the loan lines, which show the net amount as financed.
    bool loansOnly = false;
    Decimal netAmount;
    /// A loan's "  Financ. " line after its instalment.
    bool financed = true;
    int labelWidth = 25;
    /// When not 0, the amount trimmed and right-aligned in that width, rather than as amount 15.
    int amountWidth = 0;
};
/// A line per payment, and two for a loan's credit (form "99"). Answers the change: what was received less what was
/// applied.
Decimal paymentLines(Tape& tape, const Table& payments, const PaymentStyle& style);

/// "Saldo Cliente:" lines, with an empty line before and after; nothing without a balance.
void balanceLines(Tape& tape, const std::optional<Decimal>& balance, const QString& label = "Saldo Cliente:");

/// The two lines of the 2016 resolution that authorises electronic receipts.
void resolution2016Lines(Tape& tape);

/// The register's authorisation legend in justified pieces of 40 where it names a "DGT-" resolution; otherwise the
/// three lines of the general resolution.
void authorisationLines(Session& session, Tape& tape, const QString& registerCode);

/// "  Reimpresion" on a reprint and "  Firma: ______________" where the format asks for a signature; not counted.
void reprintAndSignature(Tape& tape, bool reprint, const Format& format);

/// The lines of one blank around the paper end's commands.
struct PaperEnd {
    int beforeCommand = 2;
    int beforeBuiltInCut = 8;
    int beforeFormFeed = 2;
    int after = 3;
    /// The number of lines that the paper end's commands count as; the lines after them are not counted.
    int counts = 7;
};
/// With a cutter, the register's cut command, or else the built-in cut and a form feed; without one, a form feed.
void paperEnd(Tape& tape, bool cuts, const QByteArray& cutCommand, const PaperEnd& blanks = {});
enum class Drawer {
    /// The register's command, or the built-in pulse when it has none; then four empty lines.
    RegisterOrBuiltIn,
    /// The register's command, an empty line when it has none; then four empty lines.
    RegisterOnly,
    /// The built-in pulse alone, a line that counts.
    BuiltIn,
    /// No drawer pulse: the drawer was opened before printing.
    None,
};
/// Except with Drawer::BuiltIn, the drawer's lines are not counted.
void drawerBlock(Tape& tape, const QByteArray& command, Drawer drawer);

/// Renders the report as a PDF file in the folder, named after the associate and the document, mails it to the
/// associate and erases it. The associate's code cannot lead the file out of the folder.
void mailAsPdf(Session& session, Report report, const QString& folder, const QString& associate,
               const QString& document);
/// Prints the report on the receipt printer `vpbc_impresora`, which becomes the current printer.
void printOnReceiptPrinter(Session& session, Report report);

/// Where the tape goes.
struct PrintRule {
    /// Printed there without asking; otherwise the user chooses.
    QString printer;
    /// The page-length command goes first, with the tape's count.
    bool pageLength = false;
};
/// Sends the tape as one job. True also when the user chose no printer; false, after telling the user, when the
/// printer cannot be opened or did not take the whole receipt.
bool printTape(Session& session, const Tape& tape, const PrintRule& rule);

} // namespace nivar::receipt
