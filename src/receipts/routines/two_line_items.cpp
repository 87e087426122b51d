#include "core/session.h"
#include "receipts/frames/graphic.h"
#include "receipts/frames/series.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"

#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// What sets one receipt with two lines an article apart from the other.
struct TwoLineStyle {
    /// The association's spelled name alone, and the file number, in place of the company's lines, the client's id
    /// and the notes.
    bool associationHeading = false;
    QString caption;
    QString itemTotal;
    /// A loan's term under its instalment, both counted as one line.
    bool loanTerm = false;
    QString identityCard;
    /// The computer's registration and the tax office's resolution at the foot.
    bool registration = false;
    /// A line of two blanks and this title over the company's name, when not empty.
    QString title;
    /// The stay of the call's plate in the parking lot, after the client.
    bool parking = false;
    /// The article's amount is its unit price times its quantity, rather than its total less its tax.
    bool unitTimesQuantity = false;
    /// The format's layouts that print the receipt as a report, with the electronic invoice's values or without.
    QStringList layouts;
    bool electronicValues = false;
};

/// A vehicle's stay in the parking lot, as the receipts print it: empty but for the ticket without a stay.
struct ParkingStay {
    /// The caller's ticket number, "0" when it gives none.
    QString ticket;
    QString entryDate;
    QString entryTime;
    QString exitDate;
    QString exitTime;
    QString plate;
};

/// The latest stay of the call's plate. No plate, no stay or a failed read leave it empty, without a message.
ParkingStay readParkingStay(Session& session, const ReceiptCall& call) {
    ParkingStay stay{.ticket = call.ticket ? QString::number(*call.ticket) : QStringLiteral("0")};
    const QString plate = call.plate.trimmed();
    if (plate.isEmpty())
        return stay;
    std::optional<Row> row;
    const std::optional<DbError> failed = session.db.attempt([&] {
        row = session.db.row("select cnumplacas, dfecingres, choringres, dfecsalida, chorsalida from faentparqu"
                             " where cnumplacas = :plate order by dfecingres desc limit 1",
                             {{"plate", plate}});
    });
    if (failed || !row)
        return stay;
    const auto day = [&](const QString& column) {
        return (*row)[column].isNull() ? QString() : date(row->date(column));
    };
    stay.entryDate = day("dfecingres");
    stay.entryTime = field(*row, "choringres");
    stay.exitDate = day("dfecsalida");
    stay.exitTime = field(*row, "chorsalida");
    stay.plate = field(*row, "cnumplacas");
    return stay;
}

/// The stay's nine lines and the invoice's condition, when a stay was found; none of them counted.
void parkingBlock(Tape& tape, const ParkingStay& stay, const Row& header) {
    if (stay.plate.isEmpty())
        return;
    tape.line("Número Tiq..: " + stay.ticket);
    tape.blankLines(1);
    tape.line("Ingreso.: " + stay.entryDate + " Hora.: " + stay.entryTime);
    tape.blankLines(1);
    tape.line("Salida..: " + stay.exitDate + " Hora.: " + stay.exitTime);
    tape.blankLines(1);
    tape.line("Número de Placa: " + stay.plate);
    tape.blankLines(1);
    tape.line(header.text("ctipdocume").trimmed() == "CO" ? QStringLiteral("Condición de factura: Contado ")
                                                          : QStringLiteral("Condición de factura: Crédito "));
}

