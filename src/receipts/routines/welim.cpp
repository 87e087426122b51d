#include "core/currencies.h"
#include "core/session.h"
#include "receipts/frames/series.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

/// Installations whose dollar amount is always at the day's buying rate, whatever the caller passes.
NIVAR_QUIRK(daysBuyingRate, "0047");

/// The currency table's dollar: its code, for its rate, and the sign printed before the amount.
struct Dollar {
    QString code;
    QString sign;
    /// Local currency for one dollar; nothing when no usable rate was found.
    std::optional<Decimal> rate;

    /// The invoice's total in dollars; empty when there is no rate to divide by.
    QString amountOf(Decimal total) const { return rate ? amount15(total / *rate) : QString(); }
};

Dollar readDollar(Session& session) {
    std::optional<Row> row;
    try {
        row = session.db.row("select ccodmoneda, csigmoneda from comoneda where cdescmoned = 'Dólares'"
                             " order by ccodmoneda limit 1",
                             {});
    } catch (const DbError&) {
        throw Refusal("No fue posible obtener el signo de la moneda", Icon::Warning);
    }
    return row ? Dollar{.code = row->text("ccodmoneda").trimmed(), .sign = pageField(*row, "csigmoneda")} : Dollar{};
}

/// The caller's rate when it is a positive number, else the work date's buying rate of the dollar; at the one
/// installation the workstation's day's buying rate always. A day without a rate gives none.
std::optional<Decimal> dollarRate(Session& session, const ReceiptCall& call, const Dollar& dollar) {
    if (dollar.code.isEmpty())
        return {};
    if (session.fnc_eselcliente(daysBuyingRate)) {
        Decimal rate;
        try {
            rate = session.db
                       .value("select ntipocamco from cotipocambio where ccodmoneda = :currency and dfechatipo = :day",
                              {{"currency", dollar.code}, {"day", session.clock().date()}})
                       .number();
        } catch (const DbError&) {
            throw Refusal("Inconsistencia al consultar el tipo de cambio de la compra", Icon::Stop);
        }
        return rate > Decimal() ? std::optional(rate) : std::nullopt;
    }
    if (call.rate && *call.rate > Decimal())
        return call.rate;
    const RateResult rate = getcambio(session, dollar.code, session.workDate(), RateSide::Buy);
    return rate.lok && rate.ncambio > Decimal() ? std::optional(rate.ncambio) : std::nullopt;
}

/// The company's address and first telephone, as the heading and the layout show them.
QString addressAndPhone(const Company& company) {
    return plain(company.address) + " ," + plain(company.phone);
}

/// Each piece of 35 on a line of its own, counted as one.
void inPieces(Tape& tape, const QString& text, const QString& before = {}) {
    for (qsizetype at = 0; at < text.size(); at += 35) {
        const Tape::CountedAs piece(tape, 1);
        tape.line(before + text.mid(at, 35));
    }
}

/// The heading counts only the pieces of the address and of the note.
void welimHeading(Session& session, Tape& tape, const StandardJob& job, const QString& supplier) {
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    reprintBanner(tape, job.reprint, session.workDate());
    companyLines(tape, {session.values().vpbc_nomempresa});
    textLine(tape, "C. Jurídica: " + job.company.storedLegalId);
    inPieces(tape, addressAndPhone(job.company));
    const QDateTime created = header.dateTime("dfechacrea");
    textLine(tape, "Fecha   : " + date(created.date()) + " " + timeOfDay(created));
    textLine(tape, (session.fnc_eselcliente(financingOrders) ? "Orden de Financiamiento: " : "Factura: ") +
                       documentNumber(header.text("cnumdocume")).left(10) +
                       "  Caja   : " + field(header, "ccodigocaj"));
    if (job.electronic.accepted) {
        tape.line(QStringLiteral("Factura electrónica No:"));
        textLine(tape, job.electronic.key.left(40));
        textLine(tape, job.electronic.key.mid(40));
    }
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    tape.line(QStringLiteral("Notas: "));
    inPieces(tape, field(header, "cnotadocum"));
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + supplier);
    tape.line();
    tape.line(QStringLiteral(" Articulo        Q    UNI        Precio "));
    tape.line(rule());
}

