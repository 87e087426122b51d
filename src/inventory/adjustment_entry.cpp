#include "inventory/adjustment_entry.h"

#include "core/session.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"
#include "ledger/chart_of_accounts.h"
#include "stock/costing.h"
#include "stock/movements.h"

namespace nivar {

/// Installations whose adjustments need a supervisor's permission and a unique internal consecutive, whose
/// credit-note numbers are unique per movement type, and whose entry type follows the direction. Recognised by the
/// beginning of the suite's code.
NIVAR_QUIRK(supervisedAdjustments, "E048");
/// Installations that take entries at a unit cost of zero.
NIVAR_QUIRK(zeroCostEntries, "0294");
/// Installations whose lot look-up lists only the product's lots that hold stock.
NIVAR_QUIRK(lotsWithStockOnly, "0017");

namespace {

const QString formName = "infpmovinv";
const QString caption = "Ajustes de Inventario";
const QString noEntryType = "No está definido el tipo deasiento para ajustes de inventarios";
const QString noDatabase = "No se pudo consultar la base de datos";

/// The line state table of the adjustment: where each control is enabled in no line, a new line and a modified one.
/// A line being modified leaves revert, exit and processing as they were with no line.
LineModeRules lineRules() {
    constexpr std::array<bool, 3> inEntry{false, true, true}, outOfEntry{true, false, false},
        notInNew{true, false, true};
    return {{"cnumproduc", inEntry},   {"ncantidad", inEntry},   {"nmtoimpues", inEntry},   {"npreciouni", inEntry},
            {"cmdBuscaProd", inEntry}, {"cunimedida", inEntry},  {"cmdBorrar", outOfEntry}, {"cmdRevertir", notInNew},
            {"cmdSalir", notInNew},    {"cmdProcesar", notInNew}};
}

QString padded(const QString& code, int width) {
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? trimmed : trimmed.rightJustified(width, '0');
}

bool among(const QString& control, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return control == QLatin1String(name); });
}

} // namespace

AdjustmentEntry::AdjustmentEntry(Session& session, AdjustmentServices services)
    : session_(session), services_(std::move(services)),
      lines_([](const AdjustmentEntryLine& line) { return line.line.cnumproduc; },
             "El producto ya ha sido añadido. Solo debe modificar la cantidad.", lineRules()) {
    setDirection(StockDirection::Entry);
    const std::optional<Row> parameters =
        session_.db.row(dialect::firstRows("select ctipasireq from inparametr order by ctipasireq"));
    refuseIf(!parameters, "No se han definido los parametro de inventarios");
    refuseIf(parameters->text("ctipasireq").isEmpty(), {noEntryType, Icon::Warning, "Mensaje delsistema"});
    postingType_ = parameters->text("ctipasireq");
    entry_.ctipasient = postingType_;
    const std::optional<Row> accounting =
        session_.db.row(dialect::firstRows("select cmascaraco from coparametr order by cmascaraco"));
    if (!accounting) {
        session_.user.tell("No están definidos los parámetros contables");
        throw Refusal("No se pudo cargar la mascara contable");
    }
    accountMask_ = accounting->text("cmascaraco");
    readRights();
}

void AdjustmentEntry::readRights() {
    rights_ = derechos(session_, formName, ownOrGroupRowOnly);
}

