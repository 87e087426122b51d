/*
 * Turns what is typed, scanned or weighed into invoice lines, through one entry, line_, that is
 * edited and then copied to the draft. lineState_ says whether no line is open, a new one is being
 * entered or a stored one, whose index is in changing_, is being changed. A code or quantity loads
 * the product and computes the amounts; storing goes through validar_item and then salvar_item, by
 * key or automatically as the register is set. Copies of the entry, freshLine_ and refusedLine_,
 * tell an untouched or already refused line from one with work in it. The lines, rentals and
 * customer live in draft_, shared with pricing and payment.
 */
#include "catalog/catalog_quirks.h"
#include "core/session.h"
#include "registers/register_quirks.h"
#include "sales/entry/invoice_entry.h"
#include "sales/sales_quirks.h"

#include "base/texts.h"
#include "core/cash_rounding.h"
#include "core/errors.h"
#include "sales/entry/code_reading.h"
#include "sales/entry/invoice_extras.h"
#include "sales/entry/line_pricing.h"
#include "sales/entry/scale_reading.h"
#include "sales/entry/stored_lines.h"

namespace nivar {
namespace {

NIVAR_QUIRK(asksClientNumber, "0251");
NIVAR_QUIRK(needsOrderNumber, "0046");
NIVAR_QUIRK(storesQuantityAfterCode, "0042");
NIVAR_QUIRK(zeroesAfterAutomaticStore, "0478", "1621");
NIVAR_QUIRK(keepsTypedQuantity, "0045");
/// Installations whose invoice line is refused when pending transfer requests take the stock shown.
NIVAR_QUIRK(checksTransferRequests, "E002");

// Copies the entry into the form kept on the invoice. A line priced by its label keeps the list
// price as its unit price, and showLine puts it back in listPrice, so the two must change
// together.
InvoiceLine storedLine(const LineEntry& entry) {
    return {.cnumproduc = entry.storedCode(),
            .cdescprodu = withoutQuotes(entry.cdescprodu.trimmed().left(200)),
            .cunimedida = entry.cunimedida,
            .ncantidad = entry.ncantidad,
            .npreciouni = entry.pricedByLabel ? entry.listPrice : entry.npreciouni,
            .ndescuento = entry.ndescuento,
            .nmontodesc = entry.nmontodes,
            .nmtoimpues = entry.nmtoimpues,
            .npreciotot = entry.npreciotot,
            .nmontocost = entry.npreciocos,
            .ccodbodega = entry.ccodbodega,
            .cdesbodega = entry.cdesbodega,
            .clote = entry.clote,
            .ccodigodes = entry.ccodigodes,
            .cdescdesch = entry.cdescdesch,
            .ccodoperac = entry.ccodoperac,
            .cobserprod = entry.cobserprod,
            .cmaneexist = entry.cmaneexist,
            .cexistlote = entry.cexistlote,
            .crequinums = entry.askserial,
            .cutilalqui = entry.cutilalqui,
            .cnocobrimp = entry.cnocobrimp,
            .pricedByLabel = entry.pricedByLabel};
}

} // namespace

// Holds a reference to the draft's lines, not a copy, so the result must be used before those
// lines are changed.
LinesSoFar InvoiceEntry::linesSoFar() const {
    return {draft_.lines, rowsAdded_, lineState_, changing_};
}

void InvoiceEntry::load(const LoadOptions& options) {
    loader_.load(line_, terms(), options);
}

// Forgets the refused line as well, so that closeLineForTheSave cannot match a later entry with
// it. The quantity is left at 0; callers that want the usual 1 set it afterwards.
void InvoiceEntry::clearLineFields() {
    line_ = {};
    refusedLine_.reset();
    line_.ncantidad = 0;
}

// Opens an entry with the first warehouse of the list, if there is one, and quantity 1.
void InvoiceEntry::startNewLine() {
    clearLineFields();
    lineState_ = LineState::New;
    changing_.reset();
    if (!start_.lists.bodegas.empty()) {
        line_.ccodbodega = start_.lists.bodegas.front().ccodbodega;
        line_.cdesbodega = start_.lists.bodegas.front().cdesbodega;
    }
    line_.ncantidad = 1;
    // Taken last, once the defaults are in place. Other methods compare line_ with this copy to
    // see whether anything has been typed, so a default set after this point would make an
    // untouched line look edited.
    freshLine_ = line_;
}

// Stores an entry that validar_item has accepted. Both checks at the top can still refuse, and
// they come before any change to the draft, so a refusal leaves the stored lines as they were.
void InvoiceEntry::salvar_item(std::optional<std::size_t> repeated) {
    // The percentage may have reached the line by another way than its field.
    if (line_.ndescuento > 0)
        checkDiscountLimit(line_.ndescuento);
    if (session_.fnc_eselcliente(limitsMonthlySales))
        met_validarcantidad(session_, line_.storedCode().trimmed(), draft_.customer.cidasociad, line_.ncantidad);
    if (repeated) {
        // Adds quantity, total, tax and discount to the stored line and keeps its unit price. A
        // line of 2 with total 1000, repeated with 3 and total 1500, becomes 5 with total 2500. No
        // row is added, so rowsAdded_ stays.
        InvoiceLine& line = draft_.lines[*repeated];
        line.ncantidad += line_.ncantidad;
        line.npreciotot += line_.npreciotot;
        line.nmtoimpues += line_.nmtoimpues;
        line.nmontodesc += line_.nmontodes;
    } else if (lineState_ == LineState::Changing && changing_) {
        // A changed line goes to the end, as a new one does.
        draft_.lines.erase(draft_.lines.begin() + std::ptrdiff_t(*changing_));
        draft_.lines.push_back(storedLine(line_));
    } else {
        draft_.lines.push_back(storedLine(line_));
        ++rowsAdded_;
    }
    // The index would point at another line after the erase above, so it is dropped.
    changing_.reset();
}

// Settles the open entry before the invoice is saved. An empty new line, or one that was refused
// and not touched since, is discarded; anything else refuses the save, so that typed work is not
// lost silently.
void InvoiceEntry::closeLineForTheSave() {
    if (lineState_ == LineState::None)
        return;
    const bool empty = lineState_ == LineState::New && line_.cnumproduc.trimmed().isEmpty();
    // Under automatic storing the empty line stays open for the next scan.
    if (empty && start_.till.autoguardar)
        return;
    // Typing anything after the refusal makes the two differ, and the line counts as work in
    // progress again.
    const bool refused = refusedLine_ && *refusedLine_ == line_;
    refuseIf(!empty && !refused,
             Message("Debe guardar la línea en edición (F6) o descartarla antes de guardar la factura", Icon::Warning),
             "cnumproduc");
    lineState_ = LineState::None;
    changing_.reset();
    clearLineFields();
    line_.ncantidad = 1;
}

void InvoiceEntry::checkAndStore(bool justLoaded, bool nextScan) {
    LinesSoFar sofar = linesSoFar();
    sofar.justLoaded = justLoaded;
    sofar.nextScan = nextScan;
    const std::optional<std::size_t> repeated = validar_item(session_, start_.till, loader_, terms(), line_, sofar);
    salvar_item(repeated);
}

// Stores the entry and opens the next one at once. A refusal is shown here and goes no further,
// and the refused entry is replaced by a fresh line, so that scanning can go on without a key
// press.
void InvoiceEntry::storeAutomatically(const QString& stayIn, bool justLoaded) {
    bool stored = false;
    try {
        checkAndStore(justLoaded, lineState_ == LineState::New);
        stored = true;
    } catch (const Refusal& refusal) {
        // An empty message means that the user has already been told, or has answered a question.
        if (!refusal.message.text.isEmpty())
            session_.user.tell(refusal.message);
    }
    // Where quantities are typed in the grid, a line stored from its code leaves no entry open; in
    // the other cases the fresh line stays open for input.
    const bool gridQuantities = session_.fnc_eselcliente(typesQuantitiesInGrid) && start_.till.chabitgrid;
    storedAutomatically_ = stored;
    startNewLine();
    if (stored && gridQuantities && stayIn == u"cnumproduc")
        lineState_ = LineState::None;
    focusRequest_ = stayIn;
}

// The key that opens a line and also stores it. The customer, the price list and, where asked, an
// order number not yet used must be in place first. Then the state decides: with no line open it
// starts one, with a new one it checks and stores it, and with a changed one it stores the change.
void InvoiceEntry::pressNewLine() {
    if (session_.fnc_eselcliente(asksClientNumber))
        refuseIf(draft_.customer.cnombrecli.trimmed().isEmpty(), "Debe incluir el número de cliente.", "cnombrecli");
    refuseIf(draft_.customer.cnombrecli.trimmed().isEmpty(), "Debe incluir el nombre del cliente", "cnombrecli");
    refuseIf(draft_.header.ccodtipcli.isEmpty(), "Debe incluir el tipo de cliente", "ccodtipcli");
    if (session_.fnc_eselcliente(needsOrderNumber)) {
        const QString order = draft_.header.references.numordencl.trimmed();
        refuseIf(order.isEmpty(), "Debe incluir el número de orden en la factura.", "numorden");
        refuseIf(session_.db.orSay("No se pueden verificar datos.")
                     .exists("select 1 from fadocument where numordencl = :n", {{"n", order}}),
                 "Ya tenemos registrado ese número de orden.", "numorden");
    }
    switch (lineState_) {
    case LineState::None:
        startNewLine();
        focusRequest_ = "cnumproduc";
        return;
    case LineState::New:
        // A line opened for the next scan, where nothing has been typed yet, stays open: a message there would take
        // the digits of the scan that comes next.
        if (line_ == freshLine_) {
            focusRequest_ = "cnumproduc";
            return;
        }
        try {
            // Kept before validar_item, whose reload may alter nexistenci; the transfer requests
            // are compared with the stock that the user had in view.
            const Decimal shownStock = line_.nexistenci;
            const std::optional<std::size_t> repeated =
                validar_item(session_, start_.till, loader_, terms(), line_, linesSoFar());
            if (session_.fnc_eselcliente(checksTransferRequests))
                met_validaexistenciasolicitudes(session_, line_.storedCode(), shownStock, "Facturación");
            salvar_item(repeated);
        } catch (Refusal& refusal) {
            // The quantity goes back to 1 before the copy is taken. In the other order a line
            // refused with quantity 5 would no longer equal its copy, and closeLineForTheSave
            // would treat it as unsaved work.
            line_.ncantidad = 1;
            refusedLine_ = line_;
            // Made anew from the message, so the focus goes to the code whichever field the check
            // had named.
            throw Refusal(refusal.message).at("cnumproduc");
        }
        lineState_ = LineState::None;
        clearLineFields();
        line_.ncantidad = 1;
        focusRequest_ = "cnumproduc";
        return;
    case LineState::Changing:
        try {
            // Unlike a new line, a refused change keeps the typed quantity and the field that the
            // check named, because the refusal is passed on as it is.
            checkAndStore();
        } catch (const Refusal&) {
            refusedLine_ = line_;
            throw;
        }
        lineState_ = LineState::None;
        clearLineFields();
        return;
    }
}

// A parameter table without rows counts as supervisors not in use.
bool InvoiceEntry::supervisorsInUse() {
    std::optional<Row> parameters;
    parameters = session_.db.row("select cutisuperv from faparametr");
    return parameters && parameters->yes("cutisuperv");
}

// Stops the calling method by refusing, so what follows a call to it runs only with the
// authorisation given.
void InvoiceEntry::requireSupervisor(Authorisation kind, const QString& refusal) {
    refuseIf(!services_.authorise(kind, {}), {refusal, Icon::Information, "Validando..."});
}

// Brings a stored line back into the entry fields. The line stays in the draft while it is edited,
// and salvar_item removes the old one only when the new one is stored, so dropping the edit loses
// nothing.
void InvoiceEntry::pressChangeLine(std::optional<std::size_t> current) {
    refuseIf(draft_.lines.empty(), "No existen líneas para modificar");
    const bool supervised = supervisorsInUse();
    // M on a line under edit drops the edit; the line opened for the next scan, where nothing has been typed yet, is
    // no edit, and M goes on to change the line.
    const bool freshLineOpen = lineState_ == LineState::New && line_ == freshLine_;
    if (lineState_ != LineState::None) {
        lineState_ = LineState::None;
        changing_.reset();
        clearLineFields();
        if (!freshLineOpen)
            return;
    }
    // Without a current line the last one is taken: of 3 lines, index 2.
    const std::size_t index = current.value_or(draft_.lines.size() - 1);
    // Here the installation's own rule comes first: it raises alert_ and asks for no supervisor at
    // this point. The general supervisor setting is looked at only when that rule does not apply.
    if (session_.fnc_eselcliente(asksLineChanges) && start_.till.vpbc_cutisuperv) {
        alert_ = true;
    } else if (supervised) {
        requireSupervisor(Authorisation::ChangeLine, "Se requiere de un Usuario y una contraseña para modificar algún "
                                                     "producto de la facturación, Favor Verificar");
    }
    // The entry is filled only after the authorisation, so a refused supervisor leaves no line
    // shown.
    showLine(index);
    lineState_ = LineState::Changing;
    changing_ = index;
    focusRequest_ = "ncantidad";
}

// Removes a stored line, with its rentals, after the user confirms. Does nothing while a line is
// really being edited, as changing_ could then point at the wrong line. rowsAdded_ is not reduced,
// because the line limits count deleted rows too.
void InvoiceEntry::pressDeleteLine(std::size_t current) {
    // The line opened for the next scan, where nothing has been typed yet, is no line under edit, and stays open.
    const bool freshLineOpen = lineState_ == LineState::New && line_ == freshLine_;
    if (!entering_ || (lineState_ != LineState::None && !freshLineOpen) || current >= draft_.lines.size())
        return;
    if (!session_.user.confirm("¿Desea eliminar el producto actual?"))
        return;
    // Where this rule applies it replaces the general supervisor check below. Declining this
    // permission ends the deletion quietly, while a declined supervisor there refuses with a
    // message.
    const bool asksPermission = session_.fnc_eselcliente(asksLineChanges);
    if (asksPermission && start_.till.vpbc_cutisuperv) {
        session_.user.tell({"Necesita autorización del supervisor para proceder a guardar la factura", Icon::Warning,
                            "Mensaje del Sistema"});
        if (!services_.authorise(Authorisation::Permission, {}))
            return;
    }
    if (supervisorsInUse() && !asksPermission) {
        requireSupervisor(Authorisation::DeleteLine, "Se requiere de un Usuario y una contraseña para eliminar algún "
                                                     "producto de la facturación, Favor Verificar");
    }
    // A reference into the vector: the rentals have to be compared before the line itself is
    // erased.
    const InvoiceLine& line = draft_.lines[current];
    std::erase_if(draft_.rentals, [&](const RentalLine& rental) {
        return same(rental.cnumproduc, line.cnumproduc) && rental.cnombprodu.trimmed() == line.cdescprodu.trimmed();
    });
    draft_.lines.erase(draft_.lines.begin() + std::ptrdiff_t(current));
    clearLineFields();
    // The deletion has cleared the fields, so the line for the next scan is opened again with its
    // defaults.
    if (freshLineOpen) {
        startNewLine();
        focusRequest_ = "cnumproduc";
    }
}

// Fills the entry from a stored line, field by field, the reverse of storedLine. A field missing
// here would be lost when the changed line is stored again.
void InvoiceEntry::showLine(std::size_t index) {
    if (index >= draft_.lines.size())
        return;
    const InvoiceLine& line = draft_.lines[index];
    // Kept aside because the entry is emptied next, and the expiry, which a stored line does not
    // carry, is put back further down.
    const QString lot = line_.clote;
    const QDate expiry = line_.dfechavenc;
    line_ = {};
    line_.ncantidad = line.ncantidad;
    line_.ccodbodega = line.ccodbodega;
    line_.cdesbodega = line.cdesbodega;
    line_.cnumproduc = line.cnumproduc;
    line_.cdescprodu = line.cdescprodu;
    line_.cobserprod = line.cobserprod;
    line_.cunimedida = line.cunimedida;
    line_.npreciouni = line.npreciouni;
    line_.ndescuento = line.ndescuento;
    line_.nmontodes = line.nmontodesc;
    line_.nmtoimpues = line.nmtoimpues;
    line_.npreciotot = line.npreciotot;
    line_.npreciocos = line.nmontocost;
    line_.cmaneexist = line.cmaneexist;
    line_.cexistlote = line.cexistlote;
    line_.cutilalqui = line.cutilalqui;
    line_.ccodigodes = line.ccodigodes;
    line_.cdescdesch = line.cdescdesch;
    line_.ccodoperac = line.ccodoperac;
    line_.askserial = line.crequinums;
    line_.cnocobrimp = line.cnocobrimp;
    // The lot and the expiry stay as they were, and so the lot proposed for this product and warehouse.
    line_.clote = line.cexistlote ? line.clote : lot;
    line_.dfechavenc = expiry;
    line_.lotProposedFor = line.cnumproduc + '|' + line.ccodbodega;
    // The operation types of the product, where they can be had, offer the line's own.
    if (start_.till.prp_pidetipope) {
        tolerate(session_, [&] {
            const Table operations = operationTypes(session_.db, line.cnumproduc);
            line_.operations = operations.texts("ccodoperac");
            line_.operationNames = operations.texts("cdesoperac");
        });
    }
    // The stored unit price of such a line is its list price, and storedLine will read it from
    // there again.
    if (line.pricedByLabel) {
        line_.pricedByLabel = true;
        line_.listPrice = line.npreciouni;
    }
}

// Reads a typed or scanned code, loads its product and, where the register is set so, stores the
// line at once. A weighed code brings its own quantity, which replaces the one in the entry. Any
// refusal on the way empties the code, and on a new line it is marked as a refusal of a line.
void InvoiceEntry::enterCode(const QString& reading) {
    try {
        const CodeReading code = readProductCode(session_, reading, session_.values().vplc_solobarra);
        // Each code says for itself whether it was weighed.
        line_.weighed = code.weighed;
        line_.weighedQuantity = code.quantity.value_or(0);
        if (code.quantity)
            line_.ncantidad = *code.quantity;
        line_.quantityRuleApplied = false;
        line_.cnumproduc = code.code;
        // An empty reading clears the code and ends here, before anything is loaded or stored.
        if (code.code.isEmpty())
            return;
        load({.fromCode = true});
        // A rented product needs its rental first: a rental not completed refuses with an empty
        // message, and a completed one gives the line its description, by which pressDeleteLine
        // later finds the rental.
        if (line_.cutilalqui && services_.rent) {
            const std::optional<RentalLine> rental =
                services_.rent(line_.storedCode(), line_.product->text("cnomproduc"), line_.product->text("cestadoalq"),
                               draft_.customer.cidasociad);
            refuseIf(!rental, Message());
            draft_.rentals.push_back(*rental);
            line_.cdescprodu = rental->cnombprodu;
        }
        const Table operations = met_cargtipope(session_, start_.till, line_.storedCode());
        line_.operations = operations.texts("ccodoperac");
        line_.operationNames = operations.texts("cdesoperac");
        // The first type offered is chosen for the user; with none offered the type stays empty,
        // and validar_item refuses it where the register asks for one.
        line_.ccodoperac = line_.operations.isEmpty() ? QString() : line_.operations.front();
    } catch (const Refusal& refusal) {
        line_.cnumproduc.clear();
        // A code refused on the line that the next scan fills leaves it empty for the next item.
        Refusal refused = Refusal(refusal.message).at("cnumproduc");
        if (lineState_ == LineState::New)
            throw std::move(refused).ofALine();
        throw refused;
    }
    // Automatic storing waits when the register stores on the quantity instead, or when the
    // product itself waits for one. The product was loaded just above, so the check is told not to
    // load it again.
    if (start_.till.autoguardar && !start_.till.prp_cguardcant && !line_.waitsForQuantity)
        storeAutomatically("cnumproduc", true);
    else
        computeLineAmounts(session_, start_.till, terms(), line_);
    // Clears the mark that storeAutomatically may have just set, so that the zeroing in
    // enterQuantity does not follow a line stored from its code.
    storedAutomatically_ = false;
}

// Takes a quantity, reloads the product for it, limits it and recomputes the amounts; it may then
// store the line. Zero or less becomes 1 after a notice, and typedQuantity_ keeps the last valid
// one.
void InvoiceEntry::enterQuantity(Decimal quantity) {
    if (quantity <= 0) {
        session_.user.notice("Cantidad incorrecta");
        quantity = 1;
    } else {
        typedQuantity_ = quantity;
    }
    line_.ncantidad = quantity;
    if (!line_.cnumproduc.isEmpty())
        load({.warehouse = line_.ccodbodega, .keepDescription = true, .keepPrice = true});
    // Lowers the quantity without a message: 10 typed with 4 in stock becomes 4. With no stock it
    // becomes 0, which the test for zero below turns into a notice.
    if (line_.cmaneexist && line_.ncantidad > line_.nexistenci)
        line_.ncantidad = line_.nexistenci;
    // Right after an automatic store the quantity is made 0, so the method takes the exit for zero
    // below and does not store a second line.
    if (session_.fnc_eselcliente(zeroesAfterAutomaticStore) && storedAutomatically_)
        line_.ncantidad = 0;
    // Holds the quantity to what was typed, in case the steps above left a larger one.
    if (session_.fnc_eselcliente(keepsTypedQuantity) && line_.ncantidad > typedQuantity_)
        line_.ncantidad = typedQuantity_;
    computeLineAmounts(session_, start_.till, terms(), line_);
    // Amounts have been computed for 0, the field shows 1 again, and the method leaves before
    // storing anything.
    if (line_.ncantidad.isZero()) {
        line_.ncantidad = 1;
        if (line_.cmaneexist)
            session_.user.notice("No hay existencias en la bodega seleccionada");
        focusRequest_ = "cnumproduc";
        return;
    }
    // Needs both register settings, automatic storing and storing on the quantity. One
    // installation also waits for a code; elsewhere an entry without one goes on to validar_item,
    // which refuses it.
    const bool storesOnQuantity = start_.till.autoguardar && start_.till.prp_cguardcant &&
                                  (!session_.fnc_eselcliente(storesQuantityAfterCode) || !line_.cnumproduc.isEmpty());
    if (storesOnQuantity)
        storeAutomatically("ncantidad", !line_.cnumproduc.isEmpty());
}

// Reloads for the new warehouse without asking to keep the description or the price, unlike a
// change of quantity. Without a product there is no stock to show, so it is set to 0.
void InvoiceEntry::enterWarehouse(const QString& code) {
    line_.ccodbodega = code;
    line_.cdesbodega = loader_.warehouseName(code);
    if (line_.cnumproduc.isEmpty()) {
        line_.nexistenci = 0;
        return;
    }
    load({.warehouse = code});
}

// Takes the expiry and the stock shown from the lot's row. A lot without a row gets an invalid
// date, which the expiry check passes over; validar_item is what refuses an unknown lot.
void InvoiceEntry::enterLot(const QString& lot) {
    line_.clote = lot.trimmed();
    const StockRow* row = line_.stockAt(line_.ccodbodega, line_.clote);
    line_.dfechavenc = row ? row->dfechavenc : QDate();
    line_.nexistenci = loader_.shownStock(line_);
}

// A price of zero or less becomes 1 after a notice, so the amounts are not computed from a price
// that cannot be sold at.
void InvoiceEntry::enterPrice(Decimal price) {
    if (price <= 0) {
        session_.user.notice("Precio incorrecto,");
        price = 1;
    }
    line_.npreciouni = price;
    computeLineAmounts(session_, start_.till, terms(), line_);
}

// Compares a discount with the limit of the product's category and asks the supervisor above it.
// Applies only when the register names a supervisor and a product is entered. It runs when the
// discount is typed and again in salvar_item.
void InvoiceEntry::checkDiscountLimit(Decimal percent) {
    const SalesRegister& till = start_.till;
    if (till.cusuariosupervisor.isEmpty() || line_.cnumproduc.isEmpty())
        return;
    const Message failure{"No fue posible consultar las tablas de productos y categorías.\n{error}", Icon::Stop,
                          "ndescuento.valid"};
    const Value limit = session_.db.orSay(failure).value(
        "select c.nporcdescu from inproducto p join incateprod c on c.ccateprodu = p.ccateprodu "
        "where p.cnumproduc = :p",
        {{"p", line_.storedCode()}});
    // No limit found is a refusal, unlike a limit of 0 or less, which lets any percentage pass
    // here.
    refuseIf(limit.isNull(), {"No está definida la categoría del producto", Icon::Warning, "ndescuento.valid"},
             "ndescuento");
    if (limit.number() <= 0 || percent <= limit.number())
        return;
    // An approval holds for this product and this exact percentage. With a limit of 10, an
    // approved 15 is not asked about again when the line is stored, but 20 is.
    const std::pair allowed{line_.storedCode(), percent};
    if (line_.allowedDiscount == allowed)
        return;
    if (!services_.authorise(Authorisation::Discount, till.cusuariosupervisor)) {
        session_.user.notice("No se puede realizar ese descuento");
        // The notice has already been shown, so the refusal only carries the field to return to.
        throw Refusal().at("ndescuento");
    }
    line_.allowedDiscount = allowed;
}

// Accepts percentages from 0 up to, but not including, 100; others become 0 after a notice.
void InvoiceEntry::enterDiscountPercent(Decimal percent) {
    const SalesRegister& till = start_.till;
    checkDiscountLimit(percent);
    if (percent < 0 || percent >= 100) {
        session_.user.notice("Descuento incorrecto");
        percent = 0;
    }
    line_.ndescuento = percent;
    if (percent.isZero())
        line_.nmontodes = 0;
    computeLineAmounts(session_, till, terms(), line_);
    // The discount amount is cleared again after the computation. Where totals come from the
    // fields, the total is rebuilt from them: 2 at 500 with a tax of 130 gives 1130.
    if (percent.isZero()) {
        line_.nmontodes = 0;
        if (session_.fnc_eselcliente(totalsFromFields))
            line_.npreciotot = line_.ncantidad * line_.npreciouni + line_.nmtoimpues;
    }
}

// Takes the discount as an amount. Where a supervisor is named, it is first passed through as a
// percentage to have the limit checked, and then set as the exact amount, since the rounded
// percentage alone might not give that amount back.
void InvoiceEntry::enterDiscountAmount(Decimal amount) {
    const SalesRegister& till = start_.till;
    if (!till.cusuariosupervisor.isEmpty()) {
        const bool creditRounding = session_.fnc_eselcliente(roundsCreditCustomers) && creditCustomer_;
        const Decimal price = till.bredondeapreciounitario && !session_.fnc_eselcliente(totalsFromFields)
                                  ? fun_redondear(creditRounding ? QString("1") : till.credondeo, line_.npreciouni,
                                                  session_.installation())
                                  : line_.npreciouni;
        // An amount of 100 on 3 units at 1000 is 100 * 100 / 3000, or 3.3333 percent. A net of
        // zero is passed as 0 percent, which avoids the division.
        const Decimal net = price * line_.ncantidad;
        // Through the percentage, so that the supervisor is asked as for a percentage; a refusal stops here.
        enterDiscountPercent(net.isZero() ? Decimal() : (amount * 100 / net).rounded(4));
    }
    if (amount < 0) {
        session_.user.notice("Descuento incorrecto");
        amount = 0;
    }
    if (amount.isZero())
        line_.ndescuento = 0;
    line_.nmontodes = amount;
    computeLineAmounts(session_, till, terms(), line_, DiscountGiven::Amount);
    // The percentage is tested after the computation for the amount; one outside the range drops
    // the discount through enterDiscountPercent.
    if (line_.ndescuento < 0 || line_.ndescuento >= 100)
        enterDiscountPercent(0);
}

// Changes the quantity of a stored line directly in the grid. It borrows line_ for the checks and
// the computation, then puts back whatever was being entered, after success and after a refusal
// alike.
void InvoiceEntry::typeGridQuantity(std::size_t index, Decimal quantity) {
    if (index >= draft_.lines.size())
        return;
    const LineEntry before = line_;
    const LineState state = lineState_;
    showLine(index);
    line_.ncantidad = quantity;
    try {
        LinesSoFar sofar = linesSoFar();
        // Not New, so that validar_item does not report this line as a repeat of itself, and with
        // its index set, so that its old quantity is not added to the new one: 5 changed to 8 asks
        // for 8, not 13.
        sofar.state = LineState::None;
        sofar.changing = index;
        validar_item(session_, start_.till, loader_, terms(), line_, sofar);
        computeLineAmounts(session_, start_.till, terms(), line_);
    } catch (const Refusal&) {
        // The line keeps its quantity and its amounts.
        line_ = before;
        lineState_ = state;
        throw;
    }
    // Replaced in place: the line keeps its position and rowsAdded_ does not grow, unlike a change
    // made through the entry.
    draft_.lines[index] = storedLine(line_);
    line_ = before;
    lineState_ = state;
}

// Takes the quantity from the scale, in the unit of the product entered. It needs a register with
// a scale and an open line; a reading that gives no weight sets the quantity to 0 and stores
// nothing.
void InvoiceEntry::pressScale() {
    if (!start_.till.cutibascul || lineState_ == LineState::None)
        return;
    const QString unit =
        session_.db
            .value("select u.cnombcorto from inproducto p join inunidades u on u.cunimedida = p.cunimedida "
                   "where p.cnumproduc = :p",
                   {{"p", line_.storedCode().trimmed()}})
            .text();
    const std::optional<Decimal> weight = readScale(session_, unit);
    if (!weight) {
        line_.ncantidad = 0;
        return;
    }
    // The quantity's validation stores the line where that is the rule; it is not stored a second time.
    enterQuantity(*weight);
}

// A code that is not in the list is kept, with an empty description.
void InvoiceEntry::setUse(const QString& code) {
    line_.ccodigodes = code;
    const Row* use = start_.lists.usos.find("ccodigodes", code);
    line_.cdescdesch = use ? use->text("cdescdesch") : QString();
}

} // namespace nivar
