/*
 * Holds the state of a consigned purchase while it is entered, and saves, prints or shows it
 * again. The enter and choose methods fill the header and one working line, `line_`; `addLine`
 * checks that line and copies it into `lines_`, and `recalc` renews the totals from there. Loading
 * a request or an earlier purchase bypasses `line_` and appends to `lines_` directly, setting
 * `fromRequest_` or `reprinting_`, which `enabled` turns into what the screen allows. `procesar`
 * validates, hands a copy of the state to `saveConsignment`, prints, and clears for the next
 * purchase. The supplier comes before the products, because products are searched among that
 * supplier's.
 */
#include "purchasing/consignment/consignment_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/currencies.h"
#include "core/errors.h"
#include "core/mailing.h"
#include "core/session_core.h"
#include "purchasing/consignment/consignment_print.h"
#include "purchasing/consignment/consignment_quirks.h"

namespace nivar {
namespace {

constexpr auto loadRoutine = "USP_Sel_CxP_CargaCompraCons_Filter";
/// `cpdeconsig.ncantidad`, numeric(15,4).
constexpr NumericColumn consignedQuantity{11, 4};

Message box(const QString& text) {
    return stop(text);
}

// Reads by position, so a query must select the code, the name and, if there is one, the account
// in that order; without a third column the account stays empty. The code is kept untrimmed,
// unlike the other two.
std::vector<ConsignmentChoice> choicesOf(const Table& rows) {
    std::vector<ConsignmentChoice> choices;
    for (const Row& row : rows)
        choices.push_back({row.at(0).text(), row.at(1).text().trimmed(),
                           row.columns().size() > 2 ? row.at(2).text().trimmed() : QString()});
    return choices;
}

// The result points into the vector passed in, so it holds only until that list is filled again;
// null means that the code is not in it.
const ConsignmentChoice* find(const std::vector<ConsignmentChoice>& choices, const QString& code) {
    const auto found =
        std::ranges::find_if(choices, [&](const ConsignmentChoice& choice) { return same(choice.code, code); });
    return found == choices.end() ? nullptr : &*found;
}

// 2.5 differs from its rounded value and has a fraction; 3.0000 equals it and has none.
bool hasFraction(Decimal quantity) {
    return quantity != quantity.rounded(0);
}

} // namespace

const QString ConsignmentEntry::caption = "Compras en Consignación";

// The order matters: the currency must be set before `loadCentres`, which filters by it, and
// `choosesTax_` and `prp_activalogica_` before `noTax_`, which is derived from both. A refusal
// here means that no entry object comes into being.
ConsignmentEntry::ConsignmentEntry(Session& session) : session_(session) {
    Catalogue& catalogue = session.catalogue;
    const Statements db = session.db.orSay(stop("{error}"));
    // The catalogue is asked first because `clogicasie` may not exist in this database; the `&&`
    // stops before the query that would name a missing column.
    prp_activalogica_ = catalogue.fnc_existecampotabla("crbitconsi", "cnumdocume") &&
                        catalogue.fnc_existecampotabla("faparametr", "clogicasie") &&
                        catalogue.fnc_existecampotabla("cpprovedor", "cesprovcon") &&
                        db.value("select clogicasie from faparametr order by 1").text() == u"S";
    ctipasient_ = db.value("select ctipasifac from cpparametr order by 1").text().trimmed();
    ccodmovinv_ = db.value("select ccodmovinv from inparametr order by 1").text().trimmed();
    refuseIf(ccodmovinv_.isEmpty(),
             stop("No ha sido definido el tipo de movimiento de inventario para compra a proveedores."));
    currencies_ = choicesOf(db.query("select ccodmoneda, cdescmoned from comoneda order by cdescmoned"));
    // Must stay ahead of `currencies_.front()` below, which needs at least one element.
    refuseIf(currencies_.empty(), Message("No existen monedas definidas", Icon::Warning));
    // Where tax can be chosen, the warehouses are those assigned to the user in `fausuxbode`;
    // elsewhere they are the ones marked with `cmanconsig`, whoever the user is.
    choosesTax_ = session.fnc_eselcliente(consignmentTax);
    if (choosesTax_)
        warehouses_ =
            choicesOf(db.query("select b.ccodbodega, b.cdesbodega, b.ccuentacon from inbodegas b join fausuxbode u on "
                               "u.ccodbodega = b.ccodbodega where u.ccodigousu = :user order by b.cdesbodega",
                               {{"user", session.vpbc_codusuario}}));
    else
        warehouses_ = choicesOf(db.query("select ccodbodega, cdesbodega, ccuentacon from inbodegas where "
                                         "cmanconsig = 'S' order by cdesbodega"));
    units_ = choicesOf(db.query("select cunimedida, cnomunidad from inunidades order by cnomunidad"));
    ccodmoneda_ = currencies_.front().code;
    loadCentres();
    // Tax starts switched on only where the user may choose it and `prp_activalogica_` is off.
    noTax_ = !choosesTax_ || prp_activalogica_;
    prp_actualizado_ =
        session.fnc_eselcliente(consignmentSearchAndImport) && catalogue.fnc_existeusp(consignmentSheetRoutine);
    fromRequests_ = session.fnc_eselcliente(consignmentFromRequests);
    dfechdocum_ = session.workDate();
    if (!warehouses_.empty())
        line_.ccodbodega = warehouses_.front().code;
}

// Runs again whenever the currency changes, since centres are kept per currency. Both lists are
// emptied first, so a currency without centres leaves nothing from the one before, and `addLine`
// then takes the account from the warehouse. `listChanges_` goes up with each refill of the
// centres or accounts, including one that leaves them empty.
void ConsignmentEntry::loadCentres() {
    centres_.clear();
    accounts_.clear();
    ++listChanges_;
    const Statements db = session_.db.orSay(stop("{error}"));
    prp_centrocosto_ = db.value("select count(*) from codistcdep1 where cmodifinv = 'S' and ccodmoneda = :currency",
                                {{"currency", ccodmoneda_}})
                           .integer() > 0;
    if (!prp_centrocosto_)
        return;
    centres_ = choicesOf(db.query("select ccodcentro, cdescentro from VR_modulos_ccostoxdepto where cmodifinv = 'S' "
                                  "and ccodmoneda = :currency order by cdescentro",
                                  {{"currency", ccodmoneda_}}));
}

// Keeps the digits alone, at most the first 20: "A-00123" becomes "00123", leading zeros included.
// Text without digits leaves the number empty, which `validar` refuses.
void ConsignmentEntry::enterNumber(const QString& typed) {
    QString digits;
    for (const QChar c : typed.trimmed().toUpper())
        if (c.isDigit())
            digits += c;
    cnumdocume_ = digits.left(20);
}

// A blank entry empties the supplier but keeps `prov_actu_` and the lines, so typing the same code
// again finds the lines still there.
void ConsignmentEntry::enterSupplier(const QString& typed) {
    const QString code = typed.trimmed().isEmpty() ? QString() : zeroPadded(typed.trimmed(), 4);
    if (code.isEmpty()) {
        ccompania_.clear();
        ccodprovee_.clear();
        return;
    }
    // The lines hold products of the former supplier, so another code drops them and keeps the
    // rest of the header. This happens before the lookup, so a code that is then refused has
    // cleared them as well.
    if (code != prov_actu_)
        clearDocument(true);
    prov_actu_ = code;
    ccodprovee_ = code;
    // The supplier must be active and have at least one product that `enterProduct` could accept;
    // otherwise no line could ever be entered for him.
    const std::optional<Row> row = session_.db.orSay(stop("{error}"))
                                       .row(Sql("select p.ccompania, p.cctaconsig, p.cnocobrimp from cpprovedor p "
                                                "where p.ccodprovee = :code and p.cactivopro = 'S'" +
                                                    QString(prp_activalogica_ ? " and p.cesprovcon = 'S'" : "") +
                                                    " and exists (select 1 from inproducto i where i.ccodprovee = "
                                                    "p.ccodprovee and i.cmaneexist = 'S' and i.cgeneracxp = 'S')",
                                                {{"code", code}}));
    if (!row) {
        ccodprovee_.clear();
        ccompania_.clear();
        cctaconsig_.clear();
        throw Refusal(Message("El proveedor no esta definido o no admite compras en consignación.", Icon::Warning))
            .at("ccodprovee");
    }
    ccompania_ = row->text("ccompania").trimmed();
    cctaconsig_ = row->text("cctaconsig").trimmed();
    // Where the user does not choose the tax, the supplier's `cnocobrimp` decides it;
    // `prp_activalogica_` overrides both and leaves the purchase without tax.
    if (!choosesTax_)
        noTax_ = row->yes("cnocobrimp");
    if (prp_activalogica_)
        noTax_ = true;
    recalc();
}

// Repeats the conditions of `enterSupplier`, so that a supplier offered here is also accepted
// there; change the two together.
Lookup ConsignmentEntry::supplierLookup() const {
    return {
        .title = "Buscar proveedor",
        .source = "cpprovedor p",
        .columns = {{"p.ccodprovee", "Código del proveedor", 120}, {"p.ccompania", "Descripción del proveedor", 350}},
        .filter = Sql("p.cactivopro = 'S'" + QString(prp_activalogica_ ? " and p.cesprovcon = 'S'" : "") +
                      " and exists (select 1 from inproducto i where i.ccodprovee = p.ccodprovee and "
                      "i.cmaneexist = 'S' and i.cgeneracxp = 'S')"),
        .initialOrder = 2};
}

// Line breaks become blanks and both kinds of quote are removed before the cut to 250 characters,
// so the removed quotes do not use up the length.
void ConsignmentEntry::enterObservation(const QString& text) {
    cnotadocum_ = withoutCharacters(QString(text).replace('\n', ' ').replace('\r', ' '), "'\"").left(250);
}

// Returns the local currency, the given currency when it has a sell rate above 0, or "-1" when it
// has none. In that last case the user has already been told, so a caller must not tell him again.
QString ConsignmentEntry::met_tipocambio(const QString& currency) {
    ExchangeRates rates(session_);
    if (rates.isLocal(currency))
        return rates.localCurrency();
    const RateResult rate = rates.getcambio(currency, RateSide::Sell);
    if (!rate.lok || rate.ncambio <= 0) {
        session_.user.tell({"Tipo de cambio a la fecha no está registrado", Icon::Warning, "Mensaje del Sistema"});
        return "-1";
    }
    return currency;
}

// The currency is taken even without a rate: the result is ignored here and the user merely
// warned, while `validar` is what stops the save. The inner block limits the notice to the rate
// check.
void ConsignmentEntry::chooseCurrency(const QString& code) {
    ccodmoneda_ = code;
    {
        const SendingNotice working(session_.user, "Validar tipo de cambio");
        met_tipocambio(code);
    }
    loadCentres();
}

// The totals follow at once, but the line being typed keeps its old tax until `computeLine` runs
// again, at the latest in `addLine`.
void ConsignmentEntry::setNoTax(bool ticked) {
    noTax_ = ticked;
    recalc();
}

// A percentage from 0 up to but not including 100 is accepted; outside that range the user is told
// and 0 is used, so the entry goes on.
void ConsignmentEntry::enterCommission(Decimal percentage) {
    if (percentage < 0 || percentage >= 100) {
        session_.user.notice("Porcentaje de comisión incorrecto");
        percentage = 0;
    }
    nporcomisi_ = percentage;
}

// With a product in the line, zero or less is replaced by 1. Without one the value is left as it
// is, because a cleared line may rightly hold 0; `addLine` checks again.
void ConsignmentEntry::enterQuantity(Decimal quantity) {
    if (quantity <= 0 && !line_.cnumproduc.isEmpty()) {
        session_.user.notice("Cantidad incorrecta");
        quantity = 1;
    }
    line_.ncantidad = quantity;
    computeLine();
}

// Follows the rule of `enterQuantity`: a price of zero or less becomes 1 once a product is in the
// line.
void ConsignmentEntry::enterPrice(Decimal price) {
    if (price <= 0 && !line_.cnumproduc.isEmpty()) {
        session_.user.notice("Precio incorrecto.");
        price = 1;
    }
    line_.npreciouni = price;
    computeLine();
}

// Finds a product of the current supplier and fills the line from it. A blank, unknown or failing
// entry empties the product but keeps the quantity, warehouse, centre and account, so the user can
// correct the code alone.
void ConsignmentEntry::enterProduct(const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        clearLine(true);
        line_.cnumproduc.clear();
        return;
    }
    const QString code = zeroPadded(typed.trimmed().toUpper(), 15);
    // Where tax can be chosen, the supplier's own code is accepted too, and it is compared as
    // typed, neither padded nor put in upper case.
    const QString byCode = choosesTax_ ? "(cnumproduc = :code or cprodprove = :typed)" : "cnumproduc = :code";
    std::optional<Row> row;
    try {
        row = session_.db.row("select cnumproduc, cnomproduc, nimpuestos, cunimedida, npreciouni from inproducto "
                              "where " +
                                  byCode +
                                  " and cmaneexist = 'S' and ccodprovee = :supplier and cgeneracxp = 'S' "
                                  "order by cnumproduc",
                              {{"code", code}, {"typed", typed.trimmed()}, {"supplier", ccodprovee_}});
    } catch (const DbError& error) {
        clearLine(true);
        line_.cnumproduc.clear();
        throw Refusal(box(toldFailure(session_, error))).at("cnumproduc");
    }
    if (!row) {
        clearLine(true);
        line_.cnumproduc.clear();
        throw Refusal(box("El producto seleccionado no existe, no es en consignación ó no está asignado al proveedor "
                          "seleccionado."))
            .at("cnumproduc");
    }
    line_.cnumproduc = row->text("cnumproduc");
    line_.cdescprodu = row->text("cnomproduc").trimmed();
    line_.nimpuestos = row->number("nimpuestos");
    line_.cunimedida = row->text("cunimedida");
    // A price already in the line wins; the product's price, rounded to 2 decimals, fills only a
    // zero one. `importLines` relies on this.
    if (line_.npreciouni.isZero())
        line_.npreciouni = row->number("npreciouni").rounded(2);
    computeLine();
}