/// With two decimals in a field of that width, as the old number-to-text function wrote it.
QString twoDecimals(Decimal amount, int width) {
    return fixedWidth(amount, width, 2).trimmed();
}

/// One line of the article, its quantity, unit and net amount; or, marking the taxes at the one installation, the
/// code and then the article with its total, counted as two.
void welimItem(Tape& tape, const Row& line, bool codeLines) {
    const Decimal quantityOf = line.number("ncantidad");
    if (codeLines) {
        const Tape::CountedAs item(tape, 2);
        tape.line(padded(field(line, "cnumproduc"), 40));
        tape.line(padded(field(line, "cdescprodu").left(16).trimmed(), 16) +
                  rightIn(fixedWidth(quantityOf, 10, 2).trimmed(), 10) + " " + amount13(line.number("npreciotot")));
        return;
    }
    const Tape::CountedAs item(tape, 1);
    tape.line(padded(field(line, "cdescprodu").left(15).trimmed(), 15) + " " +
              rightIn(twoDecimals(quantityOf, 6), 5).left(5) + " " + padded(field(line, "cnombcorto"), 4) + " " +
              rightIn(pictured(line.number("npreciotot") - line.number("nmtoimpues"), "9,999,999.99"), 13));
}

void welimTotals(Session& session, Tape& tape, const StandardJob& job, const Dollar& dollar) {
    const Tape::CountedAs totals(tape, 9);
    const Row& header = job.invoice.header;
    tape.line(rule());
    tape.line(padded("Total Articulos", 15) + rightIn(twoDecimals(job.invoice.lines.sum("ncantidad"), 6), 6));
    tape.line();
    Totals rows = seriesTotals(standardTotalRows(), session.fnc_eselcliente(blankTotals));
    rows.emptyAfterTotal = false;
    rows.after = {padded("**Monto en dolares", 24) + dollar.sign + dollar.amountOf(header.number("nmontotota")), ""};
    totalsBlock(tape, job.invoice, rows);
}

/// An accepted electronic invoice ends with the resolution, one in contingency with the provisional legend, any
/// other with the guarantee in counted pieces; then the receiver's lines.
void welimFooter(Tape& tape, const StandardJob& job) {
    {
        const Tape::Uncounted gap(tape);
        tape.blankLines(2);
        if (job.electronic.accepted && job.electronic.contingency == "S") {
            tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
        } else if (job.electronic.accepted) {
            tape.line();
            resolution2016Lines(tape);
        }
    }
    if (!job.electronic.accepted)
        inPieces(tape, job.warranty, " ");
    const Tape::Uncounted lines(tape);
    tape.blankLines(2);
    receivedInGoodOrder(tape, 1, 16);
    tape.blankLines(2);
    tape.line(QStringLiteral(" Cédula No: ______________________"));
}

/// One payment as the layout shows it: its short name and the amount received.
QString paymentValue(const Row& payment) {
    return pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25) +
           pictured(payment.number("nmontoreci"), "99999,999.99");
}

