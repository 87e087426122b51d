#pragma once

#include "core/lookup.h"
#include "quicksale/quick_sale.h"
#include "sales/invoice_line.h"

#include <QDate>

namespace nivar {

/// The line that the cashier is typing on the quick-sale form.
struct QuickLineEntry {
    Decimal ncantidad;
    /// Zero-padded to 15 once read.
    QString cnumproduc;
    QString cdescprodu;
    QString clote;
    QDate dfechavenc;
    Decimal npreciouni;
    Decimal ndescuento;
    Decimal nmontodes;
    Decimal npreciotot;
    /// The tax percentage, and the line's tax.
    Decimal nimpuestos, nmtoimpues;
    /// The unit cost.
    Decimal npreciocos;
    /// The stock in the sale's warehouse and lot.
    Decimal nexistenci;
    QString cunimedida;
    bool cmaneexist = false;
    bool cexistlote = false;
    /// A serial number is asked when the line is stored.
    bool askserial = false;
    /// The product lets its price be changed at the sale.
    bool priceEditable = false;

    /// `limpiar_linea`: clears the product's data; without `keep` also the code, and the quantity becomes 1.
    void clear(bool keep = false);
};

/// Which of the two discount fields leads.
enum class QuickDiscount { Percent, Amount };

/// The line entry of the quick sale. It reads the database but writes nothing: the lines live in the sale until it
/// is posted.
class QuickLines {
public:
    QuickLines(Session& session, const QuickSale& sale) : session_(session), sale_(sale) {}

    /// Leaving the product code: pads it, loads the product and proposes its lot. A product that cannot be sold
    /// leaves the code empty, after its message: a refusal of the line (`Refusal::ofALine`).
    void enterCode(QuickLineEntry& line, const QString& typed) const;
    /// `cargar_producto`.
    void cargar_producto(QuickLineEntry& line) const;
    /// `cargar_lote`: the first lot with stock in the sale's warehouse, unless one is given.
    void cargar_lote(QuickLineEntry& line) const;
    /// `total_linea`.
    void total_linea(QuickLineEntry& line, QuickDiscount leads = QuickDiscount::Percent) const;

    /// Leaving the quantity, price, percentage and amount fields: an impossible value is replaced, with a notice.
    void enterQuantity(QuickLineEntry& line, Decimal quantity) const;
    void enterPrice(QuickLineEntry& line, Decimal price) const;
    void enterPercent(QuickLineEntry& line, Decimal percent) const;
    void enterAmount(QuickLineEntry& line, Decimal amount) const;

    /// `validar_item`: refuses at the first fault, naming its field, and answers the stored line that the entry
    /// repeats. A product or a quantity that cannot be sold is a refusal of the line (`Refusal::ofALine`). May ask
    /// whether to sell an expired lot, whose "No" refuses in silence.
    std::optional<std::size_t> validar_item(QuickLineEntry& line, const std::vector<InvoiceLine>& lines) const;
    /// `salvar_item`: asks the serial number where the product needs one, then adds the line or adds to the one it
    /// repeats.
    void salvar_item(QuickLineEntry& line, std::vector<InvoiceLine>& lines, std::optional<std::size_t> repeats) const;

    /// `recalcular_precios`: prices every line again from its product's cost and the sale's price list. Stops at the
    /// first line that cannot be priced; those before it keep their new prices.
    void recalcular_precios(std::vector<InvoiceLine>& lines) const;

private:
    Decimal stockOf(const QuickLineEntry& line) const;
    /// Puts the value in the line's field, or where it is not possible the replacement after the notice, and totals
    /// the line again with that discount leading.
    void enterValue(QuickLineEntry& line, Decimal QuickLineEntry::*field, Decimal value, bool possible,
                    const QString& notice, Decimal replacement, QuickDiscount leads = QuickDiscount::Percent) const;

    Session& session_;
    const QuickSale& sale_;
};

/// The product lookup "Buscar producto": the stock rows of the sale's warehouse, with lot and expiry, or the products
/// that keep no stock when the sale has no warehouse.
Lookup productLookup(const QuickSale& sale);

/// The stored line that an entry repeats: the same warehouse, product, lot, price, percentage and description.
std::optional<std::size_t> repeatedLine(const std::vector<InvoiceLine>& lines, const QuickLineEntry& line,
                                        const QString& warehouse);

} // namespace nivar