// The filter matches the product conditions of `enterProduct` and takes in the supplier at the
// moment of the call, so the lookup must be built anew after the supplier changes.
Lookup ConsignmentEntry::productLookup() const {
    Lookup lookup{
        .title = "Buscar producto",
        .source = "inproducto",
        .filter = Sql("ccodprovee = :supplier and cgeneracxp = 'S' and cmaneexist = 'S'", {{"supplier", ccodprovee_}})};
    if (choosesTax_)
        lookup.columns = {{"cnumproduc", "Código del producto", 130},
                          {"cprodprove", "Código Proveedor", 120},
                          {"cnomproduc", "Descripción del producto", 300},
                          {"nexistenci", " ", 90}};
    else
        lookup.columns = {{"cnumproduc", "Código del producto", 130},
                          {"cnomproduc", "Descripción del producto", 300},
                          {"nexistenci", "Existencia", 90}};
    return lookup;
}

// Replaces the centre with the warehouse's own, so a centre picked by hand has to be chosen after
// the warehouse.
void ConsignmentEntry::chooseWarehouse(const QString& code) {
    line_.ccodbodega = code;
    line_.ccodcentro = session_.db.orSay(stop("{error}"))
                           .value("select ccodcentro from inbodegas where ccodbodega = :code", {{"code", code}})
                           .text()
                           .trimmed();
}

