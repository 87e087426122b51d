/*
 * Prints two related receipts that share one reader, `readPeltrova`, and its result, a `Peltrova`.
 * Each entry routine reads first, then compares the format's report name: a match fills a `Row` of
 * values for a graphic layout, and anything else writes the receipt on a `Tape`. `peltrovaReceipt`
 * asks for the whole loan plan, with transit and financing, while `fremvoldiReceipt` needs no more
 * than the number of credit payments. On the tape, `Uncounted` and `CountedAs` scopes decide which
 * lines add to the length, so the place of a line within those scopes matters as much as its text.
 * Text and layout show much the same figures, so a changed rule usually has to change in both.
 */
#include "core/server_time.h"
#include "core/session.h"
#include "receipts/frames/graphic.h"
#include "receipts/frames/plan.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations that print the product's code and description above each article.
NIVAR_QUIRK(codeAndDescriptionLines, "0336");
/// Installations that print their store's name, a signature text framed by one tab, and their return policy.
NIVAR_QUIRK(storeHeading, "0381");

const Message transitFailure{"Se produjo una inconsistencia al seleccionar los movimientos de planilla en tránsito",
                             Icon::Stop};
// Shared by both receipts, in their text and layout forms, for an accepted electronic invoice.
const QString electronicLegend =
    QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 del 07 de octubre 2016");
// Takes the place of the resolution while electronic invoicing is in use but the invoice is not
// accepted.
const QString provisionalLegend = QStringLiteral("(*)Comprobante provisional Sin Internet");

/// A telephone without the placeholder number that the company's rows carry where they have none.
QString withoutPlaceholder(const QString& phone) {
    // Removes the placeholder wherever it stands in the text, so a real number stored beside it
    // survives.
    return plain(phone).remove(QStringLiteral("999-9999"));
}

/// What the receipt reads: the job with the lines whose product is there, the cashier and the plan of its loans.
struct Peltrova {
    StandardJob job;
    // Complete only when read with `transit`; otherwise just `credits` is filled, and the other
    // amounts must not be relied on.
    Plan plan;
};

/// With `transit`, the plan of the invoice's loans and what they have in transit; without, only its credits.
Peltrova readPeltrova(Session& session, const ReceiptCall& call, bool transit) {
    // Both the document and its payments may come from history, whether or not the call is a
    // reprint.
    Peltrova read{readStandardJob(session, call,
                                  {.document = JobSource::CurrentOrHistory,
                                   .payments = JobSource::CurrentOrHistory,
                                   .kinds = {"C", "M", "G"},
                                   .contingencyCountsAsElectronic = true})};
    // A reference into `read`, so the changes to the lines and the header below reach the caller
    // with the job.
    SavedInvoice& invoice = read.job.invoice;
    // Replaced before anything is summed or printed, so the article count and the printed lines
    // agree.
    invoice.lines = linesWithProducts(session, invoice);
    // The user who saved it may be gone: the name is then empty.
    invoice.header.set("cnomusuari", readUserName(session, invoice.header.text("ccodigousu")));
    // The transit message goes with the plan, since `planOf` is the one that uses it. The count in
    // the other branch is enough for `creditLabel`, the one reader of the plan in the second
    // receipt.
    if (transit)
        read.plan = planOf(session, invoice, transitFailure);
    else
        read.plan.credits = int(std::ranges::count_if(
            invoice.payments, [](const Row& payment) { return payment.text("ccodformpa") == "99"; }));
    return read;
}

/// The first payment and the maturity of each payment on credit; empty where it has no loan.
void creditSchedule(Tape& tape, const Table& payments) {
    // Payments of a form other than "99" are passed over. A credit payment that is no loan still
    // prints its two captions and its document, with the dates and the number of payments left
    // blank.
    for (const Row& payment : payments) {
        if (payment.text("ccodformpa") != "99")
            continue;
        const QString loan = field(payment, "cdocumento");
        const bool found = isLoan(payment);
        textLine(tape, "P. Pago " + loan + " " + (found ? date(payment.date("dfeprimabo")) : QString()));
        textLine(tape, "Vence " + loan + " " + (found ? date(payment.date("dfechavenc")) : QString()) +
                           " No.pagos: " + (found ? wholeQuantity(payment.number("nnumcuotas")) : QString()));
    }
}

