/*
 * Prices the lines of an invoice again after its price list or currency changes, and asks a stored
 * procedure which list a customer takes. For each line, repricing reads the product, finds the
 * unit cost, settles the unit price and then derives discount, tax and total from it, so each step
 * needs the one before. The two entry points share no state; the caller puts the list found into
 * the terms used for repricing.
 */
#include "sales/entry/repricing.h"
#include "sales/sales_quirks.h"

#include "base/texts.h"
#include "catalog/sale_price.h"
#include "core/cash_rounding.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "stock/costing.h"

namespace nivar {
namespace {

NIVAR_QUIRK(leavesTotalsUnrounded, "0200");

const char* const listRoutine = "Usp_SEL_Fact_ListadoPrecios_Filter";

// Products without stock control and lines priced by label take the product's own `npreciouni` as
// cost, with no check on it. For the rest, `getcosto` values the whole quantity and the result is
// divided: 4 units costing 10 give 2.5 each. A quantity of 0 or less leaves the cost at 0 and is
// refused, so the division cannot meet a zero.
Decimal unitCost(Session& session, const Row& product, const InvoiceLine& line) {
    if (!product.yes("cmaneexist") || line.pricedByLabel)
        return product.number("npreciouni");
    const Decimal cost = line.ncantidad > 0 ? getcosto(session, product,
                                                       {.product = line.cnumproduc,
                                                        .quantity = line.ncantidad,
                                                        .warehouse = line.ccodbodega,
                                                        .lot = line.clote,
                                                        .valuation = product.text("ctipvaluac")})
                                            : Decimal();
    refuseIf(cost <= 0, stop("No fue posible obtener el precio de costo del producto " + line.cnumproduc +
                                 " con ese tipo de valuación, por favor verifique",
                             "recalcular_precios (getcosto)"));
    return cost / line.ncantidad;
}

} // namespace

std::vector<InvoiceLine> recalcular_precios(Session& session, const SalesRegister& till, const SaleTerms& terms,
                                            const std::vector<InvoiceLine>& lines, const QString& fromCurrency) {
    ExchangeRates rates(session);
    // Rule "1" replaces the register's own rounding only when both the installation and the
    // customer call for it.
    const bool creditRounding = session.fnc_eselcliente(roundsCreditCustomers) && terms.creditCustomer;
    const QString rounding = creditRounding ? QString("1") : till.credondeo;
    const bool exempt = terms.customerExempt || terms.exemptSale;
    // Work goes on in a copy, so a refusal halfway leaves the caller's lines untouched.
    std::vector<InvoiceLine> priced = lines;
    for (InvoiceLine& line : priced) {
        const std::optional<Row> product =
            session.db.row("select p.*, c.nporcutil from inproducto p left join incateprod c "
                           "on c.ccateprodu = p.ccateprodu where p.cnumproduc = :p",
                           {{"p", line.cnumproduc}});
        refuseIf(!product, stop("El producto seleccionado no existe."));
        const Decimal cost = unitCost(session, *product, line);
        if (line.pricedByLabel) {
            // The label's price stands; only the list price stored with it follows the list.
        } else if (!product->yes("cmodipreci")) {
            // A product whose price may not be changed by hand takes it afresh from the list, in
            // the invoice's currency.
            line.npreciouni =
                precioventa(session, rates, *product, terms.ccodtipcli, cost, terms.ccodmoneda).rounded(2);
        } else if (!same(fromCurrency.trimmed(), terms.ccodmoneda.trimmed())) {
            // A price that may be changed by hand is not read from the list again, since that
            // would discard what was typed; it is only carried into the new currency. With the
            // same currency it stays as it is.
            const AmountResult converted = rates.getmontocambio(line.npreciouni, fromCurrency, terms.ccodmoneda);
            if (converted.lok)
                line.npreciouni = converted.nmonto.rounded(2);
        }
        // A price of nothing is a line that could not be priced; precioventa has said why.
        refuseIf(line.npreciouni <= 0, Message());
        line.cunimedida = product->text("cunimedida");
        line.cmaneexist = product->yes("cmaneexist");
        line.nmontocost = cost;
        const Decimal net = line.ncantidad * line.npreciouni;
        const Decimal discount = net * line.ndescuento / 100;
        // Tax is charged on the net after discount. For 3 units at 100 with 10% discount and 13%
        // tax: net 300, discount 30, tax 35.10, total 305.10.
        const Decimal tax = exempt ? Decimal() : (net - discount) * product->number("nimpuestos") / 100;
        const Decimal total = net - discount + tax;
        // The rounding rule touches the total alone; tax and discount are stored as computed, so
        // they need not add up exactly to a rounded total.
        line.npreciotot =
            session.startsAs(leavesTotalsUnrounded) ? total : fun_redondear(rounding, total, session.installation());
        line.nmtoimpues = tax;
        line.nmontodesc = discount;
    }
    return priced;
}

// An empty result means either that the call failed, which the user has then been told, or that
// the procedure returned no row, which passes silently.
std::optional<CustomerPriceList> met_validarlist(Session& session, const QString& customer, const QString& payment) {
    Table rows;
    if (const auto error = session.db.attempt([&] {
            rows = session.db.call(listRoutine, {customer.trimmed(), payment});
        })) {
        session.user.tell(stop(toldFailure(session, *error)));
        return std::nullopt;
    }
    if (rows.empty())
        return std::nullopt;
    CustomerPriceList list{rows.front().text("ccodtipcli")};
    // `editable` stays unset when the procedure returns no such column, which a caller can tell
    // apart from a plain no.
    if (rows.has("cnomodlist"))
        list.editable = rows.front().text("cnomodlist") == u"S";
    return list;
}

} // namespace nivar
