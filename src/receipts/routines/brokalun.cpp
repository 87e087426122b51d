/*
 * Prints a receipt on a roll 42 columns wide, registered as a single routine. The job and the
 * first supplier are read before anything is written, then one tape passes through heading, items,
 * totals, loans and footer in printing order, and the finishing call receives it with the paper
 * settings. The tape also carries a line count that differs from the lines really printed: scoped
 * guards make a block count as nothing or as a fixed number while they live. Moving a line in or
 * out of a guard's scope therefore changes the count even when the printed text stays the same.
 */
#include "core/server_time.h"
#include "core/session_core.h"
#include "receipts/frames/series.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

/// Installations that print the server's time of printing beside the invoice's date.
NIVAR_QUIRK(printingTime, "0018");

/// The association's own heading, from the installation's texts; counted as nothing.
void associationHeading(Session& session, Tape& tape) {
    // Trimming after the join keeps a missing second name from leaving a trailing blank, and a
    // missing first one from shifting the text beyond its indent.
    const QString name =
        (ownText(session, "association_name_1") + " " + ownText(session, "association_name_2")).trimmed();
    textLine(tape, "      " + name);
    textLine(tape, QStringLiteral("                  BROKALUN"));
    textLine(tape, "          C. Juridica:" + ownText(session, "association_legal_id"));
    textLine(tape, QString(13, u' ') + ownText(session, "association_town"));
    textLine(tape, QString(5, u' ') + ownText(session, "store_address"));
    textLine(tape, QString(10, u' ') + ownText(session, "store_address_2"));
    textLine(tape, "          Telf: " + ownText(session, "association_phone_1") + " / " +
                       ownText(session, "association_phone_2"));
    textLine(tape, "              Balneario: " + ownText(session, "association_resort_phone"));
    textLine(tape, "                 Fax: " + ownText(session, "association_fax"));
    textLine(tape, "         Correo: " + ownText(session, "association_email_1") + "/ ");
    textLine(tape, QString(15, u' ') + ownText(session, "association_email_2"), 60);
    tape.line();
}

void brokalunHeading(Session& session, Tape& tape, const StandardJob& job, const QString& supplier) {
    // Lives until the function returns, so it also covers the association's heading, which sets no
    // guard of its own.
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    // The pulse goes out ahead of all text, so the drawer command precedes the banner and the
    // heading on the tape.
    if (session.fnc_eselcliente(drawerPulseFirst))
        tape.commandLine(QByteArray("\x1bp0t1"));
    reprintBanner(tape, job.reprint, session.workDate());
    associationHeading(session, tape);
    const QString day = "Fecha: " + date(header.date("dfechacrea"));
    textLine(tape, session.fnc_eselcliente(printingTime) ? day + " Hora:" + gethora(session) : day);
    textLine(tape, (session.fnc_eselcliente(financingOrders) ? "Orden de Financiamiento: " : "No Factura: ") +
                       documentNumber(header.text("cnumdocume")));
    // The key is split at 40 characters to fit the roll: one of 50 prints as 40 and then 10.
    if (job.electronic.accepted) {
        tape.line(QStringLiteral("Factura electrónica No:"));
        textLine(tape, job.electronic.key.left(40));
        textLine(tape, job.electronic.key.mid(40));
    }
    // One condition line per payment, so an invoice paid partly in cash and partly on credit shows
    // both, and one without payments shows none.
    for (const Row& payment : job.invoice.payments)
        tape.line(payment.text("ccodformpa") == "99" ? QStringLiteral("Cond.Pago: Credito")
                                                     : QStringLiteral("Cond.Pago: Contado"));
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    registerLine(tape, header);
    textLine(tape, "Cajero : " + field(header, "ccodigousu"));
    textLine(tape, "Notas: " + field(header, "cnotadocum"), 100);
    // The same switch that renames the number's label above, so the supplier appears just on
    // financing orders.
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + supplier);
    tape.line();
    tape.line(QStringLiteral("Descrip."));
    tape.line(QStringLiteral("Producto"));
    tape.line(QStringLiteral("Codigo de            Precio"));
    tape.line(QStringLiteral("Articulo  Cantidad    Unit  P.Total I.V.A."));
    tape.line(rule(42));
}

/// The description and then the code's part after its prefix, quantity, price, amount and tax letter; on one line
/// with the line's total at the installation that marks its articles so. Counted as one either way.
void brokalunItem(Tape& tape, const Row& line, bool oneLine) {
    // Covers both forms: the two printed lines and the command between them still add one to the
    // count.
    const Tape::CountedAs item(tape, 1);
    const Decimal quantityOf = line.number("ncantidad");
    if (oneLine) {
        // Cut to 16 and padded back to 16, so that the quantity starts in the same column whatever
        // the description's length.
        tape.line(padded(field(line, "cdescprodu").left(16).trimmed(), 16) + rightIn(quantity(quantityOf), 10) + " " +
                  amount13(line.number("npreciotot")));
        return;
    }
    tape.line(padded(field(line, "cdescprodu").left(40).trimmed(), 40));
    tape.command(QByteArray("\x08"));
    const Decimal price = line.number("npreciouni");
    // Columns of 11, 7, 11 and 11 plus the two of the tax letter make the 42 of the rule. The code
    // drops its first seven characters, so "ABCDEFG12345" prints "12345" and a code of seven or
    // fewer leaves the column blank. The amount is multiplied here, 3 at 1250.50 giving 3751.50,
    // whereas the one-line form prints the stored line total.
    tape.line(padded(field(line, "cnumproduc").mid(7, 10).trimmed(), 11) + pictured(quantityOf, "9999.99") +
              rightIn(fixedWidth(price, 11, 2).trimmed(), 11) + pictured(price * quantityOf, "99999999.99") +
              (line.number("nmtoimpues") > Decimal() ? " G" : " E"));
}