/// The unit price, the quantity, and the total with its tax letter, or the net without one; at the one
/// installation the code and description over it, which add nothing to the count.
void peltrovaItem(Session& session, Tape& tape, const Row& line, const Format& format) {
    // This extra line has its own `Uncounted` scope, which ends with the block, so the article's
    // main line below still counts.
    if (session.fnc_eselcliente(codeAndDescriptionLines)) {
        const Tape::Uncounted above(tape);
        QString description = field(line, "cdescprodu");
        // The letter G or E on the main line tells the tax in this format, so the description's
        // leading asterisk is dropped.
        if (format.marksTaxFree() && description.startsWith('*'))
            description = description.mid(1);
        const bool marked = format.marksTaxFree();
        textLine(tape, field(line, "cnumproduc") + " " + description.left(marked ? 25 : 20).trimmed(),
                 marked ? 44 : 45);
    }
    const Decimal quantityOf = line.number("ncantidad");
    const Decimal total = line.number("npreciotot");
    // The unit price is worked out from the line's total, not read, and a zero quantity leaves it
    // blank instead of dividing by zero. A total of 11,300 for 4 gives 2825.00, even in a format
    // that prints the net amount beside it.
    const QString price = quantityOf.isZero() ? QString() : fixedWidth(total / quantityOf, 20, 2).trimmed();
    QString text = padded(price, 16) + rightIn(quantity(quantityOf), 10);
    // With tax-free marking the full total prints after its letter; without it the tax is taken
    // off. A total of 11,300 with 1,300 of tax prints as G and 11,300, or as 10,000 alone.
    if (format.marksTaxFree())
        text += (line.number("nmtoimpues") > Decimal() ? "G" : "E") + amount13(total);
    else
        text += amount13(total - line.number("nmtoimpues"));
    tape.line(text);
}

void peltrovaHeading(Session& session, Tape& tape, const Peltrova& read) {
    // Lives to the end of the function, so no line of the heading adds to the count.
    const Tape::Uncounted top(tape);
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    tape.commandLine(condensed);
    reprintBanner(tape, job.reprint, session.workDate());
    if (session.fnc_eselcliente(storeHeading))
        tape.line(centredIn("   " + ownText(session, "store_name"), 40, 40));
    else
        tape.line(centredIn(plain(session.values().vpbc_nomempresa).toUpper(), 36, 40));
    textLine(tape, "C. Jurídica: " + job.company.storedLegalId);
    textLine(tape, plain(job.company.address));
    textLine(tape, "Tel.:" + withoutPlaceholder(job.company.phone) + " Fax:" + withoutPlaceholder(job.company.fax));
    textLine(tape, plain(job.company.email));
    tape.line(rule());
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + gethora(session));
    creditSchedule(tape, job.invoice.payments);
    // One payment on credit anywhere is enough for "Credito" here, unlike `creditLabel` in the
    // other receipt, which looks at the first payment too.
    textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")) + " Factura " +
                       (read.plan.credits > 0 ? " Credito" : " Contado"));
    if (job.electronic.accepted) {
        tape.line(QStringLiteral("Factura electrónica No:"));
        // The key is longer than one line can be sure to hold: the first 40 characters print here
        // and the rest on the next line.
        textLine(tape, job.electronic.key.left(40));
        textLine(tape, job.electronic.key.mid(40));
        tape.line();
    }
    // The user's name was put in the header by `readPeltrova`; it is empty when that user no
    // longer exists.
    documentParties(tape, header, header.text("cnomusuari"), "Destino Entrega: ");
    planItemHeading(tape);
}

