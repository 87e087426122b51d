#include "core/session.h"
#include "receipts/frames/series.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/financing.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/server_time.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose lines show the amount with tax, and whose total says so.
NIVAR_QUIRK(taxIncluded, "1583", "1543", "1582");
/// Installations whose receipt prints the server's time, the customer's id only when there is one, shorter labels,
/// "**TOTAL**" and fewer blank lines, and the older legal footer without its margin.
NIVAR_QUIRK(compactLayout, "0008");
/// Installations that take the electronic key from the caller, print it after the customer, and word their own
/// legal footer from it.
NIVAR_QUIRK(keyFromCaller, "0263");
/// Installations that print fewer blank lines around the warranty and after the signature lines.
NIVAR_QUIRK(fewerBlankLines, "0232");
/// Installations that print the customer's balance after the warranty.
NIVAR_QUIRK(balanceAfterWarranty, "1583");

/// How wide the receipt's heading is: 40 columns, or the narrow paper's 36 without the notes.
struct HeadingWidth {
    int width = 40;
    bool notes = true;
};

void documentAndCustomer(Session& session, Tape& tape, const SavedInvoice& invoice, const ElectronicInvoice& key,
                         const Extras& extras, const HeadingWidth& heading = {}) {
    const Row& header = invoice.header;
    const int width = heading.width;
    const QDateTime created = header.dateTime("dfechacrea");
    textLine(tape,
             "Fecha  : " + date(created.date()) +
                 (session.fnc_eselcliente(compactLayout) ? gethora(session) : timeOfDay(created)),
             width);
    textLine(tape,
             (session.fnc_eselcliente(financingOrders) ? "Orden de Financiamiento: " : "Factura: ") +
                 documentNumber(header.text("cnumdocume")),
             width);
    electronicBlock(tape, key, ElectronicCaption::KindAndKey, 4, width);
    registerLine(tape, header, width);
    textLine(tape, "Cliente: " + field(header, "cnombrecli"), width);
    if (session.fnc_eselcliente(keyFromCaller) && !key.key.isEmpty() && key.contingency == "N") {
        tape.line(QStringLiteral("FACTURA ELECTRONICA NO: "));
        textLine(tape, key.key.left(width).trimmed(), width);
        textLine(tape, key.key.mid(width, 50).trimmed(), width + 1);
    }
    if (!session.fnc_eselcliente(compactLayout) || !field(header, "cidasociad").isEmpty())
        textLine(tape, "ID Clte: " + field(header, "cidasociad"), width);
    if (session.fnc_eselcliente(currencyShown) && !extras.currency.isEmpty())
        textLine(tape, "Moneda: " + extras.currency, width);
    if (heading.notes)
        textLine(tape, "Notas: " + field(header, "cnotadocum"), width);
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + extras.supplier);
    tape.line();
}

