/*
 * Prints the paper for a voided invoice by one of four routes: a report layout, the graphical
 * invoice form, a fiscal receipt routine or a 40-column text tape. The installation's quirks and
 * the kind of the print format decide the route, and each route ends the call with its own result.
 * Invoice, register settings and format kind are read before the branch, since in one numbering
 * mode the format itself hangs on the invoice's warehouse. The tape is built as a plain value from
 * the loaded invoice, without touching the database, and then goes to the printer or to a file
 * accompanied by a report.
 */
#include "voiding/void_voucher.h"
#include "core/output_files.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/mailing.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "printing/graphical_invoice.h"
#include "receipts/blocks.h"
#include "receipts/texts.h"

#include <QDir>
#include <QTemporaryDir>

namespace nivar {
namespace {

/// Installations that print the voucher on a report layout, and may mail it.
NIVAR_QUIRK(voucherOnLayout, "K001");
/// Installations whose receipts go through the fiscal routine, and which print no other voucher.
NIVAR_QUIRK(fiscalVoucher, "0450");
/// Installations whose register format counts even without field rows.
NIVAR_QUIRK(formatWithoutFields, "0354");
/// Installations whose receipt and graphical formats count all their field rows.
NIVAR_QUIRK(allFieldsOfReceipts, "0336");

constexpr auto fiscalRoutine = "POLDRU2";

using namespace receipt;

/// The kind of the format that the voucher prints with; nothing when the register has none.
std::optional<QString> voucherFormatKind(Session& session, const QString& numberingMode, const QString& format) {
    // Mode "B", where the caller takes the format from a warehouse, skips both quirks and so needs
    // at least one field row placed at a row and column above zero. The inner join enforces that:
    // a format whose fields all stand at row 0 yields no record, and so no kind.
    const Bindings key{{"format", format}};
    const QString header = "select e.cformacons from faencimpre e ";
    const QString positioned = "join fadetimpre d on d.cconsforma = e.cconsforma where e.cconsforma = :format and "
                               "d.nrowparame > 0 and d.ncolparame > 0 order by d.nrowparame, d.ncolparame";
    const QString anyField = "join fadetimpre d on d.cconsforma = e.cconsforma where e.cconsforma = :format order by "
                             "d.nrowparame, d.ncolparame";
    Value kind;
    if (numberingMode != u"B" && session.fnc_eselcliente(formatWithoutFields)) {
        kind = session.db.value(header + "where e.cconsforma = :format", key);
    } else if (numberingMode != u"B" && session.fnc_eselcliente(allFieldsOfReceipts)) {
        // The kind is read first with the position ignored, because only kinds C and G count all
        // their field rows here. A G format with its single field at row 0 is therefore found,
        // while a format of another kind in the same state is not.
        const QString stored = session.db.value(header + anyField, key).text().trimmed().toUpper();
        kind = session.db.value(header + (stored == u"C" || stored == u"G" ? anyField : positioned), key);
    } else {
        kind = session.db.value(header + positioned, key);
    }
    if (kind.isNull())
        return std::nullopt;
    // Trimmed and upper-cased so that the caller can compare with a bare capital: a stored "c "
    // counts as "C".
    return kind.text().trimmed().toUpper();
}

Report layoutVoucher(Session& session, const VoucherRequest& request, const QString& layout) {
    // The join repeats the invoice's header on each article line, so three articles give three
    // rows and an invoice without articles gives none; readers of `rows` must allow for an empty
    // table.
    const Bindings invoice{{"invoice", request.nconsdocum}};
    Report report{.layout = layout};
    report.rows = session.db.query(
        "select d.cnumdocume, d.dfechacrea, d.cnombrecli, d.cidcliente, d.nmontoneto, d.nmontoimpu, d.nmontotota, "
        "l.ndescuento, l.npreciouni, l.ncantidad, l.npreciotot, l.cdescprodu from fadocument d join fadetadocu l on "
        "l.nconsdocum = d.nconsdocum where d.nconsdocum = :invoice order by l.nidlinea",
        invoice);
    const Table payments = session.db.query("select f.cdetacorto from fapagodocu p join faformapag f on f.ccodformpa = "
                                            "p.ccodformpa where p.nconsdocum = :invoice order by p.ccodformpa",
                                            invoice);
    report.values.set("vpbd_fechimpr", session.workDate());
    // Only the first payment form in code order is named: with forms 01 and 99, the layout shows
    // the description of 01.
    report.values.set("vpbc_formpago", payments.empty() ? QString() : payments.front().text("cdetacorto"));
    report.values.set("vpbc_hechopor", session.vpbc_nomusuario);
    report.values.set("vpbc_notas", request.observations);
    return report;
}

/// K001: the layout through the print dialog, mailed first as a PDF where the customer gets electronic vouchers.
bool voucherOnReport(Session& session, const VoucherRequest& request) {
    const Report report = layoutVoucher(session, request, "fcanulacio");
    if (request.sendElectronic) {
        std::optional<Row> addresses;
        const bool read = tolerate(session, [&] {
            addresses = session.db.row(
                "select c.ccontact3, c.cemailcocc, p.cdircorcon from fadocument d join ccclientes c on c.cidcliente = "
                "d.cidcliente cross join faparametr p where d.nconsdocum = :invoice",
                {{"invoice", request.nconsdocum}});
        });
        // A failed query ends the voucher here, before anything is printed; a query that ran but
        // found no customer goes on with an empty row instead.
        if (!read) {
            session.user.tell({"No se pudo consultar los destinatarios.", Icon::Stop, "CONTROL"});
            return false;
        }
        // The invoice's number names the PDF; without report rows its internal number stands in,
        // so the file name is never just the extension.
        const QString number =
            report.rows.empty() ? QString::number(request.nconsdocum) : report.rows.front().text("cnumdocume");
        // A folder of its own that only this user can enter, and that goes with the mail.
        const QTemporaryDir folder(
            QDir(session.settings.text("voiding/pdf_folder", QDir::tempPath())).filePath("nivar-anulacion-XXXXXX"));
        // The folder is created by the constructor, which does not make missing parents: a
        // configured path that does not exist ends up here.
        if (!folder.isValid()) {
            session.user.tell(nivar::stop("No se pudo crear la carpeta del comprobante de anulación."));
            return false;
        }
        // The PDF lives only as long as `folder`, which is deleted with its contents at the end of
        // this block. It must be written before the mail call, and nothing after the block may use
        // its path.
        const QString pdf = folder.filePath(number + ".PDF");
        fun_genfilepdf(session, report, pdf);
        session.user.notice("Enviando Mensaje por Correo Electrónico.....un momento por favor.");
        const Row row = addresses.value_or(Row());
        const QString lines = "\n\r";
        fun_envemails(session,
                      {.to = row.text("ccontact3"),
                       .subject = "Trámite electrónico de anulación de factura",
                       .body = "Estimado cliente, adjunto encontrará el comprobante de anulación de la factura "
                               "electrónica por los servicios contratados con nuestra representada." +
                               lines + "Cualquier duda estamos para servirle." + lines + "Gracias." + lines +
                               "DEPARTAMENTO DE CRÉDITO Y COBRO " + session.settings.text("voiding/issuing_firms"),
                       .attachments = {pdf},
                       .copies = row.text("cemailcocc") + ";" + row.text("cdircorcon")});
        session.user.notice("");
    }
    param_impresion(session, report);
    return true;
}

} // namespace

Tape voidVoucherText(const SavedInvoice& invoice, const QString& company, const QDate& workDate, const QString& time) {
    const Row& header = invoice.header;
    Tape tape;
    tape.commandLine(condensed, "***** ANULACIÓN DE FACTURA *****");
    tape.line(plain(company).toUpper().left(40));
    // The label and date take 19 of the 40 columns, which leaves 21 for the time. The time is
    // joined as it comes, so any space before it has to be part of the argument.
    tape.line(("Fecha  : " + workDate.toString("dd/MM/yyyy") + time).left(40));
    tape.line("Factura: " + documentNumber(header.text("cnumdocume")));
    tape.line(registerCaption(field(header, "ccodigocaj")));
    tape.line("Cliente: " + field(header, "cnombrecli"));
    // A null and an empty associate are treated alike: both fall back to the client's
    // identification.
    const QString customer = header["cidasociad"].isNull() || header.text("cidasociad").isEmpty()
                                 ? field(header, "cidcliente")
                                 : field(header, "cidasociad");
    tape.line("ID Clte: " + customer);
    tape.line();
    tape.line(QString("Artículo                        Precio  "));
    tape.line(QString(40, '-'));
    Decimal quantityTotal;
    for (const Row& line : invoice.lines) {
        // A line without a short name is left out of the list and of the quantity total. The money
        // totals below come from the header, so the printed lines need not add up to them.
        if (line["cnombcorto"].isNull())
            continue;
        // The price is shown without tax: a line of 1130 that includes 130 of tax prints 1000.
        // Name and quantity fill 16 + 9 = 25 columns, the same width that the labels of the totals
        // are padded to.
        tape.line(padded(field(line, "cdescprodu").left(16).trimmed(), 16) +
                  rightIn(quantity(line.number("ncantidad")), 9) + " " +
                  amount13(line.number("npreciotot") - line.number("nmtoimpues")));
        quantityTotal += line.number("ncantidad");
    }
    tape.line(QString(40, '-'));
    tape.line(padded("Total Artículos", 16) + rightIn(quantity(quantityTotal), 9));
    tape.line();
    tape.line(padded("Subtotal   ", 25) + amount15(header.number("nmontoneto")));
    // Padded to 24 rather than 25 because the minus sign takes the last column, which keeps the
    // amount aligned with its neighbours.
    tape.line(padded("Descuento ", 24) + "-" + amount15(header.number("nmontodesc")));
    tape.line(padded("Impuestos  ", 25) + amount15(header.number("nmontoimpu")));
    tape.line();
    tape.line(padded("**TOTAL", 25) + amount15(header.number("nmontotota")));
    tape.line();
    const Table payments = invoice.payments.sorted({"ccodformpa"});
    Decimal change;
    for (const Row& payment : payments) {
        tape.line(padded(field(payment, "cdetacorto").left(19).trimmed(), 25) + amount15(payment.number("nmontoreci")));
        if (payment.text("ccodformpa") == u"99" && !payment["ncuotapres"].isNull()) {
            tape.line("  " + field(payment, "cdocumento") + " Cuota " +
                      amount15(payment.number("ncuotapres")).trimmed());
        }
        // Change is what was received beyond what was applied, summed over the payments: 5000
        // received for 4200 applied adds 800, and an exact payment adds nothing.
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    {
        // The change and the closing banner count as 7 lines.
        const Tape::CountedAs closing(tape, 7);
        // Five lines are really written inside these braces: a blank, the change, two empty ones
        // and the banner. Adding or removing one here calls for another look at the fixed count.
        tape.line();
        tape.line(padded("**VUELTO**", 25) + amount15(change));
        tape.emptyLines(2);
        tape.line(QString("***** FINAL DE ANULACIÓN DE FACTURA *****"));
    }
    tape.command(formFeed);
    return tape;
}

bool imprimirAnulacion(Session& session, const VoucherRequest& request) {
    // Decided before the register is read, so these installations need no print settings for it.
    if (session.fnc_eselcliente(voucherOnLayout))
        return voucherOnReport(session, request);
    // A register can have a row for each currency; the order makes the choice among them
    // repeatable.
    const std::optional<Row> till =
        session.db.row("select cconsgener, cconsforma from faparacaja where ccodigocaj = :register order by ccodmoneda",
                       {{"register", request.ccodigocaj}});
    if (!till) {
        session.user.tell({"No fue posible cargar los parametros de las cajas", Icon::Warning});
        return false;
    }
    const QString numberingMode = till->text("cconsgener").trimmed();
    const InvoiceSource source = request.history ? InvoiceSource::History : InvoiceSource::Current;
    // A missing invoice is not refused yet: the graphical route below works from the number alone,
    // and only the receipt routes need the loaded data.
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, request.nconsdocum, source);
    QString format = till->text("cconsforma");
    // In this mode the warehouse's format replaces the register's, whatever the register has
    // configured.
    if (numberingMode == u"B") {
        format = session.db
                     .value("select cconsforma from inbodegas where ccodbodega = :warehouse",
                            {{"warehouse", invoice ? invoice->header.text("ccodbodega") : QString()}})
                     .text();
    }
    const std::optional<QString> kind = voucherFormatKind(session, numberingMode, format);
    if (!kind) {
        session.user.tell(nivar::stop("No está definido el formato de impresión de la caja " + request.ccodigocaj));
        return false;
    }
    if (*kind != u"C") {
        // Returns true though nothing is printed: for these installations a format that is no
        // receipt is a normal case, not a failure to report.
        if (session.fnc_eselcliente(fiscalVoucher))
            return true;
        GraphicalCall call{.pnconsdocum = request.nconsdocum, .pform = "fafpanulac", .panula = true};
        if (request.creditNote)
            call.key =
                DocumentKey{.clave = request.creditNote->clave, .contingencia = request.creditNote->contingencia};
        return imp_factura(session, call);
    }
    if (!invoice) {
        session.user.tell({"No existe la factura que desea imprimir.", Icon::Warning});
        return false;
    }
    if (session.fnc_eselcliente(fiscalVoucher)) {
        // The register and warehouse handed over are the invoice's own, while the numbering mode
        // is that of the register chosen on the form. The extra text is "ANU" alone, or "ANU|77"
        // when the certified document is 77. An absent routine still counts as success.
        if (receiptRoutineExists(fiscalRoutine)) {
            runReceipt(session, fiscalRoutine,
                       {.plcc_nconsdocum = request.nconsdocum,
                        .plcc_ccodigocaj = invoice->header.text("ccodigocaj"),
                        .plcc_usaglobal = numberingMode,
                        .plcc_ccodbodega = invoice->header.text("ccodbodega"),
                        .extra = "ANU" + (request.certified.isEmpty() ? QString() : "|" + request.certified)});
        }
        return true;
    }
    const Tape tape = voidVoucherText(*invoice, session.values().vpbc_nomempresa, session.workDate(), gethora(session));
    const KeptFolder kept = keptFolder(session);
    if (!kept.cloud)
        return printTape(session, tape, {.pageLength = true});

    // The configured folder is used only if it already holds a factprt.tmp; otherwise the file
    // goes to the process's current directory.
    QString folder = kept.folder;
    if (folder.isEmpty() || !QFile::exists(QDir(folder).filePath("factprt.tmp")))
        folder = QDir::currentPath();
    QFile file(QDir(folder).filePath("factprt.tmp"));
    // Opened without text mode, so the tape's printer commands and line ends reach the file byte
    // for byte. Truncating drops the previous voucher, and a short write is treated as a failure
    // just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(tape.bytes()) != tape.bytes().size()) {
        session.user.tell(nivar::stop("Se produjo una inconsistencia creando archivo de impresión de factura."));
        return false;
    }
    // Closing flushes what QFile still buffers, so the whole tape is on disk before the report is
    // printed.
    file.close();
    Report report = layoutVoucher(session, request, "fareanulac");
    // Each pass overwrites these, so the report gets the last payment in form order, and the last
    // instalment line of form 99. With forms 01 and 99, `last` ends as the line of 99; without an
    // instalment the second value stays empty.
    QString last, instalment;
    for (const Row& payment : invoice->payments.sorted({"ccodformpa"})) {
        last = padded(field(payment, "cdetacorto").left(19).trimmed(), 25) + amount15(payment.number("nmontoreci"));
        if (payment.text("ccodformpa") == u"99" && !payment["ncuotapres"].isNull())
            instalment =
                "  " + field(payment, "cdocumento") + " Cuota " + amount15(payment.number("ncuotapres")).trimmed();
    }
    report.values.set("vlcc_pago1", last);
    report.values.set("vlcc_pago2", instalment);
    printReport(session, report, session.values().vpbc_impresora);
    return true;
}

} // namespace nivar
