/*
 * Carries one adjustment line from typed fields to a stored line. The enter and pick methods fill
 * line_ and read the product, its stock and a proposed cost; salvarLinea then runs checkLine,
 * buildLine and the column limits before it stores the result in lines_. The running total_ moves
 * here only when a line is saved or deleted, by that line's ntotalaju. The header must already
 * hold the warehouse, because the product and stock reads depend on it. The functions at the end
 * describe the look-ups for products, lots and suppliers.
 */
#include "inventory/adjustment_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/session_core.h"
#include "inventory/inventory_quirks.h"
#include "stock/costing.h"
#include "stock/movements.h"

/// The line entry of the adjustment form: the line fields, their checks and the lines they build.
namespace nivar {

/// Installations that take entries at a unit cost of zero.
NIVAR_QUIRK(zeroCostEntries, "0294");
/// Installations whose lot look-up lists only the product's lots that hold stock.
NIVAR_QUIRK(lotsWithStockOnly, "0017");

void AdjustmentEntry::clearLine() {
    line_ = AdjustmentLineFields();
}

void AdjustmentEntry::nuevoItem() {
    refuseIf(state_ != HeaderState::Lines, Message());
    lines_.startNew();
    reportTypeEnabled_ = true;
    clearLine();
}

void AdjustmentEntry::modificar() {
    refuseIf(state_ != HeaderState::Lines || !rights_.modificar, Message());
    lines_.startModify();
    selectLine(*lines_.selected());
}

// Leaves total_ alone, since a line counts there only once salvarLinea has stored it. When a
// stored line was being modified, its old amount therefore still stands.
void AdjustmentEntry::cancelLine() {
    lines_.cancel();
    clearLine();
}

void AdjustmentEntry::selectLine(qsizetype row) {
    // The line under entry stays what it is; the row it modifies is the one selected when it was opened.
    if (lines_.editing() && row != lines_.selected())
        return;
    lines_.select(row);
    const AdjustmentEntryLine* selected = lines_.selectedLine();
    if (!selected)
        return;
    // The stored values go straight into line_ and not through enterProduct or enterQuantity,
    // which would read the product again and propose a new cost over the stored one.
    const AdjustmentLine& line = selected->line;
    line_.cnumproduc = line.cnumproduc;
    line_.cdescprodu = line.cdescprodu;
    line_.cunimedida = line.cunimedida;
    line_.cnommedida = selected->cnommedida;
    line_.existorigen = selected->nexistante;
    line_.ncantidad = line.ncantidad;
    line_.nmtoimpues = line.nmtoimpues;
    line_.npreciouni = line.npreciouni;
    line_.clote = line.clote;
    // The product is not read again here, so the lot field follows the stored lot: a line with a
    // lot opens it, a line without one closes it.
    line_.lotEnabled = !line.clote.isEmpty();
}

void AdjustmentEntry::requireWarehouse() const {
    refuseIf(header_.ccodbodega.isEmpty(), "Debe seleccionar la bodega de origen");
}

void AdjustmentEntry::enterProduct(const QString& typed) {
    requireWarehouse();
    if (typed.trimmed().isEmpty()) {
        line_.cnumproduc.clear();
        return;
    }
    line_.cnumproduc = zeroPadded(typed.toUpper(), 15);
    line_.lotEnabled = false;
    // The product must keep stock and have a row in inexistenc for the header warehouse. A row
    // with a stock of zero is enough, as the amount is not tested.
    const std::optional<Row> product =
        session_.db.orSay("No se pudieron obtener los datos del producto")
            .row("select p.cnomproduc, p.cdecimales, p.cexistlote, p.nimpuestos from inproducto p "
                 "where p.cnumproduc = :product and p.cmaneexist = 'S' and exists (select 1 from inexistenc e "
                 "where e.cnumproduc = p.cnumproduc and e.ccodbodega = :warehouse)",
                 {{"product", line_.cnumproduc}, {"warehouse", header_.ccodbodega}});
    if (!product) {
        line_.cnumproduc.clear();
        line_.cdescprodu.clear();
        line_.clote.clear();
        throw Refusal("El producto no existe en la bodega seleccionada.").at("cnumproduc");
    }
    line_.cdescprodu = product->text("cnomproduc");
    line_.decimals = product->yes("cdecimales");
    line_.lotEnabled = product->yes("cexistlote");
    // A product without lots needs an empty lot, because refreshStock and buildLine match clote
    // exactly and would otherwise look for the lot of the product typed before.
    if (!line_.lotEnabled)
        line_.clote.clear();
    if (session_.fnc_eselcliente(adjustmentDebitNotes))
        line_.nmtoimpues = product->number("nimpuestos");
    const std::optional<Row> unit =
        session_.db.orSay("No se pudieron cargar las unidades de medidas")
            .row("select p.cunimedida, u.cnomunidad from inproducto p join inunidades u on u.cunimedida = "
                 "p.cunimedida where p.cnumproduc = :product",
                 {{"product", line_.cnumproduc}});
    line_.cunimedida = unit ? unit->text("cunimedida") : QString();
    line_.cnommedida = unit ? unit->text("cnomunidad") : QString();
    refreshStock();
}

void AdjustmentEntry::pickProduct(const QString& code, const QString& lot) {
    // enterProduct already reads the stock, but with whatever lot the field held before. The
    // picked lot goes in afterwards, and the stock is then read again for it.
    enterProduct(code);
    if (line_.lotEnabled)
        line_.clote = lot;
    refreshStock();
}

void AdjustmentEntry::enterLot(const QString& typed) {
    line_.clote = typed.trimmed().toUpper();
    if (!line_.clote.isEmpty()) {
        // The lot is looked for under the product in any warehouse. One that exists only elsewhere
        // passes here, and buildLine refuses it later because it needs the stock row of the header
        // warehouse.
        const bool exists = session_.db.orSay("Error al cargar los datos")
                                .row("select 1 as found from inproducto p join inexistenc e on e.cnumproduc = "
                                     "p.cnumproduc where p.cnumproduc = :product and e.clote = :lot",
                                     {{"product", line_.cnumproduc}, {"lot", line_.clote}})
                                .has_value();
        refuseIf(!exists, "No existe el lote seleccionado", "clote");
    }
    refreshStock();
}

void AdjustmentEntry::pickLot(const QString& lot) {
    line_.clote = lot;
    refreshStock();
}

void AdjustmentEntry::refreshStock() {
    // Without both keys there is no row to read, and a figure left from an earlier product must
    // not serve as the limit for an exit.
    if (line_.cnumproduc.isEmpty() || header_.ccodbodega.isEmpty()) {
        line_.existorigen = 0;
        return;
    }
    line_.existorigen =
        session_.db.orSay("No se pudieron cargar las existencias en bodega")
            .value("select nexistenci from inexistenc where ccodbodega = :warehouse and "
                   "cnumproduc = :product and clote = :lot",
                   {{"warehouse", header_.ccodbodega}, {"product", line_.cnumproduc}, {"lot", line_.clote}})
            .number();
}

// Once a product is set, a change of quantity can replace a cost typed earlier, so a cost that is
// to stand has to be entered after the quantity.
void AdjustmentEntry::enterQuantity(Decimal quantity) {
    line_.ncantidad = quantity;
    proposeCost();
}

void AdjustmentEntry::proposeCost() {
    const bool entry = header_.direction == StockDirection::Entry;
    // An exit needs a positive quantity here, because its cost is asked for the whole amount and
    // that amount is the divisor below. An entry is priced for one unit and needs no quantity yet.
    if (line_.cnumproduc.isEmpty() || (!entry && line_.ncantidad <= 0))
        return;
    const Decimal asked = entry ? Decimal(1) : line_.ncantidad;
    const Decimal cost = getcosto(session_, {.product = line_.cnumproduc,
                                             .quantity = asked,
                                             .warehouse = header_.ccodbodega,
                                             .lot = line_.clote,
                                             .direction = header_.direction});
    // The cost is divided by the quantity it was asked for: an exit of 3 that costs 10.00 proposes
    // 3.33. A cost of zero or less proposes zero, which checkLine refuses for exits.
    line_.npreciouni = cost <= 0 ? Decimal() : (cost / asked).rounded(2);
}

void AdjustmentEntry::enterCost(Decimal cost) {
    line_.npreciouni = cost < 0 ? Decimal() : cost;
}

void AdjustmentEntry::enterPercent(Decimal percent) {
    line_.nmtoimpues = percent;
}

// The first rule broken ends the check, so the order decides which field the user goes back to.
// Stock is judged by the figure last read into the fields; postAdjustment measures exits again
// when it posts.
void AdjustmentEntry::checkLine() {
    const bool exit = header_.direction == StockDirection::Exit;
    refuseIf(header_.ccuentacon.isEmpty(), "Debe incluir el código de la cuenta", "ccuentacon");
    refuseIf(line_.cnumproduc.isEmpty(), "Debe seleccionar el producto que se moverá", "cnumproduc");
    refuseIf(line_.cunimedida.isEmpty(), "Debe seleccionar la unidad de medida", "cunimedida");
    refuseIf(line_.ncantidad <= 0, "La cantidad debe ser mayor a cero", "ncantidad");
    // The field is lowered to the stock before the refusal: with 8 on hand, 12 becomes 8, and a
    // second save passes this test because an equal quantity is allowed. With no stock it becomes
    // 0, which the test above then refuses.
    if (exit && line_.ncantidad > line_.existorigen) {
        line_.ncantidad = line_.existorigen;
        throw Refusal("La cantidad del movimiento debe ser menor a la existencia en la bodega de origen")
            .at("ncantidad");
    }
    refuseIf(!exit && line_.npreciouni <= 0 && !session_.fnc_eselcliente(zeroCostEntries),
             stop("El costo unitario del producto es incorrecto.", "Error"), "npreciouni");
    refuseIf(line_.nmtoimpues < 0 || line_.nmtoimpues > 100, "El Porcentaje debe ser en un rango de 0 a 100",
             "nmtoimpues");
    refuseIf(line_.lotEnabled && line_.clote.isEmpty(), stop("Debe indicar el lote de mercaderia"), "clote");
    refuseIf(exit && line_.npreciouni.isZero(), "El precio de costo del producto es incorrecto", "npreciouni");
    refuseBeyond(line_.ncantidad, movedQuantity, "La cantidad", "ncantidad");
    refuseBeyond(line_.npreciouni, unitCost, "El costo unitario", "npreciouni");
}

AdjustmentEntryLine AdjustmentEntry::buildLine() {
    const std::optional<Row> read = session_.db.row(
        "select p.npreciouni, p.ctipvaluac, p.nimpuestos, e.nexistenci, b.cdesbodega, b.ccodcentro, b.ccuentacon "
        "from inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc join inbodegas b on b.ccodbodega = "
        "e.ccodbodega where p.cnumproduc = :product and e.ccodbodega = :warehouse and e.clote = :lot",
        {{"product", line_.cnumproduc}, {"warehouse", header_.ccodbodega}, {"lot", line_.clote}});
    if (!read)
        throw Refusal();
    const bool exit = header_.direction == StockDirection::Exit;
    const bool supplierNotes = session_.fnc_eselcliente(adjustmentDebitNotes);
    // For exits with supplier notes a percentage of zero counts as not given, and the product's
    // own is used. In the other cases zero stays zero.
    const Decimal percent =
        supplierNotes && exit && line_.nmtoimpues.isZero() ? read->number("nimpuestos") : line_.nmtoimpues;
    const Decimal cost = line_.npreciouni * line_.ncantidad;
    // Kept unrounded so that the line total is rounded once: 3 at 3.33 is 9.99, 13 percent of that
    // is 1.2987, and ntotalaju becomes 11.29.
    const Decimal share = cost * percent / 100;
    // The stock after the line follows the direction: 10 on hand become 6 after an exit of 4 and
    // 14 after an entry of 4. The tax amount is filled only for exits with supplier notes;
    // otherwise the line carries just the percentage.
    AdjustmentEntryLine built{
        .line = {.cnumproduc = line_.cnumproduc,
                 .cdescprodu = line_.cdescprodu,
                 .clote = line_.clote,
                 .cunimedida = line_.cunimedida,
                 .ncantidad = line_.ncantidad,
                 .npreciouni = line_.npreciouni,
                 .nmtoimpues = percent,
                 .nmtotalimpuestos = supplierNotes && exit ? share.rounded(2) : Decimal()},
        .cnommedida = line_.cnommedida,
        .ccodmovinv = header_.ccodmovinv,
        .dfechamovi = session_.workDate(),
        .ccodbodega = header_.ccodbodega,
        .cdescbodega = read->text("cdesbodega"),
        .nexistante = read->number("nexistenci"),
        .nexistdesp = read->number("nexistenci") + (exit ? -line_.ncantidad : line_.ncantidad),
        .nprecioant = read->number("npreciouni"),
        .npreciotot = cost.rounded(2),
        .ntotalaju = (cost + share).rounded(2),
        .ccuentacon = read->text("ccuentacon"),
        .ccodcentro = read->text("ccodcentro"),
        .cdescripci = header_.cdescripci,
    };
    // An exit and an entry at last cost leave the line's own cost; other entries the average, which is the entry's
    // cost when no stock results.
    built.npreciodes = exit || read->text("ctipvaluac") == "C"
                           ? line_.npreciouni
                           : weightedAverage(built.nexistante, built.nprecioant, line_.ncantidad, line_.npreciouni);
    return built;
}

void AdjustmentEntry::salvarLinea() {
    refuseIf(!lines_.editing(), Message());
    checkLine();
    AdjustmentEntryLine built = buildLine();
    // When a stored line is modified, its old amount leaves the total as the new one joins: a
    // total of 500 with a line going from 100 to 120 becomes 520. A new line replaces nothing.
    const Decimal replaced =
        lines_.mode() == LineMode::Modify && lines_.selectedLine() ? lines_.selectedLine()->ntotalaju : Decimal();
    // Taken now, because built is moved into lines_ below and must not be read after that.
    const Decimal added = built.ntotalaju;
    // What the line and the adjustment come to must fit the movement's, the stock row's and the entry's columns.
    refuseBeyond(built.ntotalaju, lineAmount, "El total de la línea", "ncantidad");
    refuseBeyond(built.nexistdesp, stockQuantity, "La existencia que resulta en la bodega", "ncantidad");
    refuseBeyond(total_ - replaced + added, lineAmount, "El total del ajuste", "ncantidad");
    try {
        lines_.save(std::move(built));
    } catch (const Refusal&) {
        // The line that holds the product is shown instead, and the entry ends.
        clearLine();
        if (lines_.selected())
            selectLine(*lines_.selected());
        throw;
    }
    // Reached only when the line was stored, so a refused save leaves the total as it was.
    total_ = total_ - replaced + added;
    clearLine();
    // Each saved line sets the report type to 1, even if 2 was chosen before.
    reportType_ = 1;
}

bool AdjustmentEntry::borrar() {
    if (!lines_.selected() || lines_.editing())
        return false;
    if (!session_.user.confirm("¿Desea eliminar el producto actual?"))
        return false;
    const std::optional<AdjustmentEntryLine> removed = lines_.remove();
    // Takes off the same rounded amount that salvarLinea added, so the total stays the sum of the
    // stored lines.
    total_ -= removed->ntotalaju;
    clearLine();
    return true;
}

// The join gives one row for each stock row, so a product with three lots in the warehouse is
// listed three times, and rows without stock are listed too.
Lookup adjustmentProducts(const QString& warehouse) {
    return {.title = "Buscar producto",
            .source = "inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc",
            .columns = {{"p.cnumproduc", "Código del producto", 120},
                        {"p.cnomproduc", "Descripción del producto", 200},
                        {"e.clote", "Lote", 100},
                        {"e.nexistenci", "Existencia", 100, "999,999,999.9999"}},
            .filter = Sql("p.cmaneexist = 'S' and e.ccodbodega = :warehouse", {{"warehouse", warehouse}})};
}

Lookup adjustmentLots(Session& session, const QString& product, const QString& warehouse) {
    const bool withStock = session.startsAs(lotsWithStockOnly);
    // Where only lots with stock are listed, the stock row is matched on the product as well.
    return {.title = "Busqueda de saldos por Lote",
            .source = withStock ? "invencprod v join inexistenc e on e.clote = v.clote and e.cnumproduc = v.cnumproduc"
                                : "invencprod v join inexistenc e on e.clote = v.clote",
            .columns = {{"v.clote", "Lote", 70},
                        {"v.dfechavenc", "Vencimiento", 200},
                        {"e.nexistenci", "Saldo", 120, "999,999,999.9999"}},
            .filter = Sql(withStock ? "v.cnumproduc = :product and e.ccodbodega = :warehouse and e.nexistenci > 0"
                                    : "v.cnumproduc = :product and e.ccodbodega = :warehouse",
                          {{"product", product}, {"warehouse", warehouse}}),
            .initialOrder = 1};
}

Lookup adjustmentSuppliers() {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}}};
}

} // namespace nivar
