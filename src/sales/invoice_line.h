#pragma once

#include "base/decimal.h"
#include "base/value.h"

#include <QDate>

namespace nivar {

/// One line of an invoice under entry, in the invoice's currency. Its place in the invoice is its `norden`.
struct InvoiceLine {
    /// The product: 15 characters.
    QString cnumproduc;
    /// The description, without quotes.
    QString cdescprodu;
    /// The unit.
    QString cunimedida;
    /// The quantity.
    Decimal ncantidad;
    /// The unit price, before discount and tax.
    Decimal npreciouni;
    /// The discount percentage.
    Decimal ndescuento;
    /// The discount amount.
    Decimal nmontodesc;
    /// The tax amount.
    Decimal nmtoimpues;
    /// The line total.
    Decimal npreciotot;
    /// The unit cost, in local currency.
    Decimal nmontocost;
    /// The warehouse; empty for none.
    QString ccodbodega;
    /// The warehouse's name.
    QString cdesbodega;
    /// The lot; empty for none.
    QString clote;
    /// The use given to the product.
    QString ccodigodes;
    /// That use's name.
    QString cdescdesch;
    /// The operation type.
    QString ccodoperac;
    /// The observation on the product.
    QString cobserprod;
    /// The cost centre.
    QString ccodcentro;
    /// Whether the product keeps stock.
    bool cmaneexist = false;
    /// Whether it keeps it by lot.
    bool cexistlote = false;
    /// Whether the save asks a serial number for each unit.
    bool crequinums = false;
    /// Whether it is rented.
    bool cutilalqui = false;
    /// Whether it is on consignment from a supplier who charges no tax.
    bool cnocobrimp = false;
    /// Whether the total follows a price printed on the product's label, not `npreciouni`.
    bool pricedByLabel = false;
};

/// The terms on which a product of the invoice is rented.
struct RentalLine {
    /// The product.
    QString cnumproduc;
    /// The description of its invoice line.
    QString cnombprodu;
    /// The project.
    QString ccodproyec;
    /// The first day.
    QDate dfechinici;
    /// The last day.
    QDate dfechafina;
    /// The day of delivery.
    QDate dfechaentr;
    /// The user.
    QString ccodigousu;
    /// The rental's state.
    QString cestadoalq;
    /// The customer.
    QString cidcliente;
};

/// The saved invoice that a line row of `fadetadocu` belongs to, and the line's place in it.
struct InvoiceLinePlace {
    qint64 nconsdocum = 0;
    QString cnumdocume;
    QString ccodigocaj;
    int norden = 0;
};

/// The columns of a line's `fadetadocu` row that every kind of sale stores alike; each adds its own, among them the
/// lot and the discount percentage, which they round differently.
Values invoiceLineRow(const InvoiceLine& line, const InvoiceLinePlace& place);

} // namespace nivar
