#include "base/picture.h"
#include "core/cash_rounding.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "core/session.h"
#include "core/system_devices.h"
#include "output/text_pieces.h"
#include "receipts/routines.h"
#include "receipts/routines/restaurant_frame.h"

#include <cstring>

namespace nivar::receipt {
namespace {

/// Installations whose standard restaurant voucher prints the client's name in place of the client's type, and the
/// electronic number of the bill's own document type.
NIVAR_QUIRK(clientNameVouchers, "0044");
/// Installations whose restaurant vouchers print the client's name under the ticket line and the client's id over
/// the signature.
NIVAR_QUIRK(clientIdVouchers, "0419");
/// Installations that print the client's name under the ticket line of the tax-included voucher too.
NIVAR_QUIRK(clientLineVouchers, "0419", "0443");
/// Installations whose electronic restaurant vouchers print the electronic consecutive in place of the ticket line.
NIVAR_QUIRK(consecutiveVouchers, "0200");
/// Installations whose standard restaurant voucher prints the layout "COMSODREMO" when its format names it.
NIVAR_QUIRK(layoutVouchers, "0013");
/// Installations whose vouchers with their own layout print the bill's observations.
NIVAR_QUIRK(observationVouchers, "0032");

const QString dashes = rule(40);
const QString signatureLine = QStringLiteral("Firma: __________________________");
const QString thanks = QStringLiteral("         Gracias por su visita");
const QString provisionalNote = QStringLiteral("(*)Comprobante provisional Sin Internet");

// The shapes of the standard voucher's lines.

/// The quantity in "99999.99", the description in 20 and the line's total in "999,999.99".
QString lineRow(const Row& line, const QString& description) {
    return pictured(line.number("ncantidad"), "99999.99") + " " + padded(description, 20) + " " +
           pictured(line.number("npreciotot"), "999,999.99");
}
void lineRows(Tape& tape, const Soda& soda, bool markTaxed = false) {
    for (const Row& line : soda.bill.lines) {
        const QString description = field(line, "cdeproduct");
        tape.line(lineRow(line, markTaxed && line.number("nmtoimpues") > Decimal() ? "* " + description : description));
    }
}
/// The label right-aligned in 24 and the amount in "9999,999,999.99".
void totalRow(Tape& tape, const QString& label, Decimal amount) {
    tape.line(rightIn(label, 24) + amount15(amount));
}
/// "CAMBIO" with the change, where above zero.
void changeRow(Tape& tape, const Soda& soda) {
    if (soda.change() > Decimal())
        totalRow(tape, "CAMBIO    :", soda.change());
}
/// The standard totals: the subtotal where shown, then the subsidy, the service and the tax where above zero, and the
/// total.
void standardTotals(Tape& tape, const Soda& soda, const QString& taxLabel = "I.V.A.:", bool subtotal = true,
                    const QString& totalLabel = "TOTAL     :") {
    if (subtotal)
        totalRow(tape, "SUBTOTAL  :", soda.subtotal());
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION:", soda.subsidy());
    if (soda.service() > Decimal())
        totalRow(tape, "IMP.SERVIC:", soda.service());
    if (soda.tax() > Decimal())
        totalRow(tape, taxLabel, soda.tax());
    totalRow(tape, totalLabel, soda.total());
}
/// A row of what was received per payment, then the change where above zero.
void paymentTotals(Tape& tape, const Soda& soda, const QString& label = "PAGO      :") {
    for (const Row& payment : soda.bill.payments)
        totalRow(tape, label, payment.number("nmontoreci"));
    changeRow(tape, soda);
}
/// The payment's short name in 25 and what was received.
void paymentRow(Tape& tape, const Row& payment) {
    tape.line(padded(field(payment, "cdetacorto").left(19).trimmed(), 25) + amount15(payment.number("nmontoreci")));
}
/// The label padded to 26 and the amount, not cut.
void savingsRow(Tape& tape, const QString& label, Decimal amount) {
    tape.line(padded(label, 26) + amount15(amount));
}
void ticketLine(Tape& tape, const Soda& soda) {
    textLine(tape, "TIQUETE CAJA: " + soda.ticket() + " " + field(soda.first(), "cdetacorto").left(15));
}
void collectionLine(Tape& tape, const Soda& soda) {
    tape.line("COD. COBRO:" + soda.associate() + " " + soda.client());
}
void heading(Tape& tape, const QString& text = "CANTIDAD PRODUCTO                 PRECIO") {
    tape.line(text);
}
/// "INTERNO" or "PUBLICO", or the words given.
QString clientType(const Soda& soda, const QString& internal = "INTERNO") {
    return soda.internal() ? internal : QStringLiteral("PUBLICO");
}
void banner(Tape& tape, const Soda& soda) {
    if (soda.voided)
        tape.line(voidedBanner);
}
void pages(Tape& tape, const QString& text, const QString& mode, const QString& before = {}) {
    for (const QString& piece : fnc_cadenatrozos(text, 40, mode))
        tape.line(before + piece);
}
/// An empty line, then the resolution of an electronic bill or the provisional note of one in contingency.
void electronicFooter(Tape& tape, const Soda& soda) {
    if (!soda.electronic.accepted)
        return;
    tape.line();
    if (soda.electronic.contingency == "N")
        resolution2016Lines(tape);
    else
        tape.line(provisionalNote);
}
/// "Factura electrónica No:" and the key in two lines of 40, then an empty line.
void keyLines(Tape& tape, const QString& key) {
    tape.line(QStringLiteral("Factura electrónica No:"));
    tape.line(key.left(40));
    tape.line(key.mid(40));
    tape.line();
}

// The standard voucher and those told by its items.

/// The items of the standard voucher in which the routines that follow it differ.
struct StandardItems {
    enum class DateLine {
        DateAndPhone,
        DateTimeAndPhone,
        WorkstationTimeAndPhone,
        DateAlone
    } date = DateLine::DateAndPhone;
    /// After the date: "Cliente:", the associate and the client.
    bool clientAfterDate = false;
    bool reprintLine = true;
    bool thanksAndPayment = true;
    /// The ticket line gives way to the electronic consecutive where an installation says so.
    bool ticketByInstallation = true;
    bool clientUnderTicket = true;
    bool electronicBlock = true;
    enum class Collection { WhenSubsidised, Always, Never } collection = Collection::WhenSubsidised;
    bool heading = true;
    bool subtotal = true;
    QString totalLabel = "TOTAL     :";
    QString paymentLabel = "PAGO      :";
    enum class Closing { ByInstallation, AssociateAndType, Type, ClientName } closing = Closing::ByInstallation;
    bool cashier = true;
    enum class Signature { ByInstallation, WithoutId, None, ThreeLines } signature = Signature::ByInstallation;
    /// The two empty lines after the signature.
    bool closingLines = true;
    /// The resolution of an electronic bill, or the note of one in contingency.
    bool footer = true;
};

void electronicBlock(Tape& tape, Soda& soda) {
    const BillElectronic& electronic = soda.electronic;
    const QString& key = electronic.key;
    if (soda.session.fnc_eselcliente(consecutiveVouchers)) {
        tape.line(QStringLiteral("Factura electrónica #:"));
        tape.line(electronic.consecutive().left(20));
        tape.line(QStringLiteral("Clave numérica:"));
        tape.line(key.left(40));
        tape.line(key.mid(40));
        textLine(tape, "Consecutivo Bexla:" + soda.ticket() + " " + field(soda.first(), "cdetacorto").left(15));
        return;
    }
    if (!soda.session.fnc_eselcliente(clientNameVouchers))
        return keyLines(tape, key);
    QString caption, number;
    if (soda.session.catalogue.fnc_existecampotabla("fadocument", "ctiquefact")) {
        QString kind = key.mid(29, 2);
        number = key.mid(21, 20);
        try {
            const Row stored = soda.session.db
                                   .row("select ctiquefact, substr(cclavenume, 22, 20) as cnumero from fafactsoda"
                                        " where nconsfactu = :bill and ccodigocaj = :register union"
                                        " select ctiquefact, substr(cclavenume, 22, 20) from fahfacsoda"
                                        " where nconsfactu = :bill and ccodigocaj = :register order by 1",
                                        {{"bill", soda.call.plcc_nconsdocum}, {"register", soda.call.plcc_ccaja}})
                                   .value_or(Row());
            if (!stored.text("ctiquefact").trimmed().isEmpty())
                kind = stored.text("ctiquefact").trimmed();
            if (!stored.text("cnumero").trimmed().isEmpty())
                number = plain(stored.text("cnumero"));
        } catch (const DbError&) {
        }
        caption = kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    }
    tape.line(caption);
    tape.line(caption.isEmpty() ? QString() : number);
    tape.line(caption.isEmpty() ? QString() : QStringLiteral("Clave numérica:"));
    tape.line(key.left(40));
    tape.line(key.mid(40));
    tape.line();
}

void signatureBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature) {
    using Signature = StandardItems::Signature;
    if (signature == Signature::None || soda.first().text("ccodformpa").trimmed() != "99")
        return;
    if (signature == Signature::ThreeLines) {
        tape.emptyLines(3);
    } else {
        tape.emptyLines(2);
        if (signature == Signature::ByInstallation && soda.session.fnc_eselcliente(clientIdVouchers))
            textLine(tape, "ID Cliente: " + soda.associate());
        tape.line("Nombre: " + soda.client());
        tape.line();
    }
    tape.line(signatureLine);
    tape.line();
}

void standardLines(Tape& tape, Soda& soda, const StandardItems& items) {
    using Items = StandardItems;
    Session& session = soda.session;
    const bool electronic = soda.electronic.accepted;
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    const QString phone = " Tel. " + soda.company.phone.trimmed();
    switch (items.date) {
    case Items::DateLine::DateAndPhone:
        textLine(tape, soda.billDate() + phone);
        break;
    case Items::DateLine::DateTimeAndPhone:
        textLine(tape, soda.billDateTime() + phone);
        break;
    case Items::DateLine::WorkstationTimeAndPhone:
        textLine(tape, soda.billDate() + " " + QTime::currentTime().toString("hh:mm:ss") + phone);
        break;
    case Items::DateLine::DateAlone:
        textLine(tape, soda.billDate());
        break;
    }
    if (items.clientAfterDate)
        textLine(tape, "Cliente:" + soda.associate() + " " + soda.client());
    if (items.reprintLine && soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(session.workDate()));
    if (items.thanksAndPayment) {
        tape.line(QString(9, ' ') + "Gracias por su visita");
        tape.line(padded(soda.firstName(), 25) + amount15(soda.first().number("nmontoreci")));
    }
    if (!items.ticketByInstallation || !(session.fnc_eselcliente(consecutiveVouchers) && electronic))
        ticketLine(tape, soda);
    if (items.clientUnderTicket && session.fnc_eselcliente(clientIdVouchers))
        textLine(tape, "CLIENTE: " + soda.client().left(30));
    if (items.electronicBlock && electronic)
        electronicBlock(tape, soda);
    if (items.collection == Items::Collection::Always ||
        (items.collection == Items::Collection::WhenSubsidised && soda.subsidy() > Decimal()))
        collectionLine(tape, soda);
    if (items.heading)
        heading(tape);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    standardTotals(tape, soda, "I.V.A.:", items.subtotal, items.totalLabel);
    paymentTotals(tape, soda, items.paymentLabel);
    tape.line();
    switch (items.closing) {
    case Items::Closing::ByInstallation:
        textLine(tape, session.fnc_eselcliente(clientNameVouchers) ? "Cliente: " + soda.client()
                                                                   : "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::AssociateAndType:
        textLine(tape, "Cliente: " + soda.associate());
        textLine(tape, "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::Type:
        textLine(tape, "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::ClientName:
        textLine(tape, "Cliente: " + soda.client());
        break;
    }
    if (items.cashier)
        textLine(tape, "CAJERO: " + plain(session.vpbc_nomusuario));
    banner(tape, soda);
    signatureBlock(tape, soda, items.signature);
    if (items.closingLines)
        tape.emptyLines(2);
    if (!items.footer)
        return;
    if (electronic) {
        tape.line();
        resolution2016Lines(tape);
    } else if (soda.electronic.contingency == "S") {
        tape.line(provisionalNote);
    }
}

// The routines that follow the standard voucher's items.

void comprosodaLines(Tape& tape, Soda& soda) {
    standardLines(tape, soda, {});
}
void comprosoda3Lines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.date = Items::DateLine::DateTimeAndPhone,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .closing = Items::Closing::AssociateAndType,
                   .signature = Items::Signature::WithoutId,
                   .footer = false});
}
void rilpondLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.date = Items::DateLine::WorkstationTimeAndPhone,
                   .ticketByInstallation = false,
                   .electronicBlock = false,
                   .collection = Items::Collection::Always,
                   .signature = Items::Signature::None,
                   .footer = false});
}
void drovintLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.clientAfterDate = true,
                   .reprintLine = false,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .collection = Items::Collection::Never,
                   .closing = Items::Closing::Type,
                   .signature = Items::Signature::None,
                   .closingLines = false,
                   .footer = false});
}
void frudelLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.date = Items::DateLine::DateAlone,
                   .reprintLine = false,
                   .thanksAndPayment = false,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .heading = false,
                   .subtotal = false,
                   .totalLabel = "TOTAL      :",
                   .paymentLabel = "PAGO       :",
                   .closing = Items::Closing::ClientName,
                   .cashier = false,
                   .signature = Items::Signature::ThreeLines,
                   .footer = false});
}

