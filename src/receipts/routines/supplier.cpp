#include "core/session.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/financing.h"
#include "receipts/routines/shared_switches.h"
#include "receipts/routines/standard_layout.h"

#include "core/server_time.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose lines show the amount with tax, and whose total says so.
NIVAR_QUIRK(taxIncluded, "1583", "1543", "1582");
/// Installations that print the client's open credits and the format's credit legend under an invoice on credit.
NIVAR_QUIRK(creditsShown, "1543");
/// Installations that print the register's currency and narrower amounts.
NIVAR_QUIRK(currencyShown, "0381");
/// Installations that print the administrative charges of an invoice on credit.
NIVAR_QUIRK(administrativeCharges, "0027");
/// Installations whose receipt prints the server's time, the customer's id only when there is one, shorter labels,
/// "**TOTAL**" and fewer blank lines, and the older legal footer without its margin.
NIVAR_QUIRK(compactLayout, "0008");
/// Installations that take the electronic key from the caller, print it after the customer, and word their own
/// legal footer from it.
NIVAR_QUIRK(keyFromCaller, "0263");
/// Installations that print fewer blank lines around the warranty and after the signature lines.
NIVAR_QUIRK(fewerBlankLines, "0232");
/// Installations that print the customer's balance after the warranty.
NIVAR_QUIRK(balanceAfterWarranty, "1583");

bool paidOnCredit(const SavedInvoice& invoice) {
    return invoice.payments.find("ccodformpa", "99") != nullptr;
}

Extras readExtras(Session& session, const ReceiptCall& call, const SavedInvoice& invoice, const Format& format) {
    Extras extras;
    extras.supplier = readFirstSupplier(session, invoice);
    if (session.fnc_eselcliente(creditsShown)) {
        extras.creditLegend = plain(format.header.text("cnotafactu"));
        if (!invoice.header["cidcliente"].isNull())
            extras.credits = session.db
                                 .value("select coalesce(sum(nsaldoactu), 0) from cccreditos where cidcliente = :client"
                                        " and nsaldoactu > 0 and cestadoact = 'N'",
                                        {{"client", invoice.header.text("cidcliente")}})
                                 .number();
    }
    if (session.fnc_eselcliente(currencyShown)) {
        try {
            extras.currency = plain(session.db
                                        .value("select m.cdescmoned from faparacaja p join comoneda m"
                                               " on m.ccodmoneda = p.ccodmoneda where p.ccodigocaj = :register"
                                               " order by p.ccodmoneda",
                                               {{"register", call.plcc_ccodigocaj}})
                                        .text());
        } catch (const DbError&) {
            throw Refusal("No fue posible obtener el signo de la moneda", Icon::Warning);
        }
    }
    if (session.fnc_eselcliente(administrativeCharges) && paidOnCredit(invoice) &&
        session.catalogue.fnc_existeusp("USP_Sel_Raziz_GetCargosFactur_Filter")) {
        const Table charges = session.db.call("USP_Sel_Raziz_GetCargosFactur_Filter", {invoice.header["nconsdocum"]});
        extras.charges = charges.empty() ? Decimal() : charges.front().number("ntotcargos");
    }
    return extras;
}

void documentAndCustomer(Session& session, Tape& tape, const SavedInvoice& invoice, const ElectronicInvoice& key,
                         const Extras& extras) {
    const Row& header = invoice.header;
    const QDateTime created = header.dateTime("dfechacrea");
    textLine(tape, "Fecha  : " + date(created.date()) +
                       (session.fnc_eselcliente(compactLayout) ? gethora(session) : timeOfDay(created)));
    textLine(tape, (session.fnc_eselcliente(financingOrders) ? "Orden de Financiamiento: " : "Factura: ") +
                       documentNumber(header.text("cnumdocume")));
    electronicBlock(tape, key, ElectronicCaption::KindAndKey);
    textLine(tape, "Caja   : " + field(header, "ccodigocaj"));
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    if (session.fnc_eselcliente(keyFromCaller) && !key.key.isEmpty() && key.contingency == "N") {
        tape.line(QStringLiteral("FACTURA ELECTRONICA NO: "));
        tape.line(key.key.left(40).trimmed());
        textLine(tape, key.key.mid(40, 50).trimmed(), 41);
    }
    if (!session.fnc_eselcliente(compactLayout) || !field(header, "cidasociad").isEmpty())
        textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    if (session.fnc_eselcliente(currencyShown) && !extras.currency.isEmpty())
        textLine(tape, "Moneda: " + extras.currency);
    textLine(tape, "Notas: " + field(header, "cnotadocum"));
    if (session.fnc_eselcliente(financingOrders))
        tape.line("Sr.: " + extras.supplier);
    tape.line();
}

