/*
 * Runs the entry of purchase orders and purchase requests, from the header and its lines to the
 * lists offered for them; screen_.priced tells the two apart. The form passes its values as a Row,
 * and the methods read columns, set what they decide and refuse by throwing. The method load fills
 * lines_ from the database, nuevo or modificar opens the line editor, and salvar or borrar writes
 * to the database without touching lines_, which keeps the earlier lines until load runs again.
 * New line rows, accounts and operation types wait behind flags that the take methods read and
 * clear.
 */
#include "purchasing/order_document_entry.h"

#include "core/installations.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/db_error.h"
#include "purchasing/order_document_reads.h"
#include "purchasing/order_printing.h"
#include "purchasing/request_loading.h"

namespace nivar {
namespace {

/// Installation 0114: the order chooses the warehouse of its lines.
NIVAR_QUIRK(filtersByOrderWarehouse, "0114");
/// Installations that ask at an exempt supplier's first line whether the purchase is exempt, which takes the line's tax
/// off.
NIVAR_QUIRK(asksForExemptPurchases, "E048");
/// Installations whose first order line asks whether the lookup should offer only the supplier's products.
NIVAR_QUIRK(offersTheSuppliersProducts, "0355");
/// Installations whose product lookup on a priced document lists the brand and model.
NIVAR_QUIRK(looksUpBrandAndModel, "E002");

DocumentLine lineOf(const Row& row) {
    // Price, discount and warehouse columns are read as optional because this function serves
    // priced and unpriced documents alike. The tax is not read here: showProductData sets it from
    // the product.
    const auto number = [&](const char* column) { return row.optional(column).number(); };
    return {.nnumlinea = int(row.integer("nnumlinea")),
            .cnumproduc = row.text("cnumproduc"),
            .cdescprodu = row.text("cdescprodu"),
            .cunimedida = row.text("cunimedida"),
            .ncantidad = row.number("ncantidad"),
            .npreciouni = number("npreciouni"),
            .ndescuento = number("ndescuento"),
            .nmtodescue = number("nmtodescue"),
            .npreciotot = number("npreciotot"),
            .ccodbodega = row.optional("ccodbodega").text(),
            .ccodoperac = row.text("ccodoperac"),
            .ccodcentro = row.text("ccodcentro"),
            .ccuentacon = row.text("ccuentacon")};
}

} // namespace

OrderDocumentEntry::OrderDocumentEntry(Session& session, OrderDocumentScreen screen)
    : session_(session), screen_(std::move(screen)),
      lines_([](const DocumentLine& line) { return line.cnumproduc; }, "Producto duplicado en la misma solicitud",
             {{"lineFields", {false, true, true}}, {"cmdBorrar", {true, false, false}}}),
      accounts_(QStringList{"caption", "ccuentacon"}) {
    settings_ = readDocumentSettings(session, kind());
    // All three conditions must hold. An installation whose cpordenes table lacks the ccodbodega
    // column therefore works like the others, with a warehouse on each line.
    byOrderWarehouse_ = screen_.priced && session.fnc_eselcliente(filtersByOrderWarehouse) &&
                        session.catalogue.fnc_existecampotabla("cpordenes", "ccodbodega");
}

Table OrderDocumentEntry::units() {
    Table units = session_.db.query("select cnomunidad, cunimedida from inunidades order by 1");
    refuseIf(units.empty(), "No existen unidades de medidas definidas");
    return units;
}

Table OrderDocumentEntry::centres() {
    // The flag is a column name, which a bound parameter cannot stand for, so it is put into the
    // text. It comes from moduleFlag, which yields one of two fixed names.
    return session_.db.query(
        QString("select cdescentro, ccodcentro from vr_modulos_ccostoxdepto where %1 = 'S' order by ccodcentro")
            .arg(moduleFlag()));
}

Table OrderDocumentEntry::requestOperationTypes() {
    // The qualifier reaches the free function; without it the name would find this method and not
    // the function that takes a session.
    return nivar::requestOperationTypes(session_);
}

Table OrderDocumentEntry::warehouses() {
    Table warehouses =
        session_.db
            .orSay({"Mensaje: No se pudo consultar la tabla de bodegas. Verifique que exista y que tenga acceso a la "
                    "misma y a la base de datos.\nError: {error}",
                    Icon::Stop, "cargar_bodegas"})
            .query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega");
    refuseIf(warehouses.empty(),
             {"No hay bodegas definidas en el sistema, defínalas para continuar.", Icon::Warning, "cargar_bodegas"});
    return warehouses;
}

bool OrderDocumentEntry::takeLineRows() {
    // Tells the form once that rows_ was replaced, by load or by clear, and lowers the flag in the
    // same step.
    return std::exchange(rowsRead_, false);
}

bool OrderDocumentEntry::takeAccounts() {
    return std::exchange(accountsChanged_, false);
}

QString OrderDocumentEntry::numberOf(const Row& values) const {
    // The number's column differs by kind of document, so the other methods ask for it here
    // instead of naming a column.
    return values.text(kind().number);
}

bool OrderDocumentEntry::pendingShown(bool shown, const Row& values) const {
    return shown && !numberOf(values).isEmpty() && values.text("cstatusord") == "P";
}

/// The flag of the cost centres and accounts that a document's lines take: in use for purchases on orders, for
/// inventory on requests.
QString OrderDocumentEntry::moduleFlag() const {
    return screen_.priced ? "cmodiffact" : "cmodifinv";
}

/// The account list of a line of that cost centre: an empty entry, then the centre's accounts in use for the
/// document, and the line's own account where the list lacks it; only the empty entry without a centre.
void OrderDocumentEntry::showAccountsOf(Row& values, const QString& centre, const QString& account) {
    Table accounts(QStringList{"caption", "ccuentacon"});
    accounts.add({"", ""});
    if (!centre.trimmed().isEmpty()) {
        for (const Row& row : session_.db.query(
                 QString("select cdescripci, ccuentacon from vr_nucleo_cuentasxccostoxdepto where %1 = 'S' and "
                         "cconcgasto = :centre order by 1")
                     .arg(moduleFlag()),
                 {{"centre", centre}}))
            accounts.add({row.at(0), row.at(1)});
    }
    // Codes are compared without surrounding blanks, so a padded code still matches its entry. An
    // empty account matches the empty entry added first and adds nothing.
    const bool listed =
        std::ranges::any_of(accounts, [&](const Row& row) { return row.at(1).text().trimmed() == account.trimmed(); });
    // An account no longer offered for the centre is listed with its code as caption, so an old
    // line can still show the account that it carries.
    if (!listed)
        accounts.add({account, account});
    accounts_ = accounts;
    accountsChanged_ = true;
    values.set("ccuentacon", account);
}

void OrderDocumentEntry::chooseCentre(Row& values) {
    // The empty account drops the one chosen under the previous centre, which the new centre may
    // not have.
    showAccountsOf(values, values.text("ccodcentro"), QString());
}

void OrderDocumentEntry::chooseWarehouse(Row& values) {
    // Where some centre is in use for purchases, accounts follow the centre and the warehouse
    // changes nothing. Where none is, the warehouse's own account becomes the single entry of the
    // list and is set in the row.
    const QString centre =
        session_.db.value("select ccodcentro from codistcdep1 where cmodiffact = 'S' order by ccodcentro limit 1")
            .text();
    if (!centre.trimmed().isEmpty())
        return;
    const QString account =
        session_.db
            .value("select ccuentacon from inbodegas where ccodbodega = :code", {{"code", values.text("ccodbodega")}})
            .text();
    Table accounts(QStringList{"caption", "ccuentacon"});
    accounts.add({account, account});
    accounts_ = accounts;
    accountsChanged_ = true;
    values.set("ccuentacon", account);
}

DocumentLine OrderDocumentEntry::typedLine(const Row& values) const {
    // The number counts just while a line is being modified. In the other modes it is 0, so a new
    // line does not take the number of the line shown before it.
    DocumentLine line{.nnumlinea = lines_.mode() == LineMode::Modify ? int(values.number("nnumlinea").toInteger()) : 0,
                      .cnumproduc = values.text("cnumproduc"),
                      .cdescprodu = values.text("cdescprodu"),
                      .cunimedida = values.text("cunimedida"),
                      .ncantidad = values.number("ncantidad"),
                      .ccodoperac = values.text("ccodoperac").isEmpty() ? "00" : values.text("ccodoperac"),
                      .ccodcentro = values.text("ccodcentro"),
                      .ccuentacon = values.text("ccuentacon")};
    // A request leaves prices, tax and warehouse at the defaults of DocumentLine, whatever the row
    // holds.
    if (screen_.priced) {
        line.npreciouni = values.number("npreciouni");
        line.ndescuento = values.number("ndescuento");
        line.nmtodescue = values.number("nmtodescue");
        line.npreciotot = values.number("npreciotot");
        line.nimpuestos = values.number("nimpuestos");
        // Where the order chooses the warehouse, its own (`cmbbodegas`) is the line's.
        line.ccodbodega = values.text("ccodbodega");
    }
    return line;
}

void OrderDocumentEntry::showLine(Row& values, const DocumentLine& line) {
    values.set("nnumlinea", line.nnumlinea);
    values.set("cnumproduc", line.cnumproduc);
    values.set("cdescprodu", line.cdescprodu);
    values.set("cunimedida", line.cunimedida);
    values.set("ncantidad", line.ncantidad);
    values.set("ccodoperac", line.ccodoperac);
    values.set("ccodcentro", line.ccodcentro);
    // Sets the account as well as the list. It replaces any list and account put there earlier, so
    // whatever chooses an account of its own must run after showLine.
    showAccountsOf(values, line.ccodcentro, line.ccuentacon);
    if (screen_.priced) {
        values.set("npreciouni", line.npreciouni);
        values.set("ndescuento", line.ndescuento);
        values.set("nmtodescue", line.nmtodescue);
        values.set("npreciotot", line.npreciotot);
        // Where the order chooses the warehouse, a line shows the order's.
        if (!byOrderWarehouse_)
            values.set("ccodbodega", line.ccodbodega);
    }
}

void OrderDocumentEntry::showStoredLine(Row& values, const DocumentLine& line) {
    showLine(values, line);
    // Cleared first, so a line without a product, or one whose product cannot be read, does not
    // show the stock of the line before.
    values.set("nexistenci", 0);
    if (line.cnumproduc.trimmed().isEmpty())
        return;
    // A database error while reading the product does not keep the line from being shown: its own
    // values are already in the row, and stock and tax are extras. The false keeps the line's
    // stored price instead of taking the product's current one.
    try {
        showProductData(values, line.cnumproduc, false);
    } catch (const DbError&) {
    }
    // The line keeps its own unit, whatever the product's is now.
    values.set("cunimedida", line.cunimedida);
}

void OrderDocumentEntry::selectRow(Row& values, const Row& row) {
    // While a line is being edited, moving through the grid must not overwrite what has been
    // typed.
    if (!lines_.editing())
        showStoredLine(values, lineOf(row));
}

/// The product's stock, unit and tax; when it was just typed or chosen, also the price that the installation takes.
/// False when there is no such product.
bool OrderDocumentEntry::showProductData(Row& values, const QString& code, bool chosen) {
    const std::optional<OrderProduct> product = readOrderProduct(session_, code);
    if (!product)
        return false;
    values.set("cunimedida", product->cunimedida);
    values.set("nexistenci", product->nexistenci);
    if (!screen_.priced)
        return true;
    // A purchase accepted as exempt takes the tax off each product shown afterwards, until
    // beforeSave clears the answer for a new order.
    values.set("nimpuestos", aceptaexo_ == "S" ? Decimal() : product->nimpuestos);
    if (chosen && product->price)
        values.set("npreciouni", *product->price);
    return true;
}

void OrderDocumentEntry::load(Row& values) {
    const QString number = numberOf(values);
    // A document without a number gets an empty list and no query.
    rows_ = number.isEmpty() ? Table() : documentLines(session_, kind(), number);
    rowsRead_ = true;
    std::vector<DocumentLine> lines;
    for (const Row& row : rows_)
        lines.push_back(lineOf(row));
    lines_.replace(lines);
    // Shows the first line, or a blank one when the document has none, so the editor does not keep
    // a line of another document.
    showStoredLine(values, lines.empty() ? DocumentLine{} : lines.front());
}

void OrderDocumentEntry::clear(Row& values) {
    lines_.clear();
    rows_ = Table();
    rowsRead_ = true;
    // The line editor shows no line of the document shown before.
    showLine(values, DocumentLine{});
    values.set("nexistenci", 0);
}

void OrderDocumentEntry::enterProduct(Row& values) {
    const QString typed = values.text("cnumproduc").trimmed();
    if (typed.isEmpty())
        return;
    // Product codes are stored with 15 characters: 123 becomes 000000000000123. A code that is
    // already longer passes unchanged.
    const QString code = typed.rightJustified(15, '0');
    const QString description = productDescription(session_, code);
    if (!showProductData(values, code, true)) {
        // The code is emptied so that the line cannot keep a product that was not found; the
        // description stays as typed.
        values.set("cnumproduc", "");
        session_.user.tell("El producto seleccionado no existe");
        return;
    }
    values.set("cnumproduc", code);
    // A new line takes the product's description. A line being modified keeps the text that it
    // has, which may have been edited, and takes the product's just when its own is blank.
    if (values.text("cdescprodu").trimmed().isEmpty() || lines_.mode() == LineMode::New)
        values.set("cdescprodu", description);
}

Lookup OrderDocumentEntry::productSearch(const Row& values) {
    Lookup lookup{
        .title = "Buscar producto",
        .source = "inproducto",
        .columns = {{"cnumproduc", "Código del producto", 120}, {"cnomproduc", "Descripción del producto", 350}}};
    const bool withPrice = screen_.priced && session_.fnc_eselcliente(looksUpProductPrice);
    // Where the order chooses the warehouse, that filter stands alone: the extra columns, the
    // active products and the supplier's products below do not apply.
    if (byOrderWarehouse_) {
        lookup.filter = orderWarehouseProducts(values.yes("cmasoexist"), values.text("ccodbodega"));
    } else {
        // Brand and model come before the price: an installation set for both gets the first two
        // columns and not the price.
        if (screen_.priced && session_.fnc_eselcliente(looksUpBrandAndModel)) {
            lookup.columns.push_back({"cmarcaprod", "Marca", 60});
            lookup.columns.push_back({"cmodelopro", "Modelo", 60});
        } else if (withPrice) {
            lookup.columns.push_back({"npreciouni", "Precio", 100});
        }
        // One filter is used, not a combination. Where the installation limits the search to
        // active products, the answer about the supplier's products has no effect on the list.
        if (const Sql active = activeProductsOnly(session_); !active.isEmpty())
            lookup.filter = active;
        else if (resulalert_)
            lookup.filter = Sql("ccodprovee = :supplier", {{"supplier", values.text("ccodprovee")}});
    }
    return lookup;
}

bool OrderDocumentEntry::pickProduct(Row& values, const Row& picked) {
    const QString code = picked.text("cnumproduc");
    values.set("cdescprodu", picked.text("cnomproduc"));
    values.set("cnumproduc", code);
    // Reads the product again by its code, because the picked row carries just the columns of the
    // lookup. On false the code and description picked are already in the row.
    if (!showProductData(values, code, true))
        return false;
    // Runs after showProductData so that the price on the picked row replaces the one set there.
    if (screen_.priced && session_.fnc_eselcliente(looksUpProductPrice))
        values.set("npreciouni", picked.number("npreciouni"));
    return true;
}

/// The questions of the first line of an order, where the installation asks them.
void OrderDocumentEntry::askBeforeTheFirstLine(Row& values) {
    // mostraralerta_ is lowered after the question, so it is asked once; its answer stays in
    // resulalert_ for productSearch.
    if (session_.fnc_eselcliente(offersTheSuppliersProducts) && mostraralerta_) {
        resulalert_ = session_.user.confirm("¿Desea buscar solo productos ligados al proveedor actual?", "Control");
        mostraralerta_ = false;
    }
    const bool exempt =
        session_.db
            .value("select cimpuestos from cpprovedor where ccodprovee = :code", {{"code", values.text("ccodprovee")}})
            .text() == "S";
    // An empty aceptaexo_ means not yet asked. A refusal is kept as N, so the question does not
    // return with the next line, and a saved new order empties it again.
    if (session_.fnc_eselcliente(asksForExemptPurchases) && exempt && aceptaexo_.isEmpty()) {
        aceptaexo_ = session_.user.confirm("¿Desea hacer la compra exonerada?", "¿Impuesto?", Answer::No) ? "S" : "N";
        if (aceptaexo_ == "S")
            values.set("nimpuestos", 0);
    }
}

void OrderDocumentEntry::recompute(Row& values, const QString& field) {
    const Decimal typed = values.number(field);
    // A value out of range is corrected in the row and the user told, and the calculation goes on
    // with the correction. A discount of 100 goes back to 0, while 99.99 is accepted; a quantity
    // or price of 0 becomes 1.
    if (field == "ncantidad" && typed <= 0) {
        values.set(field, 1);
        session_.user.tell("La cantidad solicitada debe ser mayor a cero");
    } else if (field == "npreciouni" && typed <= 0) {
        values.set(field, 1);
        session_.user.tell("El precio debe ser mayor a cero");
    } else if (field == "ndescuento" && (typed < 0 || typed >= 100)) {
        values.set(field, 0);
        session_.user.tell("El descuento debe ser mayor a cero y menor a 100");
    } else if (field == "nmtodescue" && typed < 0) {
        values.set(field, 0);
        session_.user.tell("El descuento debe ser mayor a cero.");
    }
    // Built after the corrections, so the corrected value is the one calculated with.
    DocumentLine line = typedLine(values);
    // An edit of the discount amount prices the line from that amount. An edit of quantity, price
    // or percentage prices it from the percentage, so an amount typed earlier follows the
    // percentage from then on.
    field == "nmtodescue" ? priceFromDiscount(line) : priceFromPercentage(line);
    values.set("ndescuento", line.ndescuento);
    values.set("nmtodescue", line.nmtodescue);
    values.set("npreciotot", line.npreciotot);
}

void OrderDocumentEntry::requireChangeable(const Row& values) {
    const QString number = numberOf(values);
    // With no document number there is nothing to change, and the refusal carries an empty
    // message.
    refuseIf(number.isEmpty(), Message());
    requireMayChange(session_, kind(), number);
    // The status is the one in the form's row. Lines can be added, changed or deleted while it is
    // P.
    refuseIf(values.text("cstatusord") != "P",
             Message("No se pueden modificar las solicitudes que son aprobadas o rechazadas"));
}

void OrderDocumentEntry::nuevo(Row& values) {
    requireChangeable(values);
    // Asked after the document is known to be changeable, so the user does not answer questions
    // for a line that is then refused. The tax that it sets to 0 survives showLine, which does not
    // write nimpuestos.
    if (screen_.priced)
        askBeforeTheFirstLine(values);
    lines_.startNew();
    // Blanks the line first, since it also empties the operation type and resets the account list.
    // The type 00 and the order warehouse's account are set after it and would otherwise be lost.
    showLine(values, DocumentLine{});
    values.set("nexistenci", 0);
    values.set("ccodoperac", "00");
    // The order's warehouse is the line's, with what it brings.
    if (byOrderWarehouse_)
        chooseWarehouse(values);
}

void OrderDocumentEntry::salvar(Row& values, const std::optional<PostingRight>& right) {
    DocumentLine line = typedLine(values);
    // The budget account of the product, where it has one, wins over the account typed. Requests
    // keep the typed one.
    if (screen_.priced)
        line.ccuentacon = budgetAccountOf(session_, line.cnumproduc).value_or(line.ccuentacon);
    saveLine(session_, kind(), numberOf(values), line, settings_, right);
}

void OrderDocumentEntry::modificar(Row& values, qsizetype row) {
    requireChangeable(values);
    // The position counts in lines_, which load fills in the order of rows_, so the grid must show
    // the rows in that order. It must point to an existing line, because the selected one is
    // dereferenced below.
    lines_.select(row);
    // The mode must be Modify by the time salvar runs: typedLine keeps the line number in that
    // mode alone.
    lines_.startModify();
    showLine(values, *lines_.selectedLine());
}

bool OrderDocumentEntry::borrar(Row& values, const Row* current, const std::optional<PostingRight>& right) {
    requireChangeable(values);
    // Without a current line no question is asked. False tells the caller that nothing was
    // deleted.
    if (!current || !session_.user.confirm("Realmente desea eliminar la línea"))
        return false;
    // Deletes by the line number stored in the row, not by its position in the grid.
    deleteLine(session_, kind(), numberOf(values), int(current->integer("nnumlinea")), right);
    return true;
}

Table OrderDocumentEntry::currencies() {
    Table currencies = session_.db.query("select cdescmoned, ccodmoneda from comoneda order by 1");
    refuseIf(currencies.empty(), "No existen monedas definidas");
    return currencies;
}

Table OrderDocumentEntry::forwarders() {
    Table forwarders(QStringList{"cnombre", "cidreenvia"});
    // The empty entry lets an order go without a forwarder.
    forwarders.add({"", ""});
    for (const Row& row : session_.db.query("select cnombre, cidreenvia from cpreenviad order by 1"))
        forwarders.add({row.at(0), row.at(1)});
    return forwarders;
}

Table OrderDocumentEntry::orderWarehouses() {
    if (!byOrderWarehouse_)
        return Table();
    Table warehouses = session_.db.query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega");
    // Remembered for tickStockKeeping, so this list must be read before the tick can bring a
    // warehouse. It is the lowest code, as the query is ordered by code.
    firstWarehouse_ = warehouses.empty() ? QString() : warehouses.front().text("ccodbodega");
    return warehouses;
}

Table OrderDocumentEntry::suppliers() {
    return session_.db.query("select ccompania, ccodprovee from cpprovedor order by 1");
}

Table OrderDocumentEntry::consignmentWarehouses() {
    return session_.db.query("select cdesbodega, ccodbodega from inbodegas order by 2");
}

bool OrderDocumentEntry::takeOperationTypes() {
    return std::exchange(operationTypesChanged_, false);
}

/// The line's operation-type list for the order's supplier: the tax form's types that it is assigned and those
/// offered to every supplier.
void OrderDocumentEntry::showSuppliersOperationTypes(const QString& supplier) {
    operationTypes_ = suppliersOperationTypes(session_, supplier);
    operationTypesChanged_ = true;
}

void OrderDocumentEntry::leaveRequestedDate(Row& values) {
    if (!values.date("dfechasoli").isValid()) {
        // A missing or impossible date is replaced by the session's work date, and the user is
        // told.
        values.set("dfechasoli", session_.workDate());
        session_.user.tell("La fecha es incorrecta");
    }
}

void OrderDocumentEntry::enterSupplier(Row& values) {
    const QString typed = values.text("ccodprovee").trimmed();
    if (typed.isEmpty())
        return;
    // Supplier codes have four characters, so 85 is looked up and stored as 0085.
    const QString code = typed.rightJustified(4, '0');
    const std::optional<Row> supplier = session_.db.row(
        "select ccompania, ccodmoneda, cterminosp from cpprovedor where ccodprovee = :code", {{"code", code}});
    // An unknown supplier empties its code, name and terms; currency and operation types stay as
    // they were.
    if (!supplier) {
        for (const char* field : {"ccodprovee", "ccompania", "cterminosp"})
            values.set(field, "");
        session_.user.tell("El proveedor no esta definido");
        return;
    }
    values.set("ccodprovee", code);
    values.set("ccompania", supplier->text("ccompania"));
    values.set("cterminosp", supplier->text("cterminosp"));
    // A supplier without a currency takes the first one by description.
    values.set("ccodmoneda",
               !supplier->text("ccodmoneda").trimmed().isEmpty()
                   ? supplier->text("ccodmoneda")
                   : session_.db.value("select ccodmoneda from comoneda order by cdescmoned limit 1").text());
    // The order's lines must carry types that the new supplier allows.
    const QStringList allowed = allowedOperationTypes(session_, code);
    const QString number = values.text("cnumeorden");
    if (!number.isEmpty()) {
        // A single line whose type is not allowed refuses the supplier, and the list of types is
        // then left as it was.
        for (const Row& line : documentLines(session_, orderKind(), number))
            refuseIf(!allowed.contains(line.text("ccodoperac").trimmed()), operationTypesNotAllowed());
    }
    showSuppliersOperationTypes(code);
}

void OrderDocumentEntry::tickStockKeeping(Row& values) {
    // Ticking gives the order the first warehouse that orderWarehouses read; clearing leaves the
    // order without one, whatever was chosen before.
    values.set("ccodbodega", values.yes("cmasoexist") ? firstWarehouse_ : QString());
}

void OrderDocumentEntry::show(Row& values, const std::optional<Row>& stored) {
    const QString user = stored ? stored->text("ccodigousu") : QString();
    const QString name =
        session_.db.value("select cnomusuari from geadminusu where ccodigousu = :code", {{"code", user}}).text();
    // Shown as the name followed by the code in brackets. A user who is no longer found gives an
    // empty text, not empty brackets.
    values.set("cnomusuari", name.isEmpty() ? QString() : name.trimmed() + " (" + user.trimmed() + ")");
    if (screen_.priced) {
        const std::optional<Row> supplier =
            session_.db.row("select ccompania, cterminosp from cpprovedor where ccodprovee = :code",
                            {{"code", values.text("ccodprovee")}});
        values.set("ccompania", supplier ? supplier->text("ccompania") : QString());
        values.set("cterminosp", supplier ? supplier->text("cterminosp") : QString());
    }
    // A new order has no supplier yet, so its list of operation types is filled by enterSupplier.
    if (screen_.priced && stored)
        showSuppliersOperationTypes(values.text("ccodprovee"));
    load(values);
}

void OrderDocumentEntry::startNew(Row& values) {
    // Drops the lines of the document shown before, so they cannot appear under the new number.
    clear(values);
    values.set(kind().number, proposedNumber(session_, kind()));
    // P is the status that requireChangeable and startModify ask for, so a new document can take
    // lines.
    values.set("cstatusord", "P");
    values.set("dfechaapro", Value());
    if (screen_.consignment)
        values.set("ctiposolic", "C");
    if (byOrderWarehouse_) {
        // Starts unticked and without a warehouse, which is the state that tickStockKeeping gives
        // when the tick is cleared.
        values.set("cmasoexist", "N");
        values.set("ccodbodega", "");
    }
    values.set("cnomusuari", session_.vpbc_nomusuario);
}

void OrderDocumentEntry::startModify(const Row& values) {
    // The right to change is checked before the status, in the same order as for the lines in
    // requireChangeable.
    requireMayChange(session_, kind(), numberOf(values));
    refuseIf(values.text("cstatusord") != "P",
             Message("No se pueden modificar las solicitudes que son aprobadas o rechazadas"));
}

void OrderDocumentEntry::check(const Row& header) {
    // The checks belong to the kind of document, so orders and requests can differ without a
    // branch here.
    kind().checkHeader(session_, header.values());
}

void OrderDocumentEntry::beforeSave(Row& header, bool isNew) {
    if (isNew) {
        prepareNewDocument(session_, kind(), header);
        // `vpbc_aceptaexo` holds until a new order is saved.
        aceptaexo_.clear();
    } else
        lockForChange(session_, kind(), header.text(kind().number));
}

void OrderDocumentEntry::checkDelete(const Row& header) {
    // Right and status come before the question about the lines, so the user is not asked to
    // confirm a deletion that would be refused anyway.
    requireMayChange(session_, kind(), header.text(kind().number));
    refuseIf(header.text("cstatusord") != "P", Message("Solo se pueden eliminar las solicitudes pendientes"));
    if (hasLines(session_, kind(), header.text(kind().number)))
        refuseIf(!session_.user.confirm("La solicitud posee líneas de productos, realmente desea eliminarla?"),
                 Message());
}

void OrderDocumentEntry::deleting(const Row& header) {
    // Removes the lines under the header's number, so that they do not outlive the header.
    removeDocumentLines(session_, kind(), header.text(kind().number));
}

void OrderDocumentEntry::print(const Row& values, bool shown) {
    refuseIf(!shown, "No existen datos para imprimir");
    // The forwarder chosen in the form goes to the printed order; a request is printed without
    // one.
    screen_.priced ? printOrder(session_, numberOf(values), values.text("cidreenvia"))
                   : printRequest(session_, numberOf(values));
}

void OrderDocumentEntry::backUp(const Row& values) {
    const QString number = numberOf(values);
    // An earlier backup is replaced, so the question says so when there is one. Declining either
    // question leaves things as they are.
    const QString question = hasOrderBackup(session_, number)
                                 ? "Ya existe un respaldo de esta orden.\n¿Desea sobreescribirlo?"
                                 : "¿Desea realizar un respaldo de esta orden de compra?";
    if (!session_.user.confirm(question, "CONTROL"))
        return;
    backUpOrder(session_, number);
    session_.user.tell({"Respaldo realizado correctamente.", Icon::Information, "CONTROL"});
}

void OrderDocumentEntry::requireRequestsLoadable(const Row& values, bool shown) {
    const QString number = numberOf(values);
    // The order must be on screen with a number and a supplier before requests can be loaded into
    // it.
    refuseIf(!shown || number.isEmpty() || values.text("ccodprovee").trimmed().isEmpty(),
             stop("Para cargar la solicitud debe ingresar el encabezado de la orden de compra.\n\n"
                  "Por favor, verifique los datos e intente nuevamente."));
    // Requests go into an order without lines. The test uses lines_ as last loaded and does not
    // ask the database again.
    refuseIf(!lines_.empty(), stop("La orden posee productos asignados"));
    requireMayChange(session_, orderKind(), number);
}

void OrderDocumentEntry::loadRequests(const QString& number, const QStringList& picked,
                                      const std::optional<PostingRight>& right) {
    // The qualifier calls the free function instead of this method. The requests picked go in with
    // the default destination from the settings read in the constructor.
    nivar::loadRequests(session_, number, picked, settings_.defaultDestination, right);
}

} // namespace nivar
