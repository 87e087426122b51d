#pragma once

#include "payments/payment_line.h"
#include "sales/invoice_line.h"

#include <optional>

namespace nivar {

/// Who buys. A sale to nobody in particular has only a name.
struct InvoiceCustomer {
    /// The associate's or client's identifier.
    QString cidasociad;
    /// The name on the invoice.
    QString cnombrecli;
    /// "A" associate, "C" client, empty for none.
    QString ctipoclien;
    /// The days between the associate's pay days.
    int nfrecupago = 0;
    /// The associate's payroll plan.
    QString cfrecupago;
    /// Whether the customer pays no sales tax.
    bool prp_cexoneraiv = false;
    /// The available credit, as shown.
    Decimal nmontodisp;
    /// The accumulated bonus.
    Decimal nmontoboni;

    bool isAssociate() const { return ctipoclien == u"A" && !cidasociad.isEmpty(); }
    bool isClient() const { return ctipoclien == u"C" && !cidasociad.isEmpty(); }

    bool operator==(const InvoiceCustomer&) const = default;
};

/// The sales order that an invoice settles.
struct InvoicedOrder {
    /// Its number: 15 digits.
    QString cnumpedido;
    /// Its payment form.
    QString forma_pago;
    /// Its credit line.
    QString clineacred;
    /// Its credit request.
    QString cnumsolici;
};

/// The references that installations keep with an invoice, each named for its column of `fadocument`.
/// One that the installation does not use stays empty.
struct InvoiceReferences {
    /// The guide or bill of lading.
    QString cguia;
    /// The project.
    QString cproyecto;
    /// The contract number.
    QString cnumcontra;
    /// The kind of work: "M", "H", "I" or "D".
    QString ctipofactu;
    /// The customer's order number.
    QString numordencl;
    /// The customer's legal identity number.
    QString ccedulajur;
    /// The customer's entity.
    QString cidentidad;
    /// The client's order.
    QString cordclient;
    /// The packing list.
    QString clistempaq;
    /// A second, manual order number.
    QString cnumpedid1;
    /// The delivery date.
    QDate dfechaentr;
    /// The requester.
    QString nidpersona;
    /// The legend.
    QString cgaranfact;
    /// An order reference.
    QString cnumeorden;
    /// An administrator's name.
    QString cnombadmin;
    /// A purchase-order reference.
    QString cnumeropo;
    /// A goods-receipt reference.
    QString cnumerogr;

    bool operator==(const InvoiceReferences&) const = default;
};

struct InvoiceHeader {
    /// The number proposed or typed; the save takes the final one.
    QString cnumdocume;
    /// This invoice under entry among all workstations', which may be proposed the same number; what it records
    /// before the save (its sale's participants) is kept under it.
    QString centrada;
    /// The currency.
    QString ccodmoneda;
    /// The price list.
    QString ccodtipcli;
    /// The seller; empty for the signed-on user.
    QString ccodvendor;
    /// The invoice's warehouse, unless a warehouse's counter numbers it.
    QString ccodbodega;
    /// The notes.
    QString cnotadocum;
    /// The contract type; empty for none.
    QString codcontrat;
    /// An order number typed by hand, stored when no order is loaded.
    QString numpedidma;
    /// The laboratory order that the invoice settles.
    QString ccodiorden;
    /// The service ticket to link to the invoice; empty for none.
    QString boleta;
    /// Whether the printed invoice shows its breakdown.
    bool cdesglofac = false;
    /// Whether the cashier chose an exempt sale.
    bool vendersinimpuesto = false;
    /// The discount percentage over the whole invoice, already in its lines.
    Decimal nporcedesc;
    InvoiceReferences references;
    /// Whether the print dispatch also sends the electronic invoice as PDF.
    bool chkcenvfacpdf = false;
    /// Whether the installation's graphic layout is printed: "Formato Gráfico" (0044), "Factura Gráfica" (0183).
    bool chkgrafico = false;

    bool operator==(const InvoiceHeader&) const = default;
};

struct InvoiceTotals {
    /// Quantities times prices, unrounded.
    Decimal nmontoneto;
    /// The discounts.
    Decimal nmontodesc;
    /// The taxes.
    Decimal nmontoimpu;
    /// The credit charges.
    Decimal nmontocarg;
    /// The line totals and the credit charges.
    Decimal nmontotota;
    /// The amount received.
    Decimal nmontoreci;
    /// The amount applied.
    Decimal nmontopaga;
    /// The change.
    Decimal nmontovuel;

    Decimal linesTotal() const { return nmontotota - nmontocarg; }
};

/// An invoice as the cashier builds it, and all that its save needs besides the register.
struct InvoiceDraft {
    InvoiceHeader header;
    InvoiceCustomer customer;
    std::optional<InvoicedOrder> order;
    std::vector<InvoiceLine> lines;
    std::vector<RentalLine> rentals;
    PaymentLines payments;

    /// The sums over the lines and the payments.
    InvoiceTotals calcular_totales() const;
    /// "CR" when a payment is a credit, else "CO".
    QString ctipdocume() const;
    /// The lines' products, in the lines' order.
    QStringList products() const;
};

} // namespace nivar
