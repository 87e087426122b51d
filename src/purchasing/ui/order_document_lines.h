#pragma once

#include "core/document_lines.h"
#include "forms/maintenance_form.h"
#include "purchasing/order_documents.h"

/// What the screens of purchase requests and orders share with their line editor: the screen told apart, the state of
/// its lines, and the line area that the description places under the header.
namespace nivar::order_screens {

constexpr auto amountMask = "9,999,999,999.99";

/// What tells the request screen from the order screen, beside the document's own table of differences.
struct DocumentScreen {
    const DocumentKind* kind;
    QString caption;
    /// The search's title, source and columns.
    Lookup search;
    /// Lines carry prices, taxes and a warehouse.
    bool priced = false;
    /// Requests of the consignment kind, with a supplier and a warehouse.
    bool consignment = false;
};

/// The lines of the document shown, and the line under entry.
struct LineState {
    explicit LineState(DocumentScreen screen)
        : screen(std::move(screen)),
          lines([](const DocumentLine& line) { return line.cnumproduc; }, "Producto duplicado en la misma solicitud",
                {{"lineFields", {false, true, true}}, {"cmdBorrar", {true, false, false}}}) {}

    DocumentScreen screen;
    DocumentLines<DocumentLine> lines;
    /// The parameters read when the screen opened.
    DocumentSettings settings;
    /// Installation 0114: the order chooses a warehouse for its lines, and whether they are stock-keeping products.
    bool byOrderWarehouse = false;
    /// `vpbc_aceptaexo`: the answer to the exempt-purchase question, "" until it is asked; it holds until a new
    /// order is saved.
    QString aceptaexo;
    /// `vpbc_mostraralerta` and `vpbc_resulalert`: the supplier-products question, asked once per opening.
    bool mostraralerta = true;
    bool resulalert = false;
};
using State = std::shared_ptr<LineState>;

/// The number of the document shown.
QString numberOf(Form& form, const State& state);
/// Whether a pending document is shown.
bool pendingShown(MaintenanceForm& form, const State& state);
/// The line in the line fields.
void showLine(Form& form, const State& state, const DocumentLine& line);
/// The stored lines, read again, and the first one shown.
void loadLines(Form& form, const State& state);
/// The line fields, the line commands beside the document's own `commands`, and the grid of the lines.
Item lineArea(Session& session, const State& state, const Item& commands);

} // namespace nivar::order_screens
