#include "core/session_core.h"
#include "receipts/frames/graphic.h"
#include "receipts/registry.h"

namespace nivar::receipt {
namespace {

/// The text receipt always, chosen in the printer dialog: the drawer opens at the top, the guarantee and the
/// signature lines stand further apart, and an accepted electronic invoice ends with the register's resolution.
bool hultrenReceipt(Session& session, const ReceiptCall& call) {
    return graphicReceipt(session, call,
                          {.contingencyIsProvisional = true,
                           .print = PrintRule{.source = PrinterSource::Dialog, .pageLength = true},
                           .spacing = {.drawerLine = 2,
                                       .accents = true,
                                       .afterWarranty = 2,
                                       .afterSignatures = 3,
                                       .beforeCut = 3,
                                       .beforeBuiltInCut = 7,
                                       .afterPaperEnd = 2,
                                       .feedAfterBuiltInCut = true,
                                       .authorisation = true}});
}
NIVAR_RECEIPT("COMPROBANTEHULTREN", hultrenReceipt);

} // namespace
} // namespace nivar::receipt
