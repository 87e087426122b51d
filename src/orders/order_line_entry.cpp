/*
 * Builds the order's lines from one set of fields, line_, and sums them into the header. nuevoItem
 * opens a line, the enter and choose methods fill it, and a second nuevoItem checks it with
 * validarItem and copies it into lines_ with salvarItem. loadProduct derives price, cost, stock
 * and tax rate from the product together with the header's price list and client exemption, and
 * lineTotal turns them into amounts. totals then sums the saved lines, and it has to run before
 * computeAvailability, which subtracts the order's total from the credit.
 */
#include "orders/order_entry.h"

#include "catalog/sale_price.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "core/user.h"
#include "db/connection.h"
#include "orders/order_entry_parts.h"
#include "sales/entry/invoice_extras.h"
#include "sales/line_amounts.h"
#include "stock/costing.h"
#include "stock/stock_levels.h"

/// The order's line entry: the line fields and their checks, the product's price, cost and stock, the discounts, the
/// lines they build and the order's totals.
namespace nivar {
namespace {

/// Installations whose order net amount is the lines' gross amount.
NIVAR_QUIRK(netIsGross, "0046");
/// Installations that sell only active products.
NIVAR_QUIRK(activeProductsOnly, "E017");
/// Installations where a discount above the category's limit needs the supervisor.
NIVAR_QUIRK(supervisedDiscounts, "0018");
/// Installations whose invoice layout limits the lines of an order.
NIVAR_QUIRK(linesByInvoiceLayout, "E048");

const Message noCredit{"No posee disponible.", Icon::Warning, "CONTROL"};

} // namespace

void OrderEntry::nuevoItem() {
    if (!lineOpen()) {
        line_ = OrderLineFields();
        tolerate(session_, [&] {
            // This return leaves just the lambda: the warehouse stays empty for the user to
            // choose, and the line is still opened below.
            if (session_.db.value("select cutibodped from faparametr").yes())
                return;
            line_.ccodbodega = session_.db.value("select ccodbodega from cpparametr").text();
        });
        lines_.startNew();
        return;
    }
    // A refused check throws before the save, so the line stays open with what was typed.
    validarItem();
    salvarItem();
}

void OrderEntry::validarItem() {
    // Holds just the fields that lineKey reads. A product that keeps stock is identified by
    // warehouse and code; for others the description joins the key, so the same service may appear
    // twice with different texts.
    OrderLine probe{.cnumproduc = line_.cnumproduc,
                    .ccodbodega = line_.ccodbodega,
                    .cdescprodu = line_.cdescprodu,
                    .cmaneexist = line_.cmaneexist};
    if (const std::optional<qsizetype> holder = lines_.repeated(lineKey(probe)); holder && lineMode() == LineMode::New)
        throw Refusal(repeatedLine);
    // With 12 lines present the thirteenth asks first, and so does each new line after it.
    // Declining refuses with an empty message, as the question has already said why.
    if (session_.fnc_eselcliente(ordersOrProformas) && lines_.lines().size() >= 12 && lineMode() == LineMode::New) {
        const Answer more = session_.user.ask({{"Ha sobrepasado el número de artículos por pedido, desea continuar?",
                                                Icon::Question, "fafPedido.Validar_Item"},
                                               Answer::No});
        refuseIf(more != Answer::Yes, Message());
    }
    if (session_.fnc_eselcliente(linesByInvoiceLayout)) {
        const Value layout = session_.db.orSay(stop("No existe formato de factura."))
                                 .value("select creporte from faencimpre where cformacons = 'G' order by cconsforma");
        // The layout's name is compared without its extension and in capitals, so
        // "factugraf_zelu1.xyz" matches the first limit. Other layouts set no limit.
        const QString name = layout.text().section('.', 0, 0).toUpper();
        const qsizetype present = qsizetype(lines_.lines().size());
        refuseIf((name == u"FACTUGRAF_ZELU1" && present >= 14) || (name == u"FACTUGRAF_ZELU2" && present >= 26),
                 {"No puede facturar más artículos", Icon::Information});
    }
    // A product that keeps no stock may go without a warehouse.
    refuseIf(line_.cmaneexist && line_.ccodbodega.isEmpty(), {"Debe seleccionar una bodega"}, "ccodbodega");
    refuseIf(line_.cnumproduc.isEmpty(), {"Debe seleccionar un producto"}, "cnumproduc");
    refuseIf(line_.ncantidad <= 0, {"La cantidad de producto es incorrecta"}, "ncantidad");
    // The refusal goes back to the product, from which loadProduct derives the price.
    refuseIf(line_.npreciouni <= 0, {"El precio del producto debe ser mayor que cero"}, "cnumproduc");
    // "00" stands for no type chosen: it is the default of a new line and what loadProduct sets
    // for a product without types.
    refuseIf(operationTypeRequired_ && line_.ccodoperac == u"00",
             {"Debe eligir el tipo de operación para el producto.", Icon::Warning, "CONTROL"}, "ccodoperac");
    if (settings_.ccreasolic) {
        // The line's total must fit, less what the line held before when it is changed.
        Decimal held;
        if (lineMode() == LineMode::Modify && lines_.selectedLine())
            held = lines_.selectedLine()->npreciotot;
        // The available credit is already net of the saved lines. With 100 left and a line that
        // held 300, its new total may reach 400.
        refuseIf(available_ + held < line_.npreciotot, noCredit);
    }
}

void OrderEntry::salvarItem() {
    QString centre;
    if (!line_.ccodbodega.isEmpty()) {
        centre = session_.db.value("select ccodcentro from inbodegas where ccodbodega = :b", {{"b", line_.ccodbodega}})
                     .text();
    }
    const Row* warehouse = warehouses_.find("ccodbodega", line_.ccodbodega);
    // The line takes its own copy of the client's exemption percentage, and enterClient does not
    // touch lines already saved. A warehouse code missing from the list is shown as "NO APLICA".
    lines_.save({.cnumproduc = line_.cnumproduc,
                 .ccodbodega = line_.ccodbodega,
                 .cdesbodega = warehouse ? warehouse->text("cdesbodega") : QString("NO APLICA"),
                 .cunimedida = line_.cunimedida,
                 .cdescprodu = line_.cdescprodu,
                 .ncantidad = line_.ncantidad,
                 .npreciouni = line_.npreciouni,
                 .ndescuento = line_.ndescuento,
                 .nmontodesc = line_.nmontodes,
                 .nmtoimpues = line_.nmtoimpues,
                 .npreciotot = line_.npreciotot,
                 .nmontocost = line_.npreciocos,
                 .nimpuestos = line_.nimpuestos,
                 .nporcexone = settings_.exemptionLogic ? exemptPercent_ : Decimal(),
                 .cmaneexist = line_.cmaneexist,
                 .ccodoperac = line_.ccodoperac,
                 .ccodcentro = centre});
    lines_.select(0);
    // Must come before computeAvailability, which subtracts the header's new total.
    totals();
    if (settings_.ccreasolic)
        computeAvailability();
}

void OrderEntry::modificarItem() {
    if (lineOpen()) {
        // The line has to be closed first, since selectLine does nothing while one is open.
        // Reloading the selected line then replaces the abandoned values in the fields.
        lines_.cancel();
        if (lines_.selected())
            selectLine(*lines_.selected());
        return;
    }
    lines_.startModify();
}

bool OrderEntry::borrarItem() {
    if (!lines_.selected())
        return false;
    if (session_.user.ask({{"¿Desea eliminar el producto actual?", Icon::Question}, Answer::Yes}) != Answer::Yes)
        return false;
    const std::optional<OrderLine> removed = lines_.remove();
    // Gives the line's total back without asking for the credit again: 100 available and a removed
    // line of 50 make 150.
    if (removed && settings_.ccreasolic)
        available_ += removed->npreciotot;
    totals();
    if (lines_.selected())
        selectLine(*lines_.selected());
    return true;
}

void OrderEntry::selectLine(qsizetype row) {
    // Selecting another row must not overwrite the line under entry.
    if (lineOpen())
        return;
    lines_.select(row);
    const OrderLine* line = lines_.selectedLine();
    if (!line)
        return;
    // Carried over so that the field keeps its previous type if the read of the types below fails;
    // in that case the list stays empty while the other fields already show the selected line.
    const QString operation = line_.ccodoperac;
    line_ = OrderLineFields{.cnumproduc = line->cnumproduc,
                            .cdescprodu = line->cdescprodu,
                            .cunimedida = line->cunimedida,
                            .ccodbodega = line->ccodbodega,
                            .ccodoperac = operation,
                            .ncantidad = line->ncantidad,
                            .npreciouni = line->npreciouni,
                            .ndescuento = line->ndescuento,
                            .nmontodes = line->nmontodesc,
                            .npreciotot = line->npreciotot,
                            .nimpuestos = line->nimpuestos,
                            .nmtoimpues = line->nmtoimpues,
                            .npreciocos = line->nmontocost,
                            .cmaneexist = line->cmaneexist};
    // The stock is read afresh, as the saved line does not hold it. lineStock takes the product
    // and warehouse from line_, so this follows the copy.
    line_.nexistenci = lineStock(line->cmaneexist, sellsFromThePrincipal());
    if (session_.db.attempt([&] { line_.operationTypes = operationTypes(session_.db, line->cnumproduc); }))
        return;
    line_.ccodoperac = line->ccodoperac;
}

bool OrderEntry::sellsFromThePrincipal() {
    const std::optional<Row> consolidation =
        session_.fnc_eselcliente(ordersOrProformas)
            ? session_.db.orSay(stop("{error}")).row("select cconsolida, cbasedatos from faparametr")
            : std::nullopt;
    // The flag alone is not enough: the principal's database must also be named. Other
    // installations skip the read and get false.
    return consolidation && consolidation->yes("cconsolida") && !consolidation->text("cbasedatos").isEmpty();
}

// Whether stock is kept comes as an argument because loadProduct asks before it has updated
// line_.cmaneexist.
Decimal OrderEntry::lineStock(bool keepsStock, bool fromThePrincipal) {
    if (fromThePrincipal)
        return keepsStock ? existencia2(session_, "0001", line_.cnumproduc) : Decimal();
    return line_.ccodbodega.isEmpty() ? Decimal() : existencia(session_, line_.ccodbodega, line_.cnumproduc);
}

void OrderEntry::enterQuantity(Decimal quantity) {
    // A wrong quantity is replaced by 1 and not refused, which also keeps loadProduct's division
    // by the quantity away from zero.
    if (quantity <= 0) {
        session_.user.notice("Cantidad incorrecta");
        quantity = 1;
    }
    line_.ncantidad = quantity;
    lineTotal();
    totals();
}

void OrderEntry::enterProduct(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) {
        line_.cnumproduc.clear();
        return;
    }
    // "123" becomes "000000000000123"; a longer code is kept whole.
    line_.cnumproduc = code.rightJustified(15, '0');
    try {
        loadProduct();
    } catch (...) {
        // loadProduct may throw halfway, with some fields already replaced. Without a code
        // validarItem refuses the line, so such a mixture cannot be saved.
        line_.cnumproduc.clear();
        throw;
    }
    lineTotal();
    totals();
}