// Accounts depend on the centre, so the old list goes first; an empty code leaves it empty without
// a query.
void ConsignmentEntry::chooseCentre(const QString& code) {
    line_.ccodcentro = code;
    accounts_.clear();
    ++listChanges_;
    if (code.isEmpty())
        return;
    accounts_ = choicesOf(session_.db.orSay(stop("{error}"))
                              .query("select ccuentacon, cdescripci from VR_Nucleo_cuentasxccostoxdepto where "
                                     "cmodiffact = 'S' and cconcgasto = :centre order by cdescripci",
                                     {{"centre", code}}));
}

void ConsignmentEntry::computeLine() {
    const Decimal gross = line_.ncantidad * line_.npreciouni;
    line_.nmtoimpues = noTax_ ? Decimal() : (gross * line_.nimpuestos / 100).rounded(2);
    line_.npreciotot = (gross + line_.nmtoimpues).rounded(2);
}

// Must follow every change of `lines_` or `noTax_`, as `validar` and the screen's totals read
// `totals_` without computing it.
void ConsignmentEntry::recalc() {
    totals_ = consignmentTotals(lines_, noTax_);
}

// Moves the working line into the document. Every check comes before `lines_` is touched, so a
// refusal leaves the document and the typed line in place for correction, with the field to return
// to.
void ConsignmentEntry::addLine() {
    // A product may appear once per warehouse: the same product for a second warehouse is a line
    // of its own.
    const bool repeated = std::ranges::any_of(lines_, [&](const ConsignmentLine& line) {
        return same(line.ccodbodega, line_.ccodbodega) && same(line.cnumproduc, line_.cnumproduc);
    });
    refuseIf(repeated, box("El producto seleccionado ya está incluido en la factura."), "cnumproduc");
    const ConsignmentChoice* warehouse = find(warehouses_, line_.ccodbodega);
    refuseIf(!warehouse, box("Debe seleccionar la bodega."), "ccodbodega");
    refuseIf(line_.cnumproduc.isEmpty(), box("Debe seleccionar un producto"), "cnumproduc");
    refuseIf(line_.ncantidad <= 0, box("La cantidad de producto es incorrecta"), "ncantidad");
    refuseIf(line_.npreciouni <= 0, box("El precio del producto debe ser mayor que cero"), "cnumproduc");
    // The product is asked whether it admits decimals only when the quantity has some, which
    // spares whole quantities a query.
    if (hasFraction(line_.ncantidad)) {
        const Value decimals =
            session_.db.orSay(box("{error}"))
                .value("select cdecimales from inproducto where cnumproduc = :code", {{"code", line_.cnumproduc}});
        refuseIf(decimals.text() == u"N", box("El producto seleccionado no admite decimales en la cantidad."),
                 "ncantidad");
    }
    // Quantity, price or the tax choice may have changed since the last computation, and the
    // limits below must test the amounts that will be stored.
    computeLine();
    refuseBeyond(line_.ncantidad, consignedQuantity, "La cantidad", "ncantidad");
    refuseBeyond(line_.npreciouni, lineAmount, "El precio unitario", "npreciouni");
    refuseBeyond(line_.npreciotot, lineAmount, "El total de la línea", "ncantidad");
    // The document's total is tried on a copy that includes the new line, since lines that fit one
    // by one can exceed the column together. The copy carries just the quantity and amounts.
    std::vector<ConsignmentLine> withLine = lines_;
    withLine.push_back({.ncantidad = line_.ncantidad,
                        .npreciouni = line_.npreciouni,
                        .npreciotot = line_.npreciotot,
                        .nmtoimpues = line_.nmtoimpues});
    refuseBeyond(consignmentTotals(withLine, noTax_).nmontotota, lineAmount, "El total de la factura", "ncantidad");
    lines_.push_back({.ncantidad = line_.ncantidad,
                      .cnumproduc = line_.cnumproduc,
                      .cdescprodu = line_.cdescprodu,
                      .cunimedida = line_.cunimedida,
                      .npreciouni = line_.npreciouni,
                      .npreciotot = line_.npreciotot,
                      .cdesbodega = warehouse->name,
                      .nmtoimpues = line_.nmtoimpues,
                      .ccodbodega = warehouse->code,
                      .ccodcentro = line_.ccodcentro,
                      .ccuentacon = prp_centrocosto_ ? line_.ccuentacon : warehouse->account});
    recalc();
    clearLine(false);
    // The next line starts at 0, which `addLine` refuses, so a quantity must be given for it. The
    // warehouse, centre and account stay for it.
    line_.ncantidad = 0;
}

