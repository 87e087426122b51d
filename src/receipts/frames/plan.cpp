/*
 * Prints two receipts for sales with payment plans: one that doubles as a consignment voucher, and
 * one that ends with the associate's accumulated bonus. Each reads the job, replaces the invoice's
 * lines through linesWithProducts, works out the plan and then writes a tape from top to bottom.
 * Guards on the tape decide which blocks add to the page length. One installation's consignment
 * format leaves the tape aside and sends named values to a report. The helpers at the end, such as
 * discountedTotals and clientSignature, write single blocks of such a tape.
 */
#include "receipts/frames/plan.h"
#include "core/session.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "output/text_pieces.h"
#include "sales/entry/customer_selection.h"

namespace nivar::receipt {
namespace {

/// The printer's tab, which the signature and return texts are framed by.
const QByteArray tab("\t");
/// How both receipts read: from both periods, with a document in contingency counted as electronic.
const JobReads bothPeriodsWithContingency{.document = JobSource::CurrentOrHistory,
                                          .payments = JobSource::CurrentOrHistory,
                                          .contingencyCountsAsElectronic = true};

/// Installations that print consignment vouchers, through the layout "COMPRODEWN" when the format names it.
NIVAR_QUIRK(consignmentVouchers, "0306");
/// Installations that print the product's code above each article.
NIVAR_QUIRK(productCodeLines, "0336");
/// Installations that print their store's name, a dashed rule, a signature text framed by tabs, and their return
/// policy.
NIVAR_QUIRK(storeLayout, "0381");

QString numberLine(const Row& header, const Plan& plan) {
    // The caption follows the consignment flag and the ending follows the number of credits. A
    // cash sale reads "Factura: ", the number, then " Factura  Contado", with two blanks because
    // both pieces bring one.
    return (plan.consignment ? "Consecutivo: " : "Factura: ") + documentNumber(header.text("cnumdocume")) +
           (plan.consignment ? " Estatus " : " Factura ") + (plan.credits > 0 ? " Credito" : " Contado");
}

// The lines come by value because the asterisks are removed from this copy only; the caller's
// invoice keeps the descriptions as linesWithProducts left them.
void items(Session& session, Tape& tape, Table lines, const Format& format, bool productCodes = true) {
    ItemStyle style;
    // These installations keep the asterisk that linesWithProducts put before taxed products, so
    // an exempt item gets a blank as its mark instead of a letter.
    if (format.marksTaxFree() && session.fnc_eselcliente(unmarkedExemptItems)) {
        style = {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    } else if (format.marksTaxFree()) {
        // The letters G and E now tell taxed from exempt, so the leading asterisk would say it
        // twice and is taken off. One character goes at most: "**ABC" becomes "*ABC".
        style = {.columns = itemColumns(true, ItemSource::GrossAmount), .taxedMark = u'G', .exemptMark = u'E'};
        for (qsizetype at = 0; at < lines.size(); ++at) {
            const QString description = lines[at].text("cdescprodu");
            if (description.startsWith('*'))
                lines.set(at, "cdescprodu", description.mid(1));
        }
    }
    // Both conditions are needed: bonusReceipt passes false and so never prints the codes, even at
    // an installation that has them.
    if (productCodes && session.fnc_eselcliente(productCodeLines))
        style.above = ItemAbove::ProductCode;
    itemLines(tape, lines, style);
}

/// The company's legal id, address, phones and e-mail.
void companyDetails(Tape& tape, const Company& company) {
    textLine(tape, "C. Jurídica: " + company.storedLegalId);
    textLine(tape, plain(company.address));
    textLine(tape, "Tel.:" + plain(company.phone) + " Fax:" + plain(company.fax));
    textLine(tape, plain(company.email));
}

/// The first payment and the maturity of each loan.
void planLines(Tape& tape, const Table& payments) {
    for (const Row& payment : payments) {
        // Cash, cards and other forms that are not loans have no maturity to show, so a sale
        // without loans prints nothing here.
        if (!isLoan(payment))
            continue;
        const QString loan = field(payment, "cdocumento");
        textLine(tape, "P. Pago " + loan + " " + date(payment.date("dfeprimabo")));
        textLine(tape, "Vence " + loan + " " + date(payment.date("dfechavenc")) +
                           " No.pagos: " + wholeQuantity(payment.number("nnumcuotas")));
    }
}

/// Lines that add nothing to the page length.
void uncounted(Tape& tape, const std::function<void()>& write) {
    // The guard lasts until this function returns, so just the lines that the callback writes are
    // left out of the count.
    const Tape::Uncounted lines(tape);
    write();
}

/// The warranty in pieces of 40, each after a blank and counted.
void warrantyPieces(Tape& tape, const QString& warranty) {
    for (qsizetype at = 0; at < warranty.size(); at += 40)
        tape.line(" " + warranty.mid(at, 40));
}

void legalFooter(Session& session, Tape& tape, const ElectronicInvoice& electronic, const Plan& plan,
                 const QString& registerCode, const QString& warranty) {
    // Only the authorisation legend and the warranty's pieces are counted.
    if (electronic.accepted && electronic.contingency == "N") {
        uncounted(tape, [&] { tape.line(); });
        authorisationLines(session, tape, registerCode);
        uncounted(tape, [&] { tape.line(); });
    } else if (electronic.accepted) {
        const Tape::Uncounted lines(tape);
        tape.line();
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
        tape.line();
    } else {
        uncounted(tape, [&] { tape.blankLines(2); });
        // Without credits the block ends after the two blank lines and the warranty is not
        // printed, so nothing is added to the page length.
        if (plan.credits == 0)
            return;
        warrantyPieces(tape, warranty);
        uncounted(tape, [&] { tape.line(); });
    }
}

bool printConsignmentLayout(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                            const Format& format, const Plan& plan, const ElectronicInvoice& electronic,
                            const QString& warranty);

bool planReceipt(Session& session, const ReceiptCall& call) {
    StandardJob job = readStandardJob(session, call, bothPeriodsWithContingency);
    SavedInvoice& invoice = job.invoice;
    const Format& format = job.format;
    // The lines are replaced before the plan is worked out and before either output is chosen, so
    // the tape and the report layout list the same items with the same asterisks.
    invoice.lines = linesWithProducts(session, invoice);
    // The user's name is stored as a header column because the header travels on to both outputs:
    // documentParties gets it on the tape, and the report layout receives it with the other
    // columns.
    invoice.header.set("cnomusuari", readUserName(session, invoice.header.text("ccodigousu")));
    ElectronicInvoice& electronic = job.electronic;
    const QString& warranty = job.warranty;
    Plan plan = planOf(session, invoice);
    // A consignment voucher needs the installation and the "S" on the document; elsewhere that
    // flag has no effect and an ordinary invoice is printed.
    plan.consignment = session.fnc_eselcliente(consignmentVouchers) && invoice.header.text("cprodconsi") == "S";
    // This choice depends on the format's name and not on the consignment flag, so an ordinary
    // sale goes through the layout too when the format names it. The tape below is then not
    // started.
    if (session.fnc_eselcliente(consignmentVouchers) && format.text("creporte") == "COMPRODEWN")
        return printConsignmentLayout(session, call, invoice, format, plan, electronic, warranty);
    const Row& header = invoice.header;

    // The page length starts at 10 and counts the items, the totals as 9, the payments, the authorisation legend and
    // the warranty; the rest adds nothing.
    Tape tape = Tape::countingFrom(10);
    {
        // The braces end the guard before the items, which do count. Moving items() inside them
        // would take the articles out of the page length.
        const Tape::Uncounted top(tape);
        tape.commandLine(condensed);
        reprintBanner(tape, call.tbreimpresion, session.workDate());
        if (session.fnc_eselcliente(storeLayout))
            tape.line(centredIn(ownText(session, "store_name"), 40, 40));
        else if (plan.consignment)
            tape.line(QStringLiteral("COMPROBANTE DE PRODUCTOS EN CONSIGNACIÓN"));
        else
            tape.line(centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 36, 40));
        if (!plan.consignment)
            companyDetails(tape, job.company);
        tape.line(rule());
        // The day comes from the document, while the hour comes from gethora() and not from the
        // header.
        textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + gethora(session));
        planLines(tape, invoice.payments);
        textLine(tape, numberLine(header, plan));
        // The electronic key appears only once the invoice is accepted outside contingency;
        // legalFooter makes the same distinction for the closing text.
        if (electronic.accepted && electronic.contingency == "N")
            electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive, 0);
        documentParties(tape, header, header.text("cnomusuari"));
        planItemHeading(tape);
    }
    items(session, tape, invoice.lines, format);
    discountedTotals(tape, header, session.fnc_eselcliente(storeLayout));
    paymentLines(tape, invoice.payments, {});
    {
        const Tape::Uncounted closing(tape);
        tape.line("  Pl. Tránsito: " + amount18(plan.transit).trimmed());
        // What is really financed is the plan's amount less the instalments in transit: 50,000
        // financed with 12,000 in transit shows 38,000.
        tape.line("  Fin. Real: " + amount18(plan.financed - plan.transit).trimmed());
        amountLine(tape, "**VUELTO**", plan.change);
        if (format.signs()) {
            tape.line();
            clientSignature(tape, session.fnc_eselcliente(storeLayout));
        }
    }
    // Called between the two guarded blocks, not within one, because the legend and the warranty
    // pieces must count. The function guards its other lines itself.
    legalFooter(session, tape, electronic, plan, call.plcc_ccodigocaj, warranty);
    {
        const Tape::Uncounted thanks(tape);
        if (plan.consignment)
            textLine(tape, "Este documento no tiene valor tributario.");
        tape.line(QStringLiteral("Gracias por su Visita "));
        if (session.fnc_eselcliente(storeLayout)) {
            returnPolicy(tape);
        }
    }
    // The drawer stays shut, nothing is added after the paper's end, and the register's own
    // commands are not used.
    return finish(session, job, tape, {.drawer = Drawer::None, .paper = {.after = 0}, .registerCommands = false});
}
// With payment plans and instalments in transit; or the consignment voucher.
NIVAR_RECEIPT("COMPROBANTE3", planReceipt);

