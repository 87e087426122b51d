/*
 * Prints an electronic invoice, or the credit note that voids it, as a text tape with the data its
 * certifier returned. The routine first reads the job, the certification, the web service's
 * answer, the customer, the legend and the register's commands, and only then writes. The page
 * length must be known before the first line, so the installation's payment lines are written once
 * on a scratch tape to count them and again on the real one. Installation switches select the
 * heading, the customer block, the totals and the payment lines. The finished tape goes to
 * frameSend.
 */
#include "core/session.h"
#include "receipts/frames/fiscal_frame.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Installations whose head is the session's company name, the firm's line and the phone.
NIVAR_QUIRK(firmHead, "0115");
/// Installations whose head is the association's name in two lines, and whose customer is named in three.
NIVAR_QUIRK(associationHead, "0170");
/// Installations whose date line has one blank less.
NIVAR_QUIRK(shortDateLabel, "0008");
/// Installations that print the subsidy and the net total, and the loans' lines.
NIVAR_QUIRK(subsidy, "0341");
/// Installations that print every payment with its commission, and the loans' lines.
NIVAR_QUIRK(paymentsWithCommission, "0374");

// The length is given explicitly because the sequence contains a zero byte, where a plain C string
// would end.
const QByteArray drawerPulse("\x1bp\x00\xc8\xff", 5);

/// The document type and the certifier's id of the extra value: "ANU|<id>", "|<id>" or nothing for an invoice.
struct Certified {
    // Stands when the caller passes no type, which makes an invoice the default case.
    QString type = QStringLiteral("FAC");
    QString id;
};

// Splits at the first bar: "ANU|123" gives type ANU and id 123, "|123" gives FAC and 123, and an
// empty value gives FAC with no id. Anything after a second bar stays part of the id.
Certified certifiedOf(const QString& extra) {
    Certified certified;
    const QString type = extra.section(u'|', 0, 0).trimmed();
    if (!type.isEmpty())
        certified.type = type;
    certified.id = extra.section(u'|', 1).trimmed();
    return certified;
}

/// What the certifier returned for the document: empty texts without an id or a row.
struct Certification {
    QString uuid;
    QString moment;
    QString series;
    QString number;
};

// Without an id no query is made. A missing id and a missing row both give empty texts, so the
// receipt still prints its captions; a query that fails is left to the caller.
Certification readCertification(Session& session, const Certified& certified) {
    Certification read;
    if (certified.id.isEmpty())
        return read;
    // The stored number is cast to text for the comparison, so an id that is not a number finds no
    // row instead of failing to convert. The type is matched as well, which keeps an invoice and
    // its void apart.
    const std::optional<Row> row =
        session.db.row("select cuuidfactu, dfechaemis, cseriefact, cnumerofac from fadoinfile"
                       " where cast(nconinfile as varchar) = :id and ctipofactu = :type limit 1",
                       {{"id", certified.id}, {"type", certified.type}});
    if (!row)
        return read;
    read.uuid = field(*row, "cuuidfactu").trimmed();
    // A null date gives an empty text and is never formatted.
    read.moment =
        (*row)["dfechaemis"].isNull() ? QString() : row->dateTime("dfechaemis").toString("dd/MM/yyyy HH:mm:ss");
    read.series = field(*row, "cseriefact").trimmed();
    read.number = field(*row, "cnumerofac").trimmed();
    return read;
}

struct Customer {
    QString address;
    // Remains when no customer is found and also when the one found has a blank tax number, so the
    // NIT line is not left empty.
    QString nit = QStringLiteral("CF");
};

