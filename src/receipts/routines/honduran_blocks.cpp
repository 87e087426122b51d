/*
 * Prints the pieces of two Honduran invoices on a Tape, reading a Fiscal that already carries the
 * saved invoice, the authorisation and the summed amounts. A block writes its lines at once, so
 * the order in which the blocks are called is the order on paper. Both invoices go through
 * cashierLines, customerLines, itemsBetweenRules, payAndChange and slogan, and differ in the
 * indent, the item function or the labels they hand over. The blocks with two rates also go back
 * to the database and its catalogue, for the optional exoneration columns and for the rate of a
 * taxed product.
 */
#include "core/session_core.h"
#include "receipts/routines/honduran.h"

#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "output/text_pieces.h"

/// The blocks of the Honduran fiscal invoice and of the invoice with two tax rates, and the reprint line that every
/// receipt of the family starts with.
namespace nivar::receipt::honduran {

/// The exoneration of a sale at the installation that records it on the invoice.
NIVAR_QUIRK(exonerationColumns, "0244");

// Shared by fiscalAmounts and fiscalPayments, so the labels of the totals and of the payments
// start in the same column.
const QString indent(9, u' ');

/// The leading digits of a range's number as a whole number, 0 without any.
QString rangeNumber(const QString& stored) {
    // Counting stops at the first character that is not a digit: "00012-A" gives "00012", and a
    // text that starts with a letter gives nothing.
    qsizetype digits = 0;
    while (digits < stored.size() && stored[digits].isDigit())
        ++digits;
    const QString number = stored.left(digits);
    // The last digit is left out of the search for zeros, so "00012" becomes "12" but "000" still
    // leaves "0" and not an empty text.
    qsizetype zeros = 0;
    while (zeros < number.size() - 1 && number[zeros] == u'0')
        ++zeros;
    return number.isEmpty() ? QStringLiteral("0") : number.mid(zeros);
}

// The register codes decide both the indent and how much of the name prints: 15 characters for
// "0001" and 12 for "0006", each after 7 blanks, and up to 60 after 12 blanks for other registers.
// tradeNameHead repeats the same two lengths, so a change to them belongs in both places.
QString registerLine(const Authorisation& authorisation) {
    if (authorisation.registerCode == "0001")
        return QString(7, u' ') + authorisation.registerName.left(15);
    if (authorisation.registerCode == "0006")
        return QString(7, u' ') + authorisation.registerName.left(12);
    return QString(12, u' ') + cut(authorisation.registerName, 60);
}

// Writes nothing at all on a first print. The date is the session's work date, that is, the day of
// the reprint and not the invoice's own date.
void reprintLine(const Fiscal& fiscal, Tape& tape) {
    if (fiscal.job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(fiscal.session.workDate()) + "*****");
}

// The blocks of the fiscal invoice.

void legalNameHead(const Fiscal& fiscal, Tape& tape) {
    // Two sources feed the heading: the legal name, the register and the tax number come from the
    // authorisation, the address, e-mail and phone from the company.
    const Company& company = fiscal.job.company;
    tape.line();
    tape.line(cut(fiscal.legal.legalName, 100));
    tape.line();
    tape.line(registerLine(fiscal.legal));
    tape.line();
    tape.line(cut(plain(company.address), 100));
    textLine(tape, "Correo:" + plain(company.email));
    textLine(tape, "Telefono:" + plain(company.phone));
    textLine(tape, "RTN:" + fiscal.legal.taxNumber, 30);
    tape.line();
}

// The lead goes before the cashier and the invoice number only; the date line starts at the margin
// in both invoices. The date is read from the invoice header, the hour is asked of the session
// while the line is built.
void cashierLines(const Fiscal& fiscal, Tape& tape, const QString& lead) {
    const Row& header = fiscal.job.invoice.header;
    tape.line(lead + "Cajero:" + fiscal.cashier);
    tape.line(lead + "Factura No." + field(header, "cconselega"));
    tape.line("Fecha : " + date(header.date("dfechacrea")) + " Hora: " + gethora(fiscal.session));
}

void indentedCashier(const Fiscal& fiscal, Tape& tape) {
    cashierLines(fiscal, tape, QString(7, u' '));
}

// A non-empty identity is what makes the buyer a member ("Socio") and adds the work centre;
// otherwise the name prints alone as "Cliente". The cut to 50 counts the caption too, so a long
// identity leaves less room for the name.
void customerLines(const Fiscal& fiscal, Tape& tape) {
    const Row& header = fiscal.job.invoice.header;
    if (!fiscal.identity.isEmpty()) {
        tape.line(cut("Socio:" + fiscal.identity + " " + field(header, "cnombrecli"), 50));
        textLine(tape, "Centro de trabajo: " + fiscal.workCentre);
    } else {
        tape.line(cut("Cliente:" + field(header, "cnombrecli"), 50));
    }
    tape.line(cut("RTN: " + field(header, "cregistrtn"), 50));
}

void customer(const Fiscal& fiscal, Tape& tape) {
    customerLines(fiscal, tape);
    tape.line();
}

/// The description's first 13 characters, with "*" before them where the line is taxed, in 14.
QString markedDescription(const Fiscal& fiscal, const Row& line) {
    // The cut comes before the trim, so leading blanks use up some of the 13 characters. With the
    // mark the text reaches 14 at most, which is the width it is padded to, and the price column
    // stays in place whether or not the line is taxed.
    const QString text = field(line, fiscal.form.description).left(13).trimmed();
    return padded(line.number("nmtoimpues") > Decimal() ? "*" + text : text, 14);
}

// The frame around the items is common to both invoices and the item function builds the row. The
// caption line is fixed here, so a new item function has to keep its columns under it.
void itemsBetweenRules(const Fiscal& fiscal, Tape& tape, QString (*item)(const Fiscal&, const Row&)) {
    tape.line(rule());
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lps"));
    tape.line(rule());
    for (const Row& line : fiscal.job.invoice.lines)
        tape.line(item(fiscal, line));
    tape.line(QString(10, u' ') + "*** ULTIMA LINEA ***");
    tape.line(rule());
}

/// The quantity rounded to a whole number in 5, the description, the unit price and the total.
QString fiscalItem(const Fiscal& fiscal, const Row& line) {
    // The widths are 5 + 1 + 14 + 9 + 1 + 9 = 39 characters. The total is the stored one and is
    // not worked out again from the rounded quantity, so 2.5 units still show their full price.
    return fixedWidth(line.number("ncantidad"), 5) + " " + markedDescription(fiscal, line) +
           pictured(line.number("npreciouni"), "99,999.99") + " " + pictured(line.number("npreciotot"), "99,999.99");
}

void fiscalItems(const Fiscal& fiscal, Tape& tape) {
    itemsBetweenRules(fiscal, tape, fiscalItem);
}

void fiscalAmounts(const Fiscal& fiscal, Tape& tape) {
    amountLine(tape, indent + "Total Exento", fiscal.exempt);
    amountLine(tape, indent + "Total Gravado", fiscal.taxed);
    amountLine(tape, indent + "Sub Total", fiscal.subtotal);
    amountLine(tape, indent + "I.V.A.", fiscal.tax);
    amountLine(tape, indent + "Total factura", fiscal.total);
}

// The change is what was received less what was applied, over all the payments together: 500
// received against 460 applied prints 40. Only the labels differ between the two invoices.
void payAndChange(const Fiscal& fiscal, Tape& tape, const QString& paid, const QString& change) {
    const Table& payments = fiscal.job.invoice.payments;
    amountLine(tape, paid, payments.sum("nmontoreci"));
    amountLine(tape, change, payments.sum("nmontoreci") - payments.sum("nmontoapli"));
}

void fiscalPayments(const Fiscal& fiscal, Tape& tape) {
    payAndChange(fiscal, tape, indent + "Pago", indent + "Vuelto");
}

// The Fiscal is not used; the parameter keeps the same signature as the blocks around it.
void receivedLine(const Fiscal&, Tape& tape) {
    tape.blankLines(1);
    tape.line(QStringLiteral("Recibi Conforme: _____________________ "));
    tape.blankLines(1);
}

void rangeLines(const Fiscal& fiscal, Tape& tape) {
    const Authorisation& legal = fiscal.legal;
    tape.line(rule());
    tape.line(cut("CAI:" + legal.code, 50));
    // Both ends lose their leading zeros through rangeNumber, so a range from "00000101" to
    // "00000500" prints as 101 al 500.
    tape.line(cut("Correlativo del:" + rangeNumber(legal.first) + " al " + rangeNumber(legal.last), 60));
    // The caption takes 13 of the 26 characters, which leaves 13 for the date.
    tape.line(cut("Fecha limite:" + date(legal.deadline), 26));
    tape.line(rule());
}

void slogan(Tape& tape) {
    // The opening exclamation mark is given by its Unicode code point, so it does not depend on
    // the encoding of the source text.
    tape.line(QChar(0xa1) + QStringLiteral("La factura es beneficio de todos,EXIJALA!"));
}

void accountingCopy(const Fiscal&, Tape& tape) {
    slogan(tape);
    tape.line(QStringLiteral("Original: Cliente      Copia: Contabilidad"));
}

// The blocks of the invoice with two tax rates.

void tradeNameHead(const Fiscal& fiscal, Tape& tape) {
    const Company& company = fiscal.job.company;
    tape.line();
    for (const QString& piece : fnc_cadenatrozos(plain(company.tradeName).trimmed(), 40, "C"))
        tape.line(piece);
    tape.line();
    const QString name = fiscal.legal.registerName;
    const QString code = fiscal.legal.registerCode;
    // The name is shortened by register code first and only then split into pieces of 40. Unlike
    // registerLine, no blanks are put in front here.
    for (const QString& piece : fnc_cadenatrozos(code == "0001"   ? name.left(15)
                                                 : code == "0006" ? name.left(12)
                                                                  : name,
                                                 40, "C"))
        tape.line(piece);
    tape.line();
    for (const QString& piece : fnc_cadenatrozos(plain(company.address).trimmed(), 40, "I"))
        tape.line(piece);
    textLine(tape, "Correo:" + plain(company.email).toLower());
    textLine(tape, "Telefono:" + plain(company.phone));
    textLine(tape, "RTN:" + fiscal.legal.taxNumber, 30);
}

void flushCashier(const Fiscal& fiscal, Tape& tape) {
    cashierLines(fiscal, tape, {});
}

/// Whether the invoice table holds all those columns, at the installation that records them.
bool exonerationRead(const Fiscal& fiscal, const QStringList& columns) {
    // The installation is asked first, so elsewhere the catalogue is not consulted. The columns
    // count as a group: one that is missing makes the answer false for the whole list.
    if (!fiscal.session.fnc_eselcliente(exonerationColumns))
        return false;
    for (const QString& column : columns)
        if (!fiscal.session.catalogue.fnc_existecampotabla("fadocument", column))
            return false;
    return true;
}

void customerAndRegisters(const Fiscal& fiscal, Tape& tape) {
    customerLines(fiscal, tape);
    const bool read = exonerationRead(fiscal, {"ccomexenta", "cregexoner", "cregistsag"});
    const Row& header = fiscal.job.invoice.header;
    // The header is read only when the three columns exist. Otherwise the value is empty, and the
    // three captions below still print with nothing after them.
    const auto value = [&](const char* column) { return read ? field(header, column).trimmed() : QString(); };
    tape.line(cut("Orden de compra exenta: " + value("ccomexenta"), 44));
    tape.line(cut("Registro exonerado: " + value("cregexoner"), 40));
    tape.line(cut("Registro SAG: " + value("cregistsag"), 40));
}

/// The quantity with two decimals in 4, fewer where they do not fit, centred; a whole part that does not fit stands
/// whole.
QString quantityIn4(Decimal quantity) {
    // Decimals are given up one at a time until the text fits: 2 prints as "2.00", 12.5 as "12.5"
    // and 123 as "123". For 12345 no pass fits, so the text of the last pass, without decimals, is
    // returned and pushes the rest of the row one place to the right.
    QString text;
    for (int decimals = 2; decimals >= 0; --decimals) {
        text = fixedWidth(quantity, 24, decimals).trimmed();
        if (text.size() <= 4)
            return centredIn(text, 4, 4);
    }
    return text;
}

QString twoRatesItem(const Fiscal& fiscal, const Row& line) {
    return quantityIn4(line.number("ncantidad")) + " " + markedDescription(fiscal, line) +
           pictured(line.number("npreciouni"), "999,999.99") + " " + pictured(line.number("npreciotot"), "999,999.99");
}

void twoRatesItems(const Fiscal& fiscal, Tape& tape) {
    itemsBetweenRules(fiscal, tape, twoRatesItem);
}

/// The product's tax rate now; nothing when the read fails, which has been reported.
std::optional<Decimal> rateOf(const Fiscal& fiscal, const Row& line) {
    // The rate is read from the product and not from the invoice line, so a later reprint follows
    // the rate the product has then. The assignment happens inside tolerate, and its answer must
    // be checked before the rate is used.
    Decimal rate;
    if (!tolerate(fiscal.session, [&] {
            rate = fiscal.session.db
                       .fun_traevalor("inproducto", Sql("cnumproduc = :product", {{"product", line["cnumproduc"]}}),
                                      "nimpuestos")
                       .number();
        }))
        return std::nullopt;
    return rate;
}

void twoRatesAmounts(const Fiscal& fiscal, Tape& tape) {
    const Row& header = fiscal.job.invoice.header;
    // The sums by rate are built here line by line, because the Fiscal is used below only for the
    // exempt amount and the total.
    Decimal taxed15, taxed18, tax15, tax18;
    for (const Row& line : fiscal.job.invoice.lines) {
        if (line.number("nmtoimpues") <= Decimal())
            continue;
        // This costs one read of the database per taxed line. An empty result compares unequal to
        // both rates, so such a line enters none of the four sums.
        const std::optional<Decimal> rate = rateOf(fiscal, line);
        // A line of 2 units at 100.00 with 30.00 of tax and a rate of 15 adds 200.00 to taxed15
        // and 30.00 to tax15.
        const Decimal sold = line.number("npreciouni") * line.number("ncantidad");
        if (rate == Decimal(15)) {
            taxed15 += sold;
            tax15 += line.number("nmtoimpues");
        } else if (rate == Decimal(18)) {
            taxed18 += sold;
            tax18 += line.number("nmtoimpues");
        }
    }
    // The check of the columns has to stand first, since the two reads after it rely on it. An
    // empty cpermexone passes, because only "N" refuses, while cfacexoexe must be exactly "EXO".
    const bool exonerated = exonerationRead(fiscal, {"cpermexone", "cfacexoexe"}) &&
                            field(header, "cpermexone").trimmed() != "N" &&
                            field(header, "cfacexoexe").trimmed() == "EXO";
    // The exempt amount goes whole to one of these two lines and the other shows zero, so it is
    // not counted twice.
    amountLine(tape, "Importe Exonerado     L.", exonerated ? fiscal.exempt : Decimal());
    amountLine(tape, "Importe Exento        L.", exonerated ? Decimal() : fiscal.exempt);
    amountLine(tape, "Importe Gravado 15%   L.", taxed15);
    amountLine(tape, "Importe Gravado 18%   L.", taxed18);
    amountLine(tape, "ISV 15%               L.", tax15);
    amountLine(tape, "ISV 18%               L.", tax18);
    amountLine(tape, "Desct y Reb Otorgados L.", header.number("nmontodesc"));
    amountLine(tape, "TOTAL A PAGAR         L.", fiscal.total);
}

void twoRatesPayments(const Fiscal& fiscal, Tape& tape) {
    payAndChange(fiscal, tape, "Pago                  L.", "Vuelto                L.");
}

/// "VALOR EN LETRAS: " and the total's words in lempiras, in capitals.
QString lempiras(const Fiscal& fiscal) {
    // The capitals come first because the searches below are case sensitive.
    QString words = fnccar_curtolet(fiscal.total, fiscal.session.installation()).toUpper();
    // The currency has to stand before "EXACTOS", so the word is taken out and put back after it:
    // words such as "CIEN EXACTOS" become "CIEN " and then "CIEN LEMPIRAS EXACTOS".
    words.remove("EXACTOS");
    words.replace("  ", " ");
    QString text = "VALOR EN LETRAS: " + words + "LEMPIRAS EXACTOS";
    // A slash means that the words carry a fraction, so the amount is not exact. Words ending in
    // "50/100" would run into the currency, hence the blank put before "LEMPIRAS"; the final trim
    // removes the one that "EXACTOS" leaves behind.
    if (text.contains(u'/')) {
        text.remove("EXACTOS");
        text.replace("LEMPIRAS", " LEMPIRAS");
    }
    return text.trimmed();
}

void wordsAndNote(const Fiscal& fiscal, Tape& tape) {
    tape.blankLines(1);
    for (const QString& piece : fnc_cadenatrozos(lempiras(fiscal), 40, "J"))
        tape.line(piece);
    tape.blankLines(1);
    const QString note = field(fiscal.job.invoice.header, "cnotadocum").trimmed();
    // A note of blanks only counts as none, and then neither the caption nor the empty line after
    // it prints.
    if (!note.isEmpty()) {
        for (const QString& piece : fnc_cadenatrozos("Observaciones: " + note, 40, "J"))
            tape.line(piece);
        tape.line();
    }
    tape.line(QStringLiteral("Recibido conforme: _____________________ "));
    tape.blankLines(1);
}

void issuerCopy(const Fiscal&, Tape& tape) {
    slogan(tape);
    tape.line(QStringLiteral("Original: Cliente      Copia: Emisor"));
}

} // namespace nivar::receipt::honduran