bool bonusReceipt(Session& session, const ReceiptCall& call) {
    StandardJob job = readStandardJob(session, call, bothPeriodsWithContingency);
    SavedInvoice& invoice = job.invoice;
    const Format& format = job.format;
    invoice.lines = linesWithProducts(session, invoice);
    const Row& header = invoice.header;
    const QString cashier = readUserName(session, header.text("ccodigousu"));
    ElectronicInvoice& electronic = job.electronic;
    const QString& warranty = job.warranty;
    Plan plan = planOf(session, invoice);
    // The first form decides the heading and the credit wording, and the last one decides the
    // signature. Both stay empty for an invoice without payments, which keeps front() and back()
    // from being called on an empty table.
    const QString firstForm = invoice.payments.empty() ? QString() : invoice.payments.front().text("ccodformpa");
    const QString lastForm = invoice.payments.empty() ? QString() : invoice.payments.back().text("ccodformpa");
    // A sale counts as credit when it has credits or does not start with form "01". A sale that
    // opens with "95" therefore reads " Credito" even with no loan in it.
    const bool onCredit = plan.credits > 0 || firstForm != "01";
    // Here only the last payment matters: "01" or "95" in that place means no signature, even when
    // an earlier payment is a loan. No payments means no signature either.
    const bool signs = !invoice.payments.empty() && lastForm != "01" && lastForm != "95";
    // The plan's own figure is replaced by the sum received through loans, which is what the "Fin.
    // Real" line further down starts from. Loans of 30,000 and 20,000 beside 5,000 in cash give
    // 50,000.
    plan.financed = Decimal();
    for (const Row& payment : invoice.payments)
        plan.financed += isLoan(payment) ? payment.number("nmontoreci") : Decimal();

    // The page length starts at 10 and counts the items, the totals as 9, each payment as 1 whether it prints or
    // not, the loan lines and the warranty; the rest adds nothing.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        tape.commandLine(condensed);
        reprintBanner(tape, call.tbreimpresion, session.workDate());
        // Only forms "01" and "99" have a heading; with any other first form the receipt starts
        // straight with the company's name.
        if (firstForm == "01")
            tape.line(QStringLiteral("  FACTURA DE CONTADO"));
        else if (firstForm == "99")
            tape.line(QStringLiteral("  FACTURA DE CREDITO ASOCIADOS"));
        tape.line(centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 36, 40));
        companyDetails(tape, job.company);
        tape.line(rule());
        textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + gethora(session));
        planLines(tape, invoice.payments);
        textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")) + " Factura " +
                           (onCredit ? " Credito" : " Contado"));
        documentParties(tape, header, cashier);
        electronicBlock(tape, electronic, ElectronicCaption::KeyWithoutGap, 0);
        planItemHeading(tape);
    }
    items(session, tape, invoice.lines, format, false);
    {
        // Unlike discountedTotals, this block shows the subtotal and the tax on separate lines and
        // no discount, yet it counts as the same 9.
        const Tape::CountedAs totals(tape, 9);
        tape.line(QStringLiteral("* * * * * * * * * U.L. * * * * * * * * *"));
        tape.line(QStringLiteral("G=Articulo Gravado "));
        tape.line();
        amountLine(tape, "Subtotal   ", header.number("nmontoneto"));
        amountLine(tape, "Imp.Vtas  ", header.number("nmontoimpu"));
        signedAmountLine(tape, "Total     ", "", header.number("nmontotota"));
        tape.line();
        amountToCollect(tape, header.number("nmontotota"));
    }
    for (const Row& payment : invoice.payments) {
        {
            // A cash payment prints no line and still counts one.
            const Tape::CountedAs line(tape, 1);
            const QString form = payment.text("ccodformpa");
            if (form == "95")
                amountLine(tape, "Pago Bonificacion", payment.number("nmontoreci"));
            else if (form != "01")
                amountLine(tape, field(payment, "cdetacorto").left(19).trimmed(), payment.number("nmontoreci"));
        }
        // The two lines below are outside the inner guard and count one each, so a loan adds 3 in
        // all and any other payment adds 1.
        if (!isLoan(payment))
            continue;
        tape.line("  " + field(payment, "cdocumento") + " Cuota " + amount15(payment.number("ncuotapres")).trimmed());
        tape.line("  Financ. " + amount18(payment.number("nmontoreci")).trimmed());
    }
    {
        const Tape::Uncounted closing(tape);
        // The transit and financing lines belong with the signature and share its condition,
        // whereas the change is printed on every receipt.
        if (signs) {
            tape.line("  Pl. Transito: " + amount18(plan.transit).trimmed());
            tape.line("  Fin. Real: " + amount18(plan.financed - plan.transit).trimmed());
        }
        amountLine(tape, "**VUELTO**", plan.change);
        if (signs) {
            tape.emptyLines(3);
            tape.line("  " + QString(41, u'_'));
            tape.line(QStringLiteral("  Firma y Cedula del Cliente"));
            tape.command(tab);
        }
        tape.blankLines(1);
    }
    // The warranty is printed for a sale with credits, whatever became of the electronic invoice.
    // Its pieces count, but the two empty lines after it do not.
    if (plan.credits > 0) {
        warrantyPieces(tape, warranty);
        uncounted(tape, [&] { tape.emptyLines(2); });
    }
    {
        const Tape::Uncounted footer(tape);
        electronicFooter(tape, electronic, {ownText(session, "tax_office_line")});
        tape.line(QStringLiteral("Gracias por su Visita. Le Esperamos Pronto "));
        // Looked up by associate at the moment of printing and not stored with the invoice, so a
        // reprint shows the bonus as it is then.
        const Decimal bonus = accumulatedBonus(session.db, header.text("cidasociad"));
        tape.line("  Monto Bonificacion Acumulado: " + amount18(bonus).trimmed());
    }
    return finish(session, job, tape, {.drawer = Drawer::None, .paper = {.after = 0}, .registerCommands = false});
}
// With payment plans and the associate's bonus.
NIVAR_RECEIPT("COMPROBANTE4", bonusReceipt);

