/*
 * Prints a sale receipt either through a report layout or as a text tape, depending on the layout
 * name in the saved format. graphicReceipt reads the job once into a Graphic and passes it to
 * graphicPath or textReceipt, with the routine's options and the hooks that add values or lines.
 * The layout path turns the invoice into named values and may mail a PDF copy before printing. The
 * text path writes the tape in printing order and keeps a page-length count that only some of the
 * blocks add to. Both can clear the session's current printer once they have printed.
 */
#include "receipts/frames/graphic.h"
#include "core/session.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "core/errors.h"
#include "core/mailing.h"
#include "core/reports.h"
#include "core/system_devices.h"

#include <QDir>
#include <QFile>

namespace nivar::receipt {
namespace {

/// Installations whose layout "REMOTE2" gives way to "REMOTE6", with the company's trade name, its address and the
/// tax rate of the products.
NIVAR_QUIRK(rateLayout, "0344");
/// Installations whose every format prints its layout, with a reprint mark on "REMOTE2"; after it the drawer of a
/// register "0021..." opens and the printer goes back to the default one.
NIVAR_QUIRK(ownLayouts, "0045");
/// Installations that mail the receipt to the associate as a PDF file when the mail switch is on.
NIVAR_QUIRK(mailsReceipts, "0045");
/// Installations whose text receipt's caption has no discount column.
NIVAR_QUIRK(captionWithoutDiscount, "E006");

// The picture's leading blanks stay in the result, so amounts line up under one another; callers
// that want the bare figure trim it themselves.
QString inPicture(Decimal amount, const QString& picture = "99999,999.99") {
    return pictured(amount, picture);
}

/// What the graphic receipts read besides their job.
struct Graphic : StandardJob {
    QString supplier;
    RegisterCommands commands;
};

Graphic readGraphic(Session& session, const ReceiptCall& call, const GraphicRoutine& routine) {
    // A reprint may concern an invoice already moved to history, so both the document and its
    // payments are then looked up there too. A first printing reads the current period only.
    const JobSource source = call.tbreimpresion ? JobSource::CurrentOrHistory : JobSource::Current;
    Graphic read{readStandardJob(session, call,
                                 {.document = source,
                                  .payments = source,
                                  .companyProbe = true,
                                  .kinds = {"C", "M", "G"},
                                  .contingencyCountsAsElectronic = !routine.contingencyIsProvisional})};
    // Both reads depend on the job above: the supplier is found from the invoice and the commands
    // from the register code, so neither can come before readStandardJob.
    read.supplier = readFirstSupplier(session, read.invoice);
    read.commands = readRegisterCommands(session, read.registerCode);
    return read;
}

Row graphicValues(Session& session, const ReceiptCall& call, const GraphicRoutine& routine, const Graphic& read,
                  QString& layout) {
    // The layout argument is read and written: the rate branch below can replace the name, and the
    // caller builds its report with whatever is left in it.
    const Row& header = read.invoice.header;
    const Table& payments = read.invoice.payments;
    Row values;
    // The header's columns go in first, so a value set further down replaces a column of the same
    // name, as happens to ntasamorep when the routine uses the rate text.
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    if (routine.rateText)
        values.set("ntasamorep", 0);
    QString rate = "(+)";
    if (routine.rateText && session.fnc_eselcliente(rateLayout) && layout == "REMOTE2") {
        layout = "REMOTE6";
        values.set("vlcc_nombreasociac", read.company.tradeName.trimmed());
        values.set("vlcc_direccion", read.company.address.trimmed());
        // The rate comes from any one product with a nonzero tax, not from the lines of this
        // invoice. A value of 13 gives "13%", and a value that is not above zero gives "0%".
        const Decimal taxed =
            session.db.value("select nimpuestos from inproducto where nimpuestos <> 0 limit 1", {}).number();
        rate = taxed > Decimal() ? taxed.rounded(0).toString() + "%" : QStringLiteral("0%");
        values.set("vlcc_porcimpuestos", rate);
    }
    values.set("vpb_totalarticulos",
               padded("Total Articulos", 16) + rightIn(quantity(read.invoice.lines.sum("ncantidad")), 10));
    // The subtotal is net less discount: a net of 1000.00 with a discount of 50.00 shows 950.00.
    // The tax and the total are taken from the header as saved and are not recomputed here.
    values.set("vpb_subtotal", "Subtotal :   " + inPicture(header.number("nmontoneto") - header.number("nmontodesc")));
    values.set("vpb_impuestos", routine.plainTaxCaption
                                    ? "Impuestos (+)" + inPicture(header.number("nmontoimpu"))
                                    : "Impuestos " + rate + "    " + inPicture(header.number("nmontoimpu")).trimmed());
    values.set("vpb_total", "**TOTAL  :   " + inPicture(header.number("nmontotota")));
    values.set("vpb_efectivo", "");
    values.set("vpb_detapago1", "");
    values.set("vpb_detapago2", "");
    // The change is what was received less what was applied, summed over all payments: 10,000
    // received against 8,500 applied adds 1,500, and a payment applied in full adds nothing.
    Decimal change;
    for (qsizetype at = 0; at < payments.size(); ++at) {
        const Row& payment = payments[at];
        const QString amount = inPicture(payment.number("nmontoreci"));
        values.set(at == 0 ? "vpb_detapago1" : "vpb_detapago2",
                   pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25) +
                       (routine.trimmedPayments ? amount.trimmed() : amount));
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    values.set("vpb_asiento", "  Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_cgarantia", read.warranty);
    values.set("vpb_cnumdocume", header.text("cnumdocume"));
    values.set("vpb_vuelto", "**VUELTO**   " + inPicture(change).trimmed());
    // Only the first payment is examined. It needs form "99" and an instalment that is not null;
    // otherwise, and also when there are no payments, vlcc_cuota is an empty text.
    const bool firstIsLoan =
        !payments.empty() && payments.front().text("ccodformpa") == "99" && !payments.front()["ncuotapres"].isNull();
    values.set("vlcc_cuota",
               firstIsLoan ? "Cuota: " + pictured(payments.front().number("ncuotapres"), "9999,999,999.99").trimmed()
                           : QString());
    values.set("vlcc_clavenume", read.electronic.key);
    // The routine supplies the name of this value, because layouts do not all read the contingency
    // under the same one. A wrong name would leave the layout without it.
    values.set(routine.contingencyName, read.electronic.contingency);
    values.set("vlcl_factelect", read.electronic.accepted);
    if (routine.paymentVoucher)
        values.set("vlcc_compropag", read.electronic.paymentVoucher);
    // This tests the layout name as it stands after the rate branch, so a receipt switched to
    // "REMOTE6" no longer counts as "REMOTE2" here.
    values.set("vlcc_reimpresion", session.fnc_eselcliente(ownLayouts) && layout == "REMOTE2" && call.tbreimpresion
                                       ? QStringLiteral("***Reimpresión***")
                                       : QString());
    values.set("vlcc_ccedulajuridica", read.company.storedLegalId);
    values.set("vlcc_ctelefono1", read.company.phone);
    values.set("vlcc_cemail", read.company.email);
    values.set("vlcc_cdireccion", read.company.address);
    values.set("vlcc_fax", read.company.fax);
    values.set("vlcc_nombproveed", read.supplier);
    values.set("vlcc_cgarantia", read.warranty);
    return values;
}

bool graphicPath(Session& session, const ReceiptCall& call, const GraphicRoutine& routine, const Graphic& read,
                 const GraphicHooks& hooks) {
    // A copy, because graphicValues and then the hook may each change the name. The report must be
    // built after both, or it would print with the layout the format named at first.
    QString layout = read.format.text("creporte");
    Row values = graphicValues(session, call, routine, read, layout);
    if (hooks.values)
        hooks.values(values, layout, read.invoice);
    const Report report{.layout = layout,
                        .rows = read.invoice.lines,
                        .values = values,
                        .tables = {{"cur_detpago", read.invoice.payments}, {"cur_formato", read.format.fields}}};
    // A true answer means that mailAndPrint has already printed the report, so printing again here
    // would give a second receipt. On false nothing has been printed yet.
    if (!mailAndPrint(session, report, read.invoice.header.text("cidasociad")))
        printOnReceiptPrinter(session, report);
    // The drawer command goes to the current printer, so it has to be sent before that printer is
    // cleared. The clearing happens for every register of the installation, while the drawer opens
    // only for codes that begin with "0021".
    if (session.fnc_eselcliente(ownLayouts) && routine.mailingInstallationPrints) {
        if (call.plcc_ccaja.startsWith("0021"))
            printRaw(session, currentPrinter(session), "\r\n" + read.commands.drawer);
        session.devices->currentPrinter.clear();
    }
    return true;
}

/// Counted as two lines in the long layout, and as one otherwise.
void detailLine(Session& session, Tape& tape, const Row& line, const Format& format, const GraphicRoutine& routine) {
    // The product code lies outside the CountedAs guards below, so it falls under the caller's
    // Uncounted guard and adds nothing to the page length.
    textLine(tape, padded(field(line, "cnumproduc"), 40));
    const Decimal quantityOf = line.number("ncantidad");
    // The long layout gives the description 16 columns and the quantity 10, then a blank and the
    // line's saved total. It shows neither discount nor tax mark.
    if (format.marksTaxFree() && session.fnc_eselcliente(*routine.longItemLines)) {
        const Tape::CountedAs item(tape, 2);
        tape.line(padded(field(line, "cdescprodu").left(16).trimmed(), 16) + rightIn(quantity(quantityOf), 10) + " " +
                  amount13(line.number("npreciotot")));
        return;
    }
    // With the mark the columns add up to 12 + 8 + 1 + 10 + 9 = 40; without it the line is one
    // column shorter.
    const Tape::CountedAs item(tape, 1);
    QString text =
        padded(field(line, "cdescprodu").left(12).trimmed(), 12) + rightIn(fixedWidth(quantityOf, 8, 4).trimmed(), 8);
    // The mark is on the exempt items: a line with tax above zero gets a blank and any other gets
    // an asterisk.
    if (format.marksTaxFree())
        text += line.number("nmtoimpues") > Decimal() ? u' ' : u'*';
    // The amount is unit price times quantity before the discount, which has its own column: 3
    // units at 150.00 show 450.00 whatever the discount is.
    tape.line(text + pictured(line.number("npreciouni") * quantityOf, "999,999.99") +
              pictured(line.number("nmontodesc"), "99,999.99"));
}

/// The text receipt's page length counts from 10: the address, the items, the totals as 9, the payments, the
/// guarantee, the authorisation legend and the paper's end as 7.
bool textReceipt(Session& session, const ReceiptCall& call, const GraphicRoutine& routine, const Graphic& read,
                 const GraphicHooks& hooks) {
    const TextSpacing& spacing = routine.spacing;
    const auto after = [&](TextPlace place, Tape& tape) {
        if (hooks.textLines)
            hooks.textLines(tape, place);
    };
    const Row& header = read.invoice.header;
    const Company& company = read.company;
    Tape tape = Tape::countingFrom(10);
    // Held in an optional so that counting can be switched within the function: reset() makes the
    // following lines count and emplace() stops them again. Each reset below needs its emplace
    // before the next uncounted block, or the page length grows by lines that should not be in it.
    // The CountedAs guards inside still add their own number.
    std::optional<Tape::Uncounted> uncounted(std::in_place, tape);
    if (spacing.drawerLine) {
        tape.commandLine(read.commands.drawer);
        tape.emptyLines(*spacing.drawerLine);
    } else {
        tape.command(QByteArray("\x1bM\x0f"));
        // A register without a drawer command of its own still gets a pulse here, the built-in
        // one. The branch above sends only what the register has.
        tape.command(read.commands.drawer.isEmpty() ? defaultDrawerPulse() : read.commands.drawer);
    }
    reprintBanner(tape, call.tbreimpresion, session.workDate());
    companyLines(tape, {session.values().vpbc_nomempresa});
    textLine(tape, "C. Jurídica: " + company.storedLegalId);
    textLine(tape, "Correo: " + plain(company.email));
    const QString address = plain(company.address);
    // Cut every 35 characters without regard to words, each piece counting as one line: 80
    // characters give pieces of 35, 35 and 10 and add 3. An empty address prints nothing and adds
    // nothing.
    for (qsizetype at = 0; at < address.size(); at += 35) {
        const Tape::CountedAs piece(tape, 1);
        tape.line(address.mid(at, 35));
    }
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")));
    textLine(tape, (session.fnc_eselcliente(financingOrders) ? "Orden de Financiamiento: " : "Factura: ") +
                       documentNumber(header.text("cnumdocume")) + "  Caja   : " + field(header, "ccodigocaj"));
    after(TextPlace::AfterNumber, tape);
    textLine(tape, "Telefono " + plain(company.phone));
    textLine(tape, "Fax " + plain(company.fax));
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    after(TextPlace::AfterCustomer, tape);
    textLine(tape, "Notas: " + field(header, "cnotadocum"));
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + read.supplier);
    tape.line();
    // Only the caption changes at these installations; the item lines are written by detailLine
    // and keep their discount column in the short layout.
    if (session.fnc_eselcliente(captionWithoutDiscount))
        tape.line(spacing.accents ? QStringLiteral(" Artículo               Q        Precio ")
                                  : QStringLiteral(" Articulo               Q        Precio "));
    else
        tape.line(spacing.accents ? QStringLiteral(" Artículo     Q      Precio    Descuento")
                                  : QStringLiteral(" Articulo     Q      Precio    Descuento"));
    tape.line(rule());
    for (const Row& line : read.invoice.lines)
        detailLine(session, tape, line, read.format, routine);
    {
        // The block counts as 9 whichever branch runs, although blankTotals writes three empty
        // lines where the other branch writes the two amounts. The count therefore does not follow
        // the lines written here.
        const Tape::CountedAs totals(tape, 9);
        tape.line(rule());
        tape.line(padded(spacing.accents ? QStringLiteral("Total Artículos") : QStringLiteral("Total Articulos"), 16) +
                  rightIn(quantity(read.invoice.lines.sum("ncantidad")), 10));
        tape.line();
        if (session.fnc_eselcliente(blankTotals)) {
            tape.emptyLines(3);
        } else {
            amountLine(tape, "Subtotal   ", header.number("nmontoneto") - header.number("nmontodesc"));
            signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
        }
        tape.line();
        amountLine(tape, "**TOTAL", header.number("nmontotota"));
        tape.line();
    }
    // The payment lines count one by one, so the guard is lifted around them. The change they
    // return is kept because the entry number is printed before it.
    uncounted.reset();
    const Decimal change = paymentLines(tape, read.invoice.payments, {.financed = false});
    uncounted.emplace(tape);
    textLine(tape, "  Asiento: " + field(header, "cnumasient"));
    amountLine(tape, "**VUELTO**", change);
    after(TextPlace::AfterChange, tape);
    tape.blankLines(2);
    // Lifted again for the guarantee, whose pieces of 35 count one each: 100 characters add 3
    // lines and an empty text adds none.
    uncounted.reset();
    for (qsizetype at = 0; at < read.warranty.size(); at += 35)
        tape.line(" " + read.warranty.mid(at, 35));
    uncounted.emplace(tape);
    tape.blankLines(spacing.afterWarranty);
    receivedInGoodOrder(tape, 1, 16);
    tape.blankLines(2);
    tape.line(QStringLiteral(" Cédula No: ______________________"));
    tape.blankLines(spacing.afterSignatures);
    after(TextPlace::AfterSignatures, tape);
    // The legend counts towards the page length, but the empty line after it does not, so the
    // guard is put back in between.
    if (spacing.authorisation && read.electronic.accepted) {
        uncounted.reset();
        authorisationLines(session, tape, read.registerCode);
        uncounted.emplace(tape);
        tape.line();
    }
    {
        // All three endings count as 7, whatever spacing the routine sets. The register's own cut
        // comes first, the built-in cut serves a cutting format whose register has no command, and
        // a format that does not cut gets a form feed.
        const Tape::CountedAs paperEnd(tape, 7);
        if (read.format.cuts() && !read.commands.cut.isEmpty()) {
            tape.blankLines(spacing.beforeCut);
            tape.commandLine(read.commands.cut);
        } else if (read.format.cuts()) {
            tape.blankLines(spacing.beforeBuiltInCut);
            tape.commandLine(defaultPaperCut());
            if (spacing.feedAfterBuiltInCut)
                tape.commandLine(formFeed);
        } else {
            tape.blankLines(spacing.beforeCut);
            tape.commandLine(formFeed);
        }
        tape.emptyLines(spacing.afterPaperEnd);
    }
    if (routine.print) {
        // Copied because the routine is constant. A page length is dropped when the format cuts,
        // so it goes out only when the rule asks for it and the paper ends with a form feed.
        PrintRule print = *routine.print;
        print.pageLength = print.pageLength && !read.format.cuts();
        return printTape(session, tape, print);
    }
    // This receipt sends no page-length command, whatever its format.
    const bool printed = printTape(session, tape, {.printer = currentPrinter(session)});
    // Cleared after the tape has gone out, since the line above still needs the printer. The
    // branch with a print rule of its own leaves it untouched.
    session.devices->currentPrinter.clear();
    return printed;
}

} // namespace

