#include "core/session_core.h"
#include "receipts/frames/graphic.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/financing.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose receipt heads with the company's name condensed and centred, the firm's line and the phone;
/// their items are on one line with whole quantities when the format marks taxes, and their quantities are totalled.
NIVAR_QUIRK(firmOwnHeading, "0115");
/// Installations whose receipt heads with the association's name in two centred halves, the second condensed.
NIVAR_QUIRK(associationOwnHeading, "0170");

/// What the receipt of the vertical item blocks takes from the standard receipt's switches, and its own.
struct KelvorinaLayout {
    StandardLayout standard;
    /// The standard's items on one line each, in place of the block of seven lines.
    bool oneLineItems = false;
    bool firmHeading = false;
    bool associationHeading = false;
    /// "Total Articulos" with the whole quantity after the items.
    bool itemTotal = false;
};

KelvorinaLayout kelvorinaLayout(Session& session, const Company& company, const Format& format) {
    KelvorinaLayout layout{.standard = standardLayout(session, company, format),
                           .firmHeading = session.fnc_eselcliente(firmOwnHeading),
                           .associationHeading = session.fnc_eselcliente(associationOwnHeading)};
    StandardLayout& standard = layout.standard;
    standard.date = session.fnc_eselcliente(creationTimeInVariants) ? DateLine::WithCreationTime
                    : session.fnc_eselcliente(serverTimeInVariants) ? DateLine::WithServerTime
                                                                    : DateLine::Plain;
    standard.cashierFailureTitle = "Error";
    standard.balance = session.fnc_eselcliente(balanceInVariants);
    // The standard's one-line items where it has them for a marking format: the amount with tax and no mark, the
    // whole quantity with the mark after the amount, or the whole quantity with the mark before it.
    layout.oneLineItems = format.marksTaxFree() &&
                          (session.fnc_eselcliente(unmarkedExemptItems) || standard.cashier || layout.firmHeading);
    layout.itemTotal = layout.firmHeading;
    return layout;
}

/// The company's lines, the legal id and the lines after it.
void kelvorinaHeading(Tape& tape, const KelvorinaLayout& layout, const Company& company) {
    const StandardLayout& standard = layout.standard;
    if (layout.firmHeading) {
        companyLines(tape, standard.names.mid(0, 1));
        for (const QString& line : standard.afterNames)
            textLine(tape, line);
    } else if (layout.associationHeading) {
        tape.line(centredIn(standard.names.value(0).toUpper(), 36, 40));
        tape.commandLine(condensed, centredIn(standard.names.value(1).toUpper(), 36, 40));
    } else {
        textLine(tape, "     " + standard.names.value(0).toUpper(), 32);
    }
    textLine(tape, "Cedula Juridica: " + plain(company.legalId), 30);
    for (const QString& line : standard.afterLegalId)
        textLine(tape, line);
}

/// The register and its cashier, the customer and the notes.
void kelvorinaCustomer(Session& session, Tape& tape, const SavedInvoice& invoice, const ReceiptCall& call,
                       const StandardLayout& layout) {
    const Row& header = invoice.header;
    if (session.fnc_eselcliente(filingNumber))
        textLine(tape, "Registro:" + field(header, "cnumgestio"), 44);
    registerAndCashier(session, tape, header, layout);
    const QString associate = field(header, "cidasociad");
    if (layout.client == ClientLines::NameBelowCaption) {
        tape.line(QStringLiteral("Nombre del Cliente: "));
        textLine(tape, field(header, "cnombrecli"));
        textLine(tape, "Cedula: " + (associate.isEmpty() ? plain(call.vlcc_cidasociad) : associate));
    } else {
        textLine(tape, "Cliente: " + field(header, "cnombrecli"), 60);
        if (layout.client == ClientLines::NameAndId)
            textLine(tape, "ID Clte: " + associate);
    }
    textLine(tape, "Notas: " + field(header, "cnotadocum"), 100);
}

/// The description of the block: a long one is cut to 32 where the format marks taxes and printed up to 80 where
/// it does not; a short one prints whole. The firm's are always printed up to 80.
QString blockDescription(const Row& line, const Format& format, const KelvorinaLayout& layout) {
    const QString stored = blanked(line.text("cdescprodu"));
    const bool longOne = stored.trimmed().size() > 32;
    const bool upTo80 = layout.firmHeading || (format.marksTaxFree() ? !longOne : longOne);
    return stored.left(upTo80 ? 80 : 32);
}