// The blanks are taken off because most of these amounts follow a caption or stand alone in a
// value; the places that need a fixed width call pictured() directly.
QString inPicture(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

bool printConsignmentLayout(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                            const Format& format, const Plan& plan, const ElectronicInvoice& electronic,
                            const QString& warranty) {
    const Row& header = invoice.header;
    // The layout reads the header's columns as values.
    Row values;
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    // Every name starts out empty so that the layout finds it even when no later step fills it, as
    // with the loan texts of a cash sale. This has to come before the loop, or it would wipe what
    // the loop sets.
    for (const char* name :
         {"vpb_totalarticulos", "vpb_subtotal",   "vpb_impuestos", "vpb_total",     "vpb_efectivo",  "vpb_detapago1",
          "vpb_detapago2",      "vpb_detapago3",  "vpb_asiento",   "vpb_cgarantia", "vpb_descuento", "vpb_montorec",
          "vpb_cuot",           "vpb_cnumdocume", "vlcc_ppago",    "vlcc_vence",    "vlcn_numpago",  "vlcc_cdetacorto",
          "vlcc_montocred",     "vlcc_credito",   "vlcc_finan",    "vlcc_resolu",   "vlcc_tipodoc"})
        values.set(name, "");
    // These are single values, so each payment replaces the one before, and the loan texts keep
    // the last loan. The whole payments table goes to the layout separately as cur_detpago.
    for (const Row& payment : invoice.payments) {
        values.set("vlcc_cdetacorto", pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25));
        values.set("vlcc_montocred", pictured(payment.number("nmontoreci"), "999,999.99"));
        if (!isLoan(payment))
            continue;
        const QString loan = pageField(payment, "cdocumento");
        const Decimal instalment = payment.number("ncuotapres");
        values.set("vlcc_ppago", "P. Pago " + loan + " " + date(payment.date("dfeprimabo")));
        values.set("vlcc_vence", "Vence " + loan + " " + date(payment.date("dfechavenc")));
        values.set("vlcn_numpago", "No.pagos: " + wholeQuantity(payment.number("nnumcuotas")));
        values.set("vlcc_credito", "  " + loan + " Cuota " + inPicture(instalment, "999,999.99"));
        // The financed amount here is instalment times number of payments, not the amount
        // received: 12 payments of 2,500.00 give 30,000.00.
        values.set("vlcc_finan", "  Financ. " + inPicture(instalment * payment.number("nnumcuotas"), "999,999,999.99"));
    }
    values.set("vlcc_factura", numberLine(header, plan));
    values.set("vlcc_muestraimpue", format.text("cidartimpu"));
    values.set("vlcc_cidasociad", header.text("cidasociad"));
    values.set("vlcc_cdocumento", plan.loan);
    values.set("vlcc_pltran", "  Pl. Tránsito: ");
    values.set("vlcc_pltranmonto", inPicture(plan.transit, "999,999.99"));
    values.set("vlcc_finanreal", "  Fin. Real: ");
    values.set("vlcc_finanrealmonto", inPicture(plan.financed - plan.transit, "999,999.99"));
    values.set("vlcn_vueltoreal", padded("**VUELTO**", 25));
    values.set("vlcn_vueltorealmonto", pictured(plan.change, "999,999.99"));
    values.set("vlcc_firma", format.text("cfirma"));
    // In every other case both values stay as the empty texts set at the top, so the layout can
    // tell by them that there is no authorisation to print.
    if (electronic.accepted && electronic.contingency == "N") {
        values.set("vlcc_resolu", readAuthorisation(session, call.plcc_ccodigocaj.trimmed()).text().trimmed());
        values.set("vlcc_tipodoc", electronic.ticket ? "04" : "01");
    }
    values.set("vlcl_factuconsignacion", plan.consignment);
    values.set("vlcn_nhaycred", plan.credits);
    values.set("vlcl_factelect", electronic.accepted);
    values.set("vlcc_clavenume", electronic.key);
    values.set("vlcc_contigencia", electronic.contingency);
    values.set("vlcc_cgarantia", warranty);
    // Read again because the company's data is not among this function's arguments; only its legal
    // id is needed.
    values.set("vlcc_ccedulajuridica", readCompany(session).storedLegalId);

    printOnReceiptPrinter(session, {.layout = "COMPRODEWN",
                                    .rows = invoice.lines,
                                    .values = values,
                                    .tables = {{"cur_detpago", invoice.payments}}});
    return true;
}

} // namespace

