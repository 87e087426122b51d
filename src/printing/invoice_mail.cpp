/*
 * Turns one saved invoice into an e-mail attachment, a PDF or an Excel workbook, and opens the
 * mail with it. `factucorreo` is the way in and runs `mail` under `guarded`, so a refusal anywhere
 * below ends as a false result. `mail` loads the print format, the invoice and its payments,
 * settles the kind of file and writes it into a temporary folder that goes away when the function
 * returns. The PDF path reuses the rows and values of the graphical invoice, while
 * `invoiceWorkbook` lays out its cells itself and loads the payments again, so it needs nothing
 * from `mail`.
 */
#include "printing/invoice_mail.h"
#include "core/session.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/mailing.h"
#include "core/reports.h"
#include "printing/graphical_invoice.h"
#include "printing/graphical_rows.h"
#include "printing/payment_conditions.h"
#include "printing/print_format.h"
#include "printing/row_texts.h"
#include "sales/saved_invoice.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

/// Installations that may mail the invoice as PDF in place of the workbook.
NIVAR_QUIRK(pdfChoice, "K001", "7777");
/// Installations whose workbook states "Contado" or "Crédito" and the receivable line.
NIVAR_QUIRK(workbookStatesCondition, "E002");
/// Installations with their own PDF layout for every register.
NIVAR_QUIRK(ownPdfLayout, "7777");

/// The invoice's number without its leading zeros.
QString shortNumber(const Row& header) {
    return QuitaCero(header.text("cnumdocume"));
}

/// The conditions break their lines with a carriage return, as the printed invoice takes them; a cell breaks its
/// lines with a line feed, and a lone carriage return is no break to the programs that read the workbook.
QString workbookPaymentText(Session& session, const Table& payments) {
    // The pair is replaced before the lone carriage return. In the other order "a\r\nb" would
    // become "a\n\nb" and show an empty line.
    if (!session.fnc_eselcliente(workbookStatesCondition))
        return paymentConditions(payments).vlcc_pagos.replace("\r\n", "\n").replace('\r', '\n');
    // Only the first payment counts here: form "01" gives fifteen spaces and "Contado", another
    // code gives "Crédito", and the line's text follows either.
    const Row first = payments.empty() ? Row() : payments.front();
    return (textOf(first, "ccodformpa") == "01" ? QString(15, ' ') + "Contado" : QString("Crédito")) + " " +
           textOf(first, "cdelinea");
}

// The test is for null, not for blank, and must agree with `associate` in `invoiceWorkbook`, or
// the mail and the workbook would show different codes.
QString customerCode(const Row& header) {
    return header["cidcliente"].isNull() ? header.text("cidasociad").trimmed() : header.text("cidcliente").trimmed();
}

/// The PDF copy of the invoice, in the folder given. Empty when it could not be made, after saying why.
QString pdfCopy(Session& session, const PrintRequest& request, const SavedInvoice& invoice, const Table& payments,
                const QString& folder) {
    const Row& header = invoice.header;
    const QString path = folder + "/factura.pdf";
    // The call names no layout because only its rows and values are used; the layout is picked
    // below.
    GraphicalCall call{.pnconsdocum = header.integer("nconsdocum"), .pform = "fafpfactur", .pcreporte = {}};
    std::optional<GraphicalInvoice> graphical;
    if (!guarded(session, [&] { graphical = graphicalInvoice(session, call); }) || !graphical)
        return {};
    // The comparison is by text, so the register must be stored with its zeros: "1" would get the
    // layout of the other registers. An own layout wins over both.
    const bool firstRegister = header.text("ccodigocaj") == "0001";
    const QString layout = session.fnc_eselcliente(ownPdfLayout) ? "FACTUR_LUR.FRX"
                           : firstRegister                       ? "FACTUR_KOP.FRX"
                                                                 : "FACT_DORNE.FRX";
    Table rows = graphical->rows;
    const Row first = payments.empty() ? Row() : payments.front();
    // The column is added empty first, then the loop gives each row the exchange rate and currency
    // of the first payment, replacing the rate that the graphical invoice brought.
    rows.compute("ccodmonepag", [](const Row&) { return Value(); });
    for (qsizetype index = 0; index < rows.size(); ++index) {
        rows.set(index, "ntipocambi", first.optional("ntipocambi"));
        rows.set(index, "ccodmonepag", first.optional("ccodmoneda"));
    }
    Row values = graphical->values;
    values.set("vlcc_cnumdocume", header["cnumdocume"]);
    // The option counts from one: 1 gives "M", 2 "H", 3 "I" and 4 "D". Zero or less takes no
    // character, and a number above 4 starts past the end and gives an empty text.
    values.set("vlcc_ctipofactu", QString("MHID").mid(request.optctipofactu - 1, request.optctipofactu > 0 ? 1 : 0));
    values.set("ctipofactu", QString(" "));
    values.set("panula", 1);
    values.set("vlcc_ruta", path);
    values.set("lc_ccedulajuridica", session.db.value("select ccedjurid from gecompania order by ccodiclien"));
    // A run without an error is not enough: the path is returned only if the file is really on
    // disk.
    const bool made =
        guarded(session, [&] { fun_genfilepdf(session, {.layout = layout, .rows = rows, .values = values}, path); });
    return made && QFile::exists(path) ? path : QString();
}