ItemStyle itemStyle(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (marked && (session.fnc_eselcliente(unmarkedExemptItems) || session.fnc_eselcliente(taxIncluded)))
        return {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    if (session.fnc_eselcliente(currencyShown)) {
        std::vector<ItemColumn> columns = itemColumns(marked);
        columns[1].width = 9;
        columns.back().width = 14;
        return {.columns = columns};
    }
    return {.columns = itemColumns(marked)};
}

void totals(Session& session, Tape& tape, const Row& header, Decimal subtotal, const Extras& extras) {
    // One installation prints narrower amounts, another shorter labels.
    const bool narrow = session.fnc_eselcliente(currencyShown);
    const int labelWidth = narrow ? 23 : 25;
    const int signedWidth = narrow ? 21 : session.fnc_eselcliente(compactLayout) ? 24 : 25;
    const QString sign = narrow ? " " : "";
    const auto amountLine = [&](const QString& label, Decimal amount) {
        tape.line(label + (narrow ? rightIn(amount15(amount).trimmed(), 16) : amount15(amount)));
    };
    if (session.fnc_eselcliente(blankTotals)) {
        tape.emptyLines(3);
    } else {
        amountLine(padded("Subtotal   ", labelWidth), subtotal);
        amountLine(padded("Descuento  ", signedWidth) + "-" + sign, header.number("nmontodesc"));
        if (!session.fnc_eselcliente(taxIncluded))
            amountLine(padded("IVA ", signedWidth) + "+" + sign, header.number("nmontoimpu"));
        if (extras.charges)
            tape.line(padded("Carg. Admin. ", 25) + "+" + amount15(*extras.charges));
    }
    tape.line();
    const QString total = session.fnc_eselcliente(compactLayout)           ? "**TOTAL**"
                          : narrow || session.fnc_eselcliente(taxIncluded) ? "**TOTAL(IVI)"
                                                                           : "**TOTAL";
    amountLine(padded(total, labelWidth), header.number("nmontotota"));
    tape.line();
}

/// The warranty text in pieces of 35, each after a blank and counted, between lines of one blank, not counted.
void warranty(Session& session, Tape& tape, const QString& text) {
    const bool taxIncludedHere = session.fnc_eselcliente(taxIncluded);
    const bool fewer = session.fnc_eselcliente(fewerBlankLines);
    {
        const Tape::Uncounted before(tape);
        tape.blankLines(fewer ? 1 : taxIncludedHere ? 0 : 2);
    }
    for (qsizetype at = 0; at < text.size(); at += 35)
        tape.line(" " + text.mid(at, 35));
    const Tape::Uncounted after(tape);
    tape.blankLines(fewer ? 0 : session.fnc_eselcliente(compactLayout) || taxIncludedHere ? 2 : 4);
}

/// The older resolution's lines of a receipt that is not electronic: those of the installation with the compact
/// layout, and everyone else's.
struct OlderResolution {
    QStringList compact;
    QStringList general;
};

void legalFooter(Session& session, Tape& tape, const ElectronicInvoice& key, const OlderResolution& older) {
    if (key.accepted) {
        resolution2016Lines(tape);
    } else if (key.inUse) {
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
    } else if (session.fnc_eselcliente(keyFromCaller) && !key.key.isEmpty()) {
        const QString legend =
            key.contingency == "N"
                ? QStringLiteral("Autorizado mediante resolución No DGT-R-48-2016 del 07 de octubre 2016")
                : QStringLiteral("(*)Comprobante provisional Sin Internet");
        textLine(tape, legend.left(40).trimmed());
        textLine(tape, legend.mid(40, 70).trimmed());
    } else if (session.fnc_eselcliente(keyFromCaller)) {
        tape.line(QStringLiteral(" De acuerdo a resolucion N 11-97 D.G.T.D   "));
        tape.line(QStringLiteral(" publicada en la Gaceta 171 del 05/09/1997 "));
    } else {
        for (const QString& line : session.fnc_eselcliente(compactLayout) ? older.compact : older.general)
            tape.line(line);
    }
}

/// The caller's key in place of the stored one, at the installation that takes it from the caller.
void keyOfCaller(Session& session, const ReceiptCall& call, ElectronicInvoice& key) {
    if (session.fnc_eselcliente(keyFromCaller) && call.cur_clavedoc) {
        key.key = plain(call.cur_clavedoc->clave);
        key.contingency = call.cur_clavedoc->contingencia.trimmed();
    }
}

/// The credit legend of the format in justified pieces, under a sale paid first on credit.
void creditLegendLines(Tape& tape, const SavedInvoice& invoice, const Extras& extras) {
    const bool firstOnCredit = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "99";
    if (firstOnCredit && !extras.creditLegend.isEmpty()) {
        for (const QString& piece : fnc_cadenatrozos(extras.creditLegend, 40, "J"))
            tape.line(piece);
        tape.line();
    }
}

/// The financing order through the format's report layout, where the format names it; otherwise the caller's key
/// in place of the stored one, for the text receipt. Answers the result where the layout printed.
std::optional<bool> financingOrderInstead(Session& session, const ReceiptCall& call, StandardJob& job,
                                          const Extras& extras) {
    if (job.format.text("creporte") == "REMOTE10")
        return printFinancingLayout(session, call, job.invoice, job.company, job.warranty, extras);
    keyOfCaller(session, call, job.electronic);
    return std::nullopt;
}

/// The reads of both receipts: current documents on a first print, and on a reprint both periods' payments and,
/// without the open period's flag, both periods' documents.
StandardJob readSupplierJob(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    return readStandardJob(session, call,
                           {.document = reprint && !call.plcc_raziz ? both : JobSource::Current,
                            .payments = reprint ? both : JobSource::Current,
                            .companyProbe = true});
}

bool supplierReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    StandardJob job = readSupplierJob(session, call);
    const SavedInvoice& invoice = job.invoice;
    const Format& format = job.format;
    const Extras extras = readExtras(session, call, invoice, format);
    const QString& warrantyText = job.warranty;
    if (const std::optional<bool> printed = financingOrderInstead(session, call, job, extras))
        return *printed;
    const ElectronicInvoice& key = job.electronic;

    // The page length starts at 10 and counts the electronic block as 4, the items, the totals as 9, the payments
    // and the warranty's pieces; the rest adds nothing.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        if (session.fnc_eselcliente(drawerPulseFirst))
            tape.commandLine(QByteArray("\x1bp0t1"));
        reprintBanner(tape, reprint, session.workDate());
        companyLines(tape, {session.values().vpbc_nomempresa});
        textLine(tape, "C. Juridica: " + job.company.storedLegalId);
        documentAndCustomer(session, tape, invoice, key, extras);
        itemCaption(tape);
    }
    const ItemStyle style = itemStyle(session, format);
    const ItemTotals items = itemLines(tape, invoice.lines, style);
    {
        const Tape::CountedAs block(tape, 9);
        tape.line(rule());
        tape.line(padded("Total Articulos", 16) + rightIn(quantity(items.quantity), 10));
        if (!session.fnc_eselcliente(compactLayout))
            tape.line();
        totals(session, tape, invoice.header, items.amount, extras);
    }
    const bool narrow = session.fnc_eselcliente(currencyShown);
    const Decimal change = paymentLines(
        tape, invoice.payments, {.financed = false, .labelWidth = narrow ? 23 : 25, .amountWidth = narrow ? 16 : 0});
    {
        const Tape::Uncounted closing(tape);
        textLine(tape, "  Asiento: " + field(invoice.header, "cnumasient"));
        tape.line(padded("**VUELTO**", narrow ? 23 : 25) +
                  (narrow ? rightIn(amount15(change).trimmed(), 16) : amount15(change)));
    }
    warranty(session, tape, warrantyText);
    {
        const Tape::Uncounted footer(tape);
        if (session.fnc_eselcliente(balanceAfterWarranty) && call.nsaldoactu) {
            tape.line();
            amountLine(tape, "Saldo Cliente:", *call.nsaldoactu);
        }
        if (session.fnc_eselcliente(creditsShown) && extras.credits && paidOnCredit(invoice)) {
            tape.line();
            amountLine(tape, "Saldo en créditos", *extras.credits);
            tape.line();
        }
        const int afterSignature = session.fnc_eselcliente(fewerBlankLines) ? 1 : 2;
        receivedInGoodOrder(tape, 2, 19);
        tape.blankLines(afterSignature);
        tape.line(QStringLiteral("  Cedula No: _________________________"));
        tape.blankLines(afterSignature);
        legalFooter(
            session, tape, key,
            {.compact = {"De acuerdo a resolucion N 11-97 D.G.T.D ", "publicada en la Gaceta 171 del 05/09/1997 "},
             .general = {" De acuerdo a resolucion N 11-97 D.G.T.D   ",
                         " publicada en la Gaceta 171 del 05/09/1997 "}});
        creditLegendLines(tape, invoice, extras);
        if (!session.fnc_eselcliente(taxIncluded))
            tape.blankLines(2);
    }
    return finish(session, job, tape, {.paper = {.beforeBuiltInCut = 4, .beforeFormFeed = 3, .after = 0}});
}
// With supplier, currency and credit lines; or the financing order.
NIVAR_RECEIPT("COMPROBANTE2", supplierReceipt, .marker = {.invoice = true});

