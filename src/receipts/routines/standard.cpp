#include "receipts/blocks.h"
#include "receipts/routines.h"
#include "receipts/routines/shared_switches.h"
#include "receipts/routines/standard_layout.h"

namespace nivar::receipt {
namespace {

/// Installations whose register-code argument may name the printer after an asterisk.
NIVAR_QUIRK(printerInArgument, "0360");
/// Installations that print the document's registration number ("Registro:") after the electronic block.
NIVAR_QUIRK(filingNumber, "0450");
/// Installations whose invoice form opens the drawer before printing, so that the receipt opens none.
NIVAR_QUIRK(drawerOpenedByForm, "0025");

void legalFooter(Tape& tape, const ElectronicInvoice& electronic) {
    tape.line();
    if (electronic.accepted) {
        resolution2016Lines(tape);
        tape.count(3);
        return;
    }
    tape.line(QStringLiteral("Este comprobante provisional no puede"));
    tape.line(QStringLiteral("ser  utilizado para  el  respaldo  de "));
    tape.line(QStringLiteral("créditos  fiscales  ni  como  gastos"));
    tape.line(QStringLiteral("deducibles"));
    tape.count(2);
}

} // namespace

bool standardReceipt(Session& session, const ReceiptCall& call) {
    const RegisterArgument register_ = session.fnc_eselcliente(printerInArgument)
                                           ? splitPrinterSuffix(call.plcc_ccodigocaj)
                                           : RegisterArgument{call.plcc_ccodigocaj, {}};
    const qint64 identity = call.plcc_nconsdocum;
    const bool backup = hasBackupCopy(session, identity, register_.code);
    const Company company = readCompany(session);
    const Format format = readReceiptFormat(session, call, register_.code);
    const bool reprint = call.tbreimpresion;
    const InvoiceSource asIssued = backup ? InvoiceSource::BeforeVoid : InvoiceSource::CurrentOrHistory;
    const InvoiceSource document = call.plcc_raziz || !reprint ? InvoiceSource::Current : asIssued;
    const InvoiceSource payments = session.fnc_eselcliente(paymentsWithSurcharge) ? InvoiceSource::CurrentOrHistory
                                   : reprint                                      ? asIssued
                                                                                  : InvoiceSource::Current;
    const SavedInvoice invoice = readInvoice(session, identity, document, payments);
    const ElectronicInvoice electronic = readElectronicInvoice(session, identity);
    readWarranty(session);
    const Row& header = invoice.header;
    const StandardLayout layout = standardLayout(session, company, format);

    Tape tape;
    tape.count(10);
    provisionalMark(tape, electronic);
    reprintBanner(tape, reprint, session.workDate());
    heading(tape, layout, company);
    documentLines(session, tape, header, layout.date);
    electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive);
    if (session.fnc_eselcliente(filingNumber))
        textLine(tape, "Registro:" + field(header, "cnumgestio"), 44);
    customerLines(session, tape, header, call, layout);
    itemBlock(tape, invoice, layout.items);
    totalsBlock(tape, invoice, layout.totals, header.number("nmontotota"));
    paymentAndChange(tape, invoice, layout.payments);
    if (layout.balance)
        balanceLines(tape, call.nsaldoactu);
    reprintAndSignature(tape, reprint, format);
    legalFooter(tape, electronic);

    const RegisterCommands commands = readRegisterCommands(session, register_.code);
    paperEnd(tape, format.cuts(), commands.cut);
    drawerBlock(tape, commands.drawer,
                session.fnc_eselcliente(builtInDrawer)        ? Drawer::BuiltIn
                : session.fnc_eselcliente(drawerOpenedByForm) ? Drawer::None
                                                              : Drawer::RegisterOrBuiltIn);
    return printTape(session, tape, {.printer = register_.printer, .pageLength = format.wantsPageLength()});
}

} // namespace nivar::receipt
