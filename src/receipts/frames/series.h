#pragma once

#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"

/// What the installation receipts closest to the standard one share: a shorter heading without provisional or
/// electronic lines, the standard item lines with one variant of their amounts, and the totals rows that each routine
/// gives, or blank ones.
namespace nivar::receipt {

struct SeriesHeading {
    /// The company's name as stored, cut to 40, and the reprint line after it, in place of the condensed name.
    bool plainName = false;
    QString legalIdLabel = "C. Jurídica: ";
    /// The legal id as stored, rather than trimmed.
    bool storedLegalId = true;
    /// The server's time after the date.
    bool serverTime = false;
    /// An accepted electronic invoice's key after the number, counted as 4 lines.
    const ElectronicInvoice* electronic = nullptr;
    /// What stands before the number.
    QString numberLabel = "Factura: ";
    /// The routine's own lines after the customer's name and after the id line.
    QStringList afterCustomer;
    bool customerId = true;
    QStringList afterId;
    /// The routine's own lines after the notes, not cut.
    QStringList afterNotes;
    /// An empty line after the notes.
    bool emptyAfter = false;
};
/// The reprint line, the company, the date, the number, the register, the customer and the notes; not counted.
void seriesHeading(Session& session, Tape& tape, const StandardJob& job, const SeriesHeading& heading);

/// What a series routine's item lines differ in.
struct SeriesItems {
    /// "Artículo" in the caption and the total.
    bool accented = false;
    ItemSource amount = ItemSource::NetAmount;
    /// A marking format shows the amount with tax and no mark, as an installation asks.
    bool unmarkedExempt = false;
};
/// The standard item lines with the routine's amount and caption.
ItemStyle seriesItems(const Format& format, const SeriesItems& items);
/// The routine's rows, or three empty lines where `blank`, as an installation asks.
Totals seriesTotals(std::vector<TotalRow> rows, bool blank);
/// Subtotal, discount and the tax whose label is as wide as the subtotal's, so that its amount stands one column
/// to the right.
std::vector<TotalRow> wideTaxTotalRows();

/// The guarantee text in pieces of `width` counted on the text as read, each after one blank, so that all of it
/// prints.
void warrantyLines(Tape& tape, const QString& warranty, int width);

} // namespace nivar::receipt