bool AdjustmentEntry::enabled(const QString& control) const {
    const bool idle = state_ == HeaderState::Idle, header = state_ == HeaderState::Header,
               lines = state_ == HeaderState::Lines;
    const bool editing = lines_.editing();
    const bool exit = header_.direction == StockDirection::Exit;
    if (control == "cmdNuevo")
        return !lines && rights_.nuevo;
    if (control == "cmdRevertir")
        return !idle && lines_.allows(control);
    if (control == "cmdSalir")
        return !header && lines_.allows(control);
    if (control == "cmdbuscar")
        return idle && rights_.consultar;
    if (control == "cmdimprim")
        return idle && rights_.imprimir;
    if (control == "cmdNuevoItem")
        return lines;
    if (control == "cmdModificar")
        return lines && (editing || (rights_.modificar && lines_.selected()));
    if (control == "cmdBorrar")
        return lines && lines_.allows(control) && rights_.borrar && lines_.selected();
    if (control == "cmdProcesar")
        return lines && lines_.allows(control) && rights_.procesar && !lines_.empty();
    if (among(control, {"opgtipo", "ccodmovinv", "cdescripci", "cconseajus", "ccodbodega1", "cmdBodega1"}))
        return header;
    if (among(control, {"ccuentacon", "cmdBuscaCta"}))
        return header && accountEnabled_;
    if (control == "cnumnoncre")
        return header && header_.asksCreditNote;
    if (control == "chkProveedor")
        return header && exit;
    if (among(control, {"ccodprovee", "cmdBuscaProv"}))
        return header && exit && header_.chkProveedor;
    if (control == "Chkeditpr")
        return !idle && exit;
    if (control == "npreciouni") {
        const bool editable = !exit || (session_.fnc_eselcliente(adjustmentDebitNotes) && header_.Chkeditpr);
        return lines && lines_.allows(control) && editable;
    }
    if (among(control, {"cnumproduc", "ncantidad", "nmtoimpues", "cmdBuscaProd", "cunimedida"}))
        return lines && lines_.allows(control);
    if (among(control, {"clote", "cmdLotes"}))
        return lines && editing && line_.lotEnabled;
    if (control == "cmbtiprepo")
        return reportTypeEnabled_;
    return true;
}

bool AdjustmentEntry::shown(const QString& control) const {
    if (control == "cconseajus")
        return session_.startsAs(supervisedAdjustments);
    if (among(control, {"chkProveedor", "Chkeditpr", "ccodprovee", "ccompania", "cmdBuscaProv"}))
        return session_.fnc_eselcliente(adjustmentDebitNotes);
    if (control == "cnumnoncre")
        return header_.asksCreditNote;
    return true;
}

// The header.

void AdjustmentEntry::setDirection(StockDirection direction) {
    header_.direction = direction;
    if (direction == StockDirection::Entry) {
        header_.chkProveedor = false;
        header_.ccodprovee.clear();
        header_.ccompania.clear();
    }
    loadMovementTypes(direction);
    if (session_.startsAs(supervisedAdjustments))
        followDirectionEntryType();
    movementTypeChosen();
}

void AdjustmentEntry::loadMovementTypes(StockDirection direction) {
    const Table types =
        session_.db.orSay(noDatabase)
            .query("select cdesmovimi, ccodmovinv, ccuentacon from intipmovin where ctipoperad = :direction "
                   "order by cdesmovimi, ccodmovinv",
                   {{"direction", direction == StockDirection::Entry ? "E" : "S"}});
    if (types.empty()) {
        session_.user.tell("No existen tipos de movimientos definidos");
        return;
    }
    types_ = types;
    header_.ccodmovinv = types_.front().text("ccodmovinv");
}

void AdjustmentEntry::followDirectionEntryType() {
    const char* column = header_.direction == StockDirection::Entry ? "casientrad" : "casisalida";
    const std::optional<Row> parameters = session_.db.row(
        dialect::firstRows(Sql("select ") + column + " as ctipasient from inparametr order by ctipasireq"));
    const QString type = parameters ? parameters->text("ctipasient") : QString();
    if (type.isEmpty()) {
        session_.user.tell({noEntryType, Icon::Warning, "Mensaje delsistema"});
        return;
    }
    postingType_ = type;
}

bool AdjustmentEntry::asksCreditNote(const QString& movementType) {
    if (movementType.isEmpty())
        return false;
    return session_.db.orSay(noDatabase)
        .value("select cvalnumenc from intipmovin where ccodmovinv = :type", {{"type", movementType}})
        .yes();
}

void AdjustmentEntry::chooseMovementType(const QString& code) {
    header_.ccodmovinv = code;
    movementTypeChosen();
}

void AdjustmentEntry::movementTypeChosen() {
    header_.asksCreditNote = asksCreditNote(header_.ccodmovinv);
    if (!header_.asksCreditNote)
        header_.cnumnoncre.clear();
    refreshStock();
    const Row* type = types_.find("ccodmovinv", header_.ccodmovinv);
    header_.ccuentacon = type ? type->text("ccuentacon") : QString();
    accountEnabled_ = true;
    header_.cdescripci = accountDescription(header_.ccuentacon);
}

QString AdjustmentEntry::accountDescription(const QString& account) {
    return ChartOfAccounts(session_, ChartOfAccounts::OlderSuite::TakesAnyAccount).busca_cuenta(account);
}

