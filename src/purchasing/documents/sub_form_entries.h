#pragma once

#include "base/table.h"
#include "core/lookup.h"
#include "purchasing/documents/host_document.h"

/// The purchase document's sub-forms that keep a table of their own, without their windows: the charges and the
/// invoices of other suppliers. A rule works on the row's values as the form shows them, by column (`values`): it
/// reads them, sets what it decides, and refuses by throwing. The form shows what changed.
namespace nivar {

class Session;

/// The currencies that a sub-form's row takes, by description and code; refused where there are none.
Table subFormCurrencies(Session& session);

/// `cpfpcargos`: the document's other charges.
class DocumentChargesEntry {
public:
    /// Reads the kinds of charge.
    DocumentChargesEntry(Session& session, HostDocument document);

    /// The kinds of charge (`cnombcargo`, `ccodicargo`, `ctipomonto`, `nmontocarg`).
    const Table& kinds() const { return kinds_; }
    /// The cost centres, by description and code.
    Table centres();
    /// The expense types of the charge's cost centre, as last loaded, and true once after they were loaded again.
    const Table& expenseTypes() const { return expenseTypes_; }
    bool takeExpenseTypes();

    /// The kind of charge chosen is one whose amount is typed.
    bool amountTyped(const Row& values) const;
    /// The account is typed only in the older suite.
    bool accountTyped() const;

    /// A kind of charge chosen: its amount.
    void chooseCharge(Row& values);
    /// A kind of distribution chosen: an expense takes the first cost centre, any other none.
    void chooseDistribution(Row& values);
    /// A cost centre chosen: its first expense type and that type's account.
    void chooseCentre(Row& values);
    /// An expense type chosen or an account typed: the type's account and its description, or none.
    void chooseExpenseType(Row& values);

    /// A stored charge shown: its centre's expense types and its account's description.
    void show(Row& values);
    /// A new charge: an expense of the first kind.
    void startNew(Row& values);
    /// The charge's checks and the columns that the save completes.
    void check(Row& charge, bool isNew);

private:
    Session& session_;
    HostDocument document_;
    Table kinds_;
    Table expenseTypes_;
    bool expenseTypesLoaded_ = false;
};

/// `cpfpfacpro`: the invoices of other suppliers attached to the document.
class OtherInvoicesEntry {
public:
    /// Reads the local currency and whether each invoice's term may be set.
    OtherInvoicesEntry(Session& session, HostDocument document);

    const QString& localCurrency() const { return local_; }
    /// `cpparametr.cmodifotra`: the term of each invoice may be set, and is required.
    bool termsAllowed() const { return terms_; }
    /// "Buscar proveedor": the active suppliers.
    Lookup supplierSearch() const;

    /// The supplier typed or chosen: padded, named, and its days taken where the invoice is new or of another.
    void enterSupplier(Row& values, bool isNew, const std::optional<Row>& stored);
    /// The currency chosen: the local one at 1, another at today's rate unless one above 1 is typed.
    void chooseCurrency(Row& values);
    /// "Afecta el costo de los productos" and "Pagar el impuesto a este proveedor." ticked or cleared.
    void tickCost(Row& values);
    void tickTax(Row& values);
    /// The note on what the invoices do.
    static QString note(bool toCost);

    /// An invoice shown (`stored`, or none): its supplier's name and the note.
    void show(Row& values, bool stored);
    /// A new invoice.
    void startNew(Row& values);
    /// The invoice's checks and the columns that the save completes.
    void check(Row& invoice, bool isNew, const std::optional<Row>& stored);

private:
    Session& session_;
    HostDocument document_;
    QString local_;
    bool terms_ = false;
};

} // namespace nivar