// An index outside the list, such as -1 for no selection, is ignored.
void ConsignmentEntry::deleteLine(qsizetype index) {
    if (index < 0 || index >= std::ssize(lines_))
        return;
    lines_.erase(lines_.begin() + index);
    clearLine(false);
    line_.ncantidad = 1;
    recalc();
}

// Warehouse, centre and account survive because consecutive lines often share them; the product,
// price and amounts go back to their defaults, and the quantity too unless it is to be kept.
void ConsignmentEntry::clearLine(bool keepQuantity) {
    const Decimal quantity = line_.ncantidad;
    const QString warehouse = line_.ccodbodega;
    const QString centre = line_.ccodcentro;
    const QString account = line_.ccuentacon;
    line_ = {.ccodbodega = warehouse, .ccodcentro = centre, .ccuentacon = account};
    if (keepQuantity)
        line_.ncantidad = quantity;
}

// With `keepHeader` the number, supplier and observation stay, as `enterSupplier` needs when the
// supplier changes. The lines and commission go in both cases, and the currency, date and tax
// choice stay in both.
void ConsignmentEntry::clearDocument(bool keepHeader) {
    if (!keepHeader) {
        cnumdocume_.clear();
        ccodprovee_.clear();
        prov_actu_.clear();
        cnotadocum_.clear();
        ccompania_.clear();
    }
    lines_.clear();
    clearLine(false);
    nporcomisi_ = 0;
    recalc();
}

