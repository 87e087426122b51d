#include "core/session.h"
#include "receipts/registry.h"
#include "receipts/routines/register_titled.h"
#include "receipts/routines/restaurant_bill.h"

#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/errors.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Installations whose registers share the one authorisation of register "9999".
NIVAR_QUIRK(sharedAuthorisation, "0354");

const QString indent(9, u' ');

/// The authorisation in force for the register, its register's name and the issuer's legal name; empty where none.
struct Authorisation {
    QString registerCode;
    QString taxNumber;
    QString code;
    QString first;
    QString last;
    QDate deadline;
    /// The prefix of the range's legal numbers.
    QString prefix;
    QString registerName;
    QString legalName;
};

Authorisation readAuthorisation(Session& session, const QString& registerCode, bool shared = true) {
    const QString code = shared && session.fnc_eselcliente(sharedAuthorisation) ? QStringLiteral("9999") : registerCode;
    Authorisation read;
    const Table inForce = session.db.query(
        "select ccodigcaja, ccrtnfactu, cregistcai, cfactuinic, cfactufina, dfechaemis, cregistrof from fainflegal"
        " where ccodigcaja = :register and cestadofac = 'A'",
        {{"register", code}});
    if (!inForce.empty()) {
        const Row& row = inForce.front();
        read.registerCode = field(row, "ccodigcaja");
        read.taxNumber = field(row, "ccrtnfactu");
        read.code = field(row, "cregistcai");
        read.first = field(row, "cfactuinic");
        read.last = field(row, "cfactufina");
        read.deadline = row.date("dfechaemis");
        read.prefix = field(row, "cregistrof");
    }
    read.registerName = plain(
        session.db
            .value("select cnombrecaj from facajas where ccodigocaj = :register", {{"register", read.registerCode}})
            .text());
    read.legalName = plain(session.db
                               .value("select crazonsoci from fainflegal where ccodigcaja = :register limit 1",
                                      {{"register", read.registerCode}})
                               .text());
    return read;
}

/// The leading digits of a range's number as a whole number, 0 without any.
QString rangeNumber(const QString& stored) {
    qsizetype digits = 0;
    while (digits < stored.size() && stored[digits].isDigit())
        ++digits;
    const QString number = stored.left(digits);
    qsizetype zeros = 0;
    while (zeros < number.size() - 1 && number[zeros] == u'0')
        ++zeros;
    return number.isEmpty() ? QStringLiteral("0") : number.mid(zeros);
}

QString cut(const QString& text, int width) {
    return text.left(width);
}

QString registerLine(const Authorisation& authorisation) {
    if (authorisation.registerCode == "0001")
        return QString(7, u' ') + authorisation.registerName.left(15);
    if (authorisation.registerCode == "0006")
        return QString(7, u' ') + authorisation.registerName.left(12);
    return QString(12, u' ') + cut(authorisation.registerName, 60);
}

/// The paper's end, and the drawer unless the last payment in form order is not cash.
void endHonduran(Session& session, const StandardJob& job, Tape& tape) {
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    paperEnd(tape, job.format.cuts(), commands.cut,
             {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0});
    if (saleKind(job.invoice.payments) != "DE CREDITO")
        drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 2);
    tape.emptyLines(2);
}

/// Ends the paper and prints on the printer that the user chooses.
bool printHonduran(Session& session, const StandardJob& job, Tape& tape) {
    endHonduran(session, job, tape);
    return printTape(session, tape, {.printer = job.printer});
}

