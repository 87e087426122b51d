#pragma once

#include "receipts/routines/restaurant_bill.h"

/// The frame of the restaurant vouchers: what every one of them reads, how it judges the voided mark, and how it
/// ends its paper and chooses its printer. A voucher is a row of differences and the function that writes its own
/// lines (`restaurant_voucher_receipts.cpp`), on the shapes that the vouchers share (`restaurant_vouchers.h`).
namespace nivar::receipt {

/// "*** F A C T U R A   A N U L A D A ***".
extern const QString voidedBanner;

/// What a restaurant voucher has read before it writes a line.
struct Soda {
    Session& session;
    const ReceiptCall& call;
    /// 1 the open period, 2 a closed period's reprint, 3 a closed period.
    int selector = 1;
    bool voided = false;
    Company company;
    std::optional<Format> format;
    RestaurantBill bill;
    BillElectronic electronic;

    const Row& header() const { return bill.header; }
    Decimal subtotal() const { return header().number("nmontotota"); }
    Decimal subsidy() const { return header().number("ndescuento"); }
    Decimal service() const { return header().number("nimpservic"); }
    Decimal tax() const { return header().number("nimpventas"); }
    /// Subtotal less subsidy, with service and tax.
    Decimal total() const { return subtotal() - subsidy() + service() + tax(); }
    Decimal change() const { return changeOf(bill.payments); }
    /// The first payment by form; an empty row for a bill without payments.
    Row first() const { return bill.payments.empty() ? Row() : bill.payments.front(); }
    /// The first payment's short name: its first 19 characters, trimmed.
    QString firstName() const { return field(first(), "cdetacorto").left(19).trimmed(); }
    QString ticket() const { return QString::number(header().integer("nnumdocume")).left(10); }
    QString billDate() const { return date(header().dateTime("dfechacrea").date()); }
    /// The bill's date and its time of day, as the program writes them.
    QString billDateTime() const { return billDate() + timeOfDay(header().dateTime("dfechacrea")); }
    QString client() const { return field(header(), "cnombrecli"); }
    QString associate() const { return field(header(), "cidasociad"); }
    bool internal() const { return header().text("ctipoclien").trimmed() == "1"; }
};

/// How a voucher tells that it prints a void.
enum class VoidedRule {
    /// The caller's voided mark `tlanula`, whatever the bill's state.
    ByMark,
    Never,
    /// The bill's state, whatever the caller says.
    ByState,
};
/// Where the bill is read from.
enum class SodaPeriod {
    /// The caller's closed-period flag: the open period, or the closings' tables alone.
    BySelector,
    Open,
};
/// Which electronic document the voucher reads.
enum class SodaElectronic {
    None,
    /// Accepted with a key outside contingency, or always when the parameters endorse every bill.
    Standard,
    /// The same, and also in contingency; the void's keys replace the bill's.
    ContingencyCounts,
    /// By the bill alone, accepted also in contingency, whatever the endorsement.
    ByBillAlone,
};
/// How the paper ends.
enum class SodaEnd {
    /// The register's cut, or eight lines, ESC i and FF; without a cutter two lines and FF; then the drawer.
    Standard,
    /// The same, with two lines rather than eight before the built-in cut.
    ShortBuiltInCut,
    /// The built-in cut or a form feed, without the register's commands or the drawer.
    NoRegisterCommands,
    /// Eight lines, ESC J and ESC m.
    FeedAndCut8,
    /// Seven lines, ESC J and ESC m.
    FeedAndCut7,
    /// The standard cut; the drawer only for a sale that is not on credit.
    DrawerForCashOnly,
    /// The register's cut command whatever the format says, then the drawer.
    RegisterCutAlways,
    /// ESC i and FF whatever the format and the register say, then the drawer.
    BuiltInCutAlways,
};
/// Where the printer comes from.
enum class SodaPrinter {
    Dialog,
    Default,
    /// The workstation's default printer at the installations that print so, else the dialog.
    DefaultAtSome,
    /// The same, and the program's receipt printer at those that name one.
    DefaultOrProgramPrinter,
};

/// A restaurant voucher: its differences from the standard one.
struct SodaVariant {
    VoidedRule voided = VoidedRule::ByMark;
    SodaPeriod period = SodaPeriod::BySelector;
    /// The print format is read, and a register without one refused.
    bool format = true;
    SodaElectronic electronic = SodaElectronic::None;
    /// A bill whose user is not in the users' table is no bill.
    bool userRequired = false;
    /// The title of the box that a failed read of the warranty shows; empty where the warranty is not read.
    QString warrantyTitle = "Error";
    /// Prints through a layout instead, when it answers true.
    bool (*graphic)(Soda& soda) = nullptr;
    /// The voucher's own lines.
    void (*lines)(Tape& tape, Soda& soda);
    SodaEnd end = SodaEnd::Standard;
    SodaPrinter printer = SodaPrinter::Dialog;
    /// The printer is chosen before the voucher is written.
    bool asksFirst = false;
    /// The page length goes ahead of the voucher, whatever the format says.
    bool pageLength = false;
};

/// Reads the bill as the variant says, writes its lines, ends the paper and prints.
bool sodaVoucher(Session& session, const ReceiptCall& call, const SodaVariant& variant);

/// The routine of a voucher's row, which registers as `NIVAR_RECEIPT("COMPROSODA", voucher<comprosoda>)`.
template <const SodaVariant& variant>
bool voucher(Session& session, const ReceiptCall& call) {
    return sodaVoucher(session, call, variant);
}

/// The sale's kind by its highest payment form: "VENTA DE CONTADO" for cash, "DE CREDITO" otherwise; empty without
/// payments.
QString saleKind(const Soda& soda);

} // namespace nivar::receipt
