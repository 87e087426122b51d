#pragma once

#include "credit/availability.h"
#include "credit/credit_check.h"

#include "sales/entry/invoice_entry.h"
#include "support/scenario.h"
#include <QThread>

namespace nivar {

/// An invoice under entry at register 0001, with a save and a payment dialog that the test controls.
class EntryScenario : public Scenario {
protected:
    /// An invoice that starts takes the server's day for its work date: the server's answer is the tests' clock, the
    /// workstation's, which goes on into the next day as the server does.
    EntryScenario() { session.serverClock = testClock; }
    /// Signs on to the register and starts the form; the tests then start invoices themselves.
    InvoiceEntry& signOn(const QString& code = "0001") {
        entry_.emplace(session, startInvoicing(session, {code, "Caja principal"}, "Facturación"), services());
        return *entry_;
    }
    InvoiceEntry& entry() { return *entry_; }
    /// Closes the form, which frees its register.
    void closeForm() { entry_.reset(); }

    /// Starts an invoice at a register whose lines are stored only by the line button.
    InvoiceEntry& startManual() {
        given("update facajas set cautosave = 'N'");
        signOn().pressNewOrSave();
        return entry();
    }

    EntryServices services() {
        return {.save =
                    [this](const InvoiceDraft& draft) {
                        saved.push_back(draft);
                        if (saveFailure)
                            throw Refusal(*saveFailure);
                        if (quoteStale)
                            throw StaleQuote();
                        return PostedInvoice{.nconsdocum = qint64(saved.size()), .cnumdocume = draft.header.cnumdocume};
                    },
                .pay =
                    [this](const PaymentRequest& request) {
                        requests.push_back(request);
                        PaymentLines lines = request.lines;
                        if (payment)
                            lines.push_back(payment(request));
                        return PaymentResult{lines};
                    },
                .authorise =
                    [this](Authorisation kind, const QString&) {
                        authorisations.push_back(kind);
                        return authorises;
                    },
                .print = [this](const PostedInvoice&, const PrintRun& run) { prints.push_back(run); },
                .mail = [this](const PostedInvoice& invoice) { mails += invoice.cnumdocume; },
                .rent = [this](const QString& product, const QString& name, const QString&,
                               const QString& customer) -> std::optional<RentalLine> {
                    if (!rents)
                        return std::nullopt;
                    return RentalLine{.cnumproduc = product, .cnombprodu = name, .cidcliente = customer};
                }};
    }

    /// Pays the whole total in cash, with that much received.
    void payCash(std::optional<Decimal> received = {}) {
        payment = [received](const PaymentRequest& request) {
            return PaymentLine{.ccodformpa = "01",
                               .nmontoreci = received.value_or(request.nmontotota),
                               .nmontoapli = request.nmontotota};
        };
        entry().pressPay();
    }

    /// The products of the sample shop, by their place in the catalogue: 1 is the first grocery.
    static QString product(int place) { return QString::number(7441000000000 + place).rightJustified(15, '0'); }

    /// Each line as "product|quantity|price|total|warehouse".
    QStringList lines() const {
        QStringList texts;
        for (const InvoiceLine& line : entry_->draft().lines) {
            texts += QStringList{line.cnumproduc.right(4), line.ncantidad.toString(), line.npreciouni.toString(),
                                 line.npreciotot.toString(), line.ccodbodega}
                         .join('|');
        }
        return texts;
    }

    std::vector<InvoiceDraft> saved;
    std::vector<PaymentRequest> requests;
    std::vector<Authorisation> authorisations;
    std::vector<PrintRun> prints;
    QStringList mails;
    std::function<PaymentLine(const PaymentRequest&)> payment;
    std::optional<QString> saveFailure;
    /// The save refuses the invoice's credit, whose loan has changed since it was quoted.
    bool quoteStale = false;
    bool authorises = true;
    /// Whether the cashier gives the terms of a rental.
    bool rents = false;

private:
    std::optional<InvoiceEntry> entry_;
};

} // namespace nivar
