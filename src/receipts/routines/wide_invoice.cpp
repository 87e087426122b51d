#include "core/session.h"
#include "receipts/job.h"
#include "receipts/registry.h"

/// The invoice as a wide document in condensed print: a table of the lines by product code, the payment conditions,
/// the totals ending at column 80, and who made it beside the client's signature.
namespace nivar::receipt {
namespace {

/// Amounts that end at column 80.
void rightAt80(Tape& tape, const QString& label, Decimal amount) {
    tape.line(rightIn(label + amount15(amount), 80));
}

bool veltraInvoice(Session& session, const ReceiptCall& call) {
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job =
        readStandardJob(session, call, {.document = both, .payments = both, .electronic = false, .warranty = false});
    const Row& header = job.invoice.header;
    const QString workDate = date(session.workDate());

    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted heading(tape);
        tape.commandLine(condensed, centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 20, 80));
        tape.line(centredIn("C. Juridica: " + job.company.legalId, 50, 80));
        tape.line(("Factura: " + documentNumber(header.text("cnumdocume"))).left(20));
        tape.line("Fecha de factura: " + date(header.date("dfechacrea")) +
                  rightIn("Fecha de impresión : " + workDate, 51));
        tape.line("Cliente: " + field(header, "cnombrecli").left(40) +
                  rightIn("Identificacion: " + field(header, "cidasociad"), 50));
        tape.line(("Notas: " + field(header, "cnotadocum")).left(40));
        if (job.reprint)
            tape.line(QString(44, u' ') + "*****Reimpresion el: " + workDate + "*****" + QString(35, u' '));
        tape.line(rule(83));
        tape.line(QStringLiteral("Codigo          Producto            Cantidad       Precio Unitario     Total "));
        tape.line(rule(83));
    }

    // The lines by product code; the mark of an untaxed line falls in column 83.
    const bool marked = job.format.marksTaxFree();
    std::vector<const Row*> lines;
    for (const Row& line : job.invoice.lines)
        lines.push_back(&line);
    std::ranges::stable_sort(lines, {}, [](const Row* line) { return line->text("cnumproduc").trimmed(); });
    for (const Row* line : lines) {
        const QString quantityText = quantity(line->number("ncantidad"));
        // The line's own total without its tax, whole; a wider one prints whole and the line grows.
        const Decimal total = (line->number("npreciotot") - line->number("nmtoimpues")).rounded(0);
        QString text = field(*line, "cnumproduc").rightJustified(15, u'0') + "  " +
                       padded(field(*line, "cdescprodu").left(17).trimmed(), 17) + "  " +
                       (marked ? QString(5, u' ') : QString()) + padded(quantityText, 15) +
                       padded(amount15(line->number("npreciouni")).trimmed(), 20) +
                       rightIn(amount15(total).trimmed().chopped(3), marked ? 6 : 10);
        if (marked)
            text += line->number("nmtoimpues") > Decimal() ? " " : "*";
        tape.line(text);
    }
    {
        const Tape::Uncounted after(tape);
        tape.line(rule(83));
    }

    // The payment conditions: only a loan's two lines count, as one.
    for (const Row& payment : job.invoice.payments) {
        {
            const Tape::Uncounted common(tape);
            tape.line(QStringLiteral("Condiciones de pago:"));
            tape.line(padded(field(payment, "cdetacorto"), 15) + amount15(payment.number("nmontoreci")));
        }
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Tape::CountedAs loan(tape, 1);
        const Decimal instalment = payment.number("ncuotapres");
        tape.line("No. Operacion: " + field(payment, "cdocumento") + " Cuota " + amount15(instalment).trimmed());
        tape.line("Financiamiento " + amount18(instalment * payment.number("nnumcuotas")).trimmed());
    }
    {
        const Tape::CountedAs totals(tape, 9);
        tape.line();
        rightAt80(tape, "Precio Neto:   ", header.number("nmontoneto"));
        rightAt80(tape, padded("I.V.A. ", 14), header.number("nmontoimpu"));
        tape.line();
        rightAt80(tape, padded("**TOTAL", 15), header.number("nmontotota"));
        tape.line();
    }
    {
        const Tape::Uncounted footer(tape);
        tape.line(padded("Hecho por: " + plain(session.vpbc_nomusuario), 44) +
                  "Recibe Conforme:  ____________________");
        tape.line(QStringLiteral("Nota: Los articulos marcados con un '*'  no tienen impuesto."));
    }
    return finish(session, job, tape, {});
}
// The wide invoice in condensed print.
NIVAR_RECEIPT("VELTRA", veltraInvoice);

} // namespace
} // namespace nivar::receipt
