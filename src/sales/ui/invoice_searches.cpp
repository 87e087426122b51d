/*
 * Runs the searches that the invoicing form opens, along with its cash count and its list of keys.
 * Each search describes a Lookup, shows it with lookUp and hands the chosen row to the entry,
 * which does the real work of loading a customer, an order, a warehouse or a product. Closing a
 * search without a choice leaves the entry as it was. The quirks at the top change the source,
 * columns, filter or next field for some installations.
 */
#include "core/session.h"
#include "forms/cash_count_dialog.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "registers/register_quirks.h"
#include "sales/entry/customer_selection.h"
#include "sales/entry/product_search.h"
#include "sales/sales_quirks.h"
#include "sales/ui/invoice_form.h"

namespace nivar {
namespace {

/// Installations whose invoice's customer search lists the customers with their associates' cards.
NIVAR_QUIRK(searchesByCard, "0263");
// Installations whose customer search can be narrowed to the customer type set on the register.
NIVAR_QUIRK(filtersByRegister, "0495");
// Installations where the cursor goes to ccodtipcli, and not to the name, once a customer is
// picked.
NIVAR_QUIRK(goesToPriceList, "0146", "0186", "0360");
/// Installations whose invoice's order search leads with the customer's identifier and is ordered by it.
NIVAR_QUIRK(searchesOrdersByCustomer, "K001");
/// Installations whose invoice's order search lists only the pending orders that are still orders ("PED").
NIVAR_QUIRK(ordersOnly, "E002");

} // namespace

// Three sources can answer, tried in this order: the customers with cards, the plain customer
// views, and the common search of buscasocio. Whichever runs, the result is one PickedCustomer, so
// the steps after the choice are shared. Nothing opens when the customer is to come from a card
// reader or a bar code.
void InvoiceForm::searchCustomer() {
    if (entry_->cardReader() || (session.fnc_eselcliente(readsCustomerBarCodes) && session.values().vplc_solobarra))
        return;
    std::optional<PickedCustomer> customer;
    if (session.fnc_eselcliente(searchesByCard)) {
        // The cards' own view when the database has one; else the customers with their associates' cards.
        const bool ownView = session.catalogue.hasView("clientefactu");
        // The two sources name their columns differently, so the name and type are read by
        // position and the customer's code by the alias cidcliente, which both provide. The left
        // join keeps customers without a card and lists one with two cards twice.
        const Lookup lookup{.title = "Buscar Clientes",
                            .source = ownView ? Sql("clientefactu")
                                              : Sql("clientefac v left join asmaestras a "
                                                    "on a.cidasociad = v.cid"),
                            .columns = {{ownView ? "cid" : "a.ccarneaso", "Carné", 100},
                                        {ownView ? "cnombre" : "v.cnombre", "Nombre", 300},
                                        {ownView ? "ctipoclien" : "v.ctipoclien", "Tipo", 80},
                                        {ownView ? "cid as cidcliente" : "v.cid as cidcliente", {}}}};
        if (const std::optional<Row> row = lookUp(workspace, lookup))
            customer = PickedCustomer{row->text("cidcliente"), row->at(1).text(), row->at(2).text()};
    } else if (fnc_activocnombasoci(session) != u"N" || session.fnc_eselcliente(filtersByRegister)) {
        Lookup lookup{
            .title = "Buscar Clientes",
            .source = fnc_activocnombasoci(session) != u"N" ? "clientefan" : "clientefac",
            .columns = {{"cid", "Identificador", 100}, {"cnombre", "Nombre", 300}, {"ctipoclien", "Tipo", 80}}};
        // With the setting at "N", this branch was reached through filtersByRegister, so only then
        // is the register's type looked up.
        if (fnc_activocnombasoci(session) == u"N") {
            const QString kind =
                session.db
                    .fun_traevalor("facajas", Sql("ccodigocaj = :caja", {{"caja", entry_->till().ccodigocaj}}),
                                   "ctipoclien")
                    .text();
            // Only "A" and "C" narrow the list: a register of type "C" lists customers of type
            // "C", while an empty or different type lists them all.
            if (kind == u"A" || kind == u"C")
                lookup.filter = Sql("ctipoclien = :kind", {{"kind", kind}});
        }
        if (const std::optional<Row> row = lookUp(workspace, lookup))
            customer = PickedCustomer{row->at(0).text(), row->at(1).text(), row->at(2).text()};
    } else {
        customer = buscasocio(workspace);
    }
    if (!customer)
        return;
    (*this)["cidasociad"].set(customer->code);
    // The field is filled before the entry takes the code, and the focus moves after that, once
    // the customer has been entered.
    entry_->enterCustomer(customer->code);
    focus(session.startsAs(goesToPriceList) ? "ccodtipcli" : "cnombrecli");
}

// Puts a supplier's name on the invoice as the customer's name. Only the name is passed on, not
// the supplier's code, and a name that can't be edited opens no search.
void InvoiceForm::searchSupplierName() {
    if (!(*this)["cnombrecli"].isEditable())
        return;
    const Lookup suppliers{
        .title = "Buscar proveedor",
        .source = "cpprovedor",
        .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 300}},
        .filter = "cactivopro = 'S'"};
    if (const std::optional<Row> row = lookUp(workspace, suppliers))
        entry_->setCustomerName(row->text("ccompania"));
}