Table linesWithProducts(Session& session, const SavedInvoice& invoice) {
    // The products must be looked up through the table the invoice was read from. With the wrong
    // one the subquery would not find this document's lines, and the loop below would drop them.
    const QString lines = invoice.source == InvoiceSource::History      ? "fahdetadoc"
                          : invoice.source == InvoiceSource::BeforeVoid ? "fadetadori"
                                                                        : "fadetadocu";
    const Table products = session.db.query(
        "select p.cnumproduc, p.nimpuestos from inproducto p where p.cnumproduc in (select d.cnumproduc from " + lines +
            " d where d.nconsdocum = :invoice)",
        {{"invoice", invoice.header["nconsdocum"]}});
    Table kept(invoice.lines.columns());
    for (const Row& line : invoice.lines) {
        const Row* product = products.find("cnumproduc", line.text("cnumproduc"));
        // A line whose product is not in inproducto is left out of the result. The totals are
        // unaffected, because the receipts print them from the header.
        if (!product)
            continue;
        kept.append(line);
        // The asterisk marks a product with a nonzero tax: "ARROZ" becomes "*ARROZ". The row is
        // changed after it has been appended, at the last index, so the invoice passed in stays as
        // it was.
        if (product->number("nimpuestos") != Decimal())
            kept.set(kept.size() - 1, "cdescprodu", "*" + line.text("cdescprodu"));
    }
    return kept;
}