// Runs for a new product and again when the warehouse or the price list changes, because cost,
// stock and price depend on them. A price typed before is replaced by the derived one.
void OrderEntry::loadProduct() {
    QString condition;
    // With this condition an inactive product is refused as if it did not exist.
    if (session_.fnc_eselcliente(activeProductsOnly))
        condition = " and p.cprodinact = 'N'";
    const std::optional<Row> product =
        session_.db.orSay(stop("{error}"))
            .row("select p.cnumproduc, p.cnomproduc, p.cunimedida, p.npreciouni, p.cprecbarra, p.cmaneexist, "
                 "p.nimpuestos, p.ctipvaluac, p.cmarcaprod, p.cmodelopro, p.cmodipreci, p.ccodmoneda "
                 "from inproducto p where p.cnumproduc = :p" +
                     condition,
                 {{"p", line_.cnumproduc}});
    refuseIf(!product, stop("El producto seleccionado no existe"), "cnumproduc");
    Decimal cost = product->number("npreciouni");
    if (product->text("ctipvaluac") != u"P") {
        // getcosto answers for the whole quantity, so the unit cost is its result divided by it:
        // 250 for 10 units gives 25. Products valued with "P" use their own npreciouni instead.
        const Decimal total = getcosto(
            session_,
            StockMove{.product = line_.cnumproduc, .quantity = line_.ncantidad, .warehouse = line_.ccodbodega});
        refuseIf(total <= 0, stop("No fue posible obtener el precio de costo del producto seleccionado"), "cnumproduc");
        cost = total / line_.ncantidad;
    }
    const bool concatenates =
        session_.fnc_eselcliente(ordersOrProformas) && session_.db.value("select cprodconca from faparametr").yes();
    // While a saved line is modified its description may have been edited, so it is kept unless
    // empty.
    if (lineMode() != LineMode::Modify || line_.cdescprodu.isEmpty()) {
        line_.cdescprodu = concatenates
                               ? product->text("cmarcaprod").trimmed() + "-" + product->text("cmodelopro").trimmed() +
                                     "-" + product->text("cnomproduc").trimmed()
                               : product->text("cnomproduc");
    }
    const bool principal = sellsFromThePrincipal();
    line_.nexistenci = lineStock(product->yes("cmaneexist"), principal);
    // Just a warning: the load goes on, and validarItem does not check the stock.
    if (principal && product->yes("cmaneexist") && line_.nexistenci.isZero()) {
        session_.user.tell({"Este producto no cuenta con las existencias requeridas en este pedido, \n"
                            "favor validar el inventario antes de guardar en firme"});
    }
    line_.cunimedida = product->text("cunimedida");
    line_.npreciouni =
        precioventa(session_, line_.cnumproduc, header_.ccodtipcli, cost, product->text("ccodmoneda")).rounded(4);
    line_.cmodipreci = product->yes("cmodipreci");
    // The line keeps the rate after the exemption, so lineTotal needs to know nothing of the
    // client. For 13 less an exemption of 8 it holds 5.
    line_.nimpuestos = exemptTax(product->number("nimpuestos"));
    productPrice_ = product->number("npreciouni");
    line_.npreciocos = cost;
    line_.cmaneexist = product->yes("cmaneexist");

    line_.operationTypes = operationTypes(
        session_.db.orSay({"No fue posible consultar los tipos de operaciones.", Icon::Warning, "CONTROL"}),
        line_.cnumproduc);
    // Where a type is required, a list with a single entry counts as none defined.
    refuseIf(line_.operationTypes.size() <= 1 && operationTypeRequired_,
             {"Este producto no tiene definido tipos de operación, por lo que no puede ser incluido en el pedido.",
              Icon::Warning, "CONTROL"},
             "cnumproduc");
    // The first type is proposed. If its code is "00" and a type is required, validarItem holds
    // the line until another is chosen.
    line_.ccodoperac = line_.operationTypes.empty() ? QString("00") : line_.operationTypes.front().text("ccodoperac");
    lineTotal();
}