ItemStyle itemStyle(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (marked && (session.fnc_eselcliente(unmarkedExemptItems) || session.fnc_eselcliente(taxIncluded)))
        return {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    if (session.fnc_eselcliente(currencyShown)) {
        std::vector<ItemColumn> columns = itemColumns(marked);
        columns[1].width = 9;
        columns.back().width = 14;
        return {.columns = columns};
    }
    return {.columns = itemColumns(marked)};
}

void totals(Session& session, Tape& tape, const Row& header, Decimal subtotal, const Extras& extras) {
    // One installation prints narrower amounts, another shorter labels.
    const bool narrow = session.fnc_eselcliente(currencyShown);
    const int labelWidth = narrow ? 23 : 25;
    const int signedWidth = narrow ? 21 : session.fnc_eselcliente(compactLayout) ? 24 : 25;
    const QString sign = narrow ? " " : "";
    const auto amountLine = [&](const QString& label, Decimal amount) {
        tape.line(label + (narrow ? rightIn(amount15(amount).trimmed(), 16) : amount15(amount)));
    };
    if (session.fnc_eselcliente(blankTotals)) {
        tape.emptyLines(3);
    } else {
        amountLine(padded("Subtotal   ", labelWidth), subtotal);
        amountLine(padded("Descuento  ", signedWidth) + "-" + sign, header.number("nmontodesc"));
        if (!session.fnc_eselcliente(taxIncluded))
            amountLine(padded("IVA ", signedWidth) + "+" + sign, header.number("nmontoimpu"));
        if (extras.charges)
            tape.line(padded("Carg. Admin. ", 25) + "+" + amount15(*extras.charges));
    }
    tape.line();
    const QString total = session.fnc_eselcliente(compactLayout)           ? "**TOTAL**"
                          : narrow || session.fnc_eselcliente(taxIncluded) ? "**TOTAL(IVI)"
                                                                           : "**TOTAL";
    amountLine(padded(total, labelWidth), header.number("nmontotota"));
    tape.line();
}

/// The warranty text in pieces of 35, each after a blank and counted, between lines of one blank, not counted.
void warranty(Session& session, Tape& tape, const QString& text) {
    const bool taxIncludedHere = session.fnc_eselcliente(taxIncluded);
    const bool fewer = session.fnc_eselcliente(fewerBlankLines);
    {
        const Tape::Uncounted before(tape);
        tape.blankLines(fewer ? 1 : taxIncludedHere ? 0 : 2);
    }
    for (qsizetype at = 0; at < text.size(); at += 35)
        tape.line(" " + text.mid(at, 35));
    const Tape::Uncounted after(tape);
    tape.blankLines(fewer ? 0 : session.fnc_eselcliente(compactLayout) || taxIncludedHere ? 2 : 4);
}

void legalFooter(Session& session, Tape& tape, const ElectronicInvoice& key) {
    if (key.accepted) {
        resolution2016Lines(tape);
    } else if (key.inUse) {
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
    } else if (session.fnc_eselcliente(keyFromCaller) && !key.key.isEmpty()) {
        const QString legend =
            key.contingency == "N"
                ? QStringLiteral("Autorizado mediante resolución No DGT-R-48-2016 del 07 de octubre 2016")
                : QStringLiteral("(*)Comprobante provisional Sin Internet");
        textLine(tape, legend.left(40).trimmed());
        textLine(tape, legend.mid(40, 30).trimmed());
    } else if (session.fnc_eselcliente(compactLayout)) {
        tape.line(QStringLiteral("De acuerdo a resolucion N 11-97 D.G.T.D "));
        tape.line(QStringLiteral("publicada en la Gaceta 171 del 05/09/1997 "));
    } else {
        tape.line(QStringLiteral(" De acuerdo a resolucion N 11-97 D.G.T.D   "));
        tape.line(QStringLiteral(" publicada en la Gaceta 171 del 05/09/1997 "));
    }
}

bool supplierReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    StandardJob job = readStandardJob(session, call,
                                      {.document = reprint && !call.plcc_raziz ? both : JobSource::Current,
                                       .payments = reprint ? both : JobSource::Current,
                                       .companyProbe = true});
    const SavedInvoice& invoice = job.invoice;
    const Format& format = job.format;
    const Extras extras = readExtras(session, call, invoice, format);
    const QString& warrantyText = job.warranty;
    if (format.text("creporte") == "REMOTE10")
        return printFinancingLayout(session, call, invoice, job.company, warrantyText, extras);
    ElectronicInvoice& key = job.electronic;
    if (session.fnc_eselcliente(keyFromCaller) && call.cur_clavedoc) {
        key.key = plain(call.cur_clavedoc->clave);
        key.contingency = call.cur_clavedoc->contingencia.trimmed();
    }

    // The page length starts at 10 and counts the electronic block as 4, the items, the totals as 9, the payments
    // and the warranty's pieces; the rest adds nothing.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        if (session.fnc_eselcliente(drawerPulseFirst))
            tape.commandLine(QByteArray("\x1bp0t1"));
        reprintBanner(tape, reprint, session.workDate());
        companyLines(tape, {session.values().vpbc_nomempresa});
        textLine(tape, "C. Juridica: " + job.company.storedLegalId);
        documentAndCustomer(session, tape, invoice, key, extras);
        itemCaption(tape);
    }
    const ItemStyle style = itemStyle(session, format);
    const ItemTotals items = itemLines(tape, invoice.lines, style);
    {
        const Tape::CountedAs block(tape, 9);
        tape.line(rule());
        tape.line(padded("Total Articulos", 16) + rightIn(quantity(items.quantity), 10));
        if (!session.fnc_eselcliente(compactLayout))
            tape.line();
        totals(session, tape, invoice.header, items.amount, extras);
    }
    const bool narrow = session.fnc_eselcliente(currencyShown);
    const Decimal change = paymentLines(
        tape, invoice.payments, {.financed = false, .labelWidth = narrow ? 23 : 25, .amountWidth = narrow ? 16 : 0});
    {
        const Tape::Uncounted closing(tape);
        textLine(tape, "  Asiento: " + field(invoice.header, "cnumasient"));
        tape.line(padded("**VUELTO**", narrow ? 23 : 25) +
                  (narrow ? rightIn(amount15(change).trimmed(), 16) : amount15(change)));
    }
    warranty(session, tape, warrantyText);
    {
        const Tape::Uncounted footer(tape);
        if (session.fnc_eselcliente(balanceAfterWarranty) && call.nsaldoactu) {
            tape.line();
            amountLine(tape, "Saldo Cliente:", *call.nsaldoactu);
        }
        if (session.fnc_eselcliente(creditsShown) && extras.credits && paidOnCredit(invoice)) {
            tape.line();
            amountLine(tape, "Saldo en créditos", *extras.credits);
            tape.line();
        }
        const int afterSignature = session.fnc_eselcliente(fewerBlankLines) ? 1 : 2;
        tape.line(QStringLiteral("  Recibe Conforme: ___________________"));
        tape.blankLines(afterSignature);
        tape.line(QStringLiteral("  Cedula No: _________________________"));
        tape.blankLines(afterSignature);
        legalFooter(session, tape, key);
        const bool firstOnCredit = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "99";
        if (firstOnCredit && !extras.creditLegend.isEmpty()) {
            for (const QString& piece : fnc_cadenatrozos(extras.creditLegend, 40, "J"))
                tape.line(piece);
            tape.line();
        }
        if (!session.fnc_eselcliente(taxIncluded))
            tape.blankLines(2);
    }
    return finish(session, job, tape, {.paper = {.beforeBuiltInCut = 4, .beforeFormFeed = 3, .after = 0}});
}
// With supplier, currency and credit lines; or the financing order.
NIVAR_RECEIPT("COMPROBANTE2", supplierReceipt);

} // namespace
} // namespace nivar::receipt