bool mail(Session& session, const PrintRequest& request) {
    session.user.notice("Consultando la factura...");
    const PrintFormat format = loadPrintFormat(session, request.ccodigocaj, request.usaglobal, request.ccodbodega);
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, request.nconsdocum);
    session.user.notice({});
    // Past this line the invoice exists and has at least one line. The code below dereferences it,
    // and the workbook's number formats rely on that first line.
    refuseIf(!invoice || invoice->lines.empty(), {"No existe la factura que desea imprimir.", Icon::Warning});
    const Row& header = invoice->header;
    const Table payments = paymentsWithLines(session, *invoice);
    session.user.notice("Creando archivo adjunto...");
    // The question is put only where the installation may choose; elsewhere the attachment is the
    // workbook.
    const bool asPdf = session.fnc_eselcliente(pdfChoice) &&
                       session.user.confirm("¿Desea enviar la factura por PDF (Si) o Excel (No) ?");
    const QString subject = "Factura No. " + shortNumber(header);
    // The destructor deletes the folder with its file, so this object must stay in scope until
    // `enviarcorreo` has returned.
    const QTemporaryDir folder;
    QString attachment;
    if (asPdf) {
        attachment = pdfCopy(session, request, *invoice, payments, folder.path());
    } else {
        attachment = folder.filePath("FAC" + shortNumber(header) + ".xlsx");
        invoiceWorkbook(session, *invoice, textOf(format.header, "cidartimpu") == "S").save(attachment);
    }
    session.user.notice({});
    enviarcorreo(session, {.recipient = {},
                           .subject = subject,
                           .attachment = attachment,
                           .sendOnly = true,
                           .body = subject + "\r" + header.text("cnotadocum").trimmed(),
                           .vlcc_cliente = customerCode(header)});
    return true;
}

} // namespace