void OrderEntry::chooseWarehouse(const QString& code) {
    line_.ccodbodega = code;
    if (!line_.cnumproduc.isEmpty())
        loadProduct();
}

void OrderEntry::enterPrice(Decimal price) {
    if (price < 0) {
        session_.user.notice("Precio incorrecto");
        price = 0;
    }
    // The floor is the product's own npreciouni from its last load: with 50, a price of 49.99 is
    // refused and 50 passes. The refusal leaves the previous price in the line.
    if (session_.fnc_eselcliente(pricesTypedOver) && price < productPrice_) {
        throw Refusal(Message{"Precio Unitario no puede ser menor al precio de costo", Icon::Warning, "Validación ..."})
            .at("npreciouni");
    }
    line_.npreciouni = price;
    lineTotal();
    totals();
}

void OrderEntry::enterDiscountPercent(Decimal percent) {
    // Exactly 100 is also out of range and becomes 0.
    if (percent < 0 || percent >= 100) {
        session_.user.notice("Descuento incorrecto");
        percent = 0;
    }
    if (session_.fnc_eselcliente(supervisedDiscounts) && percent > 0) {
        QString supervisor;
        explaining(stop("No fue posible consultar usuario supervisor.\n{error}"), [&] {
            const Value stored = session_.db.value("select cusuasuper from facajas order by ccodigocaj");
            // With no supervisor stored, the current user is taken. A stored but empty one skips
            // the category check below.
            supervisor = stored.isNull() ? session_.vpbc_codusuario : stored.text();
        });
        if (!supervisor.isEmpty() && !line_.cnumproduc.isEmpty()) {
            const std::optional<Row> category =
                session_.db
                    .orSay({"No fue posible consultar las tablas de productos y categorías.\n{error}", Icon::Stop,
                            "ndescuento.valid"})
                    .row("select c.nporcdescu from inproducto p join incateprod c on c.ccateprodu = p.ccateprodu "
                         "where p.cnumproduc = :p",
                         {{"p", line_.cnumproduc}});
            refuseIf(!category, {"No está definida la categoría del producto", Icon::Warning, "ndescuento.valid"},
                     "ndescuento");
            const Decimal limit = category->number("nporcdescu");
            // A limit of zero means no limit. With a limit of 10, a discount of 10 passes and 10.5
            // needs the authorisation, which the default service declines.
            if (limit > 0 && percent > limit && !services_.fafpususup(supervisor)) {
                session_.user.notice("No se puede realizar ese descuento");
                // Carries the field alone, since the notice has given the reason; the earlier
                // discount stays in the line.
                throw Refusal().at("ndescuento");
            }
        }
    }
    line_.ndescuento = percent;
    lineTotal();
    totals();
}

