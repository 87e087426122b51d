#include "core/session_core.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

void centred(Tape& tape, const QString& text) {
    tape.line(centredIn(text, 40, 40));
}

/// The association's own heading, the document with the first payment's form, and the notes as its detail.
void associationHeading(Session& session, Tape& tape, const StandardJob& job) {
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    reprintBanner(tape, job.reprint, session.workDate());
    centred(tape, QStringLiteral("P O N V E L A"));
    centred(tape, ownText(session, "association_abbreviated_name"));
    centred(tape, "Cedula Juridica " + job.company.legalId);
    centred(tape, ownText(session, "store_address"));
    centred(tape, "Tel. Fax : " + job.company.phone.trimmed());
    tape.emptyLines(2);
    electronicBlock(tape, job.electronic, ElectronicCaption::KeyWithoutGap, 0);
    const QString form = job.invoice.payments.empty() ? QString() : field(job.invoice.payments.front(), "cdetacorto");
    textLine(tape, "Factura. # " + documentNumber(header.text("cnumdocume")) + " " + form);
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")));
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    const QString notes = field(header, "cnotadocum");
    textLine(tape, "Detalle: " + notes.left(30));
    textLine(tape, notes.mid(30));
    tape.line();
    tape.line(QStringLiteral("Cant   Descripcion          Total Lin.  "));
    tape.line(rule());
}

/// The whole quantity in two, the mark of an untaxed article where the format marks them, the description in 17 and
/// the total with tax.
ItemStyle articleLines(const Format& format) {
    std::vector<ItemColumn> columns{{ItemSource::WholeQuantity, 2, Align::Left}};
    if (format.marksTaxFree())
        columns.insert(columns.end(), {{ItemSource::TaxMark}, {ItemSource::Blank, 3}});
    else
        columns.push_back({ItemSource::Blank, 4});
    columns.insert(columns.end(), {{ItemSource::Description, 17, Align::Left}, {ItemSource::GrossAmount, 13}});
    return {.columns = columns};
}

/// The end of the lines and the totals with their labels right-aligned in 22; not counted.
void lastLineAndTotals(Tape& tape, const Row& header) {
    const Tape::Uncounted totals(tape);
    centred(tape, QStringLiteral("*** ULTIMA LINEA ***"));
    tape.line();
    const auto total = [&](const QString& label, const char* column) {
        tape.line(rightIn(label, 22) + amount15(header.number(column)));
    };
    total("Subtotal  =", "nmontoneto");
    total("Descuento =", "nmontodesc");
    total("I.V.A.    =", "nmontoimpu");
    total("TOTAL FACT=", "nmontotota");
    tape.line();
}

/// Who collects the goods, the thanks, the legend of the document, the return policy and the accounts.
void associationFooter(Session& session, Tape& tape, const ElectronicInvoice& electronic) {
    const Tape::Uncounted footer(tape);
    tape.line(rule());
    tape.line();
    tape.line(QStringLiteral("Retira .: "));
    tape.line();
    tape.line(QStringLiteral("Cedula .: "));
    tape.emptyLines(4);
    centred(tape, QStringLiteral("GRACIAS POR SU COMPRA"));
    tape.emptyLines(2);
    electronicFooter(tape, electronic, fnc_cadenatrozos(ownText(session, "tax_office_line"), 40));
    tape.line(QStringLiteral("Despues de 8 dias no se aceptan devoluciones."));
    tape.line(QStringLiteral("-Revise su mercaderia antes de salir de"));
    tape.line(QStringLiteral("PONVELA. No se aceptan reclamos despues."));
    textLine(tape, "-DEPOSITOS: Cta.BCR: " + ownText(session, "deposit_account_1"));
    textLine(tape, "B.N.: " + ownText(session, "deposit_account_2"));
}

bool ponvelaReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withContingencyAsElectronic);
    // Counted from 10: one per article and the cut's 7.
    Tape tape = Tape::countingFrom(10);
    associationHeading(session, tape, job);
    itemLines(tape, job.invoice.lines, articleLines(job.format));
    lastLineAndTotals(tape, job.invoice.header);
    {
        const Tape::Uncounted payments(tape);
        paymentAndChange(tape, job.invoice,
                         {.labelWidth = 22,
                          .summedLabel = rightIn("Pago con =", 22),
                          .entryLine = false,
                          .changeLabel = rightIn("Vuelto   =", 22)});
    }
    associationFooter(session, tape, job.electronic);
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly});
}
// The association's receipt with its own heading, the payments summed and its return policy.
NIVAR_RECEIPT("COMPROBANTEPONVELA", ponvelaReceipt);

} // namespace
} // namespace nivar::receipt
