#include "core/session.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/errors.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Installations whose store receipt names the firm that runs the store and the phone in its cash heading, and
/// prints whole quantities.
NIVAR_QUIRK(storeFirmHeading, "0115");
/// Installations whose store receipt names the association in two halves in its cash heading, with the phone after
/// the legal id, and the customer with the associate's id.
NIVAR_QUIRK(storeAssociationHeading, "0170");
/// Installations whose store receipt prints each marked item on one line with the quantity's four decimals.
NIVAR_QUIRK(storeQuantityLines, "E006");
/// Installations whose store receipt prints the cashier's three lines before the subtotal, and marks taxed items
/// after the amount with tax.
NIVAR_QUIRK(storeCashierTotals, "0229");
/// Installations whose store receipt shows the loan's outstanding balance and the tax by law under each
/// deduction, the lines' totals as stored, and the total as subtotal with no tax line.
NIVAR_QUIRK(storeLoanBalance, "0454");
/// Installations whose store receipt takes the first payment as a subsidy, and prints only the loans among the
/// payments.
NIVAR_QUIRK(storeSubsidy, "0341");

const QString storeName = QStringLiteral("Super Vilborna");

/// The electronic key and flag: the caller's when it holds them, else those stored with the invoice.
DocumentKey keyOf(const ReceiptCall& call, const ElectronicInvoice& stored) {
    if (call.cur_clavedoc)
        return {plain(call.cur_clavedoc->clave), call.cur_clavedoc->contingencia.trimmed()};
    return {stored.key, stored.contingency};
}

void electronicLines(Tape& tape, const DocumentKey& key) {
    tape.line(QStringLiteral("Factura electronica No: "));
    if (key.clave.isEmpty() || key.contingencia != "N")
        return;
    textLine(tape, key.clave.left(40).trimmed());
    textLine(tape, key.clave.mid(40).trimmed());
}

/// The store's heading, whose form follows the first payment: a cash sale has its own name block and a cashier line
/// with a leading blank.
void storeHeading(Session& session, Tape& tape, const StandardJob& job, const ReceiptCall& call,
                  const DocumentKey& key) {
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    const Company& company = job.company;
    const bool cash = !job.invoice.payments.empty() && job.invoice.payments.front().text("ccodformpa") == "01";
    const QString cashier = plain(readUserName(session, header["ccodigousu"], "Error"));
    reprintBanner(tape, job.reprint, session.workDate());
    if (cash && session.fnc_eselcliente(storeFirmHeading)) {
        companyLines(tape, {session.values().vpbc_nomempresa});
        textLine(tape, ownText(session, "firm_name"));
        textLine(tape, "Telefono: " + company.phone);
    } else if (cash && session.fnc_eselcliente(storeAssociationHeading)) {
        companyLines(tape, {ownText(session, "association_name_1"), ownText(session, "association_name_2")});
    } else {
        tape.line(storeName);
    }
    textLine(tape, "C. Juridica: " + company.legalId);
    if (cash && session.fnc_eselcliente(storeAssociationHeading))
        textLine(tape, "Telefono: " + company.phone);
    textLine(tape, ownText(session, "store_address"));
    textLine(tape, "Telefono: " + company.phone);
    tape.line(QStringLiteral("Fax:"));
    textLine(tape, "Fecha   : " + date(header.date("dfechacrea")) + gethora(session));
    textLine(tape, (cash ? " Cajero : " : "Cajero : ") + cashier, 60);
    textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")));
    electronicLines(tape, key);
    textLine(tape, "Caja : " + field(header, "ccodigocaj"));

    if (session.fnc_eselcliente(storeAssociationHeading)) {
        tape.line(QStringLiteral("Nombre del Cliente: "));
        textLine(tape, field(header, "cnombrecli"));
        textLine(tape, "Cedula: " +
                           (header["cidasociad"].isNull() ? plain(call.vlcc_cidasociad) : field(header, "cidasociad")));
    } else if (session.fnc_eselcliente(customerNameOnly)) {
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    }
}

QString decimals2(Decimal amount) {
    return fixedWidth(amount, 24, 2).trimmed();
}

