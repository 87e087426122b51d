#include "core/session.h"
#include "receipts/registry.h"
#include "receipts/routines/fiscal_frame.h"
#include "receipts/routines/register_titled.h"
#include "receipts/routines/restaurant_bill.h"

#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "output/text_pieces.h"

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

QString registerLine(const Authorisation& authorisation) {
    if (authorisation.registerCode == "0001")
        return QString(7, u' ') + authorisation.registerName.left(15);
    if (authorisation.registerCode == "0006")
        return QString(7, u' ') + authorisation.registerName.left(12);
    return QString(12, u' ') + cut(authorisation.registerName, 60);
}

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

/// The exoneration of a sale at the installation that records it on the invoice.
NIVAR_QUIRK(exonerationColumns, "0244");

enum class Source {
    /// The invoice of either period, with its cashier read on his own.
    Invoice,
    /// The open period's restaurant bill.
    RestaurantBill,
};

/// Whose authorisation the receipt prints.
enum class Legal {
    /// The register of the call, or the shared one at the installation whose registers share it.
    CallRegister,
    /// The invoice's own register, at the cafeteria only.
    InvoiceRegisterAtCafeteria,
};

struct Honduran;

/// What the blocks of a receipt print from.
struct Fiscal {
    Session& session;
    const ReceiptCall& call;
    const Honduran& form;
    StandardJob job;
    QString cashier;
    QString identity;
    QString workCentre;
    Authorisation legal;
    Decimal exempt;
    Decimal taxed;
    Decimal subtotal;
    Decimal tax;
    Decimal total;
};

using Block = void (*)(const Fiscal&, Tape&);

/// One receipt of the family: where its document comes from, whose authorisation it prints, its blocks in order and
/// its printer.
struct Honduran {
    /// The routine's row of the frame.
    QString routine;
    Source source = Source::Invoice;
    /// The title of the box of a failed guarantee read.
    QString warrantyTitle = QStringLiteral("Error");
    Legal legal = Legal::CallRegister;
    /// The item lines' description column.
    QString description = QStringLiteral("cdescprodu");
    std::vector<Block> blocks;
    Cafeteria cafeteria{};
};

/// The document, its cashier and work centre, and its sums, as the receipt's source gives them.
Fiscal readFiscal(Session& session, const ReceiptCall& call, const Honduran& form) {
    Fiscal fiscal{.session = session, .call = call, .form = form};
    if (form.source == Source::Invoice) {
        const RegisterTitled style{.installationIdentity = true, .workCentre = true};
        TitledJob titled = readTitledJob(session, call, style, form.warrantyTitle);
        fiscal.job = std::move(titled.job);
        fiscal.cashier = titled.cashier;
        fiscal.identity = titled.identity;
        fiscal.workCentre = titled.workCentre;
        const Row& header = fiscal.job.invoice.header;
        const SplitSums sums = splitSums(fiscal.job.invoice.lines);
        fiscal.exempt = sums.exempt;
        fiscal.taxed = sums.taxed;
        fiscal.subtotal = header.number("nmontoneto");
        fiscal.tax = header.number("nmontoimpu");
        fiscal.total = header.number("nmontotota");
    } else {
        StandardJob& job = fiscal.job;
        job.registerCode = call.plcc_ccodigocaj.trimmed();
        job.reprint = call.tbreimpresion;
        checkCompanyCode(session);
        job.company = readCompany(session);
        job.format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
        // The bill of the open period; one whose register or user is gone still prints, without a cashier's name.
        RestaurantBill bill = readRestaurantBill(session, call.plcc_nconsdocum, {.period = BillPeriod::Open});
        job.invoice.header = bill.header;
        job.invoice.lines = bill.lines;
        job.invoice.payments = bill.payments;
        job.warranty = plain(session.db.value("select cgarantia from faparametr", {}).text());
        fiscal.cashier = field(bill.header, "cnomusuari");
        fiscal.identity = field(bill.header, "cidasociad");
        fiscal.workCentre = readWorkCentre(session, fiscal.identity);
        // Every line counts as taxed, at price times quantity; the total adds the sales tax.
        Decimal sold;
        for (const Row& line : bill.lines)
            sold += line.number("npreciouni") * line.number("ncantidad");
        fiscal.taxed = sold;
        fiscal.subtotal = sold;
        fiscal.tax = bill.header.number("nimpventas");
        fiscal.total = bill.header.number("nmontotota") + fiscal.tax;
    }
    if (form.legal == Legal::CallRegister)
        fiscal.legal = readAuthorisation(session, fiscal.job.registerCode);
    else if (session.fnc_eselcliente(cafeteria))
        fiscal.legal = readAuthorisation(session, field(fiscal.job.invoice.header, "ccodigocaj"), false);
    return fiscal;
}

bool honduranReceipt(Session& session, const ReceiptCall& call, const Honduran& form) {
    const Frame& frame = frameOf(form.routine);
    const Fiscal fiscal = readFiscal(session, call, form);
    Tape tape;
    for (const Block block : form.blocks)
        block(fiscal, tape);
    frameTrailer(tape, frame, fiscal.job.format.cuts(), readRegisterCommands(session, fiscal.job.registerCode),
                 fiscal.job.invoice.payments);
    return frameSend(session, frame, tape, fiscal.job);
}

