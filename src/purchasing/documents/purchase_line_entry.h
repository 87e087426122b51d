#pragma once

#include "base/table.h"
#include "core/lookup.h"
#include "purchasing/documents/host_document.h"
#include "purchasing/documents/line_amounts.h"
#include "purchasing/documents/purchase_lines.h"
#include "purchasing/documents/sub_products.h"

namespace nivar {

class Session;

/// The lines form `cpfpdetado` without its window: what the line's destination, product and amounts decide for its
/// other fields, the product's checks and defaults, the expense that a line registers, its distribution over
/// departments, and the checks and writes around a line's save and delete.
///
/// A rule works on the line's values as the form shows them, by column (`line`): it reads them, sets what it decides,
/// and refuses by throwing, keeping what it set before the refusal. The form shows what changed.
class PurchaseLineEntry {
public:
    /// The reads of the opening: the line checks, the parameters, the supplier's tax type, sub-products and the
    /// warehouses.
    PurchaseLineEntry(Session& session, HostDocument document, bool fromOrders);

    const HostDocument& document() const { return document_; }
    /// The warehouses offered as destinations (`cdesbodega`, `ccodbodega`), beside the expense and the asset.
    const Table& warehouses() const { return warehouses_; }
    /// The units, the cost centres and the operation types that a line chooses from, by description and code.
    Table units();
    Table centres();
    Table operationTypes();
    /// The expense types of the line's cost centre, as last loaded (`cdescgasto`, `cconcgasto`, `ccuentacon`).
    const Table& expenseTypes() const { return expenseTypes_; }
    /// True once after the expense types were loaded again, so that their list is shown again.
    bool takeExpenseTypes();

    /// The destination lets the price change (`prp_modipre`).
    bool priceChanges() const { return priceChanges_; }
    /// The product keeps stock by lot, and so the lot and its expiry are typed.
    bool lotProduct() const { return lotProduct_; }
    /// `cpparametr.cperrebdes`: the discount may lower the product's cost.
    bool discountMayLowerCost() const { return discountMayLowerCost_; }
    /// The line's expense type is one whose expense is registered ("Registrar gasto" shown).
    bool registersExpense() const { return registersExpense_; }
    /// The installation distributes lines over departments ("Departamentos" shown).
    bool distributes() const;
    /// The installation opens the product form from a line ("Mantenimiento de productos" shown).
    bool opensProductForm() const;
    /// The net price is typed on a new line.
    bool netTyped() const;
    /// The account is typed: for an asset or an expense, outside the older suite.
    bool accountTyped(const Row& line) const;

    /// The opening's questions: only the supplier's products, and an exempt purchase where the supplier is exempt.
    void opened();
    /// A stored line shown, or none.
    void showStored(Row& line, const std::optional<Row>& stored);
    /// A new line: the parameters' destination and what it decides, with the expense type's while `editing`.
    void startNew(Row& line, bool editing);
    /// The stored line about to be modified: the document must still be typed; its distribution is read again.
    void startModify(const Row& stored);

    /// The destination rule: what a warehouse, an asset or an expense decides for the other fields; while `editing`,
    /// with what the expense type decides.
    void chooseDestination(Row& line, bool editing);
    /// The centre's expense types, the one chosen kept where the centre has it, else the first; while `editing`,
    /// with what it decides.
    void chooseCentre(Row& line, bool editing);
    /// An expense type chosen: its account, and whether the line registers its expense.
    void chooseExpenseType(Row& line);
    /// The account's description, or the account cleared where it has none.
    void leaveAccount(Row& line);
    /// The form that registers the line's expense: `ctfpinggas` for a fuel expense, `ctfpingman` for any other.
    QString expenseForm(const Row& line);

    /// Confirming a product code: the product checked for the destination, then its defaults and the recompute.
    /// False when a new line is given up, as a sub-product's parent is already on the document: the form reverts it.
    bool confirmProduct(Row& line, bool isNew);
    /// "Buscar producto": the destination's products, where asked only the supplier's or the warehouse's.
    Lookup productSearch(const Row& line);
    /// Refuses a product name with special characters, where the installation does.
    void leaveName(const Row& line) const;
    /// A lot product's lot cannot be left empty: it becomes 1, with a word to the user.
    void leaveLot(Row& line);
    /// Refuses to open the product form without a product, where the installation needs one.
    void requireProductForForm(const Row& line) const;

    /// The amounts after one of them is typed.
    void leaveQuantity(Row& line);
    void leavePrice(Row& line);
    void leaveDiscount(Row& line);
    void leaveDiscountAmount(Row& line);
    void leaveNet(Row& line);
    void leavePriceWithTax(Row& line);

    /// The departments' quantities of the line, read once, for the distribution dialog; refuses without a product
    /// or a quantity.
    const Table& departments(const Row& line, const std::optional<Row>& stored);
    /// The distribution accepted in the dialog.
    void distribute(Table chosen);

    /// The new line's key and document.
    void complete(Row& line, bool isNew) const;
    /// The line's own checks, for the save of a new or a modified line.
    void check(const Row& line, bool isNew);
    /// Locks the document, which must still be typed, for the line's write.
    void lock();
    /// After the line's write: the document's totals and the line's distribution.
    void saved(const Row& line, const std::optional<Row>& before, Decimal tax);
    /// After the save: whether the tax credit form `cpfpivacre` is opened, asking where the installation does.
    bool usesTaxCredit(Decimal tax);
    /// Before the line's delete.
    void deleting(const Row& line);

private:
    void describeAccount(Row& line);
    void markExpense(Row& line);
    void recompute(Row& line);
    /// Mends the typed amounts, recomputes them, then tells the warning of the mend, if any.
    void mendAndRecompute(Row& line, const std::function<std::optional<QString>(PurchaseLineAmounts&)>& mend);
    /// One of the rules of a typed amount.
    void applyToAmounts(Row& line, void (*rule)(PurchaseLineAmounts&, const LineAmountRules&));
    bool parentTaken(Row& line, bool isNew, QString& code);

    Session& session_;
    HostDocument document_;
    PurchaseLineChecks checks_;
    LineAmountRules rules_;
    Table warehouses_;
    Table expenseTypes_;
    bool expenseTypesLoaded_ = false;
    /// `prp_sololigados`.
    bool supplierProductsOnly_ = false;
    bool priceChanges_ = true;
    bool lotProduct_ = false;
    bool discountMayLowerCost_ = false;
    /// `npreciouniant`: the product's own unit price.
    Decimal referencePrice_;
    /// `cur_deptos2`: the departments' quantities of the line under entry, once prepared.
    std::optional<Table> distribution_;
    /// `prp_combossubs`: sub-product codes in use.
    std::optional<SubProducts> subProducts_;
    bool registersExpense_ = false;
};

} // namespace nivar