/// The layout's report over the bill's lines and payments, with the values of the reads that every restaurant layout
/// receives: the header's columns, the company, the register, the warranty and the electronic document.
Report billReport(Soda& soda, const QString& layout) {
    Report report{.layout = layout, .rows = soda.bill.lines, .tables = {{"cur_detpago", soda.bill.payments}}};
    Row& values = report.values;
    for (const QString& column : soda.header().columns())
        values.set(column, soda.header()[column]);
    values.set("vlcc_ccedulajuridica", soda.company.legalId);
    values.set("vlcc_ctelefono", soda.company.phone.trimmed());
    values.set("vlcc_ccaja", field(soda.header(), "cnombrecaj"));
    values.set("vlcc_cgarantia", readWarranty(soda.session));
    values.set("vlcc_clavenume", soda.electronic.key);
    values.set("vlcc_contigencia", soda.electronic.contingency);
    values.set("vpbc_nomempresa", soda.session.values().vpbc_nomempresa);
    values.set("vlcc_tiquete", soda.ticket());
    return report;
}

// The standard voucher's layout, at the installation that prints one.

bool comsodremo(Soda& soda) {
    if (soda.format->header.text("creporte").trimmed() != "COMSODREMO.FRX" ||
        !soda.session.fnc_eselcliente(layoutVouchers))
        return false;
    Report report = billReport(soda, "COMSODREMO");
    Row& values = report.values;
    const Row first = soda.first();
    values.set("vlcc_detapago", soda.firstName() + amount15(first.number("nmontoreci")));
    values.set("vlcn_total", soda.total());
    values.set("vlcc_tipodocume", "TIQUETE CAJA: " + soda.ticket() + "   " + field(first, "cdetacorto"));
    values.set("vlcn_vuelto", soda.change());
    values.set("vlcn_pago", soda.bill.payments.empty() ? Decimal() : soda.bill.payments.back().number("nmontoreci"));
    values.set("vlcc_formapago", first.text("ccodformpa").trimmed());
    values.set("vlcd_fechacrea", date(soda.session.workDate()));
    values.set("vlcc_consecthacienda", soda.electronic.consecutive());
    values.set("vlcl_factelect", soda.electronic.accepted);
    printOnReceiptPrinter(soda.session, std::move(report));
    return true;
}