void reprintLine(const Fiscal& fiscal, Tape& tape) {
    if (fiscal.job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(fiscal.session.workDate()) + "*****");
}

// The blocks of the fiscal invoice.

void legalNameHead(const Fiscal& fiscal, Tape& tape) {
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

void cashierLines(const Fiscal& fiscal, Tape& tape, const QString& lead) {
    const Row& header = fiscal.job.invoice.header;
    tape.line(lead + "Cajero:" + fiscal.cashier);
    tape.line(lead + "Factura No." + field(header, "cconselega"));
    tape.line("Fecha : " + date(header.date("dfechacrea")) + " Hora: " + gethora(fiscal.session));
}

void indentedCashier(const Fiscal& fiscal, Tape& tape) {
    cashierLines(fiscal, tape, QString(7, u' '));
}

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
    const QString text = field(line, fiscal.form.description).left(13).trimmed();
    return padded(line.number("nmtoimpues") > Decimal() ? "*" + text : text, 14);
}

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

void payAndChange(const Fiscal& fiscal, Tape& tape, const QString& paid, const QString& change) {
    const Table& payments = fiscal.job.invoice.payments;
    amountLine(tape, paid, payments.sum("nmontoreci"));
    amountLine(tape, change, payments.sum("nmontoreci") - payments.sum("nmontoapli"));
}

void fiscalPayments(const Fiscal& fiscal, Tape& tape) {
    payAndChange(fiscal, tape, indent + "Pago", indent + "Vuelto");
}

void receivedLine(const Fiscal&, Tape& tape) {
    tape.blankLines(1);
    tape.line(QStringLiteral("Recibi Conforme: _____________________ "));
    tape.blankLines(1);
}

void rangeLines(const Fiscal& fiscal, Tape& tape) {
    const Authorisation& legal = fiscal.legal;
    tape.line(rule());
    tape.line(cut("CAI:" + legal.code, 50));
    tape.line(cut("Correlativo del:" + rangeNumber(legal.first) + " al " + rangeNumber(legal.last), 60));
    tape.line(cut("Fecha limite:" + date(legal.deadline), 26));
    tape.line(rule());
}

void slogan(Tape& tape) {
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
    const auto value = [&](const char* column) { return read ? field(header, column).trimmed() : QString(); };
    tape.line(cut("Orden de compra exenta: " + value("ccomexenta"), 44));
    tape.line(cut("Registro exonerado: " + value("cregexoner"), 40));
    tape.line(cut("Registro SAG: " + value("cregistsag"), 40));
}

/// The quantity with two decimals in 4, fewer where they do not fit, centred; a whole part that does not fit stands
/// whole.
QString quantityIn4(Decimal quantity) {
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
    Decimal taxed15, taxed18, tax15, tax18;
    for (const Row& line : fiscal.job.invoice.lines) {
        if (line.number("nmtoimpues") <= Decimal())
            continue;
        const std::optional<Decimal> rate = rateOf(fiscal, line);
        const Decimal sold = line.number("npreciouni") * line.number("ncantidad");
        if (rate == Decimal(15)) {
            taxed15 += sold;
            tax15 += line.number("nmtoimpues");
        } else if (rate == Decimal(18)) {
            taxed18 += sold;
            tax18 += line.number("nmtoimpues");
        }
    }
    const bool exonerated = exonerationRead(fiscal, {"cpermexone", "cfacexoexe"}) &&
                            field(header, "cpermexone").trimmed() != "N" &&
                            field(header, "cfacexoexe").trimmed() == "EXO";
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
    QString words = fnccar_curtolet(fiscal.total, fiscal.session.installation()).toUpper();
    words.remove("EXACTOS");
    words.replace("  ", " ");
    QString text = "VALOR EN LETRAS: " + words + "LEMPIRAS EXACTOS";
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

// The blocks of the document titled by its kind.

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
        const Decimal unit = line.number("npreciouni");
        tape.line(centredIn(fixedWidth(line.number("ncantidad"), 24).trimmed(), 4, 4) + " " +
                  padded(field(line, "cdescprodu").left(13).trimmed(), 13) + pictured(unit, "999,999.99") + "  " +
                  pictured(unit * line.number("ncantidad"), "999,999.99") +
                  (line.number("nmtoimpues") > Decimal() ? "*" : " "));
    }
    tape.line(rule());
}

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
    tape.line("SON: " +
              fnccar_curtolet(header.number("nmontotota"), fiscal.session.installation()).toUpper().trimmed());
    tape.line();
}

