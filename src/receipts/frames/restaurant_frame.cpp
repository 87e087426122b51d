/*
 * Reads a restaurant bill, writes its voucher on a tape and prints it, with the differences
 * between vouchers held in a SodaVariant. sodaVoucher fills one Soda step by step and hands it to
 * the variant's graphic or lines function. The helpers before it turn the variant's enumerators
 * into decisions: whether the bill is void, which electronic document to read, how the paper ends
 * and which printer is used. The bill must be read before the void is judged and the paper ended,
 * because those steps may look at its header or payments.
 */
#include "receipts/frames/restaurant_frame.h"

#include "core/session.h"

namespace nivar::receipt {
namespace {

/// Installations whose restaurant vouchers go to the workstation's default printer without asking.
NIVAR_QUIRK(defaultPrinterVouchers, "0355");
/// Installations whose standard restaurant voucher goes to the program's receipt printer without asking.
NIVAR_QUIRK(programPrinterVouchers, "0200");

// ByState is the rule that leaves the switch, so it needs soda.bill to have been read already; the
// other two never look at the bill.
bool isVoided(const Soda& soda, VoidedRule rule) {
    switch (rule) {
    case VoidedRule::ByMark:
        return soda.call.tlanula != 0;
    case VoidedRule::Never:
        return false;
    case VoidedRule::ByState:
        break;
    }
    return soda.header().text("cestado").trimmed() == "A";
}

BillElectronic electronicOf(Session& session, const ReceiptCall& call, SodaElectronic kind) {
    using VoidedKeys = BillElectronicRule::VoidedKeys;
    switch (kind) {
    case SodaElectronic::None:
        // An empty result without a call to billElectronic, so these vouchers cost no read here.
        return {};
    case SodaElectronic::Standard:
        return billElectronic(session, call, {});
    case SodaElectronic::ContingencyCounts:
        return billElectronic(session, call, {.contingencyCounts = true, .voidedKeys = VoidedKeys::Always});
    case SodaElectronic::ByBillAlone:
        break;
    }
    return billElectronic(session, call,
                          {.contingencyCounts = true, .everyBillWhenEndorsed = false, .byRegister = false});
}

PrintRule printRule(Session& session, SodaPrinter printer) {
    // Dialog is the one choice that no installation list can override. The default printer is
    // tested first, so it would win for an installation named in both lists.
    if (printer == SodaPrinter::Default ||
        (printer != SodaPrinter::Dialog && session.fnc_eselcliente(defaultPrinterVouchers)))
        return {.source = PrinterSource::DefaultPrinter};
    if (printer == SodaPrinter::DefaultOrProgramPrinter && session.fnc_eselcliente(programPrinterVouchers))
        return {.printer = session.values().vpbc_impresora.trimmed(), .source = PrinterSource::Fixed};
    return {};
}

void feedAndCut(Tape& tape, int lines) {
    tape.emptyLines(lines);
    // The guard starts after the feed, so it covers the two commands and not the empty lines.
    const Tape::Uncounted controls(tape);
    tape.commandLine("\x1bJ");
    tape.commandLine("\x1bm");
}

/// The register's command as a line of its own; an empty one gives a blank line.
void commandOrBlank(Tape& tape, const QByteArray& command) {
    tape.commandLine(command);
}

void endPaper(Tape& tape, const Soda& soda, SodaEnd end) {
    // A variant that reads no format leaves soda.format empty and is treated as having no cutter.
    const bool cuts = soda.format && soda.format->cuts();
    // A lambda, so that only the endings that use the register's commands read them;
    // NoRegisterCommands and the two FeedAndCut endings do not.
    const auto commands = [&] { return readRegisterCommands(soda.session, soda.call.plcc_ccodigocaj); };
    switch (end) {
    case SodaEnd::Standard:
    case SodaEnd::ShortBuiltInCut:
    case SodaEnd::DrawerForCashOnly: {
        const RegisterCommands register_ = commands();
        paperEnd(tape, cuts, register_.cut,
                 {.beforeBuiltInCut = end == SodaEnd::ShortBuiltInCut ? 2 : 8, .after = 0, .counts = 0});
        if (end != SodaEnd::DrawerForCashOnly) {
            drawerBlock(tape, register_.drawer, Drawer::RegisterOnly, 4);
            return;
        }
        // A bill without payments has an empty kind, which also differs from "DE CREDITO", so its
        // drawer block is written too. The two empty lines follow in either case.
        if (saleKind(soda) != "DE CREDITO")
            drawerBlock(tape, register_.drawer, Drawer::RegisterOnly, 2);
        tape.emptyLines(2);
        return;
    }
    case SodaEnd::NoRegisterCommands:
        paperEnd(tape, cuts, {}, {.after = 0, .counts = 0});
        return;
    case SodaEnd::FeedAndCut8:
        feedAndCut(tape, 8);
        return;
    case SodaEnd::FeedAndCut7:
        feedAndCut(tape, 7);
        return;
    case SodaEnd::RegisterCutAlways: {
        const RegisterCommands register_ = commands();
        tape.blankLines(2);
        commandOrBlank(tape, register_.cut);
        drawerBlock(tape, register_.drawer, Drawer::RegisterOnly, 4);
        return;
    }
    case SodaEnd::BuiltInCutAlways: {
        const RegisterCommands register_ = commands();
        paperEnd(tape, true, {}, {.after = 0, .counts = 0});
        drawerBlock(tape, register_.drawer, Drawer::RegisterOnly, 4);
        return;
    }
    }
}

} // namespace

const QString voidedBanner = QStringLiteral("*** F A C T U R A   A N U L A D A ***");

QString saleKind(const Soda& soda) {
    if (soda.bill.payments.empty())
        return {};
    // The last payment decides for the whole sale, so this relies on the payments being ordered by
    // form: with "01" followed by "03", the result is "DE CREDITO".
    return soda.bill.payments.back().text("ccodformpa").trimmed() == "01" ? "VENTA DE CONTADO" : "DE CREDITO";
}

bool sodaVoucher(Session& session, const ReceiptCall& call, const SodaVariant& variant) {
    Soda soda{.session = session, .call = call, .selector = periodSelector(call)};
    soda.company = readCompany(session);
    if (variant.format)
        soda.format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    BillReads reads = variant.period == SodaPeriod::BySelector ? bySelector(call) : BillReads{};
    reads.userRequired = variant.userRequired;
    reads.registerRequired = true;
    soda.bill = readRestaurantBill(session, call.plcc_nconsdocum, reads);
    // An Open variant reads with the default BillReads, so the selector taken from the call is
    // replaced to match what was read.
    if (variant.period == SodaPeriod::Open)
        soda.selector = 1;
    soda.voided = isVoided(soda, variant.voided);
    soda.electronic = electronicOf(session, call, variant.electronic);
    // The warranty is printed by the layouts alone; its read stops the voucher when it fails.
    if (!variant.warrantyTitle.isEmpty())
        static_cast<void>(readWarranty(session, false, variant.warrantyTitle));
    // A graphic that answers false lets the voucher go on as text.
    if (variant.graphic && variant.graphic(soda))
        return true;
    Tape tape;
    std::optional<QString> printer;
    if (variant.asksFirst) {
        printer = printerFor(session, printRule(session, variant.printer));
        // No value gives false and an empty name gives true; both leave before a line is written.
        if (!printer || printer->isEmpty())
            return printer.has_value();
    }
    variant.lines(tape, soda);
    endPaper(tape, soda, variant.end);
    if (!variant.asksFirst)
        printer = printerFor(session, printRule(session, variant.printer));
    if (!printer || printer->isEmpty())
        return printer.has_value();
    // The printer is already settled here, so it is passed as Fixed whichever rule chose it.
    return printTape(session, tape,
                     {.printer = *printer, .source = PrinterSource::Fixed, .pageLength = variant.pageLength});
}

} // namespace nivar::receipt