/// The heading, the document with the register and the seller, and the client; counted only for the company's
/// address.
void twoLineHeading(Session& session, Tape& tape, const StandardJob& job, const QString& supplier,
                    const TwoLineStyle& style, const ParkingStay& stay) {
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    reprintBanner(tape, job.reprint, session.workDate());
    if (!style.title.isEmpty())
        tape.line("  " + style.title);
    if (style.associationHeading) {
        tape.line(centredIn(QStringLiteral("P E M D R I L O"), 40, 40));
        tape.emptyLines(2);
    } else {
        companyLines(tape, {session.values().vpbc_nomempresa});
        textLine(tape, "C. Juridica: " + job.company.storedLegalId);
        const QString address = plain(job.company.address) + " ," + plain(job.company.phone);
        for (qsizetype at = 0; at < address.size(); at += 35) {
            const Tape::CountedAs piece(tape, 1);
            tape.line(address.mid(at, 35));
        }
    }
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")));
    const QString number = documentNumber(header.text("cnumdocume"));
    if (session.fnc_eselcliente(financingOrders)) {
        textLine(tape, "Orden de Financiamiento: " + number + "  " + registerCaption(field(header, "ccodigocaj")));
    } else {
        textLine(tape, "Factura: " + number);
        textLine(tape, registerCaption(field(header, "ccodigocaj")) + " (" + field(header, "ccodvendor") + ")");
    }
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    if (style.associationHeading) {
        textLine(tape, "Ficha: " + field(header, "cidasociad"));
    } else {
        const QString client = field(header, "cidasociad");
        textLine(tape, "ID Clte: " + (header["cidasociad"].isNull() ? QStringLiteral(" ") : client));
        textLine(tape, "Notas: " + field(header, "cnotadocum"));
    }
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + supplier);
    parkingBlock(tape, stay, header);
    tape.line();
    tape.line(style.caption);
    tape.line(rule());
}

/// The description on one line, the code, quantity and amount on the next; counted as one, or as two with the
/// installation's line total.
void twoLineItem(Session& session, Tape& tape, const Row& line, const Format& format, const TwoLineStyle& style) {
    const bool lineTotal = format.marksTaxFree() && session.fnc_eselcliente(unmarkedExemptItems);
    const Tape::CountedAs item(tape, lineTotal ? 2 : 1);
    tape.line(padded(field(line, "cdescprodu").left(40).trimmed(), 40));
    QString text =
        padded(field(line, "cnumproduc").left(16).trimmed(), 16) + rightIn(quantity(line.number("ncantidad")), 10);
    if (lineTotal) {
        tape.line(text + " " + amount13(line.number("npreciotot")));
        return;
    }
    if (format.marksTaxFree())
        text += line.number("nmtoimpues") > Decimal() ? u' ' : u'*';
    tape.line(text + amount13(style.unitTimesQuantity ? line.number("npreciouni") * line.number("ncantidad")
                                                      : line.number("npreciotot") - line.number("nmtoimpues")));
}

void twoLineTotals(Session& session, Tape& tape, const StandardJob& job, const TwoLineStyle& style) {
    const Tape::CountedAs totals(tape, 9);
    tape.line(rule());
    tape.line(padded(style.itemTotal, 16) + rightIn(quantity(job.invoice.lines.sum("ncantidad")), 10));
    tape.line();
    totalsBlock(tape, job.invoice, seriesTotals(standardTotalRows(), session.fnc_eselcliente(blankTotals)));
}

/// A line per payment; a loan's instalment, and its term where the style shows it, count as one more.
void twoLinePayments(Tape& tape, const StandardJob& job, const TwoLineStyle& style) {
    Decimal change;
    for (const Row& payment : job.invoice.payments) {
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        amountLine(tape, field(payment, "cdetacorto").left(19).trimmed(), payment.number("nmontoreci"));
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Tape::CountedAs loan(tape, 1);
        tape.line("  " + field(payment, "cdocumento") + " Cuota " + amount15(payment.number("ncuotapres")).trimmed());
        if (style.loanTerm)
            tape.line("  Plazo: " + amount15(payment.number("nnumcuotas")).trimmed());
    }
    const Tape::Uncounted closing(tape);
    textLine(tape, "  Asiento: " + field(job.invoice.header, "cnumasient"));
    amountLine(tape, "**VUELTO**", change);
}

/// The guarantee in pieces of 35, each counted, and the receiver's lines.
void twoLineFooter(Session& session, Tape& tape, const QString& warranty, const TwoLineStyle& style) {
    {
        const Tape::Uncounted gap(tape);
        tape.blankLines(2);
    }
    for (qsizetype at = 0; at < warranty.size(); at += 35)
        tape.line(" " + warranty.mid(at, 35));
    const Tape::Uncounted lines(tape);
    tape.blankLines(2);
    receivedInGoodOrder(tape, 1, 16);
    tape.blankLines(2);
    tape.line(style.identityCard);
    tape.blankLines(3);
    if (!style.registration)
        return;
    tape.line(" Serie Computadora Registro # " + ownText(session, "registered_computer_serial"));
    tape.line(QStringLiteral(" Res. 11-97 de la DGT Gaceta # 171 del 5-9-1997"));
}

