#pragma once

#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"
#include "registers/sign_on.h"

namespace nivar {

/// What the cash-receipt dialog took.
struct CashReceipt {
    /// The cash handed over.
    Decimal nmontoreci;
    /// The amount of the sale.
    Decimal nmontoapli;
};

/// `fafprecdin`: the cash taken for an amount; nothing when the cashier goes back.
using CashReceiving = std::function<std::optional<CashReceipt>(Decimal amount)>;

/// The quick sale without its window: the register's settings and balances, the sale under entry and its line under
/// entry, and every operation of the cashier on them. Operations refuse by throwing; a refusal names the field to go
/// back to. It holds its register from the start until `signOff`.
class QuickSaleEntry {
public:
    /// Reads the register's settings, takes the register and reads its balances. A register that another workstation
    /// took meanwhile is refused, and one that this start took is freed when the start stops.
    QuickSaleEntry(Session& session, const QuickSignOn& signOn, CashReceiving receive);
    QuickSaleEntry(const QuickSaleEntry&) = delete;
    QuickSaleEntry& operator=(const QuickSaleEntry&) = delete;

    const QuickSale& sale() const { return sale_; }
    /// The register's balances, as read at the start and after each sale.
    const RegisterPeriod& period() const { return period_; }
    const InvoiceDraft& draft() const { return draft_; }
    const QuickLineEntry& line() const { return line_; }
    InvoiceTotals totals() const { return draft_.calcular_totales(); }
    /// The buyer's name is typed only for a sale to no associate.
    bool nameEditable() const { return draft_.customer.cidasociad.isEmpty(); }
    bool discountsEditable() const { return sale_.cpermidesc; }

    /// Leaving the customer: an associate's name is taken; an identity that is no associate empties both. Without
    /// one the sale is made out to "VENTA DE CONTADO" unless a name was typed.
    void enterCustomer(const QString& typed);
    void setCustomerName(const QString& name);
    /// A customer chosen in the search.
    void pickCustomer(const QString& code, const QString& name);

    void enterQuantity(Decimal quantity);
    /// A code refused as a refusal of the line leaves it where an item begins: a new line's fields, the cursor on its
    /// quantity.
    void enterCode(const QString& typed);
    void enterPrice(Decimal price);
    void enterPercent(Decimal percent);
    void enterAmount(Decimal amount);
    /// A product chosen in the lookup, by the row's code, and its lot and expiry where the sale has a warehouse. A
    /// line without a quantity sells one.
    void pickProduct(const Row& row);

    /// "Guardar Item": checks the line, stores it or adds it to the one it repeats, and starts another. A line whose
    /// product or quantity is refused is dropped as well, for the next item, and the refusal sends to its quantity.
    void storeLine();
    /// Deletes a stored line. False when there is none at that row.
    bool deleteLine(qsizetype row);

    /// "FACTURAR (F8)": takes the cash for the sum of the lines, checks and posts the sale, prints it and starts
    /// another. False when the cashier went back from the cash; a refused sale keeps its lines and no payment.
    bool facturar();

    /// Frees the register.
    void signOff() { claim_.reset(); }

private:
    /// Clears the line for the next item and sends the refusal to its quantity.
    void beginTheNextItem(Refusal& refusal);

    Session& session_;
    CashReceiving receive_;
    QuickSale sale_;
    std::optional<RegisterClaim> claim_;
    RegisterPeriod period_;
    QuickLines lines_;
    QuickLineEntry line_;
    InvoiceDraft draft_;
};

} // namespace nivar
