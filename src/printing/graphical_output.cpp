/*
 * Delivers a prepared invoice by one route, either a printer or e-mail, and reports whether that
 * worked. printGraphicalInvoice runs output under guarded, and output tests its routes in a fixed
 * order where the first match returns. Moving a test therefore changes which route an installation
 * gets when several apply. Every route works on its own copy of the invoice's values, adds what
 * its layout needs, and wraps rows, values and side tables into a Report. The routes that print or
 * mail in pages get them from pagesOfSix through pagedReports.
 */
#include "core/session.h"
#include "printing/graphical_invoice.h"

#include "core/errors.h"
#include "core/mailing.h"
#include "core/reports.h"
#include "printing/print_format.h"
#include "printing/row_texts.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

/// Installations that mail each invoice to the person who requested it, and print it in pages of six lines.
NIVAR_QUIRK(requesterMail, "0101");
/// Installations that print four labelled copies.
NIVAR_QUIRK(fourCopies, "E017");
/// Installations that print on the register's own printer.
NIVAR_QUIRK(forcedPrinter, "E002");

const QString sendingNotice = QStringLiteral("Enviando Mensaje por Correo Electrónico.....un momento por favor.");
const QString requesterLayout = QStringLiteral("FAREFACTU3.FRX");

// Rows and values are separate parameters because the routes alter them per page or per copy; the
// side tables come unchanged from the invoice.
Report reportOf(const GraphicalInvoice& invoice, const QString& layout, Table rows, Row values) {
    return {.layout = layout, .rows = std::move(rows), .values = std::move(values), .tables = invoice.tables};
}

/// The pages of six, each numbered for its layout.
std::vector<Report> pagedReports(const GraphicalInvoice& invoice, const QString& layout, const Row& values) {
    const std::vector<Table> pages = pagesOfSix(invoice.rows);
    std::vector<Report> reports;
    // Page numbers start at 1, so the second of three pages carries pagante 2 and pagtotal 3. An
    // invoice without rows gives no reports at all.
    for (qsizetype page = 0; page < qsizetype(pages.size()); ++page) {
        Row numbered = values;
        numbered.set("pagante", page + 1);
        numbered.set("pagtotal", qsizetype(pages.size()));
        reports.push_back(reportOf(invoice, layout, pages[page], numbered));
    }
    return reports;
}

// Sets all three names even without a requester, as blank text, so an earlier requester's data
// cannot linger in the values.
void setRequester(Row& values, const std::optional<Row>& requester) {
    values.set("vlcc_correo", requester ? textOf(*requester, "cemailpers") : QString());
    values.set("vlcc_nombresol", requester ? textOf(*requester, "cnombreper") : QString());
    values.set("vlcc_puestosol", requester ? textOf(*requester, "cpuestoper") : QString());
}