bool mailAndPrint(Session& session, const Report& report, const QString& associate) {
    if (!session.fnc_eselcliente(mailsReceipts) || associate.trimmed().isEmpty())
        return false;
    // A failed read of the switch or of the address has been reported; the receipt is then printed unmailed.
    QString address;
    tolerate(session, [&] {
        // The address is looked up only when the switch begins with "S". With the switch off, or
        // without an address, the text stays empty and the caller prints as usual.
        if (session.db.value("select cenviamail from faparametr", {}).text().trimmed().startsWith('S'))
            address = session.db
                          .value("select cemailasoc from asmaestras where cidasociad = :associate",
                                 {{"associate", associate.trimmed()}})
                          .text()
                          .trimmed();
    });
    if (address.isEmpty())
        return false;
    // Only the copy takes the mailing layout; the report printed below keeps the one the caller
    // chose, so paper and PDF can look different.
    Report copy = report;
    copy.layout = "REMOTE4";
    mailAsPdf(session, copy, associate.trimmed(), report.values.text("cnumdocume"));
    printReport(session, report);
    return true;
}

bool namesLayout(const GraphicRoutine& routine, const QString& layout) {
    // Only the format's name is put in capitals, so a routine with inCapitals must list its
    // layouts in capitals to match at all. With byPrefix, "REMOTE2" also accepts "REMOTE25";
    // without it the names must be equal, blanks included. An empty list matches nothing.
    const QString compared = routine.inCapitals ? layout.toUpper() : layout;
    return std::ranges::any_of(routine.layouts, [&](const QString& name) {
        return routine.byPrefix ? compared.startsWith(name) : compared == name;
    });
}

bool graphicReceipt(Session& session, const ReceiptCall& call, const GraphicRoutine& routine,
                    const GraphicHooks& hooks) {
    const Graphic read = readGraphic(session, call, routine);
    // The installation's switch is enough by itself: where it applies, a format naming an unlisted
    // layout still goes to the report path, under that very name.
    const bool graphic = (routine.mailingInstallationPrints && session.fnc_eselcliente(ownLayouts)) ||
                         namesLayout(routine, read.format.text("creporte"));
    return graphic ? graphicPath(session, call, routine, read, hooks)
                   : textReceipt(session, call, routine, read, hooks);
}

namespace {

bool remoteReceipt(Session& session, const ReceiptCall& call) {
    return graphicReceipt(session, call, {.layouts = {"REMOTE2", "REMOTE3"}});
}
// Through the format's receipt layout, or as text when it names none of them.
NIVAR_RECEIPT("COMPROBANTEREMOTE", remoteReceipt);

} // namespace
} // namespace nivar::receipt