// The variants of 25.102's shape: condensed, with four decimals and the loans' instalments.

void soda2Lines(Tape& tape, Soda& soda, bool haskerl) {
    Session& session = soda.session;
    banner(tape, soda);
    tape.commandLine(condensed, centredIn(session.values().vpbc_nomempresa.toUpper(), 36, 40));
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    if (haskerl) {
        textLine(tape, soda.billDateTime());
        textLine(tape, " Tel. " + soda.company.phone.trimmed());
    } else {
        textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    }
    textLine(tape, "Factura: " + soda.ticket());
    textLine(tape, "Caja   : " + field(soda.header(), "ccodigocaj"));
    textLine(tape, "Cliente: " + soda.client());
    textLine(tape, "ID Clte: " + soda.associate());
    tape.line(QStringLiteral("Artículo               Q        Precio  "));
    tape.line(dashes);
    for (const Row& line : soda.bill.lines)
        tape.line(padded(field(line, "cdeproduct").left(16).trimmed(), 16) +
                  rightIn(quantity(line.number("ncantidad")), 10) + amount13(line.number("npreciotot")));
    tape.line(dashes);
    tape.line(padded(QStringLiteral("Total Artículos"), 16) + rightIn(quantity(soda.bill.lines.sum("ncantidad")), 10));
    tape.line();
    tape.line(padded("Imp. Servicio  ", 25) + amount15(soda.service()));
    tape.line(padded("Subtotal   ", 25) + amount15(soda.subtotal()));
    tape.line(padded("I.V.A. ", 24) + "-" + amount15(soda.tax()));
    tape.line();
    tape.line(padded("**TOTAL", 25) + amount15(soda.subtotal()));
    tape.line();
    for (const Row& payment : soda.bill.payments) {
        paymentRow(tape, payment);
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        tape.line("  " + field(payment, "cdocumento") + " Cuota " + amount15(instalment).trimmed());
        if (haskerl)
            tape.line("  Financ. " + amount18(instalment * payment.number("nnumcuotas")).trimmed());
    }
    // What was received less what was applied over every payment: the first payment alone says nothing of a bill
    // paid in parts.
    const Decimal change = soda.change();
    if (change > Decimal())
        tape.line(padded("**CAMBIO    :", 24) + amount15(change));
    if (haskerl) {
        const BillAmounts amounts = amountsOf(session, soda.bill);
        tape.line(QStringLiteral("  Pl. Tránsito: ") + amount18(amounts.inTransit).trimmed());
        tape.line("  Fin. Real: " + amount18(amounts.financed).trimmed());
        tape.line(padded("**VUELTO**", 25) + amount15(change));
        tape.line();
        tape.line(QStringLiteral("Observaciones:"));
        pages(tape, field(soda.header(), "cobservaci"), "J", " ");
        tape.emptyLines(2);
        if (soda.format->signs())
            tape.line(QStringLiteral("  Firma: ______________"));
        return;
    }
    if (soda.format->signs()) {
        tape.line("  ");
        tape.line("  ");
        tape.line(QStringLiteral("  Firma: ______________"));
    }
    tape.line("  ");
    tape.line(QString(20, ' ') + "*");
}
void comprosoda2Lines(Tape& tape, Soda& soda) {
    soda2Lines(tape, soda, false);
}
void haskerlLines(Tape& tape, Soda& soda) {
    soda2Lines(tape, soda, true);
}

