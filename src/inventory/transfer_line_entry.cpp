/*
 * Builds the lines of a transfer from one set of entry fields: product, lot, unit, stock and
 * quantity. In entry mode a product is read together with its units and stock; entering the
 * quantity then checks the fields, adds a line and empties them for the next one. In request mode
 * the path runs the other way: selecting a line copies it into the fields, a new quantity only
 * marks a change, and `salvar` writes it to the list. Stock is found by warehouse, product, lot
 * and unit together, so those must be set before `loadStock` runs. `current_` may be out of range
 * and is tested before it indexes `lines_`.
 */
#include "inventory/transfer_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "inventory/inventory_quirks.h"

/// The transfer's lines: the product, its lot, unit and stock in both warehouses, the quantity and its checks, and the
/// grid of the lines to move.
namespace nivar {
namespace {

/// Installations whose transfers count quantities to four decimals.
NIVAR_QUIRK(transferQuantitiesOfFour, "0008", "0044");
/// Installations that refuse a second line of one product with the same quantity.
NIVAR_QUIRK(transferRepeatsRefused, "0294");
/// Installations whose line grid only refreshes when a heading is clicked.
NIVAR_QUIRK(transferGridOnlyRefreshed, "0044", "0478");

const Message productAlreadyListed("El producto ya se encuentra en la lista de productos a mover.");
const Message noOrigin("Debe seleccionar la bodega de origen");
const Message noDestination("Debe seleccionar la bodega de destino");

} // namespace

int TransferEntry::quantityDecimals() const {
    return session_.fnc_eselcliente(transferQuantitiesOfFour) ? 4 : 2;
}

QString TransferEntry::quantityMask() const {
    if (cnumproduc_.isEmpty())
        return quantityDecimals() == 4 ? "999,999,999.9999" : "999,999,999.99";
    return fractional_ ? "999,999,999.9999" : "999,999,999";
}

bool TransferEntry::productEditable() const {
    return !requestMode_ && !viewMode_ && !session_.fnc_eselcliente(requestsPostedDirectly);
}

void TransferEntry::enteringProduct() const {
    if (origin_.code.isEmpty())
        session_.user.tell(noOrigin);
    else if (destination_.code.isEmpty())
        session_.user.tell(noDestination);
}

// The code is padded before it is compared, so "123" is matched as "000000000000123" against the
// lines. The refusals come before `cnumproduc_` is assigned, so a refused code does not replace
// the product already there. The origin is required because units and stock are read from it.
void TransferEntry::enterProduct(const QString& typed) {
    lotOpen_ = false;
    if (typed.trimmed().isEmpty()) {
        cnumproduc_.clear();
        cdescprodu_.clear();
        return;
    }
    const QString code = zeroPadded(typed.trimmed(), 15);
    const bool listed =
        std::ranges::any_of(lines_, [&](const TransferEntryLine& line) { return same(line.line.cnumproduc, code); });
    refuseIf(listed && !requestMode_, productAlreadyListed, "cnumproduc");
    refuseIf(origin_.code.isEmpty(), noOrigin, "ccodbodega1");
    cnumproduc_ = code;
    readProduct();
}

// Also runs when a warehouse changes under an entered product. A failed read and a product not
// found both throw, but the first clears only the code while the second empties all the product's
// fields.
void TransferEntry::readProduct() {
    std::optional<Row> product;
    try {
        product = session_.db.row("select cnomproduc, cunimedida, cdecimales, cexistlote from inproducto where "
                                  "cnumproduc = :code and cmaneexist = 'S'",
                                  {{"code", cnumproduc_}});
    } catch (const DbError& error) {
        cnumproduc_.clear();
        throw recordedRefusal(session_, error, Message("No se pudieron obtener los datos del producto"))
            .at("cnumproduc");
    }
    if (!product) {
        clearProduct();
        // This throws without condition, so `product` holds a row from here on.
        refuseIf(true, Message("El producto seleccionado con esa unidad de medidad, no existe"), "cnumproduc");
    }
    cdescprodu_ = product->text("cnomproduc").trimmed();
    fractional_ = product->yes("cdecimales");
    lotOpen_ = product->yes("cexistlote");
    loadUnits();
    const QString own = product->text("cunimedida");
    // `loadUnits` has just selected the first unit by name. The product's own unit takes its place
    // if the origin has stock rows in it: with units CJ and UN and own unit UN, UN is selected.
    // The stock is read afterwards because it depends on this choice.
    if (std::ranges::any_of(units_, [&](const TransferUnit& unit) { return same(unit.cunimedida, own); }))
        cunimedida_ = own;
    loadStock();
}

void TransferEntry::pickProduct(const QString& code, const QString& lot) {
    enterProduct(code);
    // The lot is set after `enterProduct`, whose own stock reading may clear `clote_`. A second
    // reading is then needed to show the stock of this lot.
    clote_ = lot.trimmed();
    loadStock();
    ncantidad_ = 1;
}

// The join gives a row for each stock row of the origin, so a product appears once per lot and
// unit held there.
Lookup TransferEntry::productLookup() const {
    return {.title = "Buscar producto",
            .source = Sql("inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc"),
            .columns = {{"p.cnumproduc", "Código del producto", 130},
                        {"p.cnomproduc", "Descripción del producto", 300},
                        {"e.clote", "Lote", 100},
                        {"e.nexistenci", "Existencia", 100, "999,999,999.9999"},
                        {"e.cunimedida", "Medida", 70}},
            .filter = Sql("p.cmaneexist = 'S' and e.ccodbodega = :origin", {{"origin", origin_.code}}),
            .initialOrder = 2};
}

// A lot without a stock row in either warehouse is blanked by `loadStock`; for a product that
// works with lots, `checkLine` then refuses the line.
void TransferEntry::enterLot(const QString& typed) {
    clote_ = typed.trimmed();
    loadStock();
}

// Also resets the selected unit to the first one, or to blank when there is none, so callers that
// want another unit must set it after this call.
void TransferEntry::loadUnits() {
    units_.clear();
    try {
        for (const Row& row : session_.db.query(
                 "select distinct e.cunimedida, u.cnomunidad from inexistenc e join inunidades u on u.cunimedida = "
                 "e.cunimedida where e.ccodbodega = :origin and e.cnumproduc = :product order by u.cnomunidad",
                 {{"origin", origin_.code}, {"product", cnumproduc_}}))
            units_.push_back({row.text("cunimedida"), row.text("cnomunidad").trimmed()});
    } catch (const DbError& error) {
        // Told and not thrown, so the caller goes on with the units gathered, perhaps none.
        // Without a unit, `checkLine` lets no line through.
        session_.user.tell(
            recordedRefusal(session_, error, Message("No se pudieron cargar las unidades de medidas")).message);
    }
    ++unitLoads_;
    cunimedida_ = units_.empty() ? QString() : units_.front().cunimedida;
}

void TransferEntry::chooseUnit(const QString& code) {
    cunimedida_ = code.trimmed();
    loadStock();
}

// Reads the stock of the present product, lot and unit in both warehouses. A missing row and a row
// holding zero are kept apart until the lot has been judged; after that both count as zero.
void TransferEntry::loadStock() {
    const auto stockAt = [this](const QString& warehouse) -> std::optional<Decimal> {
        const Value stock = session_.db.value(
            "select nexistenci from inexistenc where ccodbodega = :warehouse and cnumproduc = :product and clote = "
            ":lot and cunimedida = :unit",
            {{"warehouse", warehouse}, {"product", cnumproduc_}, {"lot", clote_}, {"unit", cunimedida_}});
        if (stock.isNull())
            return std::nullopt;
        return stock.number();
    };
    std::optional<Decimal> atOrigin;
    std::optional<Decimal> atDestination;
    try {
        atOrigin = stockAt(origin_.code);
        atDestination = stockAt(destination_.code);
    } catch (const DbError& error) {
        session_.user.tell(
            recordedRefusal(session_, error, Message("No se pudieron cargar las existencias en bodega")).message);
    }
    // An origin row of 0 and no destination row keep the lot, since the origin knows it. No row on
    // either side clears it. A failed read is told and counts here as no row.
    if (!atOrigin && !atDestination)
        clote_.clear();
    existorigen_ = atOrigin.value_or(Decimal());
    existdestino_ = atDestination.value_or(Decimal());
    // Set even when nothing was found: it says that the stock was looked up, and
    // `quantityEditable()` tests the amount separately.
    stockShown_ = true;
}

bool TransferEntry::quantityEditable() const {
    if (viewMode_ || session_.fnc_eselcliente(requestsPostedDirectly))
        return false;
    // Both parts are needed: the stock must have been read for the present product, and the origin
    // must hold more than zero. Request mode is not excluded, since quantities are corrected
    // there.
    return stockShown_ && existorigen_ > Decimal();
}

// `fractional_` can keep its old value because `quantityMask()` ignores it while the product is
// blank. The unit counter rises here too, since the list has been emptied.
void TransferEntry::clearProduct() {
    cnumproduc_.clear();
    cdescprodu_.clear();
    clote_.clear();
    lotOpen_ = false;
    units_.clear();
    ++unitLoads_;
    cunimedida_.clear();
    existorigen_ = existdestino_ = ncantidad_ = Decimal();
    stockShown_ = false;
}

// Stops at the first rule broken by throwing, so a caller reaches `buildLine` only with fields
// that passed. It can change `ncantidad_`, so it is more than a test.
void TransferEntry::checkLine() {
    refuseIf(cnumproduc_.isEmpty(), Message("Debe seleccionar el producto que se moverá"), "cnumproduc");
    refuseIf(cunimedida_.isEmpty(), Message("Debe seleccionar la unidad de medida"), "cunimedida");
    refuseIf(ncantidad_ <= Decimal(), Message("La cantidad debe ser mayor a cero"), "ncantidad");
    // With 5 in the origin and 8 asked for, the quantity becomes 5 and the line is still refused;
    // sending 5 again then passes this step.
    if (ncantidad_ > existorigen_) {
        // The quantity offered instead is all that the origin holds.
        ncantidad_ = existorigen_;
        throw Refusal(Message("La cantidad a mover debe ser menor o igual a la existencia en la bodega de origen"))
            .at("ncantidad");
    }
    refuseIf(lotOpen_ && clote_.isEmpty(), Message("Debe seleccionar el lote de producto."), "clote");
    // The limit applies to the resulting stock and not to the quantity alone: with 40 in the
    // destination and 5 to move, 45 is tested.
    refuseBeyond(existdestino_ + ncantidad_, stockQuantity, "La existencia que resulta en la bodega de destino",
                 "ncantidad");
    if (session_.fnc_eselcliente(transferRepeatsRefused)) {
        // Lot and unit do not count here. A product listed with quantity 5 is refused with 5
        // again, but 6 passes this test.
        const bool repeated = std::ranges::any_of(lines_, [&](const TransferEntryLine& line) {
            return same(line.line.cnumproduc, cnumproduc_) && line.line.ncantidad == ncantidad_;
        });
        refuseIf(repeated, productAlreadyListed, "ncantidad");
    }
}

void TransferEntry::enterQuantity(Decimal quantity) {
    // Rounded before any check, so the checks and the stored line see the same figure: 1.23456
    // becomes 1.2346 with four decimals and 1.23 with two.
    ncantidad_ = quantity.rounded(quantityDecimals());
    if (requestMode_) {
        // The list is not touched yet; `salvar` checks the fields and uses this mark to replace
        // the current line.
        changing_ = true;
        return;
    }
    checkLine();
    buildLine(false);
    clearProduct();
    // The codes close because `request()` sends one origin and one destination for all the lines.
    // `limpiar` opens them again.
    warehousesLocked_ = true;
}

void TransferEntry::buildLine(bool replace) {
    // Replacing writes to `lines_[current_]` without another test, so the index is checked here.
    // Appending does not use it.
    if (replace && (current_ < 0 || current_ >= std::ssize(lines_))) {
        session_.user.tell({"Seleccione el registro a modificar", Icon::Warning, "CONTROL"});
        return;
    }
    const Value price =
        session_.db.value("select npreciouni from inproducto where cnumproduc = :code", {{"code", cnumproduc_}});
    if (price.isNull())
        return;
    const Decimal unitPrice = price.number();
    const auto unit =
        std::ranges::find_if(units_, [&](const TransferUnit& each) { return same(each.cunimedida, cunimedida_); });
    // The line records the destination's stock as it was read for this entry. Only the total is
    // rounded: 2.50 by 1.333 gives 3.3325, stored as 3.33, while the unit price stays as read.
    TransferEntryLine line{.line = {.cnumproduc = cnumproduc_,
                                    .cdescprodu = cdescprodu_,
                                    .clote = clote_,
                                    .cunimedida = cunimedida_,
                                    .ncantidad = ncantidad_,
                                    .nexistante = existdestino_},
                           .cnommedida = unit == units_.end() ? QString() : unit->cnomunidad,
                           .ccodbodega = origin_.code,
                           .cdescbodega = origin_.name,
                           .npreciouni = unitPrice,
                           .npreciotot = (unitPrice * ncantidad_).rounded(2)};
    if (replace)
        lines_[current_] = line;
    else
        lines_.push_back(line);
}

// The index is stored unchecked, so code that uses `current_` must test its range first.
void TransferEntry::selectLine(qsizetype index) {
    current_ = index;
    if (requestMode_ && index >= 0 && index < std::ssize(lines_))
        copyLine(index);
}

// The order matters: `loadUnits` resets the unit, so the line's unit follows it, and `loadStock`
// needs both lot and unit. The change mark is dropped because the fields now come from the line
// itself.
void TransferEntry::copyLine(qsizetype index) {
    const TransferLine& line = lines_[index].line;
    cnumproduc_ = line.cnumproduc;
    cdescprodu_ = line.cdescprodu;
    clote_ = line.clote;
    loadUnits();
    cunimedida_ = line.cunimedida;
    loadStock();
    ncantidad_ = line.ncantidad;
    changing_ = false;
}

bool TransferEntry::deleteLine(qsizetype index) {
    if (viewMode_ || index < 0 || index >= std::ssize(lines_))
        return false;
    lines_.erase(lines_.begin() + index);
    // The selection stays at the same position, or moves to the new last line. Of three lines,
    // removing index 0 selects index 0 again, removing index 2 selects 1; removing the only line
    // gives -1.
    current_ = std::min<qsizetype>(index, std::ssize(lines_) - 1);
    // The entry fields still describe the removed line, so they are filled again from the line now
    // selected.
    if (requestMode_ && current_ >= 0)
        copyLine(current_);
    return true;
}

void TransferEntry::orderBy(const QString& column) {
    if (session_.fnc_eselcliente(transferGridOnlyRefreshed))
        return;
    const auto byCode = [](const TransferEntryLine& line) { return line.line.cnumproduc; };
    const auto byName = [](const TransferEntryLine& line) { return line.line.cdescprodu; };
    std::function<QString(const TransferEntryLine&)> key;
    if (column == "cnumproduc")
        key = byCode;
    else if (column == "cdescprodu")
        key = byName;
    else
        return;
    // A copy is taken because sorting moves the elements, after which the old index may point to
    // another line.
    const std::optional<TransferEntryLine> selected =
        current_ >= 0 && current_ < std::ssize(lines_) ? std::optional(lines_[current_]) : std::nullopt;
    std::ranges::stable_sort(lines_, [&](const TransferEntryLine& a, const TransferEntryLine& b) {
        return key(a).compare(key(b), Qt::CaseInsensitive) < 0;
    });
    if (selected) {
        const auto wasSelected = [&](const TransferEntryLine& line) {
            return line.line.cnumproduc == selected->line.cnumproduc && line.line.clote == selected->line.clote &&
                   line.ccodbodega == selected->ccodbodega && line.line.ncantidad == selected->line.ncantidad;
        };
        // The copied line is still in the list, so the search finds a match. With codes B and A
        // and B selected, `current_` goes from 0 to 1. Lines alike in product, lot, warehouse and
        // quantity are not told apart: the first is selected.
        current_ = std::ranges::find_if(lines_, wasSelected) - lines_.begin();
    }
}

bool TransferEntry::requestLinesEditable() const {
    return requestMode_ && !session_.fnc_eselcliente(requestsPostedDirectly);
}

void TransferEntry::borrar() {
    // Unlike `revertir`, which passes silently over a missing selection, this command refuses.
    refuseIf(current_ < 0 || current_ >= std::ssize(lines_),
             Message("Seleccione un registro para eliminar.", Icon::Warning, "CONTROL"));
    deleteLine(current_);
}

// If `checkLine` throws, `changing_` keeps its value, so a corrected attempt still replaces the
// same line. Afterwards the fields are read back from the current line, which also refreshes the
// stock shown.
void TransferEntry::salvar() {
    checkLine();
    buildLine(changing_);
    changing_ = false;
    if (current_ >= 0 && current_ < std::ssize(lines_))
        copyLine(current_);
}

} // namespace nivar