// Throws at the first rule broken, naming the field to go to. The query for a duplicate comes
// last, when both parts of its key are known to be filled: the same number is allowed for another
// supplier.
void ConsignmentEntry::validar() {
    refuseIf(cnumdocume_.isEmpty(), box("Debe incluir el número de factura."), "cnumdocume");
    refuseIf(ccodprovee_.isEmpty(), box("Debe seleccionar el proveedor."), "ccodprovee");
    refuseIf(ccodmoneda_.isEmpty(), box("Debe seleccionar la moneda de la compra."), "ccodmoneda");
    refuseIf(lines_.empty() || totals_.nmontotota.isZero(), box("No se ha incluido ningún producto en la factura."));
    // The refusal is empty because `met_tipocambio` has already told the user why.
    if (met_tipocambio(ccodmoneda_) == u"-1")
        throw Refusal();
    refuseIf(session_.db.has("cpconsigna", {{"ccodprovee", ccodprovee_}, {"cnumdocume", cnumdocume_}}),
             box("Ya existe una factura de compra con el número seleccionado para este proveedor."), "cnumdocume");
}

// Returns false when the user declines and true once the purchase is saved; a failure leaves as a
// `Refusal` with the entered document still in place.
bool ConsignmentEntry::procesar() {
    refuseIf(reprinting_, box("La compra mostrada ya fue registrada."));
    if (!session_.user.confirm("¿Realmente desea guardar la compra?", caption))
        return false;
    validar();
    const ConsignmentRequest request{.cnumdocume = cnumdocume_,
                                     .ccodprovee = ccodprovee_,
                                     .ccompania = ccompania_,
                                     .cnotadocum = cnotadocum_,
                                     .dfechdocum = QDateTime(dfechdocum_, {}),
                                     .ccodmoneda = ccodmoneda_,
                                     .noTax = noTax_,
                                     .commissionScheme = prp_activalogica_,
                                     .nporcomisi = nporcomisi_,
                                     .ctipasient = ctipasient_,
                                     .ccodmovinv = ccodmovinv_,
                                     .cctaconsig = cctaconsig_,
                                     .selectedWarehouse = line_.ccodbodega,
                                     .fromRequest = fromRequest_,
                                     .lines = lines_,
                                     .right = PostingRight{"cpfpconsig", RightKind::Process}};
    // The refusal is caught by reference and rethrown as the same object, so its field is kept
    // while its message becomes a stop box. An empty message stays empty.
    const PostedConsignment posted = [&] {
        try {
            return saveConsignment(session_, request);
        } catch (Refusal& refusal) {
            if (!refusal.message.text.isEmpty())
                refusal.message = stop(refusal.message.text);
            throw;
        }
    }();
    nconsdocum_ = posted.nconsecuti;
    // Once a purchase with tax has been saved, `taxPosted_` keeps the tax checkbox disabled in
    // `enabled`. This has to look at `lines_` before `clearDocument` empties them.
    if (choosesTax_ && !noTax_ &&
        std::ranges::any_of(lines_, [](const ConsignmentLine& line) { return line.nmtoimpues > 0; })) {
        taxPosted_ = true;
        noTax_ = false;
    }
    session_.user.tell({"La compra fue registrada satisfactoriamente.", Icon::Information, caption});
    // Prints before clearing, because the printout takes `nporcomisi_`, which `clearDocument` sets
    // to 0.
    imprimir();
    clearDocument(false);
    fromRequest_ = false;
    return true;
}

