/*
 * Prints the blocks of a Honduran document whose title is the document kind read from the
 * database. The blocks write to the tape as they are called, so their order is the order on paper.
 * Amounts come from three places: the Fiscal, the stored header, and sums made here over the lines
 * and payments. Payments take two blocks: kindPayments shows the cash and the change, kindForms
 * goes through the same payments again for their names and loans. The deadline of the
 * authorisation prints with the former and its range in kindClosing.
 */
#include "core/session_core.h"
#include "receipts/routines/honduran.h"

#include "base/picture.h"
#include "core/amount_in_words.h"

/// The blocks of the Honduran fiscal document titled by its kind: the tax by rate, the amount in words, the payments
/// and their loans, and the authorised range.
namespace nivar::receipt::honduran {

/// The name of the document kind in force, empty without one.
QString documentKind(Session& session) {
    // The query answers one name at most. Without a kind in force the title line of kindHead is
    // left with its colon alone.
    return plain(session.db.value("select cdescdocum from famantdocu where cestatusdo = 'S' limit 1", {}).text());
}

/// The exonerated share of the taxed lines' tax: the exoneration is a percentage.
Decimal exonerated(const Table& lines) {
    // A line with 150 of tax and an exoneration of 40 percent adds 150 * 40 / 100 = 60. Lines
    // without tax are passed over, whatever their percentage.
    Decimal sum;
    for (const Row& line : lines)
        if (line.number("nmtoimpues") > Decimal())
            sum += line.number("nmtoimpues") * line.number("nporcexone") / Decimal(100);
    return sum;
}

// The tax number and the C.A.I. belong to the authorisation, the address, phone and e-mail to the
// company, and the rest to the invoice header and the buyer's identity.
void kindHead(const Fiscal& fiscal, Tape& tape) {
    const Company& company = fiscal.job.company;
    const Row& header = fiscal.job.invoice.header;
    tape.line();
    textLine(tape, QString(16, u' ') + plain(company.detail));
    tape.line();
    tape.line(cut("Direccion:" + plain(company.address), 100));
    textLine(tape, "R.T.N.:" + fiscal.legal.taxNumber, 30);
    textLine(tape, "Telefono:" + plain(company.phone));
    textLine(tape, "Correo elect: " + plain(company.email));
    tape.line(cut("C.A.I.:" + fiscal.legal.code, 50));
    tape.line(documentKind(fiscal.session) + ": ");
    tape.line("No." + field(header, "cconselega"));
    tape.line("Fecha:" + date(header.date("dfechacrea")));
    tape.line("Cliente: " + field(header, "cnombrecli"));
    tape.line("ID Cliente:" + fiscal.identity);
    tape.line("RTN: " + field(header, "cregistrtn"));
    tape.line();
}

void kindItems(const Fiscal& fiscal, Tape& tape) {
    tape.line(rule());
    tape.line(QStringLiteral("UDS. Descripcion       PxU      Importe "));
    tape.line(rule());
    for (const Row& line : fiscal.job.invoice.lines) {
        // The amount is the unit price times the full quantity, while the quantity column shows it
        // without decimals: 2.5 units at 10.00 print 25.00.
        const Decimal unit = line.number("npreciouni");
        // The asterisk of a taxed line stands after the amount, and an untaxed line gets a blank
        // there, so both rows have the same length.
        tape.line(centredIn(fixedWidth(line.number("ncantidad"), 24).trimmed(), 4, 4) + " " +
                  padded(field(line, "cdescprodu").left(13).trimmed(), 13) + pictured(unit, "999,999.99") + "  " +
                  pictured(unit * line.number("ncantidad"), "999,999.99") +
                  (line.number("nmtoimpues") > Decimal() ? "*" : " "));
    }
    tape.line(rule());
}

// The header's net, discount, tax and total print as stored, and the exempt and taxed amounts come
// from the Fiscal. Only the exonerated amount is worked out here, and nothing is added up to reach
// the total.
void kindAmounts(const Fiscal& fiscal, Tape& tape) {
    const Row& header = fiscal.job.invoice.header;
    const QString labels(8, u' ');
    amountLine(tape, labels + "Importe exento", fiscal.exempt);
    amountLine(tape, labels + "Importe exonerado", exonerated(fiscal.job.invoice.lines));
    amountLine(tape, labels + "Sub Total", header.number("nmontoneto"));
    amountLine(tape, labels + "Descuento", header.number("nmontodesc"));
    amountLine(tape, labels + "Importe 15%", fiscal.taxed);
    amountLine(tape, labels + "Importe 18%", Decimal());
    amountLine(tape, labels + "ISV  15%", header.number("nmontoimpu"));
    amountLine(tape, labels + "ISV  18%", Decimal());
    amountLine(tape, labels + "IMPTO", Decimal());
    amountLine(tape, labels + "TOTAL A PAGAR", header.number("nmontotota"));
    tape.line();
    // The words are made from the same header total as the line above, so the two cannot differ.
    // No currency is added here, unlike in lempiras.
    tape.line("SON: " +
              fnccar_curtolet(header.number("nmontotota"), fiscal.session.installation()).toUpper().trimmed());
    tape.line();
}

/// One cash line with what every payment received, and one of the change, for each cash payment.
void kindPayments(const Fiscal& fiscal, Tape& tape) {
    // The sums run over the payments of all forms, and only the count looks at cash. With 300 in
    // cash, 250 of it applied, and 200 by another form applied in full, one line shows 500.00
    // received and one shows 50.00 of change. Without a cash payment neither prints.
    Decimal received;
    Decimal change;
    int cash = 0;
    for (const Row& payment : fiscal.job.invoice.payments) {
        received += payment.number("nmontoreci");
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        cash += payment.text("ccodformpa") == "01" ? 1 : 0;
    }
    // Two separate loops keep the received lines together before the change lines. The blanks make
    // both captions 26 characters long (9 + 8 + 9 and 9 + 6 + 11), so the amounts line up.
    for (int line = 0; line < cash; ++line)
        tape.line(QString(9, u' ') + "EFECTIVO" + QString(9, u' ') + pictured(received, "999,999,999.99"));
    for (int line = 0; line < cash; ++line)
        tape.line(QString(9, u' ') + "CAMBIO" + QString(11, u' ') + pictured(change, "999,999,999.99"));
    tape.line();
    tape.line(cut(QString::fromUtf8("Fecha limite de emisión:") + date(fiscal.legal.deadline), 46));
    tape.line();
}

/// The form of each payment, with the loan and its instalment where one was found, then the entry of each loan.
void kindForms(const Fiscal& fiscal, Tape& tape) {
    const SavedInvoice& invoice = fiscal.job.invoice;
    int loans = 0;
    for (const Row& payment : invoice.payments) {
        QString text = "Forma de Pago: " + field(payment, "cdetacorto");
        // The form "99" alone is not enough: the instalment must also be present, as a null one
        // means no loan was found. The null has to be tested on the raw field, before the value is
        // read as a number.
        if (payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull()) {
            text += "Credito: " + field(payment, "cdocumento") +
                    " Cuota: " + pictured(payment.number("ncuotapres"), "999,999,999.99").trimmed();
            ++loans;
        }
        tape.line(text);
    }
    // The entry is the invoice's own, so two loans print the same line twice, after the forms of
    // payment and not between them.
    for (int line = 0; line < loans; ++line)
        tape.line("Asiento: " + field(invoice.header, "cnumasient"));
    tape.line();
}

void kindClosing(const Fiscal& fiscal, Tape& tape) {
    const Authorisation& legal = fiscal.legal;
    tape.line("Nombre del Cajero: " + fiscal.cashier);
    tape.line();
    tape.line(QString(11, u' ') + "Rango autorizado:");
    // Both ends keep prefix and zeros: "001" with "0005" and "0900" prints "001-0005 - 001-0900".
    // The cut to 60 covers the whole line.
    tape.line(cut(legal.prefix + "-" + legal.first + " - " + legal.prefix + "-" + legal.last, 60));
    tape.line();
    // These three captions are constant and carry no value, while customerAndRegisters fills its
    // own from the header.
    tape.line(QStringLiteral("No. orden compra exenta:"));
    tape.line(QStringLiteral("No. constancia registro exonerado:"));
    tape.line(QStringLiteral("No. registro SAG:"));
}

} // namespace nivar::receipt::honduran
