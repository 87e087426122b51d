/*
 * Prints a saved invoice as a dot-matrix page, a receipt or a graphical report, chosen by the
 * print format, the variant in the request and the installation. `printAfterSave` and
 * `reprintInvoice` adjust their own copy of the request and call the printer they are given, once
 * or several times; `imprimir` is the usual one. It creates a `PrintContext`, which `printKinds`
 * fills with values, format and invoice before it picks the printing function. Those functions
 * read the context without loading it, so the order of the steps matters. The promissory note
 * follows only when `printKinds` returns true and an invoice was loaded.
 */
#include "printing/invoice_print.h"
#include "core/session.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "printing/dot_matrix_page.h"
#include "printing/e002_receipt.h"
#include "printing/print_context.h"
#include "printing/printing_quirks.h"
#include "printing/promissory_note.h"
#include "printing/row_texts.h"
#include "receipts/document.h"
#include "receipts/receipt_call.h"
#include "receipts/registry.h"

namespace nivar {
namespace {

/// Installations that show the customer's balance on the receipt.
NIVAR_QUIRK(customerBalance, "0064", "0171", "0139", "0170", "0229", "0146", "1583");
/// Installations whose invoices carry no moratory rate.
NIVAR_QUIRK(noMoratoryRate, "0360");
/// Installations with a second guarantee text.
NIVAR_QUIRK(secondGuarantee, "0010");
/// Installations whose row-and-column page leaves out the customer's code and the loan's figures.
NIVAR_QUIRK(companyClientNames, "K001");
/// Installations whose format may list several routines, of which the first runs.
NIVAR_QUIRK(routineLists, "E033", "0345");
/// Installations whose receipt routine takes the number of payments.
NIVAR_QUIRK(receiptTerm, "1530");
/// Installations whose every routine reads the invoice from the open period's tables.
NIVAR_QUIRK(everyRoutineCurrent, "0478", "0403");
/// Installations that offer the receipt again until the cashier declines.
NIVAR_QUIRK(repeatedReceipt, "0008");
/// Installations that open the cash drawer before a first receipt.
NIVAR_QUIRK(drawerFirst, "0025");
/// Installations that print every new invoice twice.
NIVAR_QUIRK(twoPrints, "1619", "0242", "1621");
/// Installations that print every new invoice twice, as original and copy, on a printer chosen once for both.
NIVAR_QUIRK(originalAndCopy, "0143");
/// Installations that print labelled copies after a save and on reprints.
NIVAR_QUIRK(labelledCopies, "0200");
/// Installations that print by customer and offer a receipt copy.
NIVAR_QUIRK(customerChoice, "0101");

bool standard(const PrintContext& print) {
    return print.request.variant == PrintVariant::Standard;
}

/// The customer's contact row and the values taken from it.
void customerContact(PrintContext& print) {
    const PrintRequest& request = print.request;
    const QString id = request.cidasociad.trimmed();
    // This flag picks the table here and the column names below. Both queries return the same
    // facts under different names, so a change to one needs its partner changed too.
    const bool associate = request.ctipoclien.trimmed() == "A";
    const Row contact =
        associate ? print.session.db
                        .row("select cdireccaso, ctelecelul, ctelefofax, cnombrecom, ccedulasoc from asmaestras"
                             " where cidasociad = :id",
                             {{"id", id}})
                        .value_or(Row())
                  : print.session.db
                        .row("select cdireccion, ctelefono, cfax, cdecliente, cnumcedula, cnomrepres from ccclientes"
                             " where cidcliente = :id",
                             {{"id", id}})
                        .value_or(Row());
    Row& values = print.values;
    values.set("vlcc_cidasociad", id);
    values.set("vlcc_bandera", request.bandera);
    values.set("vlcc_telf", textOf(contact, associate ? "ctelecelul" : "ctelefono"));
    values.set("vlcc_fax", textOf(contact, associate ? "ctelefofax" : "cfax"));
    values.set("vlcc_direcc", textOf(contact, associate ? "cdireccaso" : "cdireccion"));
    values.set("vlcc_cedulasoc", textOf(contact, associate ? "ccedulasoc" : "cnumcedula"));
    values.set("vlcc_nombrepres", associate ? QString() : textOf(contact, "cnomrepres"));
    // Without a code the sale is shown as a cash sale; otherwise the name is followed by the
    // identity number, as in "ANA MORA (101110111)".
    values.set("vlcc_nombyced", id.isEmpty() ? QString("VENTA DE CONTADO")
                                             : textOf(contact, associate ? "cnombrecom" : "cdecliente") + " (" +
                                                   textOf(contact, associate ? "ccedulasoc" : "cnumcedula") + ")");
}

void formValues(PrintContext& print) {
    const PrintRequest& request = print.request;
    Row& values = print.values;
    values.set("vlcc_guia", request.txtguiaobl);
    values.set("vlcc_vend", request.ccodvendor.trimmed());
    values.set("vlcc_via", request.cnotadocum);
    values.set("vlcc_numorden", request.numorden.trimmed());
    // On other variants the currency is not set at all, which differs from setting it blank.
    if (standard(print))
        values.set("vlcc_codmoneda", request.ccodmoneda.trimmed());
    values.set("vlcc_nconsdocum", request.nconsdocum);
    values.set("vlcc_ccodigocaj", request.ccodigocaj);
    values.set("vlcc_ccaja", request.cnombrecaj.trimmed());
    // A label left in the request is ignored unless the variant is the labelled copy.
    values.set("vlcc_copia", request.variant == PrintVariant::LabelledCopy ? request.vlcc_copia : QString());
    values.set("vpbc_marca", QString(" "));
}

void companyValues(PrintContext& print) {
    // The order decides which company is taken when the table holds more than one.
    const Row company = print.session.db.row("select * from gecompania order by ccodiclien").value_or(Row());
    // Each pair is the name that the report reads and the column it comes from. They do not follow
    // one pattern: "lcfax" comes from "cnumerofax".
    const std::vector<std::pair<const char*, const char*>> names{
        {"lcnombrecom", "cnombrecom"}, {"lc_cdetalle", "cdetalle"},   {"lc_ccedulajuridica", "ccedjurid"},
        {"lctelefono1", "ctelefono1"}, {"lctelefono2", "ctelefono2"}, {"lcdireccion", "cdireccion"},
        {"lcemail", "cemail"},         {"lcfax", "cnumerofax"}};
    for (const auto& [name, column] : names)
        print.values.set(name, textOf(company, column));
}

void guaranteeTexts(PrintContext& print) {
    const Row parameters = print.session.db.row("select cgarantia, cmencoprep from faparametr").value_or(Row());
    print.values.set("lc_cgarantia", parameters.optional("cgarantia").text());
    const bool second = standard(print) && print.is(secondGuarantee) &&
                        print.session.catalogue.fnc_existecampotabla("faparametr", "cmencoprep");
    // The flag and the text go together: whenever the flag is false, the second text is set blank.
    print.values.set("prp_garantia2", second);
    print.values.set("lc_cgarantia2", second ? textOf(parameters, "cmencoprep") : QString());
}

/// The receivable line's moratory rate of the first payment line; none without such a line.
std::optional<Decimal> moratoryRate(PrintContext& print) {
    // Zero and none are different answers. An installation without moratory rates gets zero, even
    // when the invoice has no payments; elsewhere a missing invoice or payment gives none.
    if (!print.invoice || print.invoice->payments.empty() || print.is(noMoratoryRate))
        return print.is(noMoratoryRate) ? std::optional<Decimal>(Decimal()) : std::nullopt;
    // The rate belongs to the line of the first payment; later payments are not looked at. A null
    // rate, or no such line, gives none.
    const Value rate = print.session.db.value("select ntasamorep from cclineas where cidlinea = :line",
                                              {{"line", print.invoice->payments.front()["ccodigolin"]}});
    return rate.isNull() ? std::nullopt : std::optional<Decimal>(rate.number());
}

// The balance adds the customer's credits in state "N" to the loans whose line is marked "S". Each
// sum has its own `coalesce`, because in SQL a null on one side would make the whole addition
// null: credits of 1000 and no loans must give 1000. Other installations get no value in place of
// zero.
std::optional<Decimal> balanceOf(PrintContext& print) {
    if (!print.is(customerBalance))
        return std::nullopt;
    return print.session.db
        .value(
            "select coalesce((select sum(nsaldoactu) from cccreditos where cidcliente = :id and cestadoact = 'N'), 0)"
            " + coalesce((select sum(p.nsaldocred) from crprestamo p join crcodlinea l"
            " on l.ccodigolin = p.ccodigolin where p.cidasociad = :id and l.cligafactu = 'S'), 0)",
            {{"id", print.request.cidasociad.trimmed()}})
        .number();
}

// Needs `print.invoice`, which is dereferenced at once. The look-ups that follow are tolerated one
// by one, so a failed address or telephone does not stop the page.
bool printDotMatrix(PrintContext& print) {
    const SavedInvoice& invoice = *print.invoice;
    // A copy, since the page wants the customer's code in "cidasociad" whichever kind of customer
    // it is. The stored header stays as loaded, and the test below reads that one.
    Row header = invoice.header;
    if (header["cidasociad"].isNull())
        header.set("cidasociad", header["cidcliente"]);
    // A blank code counts as no client here, just as a null one does.
    const bool client = !invoice.header.optional("cidcliente").text().trimmed().isEmpty();
    const Value id = client ? invoice.header["cidcliente"] : invoice.header["cidasociad"];
    // A failed look-up is told, and its field prints empty.
    const auto lookUp = [&](const QString& failure, const QString& select, const Value& key) {
        std::optional<Row> found;
        tolerate(print.session, [&] {
            found = print.session.db.orSay({failure, Icon::Stop, "Imprimir"}).row(select, {{"id", key}});
        });
        return found;
    };
    // The associate's query renames its column, so that one name serves for both tables when the
    // page is built. The telephone below does the same.
    const Row address = lookUp("Se produjo una inconsistencia cargando la Dirección del Cliente",
                               client ? "select cdireccion from ccclientes where cidcliente = :id"
                                      : "select cdireccaso as cdireccion from asmaestras where cidasociad = :id",
                               id)
                            .value_or(Row());
    const Row phone = lookUp("Se produjo una inconsistencia cargando el Teléfono del Cliente",
                             client ? "select ctelefono from ccclientes where cidcliente = :id"
                                    : "select cteledomic as ctelefono from asmaestras where cidasociad = :id",
                             id)
                          .value_or(Row());
    std::optional<QString> company;
    if (print.is(companyClientNames)) {
        // For a client without an associate's code, "cidasociad" holds the client's own code by
        // now, copied above, so this search in the clients' table finds it.
        const std::optional<Row> found =
            lookUp("Se produjo una inconsistencia cargando la Descripcion del Cliente",
                   "select cnombempres from ccclientes where cidcliente = :id", header.text("cidasociad").trimmed());
        // The name stays unset, and not blank, when the look-up fails or finds nothing.
        if (found)
            company = found->text("cnombempres");
    }
    // The E002 variant passes no moratory rate and blanks no fields, whatever the installation.
    const QByteArray page =
        dotMatrixPage({.format = print.format,
                       .header = header,
                       .lines = invoice.lines,
                       .payments = invoice.payments,
                       .ntasamorep = print.request.variant == PrintVariant::E002 ? std::nullopt : moratoryRate(print),
                       .formCustomer = print.request.cidasociad,
                       .address = textOf(address, "cdireccion"),
                       .telephone = textOf(phone, "ctelefono"),
                       .clientCompany = company,
                       .companyNames = print.is(companyClientNames),
                       .blankedFields = print.is(companyClientNames) && print.request.variant != PrintVariant::E002,
                       .now = print.session.clock()});
    // E002 asks for the printer without consulting the register's parameter; other variants ask
    // only when that parameter is "S" and otherwise take the printer from `GetPrnName`.
    const bool choose = print.request.variant == PrintVariant::E002 ||
                        met_parametroimpresion(print.session, print.request.ccodigocaj) == "S";
    const QString printer = choose ? choosePrinter(print.session) : GetPrnName(print.session);
    // With no printer nothing is sent, yet the result is true, so `imprimir` goes on to the
    // promissory note. `printOwnReceipt` answers false in the same case.
    if (printer.isEmpty())
        return true;
    refuseIf(!printRaw(print.session, printer, page),
             {"No fue posible imprimir la factura en la impresora " + printer + ".", Icon::Stop});
    return true;
}

// Works out which routine to run, whether it gets the open-period marker and which extra argument
// it takes, then runs it once or, at some installations, as often as the cashier asks.
bool printReceipt(PrintContext& print) {
    Session& session = print.session;
    const PrintRequest& request = print.request;
    // The count is not used. The query only shows that the database answers before a routine is
    // started.
    if (!tolerate(session, [&] { session.db.value("select count(*) from gecompania"); }))
        return false;
    QString routine = print.format.routine();
    ReceiptCall call{.plcc_ccaja = request.cnombrecaj.trimmed(),
                     .plcc_nconsdocum = request.nconsdocum,
                     .plcc_ccodigocaj = request.ccodigocaj,
                     .plcc_usaglobal = request.usaglobal,
                     .plcc_ccodbodega = request.ccodbodega,
                     .tbreimpresion = request.tbreimpresion,
                     .plcc_bandera = request.bandera,
                     .nsaldoactu = balanceOf(print),
                     .vlcc_cidasociad = request.cidasociad.trimmed(),
                     .prp_original = request.prp_original,
                     .prp_nomimpre = request.prp_nomimpre};
    // The routines that read the invoice from the open period's tables, as the marker tells them: their
    // registrations say which prints pass it.
    const receipt::ReceiptRoutine* registered = receipt::findReceiptRoutine(routine);
    // A routine without a registration gets a default marker, so the branches below need no test
    // for null.
    const receipt::OpenPeriodMarker marker = registered ? registered->traits.marker : receipt::OpenPeriodMarker{};
    // `listed` says that the registration itself asks for the marker, and `withMarker` says that
    // the marker is passed. They part only where `everyRoutineCurrent` holds: the marker then goes
    // to an unlisted routine too, but the repeated receipt, the cash drawer and the payment term
    // still depend on `listed`.
    bool listed = false;
    bool withMarker = false;
    if (request.variant == PrintVariant::CustomerChoice) {
        listed = withMarker = marker.byCustomer;
        if (withMarker && marker.copyFlag)
            call.extra = request.vlcc_imprimcopia ? "S" : "N";
    } else if (print.is(routineLists)) {
        // Only the first name counts: "RECA, RECB" runs "RECA". A blank first name falls back to
        // "COMPROBANTE". Both flags stay false on this branch.
        routine = print.format.header.text("ccomproban").split(',').value(0).trimmed();
        if (routine.isEmpty())
            routine = "COMPROBANTE";
    } else if (!print.is(flaggedReceipts)) {
        // Where `flaggedReceipts` holds, this branch is skipped, so neither flag is set and no
        // extra argument is given.
        listed = marker.invoice;
        withMarker = listed || print.is(everyRoutineCurrent);
        if (listed && print.is(receiptTerm))
            call.extra = request.ccplazo;
    }
    call.plcc_raziz = withMarker;
    // The first run keeps the reprint flag of the request; the runs after it are marked as
    // reprints.
    if (listed && request.variant != PrintVariant::CustomerChoice && print.is(repeatedReceipt)) {
        bool printed = runReceipt(session, routine, call);
        call.tbreimpresion = true;
        // The run stands to the left of `&&` so that it happens even after an earlier failure. The
        // other way round, one failure would make each later Yes print nothing. The result is true
        // only if every run succeeded.
        while (session.user.confirm("¿Desea reimprimir el comprobante?"))
            printed = runReceipt(session, routine, call) && printed;
        return printed;
    }
    // The drawer opens only on a first print and only if its routine exists. Its result is not
    // looked at, so a false from it does not hold back the receipt.
    if (listed && !request.tbreimpresion && print.is(drawerFirst) && receiptRoutineExists("PROC_ABRIRCAJA"))
        runReceipt(session, "PROC_ABRIRCAJA", call);
    return runReceipt(session, routine, call);
}

// Sends the E002 receipt as raw bytes to a printer chosen for each print. It dereferences
// `print.invoice`, which `printKinds` has checked for the stored kind "C".
bool printOwnReceipt(PrintContext& print) {
    const QByteArray bytes = e002Receipt(*print.invoice, print.session.values().vpbc_nomempresa,
                                         print.session.workDate(), gethora(print.session));
    const QString printer = choosePrinter(print.session);
    if (printer.isEmpty())
        return false;
    refuseIf(!printRaw(print.session, printer, bytes),
             {"No fue posible imprimir la factura en la impresora " + printer + ".", Icon::Stop});
    return true;
}

/// The associate test of the print by customer.
bool receiptCustomer(const PrintRequest& request) {
    // The test is on the beginning of the code, so "99999990012" is ruled out as well as
    // "9999999".
    return request.ctipoclien.trimmed() == "A" && !request.cidasociad.trimmed().startsWith("9999999");
}

/// Steps 1 to 15: false when the print failed, or when it ends without the promissory note.
bool printKinds(PrintContext& print) {
    Session& session = print.session;
    const PrintRequest& request = print.request;
    const bool e002 = request.variant == PrintVariant::E002;
    // The E002 receipt is built from the invoice itself, so the customer, form and company values
    // are not gathered for it.
    if (!e002) {
        customerContact(print);
        formValues(print);
        companyValues(print);
    }
    print.format = loadPrintFormat(session, request.ccodigocaj, request.usaglobal, request.ccodbodega);
    print.invoice = loadSavedInvoice(session, request.nconsdocum);
    // Kinds "M" and "C" work from the saved invoice, so a missing one is refused here. Other kinds
    // go on without it, and `imprimir` then leaves out the promissory note.
    const QString stored = print.format.cformacons();
    if (stored == "M" || stored == "C")
        refuseIf(!print.invoice, {"No existe la factura que desea imprimir.", Icon::Warning});
    guaranteeTexts(print);
    if (standard(print) && request.prp_observacionproducto) {
        print.values.set("vlcc_cdesautor", receipt::readAuthorisation(session, request.ccodigocaj));
    }
    // The rules run once values, format and invoice are in the context. A false here ends the
    // whole print.
    if (!e002 && !print_rules::beforeKind(print))
        return false;
    if (!e002) {
        // An empty result means that no rule took over and the usual choice follows. A result that
        // is present ends the print, be it true or false.
        if (const std::optional<bool> replaced = print_rules::inPlaceOfKind(print))
            return *replaced;
    }
    // Standard prints and prints by customer use the kind that the format applies; E002 and
    // labelled copies use the stored letter as it is.
    const bool fromLayout =
        request.variant == PrintVariant::Standard || request.variant == PrintVariant::CustomerChoice;
    const QString kind = fromLayout ? print.format.appliedKind() : stored;
    if (request.variant == PrintVariant::CustomerChoice) {
        // This variant can print twice: the dot-matrix page first, then a receipt or the graphical
        // invoice. If the page fails, the second print is not tried.
        if (kind == "M" && !printDotMatrix(print))
            return false;
        if (receiptCustomer(request)) {
            // The earlier check covers only the stored kinds "M" and "C", while this branch
            // reaches the receipt with any kind.
            refuseIf(!print.invoice, {"No existe la factura que desea imprimir.", Icon::Warning});
            return printReceipt(print);
        }
        return print_rules::graphicalKind(print);
    }
    if (kind == "M")
        return printDotMatrix(print);
    if (kind == "C")
        return e002 ? printOwnReceipt(print) : printReceipt(print);
    if (e002) {
        // `graphical` fills the call from the request; these three settings are then fixed for
        // E002, so the request's own reprint and PDF options do not apply.
        GraphicalCall call = print.graphical(print.format.creporte());
        call.pselecimpr = "S";
        call.tbreimpresion = false;
        call.penviopdfs = "N";
        return imp_factura(session, call);
    }
    return print_rules::graphicalKind(print);
}

/// The original and up to two copies, each after its question; a No ends them.
void labelledPrints(Session& session, PrintRequest request, const InvoicePrinter& print) {
    // The request came by value, so the variant and the labels set here do not reach the caller.
    request.variant = PrintVariant::LabelledCopy;
    const std::vector<std::pair<QString, QString>> prints{{"Desea imprimir el Documento Original?", "ORIGINAL"},
                                                          {"Desea imprimir la Copia # 1?", "1"},
                                                          {"Desea imprimir la Copia # 2?", "2"}};
    for (const auto& [question, label] : prints) {
        if (!session.user.confirm(question, label == "ORIGINAL" ? "Mensaje del sistema" : "Reimpresión"))
            return;
        request.vlcc_copia = label;
        // The result is ignored: after a failed original the first copy is still offered.
        print(session, request);
    }
}

/// Whether the print by customer offers a copy of the voucher after the save: to an associate other than the
/// generic one.
bool offersVoucherCopy(const PrintRequest& request) {
    // The whole code must match, whereas `receiptCustomer` tests a prefix, so a change to one test
    // does not carry over to the other.
    return request.ctipoclien.trimmed() == "A" && request.cidasociad.trimmed() != "9999999";
}

} // namespace

// Joins the request's settings with what the context has gathered so far. Values, tables, printer
// choice and number of copies must be set before the call to take part in it.
GraphicalCall PrintContext::graphical(const QString& layout) const {
    return {.pnconsdocum = request.nconsdocum,
            .pform = request.formName,
            .pcreporte = layout,
            .tbreimpresion = request.tbreimpresion,
            .pselecimpr = printerChoice,
            .penviopdfs = request.chkcenvfacpdf ? "S" : "N",
            .vlcc_ccodigocaj = request.ccodigocaj,
            .key = request.key,
            .callerValues = values,
            .callerTables = tables,
            .cfirma = format.header.optional("cfirma").text(),
            .copies = copies};
}

bool imprimir(Session& session, const PrintRequest& request) {
    PrintContext print{.session = session, .request = request};
    bool printed = false;
    // `printed` stays false when the work is cut short by an error, so both ways of failing end
    // here, before the promissory note.
    if (!guarded(session, [&] { printed = printKinds(print); }) || !printed)
        return false;
    return !print.invoice || met_emipagare(session, request, *print.invoice);
}

// The installations are tested in order and the first match decides. The plain second print is
// considered only in the last branch, so it never adds to labelled copies, customer prints or an
// original with its copy.
void printAfterSave(Session& session, PrintRequest request, const InvoicePrinter& print) {
    request.tbreimpresion = false;
    if (session.fnc_eselcliente(labelledCopies)) {
        labelledPrints(session, request, print);
    } else if (session.fnc_eselcliente(customerChoice)) {
        request.variant = PrintVariant::CustomerChoice;
        // The first print goes without the copy flag; after a Yes the same request goes again with
        // it. `printReceipt` turns the flag into "S" or "N" for routines that take one.
        request.vlcc_imprimcopia = false;
        print(session, request);
        if (offersVoucherCopy(request) &&
            session.user.confirm("¿Desea imprimir una copia del comprobante?", "Reimpresion de Comprobante")) {
            request.vlcc_imprimcopia = true;
            print(session, request);
        }
    } else if (session.fnc_eselcliente(originalAndCopy)) {
        // The printer is asked once; a cancelled choice prints neither.
        request.prp_nomimpre = choosePrinter(session);
        if (request.prp_nomimpre.isEmpty())
            return;
        for (const QString mark : {"1", "2"}) {
            // The printer's name stays in the request, so both prints go to the same one and only
            // the mark changes.
            request.prp_original = mark;
            print(session, request);
        }
    } else {
        print(session, request);
        if (session.fnc_eselcliente(twoPrints))
            print(session, request);
    }
}

void reprintInvoice(Session& session, PrintRequest request, const InvoicePrinter& print) {
    // The mark and the printer may be left over from the save of the same request. They are
    // cleared so that a reprint is neither marked as one of a pair nor tied to that printer.
    request.tbreimpresion = true;
    request.prp_original.clear();
    request.prp_nomimpre.clear();
    if (!session.user.confirm("¿Realmente desea imprimir la factura seleccionada?"))
        return;
    if (session.fnc_eselcliente(labelledCopies)) {
        // With several forms of payment the lowest code is taken, as the order makes it the first
        // row.
        request.vlcc_codpago =
            session.db
                .value("select ccodformpa from fapagodocu where nconsdocum = :invoice order by ccodformpa",
                       {{"invoice", request.nconsdocum}})
                .text();
        labelledPrints(session, request, print);
        return;
    }
    // A reprint is a standard print even where new invoices are printed by customer; those
    // installations get a flag in the request in its place.
    request.variant = PrintVariant::Standard;
    if (session.fnc_eselcliente(customerChoice))
        request.prp_imprimefactura = "S";
    print(session, request);
}

} // namespace nivar
