#pragma once

#include "receipts/receipt_call.h"

#include <optional>
#include <stdexcept>
#include <vector>

/// The receipt routines, each registered where it is defined, which `runReceipt` runs by name.
namespace nivar::receipt {

/// How the paper of a fiscal frame's receipt ends.
enum class Trailer {
    /// ESC "C" alone with a cutter, whatever the register's commands; DC2 and a form feed without one.
    A,
    /// The register's cut, or DC2 and the built-in cut; a blank line, DC2 and a form feed without a cutter.
    B,
    /// The register's cut or the built-in one after blank lines, then the drawer unless the sale is on credit.
    C,
    /// The routine ends its paper itself.
    Own,
};

/// Where a fiscal frame's receipt is printed.
enum class FramePrinter {
    /// The user picks it.
    Dialog,
    /// The session's printer when it holds one; only otherwise the user picks it.
    Forced,
    /// The invoicing parameters' printer, without asking; without one the user is told and nothing is printed.
    Parameters,
    /// The workstation's default printer, without asking.
    Default,
};

/// A routine's row of the fiscal frame (the foreign fiscal and layaway receipts): what it does of the steps that
/// the family shares.
struct Frame {
    /// The document's identity taken without its sign, rather than as passed.
    bool absoluteIdentity = false;
    /// The first line holds SI alone.
    bool condensedLine = false;
    Trailer trailer = Trailer::C;
    FramePrinter printer = FramePrinter::Dialog;
    /// The page-length command goes first, with the tape's count, for a format without a cutter.
    bool pageLength = false;
};

/// The invoice's prints that tell a routine, by `ReceiptCall::plcc_raziz`, that the invoice stands in the open
/// period's tables; a routine that neither names reads where its own reads say.
struct OpenPeriodMarker {
    /// The print of a saved or reprinted invoice (and of every routine at the installations that mark them all).
    bool invoice = false;
    /// The print by customer, which also hands the routine whether to print its copy when `copyFlag` says so.
    bool byCustomer = false;
    /// The print by customer passes "S" or "N" in `ReceiptCall::extra`: whether the copy is printed.
    bool copyFlag = false;
};

/// What a registration says of its routine besides its name.
struct ReceiptTraits {
    /// The fiscal frame's row, for a routine of that family (one that takes its row).
    std::optional<Frame> frame;
    OpenPeriodMarker marker;
};

using Routine = bool (*)(Session& session, const ReceiptCall& call);
/// A routine of the fiscal frame, handed its own row.
using FramedRoutine = bool (*)(Session& session, const ReceiptCall& call, const Frame& frame);

/// A routine under the name that print formats give it (`faencimpre.ccomproban`), and the file that registers it.
struct ReceiptRoutine {
    const char* name;
    Routine routine;
    const char* file;
    ReceiptTraits traits;
    FramedRoutine framed = nullptr;

    /// Runs the routine, a framed one with its row.
    bool run(Session& session, const ReceiptCall& call) const {
        return framed ? framed(session, call, *traits.frame) : routine(session, call);
    }
};

/// A registration; a routine that takes its frame's row must be given one, which the compiler checks.
constexpr ReceiptRoutine receiptRegistration(const char* name, Routine routine, const char* file,
                                             ReceiptTraits traits) {
    return {name, routine, file, traits};
}
constexpr ReceiptRoutine receiptRegistration(const char* name, FramedRoutine routine, const char* file,
                                             ReceiptTraits traits) {
    if (!traits.frame)
        throw std::logic_error("a routine of the fiscal frame is registered without its row");
    return {name, nullptr, file, traits, routine};
}

/// Every registration linked into the program, in no particular order: for the test that names are unique.
std::vector<const ReceiptRoutine*> receiptRoutines();
/// The routine of that name, compared without regard to case and blanks around it; null when none has it.
const ReceiptRoutine* findReceiptRoutine(const QString& name);

} // namespace nivar::receipt

#define NIVAR_RECEIPT_JOINED(left, right) left##right
#define NIVAR_RECEIPT_NAMED(name, routine, counter, ...)                                                               \
    constexpr ::nivar::receipt::ReceiptRoutine NIVAR_RECEIPT_JOINED(receiptRoutine, counter) =                         \
        ::nivar::receipt::receiptRegistration(name, routine, __FILE__, ::nivar::receipt::ReceiptTraits{__VA_ARGS__});  \
    [[gnu::used, gnu::section("nivar_receipts")]] constinit const ::nivar::receipt::ReceiptRoutine* const              \
    NIVAR_RECEIPT_JOINED(receiptRoutineListed, counter) = &NIVAR_RECEIPT_JOINED(receiptRoutine, counter)

/// Registers a routine under the name that print formats give it, beside its definition:
///
///     // Current invoices only, with fixed cut bytes.
///     NIVAR_RECEIPT("COMPRODROVINT", drovintReceipt);
///
/// and after the name and the routine, what the registration says of it besides (`ReceiptTraits`): the fiscal
/// frame's row of a routine that takes one, the prints that pass it the open period's marker.
///
///     NIVAR_RECEIPT("PIRVON", layawaySaleOf<pirvon>, .frame = Frame{.absoluteIdentity = true, .trailer = Trailer::B});
///     NIVAR_RECEIPT("COMPROBANTE7", payrollReceipt, .marker = {.invoice = true, .byCustomer = true});
///
/// As `NIVAR_QUIRK` does, a section of the executable collects one pointer per registration, so the registry needs
/// no list and no code that runs at start-up. The receipts' library is linked whole (its CMakeLists.txt), so that a
/// routine that nothing else calls is not left out.
#define NIVAR_RECEIPT(name, routine, ...) NIVAR_RECEIPT_NAMED(name, routine, __COUNTER__ __VA_OPT__(, ) __VA_ARGS__)