void reprintLine(Session& session, Tape& tape, const StandardJob& job) {
    if (job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
}

/// What the fiscal invoice prints of its document: the invoice or the bill, read by its routine.
struct FiscalDocument {
    const StandardJob& job;
    QString cashier;
    QString identity;
    QString workCentre;
    /// The lines' description column.
    QString description;
    Decimal exempt;
    Decimal taxed;
    Decimal subtotal;
    Decimal tax;
    Decimal total;
};

/// The quantity rounded to a whole number in 5, the description with "*" where taxed, the unit price and the total.
void fiscalItemLines(Tape& tape, const Table& lines, const QString& description) {
    for (const Row& line : lines) {
        const QString text = field(line, description).left(13).trimmed();
        const QString marked = line.number("nmtoimpues") > Decimal() ? "*" + text : text;
        tape.line(fixedWidth(line.number("ncantidad"), 5) + " " + padded(marked, 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " +
                  pictured(line.number("npreciotot"), "99,999.99"));
    }
}

bool printFiscalInvoice(Session& session, const FiscalDocument& document) {
    const StandardJob& job = document.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Authorisation authorisation = readAuthorisation(session, job.registerCode);

    Tape tape;
    reprintLine(session, tape, job);
    tape.line();
    tape.line(cut(authorisation.legalName, 100));
    tape.line();
    tape.line(registerLine(authorisation));
    tape.line();
    tape.line(cut(plain(job.company.address), 100));
    textLine(tape, "Correo:" + plain(job.company.email));
    textLine(tape, "Telefono:" + plain(job.company.phone));
    textLine(tape, "RTN:" + authorisation.taxNumber, 30);
    tape.line();
    tape.line(QString(7, u' ') + "Cajero:" + document.cashier);
    tape.line(QString(7, u' ') + "Factura No." + field(header, "cconselega"));
    tape.line("Fecha : " + date(header.date("dfechacrea")) + " Hora: " + gethora(session));
    if (!document.identity.isEmpty()) {
        tape.line(cut("Socio:" + document.identity + " " + field(header, "cnombrecli"), 50));
        textLine(tape, "Centro de trabajo: " + document.workCentre);
    } else {
        tape.line(cut("Cliente:" + field(header, "cnombrecli"), 50));
    }
    tape.line(cut("RTN: " + field(header, "cregistrtn"), 50));
    tape.line();
    tape.line(rule());
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lps"));
    tape.line(rule());
    fiscalItemLines(tape, invoice.lines, document.description);
    tape.line(QString(10, u' ') + "*** ULTIMA LINEA ***");
    tape.line(rule());
    amountLine(tape, indent + "Total Exento", document.exempt);
    amountLine(tape, indent + "Total Gravado", document.taxed);
    amountLine(tape, indent + "Sub Total", document.subtotal);
    amountLine(tape, indent + "I.V.A.", document.tax);
    amountLine(tape, indent + "Total factura", document.total);
    amountLine(tape, indent + "Pago", invoice.payments.sum("nmontoreci"));
    amountLine(tape, indent + "Vuelto", invoice.payments.sum("nmontoreci") - invoice.payments.sum("nmontoapli"));
    tape.blankLines(1);
    tape.line(QStringLiteral("Recibi Conforme: _____________________ "));
    tape.blankLines(1);
    tape.line(rule());
    tape.line(cut("CAI:" + authorisation.code, 50));
    tape.line(
        cut("Correlativo del:" + rangeNumber(authorisation.first) + " al " + rangeNumber(authorisation.last), 60));
    tape.line(cut("Fecha limite:" + date(authorisation.deadline), 26));
    tape.line(rule());
    tape.line(QChar(0xa1) + QStringLiteral("La factura es beneficio de todos,EXIJALA!"));
    tape.line(QStringLiteral("Original: Cliente      Copia: Contabilidad"));
    return printHonduran(session, job, tape);
}

bool factusefrimReceipt(Session& session, const ReceiptCall& call) {
    const RegisterTitled style{.installationIdentity = true, .workCentre = true};
    const TitledJob titled = readTitledJob(session, call, style, "Error");
    const Row& header = titled.job.invoice.header;
    const SplitSums sums = splitSums(titled.job.invoice.lines);
    return printFiscalInvoice(session, {.job = titled.job,
                                        .cashier = titled.cashier,
                                        .identity = titled.identity,
                                        .workCentre = titled.workCentre,
                                        .description = "cdescprodu",
                                        .exempt = sums.exempt,
                                        .taxed = sums.taxed,
                                        .subtotal = header.number("nmontoneto"),
                                        .tax = header.number("nmontoimpu"),
                                        .total = header.number("nmontotota")});
}
// The Honduran fiscal invoice: the authorisation, its range of numbers and its last date of issue.
NIVAR_RECEIPT("FACTUSEFRIM", factusefrimReceipt);

bool restasefrimReceipt(Session& session, const ReceiptCall& call) {
    StandardJob job{.registerCode = call.plcc_ccodigocaj.trimmed(), .reprint = call.tbreimpresion};
    checkCompanyCode(session);
    job.company = readCompany(session);
    job.format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    // The bill of the open period; one whose register or user is gone still prints, without a cashier's name.
    RestaurantBill bill = readRestaurantBill(session, call.plcc_nconsdocum, {.period = BillPeriod::Open});
    job.invoice.header = bill.header;
    job.invoice.lines = bill.lines;
    job.invoice.payments = bill.payments;
    job.warranty = plain(session.db.value("select cgarantia from faparametr", {}).text());
    const QString identity = field(bill.header, "cidasociad");
    const QString workCentre = plain(session.db
                                         .value("select d.cnombdivis from asmaestras a join asdivision d"
                                                " on d.cidivision = a.cidivision where a.cidasociad = :associate",
                                                {{"associate", identity}})
                                         .text());
    // Every line counts as taxed, at price times quantity; the total adds the sales tax.
    Decimal sold;
    for (const Row& line : bill.lines)
        sold += line.number("npreciouni") * line.number("ncantidad");
    const Decimal tax = bill.header.number("nimpventas");
    return printFiscalInvoice(session, {.job = job,
                                        .cashier = field(bill.header, "cnomusuari"),
                                        .identity = identity,
                                        .workCentre = workCentre,
                                        .description = "cdeproduct",
                                        .taxed = sold,
                                        .subtotal = sold,
                                        .tax = tax,
                                        .total = bill.header.number("nmontotota") + tax});
}
// The Honduran fiscal invoice of a restaurant bill.
NIVAR_RECEIPT("RESTASEFRIM", restasefrimReceipt);

/// The name of the document kind in force, empty without one.
QString documentKind(Session& session) {
    return plain(session.db.value("select cdescdocum from famantdocu where cestatusdo = 'S' limit 1", {}).text());
}

/// The exonerated share of the taxed lines' tax: the exoneration is a percentage.
Decimal exonerated(const Table& lines) {
    Decimal sum;
    for (const Row& line : lines)
        if (line.number("nmtoimpues") > Decimal())
            sum += line.number("nmtoimpues") * line.number("nporcexone") / Decimal(100);
    return sum;
}

void hemplurnPayments(Tape& tape, const SavedInvoice& invoice) {
    Decimal received;
    Decimal change;
    int cash = 0;
    for (const Row& payment : invoice.payments) {
        received += payment.number("nmontoreci");
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        cash += payment.text("ccodformpa") == "01" ? 1 : 0;
    }
    for (int line = 0; line < cash; ++line)
        tape.line(QString(9, u' ') + "EFECTIVO" + QString(9, u' ') + pictured(received, "999,999,999.99"));
    for (int line = 0; line < cash; ++line)
        tape.line(QString(9, u' ') + "CAMBIO" + QString(11, u' ') + pictured(change, "999,999,999.99"));
}

/// The form of each payment, with the loan and its instalment where one was found, then the entry of each loan.
void hemplurnForms(Tape& tape, const SavedInvoice& invoice) {
    int loans = 0;
    for (const Row& payment : invoice.payments) {
        QString text = "Forma de Pago: " + field(payment, "cdetacorto");
        if (payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull()) {
            text += "Credito: " + field(payment, "cdocumento") +
                    " Cuota: " + pictured(payment.number("ncuotapres"), "999,999,999.99").trimmed();
            ++loans;
        }
        tape.line(text);
    }
    for (int line = 0; line < loans; ++line)
        tape.line("Asiento: " + field(invoice.header, "cnumasient"));
}

bool hemplurnReceipt(Session& session, const ReceiptCall& call) {
    const RegisterTitled style{.installationIdentity = true, .workCentre = true};
    const TitledJob titled = readTitledJob(session, call, style, "Error");
    const StandardJob& job = titled.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Authorisation authorisation = readAuthorisation(session, job.registerCode);

    Tape tape;
    reprintLine(session, tape, job);
    tape.line();
    textLine(tape, QString(16, u' ') + plain(job.company.detail));
    tape.line();
    tape.line(cut("Direccion:" + plain(job.company.address), 100));
    textLine(tape, "R.T.N.:" + authorisation.taxNumber, 30);
    textLine(tape, "Telefono:" + plain(job.company.phone));
    textLine(tape, "Correo elect: " + plain(job.company.email));
    tape.line(cut("C.A.I.:" + authorisation.code, 50));
    tape.line(documentKind(session) + ": ");
    tape.line("No." + field(header, "cconselega"));
    tape.line("Fecha:" + date(header.date("dfechacrea")));
    tape.line("Cliente: " + field(header, "cnombrecli"));
    tape.line("ID Cliente:" + titled.identity);
    tape.line("RTN: " + field(header, "cregistrtn"));
    tape.line();
    tape.line(rule());
    tape.line(QStringLiteral("UDS. Descripcion       PxU      Importe "));
    tape.line(rule());
    for (const Row& line : invoice.lines) {
        const Decimal unit = line.number("npreciouni");
        tape.line(centredIn(fixedWidth(line.number("ncantidad"), 24).trimmed(), 4, 4) + " " +
                  padded(field(line, "cdescprodu").left(13).trimmed(), 13) + pictured(unit, "999,999.99") + "  " +
                  pictured(unit * line.number("ncantidad"), "999,999.99") +
                  (line.number("nmtoimpues") > Decimal() ? "*" : " "));
    }
    tape.line(rule());
    const SplitSums sums = splitSums(invoice.lines);
    const QString labels(8, u' ');
    amountLine(tape, labels + "Importe exento", sums.exempt);
    amountLine(tape, labels + "Importe exonerado", exonerated(invoice.lines));
    amountLine(tape, labels + "Sub Total", header.number("nmontoneto"));
    amountLine(tape, labels + "Descuento", header.number("nmontodesc"));
    amountLine(tape, labels + "Importe 15%", sums.taxed);
    amountLine(tape, labels + "Importe 18%", Decimal());
    amountLine(tape, labels + "ISV  15%", header.number("nmontoimpu"));
    amountLine(tape, labels + "ISV  18%", Decimal());
    amountLine(tape, labels + "IMPTO", Decimal());
    amountLine(tape, labels + "TOTAL A PAGAR", header.number("nmontotota"));
    tape.line();
    tape.line("SON: " + fnccar_curtolet(header.number("nmontotota"), session.installation()).toUpper().trimmed());
    tape.line();
    hemplurnPayments(tape, invoice);
    tape.line();
    tape.line(cut("Fecha limite de emisión:" + date(authorisation.deadline), 46));
    tape.line();
    hemplurnForms(tape, invoice);
    tape.line();
    tape.line("Nombre del Cajero: " + titled.cashier);
    tape.line();
    tape.line(QString(11, u' ') + "Rango autorizado:");
    tape.line(
        cut(authorisation.prefix + "-" + authorisation.first + " - " + authorisation.prefix + "-" + authorisation.last,
            60));
    tape.line();
    tape.line(QStringLiteral("No. orden compra exenta:"));
    tape.line(QStringLiteral("No. constancia registro exonerado:"));
    tape.line(QStringLiteral("No. registro SAG:"));
    return printHonduran(session, job, tape);
}
// The Honduran fiscal document titled by its kind, with the tax by rate, the amount in words and the legal range.
NIVAR_RECEIPT("COMPROHEMPLURN", hemplurnReceipt);

/// The cafeteria's installation: its fiscal lines, the consumer and the meal.
NIVAR_QUIRK(cafeteria, "0340");
/// Installations whose invoices carry no card, meal or legal number.
NIVAR_QUIRK(withoutCafeteriaColumns, "0294");
/// Installations that print their tax registration number in place of the legal id.
NIVAR_QUIRK(ownTaxNumber, "0244");

/// What the two cafeteria receipts print differently.
struct Cafeteria {
    /// The range, the deadline and "Factura:", rather than "BOLETA DE VENTA:".
    bool range;
    /// The consumer at the cafeteria only, the name in two pieces; otherwise elsewhere, on one line.
    bool consumerAtCafeteria;
    QString memberLabel;
    QString itemHeading;
    /// The eight amounts of the fiscal invoice, rather than the total, the cash received and the change.
    bool splitTotals;
    /// The keys of the heading's lines, and the blanks that lead each.
    QStringList heading;
    QList<int> headingIndent;
    QString thanks1;
    QString thanks2;
};

/// The quantity with two decimals in 5, fewer decimals where they do not fit, and whole where even that does not.
QString cafeteriaQuantity(Decimal quantity) {
    for (int decimals = 2; decimals > 0; --decimals) {
        const QString text = fixedWidth(quantity, 24, decimals).trimmed();
        if (text.size() <= 5)
            return rightIn(text, 5);
    }
    return rightIn(fixedWidth(quantity.rounded(0), 24).trimmed(), 5);
}

QString mealText(const QString& period) {
    if (period == "D")
        return QStringLiteral("Desayuno");
    if (period == "A")
        return QStringLiteral("Almuerzo");
    if (period == "C")
        return QStringLiteral("CENA");
    return {};
}

bool cafeteriaReceipt(Session& session, const ReceiptCall& call, const Cafeteria& style) {
    const RegisterTitled titledStyle{.installationIdentity = true, .workCentre = true};
    const TitledJob titled = readTitledJob(session, call, titledStyle, style.range ? "Mensaje del sistema" : "Error");
    const StandardJob& job = titled.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const bool atCafeteria = session.fnc_eselcliente(cafeteria);
    const bool cafeteriaColumns = !session.fnc_eselcliente(withoutCafeteriaColumns);
    // The card is on the open period's invoice only; a closed one prints the consumer lines without it.
    const bool current =
        session.db.value("select count(*) from fadocument where nconsdocum = :id", {{"id", call.plcc_nconsdocum}})
            .number() > Decimal();
    const QString card = current ? field(header, "ccarnepers") : QString();
    const QString consumer =
        card.isEmpty()
            ? QString()
            : plain(session.db.value("select cnombreper from faautocons where cnumecarne = :card", {{"card", card}})
                        .text());
    Authorisation legal;
    if (atCafeteria)
        legal = readAuthorisation(session, field(header, "ccodigocaj"), false);

    Tape tape;
    reprintLine(session, tape, job);
    if (!atCafeteria)
        tape.line(centredIn(plain(call.plcc_ccaja).toUpper(), 36, 40));
    if (session.fnc_eselcliente(ownTaxNumber))
        textLine(tape, "R.T.N. " + ownText(session, "tax_registration_number"));
    else if (!atCafeteria)
        textLine(tape, "Cedula juridica: " + plain(job.company.storedLegalId));
    if (atCafeteria)
        for (qsizetype at = 0; at < style.heading.size(); ++at)
            tape.line(cut(QString(style.headingIndent.value(at), u' ') + style.heading[at], 80));
    textLine(tape, "Direccion: " + plain(job.company.address));
    if (!atCafeteria)
        textLine(tape, "Telefono:" + plain(job.company.phone));
    if (atCafeteria) {
        textLine(tape, QString::fromUtf8("Correo electrónico:") + plain(job.company.email));
        tape.line(cut(QString(9, u' ') + "R.T.N:" + legal.taxNumber, 80));
        textLine(tape, QString(9, u' ') + "Telefono:" + plain(job.company.phone));
        tape.line();
        tape.line(cut("C.A.I:" + legal.code, 85));
        if (style.range) {
            tape.line(cut("Desde:" + (legal.prefix + legal.first).trimmed(), 115));
            tape.line(cut("Hasta:" + (legal.prefix + legal.last).trimmed(), 115));
            tape.line(cut(QString::fromUtf8("Fecha límite de emisión:") + date(legal.deadline), 85));
            tape.line(cut("Factura:" + field(header, "cconselega"), 90));
        } else {
            tape.line(cut("BOLETA DE VENTA:" + field(header, "cconselega"), 90));
        }
    }
    textLine(tape, "Cajero:" + titled.cashier);
    if (!atCafeteria)
        textLine(tape, saleLine(invoice));
    textLine(tape, "Fecha : " + date(header.date("dfechacrea")));
    textLine(tape, "Hora  : " + gethora(session));
    const bool consumerLines = style.consumerAtCafeteria ? atCafeteria && (!current || !card.isEmpty())
                                                         : !atCafeteria && cafeteriaColumns && !card.isEmpty();
    if (consumerLines) {
        if (style.consumerAtCafeteria) {
            tape.line(("Consumidor: " + card + " " + consumer.left(20).trimmed()));
            tape.line(consumer.mid(20).trimmed());
        } else {
            tape.line("Consumidor: " + card + " " + consumer);
        }
        tape.line(QString::fromUtf8("Tipo de menú: ") + mealText(field(header, "ctipohorar")));
    }
    tape.line();
    const bool cash = cashBuyer(header);
    textLine(tape, cash ? QStringLiteral("CLIENTE: VENTA DE CONTADO")
                        : style.memberLabel + titled.identity + " " + field(header, "cnombrecli"));
    if (cash)
        tape.line();
    else
        textLine(tape, "Centro de trabajo  : " + titled.workCentre);
    tape.line();
    tape.line(rule());
    tape.line(style.itemHeading);
    tape.line(rule());
    for (const Row& line : invoice.lines)
        tape.line(cafeteriaQuantity(line.number("ncantidad")) + " " +
                  padded(field(line, "cdescprodu").left(14).trimmed(), 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " +
                  pictured(line.number("npreciotot"), "99,999.99"));
    tape.line(QString(10, u' ') + "*** ULTIMA LINEA ***");
    tape.line(rule());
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
    tape.line(QStringLiteral(" Recibe Conforme: _____________________ "));
    tape.blankLines(2);
    tape.line(style.thanks1);
    tape.line(style.thanks2);

    endHonduran(session, job, tape);
    // The cafeteria's printer is the invoicing parameters' own; without one the user is told.
    const QString printer = plain(session.db.value("select crutaimpre from faparametr", {}).text());
    if (printer.isEmpty()) {
        session.user.tell(
            {QString::fromUtf8("No está definida la impresora por defecto en los parámetros de facturación."),
             Icon::Stop});
        return false;
    }
    return printTape(session, tape, {.printer = printer, .source = PrinterSource::Fixed});
}

const Cafeteria vurk2{.range = true,
                      .consumerAtCafeteria = true,
                      .memberLabel = "ASOCIADO: ",
                      .itemHeading = "Cant. Descripcion   Prec.Unit     Total ",
                      .splitTotals = false,
                      .heading = {"cafeteria_heading_1", "cafeteria_heading_2", "cafeteria_heading_3"},
                      .headingIndent = {5, 6, 6},
                      .thanks1 = "     ***** GRACIAS POR SU COMPRA *****",
                      .thanks2 = "     ***** Le Esperamos Pronto *****"};
const Cafeteria vurk{.range = false,
                     .consumerAtCafeteria = false,
                     .memberLabel = "SOCIO: ",
                     .itemHeading = "Cant. Descripcion   Prec.Unit  Total Lin",
                     .splitTotals = true,
                     .heading = {"cafeteria_short_heading_1", "cafeteria_short_heading_2"},
                     .thanks1 = "     " + QString(3, QChar(0xa1)) + " GRACIAS POR SU COMPRA !!!",
                     .thanks2 = "         Le Esperamos Pronto..."};

/// The heading's lines are the installation's own texts, by their keys.
Cafeteria withHeading(Session& session, Cafeteria style) {
    for (QString& key : style.heading)
        key = ownText(session, key);
    return style;
}

bool vurk2Receipt(Session& session, const ReceiptCall& call) {
    return cafeteriaReceipt(session, call, withHeading(session, vurk2));
}
// The cafeteria's fiscal invoice with its range, its deadline, the consumer and the meal.
NIVAR_RECEIPT("COMPRVURK2", vurk2Receipt);

bool vurkReceipt(Session& session, const ReceiptCall& call) {
    return cafeteriaReceipt(session, call, withHeading(session, vurk));
}
// The cafeteria's sales slip with its authorisation and the consumer, and the fiscal amounts.
NIVAR_RECEIPT("COMPRVURK", vurkReceipt);

} // namespace
} // namespace nivar::receipt
