#pragma once

#include "receipts/blocks.h"
#include "receipts/routines/shared_switches.h"

/// The receipts that print through a report layout, and their text receipt when the format names none of theirs.
namespace nivar::receipt {

/// The text receipt's spacing and counting where a receipt departs from the first one's.
struct TextSpacing {
    /// The register's drawer command on a line of its own, an empty line when it has none, and then that many empty
    /// lines; without it, condensed type and the command, or the built-in pulse, before the first line.
    std::optional<int> drawerLine;
    /// "Artículo" with its accent in the caption and the item total.
    bool accents = false;
    /// Lines of one blank after the guarantee, after the identity-card line, and before the cut or the form feed.
    int afterWarranty = 1;
    int afterSignatures = 0;
    int beforeCut = 0;
    /// Lines of one blank before the built-in cut, and empty lines after the paper's end.
    int beforeBuiltInCut = 1;
    int afterPaperEnd = 0;
    /// A form feed on its own line after the built-in cut.
    bool feedAfterBuiltInCut = false;
    /// An accepted electronic invoice ends with the register's authorisation legend and an empty line.
    bool authorisation = false;
};

/// What sets one graphic receipt apart from the others.
struct GraphicRoutine {
    /// The format's layouts that this receipt prints; any other gives the text receipt.
    QStringList layouts;
    /// Whether a layout name only has to begin with one of them, and whether it is compared in capitals.
    bool byPrefix = false;
    bool inCapitals = false;
    /// Whether the installations whose every format prints its layout do so here too, opening the drawer and giving the
    /// printer back after it. Their mailing does not depend on it.
    bool mailingInstallationPrints = true;
    /// "Impuestos (+)" with the amount's blanks kept, in place of the rate text.
    bool plainTaxCaption = false;
    /// The payment amounts without their leading blanks.
    bool trimmedPayments = false;
    /// The installations whose text receipt prints the 16-character item lines with a marking format.
    const Quirk* longItemLines = &unmarkedExemptItems;
    /// A contingency does not make the receipt electronic.
    bool contingencyIsProvisional = false;
    /// The rate text and the one installation's tax-rate layout.
    bool rateText = true;
    /// The name under which the layout reads the contingency; the payment-voucher flag goes with the first.
    QString contingencyName = "vlcc_contigencia";
    bool paymentVoucher = true;
    /// How the text receipt is sent; without it, on the current printer without asking. A page length goes only
    /// with a format that does not cut.
    std::optional<PrintRule> print;
    TextSpacing spacing;
};

/// The places of the text receipt where a graphic receipt can add lines of its own.
enum class TextPlace {
    /// After the document's number and register.
    AfterNumber,
    /// After the customer's id.
    AfterCustomer,
    /// After the change.
    AfterChange,
    /// After the signature lines.
    AfterSignatures,
};

/// What a graphic receipt adds: its values and layout, and its text receipt's lines at some places.
struct GraphicHooks {
    std::function<void(Row& values, QString& layout, const SavedInvoice& invoice)> values;
    std::function<void(Tape& tape, TextPlace place)> textLines;
};
/// At the installation that mails its receipts, with the mail switch on and an address for the associate: mails the
/// receipt as "REMOTE4" in a PDF file, prints the report, and answers true. Otherwise does nothing and answers false.
bool mailAndPrint(Session& session, const Report& report, const QString& associate);

/// Whether the format's layout name is one of the routine's.
bool namesLayout(const GraphicRoutine& routine, const QString& layout);

bool graphicReceipt(Session& session, const ReceiptCall& call, const GraphicRoutine& routine,
                    const GraphicHooks& hooks = {});

} // namespace nivar::receipt
