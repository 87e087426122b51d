#include "core/errors.h"
#include "receipts/routines.h"

#include <array>

namespace nivar {
namespace {

struct Entry {
    const char* name;
    receipt::Routine run;
};

constexpr std::array routines{
    Entry{"COMPROBANTE", receipt::standardReceipt},  Entry{"COMPROGENERAL", receipt::generalReceipt},
    Entry{"COMPROBANTE2", receipt::supplierReceipt}, Entry{"COMPROBANTE3", receipt::planReceipt},
    Entry{"COMPROBANTE7", receipt::payrollReceipt},  Entry{"PROC_ABRIRCAJA", receipt::openDrawer},
    Entry{"PROC_CORTARPAPEL", receipt::cutPaper},
};

const Entry* find(const QString& routine) {
    const QString name = routine.trimmed();
    const auto found = std::ranges::find_if(
        routines, [&](const Entry& entry) { return name.compare(entry.name, Qt::CaseInsensitive) == 0; });
    return found == routines.end() ? nullptr : &*found;
}

} // namespace

bool receiptRoutineExists(const QString& routine) {
    return find(routine) != nullptr;
}

bool runReceipt(Session& session, const QString& routine, const ReceiptCall& call) {
    const Entry* entry = find(routine);
    if (!entry) {
        session.user.tell({"No existe la rutina de impresión " + routine.trimmed() + ".", Icon::Stop});
        return false;
    }
    bool printed = false;
    return guarded(session, [&] { printed = entry->run(session, call); }) && printed;
}

} // namespace nivar
