/*
 * Fills the invoicing form from the entry under way: header, current line, totals, balances and
 * the grid of lines. showState drives it: whenever there is an entry it refreshes the button
 * captions, but it goes on to the fields only if changed_ was set, and clears that flag as it
 * reads it. The line fields and the callbacks in shows_ run before the totals and the grid, and
 * the focus moves last.
 */
#include "core/session_core.h"
#include "sales/ui/invoice_form.h"

#include <QLabel>
#include <QPushButton>

namespace nivar {
namespace {

// The rows are built afresh from the draft so that showState can compare them with what the grid
// already holds.
Table gridRows(const std::vector<InvoiceLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega", "clote", "cdescdesch"});
    for (const InvoiceLine& line : lines) {
        // The values follow the order of the column names above; a column added or moved in one
        // list must be added or moved in the other.
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega, line.clote, line.cdescdesch});
    }
    return rows;
}

} // namespace

// A name the form has no field for is passed over, and a field that already shows the value is not
// set again.
void InvoiceForm::showValue(const QString& name, const Value& value) {
    if (Field* field = findField(name); field && field->value() != value)
        field->set(value);
}

void InvoiceForm::showLineFields() {
    const LineEntry& line = entry_->line();
    showValue("ccodbodega", line.ccodbodega);
    showValue("nexistenci", line.nexistenci);
    showValue("dfechavenc", line.dfechavenc);
    showValue("nimpuestos", line.nimpuestos);
    showValue("nmtoimpues", line.nmtoimpues);
    showValue("npreciotot", line.npreciotot);
    if (entry_->till().cusodesch)
        showValue("cmbusodesecho", line.ccodigodes);
    // The choices go in before the value, so that ccodoperac is chosen from the list of the
    // current line and not from that of the line before.
    if (entry_->till().prp_pidetipope) {
        Choices operations;
        // A code without a name still becomes a choice: with three operations and two names, the
        // third has an empty caption.
        for (qsizetype index = 0; index < line.operations.size(); ++index)
            operations.push_back({line.operationNames.value(index), line.operations[index]});
        (*this)["ccodoperac"].setChoices(operations);
        showValue("ccodoperac", line.ccodoperac);
    }
}

void InvoiceForm::showState() {
    if (!entry_)
        return;
    showButtons();
    // While the cashier types, the fields hold what is typed.
    if (!std::exchange(changed_, false))
        return;
    // The draft is read in place, while the totals are a copy taken here, before the callbacks in
    // shows_ run.
    const InvoiceDraft& draft = entry_->draft();
    const InvoiceTotals totals = entry_->totals();
    const std::optional<ReopenedInvoice>& saved = entry_->saved();
    // An invoice that was not loaded again has no date or state of its own yet, so it shows the
    // working date and "N".
    showValue("dfechacrea", saved ? saved->dfechacrea.date() : session.workDate());
    showValue("cstatdocum", saved ? saved->cstatdocum : QString("N"));
    showValue("ccodtipcli", draft.header.ccodtipcli);
    showValue("ccodvendor", draft.header.ccodvendor);
    showValue("nfrecupago", draft.customer.nfrecupago);
    const auto remaining = entry_->remainingCredit();
    // The remaining credit wins when it has an amount; otherwise the customer's own nmontodisp is
    // shown.
    showValue("nmontodisp", remaining && remaining->amount ? *remaining->amount : draft.customer.nmontodisp);
    if (remaining)
        (*this)["nmontodisp"].editor().setStyleSheet(remaining->red ? "color: #b3362b" : QString());
    if (Field* contract = findField("codcontrat"))
        contract->set(draft.header.codcontrat);
    showValue("chkaplicadesc", entry_->applyDiscount());
    showValue("chkcenvfacpdf", draft.header.chkcenvfacpdf);
    const CustomerSelection& details = entry_->customerDetails();
    if (Field* bonus = findField("nmontoboni"))
        bonus->set(draft.customer.nmontoboni);
    if (Field* maximum = findField("nmontomaxi"))
        maximum->set(details.maximumCredit);
    if (Field* condition = findField("txtcondlabor"))
        condition->set(details.labourCondition);
    auto& status = control<QLabel>("lblstatus");
    status.setText(details.status);
    status.setVisible(!details.status.isEmpty());
    showLineFields();
    for (const auto& also : shows_)
        also();
    showValue("nmontoneto", totals.nmontoneto.rounded(2));
    showValue("nmontodesc", totals.nmontodesc);
    showValue("nmontoimpu", totals.nmontoimpu);
    showValue("nmontotota", totals.nmontotota);
    showValue("nmontoreci", totals.nmontoreci);
    showValue("nmontopaga", totals.nmontopaga);
    showValue("nmontovuel", totals.nmontovuel);
    showValue("nsaldoefec", entry_->period().balances.cash);
    showValue("nsaldodocu", entry_->period().balances.documents);

    Grid& grid = control<Grid>("grdDetalle");
    // Setting equal rows would move the cashier's place in the grid for nothing. After a real
    // change the last line becomes the current one, as with three lines, where row 2 is chosen.
    if (Table rows = gridRows(draft.lines); rows != grid.rows()) {
        grid.setRows(std::move(rows));
        if (!draft.lines.empty())
            grid.setCurrentRow(qsizetype(draft.lines.size()) - 1);
    }
    // By now the fields and the grid are filled, so the cursor lands on a field that shows its
    // current value.
    if (const QString target = entry_->takeFocusRequest(); !target.isEmpty())
        focus(target);
}

// The captions tell what each button does next. While entering with no line open they read
// "Facturar (F5)", "Nuevo (F6)" and "Modificar"; once a line is open the last two turn into
// "Salvar (F6)" and "Revertir".
void InvoiceForm::showButtons() {
    const auto caption = [this](const QString& name, const QString& text, const QString& tip = {}) {
        auto& button = control<QPushButton>(name);
        if (button.text() != text)
            button.setText(text);
        // An empty tip means the button keeps the one it has.
        if (!tip.isEmpty() && button.toolTip() != tip)
            button.setToolTip(tip);
    };
    const bool entering = entry_->entering();
    const bool noLine = entry_->lineState() == LineState::None;
    caption("cmdNuevo", entering ? "Facturar (F5)" : "Nuevo (F5)",
            entering ? "Facturar los productos." : "Agregar nuevo pedido");
    caption("cmdNuevoItem", noLine ? "Nuevo (F6)" : "Salvar (F6)", noLine ? "Nuevo (F6)" : "Salvar (F6)");
    caption("cmdModificaItem", noLine ? "Modificar" : "Revertir", noLine ? "Modificar" : "Revertir");
}

} // namespace nivar
