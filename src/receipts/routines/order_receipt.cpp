#include "core/session.h"
#include "receipts/frames/series.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "core/cash_rounding.h"
#include "core/server_time.h"

/// The receipt that prints as an order for the associates whom a register's list names, in the printer's normal
/// type, with the subtotal rounded as cash is paid and two lines for the receiver of the goods.
namespace nivar::receipt {
namespace {

/// Installations whose register lists the associates whose receipts print as orders.
NIVAR_QUIRK(ordersOfInternalList, "0258");
/// Installations whose receipt prints the server's time, the customer's id only when there is one, "**TOTAL**"
/// without the empty line before the totals, and always the older legal lines.
NIVAR_QUIRK(compactOrderReceipt, "0008");

/// "S" when the associate's receipt at the register prints as an order.
bool printsAsOrder(Session& session, const Row& header, const QString& registerCode) {
    if (!session.fnc_eselcliente(ordersOfInternalList))
        return false;
    const Table answer = session.db.call("Usp_Sel_Facturacion_ValidListaInter_Filter",
                                         {header.text("cidasociad"), registerCode.trimmed()});
    return !answer.empty() && answer.front().text("cimpcomand").trimmed() == "S";
}

/// The net amount as stored where the unit prices are already rounded, otherwise rounded by the inventory's mode.
Decimal roundedSubtotal(Session& session, Decimal net) {
    const Row parameters = session.db.row("select cdecimales, credoprecu from inparametr", {}).value_or(Row());
    return parameters.text("credoprecu").trimmed() == "S"
               ? net
               : fun_redondear(parameters.text("cdecimales").trimmed(), net, session.installation());
}

/// The older legal lines, which this receipt words with its accent.
const QStringList oldResolution{QStringLiteral("De acuerdo a resolución N 11-97 D.G.T.D"),
                                QStringLiteral("publicada en la Gaceta 171 del 05/09/1997")};

bool burnivettaReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job = readStandardJob(session, call,
                                            {.document = reprint && !call.plcc_raziz ? both : JobSource::Current,
                                             .payments = reprint ? both : JobSource::Current,
                                             .companyProbe = true,
                                             .contingencyCountsAsElectronic = true});
    const Row& header = job.invoice.header;
    const QString supplier = readFirstSupplier(session, job.invoice);
    const bool order = printsAsOrder(session, header, job.registerCode);
    const Decimal subtotal = roundedSubtotal(session, header.number("nmontoneto"));
    const bool compact = session.fnc_eselcliente(compactOrderReceipt);
    const bool financingOrder = session.fnc_eselcliente(financingOrders);

    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted heading(tape);
        if (session.fnc_eselcliente(drawerPulseFirst))
            tape.commandLine(QByteArray("\x1bp0t1"));
        reprintBanner(tape, reprint, session.workDate());
        textLine(tape, blanked(session.values().vpbc_nomempresa));
        textLine(tape, "C. Juridica: " + blanked(job.company.storedLegalId));
        textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + (compact ? gethora(session) : QString()));
        const QString numberLabel = financingOrder ? "Orden de Financiamiento: " : order ? "Comanda: " : "Factura: ";
        textLine(tape, numberLabel + documentNumber(header.text("cnumdocume")));
        electronicBlock(tape, job.electronic, ElectronicCaption::KeyOnly, 0);
        registerLine(tape, header);
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
        if (!compact || !field(header, "cidasociad").isEmpty())
            textLine(tape, "ID Clte: " + field(header, "cidasociad"));
        textLine(tape, "Notas: " + field(header, "cnotadocum"));
        if (financingOrder)
            tape.line("Sr.: " + supplier);
    }
    const bool marked = job.format.marksTaxFree();
    ItemStyle items{.columns = itemColumns(marked, ItemSource::GrossAmount),
                    .caption = "Articulo             Cant.      Precio  "};
    if (marked && session.fnc_eselcliente(unmarkedExemptItems))
        items.exemptMark = u' ';
    itemCaption(tape, items);
    const ItemTotals totals = itemLines(tape, job.invoice.lines, items);
    {
        // The item total, the totals and the document's total, without an empty line after it.
        const Tape::CountedAs block(tape, 9);
        tape.line(rule());
        tape.line(padded(items.totalLabel, 16) + rightIn(quantity(totals.quantity), 10));
        if (!compact)
            tape.line();
        if (session.fnc_eselcliente(blankTotals)) {
            tape.emptyLines(3);
        } else {
            amountLine(tape, "Subtotal   ", subtotal);
            signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
            signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
        }
        amountLine(tape, compact ? "**TOTAL**" : "**TOTAL", header.number("nmontotota"));
    }
    paymentAndChange(tape, job.invoice, {.financed = false});
    warrantyLines(tape, job.warranty, 35);
    {
        const Tape::Uncounted footer(tape);
        receivedInGoodOrder(tape, 0, 19);
        tape.blankLines(1);
        tape.line(QStringLiteral("Cedula No: _________________________"));
        tape.blankLines(1);
        if (compact) {
            for (const QString& line : oldResolution)
                tape.line(line);
        } else {
            electronicFooter(tape, job.electronic, oldResolution);
        }
        tape.blankLines(1);
    }
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly,
                   .paper = {.beforeCommand = 2, .beforeBuiltInCut = 3, .beforeFormFeed = 0, .after = 0}});
}
// As an order for the associates of the register's list, with the subtotal rounded.
NIVAR_RECEIPT("COMPROBURNIVETTA", burnivettaReceipt);

} // namespace
} // namespace nivar::receipt
