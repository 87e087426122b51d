#pragma once

// The restaurant bill builder: writes one bill as the restaurant's sale would, in one transaction, so that the void,
// the cash office, the vouchers and the reports have bills to work on. No Part specifies the sale's form; the sample
// company's bills and the tests are written through this one function.

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

/// A line of a bill: what a sale code sells, and how many.
struct BillItem {
    QString cidventa;
    Decimal ncantidad = 1;
};

/// A way the bill is paid: cash and cards, whose money stays in the register, an associate's deduction product ("98")
/// or credit ("99").
struct BillPayment {
    QString ccodformpa = "01";
    Decimal nmontoreci, nmontoapli;
    /// A cheque's or a card's number; for "98" the deduction movement type; for "99" the associate's loan.
    QString cdocumento;
    QString ccodibanca, ccodtarjet;
    /// For "98" the deduction code and the product's number, in 4 and 3 characters.
    QString ccodigolin;
};

struct RestaurantBill {
    QString ccodigocaj, ccodbodega;
    QString ccodmoneda = "001";
    QString cidasociad, cnombrecli;
    /// "1" internal, priced without the external increment; "2" the public.
    QString ctipoclien = "2";
    /// The daily menu whose recipes it sells; 0 for none.
    qint64 nidmenu = 0;
    std::vector<BillItem> items;
    /// Without payments the bill is paid in cash, exactly.
    std::vector<BillPayment> payments;
    /// The right of the sale's form (`fafpfasoda`), read again inside the bill's transaction; none for a bill made by
    /// no form.
    std::optional<PostingRight> right;
};

struct WrittenBill {
    qint64 nconsfactu = 0;
    qint64 nnumdocume = 0;
    EntryKey entry;
    /// The lines' subtotal, the service charge and the sales tax.
    Decimal nmontotota, nimpservic, nimpventas;
};

/// The number of the payable that a bill's consignment articles raise with their supplier: apart from the store's
/// invoices, whose payables are numbered "VE" and the invoice's own sequence.
QString consignmentPayableNumber(qint64 nconsfactu);

/// What the bill would come to, service charge and tax included, as it would be written now.
Decimal restaurantBillDue(Session& session, const RestaurantBill& bill);

/// Writes the bill: header, lines and payments, the stock of the articles that keep it, the daily menu's sold
/// recipes, the register's balances and the journal entry; throws the step's refusal, and then nothing is written.
WrittenBill writeRestaurantBill(Session& session, const RestaurantBill& bill);

} // namespace nivar
