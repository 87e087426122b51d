#include "core/session_core.h"
#include "receipts/frames/plan.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"

/// The solidarity store's credit invoice: printed as original and copy after a save, its products in a list of codes
/// and a list of quantities, the customer's authorisation to charge it to a credit line, and the receiver's lines.
namespace nivar::receipt {
namespace {

QString money(Decimal amount) {
    return pictured(amount, "99,999,999.99");
}

/// The code without its leading zeros in 18, the description in 21, and where the format marks taxes "*" on a
/// taxed line; one counted line per product.
void codeLines(Tape& tape, const Table& lines, bool marked) {
    for (const Row& line : lines) {
        QString code = field(line, "cnumproduc");
        while (code.startsWith(u'0'))
            code.remove(0, 1);
        QString text = padded(code.left(18).trimmed(), 18) + padded(field(line, "cdescprodu").left(21).trimmed(), 21);
        if (marked)
            text += line.number("nmtoimpues") > Decimal() ? "*" : " ";
        tape.line(text);
    }
}

/// The whole quantities and their amounts, in the products' order; not counted.
void quantityList(Tape& tape, const Table& lines) {
    const Tape::Uncounted list(tape);
    tape.line();
    tape.line(QStringLiteral("Cantidad                    Precio      "));
    for (const Row& line : lines) {
        const Decimal quantityOf = line.number("ncantidad");
        tape.line("    " + padded(wholeQuantity(quantityOf), 20) +
                  rightIn(money(line.number("npreciouni") * quantityOf).trimmed(), 16));
    }
    tape.line(rule());
}

void totals(Session& session, Tape& tape, const SavedInvoice& invoice, const StandardLayout& layout) {
    const Row& header = invoice.header;
    const Table& payments = invoice.payments;
    const bool subsidised = layout.payments.loansOnly;
    if (session.fnc_eselcliente(blankTotals)) {
        tape.emptyLines(3);
    } else if (subsidised) {
        amountLine(tape, "Subtotal   ", header.number("nmontotota"));
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
    } else {
        if (layout.cashier)
            totalRows(tape, invoice, cashierTotalRows());
        amountLine(tape, "Subtotal   ", header.number("nmontoneto"));
        signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
    }
    if (subsidised) {
        amountLine(tape, "Subsidio  ", payments.empty() ? Decimal() : payments.front().number("nmontoreci"));
        tape.line();
        amountLine(tape, "**TOTAL", header.number("nmontoneto"));
    } else {
        amountLine(tape, "**TOTAL", header.number("nmontotota"));
    }
    tape.line();
}

/// The customer's authorisation to charge the invoice to the credit line of its first loan; the line's name and
/// the instalments are blank when no payment is a loan.
void creditAuthorisation(Tape& tape, const Table& payments) {
    const auto loan = std::ranges::find_if(payments, isLoan);
    const QString line = loan == payments.end() ? QString() : field(*loan, "cdetalleli");
    const QString instalments = loan == payments.end() ? QString() : loan->number("nnumcuotas").truncated().toString(0);
    tape.line(QStringLiteral("Autorizo a Trovimelca para que me cargue"));
    tape.line(QStringLiteral("   esta  factura  como   un   crédito    "));
    tape.line(line.size() >= 40 ? line.left(40) : QString((40 - line.size()) / 2, u' ') + line);
    tape.line("      a ser rebajados  en " + instalments + " cuotas     ");
    tape.line();
}

/// Each payment's name, and under a loan its document, the amount it finances and its instalment.
void creditPayments(Tape& tape, const Table& payments) {
    for (const Row& payment : payments) {
        tape.line(padded(field(payment, "cdetacorto").left(19).trimmed(), 25));
        if (!isLoan(payment))
            continue;
        const Tape::CountedAs loan(tape, 2);
        tape.line("  " + field(payment, "cdocumento"));
        tape.line("  MONTO FINANCIADO: " + amount15(payment.number("nmontoapli")).trimmed());
        tape.line("  CUOTA: " + amount15(payment.number("ncuotapres")).trimmed());
    }
}

bool trovimelcaCreditReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    StandardJob job =
        readStandardJob(session, call,
                        withContingencyAsElectronic.from(
                            reprint && !call.plcc_raziz ? both : JobSource::Current,
                            reprint || session.fnc_eselcliente(paymentsWithSurcharge) ? both : JobSource::Current));
    // After a save the printer was chosen once for the original and the copy.
    if (!call.prp_nomimpre.isEmpty())
        job.printer = call.prp_nomimpre;
    const Row& header = job.invoice.header;
    const Table& payments = job.invoice.payments;
    StandardLayout layout = standardLayout(session, job.company, job.format);
    layout.cashierFailureTitle = "Mensaje del sistema";
    // A reprint from the print button has no copy mark; a print without one that is not a reprint is the original.
    const bool markedReprint = call.prp_original.isEmpty() && reprint;
    const bool original = call.prp_original == "1" || (call.prp_original.isEmpty() && !reprint);
    const ElectronicInvoice& electronic = job.electronic;

    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted heading(tape);
        reprintBanner(tape, markedReprint, session.workDate());
        companyLines(tape, layout.names);
        for (const QString& line : layout.afterNames)
            textLine(tape, line);
        textLine(tape, "Cédula. Jurídica: " + job.company.legalId);
        tape.line(QStringLiteral("TIENDA SOLIDARISTA"));
        tape.line(original ? QStringLiteral("Factura de: CREDITO (ORIGINAL)")
                           : QStringLiteral("Factura de: CREDITO (COPIA)"));
        for (const QString& line : layout.afterLegalId)
            textLine(tape, line);
        if (electronic.accepted && electronic.contingency == "N")
            electronicBlock(tape, electronic, ElectronicCaption::KeyOnly, 0);
        documentLines(session, tape, header, layout.date);
        if (session.fnc_eselcliente(filingNumber))
            textLine(tape, "Registro:" + field(header, "cnumgestio"), 44);
        registerAndCashier(session, tape, header, layout);
        if (layout.client == ClientLines::NameBelowCaption) {
            tape.line(QStringLiteral("Nombre del Cliente: "));
            textLine(tape, field(header, "cnombrecli"));
            textLine(tape, "Cedula: " + field(header, "cidasociad"));
        } else {
            textLine(tape, "Cliente: " + field(header, "cnombrecli"));
            if (layout.client == ClientLines::NameAndId)
                textLine(tape, "ID Clte: " + field(header, "cidasociad"));
        }
        const QString notes = field(header, "cnotadocum");
        textLine(tape, notes.isEmpty() ? QStringLiteral("Notas: Factura forma de pago crédito.") : "Notas: " + notes);
        tape.line();
        tape.line(rule());
        tape.line(QStringLiteral("Código                    Artículo      "));
    }
    const bool marked = job.format.marksTaxFree();
    const bool firm = !layout.afterNames.isEmpty();
    if (firm || (marked && (layout.cashier || session.fnc_eselcliente(unmarkedExemptItems))))
        itemLines(tape, job.invoice.lines, layout.items);
    else
        codeLines(tape, job.invoice.lines, marked);
    quantityList(tape, job.invoice.lines);
    {
        const Tape::CountedAs block(tape, 9);
        totals(session, tape, job.invoice, layout);
        creditAuthorisation(tape, payments);
    }
    if (layout.payments.loansOnly || layout.payments.withSurcharge)
        paymentLines(tape, payments,
                     {.withSurcharge = layout.payments.withSurcharge,
                      .loansOnly = layout.payments.loansOnly,
                      .netAmount = header.number("nmontoneto")});
    else
        creditPayments(tape, payments);
    {
        const Tape::Uncounted footer(tape);
        textLine(tape, "  Asiento: " + field(header, "cnumasient"));
        tape.line();
        const QString legend =
            QStringLiteral("Autorizado mediante oficio no 11-97 del 12/08/97 emitido por la D.G.T.D.");
        electronicFooter(tape, electronic, {legend.left(40), padded(legend.mid(40, 40), 40)},
                         {.blankBeforeProvisional = true});
        tape.line();
        tape.line(QStringLiteral("RECIBO CONFORME"));
        tape.line();
        tape.line("NOMBRE: " + field(header, "cnombrecli").left(40));
        tape.line();
        tape.line(QStringLiteral("FIRMA : ________________________________"));
        tape.line();
        tape.line(QStringLiteral("# CEDULA: ______________________________"));
        tape.emptyLines(2);
        reprintAndSignature(tape, markedReprint, job.format);
    }
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOrBuiltIn});
}
// The store's credit invoice, as original and copy.
NIVAR_RECEIPT("COMPROTROVIMELCACXC", trovimelcaCreditReceipt);

} // namespace
} // namespace nivar::receipt
