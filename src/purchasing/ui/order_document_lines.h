#pragma once

#include "forms/maintenance_form.h"
#include "purchasing/order_document_entry.h"

/// What the screens of purchase requests and orders share with their line editor: the controller of the screen
/// shown, and the line area that the description places under the header.
namespace nivar::order_screens {

constexpr auto amountMask = "9,999,999,999.99";

using DocumentScreen = OrderDocumentScreen;
using State = std::shared_ptr<OrderDocumentEntry>;

/// Runs one of the controller's rules over the screen's values, and shows what it changed with the lists and the
/// lines that it read again.
void applyEntry(Form& form, const State& state, const std::function<void(Row&)>& rule);
/// The number of the document shown.
QString numberOf(Form& form, const State& state);
/// Whether a pending document is shown.
bool pendingShown(MaintenanceForm& form, const State& state);
/// The stored lines, read again, and the first one shown.
void loadLines(Form& form, const State& state);
/// The screen's right to modify its document, which a change of its lines reads again.
PostingRight changeRight(const Form& form);
/// The line fields, the line commands beside the document's own `commands`, and the grid of the lines.
Item lineArea(const State& state, const Item& commands);

} // namespace nivar::order_screens
