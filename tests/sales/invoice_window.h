#pragma once

#include "credit/credit_check.h"
#include "forms/grid.h"
#include "sales/ui/invoice_form.h"
#include "support/form_scenario.h"

namespace nivar {

/// The invoicing window at register 0001, with a save and a print that the test looks at.
class InvoicingWindow : public FormScenario {
protected:
    /// Signs on to the first register offered, register 0001, which stores each scanned line at once.
    InvoiceForm& openForm() {
        inDialog("fafplogcaj", "{Enter}");
        form_.emplace(
            workspace,
            [this](const InvoiceDraft& draft) {
                saved.push_back(draft);
                if (quoteStale)
                    throw StaleQuote();
                return PostedInvoice{.nconsdocum = 1,
                                     .cnumdocume = draft.header.cnumdocume,
                                     .cnumoperac = draft.ctipdocume() == u"CR" ? creditOperation : QString()};
            },
            [this](const PostedInvoice& invoice, const PrintRun& run) {
                printed.push_back({invoice.cnumdocume, run});
            });
        show(*form_);
        return *form_;
    }

    static QString code(int place) { return QString::number(7441000000000 + place); }
    const Table& gridRows() { return form_->control<Grid>("grdDetalle").rows(); }
    /// The products of the invoice's grid, by their bar codes.
    QStringList codesInGrid() {
        QStringList codes;
        for (const Row& row : gridRows())
            codes += row.text("cnumproduc").right(13);
        return codes;
    }

    std::vector<InvoiceDraft> saved;
    /// Whether the save is refused as the credit's quote has gone stale.
    bool quoteStale = false;
    /// The operation's number that a saved credit is given.
    QString creditOperation;
    std::vector<std::pair<QString, PrintRun>> printed;
    std::optional<InvoiceForm> form_;
};

} // namespace nivar