/// The signature caption, as the raw receipt frames it with tabs and the layout shows it.
QString signatureCaption(Session& session) {
    // The layout's counterpart of `clientSignature` in the text footer; both follow the same
    // installation switch and should change together.
    return session.fnc_eselcliente(storeHeading) ? QStringLiteral("  \t Firma y Cedula del Cliente\t")
                                                 : QStringLiteral("  \t\tFirma y Cedula del Cliente\t");
}

void peltrovaFooter(Session& session, Tape& tape, const Peltrova& read) {
    const StandardJob& job = read.job;
    {
        // Closed before the warranty on purpose: the warranty lines below must count, while the
        // loan figures, the change and the signature must not.
        const Tape::Uncounted closing(tape);
        tape.line("  Pl. Tránsito: " + amount18(read.plan.transit).trimmed());
        // The real financing is what was financed less what is in transit: 300,000 with 50,000 in
        // transit prints 250,000.
        tape.line("  Fin. Real: " + amount18(read.plan.financed - read.plan.transit).trimmed());
        amountLine(tape, "**VUELTO**", read.plan.change);
        if (job.format.signs())
            clientSignature(tape, session.fnc_eselcliente(storeHeading));
        tape.blankLines(2);
    }
    // The warranty prints only with a payment on credit. It is cut at 40 characters regardless of
    // words, so 100 characters give three counted lines, and the blank line after them stays out
    // of the count.
    if (read.plan.credits > 0) {
        for (qsizetype at = 0; at < job.warranty.size(); at += 40)
            tape.line(" " + job.warranty.mid(at, 40));
        const Tape::Uncounted gap(tape);
        tape.line();
    }
    // Covers the rest of the function, the return policy included.
    const Tape::Uncounted lines(tape);
    // Without electronic invoicing neither legend prints, and the thanks follow directly.
    if (session.values().vpbc_cutilfactuelec) {
        for (const QString& piece :
             fnc_cadenatrozos(job.electronic.accepted ? electronicLegend : provisionalLegend, 40, "J"))
            tape.line(piece);
        tape.line();
    }
    tape.line(QStringLiteral("Gracias por su Visita "));
    // Other installations end with the thanks; the return policy belongs to the store's heading.
    if (!session.fnc_eselcliente(storeHeading))
        return;
    returnPolicy(tape);
}

bool peltrovaText(Session& session, const Peltrova& read) {
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    // Counted from 10: the items, the totals as 9, the payments and loans, the warranty and the paper's end as 7.
    Tape tape = Tape::countingFrom(10);
    // The heading, items, totals, payments and footer are written in printing order, since the
    // tape simply grows line by line.
    peltrovaHeading(session, tape, read);
    for (const Row& line : job.invoice.lines)
        peltrovaItem(session, tape, line, job.format);
    discountedTotals(tape, header);
    paymentLines(tape, job.invoice.payments, {});
    peltrovaFooter(session, tape, read);
    // This text form goes to the default printer, without the register's commands and without
    // opening the drawer.
    return finish(session, job, tape,
                  {.drawer = Drawer::None,
                   .paper = {.after = 0},
                   .registerCommands = false,
                   .printer = PrinterSource::DefaultPrinter});
}