void OrderEntry::enterDiscountAmount(Decimal amount) {
    if (amount < 0) {
        session_.user.notice("Descuento incorrecto");
        amount = 0;
    }
    line_.nmontodes = amount;
    lineTotal(true);
    // The percentage is known only after lineTotal has derived it from the amount. If it comes to
    // 100 or more, both go back to zero: the second call works from the percentage and overwrites
    // the typed amount.
    if (line_.ndescuento < 0 || line_.ndescuento >= 100) {
        line_.ndescuento = 0;
        lineTotal();
    }
    totals();
}

void OrderEntry::lineTotal(bool amountTyped) {
    LineTerms terms{.quantity = line_.ncantidad,
                    .price = line_.npreciouni,
                    .discountPercent = line_.ndescuento,
                    .taxPercent = line_.nimpuestos};
    // The typed amount is passed just when it is the source; otherwise the percentage decides.
    // Percentage and amount are both written back, so the two fields agree after rounding.
    if (amountTyped)
        terms.discountAmount = line_.nmontodes;
    const LineAmounts amounts =
        total_linea(terms, {.mode = rounding_, .installation = session_.installation(), .percentDecimals = 2});
    line_.ndescuento = amounts.discountPercent;
    line_.nmontodes = amounts.discount;
    line_.nmtoimpues = amounts.tax;
    line_.npreciotot = amounts.total;
}

void OrderEntry::totals() {
    // Summed from scratch, so an order without lines gives zeros. One line of 2 at 50 with a
    // discount of 10 and a tax of 11.70 totals 101.70: the net is 90, or 100 in the netIsGross
    // installations.
    Decimal discount, tax, total, gross;
    for (const OrderLine& line : lines_.lines()) {
        discount += line.nmontodesc;
        tax += line.nmtoimpues;
        total += line.npreciotot;
        gross += line.ncantidad * line.npreciouni;
    }
    header_.nmontodesc = discount;
    header_.nmontoimpu = tax;
    header_.nmontotota = total;
    header_.nmontoneto = session_.fnc_eselcliente(netIsGross) ? gross : total - tax;
}

} // namespace nivar
