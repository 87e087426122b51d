/*
 * Builds the 40-column text of a saved invoice on a Tape and hands it to finish(), for the print
 * format that names COMPROBANTEZIMPAR. zimparReceipt first reads the job, the document key, the
 * seller and the customer, then writes heading, products, totals, payments and footer in that
 * order. The product loop has to run before the totals, because it gathers the article count and
 * the discounts that they print. The installation's layout and the format's tax flag choose
 * between one line per product and the block of batchLines, which queries location and expiry for
 * each line. The tape keeps a line count apart from the text, so a line added or moved must stand
 * in the right counting scope.
 */
#include "core/session.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/server_time.h"

/// The receipt whose products show their code, batch, location and expiry, whose customer is described from the
/// associates' or the clients' records, whose total is also in words, and whose payments show their loan's due date.
namespace nivar::receipt {
namespace {

/// The customer's address, telephones and identity, from the associates' record or else the clients'.
struct Customer {
    QString address;
    QString home;
    QString mobile;
    QString identity;
};

// The union names its columns after the first select, so both tables fill the same four fields.
// The clients' half supplies an empty mobile number.
Customer readCustomer(Session& session, const QString& code) {
    const Table rows = session.db.orSay({"{error}", Icon::Stop, "Error"})
                           .query("select cdireccaso as cdireccion, cteledomic as ctelefono, ctelecelul,"
                                  " ccedulasoc as ccedula from asmaestras where cidasociad = :code"
                                  " union select cdireccion, ctelefono, '', cnumcedula from ccclientes"
                                  " where cidcliente = :code",
                                  {{"code", code}});
    // An unknown code gives empty fields, which the heading prints as "SIN DEFINIR" for the
    // address and the telephones.
    if (rows.empty())
        return {};
    const Row& row = rows.front();
    return {field(row, "cdireccion"), field(row, "ctelefono"), field(row, "ctelecelul"), field(row, "ccedula")};
}

/// The name of the active selling user; nothing when the read fails, which the user is told.
std::optional<QString> readSeller(Session& session, const QString& code) {
    // A failed read ends here instead of stopping the receipt: the caller gets no name, leaves out
    // the "Vendedor" line and prints the rest.
    try {
        return plain(session.db
                         .value("select cnomusuari from geadminusu where ccodigousu = :code and cstatususu = 'A'"
                                " and cesungrupo = 'N' and cusuavende = 'S'",
                                {{"code", code.trimmed()}})
                         .text());
    } catch (const DbError& error) {
        session.user.tell({error.description, Icon::Stop, "Mensaje del sistema"});
        return std::nullopt;
    }
}

/// The earliest expiry of the line's batch, so that a batch with several prints once; empty without one.
QString expiryOf(Session& session, const Row& line) {
    // An aggregate without matching rows still answers one row holding null, hence the test for
    // null below.
    const Value expiry =
        session.db.value("select min(dfechavenc) from invencprod where cnumproduc = :product and clote = :batch",
                         {{"product", line.text("cnumproduc")}, {"batch", line.text("clote")}});
    return expiry.isNull() ? QString() : date(expiry.date());
}

QString locationOf(Session& session, const Row& line) {
    // Found by product alone, so every batch of a product shows the same location, whereas
    // expiryOf also matches the batch.
    return plain(session.db
                     .value("select clocalizac from inproducto where cnumproduc = :product",
                            {{"product", line.text("cnumproduc")}})
                     .text());
}

QString money(Decimal amount) {
    return pictured(amount, "99,999,999.99").trimmed();
}

/// The total in words without "EXACTOS", its double blanks made single, in two lines of 40.
QStringList totalInWords(Session& session, Decimal total) {
    // Upper case comes first because the removal of "EXACTOS" is case-sensitive. Taking the word
    // out can leave two blanks side by side, which the replacement joins.
    QString words = fnccar_curtolet(total, session.installation()).toUpper();
    words.remove("EXACTOS");
    words.replace("  ", " ");
    words = words.trimmed();
    // There are always two entries, the second empty for a short text. 55 characters give 40 and
    // 15; anything past 80 is not printed.
    return {words.left(40), words.mid(40, 40)};
}

/// The four lines of a product, five with the empty line of a marking format; answers the line's discount.
Decimal batchLines(Session& session, Tape& tape, const Row& line, bool marking) {
    const Decimal unit = line.number("npreciouni");
    const Decimal quantityOf = line.number("ncantidad");
    // A percentage of the gross amount plus a fixed sum: 2 units at 1000 with 10 percent and 50
    // more give 200 + 50 = 250.
    const Decimal discount = unit * quantityOf * line.number("ndescprove") / Decimal(100) + line.number("nmontodesc");
    // The widths 17, 13 and 10 fill the 40 columns.
    tape.line(padded(field(line, "cnumproduc").left(17).trimmed(), 17) + padded(field(line, "clote"), 13) +
              rightIn(quantity(quantityOf), 10));
    // Only the line above adds to the tape's count; while this object lives the others do not, so
    // a product counts as one line however many it prints.
    const Tape::Uncounted rest(tape);
    const QString description = field(line, "cdescprodu");
    if (marking) {
        // The star goes to the product without tax, as the legend "*Exento I.V.A." under the
        // totals explains.
        const bool taxed = line.number("nmtoimpues") > Decimal();
        tape.line(padded(QString(taxed ? " " : "*") + " " + description.left(39).trimmed(), 39));
    } else {
        tape.line(padded(description.left(40).trimmed(), 40));
    }
    // The amount shown is before the discount; the two stars refer to the legend "**Artículo con
    // descuento", and the discount itself appears only in the totals.
    tape.line(rightIn(money(unit), 25) + (discount > Decimal() ? "**" : "") + rightIn(money(unit * quantityOf), 13));
    tape.line(padded(locationOf(session, line), 15) + rightIn(expiryOf(session, line), 10));
    if (marking)
        tape.line();
    return discount;
}

bool zimparReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    // The payments have their own source: history is read for a reprint, and also on a first print
    // where paymentsWithSurcharge holds.
    const JobSource payments = reprint || session.fnc_eselcliente(paymentsWithSurcharge) ? both : JobSource::Current;
    // A reprint marked plcc_raziz takes the invoice from the current tables but its payments from
    // both. The electronic key is left out of this read and obtained below.
    const StandardJob job = readStandardJob(
        session, call, withoutElectronic.from(reprint && !call.plcc_raziz ? both : JobSource::Current, payments));
    const Row& header = job.invoice.header;
    const StandardLayout layout = standardLayout(session, job.company, job.format);
    // Lines after the names mark a firm's layout, which changes the heading and also prints
    // product amounts without tax.
    const bool firm = !layout.afterNames.isEmpty();
    // The caller's key when it gives one, else the key and the flag stored with the document.
    DocumentKey key;
    if (call.cur_clavedoc) {
        key = *call.cur_clavedoc;
    } else {
        const ElectronicInvoice stored = readElectronicInvoice(session, call.plcc_nconsdocum, true);
        key = {stored.key, stored.contingency};
    }
    key.clave = plain(key.clave);
    key.contingencia = key.contingencia.trimmed();
    // Needs both a key and the flag "N". A key with another flag is not printed in the heading and
    // gets the provisional notice in the footer.
    const bool electronic = !key.clave.isEmpty() && key.contingencia == "N";
    // Only a null associate falls back to the client's code.
    const QString customerCode =
        header["cidasociad"].isNull() ? header.text("cidcliente").trimmed() : header.text("cidasociad").trimmed();
    const std::optional<QString> seller = readSeller(session, header.text("ccodvendor"));
    const Customer customer = readCustomer(session, customerCode);