void AdjustmentEntry::enterWarehouse(const QString& typed) {
    header_.ccodbodega = padded(typed, 4);
    header_.cdesbodega.clear();
    if (header_.ccodbodega.isEmpty())
        return;
    const std::optional<Row> warehouse =
        session_.db.row("select cdesbodega from inbodegas where ccodbodega = :code", {{"code", header_.ccodbodega}});
    if (!warehouse) {
        header_.ccodbodega.clear();
        session_.user.tell("No existe la bodega seleccionada");
        return;
    }
    header_.cdesbodega = warehouse->text("cdesbodega");
}

void AdjustmentEntry::pickWarehouse(const QString& code, const QString& name) {
    header_.ccodbodega = code;
    header_.cdesbodega = name;
}

void AdjustmentEntry::enterAccount(const QString& typed) {
    const QString description = accountDescription(typed.trimmed());
    header_.ccuentacon = description.isEmpty() ? QString() : typed.trimmed();
    header_.cdescripci = description;
}

void AdjustmentEntry::pickAccount(const QString& account, const QString& description) {
    header_.ccuentacon = account;
    header_.cdescripci = description;
}

void AdjustmentEntry::enterObservation(const QString& text) {
    header_.cdescripci = text.toUpper();
}

void AdjustmentEntry::enterCreditNote(const QString& number) {
    header_.cnumnoncre = number.trimmed();
    if (header_.cnumnoncre.isEmpty() || !session_.startsAs(supervisedAdjustments))
        return;
    const bool taken = session_.db.orSay(noDatabase)
                           .row("select 1 as taken from inmovinven where cnumeroncr = :number and ccodmovinv = :type",
                                {{"number", header_.cnumnoncre}, {"type", header_.ccodmovinv}})
                           .has_value();
    if (taken) {
        const QString number_ = header_.cnumnoncre;
        header_.cnumnoncre.clear();
        session_.user.tell("Ya existe el número '" + number_ + "' asignado a este movimiento");
    }
}

void AdjustmentEntry::enterConsecutive(const QString& consecutive) {
    header_.cconseajus = consecutive.trimmed().toUpper();
    if (header_.cconseajus.isEmpty() || !session_.startsAs(supervisedAdjustments))
        return;
    const bool taken =
        session_.db.orSay({"Se presentó inconsistencia al validar consecutivo interno.", Icon::Warning, "Mensaje ..."})
            .row("select 1 as taken from inmovinven where cconseajus = :consecutive",
                 {{"consecutive", header_.cconseajus}})
            .has_value();
    if (taken) {
        header_.cconseajus.clear();
        throw Refusal("Este consecutivo interno ya fue registrado anteriormente", Icon::Warning, "Mensaje ...")
            .at("cconseajus");
    }
}

void AdjustmentEntry::tickSupplierNote(bool ticked) {
    header_.chkProveedor = ticked;
}

void AdjustmentEntry::enterSupplier(const QString& typed) {
    header_.ccodprovee = padded(typed, 4);
    header_.ccompania.clear();
    if (header_.ccodprovee.isEmpty())
        return;
    const std::optional<Row> supplier =
        session_.db.row("select ccompania from cpprovedor where ccodprovee = :code", {{"code", header_.ccodprovee}});
    if (!supplier) {
        header_.ccodprovee.clear();
        session_.user.tell("El proveedor no esta definido");
        return;
    }
    header_.ccompania = supplier->text("ccompania");
}

void AdjustmentEntry::tickEditCost(bool ticked) {
    header_.Chkeditpr = ticked;
}

void AdjustmentEntry::chooseReportType(int type) {
    reportType_ = type;
}

void AdjustmentEntry::clearHeader() {
    header_.ccodmovinv.clear();
    header_.ccuentacon.clear();
    header_.cdescripci.clear();
    header_.ccodbodega.clear();
    header_.cdesbodega.clear();
    header_.cconseajus.clear();
    header_.cnumnoncre.clear();
    header_.asksCreditNote = false;
}