/// The mailed or printed layout of an electronic bill, at the installations that have it.
bool sodaumbrek(Soda& soda) {
    Session& session = soda.session;
    if (!session.values().vpbc_cutilfactuelec)
        return false;
    Report report = billReport(soda, "sodaumbrek");
    Row& values = report.values;
    const BillElectronic& electronic = soda.electronic;
    QString caption;
    if (electronic.accepted && session.catalogue.fnc_existecampotabla("fafactsoda", "ctiquefact")) {
        values.set("vlcc_facthacien", electronic.consecutive());
        caption = electronic.kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    } else {
        values.set("vlcc_facthacien", QString());
    }
    if (electronic.contingency == "S" && electronic.key.isEmpty())
        caption = "(*)Comprobante provisional ";
    values.set("vlcc_ctiquefact", caption);
    values.set("vlcc_cliente", "Cliente: " + soda.client());
    values.set("vlcn_cantidad", soda.bill.lines.sum("ncantidad"));
    const Row parameters = session.db.orSay({"{error}", Icon::Stop})
                               .row("select cdecimales, credoprecu from inparametr", {})
                               .value_or(Row());
    values.set("vlcc_nimpservic", amount15(soda.service()));
    values.set("vlcc_nsubtotalf", amount15(soda.subtotal()));
    values.set("vlcc_nimpventas", amount15(soda.tax()));
    // The total leaves the subsidy in.
    const BillAmounts amounts = amountsOf(session, soda.bill);
    values.set("vlcn_total", amounts.total);
    // The change is what was received less what was applied over every payment, not the first payment less the
    // total, which says nothing of a bill paid in parts.
    values.set("vlcn_vuelto", amounts.change);
    values.set("vlcn_finreal", amounts.financed);
    values.set("vlcc_cdocumento", amounts.loan);
    values.set("ntottrans", amounts.inTransit);
    QString folder = session.db.value("select crutaimpre from geparamgen order by crutaimpre", {}).text().trimmed();
    values.set("vlc_direccionr", folder);
    int lines = soda.bill.lines.size() + 9 + 7;
    for (const Row& payment : soda.bill.payments)
        lines += payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull() ? 3 : 1;
    values.set("vlcn_totlines", lines);
    values.set("vlcc_cidasociad", soda.associate());
    values.set("vlcc_observacion", field(soda.header(), "cobservaci"));
    values.set("vlcc_cdecimales", parameters.text("cdecimales").trimmed());
    values.set("vlcc_credoprecu", parameters.text("credoprecu").trimmed());
    if (soda.call.plcc_enviacorreo) {
        if (folder.isEmpty())
            folder = outputFolder(session.settings);
        mailAsPdf(session, std::move(report), folder, soda.associate(), soda.ticket(), soda.call.curnoenvia);
        return true;
    }
    if (session.values().vpbc_impresora.trimmed().isEmpty()) {
        const QString printer = choosePrinter(session);
        if (printer.isEmpty())
            return true;
        session.devices->currentPrinter = printer;
        printReport(session, std::move(report));
        return true;
    }
    printOnReceiptPrinter(session, std::move(report));
    return true;
}

/// The layout "SODAREMOT6" of an electronic bill, when the format names it.
bool sodaremot6(Soda& soda) {
    Session& session = soda.session;
    if (!soda.format->header.text("creporte").trimmed().startsWith("SODAREMOT6.FRX") ||
        !session.values().vpbc_cutilfactuelec)
        return false;
    soda.electronic = billElectronic(session, soda.call, {.voidedKeys = BillElectronicRule::VoidedKeys::Always});
    const BillElectronic& electronic = soda.electronic;
    Report report = billReport(soda, "SODAREMOT6");
    Row& values = report.values;
    values.set("vlcc_leyenda",
               fnc_cadenatrozos(electronic.accepted ? QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 "
                                                                     "del 07 de octubre 2016")
                                                    : provisionalNote,
                                40, "J")
                   .join(""));
    QString caption, kind, number, label;
    if (electronic.accepted && session.catalogue.fnc_existecampotabla("fadocument", "ctiquefact")) {
        label = "Clave numérica:";
        kind = electronic.kind.isEmpty() ? electronic.key.mid(29, 2) : electronic.kind;
        number = electronic.consecutive();
        caption = kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    }
    values.set("vlcc_cdetaclave", label);
    values.set("vlcc_ctiquefact", kind);
    values.set("vlcc_cnumfacele", number);
    values.set("vlcc_cdetfacele", caption);
    const Row first = soda.first();
    values.set("vlcc_formpag2", field(first, "cdetacorto"));
    values.set("vlcc_formapago", amount15(first.number("nmontoreci")));
    values.set("vlcn_recibido", first.number("nmontoreci"));
    values.set("vlcc_ccodforma", first.text("ccodformpa").trimmed());
    values.set("vlcn_vuelto", soda.change());
    values.set("vlcn_total", soda.total());
    values.set("vlcl_factelect", electronic.accepted);
    values.set("vlcc_cliente", "Cliente: " + soda.client());
    values.set("vlcn_cantidad", soda.bill.lines.sum("ncantidad"));
    // The layout that the standard restaurant receipt shares shows the credit too.
    const BillAmounts amounts = amountsOf(session, soda.bill);
    values.set("vlcc_cdocumento", amounts.loan);
    values.set("vlcn_finreal", amounts.financed);
    printOnReceiptPrinter(session, std::move(report));
    return true;
}

// The vouchers of a single installation, each in its own shape.

void pekmurLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    tape.commandLine(QByteArray("\x1bp0t1"));
    tape.commandLine(session.workDate().day() % 2 ? QByteArray("\x1br1") : QByteArray("\x1br0"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.line();
    textLine(tape, ownText(session, "restaurant_name"));
    textLine(tape, QString(19, ' ') + ownText(session, "association_short_name"));
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    tape.line(thanks);
    paymentRow(tape, soda.first());
    ticketLine(tape, soda);
    if (soda.subsidy() > Decimal() || soda.first().text("ccodformpa").trimmed() != "01")
        collectionLine(tape, soda);
    heading(tape);
    tape.line(dashes);
    lineRows(tape, soda, true);
    tape.line(dashes);
    totalRow(tape, "SUBTOTAL  :", soda.subtotal());
    totalRow(tape, QString(soda.tax() > Decimal() ? "*" : "") + "I.V       :", soda.tax());
    totalRow(tape, "SUBVENCION:", soda.subsidy());
    totalRow(tape, "TOTAL     :", soda.subtotal() + soda.tax() - soda.subsidy());
    paymentTotals(tape, soda);
    tape.line();
    textLine(tape, "Tipo Cliente: " + clientType(soda, "FUNCIONARIO"));
    textLine(tape, "CAJERO: " + plain(session.vpbc_nomusuario));
    banner(tape, soda);
}

void kurvenLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    banner(tape, soda);
    tape.line(centredIn(field(soda.header(), "cnombrecaj").toUpper(), 36, 40));
    textLine(tape, "Cedula juridica: " + soda.company.legalId);
    textLine(tape, "Direccion: " + plain(soda.company.address));
    textLine(tape, "Telefono:" + soda.company.phone.trimmed());
    textLine(tape, "Cajero:" + field(soda.header(), "cnomusuari"));
    textLine(tape, "FACTURA " + saleKind(soda) + " No." + QString::number(soda.header().integer("nconsfactu")));
    textLine(tape, "Fecha : " + soda.billDate());
    textLine(tape, "Hora  : " + gethora(session));
    tape.line();
    const QString client = soda.client();
    textLine(tape, "CLIENTE: " + (client.startsWith("VENTA DE CONTADO") ? QStringLiteral("VENTA DE CONTADO")
                                                                        : "SOCIO: " + soda.associate() + " " + client));
    tape.line();
    tape.line(dashes);
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lin"));
    tape.line(dashes);
    Decimal exempt, taxed;
    for (const Row& line : soda.bill.lines) {
        const Decimal gross = line.number("npreciouni") * line.number("ncantidad");
        (line.number("nmtoimpues") > Decimal() ? taxed : exempt) += gross;
        tape.line(rightIn(fixedWidth(line.number("ncantidad"), 18, 2).trimmed().left(5), 5) + " " +
                  padded(field(line, "cdeproduct").left(14).trimmed(), 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " + amount13(line.number("npreciotot")));
    }
    tape.line(QStringLiteral("          *** ULTIMA LINEA ***"));
    tape.line(dashes);
    const auto total = [&](const QString& label, Decimal amount) {
        amountLine(tape, QString(10, ' ') + label, amount);
    };
    total("Total Exento", exempt);
    total("Total grabado", taxed);
    total("Sub Total", exempt + taxed);
    total("Total Descuen", soda.subsidy());
    total("I.V.A.", soda.tax());
    total("Total factura", soda.subtotal());
    total("Pago", soda.bill.payments.sum("nmontoreci"));
    total("Vuelto", soda.change());
    tape.line(" ");
    tape.line(" Recibe Conforme: _____________________ ");
    tape.blankLines(2);
    tape.line(QStringLiteral("     ¡¡¡ GRACIAS POR SU COMPRA !!!"));
    tape.line(QStringLiteral("         Le Esperamos Pronto..."));
    tape.emptyLines(2);
}

void wukLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row associate = session.db.orSay({"{error}", Icon::Stop, "Error"})
                              .row("select a.cnombrecom, d.cnombdepto from asmaestras a join asdepartam d"
                                   " on d.cinstdepto = a.cinstdepto where a.cidasociad = :associate"
                                   " order by a.cidasociad",
                                   {{"associate", soda.header().text("cidasociad")}})
                              .value_or(Row());
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, QStringLiteral("Número de Factura: ") + soda.ticket());
    textLine(tape, "Fecha de Emision: " + soda.billDateTime());
    const QString name = field(associate, "cnombrecom");
    if (!name.isEmpty()) {
        textLine(tape, "Cliente: " + name + " (" + soda.associate() + ")");
        textLine(tape, "Departamento: " + field(associate, "cnombdepto"));
    }
    tape.line(QStringLiteral("CANTIDAD DESCRIPCION       PRECIO"));
    tape.line(dashes);
    lineRows(tape, soda, true);
    tape.line(dashes);
    standardTotals(tape, soda);
    paymentTotals(tape, soda);
    tape.emptyLines(2);
    tape.line("Condiciones de Pago: " + soda.firstName() + " " +
              pictured(soda.first().number("nmontoreci"), "999,999.99"));
    tape.line();
    tape.line(QStringLiteral("Observaciones"));
    tape.line();
    tape.line(QStringLiteral("RECIBIDO CONFORME"));
    textLine(tape, "Cliente: " + soda.client());
    tape.line(QString(40, '_'));
    tape.line(QStringLiteral("NOMBRE"));
    tape.command("\t\t");
    tape.text(QStringLiteral("CEDULA"));
    tape.command("\t");
    tape.text(QStringLiteral("FIRMA"));
    tape.line();
    tape.line(QStringLiteral("Nota: No se aceptara ningun reclamo "));
    tape.line(QStringLiteral("despues de haberse entregado"));
    tape.line(QStringLiteral("la mercaderia. Toda mercaderia viaja "));
    tape.line(QStringLiteral("por cuenta y riesgo del comprador."));
    banner(tape, soda);
    tape.emptyLines(2);
}

// The second series, which shares the standard's first lines and its closing block.

void seriesHeader(Tape& tape, const Soda& soda) {
    textLine(tape, soda.session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    if (soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(soda.session.workDate()));
    tape.line(thanks);
}
void closingLine(Tape& tape, const Soda& soda) {
    textLine(tape, soda.session.fnc_eselcliente(clientNameVouchers) ? "Cliente: " + soda.client()
                                                                    : "Tipo Cliente: " + clientType(soda));
    textLine(tape, "CAJERO: " + plain(soda.session.vpbc_nomusuario));
}
void closingBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature) {
    tape.line();
    closingLine(tape, soda);
    banner(tape, soda);
    signatureBlock(tape, soda, signature);
    tape.emptyLines(2);
}

void gulmideLines(Tape& tape, Soda& soda) {
    seriesHeader(tape, soda);
    ticketLine(tape, soda);
    if (soda.subsidy() > Decimal())
        collectionLine(tape, soda);
    heading(tape);
    textLine(tape, "Cliente: " + soda.client());
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "SUBTOTAL     :", soda.subtotal());
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION   :", soda.subsidy());
    if (soda.service() > Decimal())
        totalRow(tape, "IMP.SERVIC   :", soda.service());
    if (soda.tax() > Decimal())
        totalRow(tape, "I.V.A.       :", soda.tax());
    totalRow(tape, "TOTAL        :", roundedByInventory(soda.session, soda.total()));
    for (const Row& payment : soda.bill.payments)
        totalRow(tape, field(payment, "cdetacorto").left(10) + ":", payment.number("nmontoreci"));
    if (soda.change() > Decimal()) {
        const bool subsidyOnly = soda.bill.payments.size() == 1 && soda.first().text("ccodformpa").trimmed() == "90";
        totalRow(tape, subsidyOnly ? "DIF. SUBSIDIO:" : "CAMBIO       :", soda.change());
    }
    closingBlock(tape, soda, StandardItems::Signature::WithoutId);
}

void fintroLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    seriesHeader(tape, soda);
    if (soda.first().text("ccodformpa").trimmed() != "96")
        paymentRow(tape, soda.first());
    ticketLine(tape, soda);
    if (soda.subsidy() > Decimal())
        collectionLine(tape, soda);
    heading(tape);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    standardTotals(tape, soda, "I.V.A.    :");
    // The balance before the sale is the one that the sale stored; a bill without it shows today's balance, which
    // already holds the prepayment.
    const Decimal stored = soda.header().number("nmontoahor");
    for (const Row& payment : soda.bill.payments) {
        const Decimal prepaid = payment.number("nmontoreci");
        totalRow(tape, "PAGO      :", prepaid);
        if (payment.text("ccodformpa").trimmed() != "96")
            continue;
        tape.line(dashes);
        savingsRow(tape, "Prepago con Ahorro", prepaid);
        const Decimal balance = session.db.orSay({"{error}", Icon::Stop})
                                    .value("select d.nmtoprinci from dededucaso d join faparasoda p"
                                           " on p.ccoddeducc = d.ccoddeducc where d.cidasociad = :associate"
                                           " order by d.ccoddeducc",
                                           {{"associate", soda.header().text("cidasociad")}})
                                    .number();
        const Decimal before = stored > Decimal() ? stored : prepaid + balance;
        savingsRow(tape, "Saldo anterior del Ahorro", before);
        savingsRow(tape, "Saldo actual del Ahorro", stored > Decimal() ? stored - prepaid : balance);
    }
    tape.line(dashes);
    changeRow(tape, soda);
    closingBlock(tape, soda, StandardItems::Signature::WithoutId);
}

void klandorvLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    seriesHeader(tape, soda);
    tape.line(padded("Forma de pago: " + field(soda.first(), "cdetacorto"), 25) +
              amount15(soda.first().number("nmontoreci")));
    ticketLine(tape, soda);
    if (session.fnc_eselcliente(clientLineVouchers))
        textLine(tape, "CLIENTE: " + soda.client().left(30));
    if (soda.subsidy() > Decimal())
        collectionLine(tape, soda);
    heading(tape);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    // The prices hold a tax of 13 %, which is taken out of the total.
    const Decimal total = soda.total();
    const Decimal tax = (total / Decimal::parse(u"1.13").value() * Decimal::parse(u"0.13").value()).rounded(2);
    totalRow(tape, "SUBTOTAL  :", soda.subtotal() - tax);
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION:", soda.subsidy());
    totalRow(tape, "IVI       :", tax);
    totalRow(tape, "TOTAL     :", total);
    paymentTotals(tape, soda);
    tape.line();
    closingLine(tape, soda);
    tape.line();
    for (const QString& piece : fnc_cadenatrozos("I.V.A. incluido en los precios del producto", 40, "J")) {
        if (!piece.trimmed().isEmpty())
            textLine(tape, piece);
    }
    banner(tape, soda);
    signatureBlock(tape, soda, StandardItems::Signature::ByInstallation);
    tape.emptyLines(2);
}

void trovimelcaLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    // Each figure of the subsidy stops the voucher when it cannot be read: a balance left of a failed read would be
    // wrong on paper.
    const QString cashier = plain(readUserName(session, header.text("ccodigousu"), "Mensaje del sistema"));
    const Value associate = header.text("cidasociad");
    const Decimal used =
        session.db.orSay({"{error}", Icon::Stop})
            .value("select coalesce(sum(ndescuento), 0) from (select ndescuento, dfechacrea from fafactsoda"
                   " where cidasociad = :associate and cestado = 'N' union all select ndescuento, dfechacrea"
                   " from fahfacsoda where cidasociad = :associate and cestado = 'N') b"
                   " where dfechacrea >= :day and dfechacrea < :next",
                   {{"associate", associate},
                    {"day", serverNow(session).date().startOfDay()},
                    {"next", serverNow(session).date().addDays(1).startOfDay()}})
            .number();
    const Table subsidy = session.db.orSay({"{error}", Icon::Stop}).call("usp_carga_subsidio", {associate});
    const Decimal granted = subsidy.empty() ? Decimal() : subsidy.front().number("nmtosubsid");
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, "Fecha: " + soda.billDate() + gethora(session));
    textLine(tape, "Telefono. " + soda.company.phone.trimmed());
    textLine(tape, "Cajero: " + cashier);
    if (soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(session.workDate()));
    textLine(tape, "Factura: " + soda.ticket());
    if (soda.electronic.contingency == "N" && soda.electronic.accepted)
        keyLines(tape, soda.electronic.key);
    textLine(tape, "Cliente: " + soda.client().left(30));
    tape.line(QStringLiteral("Cantidad Productos                 Precio"));
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "Subtotal  :", soda.subtotal());
    totalRow(tape, "I.V.A.:", soda.tax());
    totalRow(tape, "Subsidio consumido:", soda.subsidy());
    totalRow(tape, "Saldo subsidio:", granted - used);
    totalRow(tape, "Pago por Planilla:", roundedByInventory(session, soda.subtotal() + soda.tax() - soda.subsidy()));
    totalRow(tape, "Total     :", roundedByInventory(session, soda.subtotal() + soda.tax()));
    tape.line(thanks);
    banner(tape, soda);
    electronicFooter(tape, soda);
    tape.emptyLines(2);
}

/// The rows of the savings, the savings prepayments (form "96") with the balance that the sale stored.
void savingsBlock(Tape& tape, const Soda& soda) {
    const Decimal stored = soda.header().number("nmontoahor");
    if (stored <= Decimal())
        return;
    for (const Row& payment : soda.bill.payments) {
        if (payment.text("ccodformpa").trimmed() != "96")
            continue;
        tape.line();
        savingsRow(tape, "Prepago con Ahorro", payment.number("nmontoreci"));
        savingsRow(tape, "Saldo anterior del Ahorro", stored);
        savingsRow(tape, "Saldo actual del Ahorro", stored - payment.number("nmontoreci"));
    }
    tape.line(dashes);
}

void sodafintroLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    if (soda.voided)
        tape.line(QStringLiteral("***FACTURA ANULADA***"));
    for (const QString& piece : fnc_cadenatrozos(plain(soda.company.tradeName), 40, "C"))
        tape.line(piece.toUpper());
    textLine(tape, "C. Juridica: " + soda.company.legalId);
    textLine(tape, "Telefono: " + soda.company.phone.trimmed());
    if (soda.bill.payments.size() > 1) {
        tape.line(padded("Factura: " + soda.ticket(), 25) + " Cuenta contable");
        tape.line(QString(26, ' ') + "Prepago");
    } else {
        tape.line(padded("Factura: " + soda.ticket(), 20) + " " + field(soda.first(), "cdetformpa"));
    }
    if (soda.electronic.contingency == "N" && soda.electronic.accepted)
        keyLines(tape, soda.electronic.key);
    tape.line(padded("Caja   : " + field(header, "cnombrecaj"), 40));
    textLine(tape, "Fecha  : " + soda.billDate() + " Hora: " + timeOfDay(header.dateTime("dfechacrea")));
    tape.line();
    tape.line(dashes);
    tape.line(QStringLiteral("Cantidad       Producto          Precio "));
    tape.line(QStringLiteral("                                  Total "));
    tape.line(dashes);
    Decimal taxes;
    for (const Row& line : soda.bill.lines) {
        taxes += line.number("nmtoimpues");
        const Decimal amount =
            fun_redondear("7", line.number("npreciotot") + line.number("nmtoimpues"), session.installation());
        tape.line(padded(fixedWidth(line.number("ncantidad"), 8, 4).trimmed(), 12) +
                  padded(field(line, "cdeproduct"), 18) + pictured(amount, "999,999.99"));
    }
    tape.line(dashes);
    amountLine(tape, "**SUBTOTAL", soda.subtotal());
    amountLine(tape, "**IMPUESTO", taxes);
    amountLine(tape, "**TOTAL", fun_redondear("7", soda.subtotal() + taxes - soda.subsidy(), session.installation()));
    amountLine(tape, "**VUELTO**", header.number("nmontovuel"));
    tape.line(dashes);
    savingsBlock(tape, soda);
    tape.emptyLines(2);
    const QString notes = field(header, "cobservaci");
    if (session.startsAs(observationVouchers) && session.catalogue.fnc_existecampotabla("fafactsoda", "cobservaci") &&
        !notes.isEmpty()) {
        tape.line(QStringLiteral("Observaciones:"));
        pages(tape, notes, "J");
        tape.line();
    }
    tape.line(padded("HECHO POR: " + field(header, "ccodigousu"), 40));
    tape.line();
    tape.line(padded("EMPLEADO: " + soda.client(), 40));
    tape.line();
    tape.line(QStringLiteral("   **MUCHAS GRACIAS POR SU COMPRA**"));
    if (soda.electronic.accepted && soda.electronic.contingency == "N") {
        tape.line();
        resolution2016Lines(tape);
    } else if (soda.electronic.accepted) {
        tape.line(provisionalNote);
        tape.line();
    }
}

void sodafintro1Lines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    const QString name = plain(session.db
                                   .value("select cnombreaso from asmaestras where cidasociad = :associate"
                                          " order by cidasociad",
                                          {{"associate", header.text("cidasociad")}})
                                   .text());
    tape.line();
    textLine(tape, plain(soda.company.tradeName));
    banner(tape, soda);
    textLine(tape, QString(16, ' ') + soda.company.legalId);
    tape.line(QStringLiteral("                CAFETERIA"));
    tape.line(QStringLiteral("                    Y    "));
    tape.line(QStringLiteral("                PULPERIA "));
    tape.line();
    textLine(tape, blanked(header.text("cnombrecaj")) + " - " + plain(soda.call.plcc_ccodigocaj));
    textLine(tape, "N " + soda.ticket());
    textLine(tape, soda.billDate() + " " + header.dateTime("dfechacrea").time().toString("HH:mm:ss"));
    for (const Row& payment : soda.bill.payments)
        paymentRow(tape, payment);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "TOTAL     :", soda.subtotal());
    paymentTotals(tape, soda);
    tape.line();
    textLine(tape, name);
    tape.emptyLines(2);
    // The caller's message, or the format's when it gives none.
    QString message = soda.call.pcmsjecompr.value_or(QString());
    if (!soda.call.pcmsjecompr)
        message = session.db
                      .value("select f.cmsjecompr from faencimpre f join faparacaja p on p.cconsforma = f.cconsforma"
                             " where p.ccodigocaj = :register order by p.ccodmoneda",
                             {{"register", soda.call.plcc_ccodigocaj.trimmed()}})
                      .text();
    textLine(tape, plain(message).left(40));
    tape.line(thanks);
}

using Period = SodaPeriod;
using Electronic = SodaElectronic;
using End = SodaEnd;
using Printer = SodaPrinter;

