/*
 * Voids an invoice with the tax certifier by two separate routes. One stages a credit note through
 * stored procedures, polls feel_dtes for the verdict and records it. The other renders the void as
 * XML, pipes it through an external program and judges the text that comes back. Both advance the
 * same counter in faparametr, and both stop at the first step that fails.
 */
#include "voiding/certifier.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "voiding/service_program.h"

#include <QThread>

namespace nivar {
namespace {

constexpr auto stageHeader = "USP_INS_Facturacion_ENCA_INFILE";
constexpr auto stageLine = "USP_INS_Facturacion_Detalle_INFILE";
constexpr auto stageTaxes = "USP_INS_Facturacion_FEEL_DTES_IMPUESTOS_INFILE";
constexpr auto recordVerdict = "USP_UPD_Facturacion_FADOINFILE";

QString twoDecimals(Decimal value) {
    return value.rounded(2).toString(2);
}

/// Runs a staging step where the connector has it; false after telling the user what failed.
bool stage(Session& session, const QString& procedure, const std::vector<Value>& arguments, Icon icon = Icon::Warning) {
    // A database that lacks the procedure skips the step and counts as success, so false means
    // that the call itself failed.
    if (!session.catalogue.fnc_existeusp(procedure))
        return true;
    try {
        session.db.call(procedure, arguments);
        return true;
    } catch (const DbError& error) {
        // The failure is told here, with the caller's icon, so met_infile only has to return.
        session.user.tell({toldFailure(session, error), icon});
        return false;
    }
}

/// The credit note's number: the counter, advanced.
qint64 nextCreditNote(Session& session) {
    // The increment and the read go as one statement, so another session cannot take the same
    // number between the two.
    return session.db.value(dialect::returning(Sql("update faparametr set nnotacredi = nnotacredi + 1"), "nnotacredi"))
        .integer();
}

QString escaped(const QString& text) {
    // Turns angle brackets, ampersands and double quotes into entities; without it a stored
    // ampersand would break the document.
    return text.toHtmlEscaped();
}
QString cdata(const QString& text) {
    QString safe = text;
    // The terminator is cut before its last character: one section ends after the two brackets and
    // the next opens with the angle bracket. A parser joins both back into the original text.
    safe.replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + safe + "]]>";
}
QString element(const QString& name, const QString& content) {
    // The content goes in as it is, which lets elements nest. Free text must already have passed
    // through escaped or cdata.
    return "<" + name + ">" + content + "</" + name + ">";
}

} // namespace

CertifiedVoid met_infile(Session& session, const InvoiceToVoid& invoice, const QString& ccodigocaj,
                         std::chrono::milliseconds pause) {
    CertifiedVoid result;
    std::optional<int> minutes;
    QString identifier;
    const bool prepared = guarded(session, [&] {
        // Called for its effect on the counter; the staged credit note goes by the identifier read
        // below.
        nextCreditNote(session);
        // A register can have a row for each currency, and the ordering settles which one gives
        // the time limit.
        minutes = int(session.db
                          .value("select ntiemdevan from faparacaja where ccodigocaj = :register order by ccodmoneda",
                                 {{"register", ccodigocaj}})
                          .integer());
        identifier = session.db
                         .value("select fnc_extrae_correlativo_infile(:number, 'ANU', 'F')",
                                {{"number", invoice.cnumdocume().trimmed()}})
                         .text()
                         .trimmed();
    });
    // Past this point minutes holds a value, which the waiting loop relies on when it dereferences
    // it.
    if (!prepared)
        return result;
    // The one key of the whole exchange: staging, polling and recording all pass this number,
    // while the caller gets the text form.
    const Value id = Value(identifier).number();
    const Row& header = invoice.header();
    const QString name = header.text("cnombrecli").trimmed();
    // Currency 001 goes as GTQ and any other code as USD. A customer whose name starts with
    // CONSUMIDOR FINAL is staged with an empty tax identifier argument.
    if (!stage(session, stageHeader,
               {id, "DOCUMENTO " + invoice.cnumdocume(), header.text("ccodmoneda") == u"001" ? "GTQ" : "USD", "NCRE",
                name.startsWith("CONSUMIDOR FINAL") ? QString() : invoice.customer.trimmed(), ccodigocaj}))
        return result;
    int number = 0;
    for (const Row& line : invoice.saved.lines) {
        std::optional<Decimal> rate;
        // The percentage comes from the product's current record, not from the invoice line, and
        // is sent as a fraction: 12 becomes 0.12.
        if (!guarded(session, [&] {
                rate = session.db
                           .value("select nimpuestos from inproducto where cnumproduc = :product",
                                  {{"product", line.text("cnumproduc")}})
                           .number() /
                       100;
            }))
            return result;
        const QString unit =
            session.db.value("select fnc_descriunidades(:unit)", {{"unit", line.text("cunimedida")}}).text();
        const QString quantity = twoDecimals(line.number("ncantidad"));
        // Lines are numbered from 1 in the invoice's order. The quantity fills two arguments, the
        // fourth and the last.
        if (!stage(session, stageLine,
                   {id, ++number, twoDecimals(*rate), quantity, unit, line.text("cdescprodu").trimmed(),
                    twoDecimals(line.number("npreciouni")), twoDecimals(line.number("nmontodesc")), quantity}))
            return result;
    }
    // Runs after the header and the lines because it receives nothing but their id.
    if (!stage(session, stageTaxes, {id}))
        return result;

    // Set only once all staging steps have passed. An empty iddte therefore means that staging did
    // not finish, while a filled one with certified false means that the failure came later.
    result.iddte = identifier;
    session.user.notice("Esperando respuesta del SAT. \nUn momento por favor...");
    // The start comes from the server, and so does the moment it is compared with below, so a
    // wrong clock on the workstation does not stretch or cut the wait.
    const QDateTime start = serverNow(session);
    Row verdict;
    // The first query goes out at once and the later ones wait for the pause, which blocks the
    // calling thread.
    for (bool first = true;; first = false) {
        if (!first)
            QThread::msleep(pause.count());
        try {
            // No row yet is not an error: an empty one stands in for it and the loop goes on
            // asking.
            verdict = session.db
                          .row("select coalesce(serie, '') as serie, resultado, numero, uuid from feel_dtes where id = "
                               ":id",
                               {{"id", id}})
                          .value_or(Row());
        } catch (const DbError&) {
            session.user.notice("");
            session.user.tell({"Se ha presentado una inconsistencia al consultar el numero de serie", Icon::Stop,
                               "Mensaje del Sistema"});
            return result;
        }
        int elapsed = 0;
        try {
            elapsed = int(session.db
                              .value("select diferencia from fun_diferenciafecha(:start, " + dialect::now() + ")",
                                     {{"start", start}})
                              .integer());
        } catch (const DbError&) {
            session.user.notice("");
            session.user.tell({"Se ha presentado una inconsistencia al consultar la diferencia de fecha", Icon::Stop,
                               "Mensaje del Sistema"});
            return result;
        }
        // Three things end the wait: a series, a result containing ERROR in any case, or the time
        // limit. The verdict is read before the time is tested, so a limit of 0 still asks once.
        const QString outcome = verdict.optional("resultado").text().trimmed();
        if (!verdict.optional("serie").text().isEmpty() || outcome.contains("ERROR", Qt::CaseInsensitive) ||
            elapsed >= *minutes)
            break;
    }
    // Leaving the loop is not yet success. Even with a series present, the result has to begin
    // with CERTIFICADO, in capitals.
    if (!verdict.optional("resultado").text().trimmed().startsWith("CERTIFICADO")) {
        session.user.notice("");
        session.user.tell({"Se agotó el tiempo de espera. No se recibió la respuesta del SAT.", Icon::Stop});
        return result;
    }
    session.user.notice("Respuesta recibida. ");
    // Where the procedure exists, certified also means that the verdict was recorded: a failed
    // call returns with it still false, although the certifier has accepted the credit note.
    if (session.catalogue.fnc_existeusp(recordVerdict)) {
        try {
            session.db.call(recordVerdict, {id, "A", verdict.optional("serie").text(),
                                            verdict.optional("numero").text(), verdict.optional("uuid").text()});
        } catch (const DbError&) {
            session.user.notice("");
            session.user.tell({"Se ha presentado una inconsistencia al actualizar la serie de la factura", Icon::Stop,
                               "Mensaje del Sistema"});
            return result;
        }
    }
    session.user.notice("");
    result.certified = true;
    return result;
}

// Works from the document alone, without a session. The invoice's date and series each appear
// twice, for the credit note and for the invoice it refers to.
QString notaCreditoXml(const WebServiceVoid& document) {
    const QString date = document.invoiceDate.toString("dd/MM/yyyy");
    QString header;
    // The list's order is the order of the elements. Stored text is escaped or wrapped in CDATA
    // here, because element does neither.
    for (const auto& [name, content] : std::initializer_list<std::pair<const char*, QString>>{
             {"NODOCUMENTO", QString::number(document.creditNote)},
             {"RESOLUCION", escaped(document.resolution)},
             {"IDSERIE", escaped(document.series)},
             {"EMPRESA", "517"},
             {"SUCURSAL", "1"},
             {"CAJA", escaped(document.registerCode)},
             {"USUARIO", "userws"},
             {"MONEDA", "GTQ"},
             {"TASACAMBIO", "1"},
             {"GENERACION", "O"},
             {"FECHAEMISION", date},
             {"NOMBRECONTRIBUYENTE", cdata("CLIENTE " + document.customerName)},
             {"DIRECCIONCONTRIBUYENTE", cdata(document.notes)},
             {"NITCONTRIBUYENTE", escaped(document.taxNumber)},
             {"VALORNETO", twoDecimals(document.net)},
             {"IVA", twoDecimals(document.tax)},
             {"TOTAL", twoDecimals(document.total)},
             {"DESCUENTO", twoDecimals(document.discount)},
             {"EXENTO", "0.00"},
             {"NOFACTURA", escaped(document.invoiceNumber)},
             {"SERIEFACTURA", escaped(document.series)},
             {"FECHAFACTURA", date},
             {"CONCEPTO", "DEVOLUCION"}})
        header += element(name, content);
    QString lines;
    for (const WebServiceVoid::Line& line : document.lines) {
        // The unit price is derived from the line's total, not read from the invoice: a total of
        // 10 over 3 units gives 3.3333. A zero quantity gives a zero price instead of a division
        // by zero.
        const Decimal unit = line.quantity.isZero() ? Decimal() : line.total / line.quantity;
        lines += element("LINEA", element("CANTIDAD", twoDecimals(line.quantity)) + element("METRICA", "UNI") +
                                      element("DESCRIPCION", cdata(line.description.trimmed())) +
                                      element("PRECIOUNITARIO", unit.rounded(4).toString(4)) +
                                      element("VALOR", twoDecimals(line.total)) +
                                      element("DETALLE1", twoDecimals(line.total)));
    }
    return element("NOTACREDITO",
                   element("ENCABEZADO", header) +
                       element("OPCIONAL", element("OPCIONAL1", cdata({})) + element("TOTAL_LETRAS", cdata({}))) +
                       "<DETALLE> " + lines + "</DETALLE>");
}

std::optional<bool> met_poldrunwebservice(Session& session, const InvoiceToVoid& invoice, const QString& ccodigocaj,
                                          QString& refusal) {
    const Row& header = invoice.header();
    WebServiceVoid document{.registerCode = ccodigocaj,
                            .invoiceDate = header.date("dfechacrea"),
                            .customerName = header.text("cnombrecli"),
                            .notes = header.text("cnotadocum"),
                            .net = header.number("nmontoneto"),
                            .tax = header.number("nmontoimpu"),
                            .total = header.number("nmontotota"),
                            .discount = header.number("nmontodesc"),
                            .invoiceNumber = invoice.cnumdocume()};
    std::optional<Row> series;
    const bool read = guarded(session, [&] {
        document.creditNote = nextCreditNote(session);
        // The clients table ranks before the associates table, so a customer found in both gets
        // the number from ccclientes.
        document.taxNumber =
            session.db
                .value("select t from (select cnumcedula as t, 1 as o from ccclientes where cidcliente = :customer "
                       "union all select ccarneaso, 2 from asmaestras where cidasociad = :customer) x order by o",
                       {{"customer", invoice.customer}})
                .text()
                .trimmed();
        // Only active resolutions whose key begins with the register's code count, and the lowest
        // key wins.
        series = session.db.row(Sql("select cresolucnc, cseriefact from facorrefac where cestaresol = 'A' and ") +
                                dialect::startsWith("cllaveprim", ccodigocaj) + Sql(" order by cllaveprim"));
    });
    if (!read) {
        session.user.tell({"No fue posible obtener la resolución para el envío al WebService", Icon::Stop});
        return std::nullopt;
    }
    // Reached when the customer is in neither table or has a blank number stored.
    if (document.taxNumber.isEmpty())
        document.taxNumber = "CF";
    // Finding no active resolution differs from a failed read: the document still goes out, with
    // both fields blank.
    document.resolution = series ? series->text("cresolucnc") : QString();
    document.series = series ? series->text("cseriefact") : QString();
    for (const Row& line : invoice.saved.lines)
        document.lines.push_back({line.number("ncantidad"), line.text("cdescprodu"), line.number("npreciotot")});
    // Not put on the clipboard, where any program could read the customer's tax number.
    const QString xml = notaCreditoXml(document);

    // The bridge's stand-in: the program named in the settings takes the document and answers the verdict.
    QString answer = "FALSE No está configurado el puente del certificador.";
    // With no program configured, the preset answer already begins with FALSE and takes the
    // refusal path below. A program that fails gets the same prefix.
    const QString program = session.settings.text("certifier/bridge_command").trimmed();
    if (!program.isEmpty()) {
        QString failure;
        answer = runServiceProgram(program, {"anulacionxml_factura"}, xml, &failure).value_or("FALSE " + failure);
    }
    // Any answer that does not begin with FALSE, in any case, counts as taken. The cut at 5 drops
    // that word, so "FALSE Serie" leaves " Serie" for the user.
    if (answer.trimmed().startsWith("FALSE", Qt::CaseInsensitive)) {
        refusal = "Respuesta de Certivel: " + answer.trimmed().mid(5);
        return false;
    }
    // The verdict is already settled here, so the outcome of this log entry does not change the
    // result.
    tolerate(session, [&] {
        session.db.call("USP_INS_Notas_BitacoraWService_All",
                        {invoice.cnumdocume(), "S", session.vpbc_codusuario, answer, "ANULACION"});
    });
    return true;
}

} // namespace nivar