/// The register's printer switch: "S" asks for the printer, anything else takes the default one, also when it
/// cannot be read, which the user is told.
PrinterSource registerPrinter(Session& session, const QString& registerCode) {
    QString choice;
    const std::optional<DbError> failed = session.db.attempt([&] {
        choice = session.db
                     .value("select cselecimpr from facajas where ccodigocaj = :register",
                            {{"register", registerCode.trimmed()}})
                     .text();
    });
    if (failed)
        session.user.tell(
            {"Errores al cargar el parametro de impresión directa\ro por seleccion de impresora.", Icon::Stop});
    return choice.trimmed().startsWith('S') ? PrinterSource::Dialog : PrinterSource::DefaultPrinter;
}

/// What the layouts of the parking receipts read besides the invoice's header: the payment and loan of the last
/// rows that have them, the stay, and the electronic invoice where the style says.
Row parkingValues(Session& session, const ReceiptCall& call, const StandardJob& job, const ParkingStay& stay,
                  const TwoLineStyle& style) {
    const Row& header = job.invoice.header;
    Row values;
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    const auto inPicture = [](Decimal amount) { return pictured(amount, "99999,999.99"); };
    values.set("vpb_cnumdocume", header.text("cnumdocume"));
    values.set("vpb_totalarticulos",
               padded("Total Articulos", 16) + rightIn(quantity(job.invoice.lines.sum("ncantidad")), 10));
    values.set("vpb_subtotal", "Subtotal :   " + inPicture(header.number("nmontoneto") - header.number("nmontodesc")));
    values.set("vpb_impuestos", "Impuestos (+)" + inPicture(header.number("nmontoimpu")));
    values.set("vpb_descuento", inPicture(header.number("nmontodesc")));
    values.set("vpb_total", "**TOTAL  :   " + inPicture(header.number("nmontotota")));
    for (const char* name :
         {"vpb_detapago1", "vpb_montorec", "vpb_detapago2", "vpb_cuot", "vpb_efectivo", "vpb_detapago3"})
        values.set(name, "");
    Decimal change;
    for (const Row& payment : job.invoice.payments) {
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        values.set("vpb_detapago1", pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25));
        values.set("vpb_montorec", inPicture(payment.number("nmontoreci")));
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        values.set("vpb_detapago2", pageField(payment, "cdocumento"));
        values.set("vpb_cuot", " Cuota " + amount15(payment.number("ncuotapres")).trimmed());
    }
    values.set("vpb_asiento", "  Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_vuelto", "**VUELTO**   " + inPicture(change).trimmed());
    values.set("vpb_cgarantia", job.warranty);
    values.set("vlcc_coment1", "De acuerdo a resolución N 11-97 D.G.T.D publicada en la Gaceta 171 del 05/09/1997");
    values.set("vlcc_ccedulajuridica", job.company.storedLegalId);
    values.set("vlcc_ctelefono1", job.company.phone);
    values.set("vlcc_cemail", job.company.email);
    values.set("vlcc_cdireccion", job.company.address);
    values.set("vlcn_numconsec", stay.ticket);
    values.set("vlcd_fecingre0", stay.entryDate);
    values.set("vlcc_horingres", stay.entryTime);
    values.set("vlcd_fecsalid0", stay.exitDate);
    values.set("vlcc_horsalida", stay.exitTime);
    values.set("vlcc_numplacas", stay.plate);
    if (style.electronicValues) {
        const ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum, true);
        values.set("vlcl_factelect", electronic.accepted);
        values.set("vlcc_clavenume", electronic.key);
        values.set("vlcc_contigencia", electronic.contingency);
    }
    return values;
}

/// The format's layout over the invoice's lines on the receipt printer; mailed first where the installation mails.
bool parkingLayout(Session& session, const ReceiptCall& call, const StandardJob& job, const ParkingStay& stay,
                   const TwoLineStyle& style) {
    const Report report{.layout = job.format.text("creporte"),
                        .rows = job.invoice.lines,
                        .values = parkingValues(session, call, job, stay, style),
                        .tables = {{"cur_detpago", job.invoice.payments}, {"cur_formato", job.format.fields}}};
    if (!mailAndPrint(session, report, job.invoice.header.text("cidasociad")))
        printOnReceiptPrinter(session, report);
    return true;
}

