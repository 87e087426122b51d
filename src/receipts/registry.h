#pragma once

#include "receipts/receipt_call.h"

#include <vector>

/// The receipt routines, each registered where it is defined, which `runReceipt` runs by name.
namespace nivar::receipt {

using Routine = bool (*)(Session& session, const ReceiptCall& call);

/// A routine under the name that print formats give it (`faencimpre.ccomproban`), and the file that registers it.
struct ReceiptRoutine {
    const char* name;
    Routine run;
    const char* file;
};

/// Every registration linked into the program, in no particular order: for the test that names are unique.
std::vector<const ReceiptRoutine*> receiptRoutines();
/// The routine of that name, compared without regard to case and blanks around it; null when none has it.
const ReceiptRoutine* findReceiptRoutine(const QString& name);

} // namespace nivar::receipt

#define NIVAR_RECEIPT_JOINED(left, right) left##right
#define NIVAR_RECEIPT_NAMED(name, routine, counter)                                                                    \
    constexpr ::nivar::receipt::ReceiptRoutine NIVAR_RECEIPT_JOINED(receiptRoutine, counter){name, routine, __FILE__}; \
    [[gnu::used, gnu::section("nivar_receipts")]] constinit const ::nivar::receipt::ReceiptRoutine* const              \
    NIVAR_RECEIPT_JOINED(receiptRoutineListed, counter) = &NIVAR_RECEIPT_JOINED(receiptRoutine, counter)

/// Registers a routine under the name that print formats give it, beside its definition:
///
///     // Current invoices only, with fixed cut bytes.
///     NIVAR_RECEIPT("COMPRODROVINT", drovintReceipt);
///
/// As `NIVAR_QUIRK` does, a section of the executable collects one pointer per registration, so the registry needs
/// no list and no code that runs at start-up. The receipts' library is linked whole (its CMakeLists.txt), so that a
/// routine that nothing else calls is not left out.
#define NIVAR_RECEIPT(name, routine) NIVAR_RECEIPT_NAMED(name, routine, __COUNTER__)
