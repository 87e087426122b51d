#pragma once

#include "base/row.h"

#include <QDate>
#include <QStringList>

namespace nivar {

/// `mantenimiento_item`: what the line-entry fields hold.
enum class LineState { None = 0, New = 1, Changing = 2 };

/// A stock row of the product being entered, as the load read it.
struct StockRow {
    QString ccodbodega;
    QString clote;
    Decimal nexistenci;
    Decimal nminexiste;
    QDate dfechavenc;

    bool operator==(const StockRow&) const = default;
};

/// The line-entry fields of the invoicing form: one line as the cashier types it, before it is stored.
struct LineEntry {
    /// The quantity.
    Decimal ncantidad = 1;
    /// The product code, zero-padded to 15 once read.
    QString cnumproduc;
    /// The description.
    QString cdescprodu;
    /// The stock in the line's warehouse and lot, as shown.
    Decimal nexistenci;
    /// The warehouse; empty for "NO APLICA" or none.
    QString ccodbodega;
    /// The warehouse's name as the list shows it.
    QString cdesbodega;
    /// The lot.
    QString clote;
    /// The lot's expiry date.
    QDate dfechavenc;
    /// The unit price.
    Decimal npreciouni;
    /// The discount percentage.
    Decimal ndescuento;
    /// The discount amount.
    Decimal nmontodes;
    /// The tax percentage.
    Decimal nimpuestos;
    /// The tax amount.
    Decimal nmtoimpues;
    /// The line total.
    Decimal npreciotot;
    /// The unit cost.
    Decimal npreciocos;
    /// The unit.
    QString cunimedida;
    /// The use given to the product, and its name.
    QString ccodigodes, cdescdesch;
    /// The product and the percentage above its category's limit that the supervisor allowed on this line.
    std::optional<std::pair<QString, Decimal>> allowedDiscount;
    /// The operation type.
    QString ccodoperac;
    /// The observation on the product.
    QString cobserprod;
    /// The product's flags: keeps stock, by lot, rented.
    bool cmaneexist = false, cexistlote = false, cutilalqui = false;
    /// The product asks a serial number per unit.
    bool askserial = false;
    /// The consignment supplier charges no tax.
    bool cnocobrimp = false;
    /// The product lets its price be changed at the sale.
    bool priceEditable = false;

    /// The product row as last read, with its category's and unit's columns; empty before a load.
    std::optional<Row> product;
    /// The product's stock rows in the register's warehouses and the line's.
    std::vector<StockRow> stock;
    /// `prp_cprecbarra`: the code carries the price (installation 0445).
    bool pricedByLabel = false;
    /// `prp_npreciouni`: the list price of such a product.
    Decimal listPrice;
    /// `vpb_usabalanza`: this code was a scale label or code, and the quantity it carried.
    bool weighed = false;
    Decimal weighedQuantity;
    /// The product and warehouse for which a lot was last proposed.
    QString lotProposedFor;
    /// `prpvalid_cargar`: the unit's quantity rule has been applied to this code.
    bool quantityRuleApplied = false;
    /// `prp_cvalidguar`: the unit asked for the quantity, so the line waits for it.
    bool waitsForQuantity = false;
    /// The operation types that the product may be sold under, and their names.
    QStringList operations, operationNames;

    /// The code under which the line is stored: a labelled price's product has its first nine characters.
    QString storedCode() const;
    /// The stock row of that warehouse and lot, if it was read.
    const StockRow* stockAt(const QString& warehouse, const QString& lot) const;

    bool operator==(const LineEntry&) const = default;
};

} // namespace nivar
