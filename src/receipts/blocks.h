#pragma once

#include "base/texts.h"
#include "core/session_core.h"
#include "output/report.h"
#include "receipts/document.h"
#include "receipts/tape.h"
#include "receipts/texts.h"

#include <algorithm>
#include <functional>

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
// A receipt printed through a layout is a page, whose font has every character: its values keep them, and the report
// engine blanks their controls and line breaks. The look-alikes of plain() and field() are for raw jobs alone.
/// A text for a page, trimmed.
inline QString pageText(const QString& text) {
    return text.trimmed();
}
/// A value of the row for a page, as field() is for a raw job.
inline QString pageField(const Row& row, const QString& column) {
    return pageText(row.text(column));
}
/// One of the installation's own texts for a page, as ownText() is for a raw job.
inline QString ownPageText(Session& session, const QString& key) {
    return pageText(session.settings.text("receipts/" + key));
}
/// At most `width` characters of the text from the character `from` on, composed: each character as the reader sees
/// it (`charactersAsRead`), a letter with the accents typed apart from it, or an emoji with its modifiers, is kept or
/// cut whole.
inline QString pageMid(const QString& text, int from, int width) {
    return charactersAsRead(text).mid(std::max(from, 0), std::max(width, 0)).join(QString());
}
/// At most `width` characters of the text, counted and composed as pageMid does.
inline QString pageLeft(const QString& text, int width) {
    return pageMid(text, 0, width);
}
/// Cut to the width and padded on the right with blanks, as padded() is for a raw job; the width counts characters
/// as pageLeft does.
inline QString pagePadded(const QString& text, int width) {
    const QStringList characters = charactersAsRead(text).mid(0, std::max(width, 0));
    return characters.join(QString()) + QString(std::max<qsizetype>(0, width - characters.size()), u' ');
}
/// The line on which the customer signs for the goods: "Recibe Conforme: " after `indent` blanks, then a rule of
/// `underline` underscores and `after` blanks.
void receivedInGoodOrder(Tape& tape, int indent, int underline, int after = 0);
/// A line of text cut to the width.
void textLine(Tape& tape, const QString& text, int width = 40);
/// "Caja   : " and the register, as the receipt names it.
QString registerCaption(const QString& name);
/// "Caja   : " and the register's code `ccodigocaj`, cut to the width.
void registerLine(Tape& tape, const Row& header, int width = 40);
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
/// Only for an accepted electronic invoice; the block counts as 4 lines unless told otherwise. The key is split
/// after `keyWidth` characters.
void electronicBlock(Tape& tape, const ElectronicInvoice& electronic, ElectronicCaption caption, int counts = 4,
                     int keyWidth = 40);

/// What a column of an item line shows.
enum class ItemSource {
    /// As many of the description's first characters as the width, trimmed, or its first piece where the
    /// description is cut in pieces.
    Description,
    /// With four decimals; with fewer where the column is narrow, and whole where even that does not fit.
    Quantity,
    /// With two decimals.
    QuantityTwoDecimals,
    /// Rounded to a whole number.
    WholeQuantity,
    /// The style's mark of a taxed line or of one without tax.
    TaxMark,
    /// The line's total less its tax.
    NetAmount,
    /// The line's total with tax.
    GrossAmount,
    /// The unit price times the quantity, whatever the discount and the tax.
    UnitTimesQuantity,
    /// The unit price, which is not summed.
    UnitPrice,
    /// Blanks.
    Blank,
};
enum class Align { Left, Right };
/// One column of an item line. An amount is written in its picture, trimmed and aligned in the width; a text or a
/// number longer than its width stands whole.
struct ItemColumn {
    ItemSource source;
    int width = 1;
    Align align = Align::Right;
    QString picture = "99,999,999.99";
};
/// The standard line: the description in 16, the quantity in 10, the tax mark where `marked`, and the amount in 13.
std::vector<ItemColumn> itemColumns(bool marked, ItemSource amount = ItemSource::NetAmount,
                                    ItemSource quantity = ItemSource::Quantity);

