/*
 * Gives payment tests a PaymentSplit to work on, with helpers that offer a form at register 0001,
 * fill in the draft and capture a refusal. start or an emplace must come before the helpers that
 * use the split.
 */
#pragma once

#include "payments/split/payment_split.h"
#include "sales.h"
#include "support/scenario.h"

namespace nivar {

class SplitScenario : public Scenario {
protected:
    void start(const PaymentRequest& request) {
        split.emplace(session, request);
        split->start();
    }
    // Deletes the form's rows first, so it can also replace a form that the sample data already
    // has.
    void offer(const QString& form, const QString& account = {}) {
        db.run("delete from faformapag where ccodformpa = :form", {{"form", form}});
        db.run("delete from fapagoxcaj where ccodformpa = :form", {{"form", form}});
        db.insert(
            "faformapag",
            {{"ccodformpa", form}, {"cdetformpa", "Forma " + form}, {"cutilcajas", "S"}, {"ccuentacon", account}});
        db.insert("fapagoxcaj", {{"ccodigocaj", "0001"}, {"ccodformpa", form}});
    }
    /// Drafts a payment of that amount.
    void enter(const QString& form, Decimal amount, const QString& document = {}) {
        split->choose(form);
        // Set after choose, which prepares the draft for the form and could overwrite them.
        draft().nmontoreci = draft().nmontoapli = amount;
        draft().cnumdocume = document;
    }
    void enterCredit(const QString& line, Decimal amount, int term = 0) {
        split->choose("99");
        draft().ccodigolin = line;
        split->credit().lineChosen();
        draft().nmontoapli = amount;
        // A term of 0 keeps the one the draft already proposes.
        if (term > 0)
            draft().nnumepagos = term;
        split->credit().termEntered();
    }
    QString refusal() {
        return refusalOf([this] { split->accept(); });
    }
    PaymentDraft& draft() { return split->draft; }
    const PaymentLines& lines() const { return split->sale().lines; }

    std::optional<PaymentSplit> split;
};

} // namespace nivar