/// A block of seven lines per item, which add nothing to the count, or the standard's line per item.
void kelvorinaItems(Tape& tape, const SavedInvoice& invoice, const Format& format, const KelvorinaLayout& layout) {
    {
        const Tape::Uncounted caption(tape);
        tape.line(rule(32));
    }
    if (layout.oneLineItems) {
        itemLines(tape, invoice.lines, layout.standard.items);
    } else {
        const Tape::Uncounted blocks(tape);
        for (const Row& line : invoice.lines) {
            textLine(tape, "COD. " + field(line, "cnumproduc"));
            tape.line(blockDescription(line, format, layout));
            tape.line(QStringLiteral("Precio"));
            tape.line(pictured(line.number("npreciotot") - line.number("nmtoimpues"), "999,999,999.99"));
            tape.line(QStringLiteral("Cantidad"));
            tape.line(pictured(line.number("ncantidad"), "99,999.99"));
            tape.line(rule(32));
        }
    }
    const Tape::Uncounted closing(tape);
    tape.line(rule(32));
    if (layout.itemTotal)
        tape.line(padded("Total Articulos", 16) + rightIn(wholeQuantity(invoice.lines.sum("ncantidad")), 10));
    tape.line();
}

/// A label on its line and the amount on the next.
void stackedAmount(Tape& tape, const QString& label, Decimal amount) {
    tape.line(label);
    textLine(tape, amount15(amount));
}

/// The totals, and the empty line after them, count as 9 lines.
void kelvorinaTotals(Session& session, Tape& tape, const SavedInvoice& invoice, const StandardLayout& layout) {
    const Tape::CountedAs block(tape, 9);
    const Row& header = invoice.header;
    if (layout.payments.loansOnly) {
        amountLine(tape, "Subtotal   ", header.number("nmontotota"));
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
        amountLine(tape, "Subsidio  ",
                   invoice.payments.empty() ? Decimal() : invoice.payments.front().number("nmontoreci"), 30);
        tape.line();
        amountLine(tape, "TOTAL", header.number("nmontoneto"), 30);
        tape.line();
    } else if (session.fnc_eselcliente(blankTotals)) {
        tape.emptyLines(3);
        stackedAmount(tape, "TOTAL", header.number("nmontotota"));
    } else {
        if (layout.cashier)
            totalRows(tape, invoice, cashierTotalRows());
        // The subtotal's label ends with two bytes 0, which its printers take without printing them.
        tape.line(QStringLiteral("SUBTOTAL"));
        tape.command(QByteArray(2, '\0'));
        textLine(tape, amount15(header.number("nmontoneto")));
        stackedAmount(tape, "IMPUESTOS", header.number("nmontoimpu"));
        stackedAmount(tape, "TOTAL", header.number("nmontotota"));
    }
    tape.line();
}

/// The payments: the standard style at the installations of the subsidy and the surcharge, each name and amount on
/// lines of their own elsewhere. Answers whether the latter ran.
bool kelvorinaPayments(Tape& tape, const SavedInvoice& invoice, const StandardLayout& layout) {
    if (layout.payments.loansOnly || layout.payments.withSurcharge) {
        PaymentStyle style = layout.payments;
        style.netAmount = invoice.header.number("nmontoneto");
        static_cast<void>(paymentLines(tape, invoice.payments, style));
        return false;
    }
    for (const Row& payment : invoice.payments) {
        {
            const Tape::CountedAs line(tape, 1);
            tape.line(field(payment, "cdetacorto").toUpper().left(19));
            textLine(tape, amount15(payment.number("nmontoreci")));
        }
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Tape::CountedAs loan(tape, 2);
        const Decimal instalment = payment.number("ncuotapres");
        textLine(tape, field(payment, "cdocumento"));
        tape.line();
        tape.line(QStringLiteral("CUOTA "));
        textLine(tape, pictured(instalment, "999,999,999.99"));
        tape.line();
        tape.line(QStringLiteral("FINANC. "));
        textLine(tape, amount18(instalment * payment.number("nnumcuotas")));
    }
    return true;
}

/// The older authorisation of the tax office, in its lines of 40.
void olderAuthorisation(Session& session, Tape& tape) {
    for (const QString& line : fnc_cadenatrozos(ownText(session, "tax_office_line"), 40))
        tape.line(line.trimmed());
}

void kelvorinaClosing(Session& session, Tape& tape, const StandardJob& job, const ReceiptCall& call,
                      const StandardLayout& layout, bool standardPayments) {
    const SavedInvoice& invoice = job.invoice;
    {
        const Tape::Uncounted lines(tape);
        tape.line();
        tape.line(QStringLiteral("ASIENTO "));
        textLine(tape, field(invoice.header, "cnumasient"));
        tape.emptyLines(2);
        if (!job.electronic.checked)
            olderAuthorisation(session, tape);
    }
    legalFooter(tape, job.electronic);
    const Tape::Uncounted lines(tape);
    tape.emptyLines(2);
    const bool deducted =
        standardPayments && !invoice.payments.empty() && invoice.payments.back().text("ccodformpa") == "99";
    if (deducted) {
        tape.line(QStringLiteral("Autorizo a que se"));
        tape.line(QStringLiteral("rebaje de mi salario"));
        for (int line = 0; line < 3; ++line)
            tape.line(QStringLiteral("  "));
        tape.line(QString(32, u'_'));
    } else {
        tape.line(QStringLiteral("Recibo Conforme: _______________"));
    }
    tape.line(QStringLiteral("  "));
    if (layout.balance)
        balanceLines(tape, call.nsaldoactu);
    if (call.extra == "S")
        tape.line(QString(20, u' ') + "COPIA");
    if (job.reprint)
        tape.line(QString(19, u' ') + "COPIA");
    if (job.format.signs())
        tape.line(QStringLiteral("  Firma: ______________"));
}

