#pragma once

#include "core/installations.h"
#include "receipts/blocks.h"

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
enum class Totals {
    /// Subtotal, discount and tax, then the total.
    Standard,
    /// Three empty lines in place of the first three.
    Blank,
    /// The cashier's three lines of the total, then the standard ones.
    CashierFirst,
    /// The cashier's three lines alone, then the total.
    CashierOnly,
    /// The total as subtotal, a subsidy of the first payment, and the net amount as total.
    Subsidy,
    /// The total as subtotal and no tax line.
    Gross,
};

/// How the standard receipt is written: the switches that installations set.
struct StandardLayout {
    /// Printed condensed and centred.
    QStringList names;
    QStringList afterNames;
    QStringList afterLegalId;
    DateLine date = DateLine::Plain;
    /// Shown after the register on its line, when there is one.
    bool cashier = false;
    ClientLines client = ClientLines::NameAndId;
    ItemStyle items;
    Totals totals = Totals::Standard;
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
/// The register, the customer and the notes.
void customerLines(Session& session, Tape& tape, const Row& header, const ReceiptCall& call,
                   const StandardLayout& layout);
/// The caption, the item lines and their total.
void itemBlock(Tape& tape, const SavedInvoice& invoice, const ItemStyle& style);
/// The three lines of the total that the cashier's receipt prints first.
void cashierTotalLines(Tape& tape, const Row& header);
/// The totals block, which counts as 9 lines: its own and those of the item total before it.
void totalsBlock(Tape& tape, const SavedInvoice& invoice, Totals totals, Decimal lineTotal);
/// The payments, "  Asiento: " and the change; the last two are not counted.
void paymentAndChange(Tape& tape, const SavedInvoice& invoice, const PaymentStyle& style,
                      bool emptyBeforeChange = false);

} // namespace nivar::receipt