/// The client of that id or, failing one, the associate of the credit database; no failure of its own.
Customer readCustomer(Session& session, const QString& id) {
    Customer customer;
    const QString database = plain(session.db.value("select cdbreplcre from faparametr", {}).text()).trimmed();
    // Declared outside the tolerated block so that the result can be tested afterwards: if the
    // lookup fails before a row is assigned, the defaults are returned.
    std::optional<Row> row;
    tolerate(session, [&] {
        // Both queries name their columns caddress and cnit, so the code after them need not know
        // which table answered.
        row = session.db.row("select cdireccion as caddress, cnumcedula as cnit from ccclientes"
                             " where cidcliente = :id limit 1",
                             {{"id", id}});
        if (!row) {
            // The associates' table may live in another database. A blank parameter means the
            // table of the current one; otherwise the catalogue builds the qualified name.
            const QString associates =
                database.isEmpty() ? QStringLiteral("asmaestras") : session.catalogue.tableIn(database, "asmaestras");
            row = session.db.row("select cdireccaso as caddress, ccarneaso as cnit from " + associates +
                                     " where cidasociad = :id limit 1",
                                 {{"id", id}});
        }
    });
    if (!row)
        return customer;
    customer.address = field(*row, "caddress").trimmed();
    const QString nit = field(*row, "cnit").trimmed();
    if (!nit.isEmpty())
        customer.nit = nit;
    return customer;
}

// Looks at all the payments before deciding, so their order does not matter. Forms 01 to 04 count
// as cash and 99 as credit: 01 with 99 gives "CONTADO / CREDITO". Other forms are ignored, and if
// nothing else is present the text is empty and the caller leaves the line out.
QString paymentTerms(const Table& payments) {
    bool cash = false;
    bool credit = false;
    for (const Row& payment : payments) {
        const QString form = payment.text("ccodformpa").trimmed();
        cash = cash || form == "01" || form == "02" || form == "03" || form == "04";
        credit = credit || form == "99";
    }
    if (cash && credit)
        return QStringLiteral("CONTADO / CREDITO");
    return cash ? QStringLiteral("CONTADO") : credit ? QStringLiteral("CREDITO") : QString();
}

// A payment of form 99 without an instalment is still credit for the payment terms, but prints no
// loan lines.
bool isLoan(const Row& payment) {
    return payment.text("ccodformpa").trimmed() == "99" && !payment["ncuotapres"].isNull();
}