/// The narrow paper's item lines: shorter descriptions and quantities with two decimals, save where an installation
/// keeps the wide ones.
ItemStyle narrowItemStyle(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (marked && (session.fnc_eselcliente(currencyShown) || session.fnc_eselcliente(unmarkedExemptItems) ||
                   session.fnc_eselcliente(taxIncluded)))
        return itemStyle(session, format);
    if (session.fnc_eselcliente(currencyShown))
        return {.columns = {{ItemSource::Description, 15, Align::Left},
                            {ItemSource::QuantityTwoDecimals, 7},
                            {ItemSource::NetAmount, 14}}};
    std::vector<ItemColumn> columns{{ItemSource::Description, 12, Align::Left},
                                    {ItemSource::QuantityTwoDecimals, marked ? 10 : 7}};
    if (marked)
        columns.push_back({ItemSource::TaxMark});
    columns.push_back({ItemSource::NetAmount, 12, Align::Right, "9,999,999.99"});
    return {.columns = columns};
}

/// The narrow totals, without the item count or empty lines around the total; they count as 9 lines.
void narrowTotals(Session& session, Tape& tape, const Row& header, Decimal subtotal, const Extras& extras) {
    const Tape::CountedAs block(tape, 9);
    const bool narrow = session.fnc_eselcliente(currencyShown);
    const bool compact = session.fnc_eselcliente(compactLayout);
    const bool included = session.fnc_eselcliente(taxIncluded);
    const auto amount12 = [](Decimal amount) { return pictured(amount, "9,999,999.99"); };
    const auto amount16 = [](Decimal amount) { return rightIn(amount15(amount).trimmed(), 16); };
    tape.line(rule(32));
    if (session.fnc_eselcliente(blankTotals)) {
        tape.emptyLines(3);
    } else if (compact) {
        amountLine(tape, "Subtotal   ", subtotal);
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        signedAmountLine(tape, "IVA ", "+", header.number("nmontoimpu"));
    } else if (narrow) {
        tape.line(padded("Subtotal   ", 23) + amount16(subtotal));
        tape.line(padded("Descuento  ", 21) + "- " + amount16(header.number("nmontodesc")));
        tape.line(padded("IVA ", 21) + "+" + amount16(header.number("nmontoimpu")));
    } else {
        tape.line(padded("Subtotal   ", 19) + amount12(subtotal));
        if (!included)
            tape.line(padded("IVA ", 18) + "+" + amount12(header.number("nmontoimpu")));
    }
    if (extras.charges)
        tape.line(padded("Carg. Admin. ", 25) + "+" + amount15(*extras.charges));
    const Decimal total = header.number("nmontotota");
    if (compact)
        tape.line(padded("**TOTAL**", 20) + amount12(total));
    else if (included)
        amountLine(tape, "**TOTAL(IVI)", total);
    else if (narrow)
        tape.line(padded("**TOTAL(IVI)", 23) + amount16(total));
    else
        tape.line(padded("**TOTAL", 19) + amount12(total));
}