/// Sends the invoice as PDF to its client, with the firm in copy.
bool mailToClient(Session& session, const GraphicalInvoice& invoice, Row values, bool signed_) {
    // The invoice must have at least one row, since the client, the document number and the name
    // are read from the first.
    const Row& first = invoice.rows.front();
    const Row client = session.db
                           .row("select cemailcon2, cemailcocc from ccclientes where cidcliente = :client",
                                {{"client", first["cidcliente"]}})
                           .value_or(Row());
    const std::optional<Row> parameters = session.db.row("select cdircorcon from faparametr");
    const QString address = textOf(client, "cemailcon2");
    const QString copy = textOf(client, "cemailcocc");
    // With a row in faparametr, its address comes first and the client's own copy address follows
    // after a semicolon. Without that row, only the client's copy address is used.
    QString copies = parameters ? parameters->text("cdircorcon") : copy;
    if (parameters && !copy.isEmpty())
        copies += ";" + copy;
    // Checked before the PDF is made, so a client without an address costs no report run, and the
    // caller gets false.
    if (address.isEmpty()) {
        session.user.tell(
            {"La dirección electrónica no puede estar vacía, favor verificar", Icon::Information, "Validando..."});
        return false;
    }
    // The folder and the PDF in it are deleted when this function returns, so the mail must have
    // taken the attachment by then.
    const QTemporaryDir folder;
    const QString path = folder.filePath("Fact_" + textOf(first, "cnumdocume") + ".PDF");
    // Must be set before reportOf is called below, because the report takes the values as they are
    // at that moment.
    values.set("vlcc_ruta", path);
    QString body = "Estimado cliente, adjunto encontrará la factura electrónica por los servicios contratados con "
                   "nuestra representada, agradecemos de antemano el  trámite de pago,\n\rCualquier duda estamos "
                   "para servirle.\n\rGracias.";
    // The closing signature comes from the settings; the fallback is the credit department
    // followed by the company name.
    if (signed_) {
        body += "\n\r" + session.settings.text("printing/mailSignature",
                                               "Departamento de Crédito y Cobro, " + session.values().vpbc_nomempresa);
    }
    fun_genfilepdf(session, reportOf(invoice, invoice.layout, invoice.rows, values), path);
    const SendingNotice notice(session.user, sendingNotice);
    fun_envemails(session, {.to = address,
                            .subject = "Trámite Electrónico de Factura - Cliente: " + textOf(first, "cnombrecli"),
                            .body = body,
                            .attachments = {path},
                            .copies = copies});
    return true;
}

bool output(Session& session, const GraphicalCall& call, const GraphicalInvoice& invoice) {
    const QString layout = invoice.layout.trimmed();
    Row values = invoice.values;
    // Blank defaults give the layout both names on every route; the mailing routes overwrite the
    // one they need.
    values.set("vlcc_ruta", QString());
    values.set("vlcc_cfirma", QString());
    // The requester starts blank here, and only the two routes for these installations fill it in
    // further down.
    if (session.fnc_eselcliente(requesterMail))
        setRequester(values, std::nullopt);
    const bool choosing = call.pselecimpr == "S";

    // Tested before all other routes, so a request for e-mail wins over the layout's own handling
    // and over the choice of printer. The invoice's layout is ignored here in favour of
    // requesterLayout.
    if (session.fnc_eselcliente(requesterMail) && call.cenviaemail.trimmed() == "S") {
        setRequester(values, call.requester);
        values.set("vlcc_cfirma", call.cfirma);
        values.set("vlcc_reporte", QString());
        const SendingNotice notice(session.user, sendingNotice);
        // The recipient is read back from the values, so setRequester has to run before this call.
        fun_envemails2(session,
                       {.to = values["vlcc_correo"].text(),
                        .subject = "Trámite Electrónico de Factura",
                        .body = "Estimado cliente, adjunto encontrará la factura electrónica por los servicios o "
                                "productos adquiridos con nuestra representada."},
                       pagedReports(invoice, requesterLayout, values));
        return true;
    }
    if (session.fnc_eselcliente(fourCopies)) {
        // The copies asked for apply to each label: with call.copies at 2, the four labels give
        // eight prints.
        for (const char* label :
             {"ORIGINAL - CLIENTE", "COPIA - CONTABILIDAD", "COPIA - ARCHIVO", "COPIA - EXPEDIENTE"}) {
            values.set("vlcc_copia", QString(label));
            const Report copy = reportOf(invoice, layout, invoice.rows, values);
            if (choosing)
                printReportAsking(session, copy, call.copies);
            else
                printReport(session, copy, GetPrnName(session), call.copies);
        }
        return true;
    }
    // These layouts have a route of their own: PDF to the client when penviopdfs is "S", otherwise
    // a print through printReportAsking, whatever pselecimpr says.
    const bool mailed = isOneOfLayouts(layout, {"FACT_DORNE", "FACTUR_KOP", "FACTUR_LUR"});
    const bool mailedElectronic = isOneOfLayouts(layout, {"fact_dorne_electron", "factur_kop_electron"});
    if (mailed || mailedElectronic) {
        // The signature goes under every mail of this route except the one for the plain
        // FACTUR_LUR layout.
        if (call.penviopdfs == "S")
            return mailToClient(session, invoice, values, mailedElectronic || !sameLayout(layout, "FACTUR_LUR"));
        printReportAsking(session, reportOf(invoice, layout, invoice.rows, values), call.copies);
        return true;
    }
    // Applies only when the register has a printer name; with a blank one the invoice falls
    // through to the routes below.
    if (session.fnc_eselcliente(forcedPrinter) && !session.values().vpbc_impresora.trimmed().isEmpty()) {
        printReport(session, reportOf(invoice, layout, invoice.rows, values), session.values().vpbc_impresora.trimmed(),
                    call.copies);
        return true;
    }
    if (choosing && session.fnc_eselcliente(requesterMail)) {
        // A first print shows its requester, but a reprint does so only when vlcc_reim is 1;
        // otherwise the blanks set at the start remain.
        if (call.requester && (!call.tbreimpresion || call.vlcc_reim == 1))
            setRequester(values, call.requester);
        const std::vector<Report> pages = pagedReports(invoice, layout, values);
        // Only the first page asks. If that call returns false, the remaining pages are dropped
        // and the result is still true, so the caller sees no failure. Later pages go out without
        // asking and with no printer named.
        for (qsizetype page = 0; page < qsizetype(pages.size()); ++page) {
            if (page == 0 && !printReportAsking(session, pages[0], call.copies))
                return true;
            if (page > 0)
                printReport(session, pages[page], {}, call.copies);
        }
        return true;
    }
    // A copy, because the invoice is const and the first row may need a blank text in place of a
    // null client.
    Table rows = invoice.rows;
    if (choosing && !rows.empty() && rows.front()["cidcliente"].isNull())
        rows.set(0, "cidcliente", QString());
    const Report report = reportOf(invoice, layout, rows, values);
    // Without a choice of printer the report goes straight out. With one, several copies go
    // through printReportAsking, which takes the count, and a single copy goes through
    // param_impresion.
    if (!choosing)
        printReport(session, report, {}, call.copies);
    else if (call.copies > 1)
        printReportAsking(session, report, call.copies);
    else
        param_impresion(session, report, true);
    return true;
}

} // namespace

