/*
 * Fills a line entry from its product code: product row, warehouse, stock, lot, cost, price,
 * quantity, default discount and amounts. The load method runs these steps in a fixed order,
 * because each reads fields that earlier ones have set on the shared line. The same line may be
 * loaded again, so it also carries marks of what was already proposed or applied, which keep a
 * reload from overwriting what the cashier typed. A product that is unknown, not for sale or
 * without a cost is refused midway, when part of the line has already changed.
 */
#include "sales/entry/product_loading.h"
#include "sales/sales_quirks.h"

#include "base/texts.h"
#include "catalog/sale_price.h"
#include "core/cash_rounding.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "sales/entry/code_reading.h"
#include "sales/entry/entry_setup.h"
#include "sales/entry/line_pricing.h"
#include "stock/costing.h"

namespace nivar {
namespace {

/// Codes that carry their price: the product in the first nine characters, the price in the next five.
NIVAR_QUIRK(labelledPrices, "0445");
NIVAR_QUIRK(roundsPricesByRule, "0053");
NIVAR_QUIRK(leavesPricesUnrounded, "0200");
/// Shows the product's stock over all warehouses.
NIVAR_QUIRK(showsTotalStock, "0008");
/// Scale codes give the quantity whatever the unit's factor.
NIVAR_QUIRK(weighsByScaleCode, "0008");
/// A stock below one is not proposed as the quantity.
NIVAR_QUIRK(keepsQuantityUnderOne, "0170", "0139", "0064", "0232");

/// Propose the lot to sell first by a procedure of their own.
NIVAR_QUIRK(lotsByProcedure, "0159");
/// Keep the expiry of lots apart from their stock rows.
NIVAR_QUIRK(expiriesApart, "0049");

const QString loadTitle = "cargar_producto";

Message loadMessage(const QString& text) {
    return {text, Icon::Warning, loadTitle};
}

// A missing brand or model leaves a single space in its place: "TALADRO" with brand "ACERO" and no
// model gives "TALADRO/Marca:ACERO " with a trailing space.
QString describe(const Row& product) {
    const QString brand = product.text("cmarcaprod").trimmed();
    const QString model = product.text("cmodelopro").trimmed();
    return product.text("cnomproduc").trimmed() + (brand.isEmpty() ? " " : "/Marca:" + brand) +
           (model.isEmpty() ? " " : "/Modelo:" + model);
}

// The left joins let a product without category, unit or supplier still load. The category's
// discount is renamed to ndesccateg because the product row has an nporcdescu of its own, and a
// missing supplier reads as "N".
Sql productQuery(const QString& code) {
    return Sql("select p.*, c.nporcutil, c.nporcdescu as ndesccateg, u.cvalidguar, u.nvalordefe, u.nfactoruni, "
               "u.cnombcorto, coalesce(s.cnocobrimp, 'N') as cprovnocob from inproducto p "
               "left join incateprod c on c.ccateprodu = p.ccateprodu "
               "left join inunidades u on u.cunimedida = p.cunimedida "
               "left join cpprovedor s on s.ccodprovee = p.ccodprovee where p.cnumproduc = :code",
               {{"code", code}});
}

} // namespace

// Stock, lots and cost are looked up under this code, while cnumproduc keeps the whole label, from
// which the price is read later.
QString LineEntry::storedCode() const {
    return pricedByLabel ? paddedProductCode(cnumproduc.left(9)) : cnumproduc;
}

// The pointer leads into the stock vector, so it holds only until the stock is read again. Null
// means that no such row was read.
const StockRow* LineEntry::stockAt(const QString& warehouse, const QString& lot) const {
    const auto found = std::ranges::find_if(
        stock, [&](const StockRow& row) { return same(row.ccodbodega, warehouse) && same(row.clote, lot); });
    return found == stock.end() ? nullptr : &*found;
}

ProductLoader::ProductLoader(Session& session, const SalesRegister& till,
                             const std::vector<WarehouseChoice>& warehouses)
    : session_(session), till_(till), warehouses_(warehouses) {}

QString ProductLoader::warehouseName(const QString& code) const {
    const auto found =
        std::ranges::find_if(warehouses_, [&](const WarehouseChoice& choice) { return same(choice.ccodbodega, code); });
    // A warehouse outside the register's list, such as one preferred by the sale, has its name
    // read from the database.
    if (found != warehouses_.end())
        return found->cdesbodega;
    return code.isEmpty()
               ? QString()
               : session_.db.value("select cdesbodega from inbodegas where ccodbodega = :code", {{"code", code}})
                     .text();
}

Row ProductLoader::readProduct(LineEntry& line) const {
    // Cleared first, since the line may still carry the mark of an earlier code.
    line.pricedByLabel = false;
    // A product stored under the full code wins over reading the code as a label.
    if (auto product = session_.db.row(productQuery(line.cnumproduc)))
        return *product;
    const bool labelled = session_.fnc_eselcliente(labelledPrices);
    const std::optional<Row> product =
        labelled ? session_.db.row(productQuery(paddedProductCode(line.cnumproduc.left(9)))) : std::nullopt;
    // Where labels are not in use the product is empty here, so the code is refused. A product
    // found by its first nine characters must also be marked as carrying its price in the code.
    refuseIf(!product || (labelled && !product->yes("cprecbarra")), unknownProduct());
    line.pricedByLabel = true;
    return *product;
}

void ProductLoader::readStock(LineEntry& line) const {
    line.stock.clear();
    if (!line.cmaneexist)
        return;
    QStringList places;
    for (const WarehouseChoice& choice : warehouses_)
        places += choice.ccodbodega;
    // The line's own warehouse is added because it may lie outside the register's list, and its
    // stock would then show as 0.
    places += line.ccodbodega;
    const Table rows = session_.db.query("select ccodbodega, clote, nexistenci, nminexiste, dfechavenc from inexistenc "
                                         "where cnumproduc = :code and ccodbodega in (:places) "
                                         "order by ccodbodega, clote",
                                         {{"code", line.storedCode()}, {"places", places}});
    for (const Row& row : rows) {
        line.stock.push_back({row.text("ccodbodega"), row.text("clote"), row.number("nexistenci"),
                              row.number("nminexiste"), row.date("dfechavenc")});
    }
}

Decimal ProductLoader::unitCost(const LineEntry& line, const Row& product) const {
    // Products that keep no stock, and those priced by label, take the product row's npreciouni as
    // cost and are never valued.
    if (!line.cmaneexist || line.pricedByLabel)
        return product.number("npreciouni");
    // The cost is asked for the whole quantity and divided back to one unit; a quantity of 0 or
    // less counts as 1, which also avoids dividing by zero.
    const Decimal quantity = line.ncantidad > 0 ? line.ncantidad : Decimal(1);
    const Decimal cost = getcosto(session_, product,
                                  {.product = line.storedCode(),
                                   .quantity = quantity,
                                   .warehouse = line.ccodbodega,
                                   .lot = line.clote,
                                   .valuation = product.text("ctipvaluac")});
    refuseIf(cost <= 0, {"No fue posible obtener el precio de costo del producto " + line.storedCode() +
                             " con ese tipo de valuación, por favor verifique",
                         Icon::Warning, "cargar_producto (getcosto)"});
    return cost / quantity;
}

Decimal ProductLoader::salePrice(const LineEntry& line, const Row& product, const SaleTerms& terms) const {
    ExchangeRates rates(session_);
    const Decimal price = precioventa(session_, rates, product, terms.ccodtipcli, line.npreciocos, terms.ccodmoneda);
    // The first rule that applies to the installation decides, so the order of these tests
    // matters; without one, the price is rounded to four decimals.
    if (session_.fnc_eselcliente(roundsCreditCustomers))
        return fun_redondear(terms.creditCustomer ? QString("1") : till_.credondeo, price, session_.installation());
    if (session_.fnc_eselcliente(roundsPricesByRule))
        return fun_redondear(till_.credondeo, price, session_.installation());
    if (session_.fnc_eselcliente(leavesPricesUnrounded))
        return price;
    return price.rounded(4);
}

void ProductLoader::applyQuantityRule(LineEntry& line, const Row& product) const {
    if (!till_.autoguardar)
        return;
    // The mark makes this run once per code: on a reload the quantity typed meanwhile stays, and
    // the line stops waiting. A weighed quantity of 10 with a factor of 4 becomes 2.5, unless the
    // installation takes the scale's quantity as it is.
    if (product.yes("cvalidguar") && !till_.prp_cguardcant && !line.quantityRuleApplied) {
        line.quantityRuleApplied = true;
        const Decimal factor = product.number("nfactoruni");
        if (factor > 0 && line.weighed)
            line.ncantidad =
                session_.fnc_eselcliente(weighsByScaleCode) ? line.weighedQuantity : line.ncantidad / factor;
        else
            line.ncantidad = product.number("nvalordefe");
        line.waitsForQuantity = true;
        return;
    }
    line.waitsForQuantity = false;
    // With 0.6 left in stock, the line gets 0.6 as its quantity, whatever it held before.
    if (!session_.fnc_eselcliente(keepsQuantityUnderOne) && line.nexistenci > 0 && line.nexistenci < 1)
        line.ncantidad = line.nexistenci;
}

void ProductLoader::applyDefaultDiscount(LineEntry& line, const Row& product, const SaleTerms& terms,
                                         const LoadOptions& options) const {
    if (options.keepPrice)
        return;
    const Decimal usual = product.number("nporcdescu");
    const bool editable = discountEditable(till_);
    // Without the customer check, a product lacking a usual discount leaves the field as it was;
    // with the check, the field is always set, to 0 when the discount is not due.
    if (!till_.prp_validadescuento) {
        if ((editable || terms.applyDiscount) && usual > 0)
            line.ndescuento = usual;
        return;
    }
    line.ndescuento = ((terms.isAssociate && editable) || terms.applyDiscount) && usual > 0 ? usual : Decimal();
}

// Expects the product row, the warehouse and the stock rows to be on the line already.
void ProductLoader::proposeLot(LineEntry& line) const {
    if (session_.fnc_eselcliente(lotsByProcedure)) {
        const Table oldest =
            session_.db.call("USP_Sel_ObtenerLoteAntiguoProducto_Filter", {line.storedCode(), line.ccodbodega});
        // The first row returned is taken; no row clears both the lot and its expiry.
        line.clote = oldest.empty() ? QString() : oldest.front().text("clote");
        line.dfechavenc = oldest.empty() ? QDate() : oldest.front().date("dfechavenc");
        line.nexistenci = shownStock(line);
        return;
    }
    if (session_.fnc_eselcliente(expiriesApart)) {
        // The expiry dates are those kept apart from the stock rows.
        const Table expiries = session_.db.query("select clote, dfechavenc from invencprod where cnumproduc = :p",
                                                 {{"p", line.storedCode()}});
        // Done before sorting, which goes by these dates. A lot without an entry there ends up
        // without a date, even if its stock row had one.
        for (StockRow& row : line.stock) {
            const Row* expiry = expiries.find("clote", row.clote);
            row.dfechavenc = expiry ? expiry->date("dfechavenc") : QDate();
        }
    }
    // These point into the line's stock, which must not grow or shrink until the lot is chosen.
    std::vector<const StockRow*> lots;
    for (const StockRow& row : line.stock) {
        if (same(row.ccodbodega, line.ccodbodega) && row.nexistenci > 0)
            lots.push_back(&row);
    }
    // Rows without a date come first in either order, as the database sorts missing values.
    const bool firstIn = same(line.product->text("ctipvaluac"), "F");
    // The stable sort leaves lots with equal dates in the lot order of the stock query.
    std::ranges::stable_sort(lots, [&](const StockRow* a, const StockRow* b) {
        if (a->dfechavenc.isNull() != b->dfechavenc.isNull())
            return a->dfechavenc.isNull();
        return firstIn ? a->dfechavenc > b->dfechavenc : a->dfechavenc < b->dfechavenc;
    });
    if (lots.empty()) {
        line.clote.clear();
        line.dfechavenc = {};
    } else {
        line.clote = lots.front()->clote;
        // An undated lot shows the day after the work date, so the line still holds a valid
        // expiry.
        line.dfechavenc =
            lots.front()->dfechavenc.isValid() ? lots.front()->dfechavenc : session_.workDate().addDays(1);
    }
    line.nexistenci = shownStock(line);
}

Decimal ProductLoader::shownStock(const LineEntry& line) const {
    if (session_.fnc_eselcliente(showsTotalStock) && line.product)
        return line.product->number("nexistenci");
    if (line.ccodbodega.isEmpty())
        return 0;
    // The lot must match too, so stock held under other lots of the same warehouse is not counted.
    const StockRow* row = line.stockAt(line.ccodbodega, line.clote);
    return row ? row->nexistenci : Decimal();
}

QString ProductLoader::lowestStockedWarehouse(const LineEntry& line) const {
    std::optional<QString> lowest;
    for (const WarehouseChoice& choice : warehouses_) {
        // A stock row is enough to count as stocked, even one with a quantity of 0.
        const bool stocked = std::ranges::any_of(
            line.stock, [&](const StockRow& row) { return same(row.ccodbodega, choice.ccodbodega); });
        // Codes are compared as text, so "0002" comes before "0010". An empty choice, the one for
        // no warehouse, is passed over.
        if (stocked && !choice.ccodbodega.isEmpty() && (!lowest || choice.ccodbodega < *lowest))
            lowest = choice.ccodbodega;
    }
    return lowest.value_or(QString());
}

void ProductLoader::load(LineEntry& line, const SaleTerms& terms, const LoadOptions& options) const {
    if (line.cnumproduc.trimmed().isEmpty())
        return;
    const Row product = readProduct(line);
    refuseIf(!product.yes("cpermventa"), loadMessage("El producto seleccionado no permite ventas"));
    // Stored before the lot and stock steps, which read the product from the line.
    line.product = product;
    line.cutilalqui = product.yes("cutilalqui");
    refuseIf(options.fromCode && line.cutilalqui && terms.cidasociad.trimmed().isEmpty(),
             {"Este producto utiliza alquiler, por lo que es necesario definir el Cliente para continuar",
              Icon::Warning, "Mensaje del Sistema"});
    line.cmaneexist = product.yes("cmaneexist");
    line.cexistlote = product.yes("cexistlote");

    // Kept aside because the field is overwritten before the two are compared.
    const QString before = line.lotProposedFor;
    // The code "0000" stands for no preference; then the caller's warehouse is used, or failing
    // that the lowest stocked one chosen below.
    if (terms.preferredWarehouse != u"0000")
        line.ccodbodega = terms.preferredWarehouse;
    else if (options.warehouse)
        line.ccodbodega = *options.warehouse;
    // Has to follow the choice above, since the line's warehouse is part of the query, and precede
    // the search for a stocked one, which looks through these rows.
    readStock(line);
    if (terms.preferredWarehouse == u"0000" && !options.warehouse && line.cmaneexist) {
        line.ccodbodega = lowestStockedWarehouse(line);
    }
    line.cdesbodega = warehouseName(line.ccodbodega);

    // A lot is proposed only for a new product or warehouse, so that one typed or kept stays.
    line.lotProposedFor = line.storedCode() + '|' + line.ccodbodega;
    // A product not kept by lot must have an empty lot, or its stock row would not be matched by a
    // leftover one.
    if (!line.cexistlote)
        line.clote.clear();
    else if (line.lotProposedFor != before)
        proposeLot(line);
    line.nexistenci = shownStock(line);

    // Costing uses the warehouse and lot, so both are settled by now; the sale price below in turn
    // starts from this cost.
    line.npreciocos = unitCost(line, product);
    if (!options.keepDescription && !line.cutilalqui)
        line.cdescprodu = describe(product);
    line.cunimedida = product.text("cunimedida");
    // A kept price of 0 counts as none and is computed after all.
    if (!options.keepPrice || line.npreciouni.isZero()) {
        line.npreciouni = salePrice(line, product, terms);
        if (line.pricedByLabel) {
            line.listPrice = line.npreciouni;
            // The label "123456789012500" has "01250" after its first nine characters, so the
            // price is 1250; characters that do not form a number give 0. The list price is saved
            // first because this replaces it.
            line.npreciouni = Decimal::parse(line.cnumproduc.mid(9, 5)).value_or(Decimal()).truncated();
        }
    }
    // The supplier's exemption counts only when the product also has cgeneracxp set.
    line.cnocobrimp = product.yes("cgeneracxp") && product.yes("cprovnocob");
    line.nimpuestos = terms.customerExempt ? Decimal() : product.number("nimpuestos");
    line.priceEditable = product.yes("cmodipreci");
    line.askserial = product.yes("cnumserie");
    // Runs after the shown stock is known, which may become the quantity, and before the amounts,
    // which multiply by it.
    applyQuantityRule(line, product);
    applyDefaultDiscount(line, product, terms, options);
    // Comes last, once quantity, price, discount and tax are set. The discount is taken as a
    // percentage, so an amount left from before is not used as input.
    computeLineAmounts(session_, till_, terms, line);
}

} // namespace nivar