/// One cash line with what every payment received, and one of the change, for each cash payment.
void kindPayments(const Fiscal& fiscal, Tape& tape) {
    Decimal received;
    Decimal change;
    int cash = 0;
    for (const Row& payment : fiscal.job.invoice.payments) {
        received += payment.number("nmontoreci");
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        cash += payment.text("ccodformpa") == "01" ? 1 : 0;
    }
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
        if (payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull()) {
            text += "Credito: " + field(payment, "cdocumento") +
                    " Cuota: " + pictured(payment.number("ncuotapres"), "999,999,999.99").trimmed();
            ++loans;
        }
        tape.line(text);
    }
    for (int line = 0; line < loans; ++line)
        tape.line("Asiento: " + field(invoice.header, "cnumasient"));
    tape.line();
}

void kindClosing(const Fiscal& fiscal, Tape& tape) {
    const Authorisation& legal = fiscal.legal;
    tape.line("Nombre del Cajero: " + fiscal.cashier);
    tape.line();
    tape.line(QString(11, u' ') + "Rango autorizado:");
    tape.line(cut(legal.prefix + "-" + legal.first + " - " + legal.prefix + "-" + legal.last, 60));
    tape.line();
    tape.line(QStringLiteral("No. orden compra exenta:"));
    tape.line(QStringLiteral("No. constancia registro exonerado:"));
    tape.line(QStringLiteral("No. registro SAG:"));
}

void cafeteriaBody(const Fiscal& fiscal, Tape& tape) {
    Session& session = fiscal.session;
    const ReceiptCall& call = fiscal.call;
    const Cafeteria& style = fiscal.form.cafeteria;
    const StandardJob& job = fiscal.job;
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
    const Authorisation& legal = fiscal.legal;

    if (!atCafeteria)
        tape.line(centredIn(plain(call.plcc_ccaja).toUpper(), 36, 40));
    if (session.fnc_eselcliente(ownTaxNumber))
        textLine(tape, "R.T.N. " + ownText(session, "tax_registration_number"));
    else if (!atCafeteria)
        textLine(tape, "Cedula juridica: " + plain(job.company.storedLegalId));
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
        if (style.range) {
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
                        : style.memberLabel + fiscal.identity + " " + field(header, "cnombrecli"));
    if (cash)
        tape.line();
    else
        textLine(tape, "Centro de trabajo  : " + fiscal.workCentre);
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

/// The family, one row per receipt.
const Honduran factusefrim{.routine = "FACTUSEFRIM",
                           .blocks = {reprintLine, legalNameHead, indentedCashier, customer, fiscalItems, fiscalAmounts,
                                      fiscalPayments, receivedLine, rangeLines, accountingCopy}};
const Honduran restasefrim{.routine = "RESTASEFRIM",
                           .source = Source::RestaurantBill,
                           .description = "cdeproduct",
                           .blocks = factusefrim.blocks};
const Honduran twoRates{
    .routine = "COMPROYUB2",
    .warrantyTitle = "Mensaje del sistema",
    .blocks = {reprintLine, tradeNameHead, flushCashier, customerAndRegisters, twoRatesItems, twoRatesAmounts,
               twoRatesPayments, wordsAndNote, rangeLines, issuerCopy},
};
const Honduran byKind{.routine = "COMPROHEMPLURN",
                      .blocks = {reprintLine, kindHead, kindItems, kindAmounts, kindPayments, kindForms, kindClosing}};
const Honduran cafeteriaWithRange{.routine = "COMPRVURK2",
                                  .warrantyTitle = "Mensaje del sistema",
                                  .legal = Legal::InvoiceRegisterAtCafeteria,
                                  .blocks = {reprintLine, cafeteriaBody},
                                  .cafeteria = vurk2};
const Honduran cafeteriaSlip{.routine = "COMPRVURK",
                             .legal = Legal::InvoiceRegisterAtCafeteria,
                             .blocks = {reprintLine, cafeteriaBody},
                             .cafeteria = vurk};

/// The routine of one row of the table.
template <const Honduran& row>
bool honduranReceiptOf(Session& session, const ReceiptCall& call) {
    return honduranReceipt(session, call, row);
}

// The Honduran fiscal invoice: the authorisation, its range of numbers and its last date of issue.
NIVAR_RECEIPT("FACTUSEFRIM", honduranReceiptOf<factusefrim>);

// The Honduran fiscal invoice of a restaurant bill.
NIVAR_RECEIPT("RESTASEFRIM", honduranReceiptOf<restasefrim>);

// The Honduran fiscal invoice with its tax split by rate, the exoneration, the amount in words and the note.
NIVAR_RECEIPT("COMPROYUB2", honduranReceiptOf<twoRates>);

// The Honduran fiscal document titled by its kind, with the tax by rate, the amount in words and the legal range.
NIVAR_RECEIPT("COMPROHEMPLURN", honduranReceiptOf<byKind>);

// The cafeteria's fiscal invoice with its range, its deadline, the consumer and the meal.
NIVAR_RECEIPT("COMPRVURK2", honduranReceiptOf<cafeteriaWithRange>);

// The cafeteria's sales slip with its authorisation and the consumer, and the fiscal amounts.
NIVAR_RECEIPT("COMPRVURK", honduranReceiptOf<cafeteriaSlip>);

} // namespace
} // namespace nivar::receipt
