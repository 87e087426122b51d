/*
 * Builds the whole body of a cafeteria receipt in one pass, from the heading to the thanks. Two
 * things steer it: installation switches, above all whether this is the cafeteria itself, and the
 * form's Cafeteria style, which picks the range, the place of the consumer lines, the captions and
 * the kind of totals. The card and the consumer's name are read before the first line prints,
 * because they later decide whether the consumer lines appear. The small helpers format the
 * quantity and name the meal.
 */
#include "core/session_core.h"
#include "receipts/frames/register_titled.h"
#include "receipts/routines/honduran.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/server_time.h"

/// The two cafeteria receipts of the Honduran family: the fiscal lines, the consumer and the meal, the items and the
/// amounts.
namespace nivar::receipt::honduran {

/// Installations whose invoices carry no card, meal or legal number.
NIVAR_QUIRK(withoutCafeteriaColumns, "0294");

/// The quantity with two decimals in 5, fewer decimals where they do not fit, and whole where even that does not.
QString cafeteriaQuantity(Decimal quantity) {
    // 12.5 prints as "12.50" and 123.4 as "123.4", both 5 characters. 1234.6 still takes 6 with
    // one decimal, so the loop ends and the rounded 1235 prints, moved to the right of the column.
    for (int decimals = 2; decimals > 0; --decimals) {
        const QString text = fixedWidth(quantity, 24, decimals).trimmed();
        if (text.size() <= 5)
            return rightIn(text, 5);
    }
    return rightIn(fixedWidth(quantity.rounded(0), 24).trimmed(), 5);
}

// A code other than these three gives an empty text, and the caller then prints the caption of the
// menu alone.
QString mealText(const QString& period) {
    if (period == "D")
        return QStringLiteral("Desayuno");
    if (period == "A")
        return QStringLiteral("Almuerzo");
    if (period == "C")
        return QStringLiteral("CENA");
    return {};
}

void cafeteriaBody(const Fiscal& fiscal, Tape& tape) {
    Session& session = fiscal.session;
    const ReceiptCall& call = fiscal.call;
    const Cafeteria& style = fiscal.form.cafeteria;
    const StandardJob& job = fiscal.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    // Held once and tested throughout the body: most of the heading has one form for the cafeteria
    // and another for the other installations.
    const bool atCafeteria = session.fnc_eselcliente(cafeteria);
    const bool cafeteriaColumns = !session.fnc_eselcliente(withoutCafeteriaColumns);
    // The card is on the open period's invoice only; a closed one prints the consumer lines without it.
    const bool current =
        session.db.value("select count(*) from fadocument where nconsdocum = :id", {{"id", call.plcc_nconsdocum}})
            .number() > Decimal();
    // On a closed invoice the card stays empty, and an empty card also saves the query for the
    // consumer's name just below.
    const QString card = current ? field(header, "ccarnepers") : QString();
    const QString consumer =
        card.isEmpty()
            ? QString()
            : plain(session.db.value("select cnombreper from faautocons where cnumecarne = :card", {{"card", card}})
                        .text());
    const Authorisation& legal = fiscal.legal;

    // The register's code heads the receipt outside the cafeteria only; the cafeteria prints its
    // own heading texts further down.
    if (!atCafeteria)
        tape.line(centredIn(plain(call.plcc_ccaja).toUpper(), 36, 40));
    // The registration number goes before the legal id and replaces it. The cafeteria without that
    // switch prints neither here, as its tax number follows with the phone.
    if (session.fnc_eselcliente(taxRegistrationNumber))
        textLine(tape, "R.T.N. " + ownText(session, "tax_registration_number"));
    else if (!atCafeteria)
        textLine(tape, "Cedula juridica: " + plain(job.company.storedLegalId));
    // The heading texts and their indents are two lists read by the same position. Where the list
    // of indents is shorter, value() answers 0 and the text starts at the margin.
    if (atCafeteria)
        for (qsizetype at = 0; at < style.heading.size(); ++at)
            tape.line(cut(QString(style.headingIndent.value(at), u' ') + ownText(session, style.heading[at]), 80));
    textLine(tape, "Direccion: " + plain(job.company.address));
    if (!atCafeteria)
        textLine(tape, "Telefono:" + plain(job.company.phone));
    if (atCafeteria) {
        textLine(tape, QString::fromUtf8("Correo electrónico:") + plain(job.company.email));
        tape.line(cut(QString(9, u' ') + "R.T.N:" + legal.taxNumber, 80));
        textLine(tape, QString(9, u' ') + "Telefono:" + plain(job.company.phone));
        tape.line();
        tape.line(cut("C.A.I:" + legal.code, 85));
        // The style chooses between an invoice with its authorised range and deadline and a plain
        // sales slip; both show the same stored number.
        if (style.range) {
            // Here the ends keep their prefix and leading zeros, unlike the range that goes
            // through rangeNumber. The trim acts on prefix and number together, so an empty prefix
            // does no harm.
            tape.line(cut("Desde:" + (legal.prefix + legal.first).trimmed(), 115));
            tape.line(cut("Hasta:" + (legal.prefix + legal.last).trimmed(), 115));
            tape.line(cut(QString::fromUtf8("Fecha límite de emisión:") + date(legal.deadline), 85));
            tape.line(cut("Factura:" + field(header, "cconselega"), 90));
        } else {
            tape.line(cut("BOLETA DE VENTA:" + field(header, "cconselega"), 90));
        }
    }
    textLine(tape, "Cajero:" + fiscal.cashier);
    if (!atCafeteria)
        textLine(tape, saleLine(invoice));
    textLine(tape, "Fecha : " + date(header.date("dfechacrea")));
    textLine(tape, "Hora  : " + gethora(session));
    // The two styles treat a closed invoice differently. At the cafeteria it prints the lines with
    // an empty card, and only a current invoice without a card leaves them out. Elsewhere a card
    // is required, so a closed invoice never gets them.
    const bool consumerLines = style.consumerAtCafeteria ? atCafeteria && (!current || !card.isEmpty())
                                                         : !atCafeteria && cafeteriaColumns && !card.isEmpty();
    if (consumerLines) {
        // The cafeteria splits the name at 20 characters: one of 26 prints 20 and then 6. A
        // shorter name leaves the second line empty, so the block keeps its height.
        if (style.consumerAtCafeteria) {
            tape.line(("Consumidor: " + card + " " + consumer.left(20).trimmed()));
            tape.line(consumer.mid(20).trimmed());
        } else {
            tape.line("Consumidor: " + card + " " + consumer);
        }
        tape.line(QString::fromUtf8("Tipo de menú: ") + mealText(field(header, "ctipohorar")));
    }
    tape.line();
    // A cash buyer gets a fixed caption and an empty line where a member gets the name and the
    // work centre.
    const bool cash = cashBuyer(header);
    textLine(tape, cash ? QStringLiteral("CLIENTE: VENTA DE CONTADO")
                        : style.memberLabel + fiscal.identity + " " + field(header, "cnombrecli"));
    if (cash)
        tape.line();
    else
        textLine(tape, "Centro de trabajo  : " + fiscal.workCentre);
    tape.line();
    tape.line(rule());
    tape.line(style.itemHeading);
    tape.line(rule());
    // The row is 5 + 1 + 14 + 9 + 1 + 9 = 39 characters wide. The description carries no tax mark,
    // so it may use the full 14.
    for (const Row& line : invoice.lines)
        tape.line(cafeteriaQuantity(line.number("ncantidad")) + " " +
                  padded(field(line, "cdescprodu").left(14).trimmed(), 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " +
                  pictured(line.number("npreciotot"), "99,999.99"));
    tape.line(QString(10, u' ') + "*** ULTIMA LINEA ***");
    tape.line(rule());
    // Without the split, the total is the one stored in the header, and the change is received
    // less applied over all payments: 100 received and 85 applied give 15.
    if (style.splitTotals) {
        const QString labels(10, u' ');
        splitTotals(tape, invoice, labels);
        paidAndChange(tape, invoice, labels);
    } else {
        const Decimal paid = invoice.payments.sum("nmontoreci");
        const QString labels(7, u' ');
        amountLine(tape, labels + "Total a pagar", header.number("nmontotota"));
        amountLine(tape, labels + "Efectivo recibido ", paid);
        amountLine(tape, labels + "Cambio", paid - invoice.payments.sum("nmontoapli"));
    }
    tape.blankLines(1);
    receivedInGoodOrder(tape, 1, 21, 1);
    tape.blankLines(2);
    tape.line(style.thanks1);
    tape.line(style.thanks2);
}

} // namespace nivar::receipt::honduran