/// The store's own article: the code, the quantity and the unit price, then the description with the amount and,
/// where the format marks taxes, "G" for a taxed line and "E" for one without tax. Counted as one line.
void twoLineArticle(Tape& tape, const Row& line, bool marked, bool storedTotal) {
    tape.line(padded(field(line, "cnumproduc").left(16).trimmed(), 16) +
              rightIn(decimals2(line.number("ncantidad")), 8) + rightIn(decimals2(line.number("npreciouni")), 15));
    tape.command(QByteArray("\x08"));
    const Tape::Uncounted second(tape);
    const Decimal amount =
        storedTotal ? line.number("npreciotot") : line.number("npreciouni") * line.number("ncantidad");
    tape.line(padded(field(line, "cdescprodu").left(16).trimmed(), 24) + amount13(amount) +
              (marked ? (line.number("nmtoimpues") > Decimal() ? " G" : " E") : QString()));
}

/// The one-line items of some installations; none where the store's two-line article prints.
std::optional<ItemStyle> oneLineItems(Session& session, const Format& format) {
    const bool marked = format.marksTaxFree();
    if (session.fnc_eselcliente(storeFirmHeading))
        return ItemStyle{.columns = itemColumns(marked, ItemSource::NetAmount, ItemSource::WholeQuantity)};
    if (!marked)
        return std::nullopt;
    if (session.fnc_eselcliente(storeQuantityLines))
        return ItemStyle{.columns = {{ItemSource::Description, 16, Align::Left},
                                     {ItemSource::Quantity, 10},
                                     {ItemSource::Blank},
                                     {ItemSource::GrossAmount, 13}}};
    if (session.fnc_eselcliente(storeCashierTotals))
        return ItemStyle{.columns = markAfterGrossAmount(), .taxedMark = u'*', .exemptMark = u' '};
    return std::nullopt;
}

/// The caption, one row per item line, and what they total.
Decimal storeItems(Session& session, Tape& tape, const SavedInvoice& invoice, const Format& format) {
    {
        const Tape::Uncounted caption(tape);
        tape.line(QStringLiteral("Codigo            Cantidad      Prec.Uni  "));
        tape.line(QStringLiteral("Descrip.                     Prec. Total  "));
        tape.line(rule(42));
    }
    if (const std::optional<ItemStyle> style = oneLineItems(session, format))
        return itemLines(tape, invoice.lines, *style).quantity;
    Decimal quantityTotal;
    for (const Row& line : invoice.lines) {
        twoLineArticle(tape, line, format.marksTaxFree(), session.fnc_eselcliente(storeLoanBalance));
        quantityTotal += line.number("ncantidad");
    }
    return quantityTotal;
}

Totals storeTotals(Session& session) {
    Totals totals{.rows = standardTotalRows(), .totalLabel = "**Total a Pagar", .emptyAfterTotal = false};
    if (session.fnc_eselcliente(blankTotals))
        totals.rows = blankTotalRows();
    else if (session.fnc_eselcliente(storeCashierTotals))
        std::ranges::copy(standardTotalRows(), std::back_inserter(totals.rows = cashierTotalRows()));
    else if (session.fnc_eselcliente(storeLoanBalance))
        totals.rows = grossTotalRows();
    if (session.fnc_eselcliente(storeSubsidy))
        totals = subsidyTotals();
    return totals;
}

/// The rule, the item count and the totals, which count as 9 lines.
void storeTotalsBlock(Session& session, Tape& tape, const SavedInvoice& invoice, Decimal quantityTotal) {
    const Tape::CountedAs block(tape, 9);
    tape.line(rule(42));
    tape.line(padded("Total Articulos", 16) + rightIn(session.fnc_eselcliente(storeFirmHeading)
                                                          ? wholeQuantity(quantityTotal)
                                                          : quantity(quantityTotal),
                                                      10));
    totalsBlock(tape, invoice, storeTotals(session));
}