bool twoLineReceipt(Session& session, const ReceiptCall& call, const TwoLineStyle& style, PrinterSource printer) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic.probingCompany());
    const QString supplier = readFirstSupplier(session, job.invoice);
    const ParkingStay stay = style.parking ? readParkingStay(session, call) : ParkingStay{};
    if (style.layouts.contains(job.format.text("creporte")))
        return parkingLayout(session, call, job, stay, style);
    // Counted from 10: the address, the items, the totals as 9, the payments, the guarantee and the paper's end as 7.
    Tape tape = Tape::countingFrom(10);
    twoLineHeading(session, tape, job, supplier, style, stay);
    {
        const Tape::Uncounted unlessSaid(tape);
        for (const Row& line : job.invoice.lines)
            twoLineItem(session, tape, line, job.format, style);
    }
    twoLineTotals(session, tape, job, style);
    twoLinePayments(tape, job, style);
    twoLineFooter(session, tape, job.warranty, style);
    if (printer == PrinterSource::Register)
        printer = registerPrinter(session, job.registerCode);
    return finish(
        session, job, tape,
        {.drawer = Drawer::RegisterOnly,
         .paper = {.beforeCommand = 3, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0, .tearLine = true},
         .printer = printer});
}

bool pemdriloReceipt(Session& session, const ReceiptCall& call) {
    return twoLineReceipt(session, call,
                          {.associationHeading = true,
                           .caption = QStringLiteral(" Artículo               Q        Precio  "),
                           .itemTotal = QStringLiteral("Total Artículos"),
                           .loanTerm = true,
                           .identityCard = QStringLiteral(" Cédula No: ______________________")},
                          PrinterSource::Register);
}
// The association's receipt: its spelled name, two lines an article, the loan's term, a tear line before the cut.
NIVAR_RECEIPT("COMPROBANTEPEMDRILO", pemdriloReceipt);

bool blornReceipt(Session& session, const ReceiptCall& call) {
    return twoLineReceipt(session, call,
                          {.caption = QStringLiteral(" Articulo               Q        Precio  "),
                           .itemTotal = QStringLiteral("Total Articulos"),
                           .identityCard = QStringLiteral(" Cedula No: ______________________"),
                           .registration = true},
                          PrinterSource::DefaultPrinter);
}
// The company's receipt with its address and telephone, two lines an article, and the computer's registration.
NIVAR_RECEIPT("COMPROBANBLORN", blornReceipt);

/// The two parking receipts: the company's receipt with its title and the vehicle's stay.
TwoLineStyle parkingStyle(const QString& title) {
    return {.caption = QStringLiteral(" Articulo               Q        Precio  "),
            .itemTotal = QStringLiteral("Total Articulos"),
            .identityCard = QStringLiteral(" Cedula No: ______________________"),
            .registration = true,
            .title = title,
            .parking = true};
}

bool hobraReceipt(Session& session, const ReceiptCall& call) {
    TwoLineStyle style = parkingStyle("TIENDA DE NOVEDADES");
    style.layouts = {"REMOTE15"};
    style.electronicValues = true;
    return twoLineReceipt(session, call, style, PrinterSource::DefaultPrinter);
}
// The store's receipt with the stay of the call's plate in the parking lot; the layout "REMOTE15" where the format
// says.
NIVAR_RECEIPT("COMPROBANTEHOBRA", hobraReceipt);

bool clinicReceipt(Session& session, const ReceiptCall& call) {
    TwoLineStyle style = parkingStyle("CLINICA DENTAL");
    style.unitTimesQuantity = true;
    style.layouts = {"REMOTE16", "REMOTE16.FRX"};
    return twoLineReceipt(session, call, style, PrinterSource::DefaultPrinter);
}
// The clinic's receipt with the stay of the call's plate, its articles at unit price times quantity; the layout
// "REMOTE16" where the format says.
NIVAR_RECEIPT("COMPROBANTECLINICA", clinicReceipt);

} // namespace
} // namespace nivar::receipt
