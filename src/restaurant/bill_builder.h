#pragma once

// The restaurant bill builder: writes one bill as the restaurant's sale would, in one transaction, so that the void,
// the cash office, the vouchers and the reports have bills to work on. No Part specifies the sale's form; the sample
// company's bills and the tests are written through this one function.

#include "ledger/journal.h"

namespace nivar {

/// A line of a bill: what a sale code sells, and how many.
struct BillItem {
    QString cidventa;
    Decimal ncantidad = 1;
};

/// A way the bill is paid. Cash and cards, whose money stays in the register, are what a bill takes here.
struct BillPayment {
    QString ccodformpa = "01";
    Decimal nmontoreci, nmontoapli;
    QString cdocumento, ccodibanca, ccodtarjet;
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
};

struct WrittenBill {
    qint64 nconsfactu = 0;
    qint64 nnumdocume = 0;
    EntryKey entry;
    /// The lines' subtotal, the service charge and the sales tax.
    Decimal nmontotota, nimpservic, nimpventas;
};

/// Writes the bill: header, lines and payments, the stock of the articles that keep it, the daily menu's sold
/// recipes, the register's balances and the journal entry; throws the step's refusal, and then nothing is written.
WrittenBill writeRestaurantBill(Session& session, const RestaurantBill& bill);

} // namespace nivar