/// No payment line but the loans at two installations, each payment still counting one line; then the change.
void storePayments(Session& session, Tape& tape, const SavedInvoice& invoice) {
    if (session.fnc_eselcliente(storeSubsidy) || session.fnc_eselcliente(paymentsWithSurcharge)) {
        paymentAndChange(tape, invoice,
                         {.withSurcharge = session.fnc_eselcliente(paymentsWithSurcharge),
                          .loansOnly = session.fnc_eselcliente(storeSubsidy),
                          .entryLine = false});
        return;
    }
    { const Tape::CountedAs perPayment(tape, int(invoice.payments.size())); }
    const Tape::Uncounted change(tape);
    amountLine(tape, "**VUELTO**", invoice.payments.sum("nmontoreci") - invoice.payments.sum("nmontoapli"));
}

/// The signature lines, with the legend of the electronic key.
void signatureBlock(Session& session, Tape& tape, const Row& header, const DocumentKey& key) {
    tape.emptyLines(2);
    tape.line(QString(39, u'_'));
    tape.line(QStringLiteral("Firma y Cedula del cliente"));
    if (!key.clave.isEmpty() && key.contingencia == "N") {
        const QString legend = QStringLiteral("Autorizado mediante resolución No DGT-R-48-2016 del 07 de octubre 2016");
        tape.line(legend.left(40));
        tape.line(legend.mid(40));
    } else if (!key.clave.isEmpty() || key.contingencia == "S") {
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
        tape.line();
    }
    if (session.fnc_eselcliente(storeLoanBalance))
        tape.line("I.V.A. LEY: " + amount15(header.number("nmontoimpu")));
}

/// The associate's identity card; the label alone when it cannot be read, which the error path has reported.
QString identityCard(Session& session, const QString& associate) {
    if (associate.isEmpty())
        return {};
    QString card;
    tolerate(session, [&] {
        card = plain(
            session.db
                .value("select ccedulasoc from asmaestras where cidasociad = :associate", {{"associate", associate}})
                .text());
    });
    return card;
}

/// A section per payment: its form and the associate, and for a deduction the authorisation and the signature.
void paymentSections(Session& session, Tape& tape, const StandardJob& job, const DocumentKey& key) {
    const Row& header = job.invoice.header;
    const QString associate = field(header, "cidasociad");
    const bool weekly = header.number("nfrecupago") == Decimal(7);
    for (const Row& payment : job.invoice.payments) {
        tape.line(padded("Forma de Pago: " + field(payment, "cdetacorto").left(19).trimmed(), 25));
        tape.line(padded("Asociado: " + associate, 40));
        tape.line(padded("Nombre: " + field(header, "cnombrecli"), 40));
        tape.line(padded("Cedula: " + identityCard(session, associate), 40));
        if (payment.text("ccodformpa") == "01") {
            if (job.format.signs())
                signatureBlock(session, tape, header, key);
            continue;
        }
        tape.line(QStringLiteral("Autorizo a VILBORNA para que me deduzca"));
        tape.line(weekly ? QStringLiteral("de mi salario semanal el monto de esta")
                         : QStringLiteral("de mi salario bisemanal el monto de esta"));
        tape.line(QStringLiteral("factura que corresponde a mercaderia"));
        tape.line(QStringLiteral("suministrada por la asociacion."));
        if (session.fnc_eselcliente(storeLoanBalance))
            tape.line("Total de Deudas: " + amount15(payment.number("nsaldocred")));
        signatureBlock(session, tape, header, key);
    }
}

bool vilbornaReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withElectronic);
    const DocumentKey key = keyOf(call, job.electronic);
    Tape tape = Tape::countingFrom(10);
    storeHeading(session, tape, job, call, key);
    const Decimal quantityTotal = storeItems(session, tape, job.invoice, job.format);
    storeTotalsBlock(session, tape, job.invoice, quantityTotal);
    storePayments(session, tape, job.invoice);
    {
        const Tape::Uncounted footer(tape);
        paymentSections(session, tape, job, key);
        if (session.fnc_eselcliente(balanceInVariants))
            balanceLines(tape, call.nsaldoactu);
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresion"));
    }
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly});
}
// The association store's receipt, with the payroll-deduction authorisation under each payment.
NIVAR_RECEIPT("VILBORNA", vilbornaReceipt);

} // namespace
} // namespace nivar::receipt
