/*
 * Opens a warehouse transfer, keeps its heading fields and carries out the commands on it. Opening
 * settles the mode and the default movement type; in request mode it also signs on to a
 * destination and loads a pending request. The two warehouses depend on each other through
 * `cautmovint_`, which each accepted warehouse sets and which later decides how the transfer is
 * posted. Posting, saving and voiding ask first, then act on the fields and `lines_` as they
 * stand, and call `limpiar` after the work has succeeded. Refusals are thrown, so a command that
 * fails leaves the form filled in.
 */
#include "inventory/transfer_entry.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"

/// The transfer form's opening and its header: the parameters, the movement types and the user's access to them, the
/// two warehouses, the customer of a consignment and the observations; and the commands that post, save, void, print
/// and clear the transfer.
namespace nivar {
namespace {

/// Installations that may void a pending request from the transfer form.
NIVAR_QUIRK(transferRequestsVoided, "0336");

/// What the observations may not hold, besides line breaks, which become blanks.
const QString droppedFromObservations = QStringLiteral("'\"´}{¨-.;,¬|°!&/()?¡");

} // namespace

const QString TransferEntry::caption = "Movimientos Interbodegas";

// A refusal thrown here leaves no object behind, so the form cannot open half prepared. The steps
// depend on each other: the types supply a default selection, the parameters set `requestMode_`,
// and the sign-on must set `destination_` before a pending request is looked for.
TransferEntry::TransferEntry(Session& session, WarehouseSignOn signOn, PriceListChoice choosePriceList)
    : session_(session), choosePriceList_(std::move(choosePriceList)) {
    // Comes before the sign-on because `enterDestination` may narrow this list and then checks
    // whether the selected type is still in it.
    loadMovementTypes();
    readParameters();
    if (requestMode_) {
        // A missing sign-on function counts as a user who went back: both give no warehouse and
        // refuse.
        const std::optional<QString> chosen = signOn ? signOn("Bodega destino del Movimiento:") : std::nullopt;
        if (!chosen)
            throw Refusal();
        enterDestination(chosen->trimmed());
        if (!loadNextRequest())
            throw Refusal();
    }
    if (session_.fnc_eselcliente(requestsPostedDirectly))
        applyAccessRule();
    // The column's existence is tested before the select names it, since a database without the
    // column would reject the statement. Short-circuiting keeps that order, and `newLogic_` stays
    // false when either test fails.
    if (session_.fnc_eselcliente(transferRowsTimed) &&
        session_.catalogue.fnc_existecampotabla("inparametr", "cnewlogica"))
        newLogic_ = session_.db.value("select cnewlogica from inparametr order by ctipasintb").text().trimmed() == "S";
}

void TransferEntry::readParameters() {
    const std::optional<Row> parameters =
        session_.db.row("select ctipasintb, cutisoltra from inparametr order by ctipasintb");
    // `refuseIf` throws, so `parameters` surely holds a row when it is dereferenced below.
    refuseIf(!parameters, Message("No se han definido los parametro de inventarios"));
    requestMode_ = parameters->text("cutisoltra").trimmed() == "S";
    entry_.ctipasient = parameters->text("ctipasintb").trimmed();
    // A blank entry type stops the form at once, because `request()` copies it into each transfer
    // it builds.
    refuseIf(entry_.ctipasient.isEmpty(), Message("No está definido el tipo de asiento para movimientos interbodega",
                                                  Icon::Warning, "Mensaje delsistema"));
}

// Codes are kept as the database returns them while names are trimmed, so compare codes through
// `same`, as the searches of `types_` here do. A selection already made survives a reload; an
// empty one falls to the first type by description.
void TransferEntry::loadMovementTypes() {
    types_.clear();
    for (const Row& row :
         session_.db.query("select ccodmovinv, cdesmovimi from intipmovin where ctipoperad = 'I' order by cdesmovimi"))
        types_.emplace_back(row.text("ccodmovinv"), row.text("cdesmovimi").trimmed());
    // Rises with each rebuild of the list, here and in `applyAccessRule`, so a caller can tell
    // from `movementTypeLoads()` that its copy of the list is old.
    ++typeLoads_;
    if (!types_.empty() && ccodmovinv_.isEmpty())
        ccodmovinv_ = types_.front().first;
}

// Replaces the full type list with the types the user may take into `destination_`, provided the
// parameter `caccesuser` is "S". It reads `destination_.code`, so it has to run after the
// destination is stored. Problems are told and not thrown: the destination stays entered even when
// no type is left.
void TransferEntry::applyAccessRule() {
    const std::optional<Row> parameters = session_.db.row("select caccesuser from faparametr order by caccesuser");
    if (!parameters) {
        session_.user.tell({"No se pudo accesar los parámetros", Icon::Warning, "Informando..."});
        return;
    }
    if (parameters->text("caccesuser").trimmed() != "S")
        return;
    // Cleared only once the rule is known to apply; the earlier returns leave the present list
    // usable.
    types_.clear();
    for (const Row& row : session_.db.query(
             "select a.ccodmovinv, t.cdesmovimi from fauserbode a join intipmovin t on t.ccodmovinv = a.ccodmovinv "
             "where a.ccodigousu = :user and a.ccodbodega = :warehouse and a.centrabode = 'S' order by t.cdesmovimi",
             {{"user", session_.vpbc_codusuario}, {"warehouse", destination_.code}}))
        types_.emplace_back(row.text("ccodmovinv"), row.text("cdesmovimi").trimmed());
    ++typeLoads_;
    // With types A and B listed and B selected, a user allowed only A ends with A selected. With
    // no type allowed, the selection becomes empty.
    const bool kept = std::ranges::any_of(types_, [&](const auto& type) { return same(type.first, ccodmovinv_); });
    if (!kept)
        ccodmovinv_ = types_.empty() ? QString() : types_.front().first;
    if (types_.empty())
        session_.user.tell(
            {"No se logró obtener información de los accesos de usuarios", Icon::Warning, "Informando..."});
}

void TransferEntry::chooseMovementType(const QString& code) {
    ccodmovinv_ = code.trimmed();
    if (!cnumproduc_.isEmpty())
        loadStock();
}

// Accepts a warehouse if its `cautmovint` agrees with that of the other one. Typing "7" looks up
// "0007"; if the other warehouse has the flag "S", the row must have "S" too. While the other is
// blank there is no such condition, and the first warehouse entered sets the flag for the pair.
void TransferEntry::enterWarehouse(Place& place, const QString& typed, bool destination) {
    const QString code = zeroPadded(typed.trimmed(), 4);
    const Place& other = destination ? origin_ : destination_;
    QString condition;
    if (!other.code.isEmpty()) {
        const Value otherFlag =
            session_.db.value("select cautmovint from inbodegas where ccodbodega = :code", {{"code", other.code}});
        if (!otherFlag.isNull()) {
            // The member takes the other warehouse's flag before the lookup, which binds it as
            // `:flag`; it keeps that value even when the lookup finds nothing.
            cautmovint_ = otherFlag.text().trimmed();
            condition = " and cautmovint = :flag";
        }
    }
    const Sql lookup("select cdesbodega, cautmovint from inbodegas where ccodbodega = :code" + condition,
                     {{"code", code}, {"flag", cautmovint_}});
    const std::optional<Row> found = session_.db.row(lookup);
    if (!found) {
        // The rejected side is emptied, so an earlier valid warehouse does not remain behind the
        // refused code. The other side is untouched.
        place = {};
        const QString field = destination ? "ccodbodega2" : "ccodbodega1";
        session_.user.tell({"No existe la bodega seleccionada o no cumple con la condición de la otra bodega con "
                            "respecto a la autorización de movimientos"});
        if (destination)
            checkConsignment();
        throw Refusal().at(field);
    }
    place = {code, found->text("cdesbodega").trimmed()};
    cautmovint_ = found->text("cautmovint").trimmed();
    // A pair flagged "S" may be saved as a request, which is what `guardarEnabled()` reads; for
    // other pairs `procesar` posts directly.
    guardar_ = cautmovint_ == "S";
    if (destination) {
        // Both calls read `destination_.code`, so they must follow the assignment to `place`.
        checkConsignment();
        applyAccessRule();
    }
    // Units come from the origin and stock from both warehouses, so a product entered before the
    // change has to be read again.
    if (!cnumproduc_.isEmpty())
        readProduct();
}

// Applies the pairing rule of `enterWarehouse` inside the query, taking the other warehouse's flag
// from its stored row. With no other warehouse chosen, no filter is set.
Lookup TransferEntry::warehouseLookup(bool forOrigin) const {
    const Place& other = forOrigin ? destination_ : origin_;
    Lookup lookup{
        .title = "Buscar Bodegas",
        .source = Sql("inbodegas"),
        .columns = {{"ccodbodega", "Código de la Bodega", 120}, {"cdesbodega", "Descripción de la Bodega", 300}},
        .initialOrder = 1};
    if (!other.code.isEmpty())
        lookup.filter = Sql("cautmovint = (select o.cautmovint from inbodegas o where o.ccodbodega = :other)",
                            {{"other", other.code}});
    return lookup;
}

void TransferEntry::checkConsignment() {
    std::optional<Row> row;
    // A failed read is told, with the statement on the clipboard, and the warehouse stays as it was.
    const bool read = tolerate(session_, [&] {
        row = session_.db
                  .orSay({"{error}\nSe produjo una inconsistencia consultando bodega", Icon::Stop, "ccodbodega2.valid"})
                  .row("select cmanconsig from inbodegas where ccodbodega = :code", {{"code", destination_.code}});
    });
    if (!read)
        return;
    if (!row) {
        session_.user.tell({"No existe la bodega: " + destination_.name, Icon::Warning, "ccodbodega2.valid"});
        return;
    }
    destinoconsignados_ = row->yes("cmanconsig");
    // Closes the quantity, since `quantityEditable()` needs `stockShown_`. If a product is already
    // entered, `enterWarehouse` goes on to `readProduct`, whose `loadStock` sets it again.
    if (!destinoconsignados_)
        stockShown_ = false;
}

void TransferEntry::enterCustomer(const QString& typed) {
    cidasociad_ = typed.trimmed();
    if (cidasociad_.isEmpty())
        return;
    const Value name =
        session_.db.value("select cnombre from clientefac where cid = :id order by cnombre", {{"id", cidasociad_}});
    // An unknown identifier is kept with a blank name and leaves the customer unlocked, so it can
    // be typed again.
    cnombrecli_ = name.isNull() ? QString() : name.text().trimmed();
    customerLocked_ = !name.isNull();
}

void TransferEntry::pickCustomer(const QString& code, const QString& name) {
    cidasociad_ = code.trimmed();
    cnombrecli_ = name.trimmed();
}

void TransferEntry::enterObservations(const QString& text) {
    QString flat = text;
    // The pair "\r\n" is replaced first; otherwise one Windows line break would become two blanks.
    // For example, "Caja 1.\r\nUrgente!" ends as "Caja 1 Urgente". The cut to 500 comes last, so
    // dropped characters do not use up the length.
    flat.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    cobservaci_ = withoutCharacters(flat, droppedFromObservations).left(500);
}

bool TransferEntry::anularShown() const {
    return session_.fnc_eselcliente(transferRequestsVoided);
}

PostingRight TransferEntry::formRight() {
    // The form is not one of the suite's: the menu's right, which opened it, is its right.
    return {"infpinterb", RightKind::Process};
}

// Takes a copy of the form for the posting functions. A customer typed earlier is left out when
// the destination is not a consignment one, and the request key is left out outside request mode.
TransferRequest TransferEntry::request() const {
    TransferRequest request{.ccodmovinv = ccodmovinv_,
                            .ccodbodego = origin_.code,
                            .ccodbodega = destination_.code,
                            .cidcliente = destinoconsignados_ ? cidasociad_ : QString(),
                            .cnombrecli = destinoconsignados_ ? cnombrecli_ : QString(),
                            .cobservaci = cobservaci_,
                            .ctipasient = entry_.ctipasient,
                            .requestKey = requestMode_ ? requestKey_ : QString(),
                            .newLogic = newLogic_,
                            .right = formRight()};
    for (const TransferEntryLine& line : lines_)
        request.lines.push_back(line.line);
    return request;
}

TransferHeading TransferEntry::heading() const {
    // The description is blank when the current code is not in `types_`, which the access rule may
    // have narrowed.
    const auto type = std::ranges::find_if(types_, [this](const auto& each) { return same(each.first, ccodmovinv_); });
    TransferHeading heading{
        .ccodmovinv = ccodmovinv_,
        .cdesmovimi = type == types_.end() ? QString() : type->second,
        .solicitud = requestMode_ ? requestName_ : QString(),
        .requestKey = requestKey_,
        .ccodbodego = origin_.code,
        .cdesbodego = origin_.name,
        .ccodbodega = destination_.code,
        .cdesbodega = destination_.name,
        .cobservaci = cobservaci_,
        .lines = Table({"cnumproduc", "cdescprodu", "clote", "cnommedida", "ncantidad", "npreciouni", "npreciotot"})};
    // The values must follow the order of the column names given to `Table` above; change both
    // together.
    for (const TransferEntryLine& line : lines_)
        heading.lines.add({line.line.cnumproduc, line.line.cdescprodu, line.line.clote, line.cnommedida,
                           line.line.ncantidad, line.npreciouni, line.npreciotot});
    return heading;
}

void TransferEntry::print() {
    printTransfer(session_, entry_, heading(), choosePriceList_);
}

// The voucher's heading is taken after the posting and before `limpiar`, which empties the origin
// and the lines it is built from. If the posting throws, nothing has been cleared and the user can
// correct and repeat.
bool TransferEntry::procesar() {
    if (session_.user.ask({{"¿Realmente desea realizar el movimiento?", Icon::Question}}) != Answer::Yes)
        return false;
    const TransferRequest request = this->request();
    // A pair flagged "N" goes to `postTransfer`. A pair flagged "S" goes to `postLoadedRequest`,
    // except at installations that post requests directly.
    const bool direct = session_.fnc_eselcliente(requestsPostedDirectly) || cautmovint_ != "S";
    const PostedTransfer posted = direct ? postTransfer(session_, request) : postLoadedRequest(session_, request);
    // Keeps the posted entry's key in the form, where `print()` finds it for a reprint.
    entry_ = posted.entry;
    const TransferHeading printed = heading();
    printTransfer(session_, entry_, printed, choosePriceList_);
    limpiar();
    if (requestMode_)
        afterRequestDone();
    session_.user.tell({"Movimiento procesado satisfactoriamente", Icon::Information});
    return true;
}

void TransferEntry::afterRequestDone() {
    if (!loadNextRequest())
        finished_ = true;
}

bool TransferEntry::guardar() {
    if (session_.user.ask({{"¿Realmente desea realizar el movimiento?", Icon::Question}}) != Answer::Yes)
        return false;
    saveTransferRequest(session_, request());
    limpiar();
    session_.user.tell({"Movimiento guardado satisfactoriamente", Icon::Information});
    return true;
}

// `loaded_` has to be tested before `limpiar`, which resets it. With no document loaded and no
// line selected, `deleteLine` gets -1 and does nothing.
void TransferEntry::revertir() {
    if (loaded_) {
        limpiar();
        leaveView();
        return;
    }
    deleteLine(current_);
}

bool TransferEntry::anular() {
    if (session_.user.ask({{"¿Está seguro que desea realizar la anulación de la solicitud del movimiento "
                            "interbodega?",
                            Icon::Question}}) != Answer::Yes)
        return false;
    // A void that finds nothing pending prints nothing: its refusal says why.
    voidTransferRequest(session_, requestKey_, ccodmovinv_, origin_.code, formRight());
    printRequestVoid(session_, requestKey_, ccodmovinv_, origin_.code);
    // Must follow the printing, which still needs `origin_.code`.
    limpiar();
    if (requestMode_)
        afterRequestDone();
    return true;
}

void TransferEntry::reimprimir() {
    print();
}

// The destination, its flag, the movement type and the customer are kept. Request mode relies on
// this: the next request is looked for under the same signed-on destination. `current_` returns to
// -1 because no index is valid in an empty list.
void TransferEntry::limpiar() {
    origin_ = {};
    clearProduct();
    cobservaci_.clear();
    loaded_.reset();
    warehousesLocked_ = false;
    lines_.clear();
    current_ = -1;
    changing_ = false;
}

} // namespace nivar
