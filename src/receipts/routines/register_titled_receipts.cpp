#include "core/session_core.h"
#include "receipts/frames/register_titled.h"
#include "receipts/registry.h"
#include "receipts/routines/financing.h"

#include "base/picture.h"
#include "core/errors.h"

namespace nivar::receipt {
namespace {

/// Installations whose registers can switch off their electronic-invoice logic.
NIVAR_QUIRK(registerElectronicSwitch, "0294");

/// The three receipts of the family: each row is what one prints differently.
const RegisterTitled kurven{};
const RegisterTitled melgund{.standardElectronic = false,
                             .installationIdentity = true,
                             .workCentre = true,
                             .amount = TitledAmount::MarkedUnitTimesQuantity,
                             .taxNote = true};
const RegisterTitled yub{
    .installationIdentity = true, .workCentre = true, .amount = TitledAmount::Gross, .blankBeforeThanks = true};

bool kurvenReceipt(Session& session, const ReceiptCall& call) {
    return printRegisterTitled(session, call, readTitledJob(session, call, kurven, "Error"), kurven);
}
// Titled by the register, with the kind of sale and the exempt and taxed sums.
NIVAR_RECEIPT("COMPROKURVEN", kurvenReceipt);

/// Whether the register has switched its electronic-invoice logic off; nothing when the read fails, which has been
/// reported.
std::optional<bool> electronicSwitchedOff(Session& session, const ReceiptCall& call) {
    if (!session.fnc_eselcliente(registerElectronicSwitch) ||
        !session.catalogue.fnc_existecampotabla("facajas", "cdesalogic"))
        return false;
    bool off = false;
    if (!tolerate(session, [&] {
            off = session.db
                      .value("select cdesalogic from facajas where ccodigocaj = :register",
                             {{"register", call.plcc_ccodigocaj.trimmed()}})
                      .text()
                      .trimmed() == "S";
        }))
        return std::nullopt;
    return off;
}

bool melgundReceipt(Session& session, const ReceiptCall& call) {
    const std::optional<bool> off = electronicSwitchedOff(session, call);
    if (!off)
        return false;
    TitledJob titled = readTitledJob(session, call, melgund);
    titled.electronicSwitchedOff = *off;
    return printRegisterTitled(session, call, titled, melgund);
}
// Titled by the register, with the work centre, the taxed items marked and the authorisation in pieces.
NIVAR_RECEIPT("COMPROMELGUND", melgundReceipt);

QString pictureOf(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

/// Where the layouts of Yub's receipt differ.
struct TitledLayout {
    QString layout;
    /// The number with its leading zeros, the last payment's form in words, the client's name alone, and no
    /// administrative charges.
    bool kolvimera = false;
    /// The company's details, as read.
    std::optional<Row> details;
};

/// The form of the last payment in words, for the layout that names it.
QString lastFormInWords(const Table& payments) {
    const QString form = payments.empty() ? QString() : payments.back().text("ccodformpa");
    return form == "01"   ? QStringLiteral("Efectivo")
           : form == "03" ? QStringLiteral("Factoreo")
           : form == "98" ? QStringLiteral("Ahorros")
           : form == "99" ? QStringLiteral("Crédito")
                          : QString();
}

/// The invoice's values for the report layout, printed on the receipt printer.
bool printYubLayout(Session& session, const TitledJob& titled, const TitledLayout& style) {
    const StandardJob& job = titled.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    Row values;
    const QString number =
        style.kolvimera ? header.text("cnumdocume").trimmed() : documentNumber(header.text("cnumdocume"));
    values.set("vpb_cnumdocume", number);
    values.set("vpb_efectivo", "");
    values.set("vpb_asiento", "");
    values.set("vpb_cgarantia", "");
    values.set("vlcc_reimpresion",
               job.reprint ? "*****Reimpresión el: " + date(session.workDate()) + "****" : QString());
    values.set("vlcc_cedjurid", job.company.legalId);
    values.set("vlcc_fecha", date(header.date("dfechacrea")));
    values.set("vlcc_factura", number);
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cajero", titled.cashier);
    if (style.details) {
        const Row& details = *style.details;
        values.set("vlcc_cdescripci", pageField(details, "cdescripci"));
        values.set("vlcc_cnumtelefo", pageField(details, "cnumtelefo"));
        values.set("vlcc_cemailcomp", pageField(details, "cemailcomp"));
        values.set("vlcc_descripcion", details.text("cdescripci"));
        values.set("vlcc_cnumerotelf", details.text("cnumtelefo"));
        values.set("vlcc_cdirecorreo", details.text("cemailcomp"));
    }
    values.set("vlcc_detalle", style.kolvimera ? lastFormInWords(invoice.payments) : saleKind(invoice.payments));
    values.set("vlcc_idclien", pageText(titled.identity));
    values.set("vlcc_cliente", style.kolvimera ? pageField(header, "cnombrecli") : clientLine(titled));
    values.set("vlcc_centro", workCentreLine(titled));
    values.set("vlcc_notas", pageField(header, "cnotadocum"));
    documentTotalValues(values, invoice);
    const std::optional<Decimal> charges = style.kolvimera ? std::nullopt : readCharges(session, invoice);
    values.set("vlcc_nmtocargos", charges ? pictured(*charges, "9999,999,999.99") : QString());
    firstAndLaterPayments(values, invoice.payments);
    const Decimal received = invoice.payments.sum("nmontoreci");
    const Decimal change = received - invoice.payments.sum("nmontoapli");
    values.set("vpb_vuelto", pictureOf(change, "999,999.99"));
    const SplitSums sums = splitSums(invoice.lines);
    values.set("vlcngrabada", sums.taxed);
    values.set("vlcnexcenta", sums.exempt);
    values.set("vlcn_subtotal", header.number("nmontoneto"));
    values.set("vlcn_descuento", header.number("nmontodesc"));
    values.set("vlcn_iva", header.number("nmontoimpu"));
    values.set("vlcn_totalfact", header.number("nmontotota"));
    values.set("vlcn_pago", received);
    values.set("vlcn_vuelto", change);
    electronicValues(session, values, header.integer("nconsdocum"), job.registerCode.trimmed());
    printOnReceiptPrinter(session, {.layout = style.layout,
                                    .rows = invoice.lines,
                                    .values = values,
                                    .tables = {{"cur_detpago", invoice.payments}}});
    return true;
}

bool yubReceipt(Session& session, const ReceiptCall& call) {
    const TitledJob titled = readTitledJob(session, call, yub);
    if (titled.job.format.text("creporte").startsWith("REMOTE19"))
        return printYubLayout(session, titled, {.layout = "REMOTE19"});
    return printRegisterTitled(session, call, titled, yub);
}
// Titled by the register with the work centre, or through its report layout on the receipt printer.
NIVAR_RECEIPT("COMPROYUB", yubReceipt);

bool holvikReceipt(Session& session, const ReceiptCall& call) {
    const TitledJob titled = readTitledJob(session, call, yub);
    const QString layout = titled.job.format.text("creporte");
    if (layout.startsWith("REMOTE27.FRX") || layout == "REMOTE27")
        return printYubLayout(session, titled, {.layout = "REMOTE27"});
    return printRegisterTitled(session, call, titled, yub);
}
// The same receipt, or through the layout "REMOTE27".
NIVAR_RECEIPT("COMPROHOLVIK", holvikReceipt);

/// Yub's receipt without the installations' own identities.
const RegisterTitled kolvimera{.workCentre = true, .amount = TitledAmount::Gross, .blankBeforeThanks = true};

bool kolvimeraReceipt(Session& session, const ReceiptCall& call) {
    // The company's details come first: a failed read stops the receipt before its format is read.
    const std::optional<Row> details =
        session.db.orSay({"{error}", Icon::Stop})
            .row("select cdescripci, cnumtelefo, cemailcomp from fadetacomp limit 1", {});
    const TitledJob titled = readTitledJob(session, call, kolvimera);
    if (titled.job.format.text("creporte").startsWith("REMOTE28.FRX") ||
        titled.job.format.text("creporte") == "REMOTE28")
        return printYubLayout(session, titled,
                              {.layout = "REMOTE28", .kolvimera = true, .details = details.value_or(Row{})});
    return printRegisterTitled(session, call, titled, kolvimera);
}
// The same receipt for every installation, or through the layout "REMOTE28" with the company's details and the
// last payment's form in words.
NIVAR_RECEIPT("COMPROBANTEKOLVIMERA", kolvimeraReceipt);

} // namespace
} // namespace nivar::receipt