std::vector<Table> pagesOfSix(const Table& rows) {
    // Sorting brings lines of one product and description next to each other, which the grouping
    // below relies on.
    Table remaining = rows.sorted({"cnumproduc", "cdescprodu"});
    std::vector<Table> pages;
    while (!remaining.empty()) {
        Table page = Table(remaining.columns());
        qsizetype taken = std::min<qsizetype>(6, remaining.size());
        const Row& sixth = remaining[taken - 1];
        // A page grows past six while the next line matches the sixth. With five lines of A, three
        // of B and one of C, the sixth is a B, so the first page takes eight lines and the second
        // takes C alone.
        while (taken < remaining.size() && remaining[taken].text("cnumproduc") == sixth.text("cnumproduc") &&
               remaining[taken].text("cdescprodu") == sixth.text("cdescprodu"))
            ++taken;
        for (qsizetype index = 0; index < taken; ++index)
            page.append(remaining[index]);
        Table rest = Table(remaining.columns());
        for (qsizetype index = taken; index < remaining.size(); ++index)
            rest.append(remaining[index]);
        // Replaced before the totals flag is set, so an empty remainder means that the current
        // page is the last. Each round takes at least one line, which ends the loop.
        remaining = rest;
        page.compute("muestratotales", [](const Row&) { return Value(); });
        for (qsizetype index = 0; index < page.size(); ++index)
            page.set(index, "muestratotales", remaining.empty() ? "S" : "N");
        pages.push_back(page);
    }
    return pages;
}

bool printGraphicalInvoice(Session& session, const GraphicalCall& call, const GraphicalInvoice& invoice) {
    bool done = false;
    // Both results count: done stays false unless output returned true, for example when the
    // client has no address, and ran tells whether guarded completed the work.
    const bool ran = guarded(session, [&] { done = output(session, call, invoice); });
    return ran && done;
}

} // namespace nivar
