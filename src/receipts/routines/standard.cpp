#include "core/server_time.h"
#include "receipts/blocks.h"
#include "receipts/routines.h"
#include "receipts/routines/standard_layout.h"

namespace nivar::receipt {
namespace {

/// Installations whose register-code argument may name the printer after an asterisk.
constexpr Installations printerInArgument{"0360"};
/// Installations whose payments always come from both periods, with the card commission.
constexpr Installations commissionShown{"0374"};
/// Installations whose date line carries the creation time.
constexpr Installations creationTimeShown{"0170", "0064"};
/// Installations whose date line carries the server's time.
constexpr Installations serverTimeShown{"0008", "0135", "0146"};
/// Installations that print the customer's balance.
constexpr Installations balanceShown{"0064", "0171", "0170", "0229", "0146"};

void legalFooter(Tape& tape, const ElectronicInvoice& electronic) {
    tape.line();
    if (electronic.accepted) {
        tape.line(QStringLiteral("AUTORIZADO MEDIANTE RESOLUCIÓN NO"));
        tape.line(QStringLiteral("DGT-R-48-2016 DEL 07 DE OCTUBRE 2016"));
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
    const Format format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, register_.code);
    refuseIf(
        !format.readsDocument(),
        {"El formato de impresión de la caja " + register_.code + " no es de comprobante ni de factura.", Icon::Stop});
    const bool reprint = call.tbreimpresion;
    const InvoiceSource asIssued = backup ? InvoiceSource::BeforeVoid : InvoiceSource::CurrentOrHistory;
    const InvoiceSource document = call.plcc_raziz || !reprint ? InvoiceSource::Current : asIssued;
    const InvoiceSource payments = session.fnc_eselcliente(commissionShown) ? InvoiceSource::CurrentOrHistory
                                   : reprint                                ? asIssued
                                                                            : InvoiceSource::Current;
    const SavedInvoice invoice = readInvoice(session, identity, document, payments);
    const ElectronicInvoice electronic = readElectronicInvoice(session, identity);
    readWarranty(session);
    const Row& header = invoice.header;

    Tape tape;
    tape.count(10);
    provisionalMark(tape, electronic);
    reprintBanner(tape, reprint, session.workDate());
    heading(session, tape, company);
    documentLines(session, tape, header, session.fnc_eselcliente(creationTimeShown),
                  session.fnc_eselcliente(serverTimeShown));
    electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive);
    if (is(session, "0450"))
        textLine(tape, "Registro:" + field(header, "cnumgestio"), 44);
    customerLines(session, tape, header, call);
    itemCaption(tape);
    const ItemStyle style = standardItemStyle(session, format);
    itemTotal(tape, itemLines(tape, invoice.lines, style), style.wholeQuantity);
    standardTotals(session, tape, invoice);
    const Decimal change = paymentLines(tape, invoice.payments,
                                        {.withCommission = session.fnc_eselcliente(commissionShown),
                                         .loansOnly = is(session, "0341"),
                                         .netAmount = header.number("nmontoneto")});
    textLine(tape, "  Asiento: " + field(header, "cnumasient"));
    amountLine(tape, "**VUELTO**", change);
    if (session.fnc_eselcliente(balanceShown))
        balanceLines(tape, call.nsaldoactu);
    if (reprint)
        tape.line(QStringLiteral("  Reimpresion"));
    if (format.signs())
        tape.line(QStringLiteral("  Firma: ______________"));
    legalFooter(tape, electronic);

    const RegisterCommands commands = readRegisterCommands(session, register_.code);
    paperEnd(tape, format.cuts(), commands.cut);
    if (is(session, "0013")) {
        tape.line(defaultDrawerPulse());
        tape.count();
    } else if (!is(session, "0025")) {
        drawerPulse(tape, commands.drawer);
    }
    return printTape(session, tape, {.printer = register_.printer, .pageLength = format.wantsPageLength()});
}

} // namespace nivar::receipt