namespace {
/// Byte 14, which prints the rest of the line in double width.
const QByteArray doubleWidth("\x0e");
} // namespace

void documentParties(Tape& tape, const Row& header, const QString& cashier, const QString& notesCaption) {
    // The cashier's name is a separate argument because one receipt has it in the header and the
    // other reads it into a variable of its own.
    registerLine(tape, header);
    textLine(tape, "Cajero : " + field(header, "ccodigousu") + " - " + plain(cashier));
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    textLine(tape, notesCaption + field(header, "cnotadocum"));
}

void planItemHeading(Tape& tape) {
    tape.line(rule());
    // The caption is the same for every item style; the marks and product codes that items() may
    // add have no heading of their own.
    tape.line(QStringLiteral("Artículo               Q        Precio  "));
    tape.line();
}

void discountedTotals(Tape& tape, const Row& header, bool dashed) {
    // The block counts as 9 in both versions, including the lines that amountToCollect writes,
    // since that call is made while the guard is alive.
    const Tape::CountedAs totals(tape, 9);
    tape.line(dashed ? QStringLiteral("- - - - - - - - - -  - - - - - - - - - -")
                     : QStringLiteral("* * * * * * * * * U.L. * * * * * * * * *"));
    tape.line(QStringLiteral("G=Articulo Gravado "));
    tape.line();
    signedAmountLine(tape, "Total     ", "", header.number("nmontotota"));
    signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
    tape.line();
    amountToCollect(tape, header.number("nmontotota"));
}