void AdjustmentEntry::nuevo() {
    refuseIf(!enabled("cmdNuevo"), Message());
    if (state_ == HeaderState::Idle) {
        state_ = HeaderState::Header;
        if (session_.startsAs(supervisedAdjustments))
            followDirectionEntryType();
        clearHeader();
        lines_.clear();
        clearLine();
        total_ = 0;
        return;
    }
    if (session_.startsAs(supervisedAdjustments))
        requireSupervisorPermission();
    refuseIf(header_.ccodbodega.isEmpty(), "Debe seleccionar la bodega de origen", "ccodbodega1");
    refuseIf(accountDescription(header_.ccuentacon).isEmpty(), "La cuenta contable del movimiento es incorrecta",
             "ccuentacon");
    refuseIf(header_.ccodmovinv.isEmpty(), "Debe seleccionar el tipo de movimiento", "ccodmovinv");
    refuseIf(session_.startsAs(supervisedAdjustments) && header_.cconseajus.isEmpty(),
             "No se puede procesar movimiento, debe registar consecutivo interno", "cconseajus");
    refuseIf(asksCreditNote(header_.ccodmovinv) && header_.cnumnoncre.isEmpty(),
             "Debe digitar en número de NC del movimiento", "cnumnoncre");
    state_ = HeaderState::Lines;
}

void AdjustmentEntry::requireSupervisorPermission() {
    if (!session_.user.confirm("Estimado usuario, antes de hacer un ajuste al inventario necesita el permiso de un "
                               "supervisor, ¿Desea continuar?")) {
        revertir();
        throw Refusal();
    }
    const QString notAllowed = "Estimado usuario usted no poseé permisos para realizar un ajuste al inventario.";
    const qint64 listed =
        session_.db.orSay(notAllowed)
            .value("select count(*) from fausuajust where ccodigousu = :user", {{"user", session_.vpbc_codusuario}})
            .integer();
    if (listed < 1) {
        revertir();
        throw Refusal(notAllowed);
    }
    if (!services_.infpvalusu || !services_.infpvalusu()) {
        revertir();
        throw Refusal();
    }
}

void AdjustmentEntry::revertir() {
    lines_.clear();
    clearLine();
    clearHeader();
    state_ = HeaderState::Idle;
    total_ = 0;
    readRights();
}

// The lines.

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
    line_.cnumproduc = padded(typed.toUpper(), 15);
    line_.lotEnabled = false;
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
    enterProduct(code);
    if (line_.lotEnabled)
        line_.clote = lot;
    refreshStock();
}