// Prints the purchase last saved or loaded, as both paths set `nconsdocum_`; the lines on the
// screen are not used.
void ConsignmentEntry::imprimir() {
    printConsignment(session_, nconsdocum_, {.commissionScheme = prp_activalogica_, .nporcomisi = nporcomisi_});
}

// Offers pending requests of type 'C' that have at least one line, since a request without lines
// would load as an empty document.
Lookup ConsignmentEntry::requestLookup() const {
    return {.title = "Buscar solicitud",
            .source = "cpsolicitu s left join geadminusu u on u.ccodigousu = s.ccodigousu",
            .columns = {{"s.cnumsolici", "Solicitud", 100},
                        {"u.cnomusuari", "Persona que solicita", 200},
                        {"s.dfechacrea", "Fecha Creación", 90},
                        {"s.dfechasoli", "Fecha Solicitada", 90}},
            .filter = Sql("s.ctiposolic = 'C' and s.cstatusord = 'P' and exists (select 1 from cpdetasoli d where "
                          "d.cnumsolici = s.cnumsolici)"),
            .initialOrder = 1};
}

// The rows repeat the header, so each call sets it again and the last row stands; without rows the
// header is not touched. `noTax_` must be read before the tax is computed. Amounts are worked out
// as in `computeLine`, from the price rounded to 2 decimals, but the caller has to run `recalc`
// after the last row.
void ConsignmentEntry::appendLoaded(const Row& row, const QString& warehouse, const QString& centre,
                                    const QString& account, const QString& warehouseName) {
    cnumdocume_ = row.text("cnumdocume");
    ccodprovee_ = prov_actu_ = row.text("ccodprovee");
    ccompania_ = row.text("ccompania").trimmed();
    cctaconsig_ = row.text("cctaconsig").trimmed();
    noTax_ = row.yes("cnocobrimp");
    cnotadocum_ = row.text("cnotadocum").trimmed();
    line_.ccodbodega = warehouse;
    const Decimal quantity = row.number("ncantidad");
    const Decimal price = row.number("npreciouni").rounded(2);
    const Decimal gross = quantity * price;
    const Decimal tax = noTax_ ? Decimal() : (gross * row.number("nimpuestos") / 100).rounded(2);
    lines_.push_back({.ncantidad = quantity,
                      .cnumproduc = row.text("cnumproduc"),
                      .cdescprodu = row.text("cdescprodu").trimmed(),
                      .cunimedida = row.text("cunimedida"),
                      .npreciouni = price,
                      .npreciotot = (gross + tax).rounded(2),
                      .cdesbodega = warehouseName,
                      .nmtoimpues = tax,
                      .ccodbodega = warehouse,
                      .ccodcentro = centre,
                      .ccuentacon = account});
}