    // The count starts at 10 and the heading adds nothing. Two products, then the totals, then one
    // payment with a loan make 10 + 2 + 9 + 1 + 1 = 23.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted heading(tape);
        reprintBanner(tape, reprint, session.workDate());
        if (firm || layout.names.size() > 1) {
            // The firm's heading, or the association's name in two lines, as the installation's layout gives.
            companyLines(tape, layout.names);
            for (const QString& line : layout.afterNames)
                textLine(tape, line);
        } else {
            tape.commandLine(condensed,
                             QString(6, u' ') + centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 36, 40));
        }
        const QString address = job.company.address;
        textLine(tape, address.left(40));
        textLine(tape, address.mid(40, 40));
        textLine(tape, "C. JURIDICA: " + job.company.legalId);
        textLine(tape, "FECHA: " + date(header.date("dfechacrea")) + " " + gethora(session));
        textLine(tape, "FACTURA: " + documentNumber(header.text("cnumdocume")));
        if (electronic) {
            tape.line(QStringLiteral("FACTURA ELECTRONICA NO: "));
            // 40 characters and then 10 leave room for a key of 50.
            tape.line(key.clave.left(40));
            tape.line(key.clave.mid(40, 10));
        }
        textLine(tape, "No. Orden: " + field(header, "cnumpedido"));
        textLine(tape, "CAJA: " + field(header, "ccodigocaj"));
        if (seller)
            textLine(tape, "Vendedor: " + *seller);
        textLine(tape, "TELEFONO: " + job.company.phone);
        textLine(tape, "CLIENTE: " + field(header, "cnombrecli"));
        textLine(tape, "CODIGO CLIENTE: " + plain(customerCode));
        if (customer.address.isEmpty()) {
            tape.line(QStringLiteral("DIRECCION: SIN DEFINIR"));
        } else {
            // The label takes 11 columns, so 29 characters fit beside it; an address of 60
            // continues with the other 31 on the next line.
            textLine(tape, "DIRECCION: " + customer.address.left(29));
            textLine(tape, customer.address.mid(29, 40));
        }
        if (customer.home.isEmpty() && customer.mobile.isEmpty())
            tape.line(QStringLiteral("TELEFONO DEL CLIENTE: SIN DEFINIR"));
        else
            textLine(tape, "TELEFONO DEL CLIENTE: " + customer.home + " " + customer.mobile);
        textLine(tape, "ID CLTE: " + customer.identity);
        tape.line(rule());
        // These four headings follow the lines and column widths of batchLines, so a change there
        // needs one here.
        tape.line(QStringLiteral("Codigo            Lote          Cantidad"));
        tape.line(QStringLiteral("Descripcion del producto                "));
        tape.line(QStringLiteral("                 Precio            Total"));
        tape.line(QStringLiteral("Ubicacion      Fecha Venc.              "));
        tape.line(rule());
    }

    // The format's flag "N" marks the lines without tax, unlike the other receipts' "S".
    const bool marking = job.format.text("cidartimpu").trimmed() == "N";
    const bool cashier = layout.cashier && !firm;
    Decimal discounts;
    Decimal articles;
    for (const Row& line : job.invoice.lines) {
        const Decimal quantityOf = line.number("ncantidad");
        const Decimal amount = line.number("npreciotot");
        const Decimal tax = line.number("nmtoimpues");
        const bool taxed = tax > Decimal();
        const QString item = padded(field(line, "cdescprodu").left(16).trimmed(), 16);
        // The first match wins: unmarkedExemptItems overrides both the cashier's and the firm's
        // form. A firm's amount is net, so 1130 with 130 of tax prints as 1000. Only the last form
        // adds to the discounts.
        if (marking && session.fnc_eselcliente(unmarkedExemptItems))
            tape.line(item + rightIn(quantity(quantityOf), 10) + " " + money(amount));
        else if (marking && cashier)
            tape.line(item + rightIn(wholeQuantity(quantityOf), 10) + money(amount) + (taxed ? "*" : " "));
        else if (marking && firm)
            tape.line(item + rightIn(wholeQuantity(quantityOf), 10) + (taxed ? " " : "*") + money(amount - tax));
        else if (firm)
            tape.line(item + rightIn(wholeQuantity(quantityOf), 10) + money(amount - tax));
        else
            discounts += batchLines(session, tape, line, marking);
        articles += quantityOf;
    }

    const Table& paid = job.invoice.payments;
    {
        // The whole block adds 9 to the count, whatever number of lines it prints.
        const Tape::CountedAs block(tape, 9);
        tape.line(rule());
        tape.line(firm ? padded("Total Articulos", 16) + rightIn(wholeQuantity(articles), 10)
                       : padded("TOTAL ARTICULOS", 16) + rightIn(quantity(articles), 10));
        // Subtotal, tax and total come from the saved header and are not summed again; only the
        // articles and the discount come from the loop.
        amountLine(tape, "SUBTOTAL   ", header.number("nmontoneto"));
        signedAmountLine(tape, "I.V.A.     ", "+", header.number("nmontoimpu"));
        signedAmountLine(tape, "Descuento ", "-", discounts);
        tape.line();
        amountLine(tape, "TOTAL", header.number("nmontotota"));
        tape.line(QStringLiteral("*Exento I.V.A."));
        tape.line(QStringLiteral("**Artículo con descuento"));
        tape.line();
        tape.line(QStringLiteral("MONTO EN LETRAS: "));
        for (const QString& line : totalInWords(session, header.number("nmontotota")))
            tape.line(line);
        tape.line();
        // Names the first payment only, and stays blank without payments; the loop below lists
        // each one.
        textLine(tape, "Forma de Pago: " + (paid.empty() ? QString() : field(paid.front(), "cdetacorto")));
    }
    for (const Row& payment : paid) {
        // Each payment shows the due date of its own loan, and none without one.
        const QString due = payment["dfechavenc"].isNull() ? QString() : date(payment.date("dfechavenc"));
        tape.line(padded(field(payment, "cdetacorto").left(19).trimmed().toUpper(), 25) + due);
        // Only form "99" with an instalment recorded goes on to the loan's document and
        // instalment, which together count as one line.
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Tape::CountedAs loan(tape, 1);
        tape.line("  " + field(payment, "cdocumento"));
        tape.line("  Cuota: " + amount15(payment.number("ncuotapres")).trimmed());
    }
    {
        const Tape::Uncounted footer(tape);
        textLine(tape, "  Asiento: " + field(header, "cnumasient"));
        tape.emptyLines(3);
        tape.line(QStringLiteral("RECIBE CONFORME: _______________________"));
        tape.emptyLines(3);
        tape.line(QStringLiteral("CEDULA NO: _____________________________"));
        tape.emptyLines(2);
        // Three endings: the legend for an electronic invoice, the provisional notice for a key
        // outside that case, and the installation's own tax office text when there is no key.
        if (electronic) {
            const QString legend =
                QStringLiteral("Autorizado mediante resolución No DGT-R-48-2016 del 07 de octubre 2016");
            // The cut at 40 falls right after "DGT-R-", so the resolution's number opens the
            // second line.
            tape.line(legend.left(40).trimmed());
            tape.line(legend.mid(40, 70).trimmed());
        } else if (!key.clave.isEmpty()) {
            tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
            tape.line();
        } else {
            const QString authorisation = ownText(session, "tax_office_line");
            tape.line(authorisation.left(40));
            tape.line(rightIn(authorisation.mid(40), 20));
        }
    }
    // The result of finish() is the routine's own, which runReceipt passes on as whether the
    // receipt was printed.
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly,
                   .reprintAndSignature = true});
}
// With the products' batches and the loans' due dates.
NIVAR_RECEIPT("COMPROBANTEZIMPAR", zimparReceipt);

} // namespace
} // namespace nivar::receipt