void AdjustmentEntry::enterLot(const QString& typed) {
    line_.clote = typed.trimmed().toUpper();
    if (!line_.clote.isEmpty()) {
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

void AdjustmentEntry::enterQuantity(Decimal quantity) {
    line_.ncantidad = quantity;
    proposeCost();
}

void AdjustmentEntry::proposeCost() {
    const bool entry = header_.direction == StockDirection::Entry;
    if (line_.cnumproduc.isEmpty() || (!entry && line_.ncantidad <= 0))
        return;
    const Decimal asked = entry ? Decimal(1) : line_.ncantidad;
    const Decimal cost = getcosto(session_, {.product = line_.cnumproduc,
                                             .quantity = asked,
                                             .warehouse = header_.ccodbodega,
                                             .lot = line_.clote,
                                             .direction = header_.direction});
    line_.npreciouni = cost <= 0 ? Decimal() : (cost / asked).rounded(2);
}

void AdjustmentEntry::enterCost(Decimal cost) {
    line_.npreciouni = cost < 0 ? Decimal() : cost;
}

void AdjustmentEntry::enterPercent(Decimal percent) {
    line_.nmtoimpues = percent;
}

void AdjustmentEntry::checkLine() {
    const bool exit = header_.direction == StockDirection::Exit;
    refuseIf(header_.ccuentacon.isEmpty(), "Debe incluir el código de la cuenta", "ccuentacon");
    refuseIf(line_.cnumproduc.isEmpty(), "Debe seleccionar el producto que se moverá", "cnumproduc");
    refuseIf(line_.cunimedida.isEmpty(), "Debe seleccionar la unidad de medida", "cunimedida");
    refuseIf(line_.ncantidad <= 0, "La cantidad debe ser mayor a cero", "ncantidad");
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
    const Decimal percent =
        supplierNotes && exit && line_.nmtoimpues.isZero() ? read->number("nimpuestos") : line_.nmtoimpues;
    const Decimal cost = line_.npreciouni * line_.ncantidad;
    const Decimal share = cost * percent / 100;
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
    const Decimal replaced =
        lines_.mode() == LineMode::Modify && lines_.selectedLine() ? lines_.selectedLine()->ntotalaju : Decimal();
    const Decimal added = built.ntotalaju;
    try {
        lines_.save(std::move(built));
    } catch (const Refusal&) {
        // The line that holds the product is shown instead, and the entry ends.
        clearLine();
        if (lines_.selected())
            selectLine(*lines_.selected());
        throw;
    }
    total_ = total_ - replaced + added;
    clearLine();
    reportType_ = 1;
}

bool AdjustmentEntry::borrar() {
    if (!lines_.selected() || lines_.editing())
        return false;
    if (!session_.user.confirm("¿Desea eliminar el producto actual?"))
        return false;
    const std::optional<AdjustmentEntryLine> removed = lines_.remove();
    total_ -= removed->ntotalaju;
    clearLine();
    return true;
}

// Processing, loading and printing.

bool AdjustmentEntry::procesar() {
    refuseIf(!enabled("cmdProcesar"), Message());
    if (!session_.user.confirm("Realmente desea realizar el movimiento de ajuste ? ", caption))
        return false;
    refuseIf(!fun_validaopcn(session_, formName, RightKind::Process, ownOrGroupRowOnly),
             "No posee derechos para usar esta opción.");
    AdjustmentRequest request{.ccodbodega = header_.ccodbodega,
                              .direction = header_.direction,
                              .ccodmovinv = header_.ccodmovinv,
                              .ccuentacon = header_.ccuentacon,
                              .cdescripci = header_.cdescripci,
                              .cnumnoncre = header_.cnumnoncre,
                              .cconseajus = header_.cconseajus,
                              .ctipasient = postingType_};
    for (const AdjustmentEntryLine& line : lines_.lines())
        request.lines.push_back(line.line);
    if (session_.fnc_eselcliente(adjustmentDebitNotes) && header_.chkProveedor &&
        header_.direction == StockDirection::Exit)
        request.debitNoteSupplier = header_.ccodprovee;
    const PostedAdjustment posted = services_.post(session_, request);
    entry_ = posted.entry;
    try {
        services_.print(session_, printRequest());
    } catch (const Refusal& refusal) {
        // The adjustment is posted whatever its print does: it can be printed again from the search.
        if (!refusal.message.text.isEmpty())
            session_.user.tell(refusal.message);
    }
    afterPrint();
    lines_.clear();
    clearLine();
    clearHeader();
    state_ = HeaderState::Idle;
    total_ = 0;
    header_.Chkeditpr = false;
    session_.user.tell({"Movimiento procesado satisfactoriamente", Icon::None});
    return true;
}

AdjustmentPrint AdjustmentEntry::printRequest() const {
    const bool supplierNotes = session_.fnc_eselcliente(adjustmentDebitNotes);
    AdjustmentPrint print{.entry = entry_, .reportType = reportType_, .vlcc_cctamovim = header_.ccuentacon};
    if (supplierNotes && header_.Chkeditpr)
        print.editedLines = lines_.lines();
    if (supplierNotes && header_.chkProveedor)
        print.supplier = {header_.ccodprovee, header_.ccompania};
    return print;
}

void AdjustmentEntry::afterPrint() {
    header_.cnumnoncre.clear();
    header_.asksCreditNote = false;
    header_.chkProveedor = false;
    header_.ccodprovee.clear();
    header_.ccompania.clear();
}

void AdjustmentEntry::imprimir() {
    refuseIf(!enabled("cmdimprim"), Message());
    services_.print(session_, printRequest());
    afterPrint();
}

void AdjustmentEntry::load(const EntryKey& entry) {
    refuseIf(!enabled("cmdbuscar"), Message());
    LoadedAdjustment loaded = loadAdjustment(session_, entry);
    lines_.replace(std::move(loaded.lines));
    clearLine();
    if (loaded.directionKnown)
        setDirection(loaded.direction);
    entry_ = loaded.entry;
    header_.ccodbodega = loaded.ccodbodega;
    header_.cdesbodega = loaded.cdesbodega;
    chooseMovementType(loaded.ccodmovinv);
    header_.cnumnoncre = loaded.cnumnoncre;
    header_.asksCreditNote = header_.asksCreditNote || !loaded.cnumnoncre.isEmpty();
    accountEnabled_ = false;
    header_.cdescripci = loaded.cdescripci;
    header_.cconseajus = loaded.cconseajus;
    total_ = 0;
    reportTypeEnabled_ = true;
    reportType_ = 1;
}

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