// Turns a purchase request into an unsaved purchase, with the request's number as the invoice
// number. The joins are inner ones, so a request line appears only if its product exists in
// `inproducto` with the same unit.
void ConsignmentEntry::loadRequest(const QString& number) {
    lines_.clear();
    recalc();
    // A lookup closed without a choice leaves an empty document, which cannot be saved without new lines.
    if (number.isEmpty())
        return;
    Table rows;
    try {
        rows = session_.db.query(
            "select s.cnumsolici as cnumdocume, s.ccodprovee, s.cnotaorden as cnotadocum, s.ccodbodega, d.ncantidad, "
            "d.cnumproduc, d.cunimedida, d.cdescprodu, i.npreciouni, i.nimpuestos, p.cctaconsig, p.cnocobrimp, "
            "p.ccompania from cpsolicitu s join cpdetasoli d on d.cnumsolici = s.cnumsolici "
            "join inproducto i on i.cnumproduc = d.cnumproduc and i.cunimedida = d.cunimedida "
            "join cpprovedor p on p.ccodprovee = s.ccodprovee where s.cnumsolici = :number order by d.nnumlinea",
            {{"number", number}});
    } catch (const DbError& error) {
        throw Refusal(box(toldFailure(session_, error)));
    }
    for (const Row& row : rows) {
        const QString warehouse = row.text("ccodbodega");
        // A request's warehouse need not be among those offered here; its code is then kept, with
        // an empty name and account.
        const ConsignmentChoice* chosen = find(warehouses_, warehouse);
        appendLoaded(row, warehouse, line_.ccodcentro, chosen ? chosen->account : QString(),
                     chosen ? chosen->name : QString());
    }
    // From here `enabled` blocks the product and supplier controls but not `cmdProcesar`: the
    // request is saved as loaded, and `procesar` passes this flag on.
    fromRequest_ = true;
    recalc();
}

