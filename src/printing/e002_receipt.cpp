/*
 * Builds the whole receipt as a list of 40-column lines and then turns it into printer bytes.
 * Heading, articles, totals, payments and change are appended in print order, and only then is the
 * length known that opens the bytes. Each line goes out after a line break, and a form feed ends
 * the page.
 */
#include "printing/e002_receipt.h"

#include "base/dates.h"
#include "base/picture.h"
#include "base/refusal.h"
#include "base/texts.h"
#include "output/raw_printer.h"
#include "receipts/blocks.h"
#include "receipts/texts.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

// The picture has 15 positions, which with the 25 of a label fill the 40 columns; article lines
// reach 40 as 20 + 4 + 1 + 15.
QString amount(const Decimal& number) {
    return pictured(number, "9999,999,999.99");
}

QString whole(const Decimal& number, int width) {
    return rightAligned(number.rounded(0).toString(0), width);
}

} // namespace

QByteArray e002Receipt(const SavedInvoice& invoice, const QString& company, const QDate& workDate,
                       const QString& serverTime) {
    const Row& header = invoice.header;
    using receipt::cut, receipt::padded;
    QStringList lines{"",
                      cut(company.toUpper(), 40),
                      cut("Fecha  : " + dateText(workDate) + serverTime, 40),
                      cut("Factura: " + QuitaCero(header.text("cnumdocume")), 40),
                      cut(receipt::registerCaption(header.text("ccodigocaj").trimmed()), 40),
                      cut("Cliente: " + header.text("cnombrecli").trimmed(), 40),
                      cut("ID Clte: " + header.optional("cidasociad").text().trimmed(), 40),
                      "",
                      "Artículo                        Precio  ",
                      QString(40, '-')};
    Decimal quantity;
    for (const Row& line : invoice.lines) {
        lines += padded(cut(line.text("cdescprodu"), 19).trimmed(), 20) + whole(line.number("ncantidad"), 4) + " " +
                 amount(line.number("npreciotot") - line.number("nmtoimpues"));
        quantity += line.number("ncantidad");
    }
    lines += {QString(40, '-'),
              padded("Total Artículos", 20) + whole(quantity, 4),
              "",
              padded("Subtotal   ", 25) + amount(header.number("nmontoneto")),
              padded("Descuento ", 24) + "-" + amount(header.number("nmontodesc")),
              padded("Impuestos  ", 25) + amount(header.number("nmontoimpu")),
              "",
              padded("**TOTAL", 25) + amount(header.number("nmontotota")),
              ""};
    Decimal change;
    int loanLines = 0;
    for (const Row& payment : invoice.payments) {
        lines += padded(cut(payment.text("cdetacorto"), 19).trimmed(), 25) + amount(payment.number("nmontoreci"));
        // Only a payment on credit with an instalment gets the two extra lines, and loanLines must
        // count them for the page length.
        if (payment.text("ccodformpa") == "99" && !payment.optional("ncuotapres").isNull()) {
            const Decimal instalment = payment.number("ncuotapres");
            lines += "  " + payment.text("cdocumento").trimmed() + " Cuota " + amount(instalment).trimmed();
            lines += "  Financ. " + pictured(instalment * payment.number("nnumcuotas"), "999,999,999,999.99").trimmed();
            loanLines += 2;
        }
        // Received less applied, over all payments: 5,000 received with 4,200 applied adds 800.
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    lines += {"", padded("**VUELTO**", 25) + amount(change), "", ""};
    // The 26 is made of the 23 fixed lines (10 of heading, 9 of totals, 4 at the end) plus 3. Two
    // articles and one loan payment give 26 + 2 + 1 + 2 = 31. A line added above must be counted
    // here, or the page length no longer matches the text.
    const qsizetype length = 26 + invoice.lines.size() + invoice.payments.size() + loanLines;
    refuseIf(length > 255, {"El comprobante es más largo de lo que la impresora admite en una página.", Icon::Stop});
    QByteArray bytes = QByteArray("\033C") + char(length);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // The company's line starts condensed print.
        bytes += QByteArray("\r\n") + (index == 1 ? "\017" : "") + windows1252(receipt::blanked(lines[index]));
    }
    return bytes + '\f';
}

} // namespace nivar