/// The tax at 1 % and at 13 % as the tax report's routine splits the invoice, by its identity.
void taxBreakdown(Session& session, const Peltrova& read, Row& values) {
    Decimal one;
    Decimal thirteen;
    const Table rows = session.db.orSay({"{error}", Icon::Stop})
                           .query("select nimpuestos, nmonto from usp_sel_fact_obtenerimpuestosventas(:invoice)",
                                  {{"invoice", read.job.invoice.header["nconsdocum"]}});
    // The two rates start at zero and become 1 or 13 when the routine returns that rate, so the
    // layout can tell an absent rate from a present one.
    values.set("vlcn_ivauno", 0);
    values.set("vlcn_ivatrece", 0);
    for (const Row& row : rows) {
        // Other rates are passed over and do not enter the total below. Amounts are assigned, not
        // added, so the routine is expected to return one row for each rate.
        if (row.number("nimpuestos") == Decimal(1)) {
            values.set("vlcn_ivauno", 1);
            one = row.number("nmonto");
        } else if (row.number("nimpuestos") == Decimal(13)) {
            values.set("vlcn_ivatrece", 13);
            thirteen = row.number("nmonto");
        }
    }
    values.set("vlcn_ivaunomonto", one);
    values.set("vlcn_ivatrecemonto", thirteen);
    // With 100 at 1 % and 1,300 at 13 % the total is 1,400; a rate that did not come counts as
    // zero.
    values.set("vlcn_totalimpu", one + thirteen);
}

/// The client's exoneration, where the invoice carries one and the lines can hold it; a failed read leaves it blank.
void exoneration(Session& session, const Row& header, Row& values) {
    // Both columns must exist in the current and in the history detail table, because the invoice
    // may have been read from either.
    const bool columns = session.catalogue.fnc_existecampotabla("fadetadocu", "nimpuestos") &&
                         session.catalogue.fnc_existecampotabla("fadetadocu", "nporcexone") &&
                         session.catalogue.fnc_existecampotabla("fahdetadoc", "nimpuestos") &&
                         session.catalogue.fnc_existecampotabla("fahdetadoc", "nporcexone");
    const bool applies = !header["cidcliente"].isNull() && columns && header.text("cexonfactu").trimmed() == "S";
    // The flag and the four blank texts are set in either case, so the layout finds its names even
    // where no exoneration applies.
    values.set("vlcb_mostrarexoneracion", applies);
    for (const char* name : {"vcdfechaexon", "vccinstexone", "vccnumexoner", "vcnporcexone"})
        values.set(name, "");
    if (!applies)
        return;
    std::optional<Row> client;
    // A failure inside `attempt` is deliberately ignored and leaves `client` empty, just as a
    // client that is not found does; the receipt goes on.
    static_cast<void>(session.db.attempt([&] {
        client = session.db.row("select dfechaexon, cinstexone, cnumexoner, nporcexone from ccclientes"
                                " where cidcliente = :client",
                                {{"client", header.text("cidcliente").trimmed()}});
    }));
    // Without a client row the percentage shows as zero, while the date, institution and number
    // stay blank.
    values.set("vcnporcexone", pictured(client ? client->number("nporcexone") : Decimal(), "999.99").trimmed());
    if (!client)
        return;
    values.set("vcdfechaexon", (*client)["dfechaexon"].isNull() ? QString() : date(client->date("dfechaexon")));
    values.set("vccinstexone", pageField(*client, "cinstexone"));
    values.set("vccnumexoner", pageField(*client, "cnumexoner"));
}

