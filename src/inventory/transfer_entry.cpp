#include "inventory/transfer_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/errors.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"

namespace nivar {
namespace {

/// Installations whose transfers count quantities to four decimals.
NIVAR_QUIRK(transferQuantitiesOfFour, "0008", "0044");
/// Installations that read a loaded document's destination rows only.
NIVAR_QUIRK(transferDestinationRowsShown, "E048");
/// Installations that may void a pending request from the transfer form.
NIVAR_QUIRK(transferRequestsVoided, "0336");
/// Installations that refuse a second line of one product with the same quantity.
NIVAR_QUIRK(transferRepeatsRefused, "0294");
/// Installations whose line grid only refreshes when a heading is clicked.
NIVAR_QUIRK(transferGridOnlyRefreshed, "0044", "0478");

const Message productAlreadyListed("El producto ya se encuentra en la lista de productos a mover.");
const Message noOrigin("Debe seleccionar la bodega de origen");
const Message noDestination("Debe seleccionar la bodega de destino");
/// What the observations may not hold, besides line breaks, which become blanks.
const QString droppedFromObservations = QStringLiteral("'\"´}{¨-.;,¬|°!&/()?¡");

} // namespace

const QString TransferEntry::caption = "Movimientos Interbodegas";

TransferEntry::TransferEntry(Session& session, WarehouseSignOn signOn, PriceListChoice choosePriceList)
    : session_(session), choosePriceList_(std::move(choosePriceList)) {
    loadMovementTypes();
    readParameters();
    if (requestMode_) {
        const std::optional<QString> chosen = signOn ? signOn("Bodega destino del Movimiento:") : std::nullopt;
        if (!chosen)
            throw Refusal();
        enterDestination(chosen->trimmed());
        if (!loadNextRequest())
            throw Refusal();
    }
    if (session_.fnc_eselcliente(requestsPostedDirectly))
        applyAccessRule();
    if (session_.fnc_eselcliente(transferRowsTimed) &&
        session_.catalogue.fnc_existecampotabla("inparametr", "cnewlogica"))
        newLogic_ = session_.db.value("select cnewlogica from inparametr order by ctipasintb").text().trimmed() == "S";
}

void TransferEntry::readParameters() {
    const std::optional<Row> parameters =
        session_.db.row("select ctipasintb, cutisoltra from inparametr order by ctipasintb");
    refuseIf(!parameters, Message("No se han definido los parametro de inventarios"));
    requestMode_ = parameters->text("cutisoltra").trimmed() == "S";
    entry_.ctipasient = parameters->text("ctipasintb").trimmed();
    refuseIf(entry_.ctipasient.isEmpty(), Message("No está definido el tipo de asiento para movimientos interbodega",
                                                  Icon::Warning, "Mensaje delsistema"));
}

int TransferEntry::quantityDecimals() const {
    return session_.fnc_eselcliente(transferQuantitiesOfFour) ? 4 : 2;
}

QString TransferEntry::quantityMask() const {
    if (cnumproduc_.isEmpty())
        return quantityDecimals() == 4 ? "999,999,999.9999" : "999,999,999.99";
    return fractional_ ? "999,999,999.9999" : "999,999,999";
}

void TransferEntry::loadMovementTypes() {
    types_.clear();
    for (const Row& row :
         session_.db.query("select ccodmovinv, cdesmovimi from intipmovin where ctipoperad = 'I' order by cdesmovimi"))
        types_.emplace_back(row.text("ccodmovinv"), row.text("cdesmovimi").trimmed());
    ++typeLoads_;
    if (!types_.empty() && ccodmovinv_.isEmpty())
        ccodmovinv_ = types_.front().first;
}

void TransferEntry::applyAccessRule() {
    const std::optional<Row> parameters = session_.db.row("select caccesuser from faparametr order by caccesuser");
    if (!parameters) {
        session_.user.tell({"No se pudo accesar los parámetros", Icon::Warning, "Informando..."});
        return;
    }
    if (parameters->text("caccesuser").trimmed() != "S")
        return;
    types_.clear();
    for (const Row& row : session_.db.query(
             "select a.ccodmovinv, t.cdesmovimi from fauserbode a join intipmovin t on t.ccodmovinv = a.ccodmovinv "
             "where a.ccodigousu = :user and a.ccodbodega = :warehouse and a.centrabode = 'S' order by t.cdesmovimi",
             {{"user", session_.vpbc_codusuario}, {"warehouse", destination_.code}}))
        types_.emplace_back(row.text("ccodmovinv"), row.text("cdesmovimi").trimmed());
    ++typeLoads_;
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

void TransferEntry::enterWarehouse(Place& place, const QString& typed, bool destination) {
    const QString code = zeroPadded(typed.trimmed(), 4);
    const Place& other = destination ? origin_ : destination_;
    QString condition;
    if (!other.code.isEmpty()) {
        const Value otherFlag =
            session_.db.value("select cautmovint from inbodegas where ccodbodega = :code", {{"code", other.code}});
        if (!otherFlag.isNull()) {
            cautmovint_ = otherFlag.text().trimmed();
            condition = " and cautmovint = :flag";
        }
    }
    const Sql lookup("select cdesbodega, cautmovint from inbodegas where ccodbodega = :code" + condition,
                     {{"code", code}, {"flag", cautmovint_}});
    const std::optional<Row> found = session_.db.row(lookup);
    if (!found) {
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
    guardar_ = cautmovint_ == "S";
    if (destination) {
        checkConsignment();
        applyAccessRule();
    }
    if (!cnumproduc_.isEmpty())
        readProduct();
}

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
    if (!destinoconsignados_)
        stockShown_ = false;
}

void TransferEntry::enterCustomer(const QString& typed) {
    cidasociad_ = typed.trimmed();
    if (cidasociad_.isEmpty())
        return;
    const Value name =
        session_.db.value("select cnombre from clientefac where cid = :id order by cnombre", {{"id", cidasociad_}});
    cnombrecli_ = name.isNull() ? QString() : name.text().trimmed();
    customerLocked_ = !name.isNull();
}

void TransferEntry::pickCustomer(const QString& code, const QString& name) {
    cidasociad_ = code.trimmed();
    cnombrecli_ = name.trimmed();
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
        refuseIf(true, Message("El producto seleccionado con esa unidad de medidad, no existe"), "cnumproduc");
    }
    cdescprodu_ = product->text("cnomproduc").trimmed();
    fractional_ = product->yes("cdecimales");
    lotOpen_ = product->yes("cexistlote");
    loadUnits();
    const QString own = product->text("cunimedida");
    if (std::ranges::any_of(units_, [&](const TransferUnit& unit) { return same(unit.cunimedida, own); }))
        cunimedida_ = own;
    loadStock();
}

void TransferEntry::pickProduct(const QString& code, const QString& lot) {
    enterProduct(code);
    clote_ = lot.trimmed();
    loadStock();
    ncantidad_ = 1;
}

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

void TransferEntry::enterLot(const QString& typed) {
    clote_ = typed.trimmed();
    loadStock();
}

void TransferEntry::loadUnits() {
    units_.clear();
    try {
        for (const Row& row : session_.db.query(
                 "select distinct e.cunimedida, u.cnomunidad from inexistenc e join inunidades u on u.cunimedida = "
                 "e.cunimedida where e.ccodbodega = :origin and e.cnumproduc = :product order by u.cnomunidad",
                 {{"origin", origin_.code}, {"product", cnumproduc_}}))
            units_.push_back({row.text("cunimedida"), row.text("cnomunidad").trimmed()});
    } catch (const DbError& error) {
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
    if (!atOrigin && !atDestination)
        clote_.clear();
    existorigen_ = atOrigin.value_or(Decimal());
    existdestino_ = atDestination.value_or(Decimal());
    stockShown_ = true;
}

bool TransferEntry::quantityEditable() const {
    if (viewMode_ || session_.fnc_eselcliente(requestsPostedDirectly))
        return false;
    return stockShown_ && existorigen_ > Decimal();
}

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

void TransferEntry::checkLine() {
    refuseIf(cnumproduc_.isEmpty(), Message("Debe seleccionar el producto que se moverá"), "cnumproduc");
    refuseIf(cunimedida_.isEmpty(), Message("Debe seleccionar la unidad de medida"), "cunimedida");
    refuseIf(ncantidad_ <= Decimal(), Message("La cantidad debe ser mayor a cero"), "ncantidad");
    if (ncantidad_ > existorigen_) {
        // The quantity offered instead is all that the origin holds.
        ncantidad_ = existorigen_;
        throw Refusal(Message("La cantidad a mover debe ser menor o igual a la existencia en la bodega de origen"))
            .at("ncantidad");
    }
    refuseIf(lotOpen_ && clote_.isEmpty(), Message("Debe seleccionar el lote de producto."), "clote");
    refuseBeyond(existdestino_ + ncantidad_, stockQuantity, "La existencia que resulta en la bodega de destino",
                 "ncantidad");
    if (session_.fnc_eselcliente(transferRepeatsRefused)) {
        const bool repeated = std::ranges::any_of(lines_, [&](const TransferEntryLine& line) {
            return same(line.line.cnumproduc, cnumproduc_) && line.line.ncantidad == ncantidad_;
        });
        refuseIf(repeated, productAlreadyListed, "ncantidad");
    }
}

void TransferEntry::enterQuantity(Decimal quantity) {
    ncantidad_ = quantity.rounded(quantityDecimals());
    if (requestMode_) {
        changing_ = true;
        return;
    }
    checkLine();
    buildLine(false);
    clearProduct();
    warehousesLocked_ = true;
}

void TransferEntry::buildLine(bool replace) {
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

void TransferEntry::enterObservations(const QString& text) {
    QString flat = text;
    flat.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    cobservaci_ = withoutCharacters(flat, droppedFromObservations).left(500);
}

void TransferEntry::selectLine(qsizetype index) {
    current_ = index;
    if (requestMode_ && index >= 0 && index < std::ssize(lines_))
        copyLine(index);
}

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
    current_ = std::min<qsizetype>(index, std::ssize(lines_) - 1);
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
        current_ = std::ranges::find_if(lines_, wasSelected) - lines_.begin();
    }
}

bool TransferEntry::requestLinesEditable() const {
    return requestMode_ && !session_.fnc_eselcliente(requestsPostedDirectly);
}

bool TransferEntry::anularShown() const {
    return session_.fnc_eselcliente(transferRequestsVoided);
}

void TransferEntry::borrar() {
    refuseIf(current_ < 0 || current_ >= std::ssize(lines_),
             Message("Seleccione un registro para eliminar.", Icon::Warning, "CONTROL"));
    deleteLine(current_);
}

void TransferEntry::salvar() {
    checkLine();
    buildLine(changing_);
    changing_ = false;
    if (current_ >= 0 && current_ < std::ssize(lines_))
        copyLine(current_);
}

Lookup TransferEntry::requestLookup() const {
    const QString processed = session_.fnc_eselcliente(requestsPostedDirectly) ? " and ccondimovi = 'N'" : "";
    return {.title = "Buscar Solicitudes",
            .source = Sql("inaumovint"),
            .columns = {{"cllavedocu", "N° Solicitud", 170},
                        {"cnombrsoli", "Descripción", 300},
                        {"cast(dfechamovi as date) as dfechamovi", "Fecha", 90}},
            .filter =
                Sql("ccodbodega = :warehouse and cestadomov = 'N'" + processed, {{"warehouse", destination_.code}}),
            .groupBy = "cllavedocu, cnombrsoli, cast(dfechamovi as date)",
            .initialOrder = 1};
}

void TransferEntry::loadRequest(const QString& key, const QString& name) {
    requestName_ = name.trimmed();
    requestKey_ = key.trimmed();
    loadDocument(requestKey_);
    if (!lines_.empty()) {
        current_ = 0;
        copyLine(0);
    }
}

bool TransferEntry::loadPending() {
    const std::optional<std::pair<QString, QString>> next = nextPendingRequest(session_, destination_.code);
    if (!next) {
        session_.user.tell({"No existen solicitudes pendientes para esta bodega.", Icon::Warning, "CONTROL"});
        return false;
    }
    loadRequest(next->first, next->second);
    return true;
}

bool TransferEntry::loadNextRequest() {
    lockForRequest();
    try {
        return loadPending();
    } catch (const DbError&) {
        session_.user.tell({"No se pudo cargar las solicitudes pendientes.", Icon::Warning, "CONTROL"});
        return false;
    }
}

void TransferEntry::lockForRequest() {
    requestName_.clear();
    requestKey_.clear();
}

Lookup TransferEntry::transferLookup() const {
    return {.title = "Buscar Movimientos",
            .source = Sql("inmovinven m join inproducto p on p.cnumproduc = m.cnumproduc "
                          "join inbodegas b on b.ccodbodega = m.ccodbodego"),
            .columns = {{"m.cnumproduc", "Código del producto", 130},
                        {"p.cnomproduc", "Nombre del producto", 260},
                        {"b.cdesbodega", "Bodega", 160},
                        {"m.dfechamovi", "Fecha", 90},
                        {"m.cllavedocu", "Documento", 170}},
            .filter = Sql("m.ctipodocum = 'IN'"),
            .initialOrder = 5};
}

void TransferEntry::loadDocument(const QString& key) {
    const bool request = !requestKey_.isEmpty();
    const bool destinationOnly = session_.fnc_eselcliente(transferDestinationRowsShown);
    const QString table = request ? "inaumovint" : "inmovinven";
    const QString entry = request ? "cast('INV' as varchar(3)) as ctipasient, cast('' as varchar(10)) as cnumasient"
                                  : "m.ctipasient, m.cnumasient";
    Table rows;
    try {
        rows = session_.db.query(
            "select m.cnumproduc, p.cnomproduc, m.clote, m.ccodmovinv, m.ctipodocum, m.dfechamovi, m.cunimedida, "
            "u.cnomunidad, m.ncantidad, m.ccodbodega, b.cdesbodega as cdesbodeg1, m.ccodbodego, o.cdesbodega as "
            "cdesbodeg2, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, m.npreciodes, "
            "m.cllavedocu, m.ccuentacon, m.cdescripci, m.ccodigousu, " +
                entry + " from " + table +
                " m join inproducto p on p.cnumproduc = m.cnumproduc "
                "left join inunidades u on u.cunimedida = m.cunimedida "
                "left join inbodegas b on b.ccodbodega = m.ccodbodega "
                "left join inbodegas o on o.ccodbodega = m.ccodbodego "
                "where m.cllavedocu = :key and m.ctipodocum = 'IN'" +
                (destinationOnly ? " and m.ccodbodega = :destination" : "") +
                " order by m.cnumproduc, m.ncantidad desc",
            {{"key", key}, {"destination", destination_.code}});
    } catch (const DbError&) {
        session_.user.tell(
            {"Se produjo una inconsistencia al consultar los datos", Icon::Warning, "Mensaje del Sistema"});
        return;
    }
    loaded_ = rows;
    lines_.clear();
    for (const Row& row : rows) {
        lines_.push_back({.line = {.cnumproduc = row.text("cnumproduc"),
                                   .cdescprodu = row.text("cnomproduc").trimmed(),
                                   .clote = row.text("clote"),
                                   .cunimedida = row.text("cunimedida"),
                                   .ncantidad = row.number("ncantidad"),
                                   .nexistante = row.number("nexistante")},
                          .cnommedida = row.text("cnomunidad").trimmed(),
                          .ccodbodega = row.text("ccodbodega"),
                          .cdescbodega = row.text("cdesbodeg1").trimmed(),
                          .npreciouni = row.number("npreciouni"),
                          .npreciotot = row.number("npreciotot")});
    }
    current_ = lines_.empty() ? -1 : 0;
    if (!rows.empty()) {
        const Row& first = rows.front();
        entry_ = {first.text("ctipasient"), first.text("cnumasient")};
        ccodmovinv_ = first.text("ccodmovinv");
        origin_ = {first.text("ccodbodego"), first.text("cdesbodeg2").trimmed()};
        destination_ = {first.text("ccodbodega"), first.text("cdesbodeg1").trimmed()};
        clote_ = first.text("clote");
        cunimedida_ = first.text("cunimedida");
    }
    if (viewMode_) {
        cautmovint_ = "S";
    } else if (rows.empty()) {
        cautmovint_ = "N";
    }
}

void TransferEntry::viewTransfer(const QString& key) {
    viewMode_ = true;
    requestKey_.clear();
    loadDocument(key.trimmed());
}

void TransferEntry::searchCancelled() {
    if (loaded_ && loaded_->empty())
        leaveView();
}

void TransferEntry::leaveView() {
    viewMode_ = false;
    cautmovint_ = "N";
    guardar_ = true;
}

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
                            .right = PostingRight{"infpinterb", RightKind::Process}};
    for (const TransferEntryLine& line : lines_)
        request.lines.push_back(line.line);
    return request;
}

TransferHeading TransferEntry::heading() const {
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
    for (const TransferEntryLine& line : lines_)
        heading.lines.add({line.line.cnumproduc, line.line.cdescprodu, line.line.clote, line.cnommedida,
                           line.line.ncantidad, line.npreciouni, line.npreciotot});
    return heading;
}

void TransferEntry::print() {
    printTransfer(session_, entry_, heading(), choosePriceList_);
}

bool TransferEntry::procesar() {
    if (session_.user.ask({{"¿Realmente desea realizar el movimiento?", Icon::Question}}) != Answer::Yes)
        return false;
    const TransferRequest request = this->request();
    const bool direct = session_.fnc_eselcliente(requestsPostedDirectly) || cautmovint_ != "S";
    const PostedTransfer posted = direct ? postTransfer(session_, request) : postLoadedRequest(session_, request);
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
    voidTransferRequest(session_, requestKey_, ccodmovinv_, origin_.code);
    printRequestVoid(session_, requestKey_, ccodmovinv_, origin_.code);
    limpiar();
    if (requestMode_)
        afterRequestDone();
    return true;
}

void TransferEntry::reimprimir() {
    print();
}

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