// Rows 1 to 7 are fixed and the rest hangs from the number of lines. Three lines fill rows 8 to
// 10, so `total` is 11, the amounts stand in rows 12 to 14 and the guarantee starts in row 16.
Workbook invoiceWorkbook(Session& session, const SavedInvoice& invoice, bool marksUntaxed) {
    const Row& header = invoice.header;
    Workbook book;
    Worksheet& sheet = book.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font({1, 1}, "Arial", 16, true);
    sheet.restyle({1, 1}, [](CellStyle& style) { style.colour = paletteColour(5); });
    sheet.writeRow(3, 1,
                   {"No. de Factura:", shortNumber(header), "Fecha de Factura:", dateText(header.date("dfechacrea")),
                    "Fecha de Impresión:", dateText(session.workDate())});
    const bool associate = header["cidcliente"].isNull();
    const QString name = header.text("cnombrecli").trimmed();
    const QString code = associate ? header.text("cidasociad").trimmed() : header.text("cidcliente").trimmed();
    sheet.writeRow(4, 1, {"Cliente:", name, Value(), code});
    sheet.writeRow(5, 1, {"Notas:", header.text("cnotadocum").trimmed()});
    for (const CellRange& label : {CellRange(3, 1), CellRange(3, 3), CellRange(3, 5), CellRange(4, 1), CellRange(5, 1)})
        sheet.bold(label);
    const CellRange heading = sheet.writeLabels(7, 1, "Producto|Bodega|Cantidad|P. Unitario|Descuento|Total");
    sheet.bold(heading);
    sheet.borders(heading);
    sheet.fill(heading, paletteColour(15));
    int row = 8;
    for (const Row& line : invoice.lines) {
        // The seventh column has no heading. With `marksUntaxed` it holds "*" for a line whose tax
        // is zero or less, which the note at the foot explains.
        sheet.writeRow(row, 1,
                       {line.text("cdescprodu").trimmed(), line.text("ccodbodega").trimmed(), line["ncantidad"],
                        line["npreciouni"], line["ndescuento"], line["npreciotot"],
                        marksUntaxed ? Value(line.number("nmtoimpues") > Decimal() ? " " : "*") : Value(QString())});
        ++row;
    }
    const int total = row;
    // Both ranges end at `total - 1`, so they need one line at least; with none they would end in
    // row 7, above their start.
    sheet.numberFormat({8, 3, total - 1, 3}, "0.00");
    sheet.numberFormat({8, 4, total - 1, 6}, amountFormat);
    sheet.autoFit({7, 1, total, 6});
    sheet.restyle({total, 1, total, 6}, [](CellStyle& style) { style.top = CellStyle::Line::Thin; });
    const Table payments = paymentsWithLines(session, invoice);
    sheet.write(total + 1, 1, workbookPaymentText(session, payments));
    // The payment text takes three rows and three columns, beside the net, tax and total amounts
    // in columns 5 and 6.
    sheet.merge({total + 1, 1, total + 3, 3});
    sheet.restyle({total + 1, 1, total + 3, 3}, [](CellStyle& style) {
        style.align = CellStyle::Align::Left;
        style.wraps = true;
    });
    sheet.writeRow(total + 1, 5, {"Precio Neto:", header["nmontoneto"]});
    sheet.writeRow(total + 2, 5, {"Imp. Ventas", header["nmontoimpu"]});
    sheet.writeRow(total + 3, 5, {"Total", header["nmontotota"]});
    sheet.bold({total + 1, 5, total + 3, 5});
    sheet.bold({total + 3, 6});
    sheet.numberFormat({total + 1, 6, total + 3, 6}, amountFormat);
    sheet.restyle({total + 3, 6}, [](CellStyle& style) { style.top = CellStyle::Line::Double; });
    const QString guarantee = session.db.value("select cgarantia from faparametr").text();
    const int warranty = total + 5;
    // One row for each 140 characters begun, and one more. With 300 characters, 439 / 140 gives 3,
    // so `extra` is 4 and the merged block has five rows.
    const int extra = int((guarantee.size() + 139) / 140) + 1;
    sheet.write(warranty, 1, guarantee.trimmed());
    sheet.merge({warranty, 1, warranty + extra, 6});
    sheet.restyle({warranty, 1, warranty + extra, 6}, [](CellStyle& style) {
        style.align = CellStyle::Align::Left;
        style.wraps = true;
    });
    const int signatures = warranty + extra + 4;
    sheet.write(signatures, 1, session.vpbc_nomusuario.trimmed());
    sheet.write(signatures, 4, associate ? name + " (" + code + ")" : name);
    sheet.write(signatures + 1, 1, "Hecho por:");
    sheet.write(signatures + 1, 4, "Recibo conforme:");
    sheet.bold({signatures + 1, 1, signatures + 1, 4});
    sheet.write(signatures + 3, 1, "Nota: Los artículos marcados con un '*' no tienen impuesto.");
    sheet.setWidth(3, 15);
    sheet.setWidth(5, 17);
    // Row 1 is left out so that the company's name keeps its 16 points; column 7 is included for
    // the tax mark.
    sheet.restyle({2, 1, signatures + 3, 7}, [](CellStyle& style) { style.size = 8; });
    sheet.protection = session.settings.text("invoices/sheetPassword", "&TILVEN#");
    return book;
}

bool factucorreo(Session& session, const PrintRequest& request) {
    bool mailed = false;
    const bool ran = guarded(session, [&] { mailed = mail(session, request); });
    // A failure leaves `mail` before it clears its own notice, so it is cleared here as well.
    session.user.notice({});
    return ran && mailed;
}

} // namespace nivar