Row peltrovaValues(Session& session, const Peltrova& read) {
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    const Plan& plan = read.plan;
    Row values;
    // Copied first, so that the values set later replace a header column of the same name.
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    // Unlike the text amounts, these keep the picture's padding so that they line up after their
    // captions; callers that want none trim it themselves.
    const auto inPicture = [](Decimal amount, const QString& picture = "99999,999.99") {
        return pictured(amount, picture);
    };
    values.set("vpb_direccion", pageText(job.company.address));
    values.set("vpb_telefono", "Tel.:" + withoutPlaceholder(job.company.phone));
    values.set("vp_correo", pageText(job.company.email));
    taxBreakdown(session, read, values);
    // The client's identity stands in when the associate's is null and also when it is stored but
    // blank.
    const QString associate = pageField(header, "cidasociad");
    values.set("vp_ciclient",
               header["cidasociad"].isNull() || associate.isEmpty() ? pageField(header, "cidcliente") : associate);
    values.set("vpb_cnumdocume", header.text("cnumdocume"));
    values.set("vlcn_cantidad", job.invoice.lines.sum("ncantidad"));
    values.set("vlcc_reimpresion", job.reprint ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    exoneration(session, header, values);
    values.set("vpb_totalarticulos",
               pagePadded("Total Articulos", 16) + rightIn(quantity(job.invoice.lines.sum("ncantidad")), 10));
    values.set("vpb_subtotal", "Subtotal :   " + inPicture(header.number("nmontoneto") - header.number("nmontodesc")));
    values.set("vpb_descuento", inPicture(header.number("nmontodesc")).trimmed());
    values.set("vpb_impuestos", "Impuestos (+)" + inPicture(header.number("nmontoimpu")));
    values.set("vpb_total", "**TOTAL  :   " + inPicture(header.number("nmontotota")));
    // The loop below sets these names only for the payments it meets, so they are blanked first;
    // an invoice without payments or loans then shows empty places.
    for (const char* name :
         {"vlcc_pagos", "vlc_fechafac", "vlcn_npagos", "vlcn_cuota", "vlcc_vence", "vlcc_detapago1", "vlcc_montorecibo",
          "vlcc_credito", "vlcc_cuota", "vlcc_fin", "vpb_efectivo", "vpb_detapago1", "vpb_detapago2"})
        values.set(name, "");
    // Each name holds a single value, so a later payment overwrites an earlier one: the last
    // payment gives the form and amount, and the last credit payment gives the schedule.
    for (const Row& payment : job.invoice.payments) {
        values.set("vlcc_detapago1", pagePadded(pageLeft(pageField(payment, "cdetacorto"), 19).trimmed(), 25));
        values.set("vlcc_montorecibo", amount15(payment.number("nmontoreci")));
        if (payment.text("ccodformpa") != "99")
            continue;
        const QString loan = pageField(payment, "cdocumento");
        const bool found = isLoan(payment);
        const QString first = found ? date(payment.date("dfeprimabo")) : QString();
        const QString due = found ? date(payment.date("dfechavenc")) : QString();
        const QString count = found ? wholeQuantity(payment.number("nnumcuotas")) : QString();
        values.set("vlcc_pagos", "P. Pago " + loan + " " + first);
        values.set("vlc_fechafac", due);
        values.set("vlcn_npagos", count);
        values.set("vlcn_cuota", "Cuota: ¢ " + inPicture(payment.number("ncuotapres"), "999,999,999.99").trimmed());
        values.set("vlcc_vence", "Vence " + loan + " " + due + " No.pagos: " + count);
        // The instalment in `vlcn_cuota` is already set for a credit payment that is no loan; the
        // loan's own texts below are not.
        if (!found)
            continue;
        values.set("vlcc_credito", "  " + loan);
        values.set("vlcc_cuota", "Cuota " + amount15(payment.number("ncuotapres")).trimmed());
        // The financed amount is the instalment times the number of payments, so 25,000 and 12
        // show 300,000.
        values.set("vlcc_fin",
                   "  Financ. " + amount18(payment.number("ncuotapres") * payment.number("nnumcuotas")).trimmed());
    }
    values.set("vlcc_cdocumento", plan.loan);
    values.set("vlcn_finreal", plan.financed - plan.transit);
    values.set("vlc_ptransito", "  Pl. Tránsito: " + amount18(plan.transit).trimmed());
    values.set("vlc_financia", "  Fin. Real: " + amount18(plan.financed - plan.transit).trimmed());
    values.set("vlcn_vuelto", plan.change);
    values.set("vlc_vuelto", pagePadded("**VUELTO**", 25));
    values.set("vlcn_montovuelto", amount15(plan.change));
    values.set("vlcc_firma", job.format.signs() ? signatureCaption(session) : QString());
    const QStringList warranty = fnc_cadenatrozos(job.warranty, 40);
    // The list is tested first because `last()` must not be called on an empty one. The whole
    // warranty goes to `vpb_cgarantia` below, with or without credit.
    values.set("vlcc_garantia", plan.credits > 0 && !warranty.isEmpty() ? " " + warranty.last() : QString());
    // Cut in pieces as in the text footer, then joined again, because the layout takes one text.
    values.set("vlcc_leyenda",
               session.values().vpbc_cutilfactuelec
                   ? fnc_cadenatrozos(job.electronic.accepted ? electronicLegend : provisionalLegend, 40, "J").join("")
                   : QString());
    values.set("vpb_asiento", "  Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_vuelto", "**VUELTO**   " + inPicture(plan.change).trimmed());
    values.set("vpb_cgarantia", job.warranty);
    values.set("vpb_leyenda", " De acuerdo a resolucion N 11-97 D.G.T.D \r publicada en la Gaceta 171 del 05/09/1997 ");
    values.set("vlc_totalfac", amount15(header.number("nmontotota")));
    values.set("vlc_descufac", amount15(header.number("nmontodesc")));
    values.set("vlc_montonet", amount15(header.number("nmontoneto")));
    const QString total = amount15(header.number("nmontotota")).trimmed();
    // Fills the space before the total with asterisks up to 20 characters: "11,300.00" has 9, so
    // 11 characters of the pattern go before it. The `max` matters because `left` with a negative
    // length returns the whole pattern.
    values.set("vlc_netocobrar", QString("* ").repeated(10).left(std::max<qsizetype>(0, 20 - total.size())) + total);
    values.set("vlcl_factelect", job.electronic.accepted);
    return values;
}

bool peltrovaReceipt(Session& session, const ReceiptCall& call) {
    const Peltrova read = readPeltrova(session, call, true);
    // The layout's name as stored, letter for letter.
    if (read.job.format.text("creporte") != "REMOTE23.FRX")
        return peltrovaText(session, read);
    Row values = peltrovaValues(session, read);
    // Stays empty when the parameter cannot be read, so a failed read does not stop the receipt.
    QString mailSwitch;
    static_cast<void>(
        session.db.attempt([&] { mailSwitch = session.db.value("select cenviamail from faparametr", {}).text(); }));
    values.set("vlcc_envia", mailSwitch.trimmed());
    const Report report{.layout = "REMOTE23",
                        .rows = read.job.invoice.lines,
                        .values = values,
                        .tables = {{"cur_detpago", read.job.invoice.payments}}};
    // Mailing is tried first, and the receipt printer is used only when `mailAndPrint` returns
    // false; this order keeps the receipt from printing twice.
    if (!mailAndPrint(session, report, read.job.invoice.header.text("cidasociad")))
        printOnReceiptPrinter(session, report);
    return true;
}
// Unit prices, the amount to collect, the loans' schedule and the real financing; the layout "REMOTE23" with the
// tax by rate and the client's exoneration where the format names it.
NIVAR_RECEIPT("COMPPELTROVA", peltrovaReceipt);

/// The installation's association name, as its two halves.
QString associationName(Session& session) {
    // Trimmed after joining, so a half left empty leaves no blank at either end.
    return (ownText(session, "association_name_1") + " " + ownText(session, "association_name_2")).trimmed();
}

/// "Contado" when the first payment is cash; otherwise credit when some payment is on credit.
bool creditLabel(const Table& payments, const Plan& plan) {
    // A first payment in cash with a second on credit is still "Contado", and so is an invoice
    // without payments. The same test serves the text and the layout.
    return !payments.empty() && payments.front().text("ccodformpa") != "01" && plan.credits > 0;
}

/// The first payment's change alone.
Decimal firstChange(const Table& payments) {
    // An invoice without payments gives zero. When the first payment receives 20,000 and applies
    // 15,000 the change is 5,000, whatever the later payments hold.
    return payments.empty() ? Decimal() : payments.front().number("nmontoreci") - payments.front().number("nmontoapli");
}

/// The resolution or the provisional legend with electronic invoicing, and the tax office's authorisation without.
QString fremvoldiLegend(Session& session, const ElectronicInvoice& electronic) {
    // The tax office's line comes from the installation's own texts. Whether the invoice is
    // accepted matters only when electronic invoicing is in use.
    if (!session.values().vpbc_cutilfactuelec)
        return ownText(session, "tax_office_line");
    return electronic.accepted ? electronicLegend : provisionalLegend;
}

/// The description in 16 and the quantity, then the total with its tax letter, or the net amount; at the one
/// installation with the total and its mark kept.
void fremvoldiItem(Session& session, Tape& tape, const Row& line, const Format& format) {
    QString description = field(line, "cdescprodu");
    const bool lettered = format.marksTaxFree() && !session.fnc_eselcliente(unmarkedExemptItems);
    // Dropped only where a letter will tell the tax. An installation with unmarked exempt items
    // prints no letter, so its asterisk has to stay.
    if (lettered && description.startsWith('*'))
        description = description.mid(1);
    QString text = padded(description.left(16).trimmed(), 16) + rightIn(quantity(line.number("ncantidad")), 10);
    const Decimal total = line.number("npreciotot");
    // Three cases: the letter and the total; a blank in the letter's place and the total, which
    // keeps the amounts in the same column; or the net amount where the format does not mark
    // tax-free articles.
    if (lettered)
        text += (line.number("nmtoimpues") > Decimal() ? "G" : "E") + amount13(total);
    else if (format.marksTaxFree())
        text += " " + amount13(total);
    else
        text += amount13(total - line.number("nmtoimpues"));
    tape.line(text);
}

bool fremvoldiText(Session& session, const Peltrova& read) {
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    // Counted from 10: the items, the totals as 9 and the paper's end as 7.
    Tape tape = Tape::countingFrom(10);
    {
        // Closes before the articles, so the heading adds nothing to the count while each article
        // line does.
        const Tape::Uncounted top(tape);
        tape.commandLine(condensed);
        reprintBanner(tape, job.reprint, session.workDate());
        // The name is split before it is put in capitals, and each piece takes its own line.
        for (const QString& piece : fnc_cadenatrozos(associationName(session), 40, "C"))
            tape.line(piece.toUpper());
        textLine(tape, plain(session.values().vpbc_nomempresa).toUpper());
        textLine(tape, "C. Jurídica: " + job.company.storedLegalId);
        textLine(tape, plain(job.company.address));
        textLine(tape, "Tel.:" + withoutPlaceholder(job.company.phone) + " " + plain(job.company.email));
        tape.line(rule());
        textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + gethora(session));
        textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")) + " Factura " +
                           (creditLabel(job.invoice.payments, read.plan) ? " Credito" : " Contado"));
        if (job.electronic.accepted) {
            tape.line(QStringLiteral("Factura electrónica No:"));
            textLine(tape, job.electronic.key.left(40));
            textLine(tape, job.electronic.key.mid(40));
            tape.line();
        }
        registerLine(tape, header);
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
        textLine(tape, "Notas: " + field(header, "cnotadocum"));
        tape.line(rule());
        tape.line(QStringLiteral("Artículo               Q        Precio  "));
    }
    for (const Row& line : job.invoice.lines)
        fremvoldiItem(session, tape, line, job.format);
    {
        // Five lines are printed here but the block counts as nine.
        const Tape::CountedAs totals(tape, 9);
        tape.line(rule());
        tape.line(QStringLiteral("G=Articulo Gravado "));
        signedAmountLine(tape, "Subtotal   ", "", header.number("nmontoneto"));
        signedAmountLine(tape, "Imp.Vtas  ", "", header.number("nmontoimpu"));
        signedAmountLine(tape, "Total     ", "", header.number("nmontotota"));
    }
    {
        // The change and the legend stay out of the count, however many lines the legend takes.
        const Tape::Uncounted foot(tape);
        signedAmountLine(tape, "**VUELTO**", "", firstChange(job.invoice.payments));
        for (const QString& piece : fnc_cadenatrozos(fremvoldiLegend(session, job.electronic), 40, "J"))
            tape.line(piece);
    }
    // Finished as the other text receipt is, except that no printer is named here.
    return finish(session, job, tape, {.drawer = Drawer::None, .paper = {.after = 0}, .registerCommands = false});
}