/// The totals and the legend, counted as nine.
void brokalunTotals(Session& session, Tape& tape, const StandardJob& job) {
    const Tape::CountedAs block(tape, 9);
    tape.line(rule(42));
    tape.line();
    std::vector<TotalRow> rows = standardTotalRows();
    // Relabels by position, before the rows are handed on: the last standard row has to be the tax
    // row, so a change in that order would put this label on another amount.
    rows.back().label = "Impuestos ";
    Totals totals = seriesTotals(rows, session.fnc_eselcliente(blankTotals));
    totals.totalLabel = "**Total a Pagar";
    totals.emptyAfterTotal = false;
    // Both legends have five entries, blanks included, so the block's length does not depend on
    // the electronic acceptance.
    totals.after =
        job.electronic.accepted
            ? QStringList{"", "AUTORIZADO MEDIANTE RESOLUCIÓN NO", "DGT-R-48-2016 DEL 07 DE OCTUBRE 2016", "", ""}
            : QStringList{"", "      Autorizado mediante resolucion ", "        No 11-97 de la D.G.T.D. ",
                          "Publicado en la Gaceta del 5/09/1997 ", ""};
    totalsBlock(tape, job.invoice, totals);
}

/// Each payment counts as one, and a loan's data as one more; only the loans are printed.
void creditData(Tape& tape, const Table& payments) {
    for (const Row& payment : payments) {
        // Form "99" alone is not enough: credit without an instalment counts as an ordinary
        // payment. An instalment of zero is not null and still prints as a loan.
        const bool loan = payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull();
        // Set before the skip below, so unprinted payments count too: one in cash and one loan add
        // 1 + 2 = 3.
        const Tape::CountedAs row(tape, loan ? 2 : 1);
        if (!loan)
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        tape.line(QStringLiteral("Datos del Credito"));
        textLine(tape, "Prestamo No: " + field(payment, "cdocumento") + " Cuota: " + amount15(instalment).trimmed());
        // The financed amount is derived from the instalments: 12 of 25,000.00 print as
        // 300,000.00.
        textLine(tape, "Financiamiento: " + amount18(instalment * payment.number("nnumcuotas")).trimmed());
    }
}

void brokalunFooter(Tape& tape, const QString& warranty) {
    {
        // The inner braces end this guard before the guarantee, whose pieces must count.
        const Tape::Uncounted gap(tape);
        tape.blankLines(1);
    }
    // Cuts every 35 characters regardless of words: a text of 80 gives pieces of 35, 35 and 10 and
    // adds 3, while an empty one prints and adds nothing.
    for (qsizetype at = 0; at < warranty.size(); at += 35) {
        const Tape::CountedAs piece(tape, 1);
        tape.line(" " + warranty.mid(at, 35));
    }
    const Tape::Uncounted lines(tape);
    receivedInGoodOrder(tape, 0, 19);
    tape.line();
    tape.line(QStringLiteral("Cedula No: _________________________"));
    tape.emptyLines(2);
}

bool brokalunReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withContingencyAsElectronic.probingCompany());
    const QString supplier = readFirstSupplier(session, job.invoice);
    // Counted from 10: the items, the totals and legend as 9, the payments and loans, the guarantee and the paper's
    // end as 7.
    Tape tape = Tape::countingFrom(10);
    brokalunHeading(session, tape, job, supplier);
    // Decided once for the whole receipt, and both the format and the installation's switch must
    // agree; otherwise each article takes two lines.
    const bool oneLine = job.format.marksTaxFree() && session.fnc_eselcliente(unmarkedExemptItems);
    for (const Row& line : job.invoice.lines)
        brokalunItem(tape, line, oneLine);
    brokalunTotals(session, tape, job);
    creditData(tape, job.invoice.payments);
    brokalunFooter(tape, job.warranty);
    // With three articles, one cash payment and a guarantee of 80 characters the count arrives
    // here as 10 + 3 + 9 + 1 + 3 = 26, before the paper's end.
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly,
                   .paper = {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0}});
}
// The association's receipt: its own heading, the payment's condition, the articles on two lines of 42 and the
// loan's data in place of the payments.
NIVAR_RECEIPT("COMPROBROKALUN", brokalunReceipt);

} // namespace
} // namespace nivar::receipt