/// What the layout "REMOTE24" reads besides the invoice's header.
Row welimValues(Session& session, const StandardJob& job, const Dollar& dollar) {
    const Row& header = job.invoice.header;
    const Table& payments = job.invoice.payments;
    Row values;
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    values.set("vpb_cnumdocume", header.text("cnumdocume"));
    values.set("vpcb_vlcc_segunlin",
               pageLeft(pageText(job.company.address) + " ," + pageText(job.company.phone), 35).trimmed());
    values.set("vlcc_reimpresion",
               job.reprint ? "**Reimpresión el: " + session.workDate().toString("dd.MM.yyyy") + "**" : QString());
    values.set("vpb_totalarticulos",
               padded("Total Articulos", 15) + rightIn(twoDecimals(job.invoice.lines.sum("ncantidad"), 6), 6));
    const auto inPicture = [](Decimal amount) { return pictured(amount, "99999,999.99"); };
    values.set("vpb_subtotal", "Subtotal :   " + inPicture(header.number("nmontoneto") - header.number("nmontodesc")));
    values.set("vpb_descuento", inPicture(header.number("nmontodesc")).trimmed());
    values.set("vpb_impuestos", "Impuestos      +" + inPicture(header.number("nmontoimpu")));
    values.set("vpb_total", "**TOTAL  :   " + inPicture(header.number("nmontotota")));
    values.set("vpb_detapago1", payments.empty() ? QString() : paymentValue(payments.front()));
    values.set("vpb_detapago33", payments.size() > 1 ? paymentValue(payments.back()) : QString());
    values.set("vpb_detapago2", "");
    values.set("vpb_detapago3", "");
    Decimal change;
    for (const Row& payment : payments) {
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        values.set("vpb_detapago2", "  " + pageField(payment, "cdocumento") + " Cuota " +
                                        pictured(instalment, "9999,999,999.99").trimmed());
        values.set("vpb_detapago3", "  Financ. " + amount18(instalment * payment.number("nnumcuotas")).trimmed());
    }
    values.set("vpb_asiento", "  Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_vuelto", "**VUELTO**   " + inPicture(change).trimmed());
    values.set("vpb_cgarantia", job.warranty);
    values.set("vlcc_signodolar", dollar.sign);
    values.set("vpb_montodolar", dollar.amountOf(header.number("nmontotota")));
    values.set("vpb_efectivo", "");
    values.set("vpb_leyenda", "");
    return values;
}

/// Welim's receipt: the total in dollars under it, the address with the telephone, and the unit of each article;
/// through the layout "REMOTE24" when the format names it. The invoice must be of the register that prints it.
bool welimReceipt(Session& session, const ReceiptCall& call) {
    checkCompanyCode(session);
    Dollar dollar = readDollar(session);
    const JobSource source = call.tbreimpresion ? JobSource::CurrentOrHistory : JobSource::Current;
    // A report layout "G" too.
    JobReads reads = withContingencyAsElectronic.from(source, source);
    reads.kinds = {"C", "M", "G"};
    const StandardJob job = readStandardJob(session, call, reads);
    if (field(job.invoice.header, "ccodigocaj") != job.registerCode.trimmed())
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    const QString supplier = readFirstSupplier(session, job.invoice);
    dollar.rate = dollarRate(session, call, dollar);
    if (job.format.text("creporte") == "REMOTE24") {
        printOnReceiptPrinter(session, {.layout = "REMOTE24",
                                        .rows = job.invoice.lines,
                                        .values = welimValues(session, job, dollar),
                                        .tables = {{"cur_detpago", job.invoice.payments}}});
        return true;
    }
    Tape tape = Tape::countingFrom(10);
    welimHeading(session, tape, job, supplier);
    const bool codeLines = job.format.marksTaxFree() && session.fnc_eselcliente(unmarkedExemptItems);
    for (const Row& line : job.invoice.lines)
        welimItem(tape, line, codeLines);
    welimTotals(session, tape, job, dollar);
    const Decimal change = paymentLines(tape, job.invoice.payments, {.financed = false});
    {
        const Tape::Uncounted closing(tape);
        textLine(tape, "  Asiento: " + field(job.invoice.header, "cnumasient"));
        amountLine(tape, "**VUELTO**", change);
    }
    welimFooter(tape, job);
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly,
                   .paper = {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0}});
}
// The total in dollars below it, at the caller's rate or the day's; the layout "REMOTE24" where the format says.
NIVAR_RECEIPT("COMPROBANTEWELIM", welimReceipt);

} // namespace
} // namespace nivar::receipt
