#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

/// The projected instalments of a payable document (`cpprojpago`), kept in memory until the plan is processed.
namespace nivar {

class Session;

struct Instalment {
    /// `dfechaproj`: the projected day; `loadedDay` the one it was read with, empty for an added one.
    QDate dfechaproj, loadedDay;
    Decimal nmontoproj;
    /// `dfechareal`, `nmontoreal`: what was paid on it; nothing while unpaid.
    QDate dfechareal;
    Decimal nmontoreal;
    Decimal nmontofalt() const { return nmontoproj - nmontoreal; }
    bool paid() const { return nmontoreal > Decimal(); }
};

/// The document's terms, as the host shows them.
struct PlanDocument {
    QString cllavedocu;
    QDate dfechainic;
    int nnumepagos = 0;
    int nfrecupago = 0;
    Decimal nsaldodocu, nmontotota;
    /// The host form's right to modify the document, read again when the plan is processed; none for a plan
    /// processed by no form.
    std::optional<PostingRight> right;
};

/// `cpfpropago`'s work table and rules, without a window.
class PaymentPlan {
public:
    /// Reads the stored plan by projected day.
    PaymentPlan(Session& session, PlanDocument document);

    const std::vector<Instalment>& instalments() const { return instalments_; }
    /// `calcular_saldototal`.
    Decimal nsaldoplan() const;

    /// What a new instalment proposes: the day (none for the first) and the amount; refuses a full plan.
    Instalment proposeNew() const;
    /// Whether the day of the instalment at `index` may change: not once it has payments.
    bool dayMayChange(qsizetype index) const { return !instalments_.at(index).paid(); }
    /// `validar_linea` and `salvar_linea`: a new instalment, or the one at `index` changed. A paid instalment's day
    /// cannot change: another day is refused.
    void saveNew(const Instalment& instalment);
    void saveChanged(qsizetype index, QDate day, Decimal amount);
    void remove(qsizetype index);
    /// `validar_final`, then in one transaction the host's right read again and the stored plan rewritten, after
    /// checking under the document's lock that its balance and the paid instalments are still those read.
    void process();

private:
    Session& session_;
    PlanDocument document_;
    std::vector<Instalment> instalments_;
};

} // namespace nivar