/// A line over each item, which is not counted.
enum class ItemAbove {
    None,
    /// "Producto: " and the product's code.
    ProductCode,
    /// The description's first 40 characters.
    Description,
};

/// How the item lines are written: their columns, and the lines that go with each.
struct ItemStyle {
    std::vector<ItemColumn> columns = itemColumns(false);
    QChar taxedMark = u' ';
    QChar exemptMark = u'*';
    ItemAbove above = ItemAbove::None;
    /// When not 0, the description is cut in pieces of that width, each further piece on a line of its own.
    int pieces = 0;
    /// The routine's own lines under each item, which are not counted.
    std::function<void(Tape&, const Row&)> below;
    /// The caption over the lines and the label of their total.
    QString caption = "Articulo               Q        Precio  ";
    QString totalLabel = "Total Articulos";
    /// The total of the quantities as a whole number.
    bool wholeTotal = false;
};
struct ItemTotals {
    Decimal quantity;
    /// Of the first amount column.
    Decimal amount;
};
/// One line per invoice line, and one per further piece of its description.
ItemTotals itemLines(Tape& tape, const Table& lines, const ItemStyle& style);
/// The style's caption and a rule, not counted.
void itemCaption(Tape& tape, const ItemStyle& style = {});
/// A rule, the style's total label with the total and an empty line, not counted: the totals block counts them.
void itemTotal(Tape& tape, Decimal quantityTotal, const ItemStyle& style = {});

/// How the payment lines are written.
struct PaymentStyle {
    /// The amount shown adds the surcharge received, `nmontcomre`.
    bool withSurcharge = false;
    /// Only the loan lines, which show the net amount as financed.
    bool loansOnly = false;
    Decimal netAmount;
    /// A loan's "  Financ. " line after its instalment.
    bool financed = true;
    /// Goes on the "  Financ. " line, after the amount: the term of a financed sale.
    QString termSuffix;
    int labelWidth = 25;
    /// When not 0, the amount trimmed and right-aligned in that width, rather than as amount 15.
    int amountWidth = 0;
    /// When not empty, one line of this label with the sum of what was received, in place of a line per payment.
    QString summedLabel;
    /// "  Asiento: " after the payments.
    bool entryLine = true;
    /// The label of the change, padded as the payments' are.
    QString changeLabel = "**VUELTO**";
    /// An empty line before "**VUELTO**".
    bool emptyBeforeChange = false;
};
/// A line per payment, and two for a loan's credit (form "99"). Answers the change: what was received less what was
/// applied.
Decimal paymentLines(Tape& tape, const Table& payments, const PaymentStyle& style);

/// "Saldo Cliente:" lines, with an empty line before and after; nothing without a balance.
void balanceLines(Tape& tape, const std::optional<Decimal>& balance, const QString& label = "Saldo Cliente:");

/// The two lines of the 2016 resolution that authorises electronic receipts.
void resolution2016Lines(Tape& tape);
/// The four lines that say what a provisional receipt cannot be used for.
void provisionalLegendLines(Tape& tape);
/// An empty line and the 2016 resolution for an accepted electronic invoice, or the provisional legend for any
/// other: counts as 3 lines when electronic, as 2 when provisional.
void legalFooter(Tape& tape, const ElectronicInvoice& electronic);
/// "RECIBIDO CONFORME" with the client, a line to sign on with its captions between tabs, and the legend that the
/// goods travel at the buyer's risk.
void receivedByClient(Tape& tape, const QString& client);

/// How the electronic footer sets out its legends.
struct FooterStyle {
    /// An empty line before the provisional legend too.
    bool blankBeforeProvisional = false;
};
/// For an accepted electronic invoice an empty line and the 2016 resolution; for one issued in contingency
/// "(*)Comprobante provisional Sin Internet"; for any other, the lines given.
void electronicFooter(Tape& tape, const ElectronicInvoice& electronic, const QStringList& otherwise,
                      FooterStyle style = {});

