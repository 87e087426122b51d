#include "receipts/registry.h"

#include "core/errors.h"
#include "core/session_core.h"

// The linker gives the bounds of the section that NIVAR_RECEIPT fills.
extern "C" const nivar::receipt::ReceiptRoutine* const __start_nivar_receipts[]; // NOLINT: the linker's name
extern "C" const nivar::receipt::ReceiptRoutine* const __stop_nivar_receipts[];  // NOLINT: the linker's name

namespace nivar {
namespace receipt {
namespace {

bool noRoutine(Session&, const ReceiptCall&) {
    return false;
}
/// Keeps the section in every program that links this file, empty or not; no name finds it.
constexpr ReceiptRoutine sectionKeeper{"", noRoutine, __FILE__};
[[gnu::used, gnu::section("nivar_receipts")]] constinit const ReceiptRoutine* const keeper = &sectionKeeper;

} // namespace

std::vector<const ReceiptRoutine*> receiptRoutines() {
    std::vector<const ReceiptRoutine*> routines;
    for (const ReceiptRoutine* const* each = __start_nivar_receipts; each != __stop_nivar_receipts; ++each)
        if (*each != keeper)
            routines.push_back(*each);
    return routines;
}

const ReceiptRoutine* findReceiptRoutine(const QString& name) {
    const QString wanted = name.trimmed();
    for (const ReceiptRoutine* const* each = __start_nivar_receipts; each != __stop_nivar_receipts; ++each)
        if (*each != keeper && wanted.compare(QLatin1String((*each)->name), Qt::CaseInsensitive) == 0)
            return *each;
    return nullptr;
}

} // namespace receipt

bool receiptRoutineExists(const QString& routine) {
    return receipt::findReceiptRoutine(routine) != nullptr;
}

bool runReceipt(Session& session, const QString& routine, const ReceiptCall& call) {
    const receipt::ReceiptRoutine* found = receipt::findReceiptRoutine(routine);
    if (!found) {
        session.user.tell({"No existe la rutina de impresión " + routine.trimmed() + ".", Icon::Stop});
        return false;
    }
    bool printed = false;
    return guarded(session, [&] { printed = found->run(session, call); }) && printed;
}

} // namespace nivar