void InvoiceForm::searchSaved() {
    const Lookup invoices{.title = "Buscar facturas",
                          .source = "fadocument",
                          .columns = {{"cnumdocume", "No. factura", 100},
                                      {"ccodigocaj", "Caja", 60},
                                      {"cnombrecli", "Nombre del Cliente", 220},
                                      {"cidasociad", "ID del Cliente", 105},
                                      {"dfechacrea", "Fecha", 65},
                                      {"nconsdocum", "Consecutivo", 40}},
                          .filter = Sql("ccodigocaj = :caja", {{"caja", entry_->till().ccodigocaj}}),
                          .initialOrder = 1};
    // The invoice is loaded by nconsdocum, not by the invoice number the cashier sees in the first
    // column.
    if (const std::optional<Row> row = lookUp(workspace, invoices))
        entry_->showSaved(row->integer("nconsdocum"));
}

// The count receives a table with one row: the cash balance of the period in the invoice's
// currency. The form is hidden while the count is open and shown again after it.
void InvoiceForm::countCash() {
    Table balances({"ccodmoneda", "nsaldoefec"});
    balances.add({entry_->draft().header.ccodmoneda, entry_->period().balances.cash});
    hide();
    frmdesgmoneda(workspace, {.ccodigocaj = entry_->till().ccodigocaj, .cur_saldos = balances});
    show();
}

void InvoiceForm::showKeys() {
    QStringList lines{"F5 = Habilita la confección de una nueva factura. ",
                      "F2 = Permite buscar o seleccionar un cliente o asociado. ",
                      "F6 = Habilita el registro de productos a la factura. ",
                      "F4 = Búsqueda o selección de productos a facturar. ",
                      "F8 = Genera registro con forma de pago cuenta por cobrar y automáticamente salva la factura. ",
                      "F9 = Habilita el formulario para el registro de formas de pago."};
    // Position 4 is the F8 line, counting from zero, so a line added or moved above it must change
    // this number too.
    if (session.fnc_eselcliente(noCreditKey))
        lines.removeAt(4);
    session.user.tell({lines.join('\r'), Icon::Information, "Teclas rápidas del proceso"});
}

void InvoiceForm::searchOrder() {
    const bool byCustomer = session.fnc_eselcliente(searchesOrdersByCustomer);
    std::vector<LookupColumn> columns{{"cnumpedido", "No. Pedido", 100},
                                      {"cnombrecli", "Nombre del Cliente", 220},
                                      {"cidasociad", "ID del Cliente", 105},
                                      {"dfechacrea", "Fecha", 65}};
    // The same four columns in another order: identifier, name, order number, date. The row is
    // later read by column name, so the order matters only to the display and to initialOrder.
    if (byCustomer)
        columns = {columns[2], columns[1], columns[0], columns[3]};
    // The initial order counts columns from one: 1 is the customer's identifier in the rearranged
    // list, and 2 is the customer's name in the usual one.
    const Lookup orders{.title = "Buscar pedidos",
                        .source = "faencapedi",
                        .columns = columns,
                        .filter = session.fnc_eselcliente(ordersOnly) ? Sql("cstatdocum = 'P' and cestadoped = 'PED'")
                                                                      : Sql("cstatdocum = 'P'"),
                        .initialOrder = byCustomer ? 1 : 2};
    if (const std::optional<Row> row = lookUp(workspace, orders)) {
        (*this)["cnumpedido"].set(row->text("cnumpedido"));
        entry_->enterOrder(row->text("cnumpedido"));
    }
}

void InvoiceForm::searchWarehouse() {
    const Lookup warehouses{
        .title = "Buscar Bodega",
        .source = "inbodegas",
        .columns = {{"ccodbodega", "Código Bodega", 120}, {"cdesbodega", "Descripción de la Bodega", 350}},
        .initialOrder = 1};
    if (const std::optional<Row> row = lookUp(workspace, warehouses))
        entry_->enterWarehouse(row->text("ccodbodega"));
}

// A product can be searched only while a line is open, because the choice is written into that
// line.
void InvoiceForm::searchProduct() {
    if (entry_->lineState() == LineState::None)
        return;
    const Lookup lookup = productLookup(session, entry_->till().ccodigocaj, (*this)["cmbbodega"].text());
    if (const std::optional<Row> row = lookUp(workspace, lookup)) {
        // The mark is cleared before the code is entered, so that the quantity rule counts as not
        // yet applied for the new product.
        entry_->line().quantityRuleApplied = false;
        // The code is taken from the first column, so productLookup must keep it there.
        entry_->enterCode(row->at(0).text());
        // The cursor moves on only if the line ended up with a product; otherwise it stays where
        // it is.
        if (!entry_->line().cnumproduc.isEmpty())
            focus("ncantidad");
    }
}

} // namespace nivar
