#include "receipts/routines.h"
#include "receipts/routines/standard_layout.h"

namespace nivar::receipt {
namespace {

StandardLayout payrollLayout(Session& session, const Company& company, const Format& format) {
    StandardLayout layout = standardLayout(session, company, format);
    layout.date = is(session, "0170")   ? DateLine::WithCreationTime
                  : is(session, "0008") ? DateLine::WithServerTime
                                        : DateLine::Plain;
    if (is(session, "0064") || is(session, "0171"))
        layout.items = {.marker = format.marksTaxFree()};
    if (is(session, "0229"))
        layout.totals = Totals::CashierOnly;
    if (is(session, "0064"))
        layout.totals = Totals::Standard;
    layout.payments.withCommission = false;
    layout.balance = is(session, "0064") || is(session, "0171") || is(session, "0170") || is(session, "0229");
    return layout;
}

/// The buyer's authorisation to deduct the invoice from the salary, for an invoice paid on credit.
void authorisation(Session& session, Tape& tape, bool withSettlement) {
    tape.line("\"Autorizo a " + ownText(session, "employer_name_1"));
    tape.line(ownText(session, "employer_name_2") + ", a rebajar de mi salario");
    if (withSettlement) {
        tape.line(QStringLiteral(" y/o liquidación lo equivalente"));
        tape.line(QStringLiteral(" en esta factura.\""));
    } else {
        tape.line(QStringLiteral(" lo equivalente a esta factura.\""));
    }
}

void legalLines(Session& session, Tape& tape, const ElectronicInvoice& electronic, bool onCredit) {
    if (electronic.inUse) {
        if (onCredit)
            authorisation(session, tape, true);
        tape.emptyLines(3);
        if (electronic.accepted) {
            tape.line(QStringLiteral("AUTORIZADO MEDIANTE RESOLUCIÓN NO"));
            tape.line(QStringLiteral("DGT-R-48-2016 DEL 07 DE OCTUBRE 2016"));
        } else {
            tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
        }
        return;
    }
    if (onCredit) {
        authorisation(session, tape, false);
        tape.emptyLines(3);
    }
    tape.line(QStringLiteral("Autorizado mediante resolucion"));
    tape.line(QStringLiteral("11-97 de la D.G.T.D"));
}

} // namespace

bool payrollReceipt(Session& session, const ReceiptCall& call) {
    const QString registerCode = call.plcc_ccodigocaj;
    const Company company = readCompany(session);
    const Format format = readReceiptFormat(session, call, registerCode);
    const SavedInvoice invoice = readInvoice(session, call.plcc_nconsdocum,
                                             call.plcc_raziz ? InvoiceSource::Current : InvoiceSource::CurrentOrHistory,
                                             InvoiceSource::CurrentOrHistory);
    ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum);
    electronic.ticket = false;
    readWarranty(session);
    const Row& header = invoice.header;
    const StandardLayout layout = payrollLayout(session, company, format);
    const bool onCredit = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "99";

    Tape tape;
    tape.count(10);
    reprintBanner(tape, call.tbreimpresion, session.workDate());
    heading(tape, layout, company);
    documentLines(session, tape, header, layout.date);
    electronicBlock(tape, electronic, ElectronicCaption::KeyOnly);
    customerLines(session, tape, header, call, layout);
    itemBlock(tape, invoice, layout.items);
    totalsBlock(tape, invoice, layout.totals, header.number("nmontotota"));
    paymentAndChange(tape, invoice, layout.payments);
    if (layout.balance)
        balanceLines(tape, call.nsaldoactu);
    legalLines(session, tape, electronic, onCredit);
    reprintAndSignature(tape, call.tbreimpresion, format);

    const RegisterCommands commands = readRegisterCommands(session, registerCode);
    paperEnd(tape, format.cuts(), commands.cut);
    drawerBlock(tape, commands.drawer, is(session, "0013") ? Drawer::BuiltIn : Drawer::RegisterOnly);
    return printTape(session, tape, {.pageLength = format.wantsPageLength()});
}

} // namespace nivar::receipt
