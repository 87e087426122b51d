/*
 * Drives the entry of one line of a purchase document: how a change in one field alters the
 * others, what is checked before a save, and what follows a save or precedes a delete. The form's
 * row is the shared state that the methods read and write back, while the object keeps what must
 * last between calls, such as the department distribution, the lot flag and the product's own
 * price. The constructor reads the parameters and opened adds the user's answers; startNew,
 * showStored and startModify then renew state that belongs to a single line. Amounts pass through
 * applyToAmounts, which hands the same rules to whichever calculation fits the field typed. The
 * destination decides many branches: empty means an expense, "ACTI" an asset, and other codes a
 * warehouse.
 */
#include "purchasing/documents/purchase_line_entry.h"

#include "base/texts.h"
#include "core/installations.h"
#include "core/session_core.h"
#include "ledger/chart_of_accounts.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/purchasing_quirks.h"

namespace nivar {
namespace {

/// The installation that always taxes its purchases at 13 % and shows "Calcular Impuesto de Ventas".
NIVAR_QUIRK(alwaysTaxesPurchases, "0004");
/// Installations that keep product codes as typed.
NIVAR_QUIRK(keepsTypedProductCodes, "0045", "0475");
/// The installation that prices a line from its typed net.
NIVAR_QUIRK(pricesFromNet, "0042");
/// The installation whose net from a typed discount is the gross less the discount.
NIVAR_QUIRK(netLessTypedDiscount, "0011");
/// Installations whose percentage from a typed discount stays unrounded.
NIVAR_QUIRK(unroundedDiscountPercentage, "0027", "0121");
/// The installation warned of a price other than the product's.
NIVAR_QUIRK(warnsOfAnotherPrice, "0381");
/// The installation that refuses product names with special characters.
NIVAR_QUIRK(plainProductNames, "0465");
/// The installation whose products must have a status that allows selling.
NIVAR_QUIRK(productStatusAllowsSelling, "0336");
/// Installations that open the product form from a line.
NIVAR_QUIRK(opensProductForm, "0336", "0489");
/// The installation that opens it only on a product chosen.
NIVAR_QUIRK(productFormNeedsProduct, "0489");
/// The installation whose search asks for the warehouse's products inside the suite's shell, and the one outside.
NIVAR_QUIRK(asksWarehouseProductsInShell, "0009");
NIVAR_QUIRK(asksWarehouseProductsOutside, "0008");
const QStringList checkedDistributions{"0015", "0031"};
const QStringList storedDistributions{"0073", "0031"};
/// The installation that asks whether to use the tax credit after a taxed line is saved.
NIVAR_QUIRK(asksForTaxCredit, "0114");
/// The installation that registers a maintenance or fuel expense from its line, inside the suite's shell.
NIVAR_QUIRK(registersExpenses, "0047");

// Tests the code alone, without looking it up among the warehouses. "GAST" would therefore count
// as a warehouse, which is why startNew turns it into an empty destination.
bool toWarehouse(const QString& destination) {
    return !destination.trimmed().isEmpty() && !same(destination, "ACTI");
}

// The inverse of show: a column added to one must be added to the other, or a calculation will
// lose it. Letter case matters here: d is the column ndescuento and D is nmontodesc, t is
// nimpuestos and T is nmtoimpues.
PurchaseLineAmounts amountsOf(const Row& line) {
    const auto n = [&](const char* field) { return line.number(field); };
    return {.q = n("ncantidad"),
            .p = n("npreciouni"),
            .d = n("ndescuento"),
            .D = n("nmontodesc"),
            .N = n("npreciotot"),
            .T = n("nmtoimpues"),
            .t = n("nimpuestos"),
            .P = n("nprecioimp")};
}

// Writes back all eight values, including those that a calculation left alone, so the row must not
// change between amountsOf and this call.
void show(Row& line, const PurchaseLineAmounts& amounts) {
    line.set("ncantidad", amounts.q);
    line.set("npreciouni", amounts.p);
    line.set("ndescuento", amounts.d);
    line.set("nmontodesc", amounts.D);
    line.set("npreciotot", amounts.N);
    line.set("nmtoimpues", amounts.T);
    line.set("nimpuestos", amounts.t);
    line.set("nprecioimp", amounts.P);
}

/// Sets each of the values' columns in the line.
void setAll(Row& line, const Row& values) {
    for (const QString& column : values.columns())
        line.set(column, values[column]);
}

/// The expense types of the cost centre, each with its account.
Table expenseTypesOf(Session& session, const QString& centre) {
    // The order by code matters: chooseCentre falls back on the first row.
    return session.db.query("select c.cdescgasto, c.cconcgasto, g.ccuentacon from cocentxgas g join cocongasto c "
                            "on c.cconcgasto = g.cconcgasto where g.ccodcentro = :centre order by c.cconcgasto",
                            {{"centre", centre}});
}

/// The product's row for the line's destination: stock-keeping for a warehouse, not for an expense or an asset,
/// never a consignment product.
std::optional<Row> productFor(Session& session, const QString& code, const QString& destination) {
    return session.db.orSay(stop("No se pudieron obtener los datos del producto"))
        .row("select cnumproduc, cnomproduc, nexistenci, cunimedida, coalesce(nimpuestos, 0) as nimpuestos, "
             "cexistlote, npreciouni, ccodprovee from inproducto where cnumproduc = :code "
             "and cmaneexist = :keeps and cgeneracxp = 'N'",
             {{"code", code}, {"keeps", yesNo(toWarehouse(destination))}});
}

} // namespace

PurchaseLineEntry::PurchaseLineEntry(Session& session, HostDocument document, bool fromOrders)
    : session_(session), document_(std::move(document)) {
    // Reads from document_, since the parameter has already been moved from.
    checks_ = readLineChecks(session, document_.cllavedocu, fromOrders);
    rules_.taxBeforeDiscount = session.db.fun_traevalor("cpparametr", Sql(), "ccalivsdes").text() == "S";
    rules_.unroundedDiscountPercentage = session.fnc_eselcliente(unroundedDiscountPercentage);
    rules_.netLessDiscountAmount = session.fnc_eselcliente(netLessTypedDiscount);
    discountMayLowerCost_ = session.db.orSay(stop("Hubo problemas para seleccionar los parametros {error}"))
                                .fun_traevalor("cpparametr", Sql(), "cperrebdes")
                                .text() == "S";
    rules_.supplierTaxType = supplierTaxPercentage(session, document_.ccodprovee, document_.ctipofactu);
    subProducts_ = SubProducts::probe(session);
    // Consignment warehouses are left out, so chooseDestination won't find them. The order by code
    // makes the lowest one the fallback in startNew.
    warehouses_ = session.db.query("select cdesbodega, ccodbodega, ccuentacon, cmodipreco, cproddespr "
                                   "from inbodegas where cmanconsig = 'N' order by ccodbodega");
}

Table PurchaseLineEntry::units() {
    return session_.db.query("select cnomunidad, cunimedida from inunidades order by cnomunidad");
}

Table PurchaseLineEntry::centres() {
    return session_.db.query("select cdescentro, ccodcentro from cocentcost order by ccodcentro");
}

Table PurchaseLineEntry::operationTypes() {
    // Types with the formula 'XXXXX' are offered for any supplier, those with 'D-153' only where
    // cptipopera links them to this document's supplier.
    return session_.db
        .orSay(Message("No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"))
        .query("select t.cdesoperac, t.ccodoperac from trtipopera t "
               "where t.ctipformul = 'XXXXX' or (t.ctipformul = 'D-153' and "
               "exists (select 1 from cptipopera o where o.ccodoperac = "
               "t.ccodoperac and o.ccodprovee = :supplier)) "
               "order by t.ccodoperac",
               {{"supplier", document_.ccodprovee}});
}

// Answers true once after chooseCentre has loaded a list and clears the flag in the same step, so
// the caller refills its choices once per load.
bool PurchaseLineEntry::takeExpenseTypes() {
    return std::exchange(expenseTypesLoaded_, false);
}

bool PurchaseLineEntry::distributes() const {
    return session_.fnc_eselcliente(distributesByDepartment);
}

bool PurchaseLineEntry::opensProductForm() const {
    // The qualification is needed: inside the class the bare name means this method, which hides
    // the quirk of the same name.
    return session_.fnc_eselcliente(nivar::opensProductForm);
}

bool PurchaseLineEntry::netTyped() const {
    return session_.fnc_eselcliente(pricesFromNet);
}

// For a warehouse the account comes from the warehouse's own row, so typing is open to expenses
// and assets alone, and not on the older suite.
bool PurchaseLineEntry::accountTyped(const Row& line) const {
    return !session_.onOlderSuite() &&
           (same(line.text("ccodbodega"), "ACTI") || line.text("ccodbodega").trimmed().isEmpty());
}

// Asks what holds for the whole session of entry: supplierProductsOnly_ later narrows
// productSearch and decides the starting quantity in confirmProduct, and the exemption goes into
// the rules of the calculations.
void PurchaseLineEntry::opened() {
    supplierProductsOnly_ =
        session_.user.confirm("¿Desea buscar solo productos ligados al proveedor actual?", "Control");
    const QString exempt =
        session_.db
            .value("select cimpuestos from cpprovedor where ccodprovee = :code", {{"code", document_.ccodprovee}})
            .text();
    // The question appears only for a supplier marked "S", and never at the installation that
    // taxes all its purchases; otherwise the exemption keeps its value.
    if (!session_.fnc_eselcliente(alwaysTaxesPurchases) && exempt == "S")
        rules_.exempt = session_.user.confirm("¿Desea hacer la compra exonerada?", "¿Impuesto?", Answer::No);
}

// Refills the fields derived from the product and the account, which are looked up again for the
// stored line.
void PurchaseLineEntry::showStored(Row& line, const std::optional<Row>& stored) {
    registersExpense_ = false;
    if (!stored) {
        line.set("cdescuenta", "");
        return;
    }
    const std::optional<Row> product = session_.db.row(
        "select nexistenci, coalesce(nimpuestos, 0) as nimpuestos, cexistlote from inproducto where cnumproduc = :code",
        {{"code", stored->text("cnumproduc")}});
    // A line stored without tax shows a rate of 0 even if its product is taxed, so the price with
    // tax equals the price. For a taxed line with a price of 100 and a product rate of 13, the
    // next statement shows 113.
    const Decimal t = line.number("nmtoimpues").isZero() || !product ? Decimal() : product->number("nimpuestos");
    lotProduct_ = product && product->text("cexistlote") == "S";
    setAll(line, Row({{"nimpuestos", t},
                      {"nprecioimp", line.number("npreciouni") * (Decimal(1) + t / 100)},
                      {"nexistenc", product ? product->number("nexistenci") : Decimal()},
                      {"chklote", yesNo(lotProduct_)}}));
    ChartOfAccounts chart(session_);
    line.set("cdescuenta", chart.busca_cuenta(line.text("ccuentacon")));
}

void PurchaseLineEntry::startNew(Row& line, bool editing) {
    lotProduct_ = false;
    registersExpense_ = false;
    distribution_.reset();
    const QString destination = session_.db.fun_traevalor("cpparametr", Sql(), "ccodbodega").text();
    // An expense is an empty destination throughout this class, so the parameter's "GAST" is
    // translated here.
    line.set("ccodbodega", same(destination, "GAST") ? QString() : destination);
    const bool offered =
        std::ranges::any_of(warehouses_, [&](const Row& row) { return same(row.text("ccodbodega"), destination); });
    // A default that is neither offered nor one of the two special codes gives way to the first
    // warehouse. With no warehouses at all it stays as the parameter gave it.
    if (!same(destination, "GAST") && !offered && !same(destination, "ACTI") && !warehouses_.empty())
        line.set("ccodbodega", warehouses_.front().text("ccodbodega"));
    // The fields of no column would keep the line shown before.
    setAll(line, Row({{"nexistenc", 0},
                      {"nprecioimp", 0},
                      {"cdescuenta", ""},
                      {"ccodoperac", "00"},
                      {"cdescafepr", "N"},
                      {"cmaneexist", "N"},
                      {"chklote", "N"},
                      {"chkimpuestos", "N"},
                      {"dfechavenc", QDate()}}));
    // Must come after the reset above, which blanks the account's description; this call fills in
    // the account, its description and, for an expense, the cost centre and type.
    chooseDestination(line, editing);
}

void PurchaseLineEntry::startModify(const Row& stored) {
    // An early refusal before the user starts to edit. It locks nothing; lock repeats the test
    // inside the save.
    requireTyped(session_, document_.cllavedocu);
    distribution_.reset();
    if (distributes())
        distribution_ = departmentQuantities(session_, stored.text("cllavedeta"), stored.text("cnumproduc"));
}

void PurchaseLineEntry::describeAccount(Row& line) {
    const QString description =
        accountDescription(session_, line.text("ccuentacon"), "Se produjo una inconsistencia buscando cuenta");
    // An account without a description is taken as unknown and cleared, so a mistyped code doesn't
    // stay in the line.
    if (description.isEmpty() && !line.text("ccuentacon").isEmpty())
        line.set("ccuentacon", "");
    line.set("cdescuenta", description);
}

void PurchaseLineEntry::leaveAccount(Row& line) {
    describeAccount(line);
}

// Keeps the expense type if the new centre has it, otherwise takes the centre's first: type "03"
// becomes "01" under a centre that offers "01" and "02". A centre with no types leaves the current
// one in place.
void PurchaseLineEntry::chooseCentre(Row& line, bool editing) {
    const QString current = line.text("cconcgasto");
    expenseTypes_ = expenseTypesOf(session_, line.text("ccodcentro"));
    expenseTypesLoaded_ = true;
    const Row* kept = expenseTypes_.find("cconcgasto", current);
    line.set("cconcgasto", kept || expenseTypes_.empty() ? current : expenseTypes_.front().text("cconcgasto"));
    // While merely browsing, the account stays as stored; only an edit lets the type replace it.
    if (editing)
        chooseExpenseType(line);
}

/// "Registrar gasto" is offered for an expense type marked as a maintenance or a fuel expense.
void PurchaseLineEntry::markExpense(Row& line) {
    // Cleared before the early return, so the offer of an earlier expense type can't linger.
    registersExpense_ = false;
    if (!session_.fnc_eselcliente(registersExpenses) || !session_.mirvol)
        return;
    const std::optional<Row> marks = session_.db.row(
        "select cvalidmant, cvalidcomb from cocontipgd where cconcgasto = :type", {{"type", line.text("cconcgasto")}});
    registersExpense_ = marks && (marks->text("cvalidmant") == "S" || marks->text("cvalidcomb") == "S");
}

void PurchaseLineEntry::chooseExpenseType(Row& line) {
    // A warehouse line has its account from chooseDestination, and an expense type must not
    // overwrite it.
    if (toWarehouse(line.text("ccodbodega")))
        return;
    // The types are read again for the line's own centre, because expenseTypes_ holds those of the
    // last centre chosen. If the type isn't among them, the account stays and is only described.
    for (const Row& row : expenseTypesOf(session_, line.text("ccodcentro"))) {
        if (same(row.text("cconcgasto"), line.text("cconcgasto")))
            line.set("ccuentacon", row.text("ccuentacon"));
    }
    describeAccount(line);
    markExpense(line);
}

QString PurchaseLineEntry::expenseForm(const Row& line) {
    const std::optional<Row> marks = session_.db.row("select cvalidcomb from cocontipgd where cconcgasto = :type",
                                                     {{"type", line.text("cconcgasto")}});
    // Fuel is the mark tested, so a type marked as both fuel and maintenance opens "ctfpinggas".
    return marks && marks->text("cvalidcomb") == "S" ? "ctfpinggas" : "ctfpingman";
}

// Sets the account that goes with the destination and whether the price may change. A warehouse
// brings its own account and clears centre and type; an asset clears all of them, leaving the
// account to be typed; an expense gets its account through its centre and type.
void PurchaseLineEntry::chooseDestination(Row& line, bool editing) {
    const QString destination = line.text("ccodbodega");
    for (const Row& warehouse : warehouses_) {
        if (!same(warehouse.text("ccodbodega"), destination))
            continue;
        priceChanges_ = warehouse.text("cmodipreco") == "S";
        line.set("ccodcentro", "");
        line.set("cconcgasto", "");
        line.set("ccuentacon", warehouse.text("ccuentacon"));
        describeAccount(line);
        return;
    }
    // Reached when no warehouse matched: the restriction in cmodipreco belongs to warehouses, so
    // expenses and assets are free of it.
    priceChanges_ = true;
    if (same(destination, "ACTI")) {
        setAll(line, Row({{"ccodcentro", ""}, {"cconcgasto", ""}, {"ccuentacon", ""}, {"cdescuenta", ""}}));
    } else if (line.text("ccodcentro").isEmpty()) {
        // Runs only when the line has no centre yet, so one already chosen keeps its type and
        // account.
        const Table centres = session_.db.query("select ccodcentro from cocentcost order by ccodcentro limit 1");
        if (!centres.empty())
            line.set("ccodcentro", centres.front().text("ccodcentro"));
        chooseCentre(line, editing);
    }
}

/// A sub-product typed on a new line becomes its parent, unless the document holds the parent already: then the new
/// line is given up. Answers whether the line goes on.
bool PurchaseLineEntry::parentTaken(Row& line, bool isNew, QString& code) {
    // A stored line keeps its product, so only new lines are redirected to a parent.
    if (!subProducts_ || !isNew)
        return true;
    const QString parent = subProducts_->parentOf(code);
    if (same(parent, code))
        return true;
    const std::optional<Row> product =
        session_.db.orSay(stop("Se produjo una inconsistencia al buscar datos del producto padre."))
            .row("select cnomproduc from inproducto where cnumproduc = :code and cmaneexist = :keeps and "
                 "cgeneracxp = 'N'",
                 {{"code", zeroPadded(parent, 15)}, {"keeps", yesNo(toWarehouse(line.text("ccodbodega")))}});
    const QString name = product ? product->text("cnomproduc").trimmed() : QString();
    // Changes the caller's variable too: confirmProduct goes on to pad and look up the parent's
    // code, not the one typed.
    code = parent;
    setAll(line, Row({{"cnumproduc", parent}, {"cdescprodu", name}}));
    const Decimal held = subProducts_->quantityOnDocument(document_.cnumdocume, document_.ccodprovee,
                                                          zeroPadded(parent, 15), name, line.text("clote"));
    // Nothing of the parent on the document yet, so the line goes on under the parent's code. A
    // quantity above 0 ends it with a message.
    if (held <= Decimal())
        return true;
    session_.user.tell(Message(parentAlreadyListed(name)));
    return false;
}

// Has three outcomes: true when the product is taken or the code is empty, false when parentTaken
// gave the line up, and a refusal when the product can't be used. An empty code returns before
// anything in the line is touched.
bool PurchaseLineEntry::confirmProduct(Row& line, bool isNew) {
    QString code = line.text("cnumproduc").trimmed();
    if (code.isEmpty())
        return true;
    if (!parentTaken(line, isNew, code))
        return false;
    // Codes are looked up with 15 digits, so "123" becomes "000000000000123". It has to happen
    // before the queries below, which compare the code exactly.
    if (!session_.fnc_eselcliente(keepsTypedProductCodes))
        code = zeroPadded(code, 15);
    line.set("cnumproduc", code);
    if (session_.fnc_eselcliente(productStatusAllowsSelling)) {
        const bool sells = session_.db.orSay(stop("No se pudieron obtener los datos del producto"))
                               .exists("select 1 from inproducto p join inestatupr s on s.cestatuspr = p.cestatuspr "
                                       "where p.cnumproduc = :code and s.cpermventa = 'S'",
                                       {{"code", code}});
        if (!sells) {
            // The code is cleared before the throw, so the refused product doesn't remain in the
            // line.
            line.set("cnumproduc", "");
            throw Refusal(
                stop("El producto ingresado no existe o bien el estatus del producto " + code + " no permite venta "));
        }
    }
    const std::optional<Row> product = productFor(session_, code, line.text("ccodbodega"));
    if (!product) {
        // What an earlier product left in the line is wiped before the refusal; otherwise its
        // name, unit and tax rate would stand beside an empty code.
        setAll(line, Row({{"cnumproduc", ""},
                          {"cdescprodu", ""},
                          {"cunimedida", ""},
                          {"nexistenc", 0},
                          {"nimpuestos", 0},
                          {"cmaneexist", "N"},
                          {"chklote", "N"}}));
        lotProduct_ = false;
        throw Refusal(stop("El producto no pertence a la bodega o no existe", "Mensaje del Sistema"));
    }
    lotProduct_ = product->text("cexistlote") == "S";
    setAll(line, Row({{"cdescprodu", product->text("cnomproduc").trimmed()},
                      {"nexistenc", product->number("nexistenci")},
                      {"cunimedida", product->text("cunimedida")},
                      {"nimpuestos", product->number("nimpuestos")},
                      {"cmaneexist", yesNo(toWarehouse(line.text("ccodbodega")))},
                      {"chklote", yesNo(lotProduct_)}}));
    // If the user asked for the supplier's products only, another supplier's product is still
    // accepted, but with quantity and price 0 in place of 1 and its own price.
    const bool linked = !supplierProductsOnly_ || same(product->text("ccodprovee"), document_.ccodprovee);
    line.set("ncantidad", linked ? 1 : 0);
    line.set("npreciouni", linked ? product->number("npreciouni") : Decimal());
    // Keeps the product's price even when the line starts at 0, because leavePrice compares the
    // typed price with it.
    referencePrice_ = product->number("npreciouni");
    // Comes last because the calculation reads the quantity, the price and the tax rate just set.
    recompute(line);
    return true;
}

Lookup PurchaseLineEntry::productSearch(const Row& line) {
    const bool warehouse = toWarehouse(line.text("ccodbodega"));
    // The same two conditions as in productFor, so the search doesn't offer a product that
    // confirmProduct would then refuse for them.
    Sql filter("cmaneexist = :keeps and cgeneracxp = 'N'", {{"keeps", yesNo(warehouse)}});
    // The supplier's restriction applies to warehouse lines alone; for expenses and assets the
    // search shows products of any supplier.
    if (warehouse && supplierProductsOnly_)
        filter = filter && Sql("ccodprovee = :supplier", {{"supplier", document_.ccodprovee}});
    const bool asks = session_.mirvol ? session_.fnc_eselcliente(asksWarehouseProductsInShell)
                                      : session_.fnc_eselcliente(asksWarehouseProductsOutside);
    // The conditions are tested before the question, so the user is asked only where the answer
    // would change the filter.
    if (warehouse && asks &&
        session_.user.confirm("¿Desea mostrar los productos de la bodega seleccionada?", "cmdbuscaprod.click",
                              Answer::No))
        filter = filter && Sql("exists (select 1 from inexistenc e where e.cnumproduc = inproducto.cnumproduc and "
                               "e.ccodbodega = :warehouse)",
                               {{"warehouse", line.text("ccodbodega")}});
    return {.title = "Buscar producto",
            .source = Sql("inproducto"),
            .columns = {{"cnumproduc", "Código del producto", 150}, {"cnomproduc", "Descripción del producto", 350}},
            .filter = filter};
}

void PurchaseLineEntry::leaveName(const Row& line) const {
    refuseIf(session_.fnc_eselcliente(plainProductNames) && met_validarcaracteres(line.text("cdescprodu")),
             Message("Estimado usuario: no se permite el uso de caracteres especiales en el nombre del "
                     "producto, por favor modifique el nombre y continúe con el proceso."),
             "cdescprodu");
}

void PurchaseLineEntry::leaveLot(Row& line) {
    // Fills in "1" before the message, so a lot product doesn't go on with an empty lot even if
    // the user types nothing more.
    if (lotProduct_ && line.text("clote").trimmed().isEmpty()) {
        line.set("clote", "1");
        session_.user.tell(Message("Debe incluir el número del lote."));
    }
}

void PurchaseLineEntry::requireProductForForm(const Row& line) const {
    refuseIf(session_.fnc_eselcliente(productFormNeedsProduct) && line.text("cnumproduc").trimmed().isEmpty(),
             Message("Debe seleccionar en la búsqueda un producto para invocar al "
                     "mantenimiento de productos."));
}

void PurchaseLineEntry::recompute(Row& line) {
    applyToAmounts(line, calcula_precios);
}

// Corrects the typed figure, then recalculates the rest from it. show must run before recompute,
// which reads the amounts from the row again and would otherwise work from the uncorrected figure.
// The warning comes last, when the row already agrees with itself.
void PurchaseLineEntry::mendAndRecompute(Row& line,
                                         const std::function<std::optional<QString>(PurchaseLineAmounts&)>& mend) {
    PurchaseLineAmounts amounts = amountsOf(line);
    const std::optional<QString> warning = mend(amounts);
    show(line, amounts);
    recompute(line);
    if (warning)
        session_.user.tell(Message(*warning));
}

void PurchaseLineEntry::leaveQuantity(Row& line) {
    mendAndRecompute(line, [this](PurchaseLineAmounts& amounts) { return checkQuantity(amounts, checks_.fromOrders); });
}

void PurchaseLineEntry::leavePrice(Row& line) {
    recompute(line);
    // The warning doesn't stop the entry: the typed price is already worked into the amounts.
    if (session_.fnc_eselcliente(warnsOfAnotherPrice) && line.number("npreciouni") != referencePrice_)
        session_.user.tell(Message("Usted está comprando este producto por un precio diferente al actual que "
                                   "corresponde a " +
                                   referencePrice_.toString(2) + " colones. Favor considerar lo necesario"));
}

void PurchaseLineEntry::leaveDiscount(Row& line) {
    mendAndRecompute(line, [](PurchaseLineAmounts& amounts) { return checkDiscount(amounts); });
}

void PurchaseLineEntry::leaveDiscountAmount(Row& line) {
    // This figure, the net and the price with tax each have a rule of their own in place of
    // calcula_precios, since there the typed value is the starting point.
    applyToAmounts(line, discountAmountTyped);
}

void PurchaseLineEntry::leaveNet(Row& line) {
    // Qualified because the member netTyped hides the free function of that name.
    applyToAmounts(line, nivar::netTyped);
}

void PurchaseLineEntry::leavePriceWithTax(Row& line) {
    applyToAmounts(line, priceWithTaxTyped);
}

// The common path for the amounts: copy them out of the row, let the rule change the copy under
// rules_, write all of them back. A rule that throws leaves the row as it was.
void PurchaseLineEntry::applyToAmounts(Row& line, void (*rule)(PurchaseLineAmounts&, const LineAmountRules&)) {
    PurchaseLineAmounts amounts = amountsOf(line);
    rule(amounts, rules_);
    show(line, amounts);
}

const Table& PurchaseLineEntry::departments(const Row& line, const std::optional<Row>& stored) {
    refuseIf(line.text("cnumproduc").trimmed().isEmpty(), Message("No se ha incluido el producto."));
    refuseIf(line.number("ncantidad") <= Decimal(), Message("La cantidad a distribuir debe ser mayor a 0."));
    // Loaded once per line and then reused, so what distribute stored survives a second opening.
    // startNew and startModify drop it; without that, one line's quantities would pass to the
    // next. A new line has no detail key yet and asks with an empty one.
    if (!distribution_)
        distribution_ =
            departmentQuantities(session_, stored ? stored->text("cllavedeta") : QString(), line.text("cnumproduc"));
    return *distribution_;
}

void PurchaseLineEntry::distribute(Table chosen) {
    distribution_ = std::move(chosen);
}

void PurchaseLineEntry::complete(Row& line, bool isNew) const {
    // The key is built from the document and the product when the line is created. A modified line
    // keeps the key it has, by which its distribution is also stored.
    if (!isNew)
        return;
    line.set("cllavedocu", document_.cllavedocu);
    line.set("cllavedeta", purchaseLineKey(document_.cllavedocu, line.text("cnumproduc")));
    line.set("cpartidaar", line.text("cpartidaar").trimmed());
}

void PurchaseLineEntry::check(const Row& line, bool isNew) {
    // Works on a copy, since the lot flag belongs to the current product while checks_ holds what
    // was read for the whole document.
    PurchaseLineChecks checks = checks_;
    checks.lotProduct = lotProduct_;
    if (isNew)
        checkNewPurchaseLine(session_, checks, line);
    else
        checkModifiedPurchaseLine(session_, checks, line);
    if (distributes() && checkedDistributions.contains(line.text("ccodbodega")))
        checkDistribution(distribution_, line.number("ncantidad"));
}

void PurchaseLineEntry::lock() {
    // Call it inside the save's transaction: the lock is what keeps the document typed until the
    // line is written.
    lockTypedDocument(session_, document_.cllavedocu);
}

void PurchaseLineEntry::saved(const Row& line, const std::optional<Row>& before, Decimal tax) {
    // The line's own consequences come first, then its distribution, stored under the line's key.
    // Destinations outside storedDistributions pass none, even if the user entered one.
    purchaseLineSaved(session_, document_.cllavedocu, line, before, tax);
    if (distributes())
        saveDistribution(session_, line.text("cllavedeta"), line.text("cnumproduc"),
                         storedDistributions.contains(line.text("ccodbodega")) ? distribution_ : std::nullopt);
}

bool PurchaseLineEntry::usesTaxCredit(Decimal tax) {
    // The order counts, as evaluation stops at the first false: the column's existence is tested
    // before it is read, and the user is asked only when everything else holds.
    return session_.fnc_eselcliente(asksForTaxCredit) && tax > Decimal() &&
           session_.catalogue.fnc_existecampotabla("geparamgen", "civacredit") &&
           session_.db.fun_traevalor("geparamgen", Sql(), "civacredit").text() == "S" &&
           session_.user.confirm("¿Desea utilizar el IVA Acreditable?", "Control");
}

void PurchaseLineEntry::deleting(const Row& line) {
    // The lock comes first, so the document can't be applied while the consequences of the
    // deletion are being worked out.
    lockTypedDocument(session_, document_.cllavedocu);
    purchaseLineDeleting(session_, document_.cllavedocu, line);
}

} // namespace nivar