bool tomvelikReceipt(Session& session, const ReceiptCall& call) {
    StandardJob job = readSupplierJob(session, call);
    const SavedInvoice& invoice = job.invoice;
    Extras extras = readExtras(session, call, invoice, job.format);
    extras.allowance = readAllowance(session, call);
    if (const std::optional<bool> printed = financingOrderInstead(session, call, job, extras))
        return *printed;
    const ElectronicInvoice& key = job.electronic;

    // Counted as the wider receipt is: from 10, the electronic block as 4, the items, the totals as 9, a line per
    // payment and per instalment, and the warranty's pieces.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        if (session.fnc_eselcliente(drawerPulseFirst))
            tape.commandLine(QByteArray("\x1bp0t1"));
        if (job.reprint)
            textLine(tape, "**Reimpresion el: " + date(session.workDate()) + "**", 36);
        tape.commandLine(condensed, centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 36, 36));
        textLine(tape, "C. Juridica: " + job.company.storedLegalId, 36);
        documentAndCustomer(session, tape, invoice, key, extras, {.width = 36, .notes = false});
        tape.line(QStringLiteral("Articulo       Q        Precio  "));
        tape.line(rule(32));
    }
    const ItemTotals items = itemLines(tape, invoice.lines, narrowItemStyle(session, job.format));
    narrowTotals(session, tape, invoice.header, items.amount, extras);
    const bool narrow = session.fnc_eselcliente(currencyShown);
    if (!narrow) {
        // Only the instalments print; each payment still counts its line.
        const Tape::CountedAs rows(tape, int(invoice.payments.size()));
    }
    paymentLines(tape, invoice.payments,
                 {.loansOnly = !narrow, .financed = false, .labelWidth = 23, .amountWidth = 16});
    {
        const Tape::Uncounted closing(tape);
        textLine(tape, "Asiento: " + field(invoice.header, "cnumasient"), 36);
        tape.line(rule(32));
    }
    warrantyLines(tape, job.warranty, 32);
    {
        const Tape::Uncounted footer(tape);
        if (session.fnc_eselcliente(balanceAfterWarranty) && call.nsaldoactu) {
            tape.line();
            amountLine(tape, "Saldo Cliente:", *call.nsaldoactu);
        }
        tape.line(extras.allowance);
        tape.line();
        legalFooter(
            session, tape, key,
            {.compact = {"De acuerdo a resolucion N 11-97 D.G.T.D ", "publicada en la Gaceta 171 del 05/09/1997"},
             .general = {" De acuerdo a resolucion N 11-97", " D.G.T.D publicada en la Gaceta",
                         " 171 del 05/09/1997"}});
        tape.blankLines(2);
        creditLegendLines(tape, invoice, extras);
    }
    return finish(session, job, tape, {.paper = {.beforeBuiltInCut = 4, .beforeFormFeed = 3, .after = 0}});
}
// For narrower paper, with the associate's restaurant allowance; or the financing order.
NIVAR_RECEIPT("COMPROBANTETOMVELIK", tomvelikReceipt);

} // namespace
} // namespace nivar::receipt