Lookup ConsignmentEntry::consignmentLookup() const {
    return {.title = "Buscar compra en consignación",
            .source = "Vwconsigna",
            .columns = {{"cnumdocume", "Factura", 130},
                        {"ccodprovee", " Cod. Prove.", 70},
                        {"ccompania", "Nombre proveedor", 200},
                        {"dfechacrea", "Fecha Creación", 90},
                        {"nconsecuti", " Cons.", 70}},
            .initialOrder = 1};
}

// Shows a saved purchase for printing again; 0 stands for a lookup closed without a choice. The
// centre, account and warehouse name come from the stored rows, not from the lists of the screen.
void ConsignmentEntry::loadConsignment(qint64 nconsecuti) {
    lines_.clear();
    recalc();
    if (nconsecuti == 0)
        return;
    nconsdocum_ = nconsecuti;
    Table rows;
    try {
        rows = session_.db.call(loadRoutine, {nconsecuti});
    } catch (const DbError& error) {
        throw Refusal(box(toldFailure(session_, error)));
    }
    for (const Row& row : rows)
        appendLoaded(row, row.text("ccodbodega"), row.text("ccodcentro").trimmed(), row.text("ccuentacon").trimmed(),
                     row.text("cdesbodega").trimmed());
    // Makes `procesar` refuse, so that a purchase already saved cannot be saved twice; `nuevo`
    // lifts it.
    reprinting_ = true;
    recalc();
}

void ConsignmentEntry::nuevo() {
    clearDocument(false);
    reprinting_ = false;
    fromRequest_ = false;
}

// Sends each imported line through the same steps as typing, so the same rules apply. A refused
// line is noted with its reason and the rest go on; the user is told once at the end.
void ConsignmentEntry::importLines(const std::vector<ConsignmentLine>& lines) {
    QStringList refused;
    for (const ConsignmentLine& imported : lines) {
        try {
            line_.ncantidad = imported.ncantidad;
            line_.npreciouni = imported.npreciouni;
            chooseWarehouse(imported.ccodbodega);
            enterProduct(imported.cnumproduc);
            // For an imported price of 0, `enterProduct` has just filled in the product's own
            // price. Setting 0 again lets `addLine` refuse the line instead of taking a price that
            // was not in the import.
            line_.npreciouni = imported.npreciouni;
            computeLine();
            addLine();
        } catch (const Refusal& refusal) {
            refused += imported.cnumproduc.trimmed() + ": " + refusal.message.text;
        }
    }
    if (!refused.isEmpty())
        session_.user.tell({"Las siguientes líneas no se importaron:\n" + refused.join('\n'), Icon::Warning, caption});
}

// Three states are told apart: typing, where lines can be edited; a loaded request, which can only
// be processed; and a reprint, where new and print are open instead. A control not named here is
// enabled.
bool ConsignmentEntry::enabled(const QString& control) const {
    const bool typing = !fromRequest_ && !reprinting_;
    if (isOneOf(control, {"cmdguardar", "cmdBorrar", "cmdProducto", "cmdBuscaProv", "cnumproduc", "ccodprovee"}))
        return typing;
    if (control == u"cmdProcesar")
        return !reprinting_;
    if (isOneOf(control, {"cmdNuevo", "cmdImprimir"}))
        return reprinting_;
    if (control == u"chkCobraImp")
        return choosesTax_ && !prp_activalogica_ && !taxPosted_;
    if (isOneOf(control, {"cmd_ccuentacon", "cmb_CentroCosto"}))
        return prp_centrocosto_;
    return true;
}

} // namespace nivar
