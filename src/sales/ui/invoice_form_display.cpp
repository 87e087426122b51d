#include "sales/ui/invoice_form.h"

#include <QLabel>
#include <QPushButton>

namespace nivar {
namespace {

Table gridRows(const std::vector<InvoiceLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega", "clote", "cdescdesch"});
    for (const InvoiceLine& line : lines) {
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega, line.clote, line.cdescdesch});
    }
    return rows;
}

} // namespace

void InvoiceForm::showLineFields() {
    const LineEntry& line = entry_->line();
    const auto show = [this](const QString& name, const Value& value) {
        if (Field& field = (*this)[name]; field.value() != value)
            field.set(value);
    };
    show("ncantidad", line.ncantidad);
    show("cnumproduc", line.cnumproduc);
    show("cdescprodu", line.cdescprodu);
    show("ccodbodega", line.ccodbodega);
    show("clote", line.clote);
    show("nexistenci", line.nexistenci);
    show("dfechavenc", line.dfechavenc);
    if (entry_->till().prp_observacionproducto)
        show("txtcobserprod", line.cobserprod);
    show("npreciouni", line.npreciouni);
    show("ndescuento", line.ndescuento);
    show("nmontodes", line.nmontodes);
    show("nimpuestos", line.nimpuestos);
    show("nmtoimpues", line.nmtoimpues);
    show("npreciotot", line.npreciotot);
    if (entry_->till().cusodesch)
        show("cmbusodesecho", line.ccodigodes);
    if (entry_->till().prp_pidetipope) {
        Choices operations;
        for (qsizetype index = 0; index < line.operations.size(); ++index)
            operations.push_back({line.operationNames.value(index), line.operations[index]});
        (*this)["ccodoperac"].setChoices(operations);
        show("ccodoperac", line.ccodoperac);
    }
}

void InvoiceForm::showState() {
    if (!entry_)
        return;
    showButtons();
    // While the cashier types, the fields hold what is typed.
    if (!std::exchange(changed_, false))
        return;
    const InvoiceDraft& draft = entry_->draft();
    const InvoiceTotals totals = entry_->totals();
    const auto show = [this](const QString& name, const Value& value) {
        if (Field& field = (*this)[name]; field.value() != value)
            field.set(value);
    };
    show("cnumdocume", draft.header.cnumdocume);
    show("cnumpedido", draft.order ? draft.order->cnumpedido : QString());
    const std::optional<SavedInvoice>& saved = entry_->saved();
    show("dfechacrea", saved ? saved->dfechacrea.date() : session.workDate());
    show("cstatdocum", saved ? saved->cstatdocum : QString("N"));
    show("ccodtipcli", draft.header.ccodtipcli);
    show("ccodvendor", draft.header.ccodvendor);
    show("cidasociad", draft.customer.cidasociad);
    show("cnombrecli", draft.customer.cnombrecli);
    show("nfrecupago", draft.customer.nfrecupago);
    const auto remaining = entry_->remainingCredit();
    show("nmontodisp", remaining && remaining->amount ? *remaining->amount : draft.customer.nmontodisp);
    if (remaining)
        (*this)["nmontodisp"].editor().setStyleSheet(remaining->red ? "color: #b3362b" : QString());
    show("cnotadocum", draft.header.cnotadocum);
    show("cproyecto", draft.header.references.cproyecto);
    if (Field* contract = findField("codcontrat"))
        contract->set(draft.header.codcontrat);
    show("chkaplicadesc", entry_->applyDiscount());
    show("chkcenvfacpdf", draft.header.chkcenvfacpdf);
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
    show("nmontoneto", totals.nmontoneto.rounded(2));
    show("nmontodesc", totals.nmontodesc);
    show("nmontoimpu", totals.nmontoimpu);
    show("nmontotota", totals.nmontotota);
    show("nmontoreci", totals.nmontoreci);
    show("nmontopaga", totals.nmontopaga);
    show("nmontovuel", totals.nmontovuel);
    show("nsaldoefec", entry_->period().balances.cash);
    show("nsaldodocu", entry_->period().balances.documents);

    Grid& grid = control<Grid>("grdDetalle");
    if (Table rows = gridRows(draft.lines); rows != grid.rows()) {
        grid.setRows(std::move(rows));
        if (!draft.lines.empty())
            grid.setCurrentRow(qsizetype(draft.lines.size()) - 1);
    }
    if (const QString target = entry_->takeFocusRequest(); !target.isEmpty())
        focus(target);
}

void InvoiceForm::showButtons() {
    const auto caption = [this](const QString& name, const QString& text, const QString& tip = {}) {
        auto& button = control<QPushButton>(name);
        if (button.text() != text)
            button.setText(text);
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