/// The sixteen restaurant vouchers: what each reads, and how it ends and prints. The standard one is the first.
const std::array variants{
    SodaVariant{.name = "COMPROSODA",
                .electronic = Electronic::Standard,
                .warrantyTitle = "Mensaje del sistema",
                .graphic = comsodremo,
                .lines = comprosodaLines,
                .printer = Printer::DefaultOrProgramPrinter},
    SodaVariant{.name = "COMPROSODA3", .lines = comprosoda3Lines, .end = End::ShortBuiltInCut},
    SodaVariant{.name = "COMPROSODA2",
                .period = Period::Open,
                .lines = comprosoda2Lines,
                .end = End::NoRegisterCommands,
                .printer = Printer::Default},
    SodaVariant{.name = "SODAPEKMUR",
                .period = Period::Open,
                .format = false,
                .lines = pekmurLines,
                .end = End::FeedAndCut8,
                .asksFirst = true},
    SodaVariant{
        .name = "COMPRORILPOND", .graphic = sodaremot6, .lines = rilpondLines, .printer = Printer::DefaultAtSome},
    SodaVariant{.name = "COMPROSODAHASKERL",
                .period = Period::Open,
                .electronic = Electronic::ContingencyCounts,
                .warrantyTitle = "Mensaje del sistema",
                .graphic = sodaumbrek,
                .lines = haskerlLines,
                .end = End::NoRegisterCommands,
                .printer = Printer::Default},
    SodaVariant{.name = "COMPROSODADROVINT",
                .voided = VoidedRule::Never,
                .period = Period::Open,
                .lines = drovintLines,
                .printer = Printer::Default},
    SodaVariant{.name = "SODAKURVEN",
                .period = Period::Open,
                .userRequired = true,
                .lines = kurvenLines,
                .end = End::DrawerForCashOnly},
    SodaVariant{.name = "COMPSODAWUK", .period = Period::Open, .lines = wukLines, .end = End::RegisterCutAlways},
    SodaVariant{.name = "COMPFRUDELNUE", .period = Period::Open, .lines = frudelLines, .end = End::BuiltInCutAlways},
    SodaVariant{.name = "COMPROSODAGULMIDE", .lines = gulmideLines},
    SodaVariant{.name = "COMPROSODAFINTRO", .lines = fintroLines},
    SodaVariant{.name = "COMPROTROVIMELCA",
                .electronic = Electronic::ContingencyCounts,
                .lines = trovimelcaLines,
                .printer = Printer::DefaultAtSome},
    SodaVariant{.name = "COMPROSODAKLANDORV", .lines = klandorvLines, .printer = Printer::DefaultAtSome},
    SodaVariant{.name = "SODAFINTRO",
                .voided = VoidedRule::ByState,
                .period = Period::Open,
                .format = false,
                .electronic = Electronic::ByBillAlone,
                .warrantyTitle = {},
                .lines = sodafintroLines,
                .end = End::FeedAndCut8,
                .asksFirst = true,
                .pageLength = true},
    SodaVariant{.name = "SODAFINTRO1",
                .period = Period::Open,
                .format = false,
                .warrantyTitle = {},
                .lines = sodafintro1Lines,
                .end = End::FeedAndCut7,
                .printer = Printer::Default},
};

bool run(Session& session, const ReceiptCall& call, const char* name) {
    const auto variant =
        std::ranges::find_if(variants, [&](const SodaVariant& row) { return std::strcmp(row.name, name) == 0; });
    return sodaVoucher(session, call, *variant);
}

} // namespace

bool comprosoda(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODA");
}
bool comprosoda3(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODA3");
}
bool comprosoda2(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODA2");
}
bool sodapekmur(Session& session, const ReceiptCall& call) {
    return run(session, call, "SODAPEKMUR");
}
bool comprorilpond(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPRORILPOND");
}
bool comprosodahaskerl(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODAHASKERL");
}
bool comprosodadrovint(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODADROVINT");
}
bool sodakurven(Session& session, const ReceiptCall& call) {
    return run(session, call, "SODAKURVEN");
}
bool compsodawuk(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPSODAWUK");
}
bool compfrudelnue(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPFRUDELNUE");
}
bool comprosodagulmide(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODAGULMIDE");
}
bool comprosodafintro(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODAFINTRO");
}
bool comprotrovimelca(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROTROVIMELCA");
}
bool comprosodaklandorv(Session& session, const ReceiptCall& call) {
    return run(session, call, "COMPROSODAKLANDORV");
}
bool sodafintro(Session& session, const ReceiptCall& call) {
    return run(session, call, "SODAFINTRO");
}
bool sodafintro1(Session& session, const ReceiptCall& call) {
    return run(session, call, "SODAFINTRO1");
}

} // namespace nivar::receipt

namespace nivar::receipt {

Layout restaurantLayoutBill() {
    using namespace banded;
    return {.names = {"COMSODREMO"},
            .title = "Factura de restaurante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}  Tel. {vlcc_ctelefono}").centered(),
                       caption("{vlcc_tipodocume}"),
                       facts({{"Fecha", "{dfechacrea}"},
                              {"Caja", "{vlcc_ccaja}"},
                              {"Clave", "{vlcc_clavenume?}"},
                              {"Consecutivo", "{vlcc_consecthacienda?}"}}),
                       paragraph("{cnombrecli}")},
            .columns = {column("cdeproduct", "Artículo"), banded::quantity("ncantidad", "Cant."),
                        amount("npreciotot", "Total")},
            .total = {},
            .footer = {banded::rule(),
                       totals({{"Subtotal", "{nmontotota}"},
                               {"Subvención", "{ndescuento}"},
                               {"Servicio", "{nimpservic}"},
                               {"Impuesto de ventas", "{nimpventas}"},
                               {"Total", "{vlcn_total}"}}),
                       paragraph("{vlcc_detapago}"), facts({{"Pago", "{vlcn_pago}"}, {"Vuelto", "{vlcn_vuelto}"}}),
                       paragraph("{vlcc_cgarantia}").muted(), paragraph("Impreso el {vlcd_fechacrea}").muted()}};
}

Layout electronicRestaurantBill() {
    using namespace banded;
    return {.names = {"sodaumbrek"},
            .title = "Factura de restaurante",
            .paper = roll,
            .ownHeading = true,
            .header = {paragraph("{vpbc_nomempresa}").bold().centered(),
                       paragraph("C. Jurídica: {vlcc_ccedulajuridica}  Tel. {vlcc_ctelefono}").centered(),
                       caption("Factura {vlcc_tiquete}"), paragraph("{vlcc_ctiquefact?} {vlcc_facthacien?}"),
                       facts({{"Fecha", "{dfechacrea}"}, {"Caja", "{vlcc_ccaja}"}, {"Clave", "{vlcc_clavenume?}"}}),
                       paragraph("{vlcc_cliente}")},
            .columns = {column("cdeproduct", "Artículo"), banded::quantity("ncantidad", "Cant."),
                        amount("npreciotot", "Total")},
            .total = {},
            .footer = {banded::rule(),
                       totals({{"Artículos", "{vlcn_cantidad}"},
                               {"Subtotal", "{vlcc_nsubtotalf}"},
                               {"Servicio", "{vlcc_nimpservic}"},
                               {"Impuesto de ventas", "{vlcc_nimpventas}"},
                               {"Total", "{vlcn_total}"}}),
                       sideTable("cur_detpago", "Pagos",
                                 {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido")}),
                       facts({{"Vuelto", "{vlcn_vuelto}"},
                              {"Operación", "{vlcc_cdocumento?}"},
                              {"Planilla en tránsito", "{ntottrans}"},
                              {"Financiado", "{vlcn_finreal}"}}),
                       paragraph("Observaciones: {vlcc_observacion?}"), paragraph("{vlcc_cgarantia}").muted()}};
}

} // namespace nivar::receipt