QString trimmedPicture(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

/// The lines of the installations that print their payments; each is counted.
void installationPayments(Session& session, Tape& tape, const SavedInvoice& invoice) {
    // With neither switch nothing is written, so the counting pass adds nothing to the page
    // length.
    const bool commission = session.fnc_eselcliente(paymentsWithCommission);
    if (!commission && !session.fnc_eselcliente(subsidy))
        return;
    for (const Row& payment : invoice.payments) {
        // The received amount and its commission are printed as one sum: 100.00 with 2.50 shows
        // 102.50. The name takes 25 characters and the amount 15, which fills the 40 of a line.
        if (commission)
            tape.line(padded(field(payment, "cdetacorto").left(19).trimmed(), 25) +
                      pictured(payment.number("nmontoreci") + payment.number("nmontcomre"), "9999,999,999.99"));
        // Under the subsidy switch alone, a payment that is no loan therefore writes no line at
        // all.
        if (!isLoan(payment))
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        tape.line("  " + field(payment, "cdocumento").trimmed() + " Cuota " +
                  trimmedPicture(instalment, "9999,999,999.99"));
        // With commission, the financed amount is the instalment times the number of instalments,
        // so 100.00 over 12 gives 1,200.00. Otherwise it is the invoice's net amount, whatever the
        // instalment.
        tape.line("  Financ. " + (commission
                                      ? trimmedPicture(instalment * payment.number("nnumcuotas"), "999,999,999,999.99")
                                      : trimmedPicture(invoice.header.number("nmontoneto"), "9999,999,999.99")));
    }
}

/// The unit price as the total over the quantity; with no quantity, the price stored.
Decimal unitPrice(const Row& line) {
    // The zero test must precede the division below.
    const Decimal quantity = line.number("ncantidad");
    if (quantity == Decimal())
        return line.number("npreciouni");
    // Not rounded here; the item line shows four decimals, so 10.00 over 3 prints as 3.3333.
    return line.number("npreciotot") / quantity;
}

// Returns false without sending when the certification cannot be read; otherwise the result is
// that of frameSend.
bool poldru2Receipt(Session& session, const ReceiptCall& call, const Frame& frame) {
    const Certified certified = certifiedOf(call.extra);
    // Only "ANU" brings the void's banners and the search in both periods. The title further down
    // tests for "FAC" instead, so any other type is headed as a credit note.
    const bool voiding = certified.type == "ANU";
    // A void voucher's invoice may already be closed; a reprint reads both periods unless the caller just saved it.
    const JobSource document =
        voiding || (call.tbreimpresion && !call.plcc_raziz) ? JobSource::CurrentOrHistory : JobSource::Current;
    // The payments have a source of their own: installations that print commissions search both
    // periods for them even when the document is read from the open one alone.
    const StandardJob job = readStandardJob(
        session, call,
        withoutElectronicUnderSystemMessage.from(
            document, session.fnc_eselcliente(paymentsWithCommission) ? JobSource::CurrentOrHistory : document));
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;

    // A failed lookup ends the receipt before anything is written, unlike a row that is merely
    // missing. Past this test the optional holds a value, which the dereferences in the heading
    // rely on.
    std::optional<Certification> certification;
    if (!tolerate(session, [&] { certification = readCertification(session, certified); }))
        return false;
    // Decides whether the answer read below gets a line of its own.
    const bool webService =
        session.db
            .value("select cusawebser from facajas where ccodigocaj = :register", {{"register", job.registerCode}})
            .text()
            .trimmed() == "S";
    // Zeros fill the number up to 15 digits, so 1234 becomes 000000000001234; a longer one is left
    // whole. The padded form is both the key of the query below and the number printed.
    const QString number = header.text("cnumdocume").trimmed().rightJustified(15, u'0');
    const QString answer =
        plain(session.db
                  .value("select cnumrespue from fabitwebse where cnumdocume = :number and ccodigocaj = :register"
                         " limit 1",
                         {{"number", number}, {"register", job.registerCode}})
                  .text())
            .trimmed();
    const QString associate = field(header, "cidasociad").trimmed();
    // The associate takes precedence, and the client is used only when the invoice names no
    // associate. The lookup accepts either kind of id.
    const QString customerId = associate.isEmpty() ? field(header, "cidcliente").trimmed() : associate;
    const Customer customer = readCustomer(session, customerId);
    const QString legend = plain(session.db.value("select cleyendatr from faparametr", {}).text());
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);

    // The page's length: the fixed lines, the document's, the installation's payments and the legend's middle.
    Tape counting;
    // Running the same function that prints later keeps the count in step with it. A change to its
    // lines needs no change to the length.
    installationPayments(session, counting, invoice);
    // The legend is cut into characters 0 to 39, 40 to 74 and from 75 on. This second part is
    // optional, so it is taken here, before the length is worked out.
    const QString middle = legend.mid(40, 35);
    // Three item lines with no payment lines, no built-in drawer and a blank middle give 25; a
    // built-in drawer and a middle with text make it 27.
    const int length = 22 + int(invoice.lines.size()) + counting.lines() +
                       (session.fnc_eselcliente(builtInDrawer) ? 1 : 0) + (middle.trimmed().isEmpty() ? 0 : 1);

    Tape tape;
    {
        // The block limits the life of this object: it is gone before the tape is handed to
        // frameSend, so the closing lines must stay inside.
        const Tape::CountedAs page(tape, length);
        if (job.reprint)
            textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
        if (voiding)
            tape.line(QStringLiteral("***** ANULACION DE FACTURA *****"));
        const Company& company = job.company;
        if (session.fnc_eselcliente(firmHead)) {
            tape.commandLine(condensed, centredIn(session.values().vpbc_nomempresa.toUpper(), 36, 40));
            textLine(tape, ownText(session, "firm_name"));
            textLine(tape, "Telefono: " + plain(company.phone));
        } else if (session.fnc_eselcliente(associationHead)) {
            tape.commandLine(condensed, centredIn(ownText(session, "association_name_1").toUpper(), 36, 40));
            tape.commandLine(condensed, centredIn(ownText(session, "association_name_2").toUpper(), 36, 40));
        } else {
            tape.commandLine(condensed, centredIn(plain(company.tradeName).toUpper(), 30, 30));
        }
        textLine(tape, plain(company.address).trimmed(), 50);
        textLine(tape, "Telefono: " + plain(company.phone));
        textLine(tape, "NIT: " + plain(company.legalId));
        tape.line(QStringLiteral("GUATEMALA, GUATEMALA"));
        tape.line(certified.type == "FAC" ? QStringLiteral("FACTURA ELECTRONICA EN LINEA")
                                          : QStringLiteral("NOTA DE CREDITO EN LINEA"));
        tape.line(QStringLiteral("Autorizacion"));
        textLine(tape, certification->uuid);
        textLine(tape, "Fec.Cert: " + certification->moment);
        textLine(tape, "Serie FEL:" + certification->series);
        textLine(tape, "Numero de DTE:" + certification->number);
        tape.line("Cons.Int.: " + number);
        if (webService)
            textLine(tape, answer);
        // The server's time begins with a blank of its own.
        const QString day = date(header.date("dfechacrea"));
        textLine(tape, session.fnc_eselcliente(shortDateLabel) ? "Fecha  : " + day + gethora(session)
                                                               : "Fecha   : " + day + " " + gethora(session));
        const QString name = field(header, "cnombrecli").trimmed();
        if (session.fnc_eselcliente(associationHead)) {
            tape.line(QStringLiteral("Nombre del Cliente: "));
            textLine(tape, name);
            textLine(tape, "Cedula: " + customerId);
        } else if (session.fnc_eselcliente(customerNameOnly)) {
            textLine(tape, "Cliente: " + name);
        } else {
            textLine(tape, "Nombre: " + name);
            textLine(tape, "Direccion: " + customer.address, 80);
            textLine(tape, "NIT: " + customer.nit);
        }
        tape.line(QStringLiteral("UNI    DESCRIP       PRECIO U.    TOTAL "));
        tape.line(rule());
        // The description is cut to eight characters to keep the columns in place, so
        // "Hamburguesa" prints as "Hamburgu".
        for (const Row& line : invoice.lines)
            tape.line(padded(wholeQuantity(line.number("ncantidad")).left(4), 4) +
                      rightIn(field(line, "cdescprodu").trimmed().left(8), 8) +
                      rightIn(fixedWidth(unitPrice(line), 24, 4).trimmed(), 14) + amount13(line.number("npreciotot")));
        tape.line(rule());
        tape.line();
        // The subsidy is the amount received in the first payment, or zero without payments, and
        // the total beneath it is the net one. Elsewhere the invoice's full total is printed with
        // its currency sign.
        if (session.fnc_eselcliente(subsidy)) {
            amountLine(tape, "Subsidio  ",
                       invoice.payments.empty() ? Decimal() : invoice.payments.front().number("nmontoreci"));
            tape.line();
            amountLine(tape, "**TOTAL", header.number("nmontoneto"));
            tape.line();
        } else {
            tape.line();
            amountLine(tape, "**TOTAL Q", header.number("nmontotota"));
            tape.line();
        }
        const QString terms = paymentTerms(invoice.payments);
        if (!terms.isEmpty()) {
            tape.line("FORMA DE PAGO: " + terms);
            tape.line();
        }
        tape.line(QStringLiteral("SUJETO A PAGOS TRIMESTRALES"));
        tape.line();
        tape.line(QString::fromUtf8("Agente Retención IVA"));
        tape.line(legend.left(40));
        // The same test as in the page length; the two must change together or the count no longer
        // matches the lines.
        if (!middle.trimmed().isEmpty())
            tape.line(middle);
        // Starts where the middle part ends, at character 75, and takes at most 105 characters.
        const QString last = legend.mid(75, 105);
        if (!last.trimmed().isEmpty())
            tape.line(last);
        installationPayments(session, tape, invoice);
        if (voiding)
            tape.line(QStringLiteral("***** FINAL DE ANULACION DE FACTURA ****"));
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresion"));
        // The closing: eight blanks before the built-in cut, three blanks after, and the drawer on every job.
        paperEnd(tape, job.format.cuts(), commands.cut,
                 {.beforeCommand = 2, .beforeBuiltInCut = 8, .beforeFormFeed = 2, .after = 3});
        // One of the two opens the drawer, not both: the fixed pulse where the drawer is built in,
        // otherwise the command configured for the register.
        if (session.fnc_eselcliente(builtInDrawer)) {
            tape.commandLine(drawerPulse);
        } else {
            drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 4);
        }
    }
    return frameSend(session, frame, tape, job);
}
// The Guatemalan electronic invoice with what its certifier returned, and the void's credit note.
NIVAR_RECEIPT("POLDRU2", poldru2Receipt, .frame = Frame{.trailer = Trailer::Own, .pageLength = true});

} // namespace
} // namespace nivar::receipt