void amountToCollect(Tape& tape, Decimal total) {
    const QString amount = amount15(total).trimmed();
    // The stars fill the line up to 20 characters: "1,234.56" has 8, so 12 characters of "* " go
    // before it. The lower bound of 0 matters for a longer amount, because QString::left() with a
    // negative count returns the whole string and would print all the stars.
    const QString stars = QString("* ").repeated(10).left(std::max<qsizetype>(0, 20 - amount.size()));
    tape.commandLine(doubleWidth, QStringLiteral("NETO COBRAR:"));
    tape.line(stars + amount);
    // Sent again so that the lines after the amount go on in the type with which both receipts
    // begin.
    tape.commandLine(condensed);
}

void clientSignature(Tape& tape, bool oneTab) {
    tape.line("  " + QString(41, u'_'));
    tape.line(QStringLiteral("  "));
    // The text stands between tabs sent as commands: one before it at the store installation,
    // otherwise two, and one after it in both cases. The single-tab version starts its text with a
    // blank instead.
    tape.command(oneTab ? tab : tab + tab);
    tape.text(oneTab ? QStringLiteral(" Firma y Cedula del Cliente") : QStringLiteral("Firma y Cedula del Cliente"));
    tape.command(tab);
}

void returnPolicy(Tape& tape) {
    tape.line(QStringLiteral("MENSAJE: "));
    tape.commandLine(tab, QStringLiteral("Estimado cliente: para cambios, re-"));
    // These are plain character literals with accented letters, so they are converted explicitly
    // from UTF-8. The first one completes the word that the line above breaks off with a hyphen,
    // so the order must be kept.
    for (const char* line :
         {"clamos o devoluciones Usted cuenta con", "un plazo máximo de cinco días, presen-",
          "tando la factura respectiva.", "*=*=* La ropa interior NO se cambia *=*=", "     No. B U L T O S:_________"})
        tape.line(QString::fromUtf8(line));
}

} // namespace nivar::receipt