bool kelvorinaText(Session& session, const StandardJob& job, const ReceiptCall& call) {
    const SavedInvoice& invoice = job.invoice;
    const KelvorinaLayout layout = kelvorinaLayout(session, job.company, job.format);
    const StandardLayout& standard = layout.standard;
    // The page length starts at 10 and counts the one-line items, the totals, the payments, the electronic block
    // and the legends, and the paper's end.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        provisionalMark(tape, job.electronic);
        kelvorinaHeading(tape, layout, job.company);
        documentLines(session, tape, invoice.header, standard.date);
    }
    electronicBlock(tape, job.electronic, ElectronicCaption::WithConsecutive);
    {
        const Tape::Uncounted customer(tape);
        kelvorinaCustomer(session, tape, invoice, call, standard);
    }
    kelvorinaItems(tape, invoice, job.format, layout);
    kelvorinaTotals(session, tape, invoice, standard);
    const bool standardPayments = kelvorinaPayments(tape, invoice, standard);
    kelvorinaClosing(session, tape, job, call, standard, standardPayments);
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly});
}

QString pictureOf(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

/// The loan charges of a credit invoice where the database sums them, replaced by the document's own charges where
/// the database keeps them; empty without either.
QString chargesText(Session& session, const SavedInvoice& invoice) {
    QString text;
    if (const std::optional<Decimal> charges = readCharges(session, invoice, true))
        text = pictured(*charges, "9999,999,999.99");
    auto& catalogue = session.catalogue;
    if (catalogue.fnc_existecampotabla("fatipdocar", "cestadocar") &&
        catalogue.fnc_existecampotabla("fadocument", "nmontcargo") &&
        catalogue.fnc_existecampotabla("fahdocumen", "nmontcargo"))
        text = pictured(invoice.header.number("nmontcargo"), "9999,999,999.99");
    return text;
}

bool kelvorinaLayoutBranch(Session& session, const StandardJob& job) {
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    Row values;
    for (const char* name : {"vpb_totalarticulos", "vpb_subtotal", "vpb_impuestos", "vpb_total", "vpb_efectivo",
                             "vpb_asiento", "vpb_cgarantia", "vpb_descuento"})
        values.set(name, "");
    const QString number = documentNumber(header.text("cnumdocume"));
    values.set("vpb_cnumdocume", number);
    values.set("vlcc_reimpresion", job.reprint ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    values.set("vlcc_cedjurid", pageText(job.company.legalId));
    values.set("vlcc_fecha", date(header.date("dfechacrea")));
    values.set("vlcc_factura", number);
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cliente", pageField(header, "cnombrecli"));
    values.set("vlcc_idclien", pageField(header, "cidasociad"));
    values.set("vlcc_notas", pageField(header, "cnotadocum"));
    documentTotalValues(values, invoice);
    values.set("vlcc_nmtocargos", chargesText(session, invoice));
    firstAndLaterPayments(values, invoice.payments);
    values.set("vlcc_codcaja", pageField(header, "ccodigocaj"));
    values.set("vpb_asiento", pageField(header, "cnumasient"));
    values.set("vpb_vuelto",
               pictureOf(invoice.payments.sum("nmontoreci") - invoice.payments.sum("nmontoapli"), "999,999.99"));
    electronicValues(session, values, header.integer("nconsdocum"), job.registerCode.trimmed());
    values.set("vlcc_ctelefono1", pageText(job.company.phone));
    values.set("vlcc_cgarantia", pageText(job.warranty));
    printOnReceiptPrinter(
        session,
        {.layout = "REMOTE17", .rows = invoice.lines, .values = values, .tables = {{"cur_detpago", invoice.payments}}});
    return true;
}

bool kelvorinaReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource onReprint = reprint ? JobSource::CurrentOrHistory : JobSource::Current;
    const StandardJob job = readStandardJob(
        session, call,
        withElectronic.from(call.plcc_raziz ? JobSource::Current : onReprint,
                            session.fnc_eselcliente(paymentsWithSurcharge) ? JobSource::CurrentOrHistory : onReprint));
    if (namesLayout({.layouts = {"REMOTE17.FRX"}, .byPrefix = true}, job.format.text("creporte")))
        return kelvorinaLayoutBranch(session, job);
    return kelvorinaText(session, job, call);
}
// Each item in a block of seven lines, the totals and payments as a label over an amount, the journal entry, the
// legends, the payroll-deduction authorisation of a credit, and a copy's marks; the layout "REMOTE17" where the format
// names it.
NIVAR_RECEIPT("COMPROBANTEKELVORINA", kelvorinaReceipt, .marker = {.byCustomer = true, .copyFlag = true});

} // namespace
} // namespace nivar::receipt
