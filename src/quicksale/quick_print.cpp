/*
 * Prints an already posted quick sale in the layout its register's format calls for. The format's
 * kind picks the path: "M" composes a page from the saved invoice and sends it raw to a printer,
 * "C" hands the sale's keys to a receipt routine, and "G" passes the invoice's identity to the
 * report printer. The first two require the saved invoice to be found before anything is sent.
 * Nothing here writes to the sale, so a print that stops leaves the posting as it was.
 */
#include "quicksale/quick_print.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "printing/dot_matrix_page.h"
#include "printing/graphical_invoice.h"
#include "printing/print_format.h"
#include "printing/printing_quirks.h"
#include "receipts/receipt_call.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

/// Installations whose format names a list of routines, of which the first runs.
NIVAR_QUIRK(quickSaleRoutineLists, "E033");
/// Installations whose routines read the invoice without the open-period marker.
NIVAR_QUIRK(unmarkedReceipts, "0087", "0340");

/// The quick sale hands the routines this flag.
constexpr int quickSaleFlag = 0;

// Fills the call from the sign-on and the posted identity, then picks the routine's name and flag
// by installation. The routine receives keys rather than the loaded invoice.
bool printReceipt(Session& session, const QuickSale& sale, const PostedQuickSale& posted, const PrintFormat& format,
                  const QString& warehouse) {
    QString routine = format.routine();
    ReceiptCall call{.plcc_ccaja = sale.signOn.cnombrecaj.trimmed(),
                     .plcc_nconsdocum = posted.nconsdocum,
                     .plcc_ccodigocaj = sale.ccodigocaj(),
                     .plcc_ccodbodega = warehouse,
                     .plcc_bandera = quickSaleFlag};
    // A register without one of the three numberings passes an empty text, not a default letter.
    call.plcc_usaglobal = sale.usaglobal == InvoiceNumbering::Company     ? "G"
                          : sale.usaglobal == InvoiceNumbering::Register  ? "C"
                          : sale.usaglobal == InvoiceNumbering::Warehouse ? "B"
                                                                          : "";
    // The format's own routine gives way here to the list in ccomproban: "R1, R2" runs R1, and an
    // empty list or one starting with a comma runs COMPROBANTE. This branch leaves plcc_raziz
    // untouched.
    if (session.fnc_eselcliente(quickSaleRoutineLists)) {
        routine = format.header.text("ccomproban").split(',').value(0).trimmed();
        if (routine.isEmpty())
            routine = "COMPROBANTE";
    } else if (!session.fnc_eselcliente(flaggedReceipts) && !session.fnc_eselcliente(unmarkedReceipts)) {
        call.plcc_raziz = true;
    }
    return runReceipt(session, routine, call);
}

bool printDotMatrix(Session& session, const PrintFormat& format, const SavedInvoice& invoice) {
    // Works on a copy, so the loaded invoice keeps its own ccodvendor.
    Row header = invoice.header;
    // Field 07 is the cashier who signed on.
    header.set("ccodvendor", session.vpbc_codusuario);
    // Lines whose cnombcorto is null stay off the page; an empty but non-null one still prints.
    const Table lines = invoice.lines.filtered([](const Row& line) { return !line["cnombcorto"].isNull(); });
    const QByteArray page = dotMatrixPage({.format = format,
                                           .header = header,
                                           .lines = lines,
                                           .payments = invoice.payments,
                                           .saleFieldsOnly = true,
                                           .now = session.clock()});
    // The register on the saved header, not the sign-on, decides between asking the cashier and
    // taking the printer GetPrnName gives.
    const QString printer =
        met_paraimprdir(session, header.text("ccodigocaj")) == u"S" ? choosePrinter(session) : GetPrnName(session);
    // No printer name means nothing is sent and the sale counts as not printed.
    if (printer.isEmpty())
        return false;
    refuseIf(!printRaw(session, printer, page),
             {"No fue posible imprimir la factura en la impresora " + printer + ".", Icon::Stop});
    return true;
}

} // namespace

// The answer starts at "N" and changes once the read succeeds, so a failed query leaves the
// printer undisturbed by any choice list.
QString met_paraimprdir(Session& session, const QString& ccodigocaj) {
    QString choice = "N";
    tolerate(session, [&] {
        choice = session.db
                     .orSay({"Errores al cargar el parametro que define\rsi la impresion es directa o por "
                             "seleccion\rde una impresora de la lista de conectadas",
                             Icon::Stop})
                     .value("select cselecimpr from facajas where ccodigocaj = :till", {{"till", ccodigocaj}})
                     .text()
                     .trimmed();
    });
    // Reduces whatever is stored to two values: "S" stays "S", while an empty text or another
    // letter becomes "N".
    return choice == u"S" ? "S" : "N";
}

// The result is set from inside the guarded block, so a refusal or database error before a branch
// finishes leaves it false.
bool imprimir(Session& session, const QuickSale& sale, const PostedQuickSale& posted, const QString& warehouse) {
    bool printed = false;
    guarded(session, [&] {
        const Statements db = session.db.orSay({"{error}", Icon::Stop});
        const QString company = db.value("select ccedjurid from gecompania order by 1", {}).text();
        // Formats are looked up under two letters here: register and company numbering both give
        // "G", although printReceipt tells them apart as "C" and "G".
        const QString numbering = sale.usaglobal == InvoiceNumbering::Warehouse ? "B" : "G";
        const PrintFormat format = loadPrintFormat(session, sale.ccodigocaj(), numbering, warehouse);
        const QString kind = format.cformacons();
        std::optional<SavedInvoice> invoice;
        if (kind == u"M" || kind == u"C") {
            invoice = loadSavedInvoice(session, posted.nconsdocum, InvoiceSource::Current);
            refuseIf(!invoice, {"No existe la factura que desea imprimir.", Icon::Warning});
        }
        // Read for every kind though the report alone uses it, so a failure here stops the other
        // two as well.
        const QString warranty = session.db.orSay({"{error}", Icon::Stop, "Error"})
                                     .value("select cgarantia from faparametr order by 1", {})
                                     .text();
        if (kind == u"M") {
            printed = printDotMatrix(session, format, *invoice);
        } else if (kind == u"C") {
            printed = printReceipt(session, sale, posted, format, warehouse);
        } else if (kind == u"G") {
            Row values;
            values.set("lc_ccedulajuridica", company);
            values.set("lc_cgarantia", warranty);
            printed = imp_factura(session, {.pnconsdocum = posted.nconsdocum,
                                            .pform = "fafpfacrap",
                                            .pcreporte = format.creporte(),
                                            .pselecimpr = met_paraimprdir(session, sale.ccodigocaj()),
                                            .vlcc_ccodigocaj = sale.ccodigocaj(),
                                            .callerValues = values,
                                            .cfirma = format.header.optional("cfirma").text()});
        }
    });
    return printed;
}

} // namespace nivar
