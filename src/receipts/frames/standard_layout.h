#pragma once

#include "core/installations.h"
#include "receipts/blocks.h"
#include "receipts/job.h"

/// The standard receipt, whose parts the variants take over with switches of their own.
namespace nivar::receipt {

/// Installations whose payments carry the surcharge received: always read from the current and the history tables,
/// and shown with the surcharge added.
NIVAR_QUIRK(paymentsWithSurcharge, "0374");

enum class DateLine {
    /// "Fecha   : " and the creation date.
    Plain,
    /// The same with the creation time.
    WithCreationTime,
    /// "Fecha  : ", the creation date and the server's time.
    WithServerTime,
};
enum class ClientLines {
    /// "Cliente: " and "ID Clte: ".
    NameAndId,
    /// "Cliente: " alone.
    NameOnly,
    /// "Nombre del Cliente: " over the name, and "Cedula: ".
    NameBelowCaption,
};
/// What a row of the totals shows.
enum class TotalSource {
    /// The subtotal `nmontoneto`.
    Net,
    Discount,
    Tax,
    /// The document's total `nmontotota`.
    Total,
    /// The sum of the lines' totals with tax.
    LineSum,
    /// What the first payment received: a subsidy.
    FirstPayment,
    /// The sign alone stands after the label, as a text.
    Label,
    /// An empty line.
    Empty,
};
/// A row of the totals: the label padded to the width, the sign and the amount as amount 15.
struct TotalRow {
    QString label;
    int width = 25;
    QString sign;
    TotalSource source = TotalSource::Empty;
};
/// The totals block: its rows, then an empty line, "**TOTAL" with the total and an empty line, then the lines after.
struct Totals {
    std::vector<TotalRow> rows;
    TotalSource total = TotalSource::Total;
    QStringList after;
    /// The label of the total, and whether empty lines go before and after it.
    QString totalLabel = "**TOTAL";
    bool emptyBeforeTotal = true;
    bool emptyAfterTotal = true;
};
/// The description, the whole quantity, the amount with tax and the tax mark after it.
std::vector<ItemColumn> markAfterGrossAmount();
/// Subtotal, discount and tax.
std::vector<TotalRow> standardTotalRows();
/// Three empty lines in place of subtotal, discount and tax.
std::vector<TotalRow> blankTotalRows();
/// The document's total as subtotal, and the discount.
std::vector<TotalRow> grossTotalRows();
/// The cashier's three lines: the total as subtotal, the discount, and "Impuestos" with "I.V.A.", whose label is
/// that wide.
std::vector<TotalRow> cashierTotalRows(int taxLabelWidth = 35, const QString& taxLabel = "Impuestos  ");
/// The standard rows, then the first payment as a subsidy, with the net amount as the total.
Totals subsidyTotals();

/// How the standard receipt is written: the switches that installations set.
struct StandardLayout {
    /// Printed condensed and centred.
    QStringList names;
    QStringList afterNames;
    QStringList afterLegalId;
    DateLine date = DateLine::Plain;
    /// Shown after the register on its line, when there is one.
    bool cashier = false;
    /// The title of the box that a failed read of the cashier's name shows, when it is the receipt's own.
    QString cashierFailureTitle;
    ClientLines client = ClientLines::NameAndId;
    ItemStyle items;
    Totals totals{.rows = standardTotalRows()};
    PaymentStyle payments;
    /// The caller's balance of the customer, as "Saldo Cliente:".
    bool balance = false;
};
/// The standard receipt's switches at the session's installation.
StandardLayout standardLayout(Session& session, const Company& company, const Format& format);

/// The company lines and the legal id.
void heading(Tape& tape, const StandardLayout& layout, const Company& company);
/// The date line and "Factura: ".
void documentLines(Session& session, Tape& tape, const Row& header, DateLine date);
/// The register's line: where the layout shows the cashier, " Cajero : " and the cashier's name follow the register,
/// cut to 60.
void registerAndCashier(Session& session, Tape& tape, const Row& header, const StandardLayout& layout);
/// The register, the customer and the notes.
void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call,
                   const StandardLayout& layout);
/// The lines before the items as the general receipt sets them: the reprint banner, the heading and the document's
/// lines, not counted; the electronic block with the key alone; and the customer's lines, not counted.
void keyedOpening(Session& session, Tape& tape, const ReceiptCall& call, const StandardJob& job,
                  const StandardLayout& layout);
/// The caption, the item lines and their total.
void itemBlock(Tape& tape, const SavedInvoice& invoice, const ItemStyle& style);
/// A line for each row: its label padded to its width, its sign, and its amount as amount 15 where it has one.
void totalRows(Tape& tape, const SavedInvoice& invoice, const std::vector<TotalRow>& rows);
/// The totals block, which counts as 9 lines: its own and those of the item total before it.
void totalsBlock(Tape& tape, const SavedInvoice& invoice, const Totals& totals);
/// The payments, "  Asiento: " where the style asks for it, and the change; the last two are not counted.
void paymentAndChange(Tape& tape, const SavedInvoice& invoice, const PaymentStyle& style);
/// The item block, the totals and the payments of the layout.
void body(Tape& tape, const SavedInvoice& invoice, const StandardLayout& layout);

} // namespace nivar::receipt