/// The layout's values: the company's heading in capitals without touching the session's name, the label, the
/// totals, the first payment's change and the legend.
Row fremvoldiValues(Session& session, const Peltrova& read) {
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    Row values;
    // The saved columns come first and the prepared values after them, so a prepared value wins
    // under a shared name.
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    values.set("vlcc_reimpresion", job.reprint ? "*Reimpresión el: " + date(session.workDate()) + "*" : QString());
    values.set("vlcc_nomcompania", pageText(job.company.tradeName).toUpper());
    // The capitals go into the layout's value of this name; the session's own name is only read.
    values.set("vpbc_nomempresa", pageText(session.values().vpbc_nomempresa).toUpper());
    values.set("vlcc_ccedulajuridica", pageText(job.company.storedLegalId));
    values.set("vlcc_direccion", pageText(job.company.address));
    values.set("vlcc_telefdirec", pageText(job.company.phone) + " " + pageText(job.company.email));
    values.set("vlcc_fechayhora", date(header.date("dfechacrea")) + gethora(session));
    // The label comes from `creditLabel` as in the text form, so the two forms agree on cash or
    // credit.
    values.set("vlcc_factura", documentNumber(header.text("cnumdocume")) + " Factura " +
                                   (creditLabel(job.invoice.payments, read.plan) ? "Crédito" : "Contado"));
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cliente", pageField(header, "cnombrecli"));
    values.set("vlcc_notas", pageLeft("Notas: " + pageField(header, "cnotadocum"), 40));
    values.set("vlcc_formato", job.format.text("cidartimpu"));
    values.set("vlcc_gravado", "G=Artículo Gravado");
    // The amounts go in as numbers, not as pictured texts, so their format is left to the layout.
    values.set("vlcn_subtotal", header.number("nmontoneto"));
    values.set("vlcn_impventa", header.number("nmontoimpu"));
    values.set("vlcn_totalmon", header.number("nmontotota"));
    values.set("vlcn_vuelto", firstChange(job.invoice.payments));
    values.set("vlcc_autoriz1", fremvoldiLegend(session, job.electronic));
    values.set("vlcc_cclavenume", job.electronic.key);
    values.set("vlcl_factelect", job.electronic.accepted);
    return values;
}

bool fremvoldiReceipt(Session& session, const ReceiptCall& call) {
    // Read without transit, so `planOf` and its loan queries are not called; the number of credit
    // payments is what this receipt uses.
    const Peltrova read = readPeltrova(session, call, false);
    // The name is matched by its beginning and in capitals, so "remote13.frx" is accepted as well,
    // whereas the first receipt compares its layout's name exactly.
    if (!namesLayout({.layouts = {"REMOTE13"}, .byPrefix = true, .inCapitals = true}, read.job.format.text("creporte")))
        return fremvoldiText(session, read);
    // The format's own fields travel as a second table beside the payments, so the layout can read
    // them.
    printOnReceiptPrinter(
        session, {.layout = "REMOTE13",
                  .rows = read.job.invoice.lines,
                  .values = fremvoldiValues(session, read),
                  .tables = {{"cur_detpago", read.job.invoice.payments}, {"cur_formato", read.job.format.fields}}});
    return true;
}
// The association's receipt without payments: its name, cash or credit by the first payment, the first payment's
// change and the legend; the layout "REMOTE13" where the format names it in any letters.
NIVAR_RECEIPT("COMPROFREMVOLDI", fremvoldiReceipt);

} // namespace
} // namespace nivar::receipt