/// The register's authorisation legend in justified pieces of 40 where it names a "DGT-" resolution; otherwise the
/// three lines of the general resolution.
void authorisationLines(Session& session, Tape& tape, const QString& registerCode);

/// "  Reimpresion" on a reprint and "  Firma: ______________" where the format asks for a signature; not counted.
void reprintAndSignature(Tape& tape, bool reprint, const Format& format);

/// How the paper ends: the lines of one blank around its commands, and the bytes it sends.
struct PaperEnd {
    int beforeCommand = 2;
    int beforeBuiltInCut = 8;
    int beforeFormFeed = 2;
    int after = 3;
    /// The number of lines that the paper end's commands count as; the lines after them are not counted.
    int counts = 7;
    /// A tear line, 40 bytes 183, before the register's cut command.
    bool tearLine = false;
    /// The cut of a printer with a cutter when the register gives none: a form feed follows it.
    QByteArray builtInCut = QByteArray("\x1bi");
    /// A line of these bytes before the form feed of a printer without a cutter, when not empty.
    QByteArray uncutEnding;
    /// A line of these bytes before the built-in cut, when not empty.
    QByteArray builtInCutLead;
    /// The form feed after the built-in cut; without it the cut's bytes end the paper.
    bool formFeedAfterCut = true;
};
/// With a cutter, the register's cut command, or else the built-in cut and a form feed; without one, a form feed.
void paperEnd(Tape& tape, bool cuts, const QByteArray& cutCommand, const PaperEnd& end = {});
enum class Drawer {
    /// The register's command, or the built-in pulse when it has none; then the empty lines.
    RegisterOrBuiltIn,
    /// The register's command, an empty line when it has none; then the empty lines.
    RegisterOnly,
    /// The built-in pulse alone, a line that counts.
    BuiltIn,
    /// No drawer pulse: the drawer was opened before printing.
    None,
};
/// Except with Drawer::BuiltIn, the drawer's lines are not counted; `emptyLines` follow the register's command.
void drawerBlock(Tape& tape, const QByteArray& command, Drawer drawer, int emptyLines = 4);

/// Renders the report as a PDF file named after the associate and the document, in a temporary folder of its own,
/// and mails it to the associate. The folder and the file are gone when this returns or throws, sent or not.
void mailAsPdf(Session& session, Report report, const QString& associate, const QString& document,
               std::vector<UnsentMail>* curnoenvia = nullptr);
/// Prints the report on the receipt printer `vpbc_impresora`, which becomes the current printer.
void printOnReceiptPrinter(Session& session, Report report);

/// Where a receipt's printer comes from.
enum class PrinterSource {
    /// The user chooses it.
    Dialog,
    /// The workstation's default printer, without asking; a workstation without one is told so and prints nothing.
    DefaultPrinter,
    /// The register's `cselecimpr`: "S" lets the user choose, anything else takes the default printer.
    Register,
    /// The rule's printer, without asking: empty means print nothing and ask nothing.
    Fixed,
};

/// Where the tape goes.
struct PrintRule {
    /// Printed there without asking, as the caller's or the argument's printer; otherwise the source says.
    QString printer;
    PrinterSource source = PrinterSource::Dialog;
    /// The register whose `cselecimpr` the source Register reads.
    QString registerCode;
    /// The page-length command goes first, with the tape's count.
    bool pageLength = false;
    /// The same tape sent as that many jobs, after one choice of printer.
    int copies = 1;
};
/// The printer of the rule, chosen before the receipt is written or sent: empty when the user chose none, nothing
/// when there is no default printer, which the user has been told.
[[nodiscard]] std::optional<QString> printerFor(Session& session, const PrintRule& rule);
/// Sends the tape as one job, or as the rule's copies. True also when the user chose no printer; false, after
/// telling the user, when there is no default printer or the printer cannot be opened or did not take the whole
/// receipt, and then no further copy is sent.
bool printTape(Session& session, const Tape& tape, const PrintRule& rule);

} // namespace nivar::receipt
