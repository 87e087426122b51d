/*
 * Takes an inventory adjustment from a blank header to a posted and printed entry. nuevo() moves
 * the state from Idle to Header and then to Lines; revertir() and a completed procesar() bring it
 * back to Idle. enabled() works out from that state, the user's rights and the line table which
 * controls answer, and the main actions check it before they change anything. The header's fields
 * are filled by typed or picked values, and procesar() copies them with the lines into one
 * request, then keeps the posted entry for the print. load() fills the same fields from a posted
 * entry but stays Idle, ready to print.
 */
#include "inventory/adjustment_entry.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"
#include "ledger/chart_of_accounts.h"

namespace nivar {

/// Installations whose adjustments need a supervisor's permission and a unique internal consecutive, whose
/// credit-note numbers are unique per movement type, and whose entry type follows the direction. Recognised by the
/// beginning of the suite's code.
NIVAR_QUIRK(supervisedAdjustments, "E048");

namespace {

// The key under which readRights, procesar and imprimir look up the user's rights, so that the
// three ask about the same form.
const QString formName = "infpmovinv";
const QString caption = "Ajustes de Inventario";
// The constructor refuses with this text; followDirectionEntryType only tells it and keeps the
// entry type it had.
const QString noEntryType = "No está definido el tipo deasiento para ajustes de inventarios";
const QString noDatabase = "No se pudo consultar la base de datos";

/// The line state table of the adjustment: where each control is enabled in no line, a new line and a modified one.
/// A line being modified leaves revert, exit and processing as they were with no line.
LineModeRules lineRules() {
    constexpr std::array<bool, 3> inEntry{false, true, true}, outOfEntry{true, false, false},
        notInNew{true, false, true};
    // Half of the answer for most of these controls: cmdProcesar is allowed here with no line
    // open, but enabled() also wants the Lines state, the right and at least one line.
    return {{"cnumproduc", inEntry},   {"ncantidad", inEntry},   {"nmtoimpues", inEntry},   {"npreciouni", inEntry},
            {"cmdBuscaProd", inEntry}, {"cunimedida", inEntry},  {"cmdBorrar", outOfEntry}, {"cmdRevertir", notInNew},
            {"cmdSalir", notInNew},    {"cmdProcesar", notInNew}};
}

// The comparison is exact, case included, so names such as Chkeditpr and cmdbuscar must be spelt
// as the form spells them.
bool among(const QString& control, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return control == QLatin1String(name); });
}

} // namespace

// Anything missing here throws, so no object exists without an entry type and a row of accounting
// parameters.
AdjustmentEntry::AdjustmentEntry(Session& session, AdjustmentServices services)
    : session_(session), services_(std::move(services)),
      lines_([](const AdjustmentEntryLine& line) { return line.line.cnumproduc; },
             "El producto ya ha sido añadido. Solo debe modificar la cantidad.", lineRules()) {
    setDirection(StockDirection::Entry);
    const std::optional<Row> parameters =
        session_.db.row(dialect::firstRows("select ctipasireq from inparametr order by ctipasireq"));
    refuseIf(!parameters, "No se han definido los parametro de inventarios");
    refuseIf(parameters->text("ctipasireq").isEmpty(), {noEntryType, Icon::Warning, "Mensaje delsistema"});
    // This replaces the type that setDirection may have taken from the direction's own column; in
    // supervised installations nuevo() takes that one again when a header starts.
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

// Answers are computed on each call, so a change of state needs no refresh here. A name that no
// branch knows falls through to true, so a misspelt control comes out enabled.
bool AdjustmentEntry::enabled(const QString& control) const {
    const bool idle = state_ == HeaderState::Idle, header = state_ == HeaderState::Header,
               lines = state_ == HeaderState::Lines;
    const bool editing = lines_.editing();
    const bool exit = header_.direction == StockDirection::Exit;
    // The same button starts a header in Idle and accepts it in Header, so only the Lines state
    // closes it.
    if (control == "cmdNuevo")
        return !lines && rights_.nuevo;
    if (control == "cmdRevertir")
        return !idle && lines_.allows(control);
    // A header under way closes the exit: the user reverts it or goes on to the lines first.
    if (control == "cmdSalir")
        return !header && lines_.allows(control);
    if (control == "cmdbuscar")
        return idle && rights_.consultar;
    if (control == "cmdimprim")
        return idle && rights_.imprimir;
    if (control == "cmdNuevoItem")
        return lines;
    // While a line is being edited, neither the right nor a selection counts; both are needed only
    // to begin modifying one.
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
    // With stock coming in, the cost is open whenever a line is. With stock going out, it also
    // takes an installation with debit notes and the Chkeditpr tick: a new exit line without the
    // tick keeps its cost closed.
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
    // A supplier goes with stock leaving only, so a change to Entry drops the tick and the
    // supplier together.
    if (direction == StockDirection::Entry) {
        header_.chkProveedor = false;
        header_.ccodprovee.clear();
        header_.ccompania.clear();
    }
    loadMovementTypes(direction);
    // followDirectionEntryType reads the direction from the header, so it has to be stored there
    // before this call.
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
    // Rows come by description and then by code, so the type proposed first stays the same even
    // when two descriptions are equal.
    header_.ccodmovinv = types_.front().text("ccodmovinv");
}

void AdjustmentEntry::followDirectionEntryType() {
    // A column name cannot be a bound parameter, so it is joined to the text, from these two fixed
    // names and never from input. The alias lets one read serve both.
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

// Asks the database each time; an empty type is answered without a query. nuevo() calls it again
// instead of relying on the flag kept in the header.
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

// Brings the header into line with its movement type, overwriting the account and the description.
// Callers with their own values for these fields must set them afterwards, as load() does.
void AdjustmentEntry::movementTypeChosen() {
    header_.asksCreditNote = asksCreditNote(header_.ccodmovinv);
    if (!header_.asksCreditNote)
        header_.cnumnoncre.clear();
    refreshStock();
    const Row* type = types_.find("ccodmovinv", header_.ccodmovinv);
    // types_ holds the types of one direction, so a code from outside that list leaves the account
    // empty.
    header_.ccuentacon = type ? type->text("ccuentacon") : QString();
    accountEnabled_ = true;
    header_.cdescripci = accountDescription(header_.ccuentacon);
}

// An empty result means that the account is not accepted: enterAccount and nuevo() both use it as
// their test.
QString AdjustmentEntry::accountDescription(const QString& account) {
    return ChartOfAccounts(session_, ChartOfAccounts::OlderSuite::TakesAnyAccount).busca_cuenta(account);
}

void AdjustmentEntry::enterWarehouse(const QString& typed) {
    // Blank text stays empty instead of being padded into a code, which clears the warehouse
    // without a query; 12 is looked up as 0012.
    header_.ccodbodega = typed.trimmed().isEmpty() ? QString() : zeroPadded(typed, 4);
    // Cleared before the lookup, so that an unknown code never leaves the previous warehouse's
    // name on view.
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

// Takes the pair as given, with no padding or lookup, so the caller must pass a code as the table
// holds it.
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

// Shares its field with the account's description: choosing a movement type or an account
// afterwards replaces the text.
void AdjustmentEntry::enterObservation(const QString& text) {
    header_.cdescripci = text.toUpper();
}

void AdjustmentEntry::enterCreditNote(const QString& number) {
    header_.cnumnoncre = number.trimmed();
    if (header_.cnumnoncre.isEmpty() || !session_.startsAs(supervisedAdjustments))
        return;
    // Unique within a movement type: the same number may stand under another type.
    const bool taken = session_.db.orSay(noDatabase)
                           .row("select 1 as taken from inmovinven where cnumeroncr = :number and ccodmovinv = :type",
                                {{"number", header_.cnumnoncre}, {"type", header_.ccodmovinv}})
                           .has_value();
    if (taken) {
        // The message needs the number after the field has been emptied, hence the copy.
        const QString number_ = header_.cnumnoncre;
        header_.cnumnoncre.clear();
        session_.user.tell("Ya existe el número '" + number_ + "' asignado a este movimiento");
    }
}

void AdjustmentEntry::enterConsecutive(const QString& consecutive) {
    // Capitals make ab1 and AB1 the same consecutive for the search below.
    header_.cconseajus = consecutive.trimmed().toUpper();
    if (header_.cconseajus.isEmpty() || !session_.startsAs(supervisedAdjustments))
        return;
    const bool taken =
        session_.db.orSay({"Se presentó inconsistencia al validar consecutivo interno.", Icon::Warning, "Mensaje ..."})
            .row("select 1 as taken from inmovinven where cconseajus = :consecutive",
                 {{"consecutive", header_.cconseajus}})
            .has_value();
    if (taken) {
        // Emptied before the throw, so that nuevo() cannot later accept the repeated consecutive.
        header_.cconseajus.clear();
        throw Refusal("Este consecutivo interno ya fue registrado anteriormente", Icon::Warning, "Mensaje ...")
            .at("cconseajus");
    }
}

// Unticking keeps the supplier's code; procesar and printRequest look at the tick before they use
// it.
void AdjustmentEntry::tickSupplierNote(bool ticked) {
    header_.chkProveedor = ticked;
}

void AdjustmentEntry::enterSupplier(const QString& typed) {
    header_.ccodprovee = typed.trimmed().isEmpty() ? QString() : zeroPadded(typed, 4);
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

// Leaves the direction, the supplier with its tick, and Chkeditpr alone; callers that want those
// reset do it themselves. The movement type goes, so each new header needs one chosen.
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
    // Permission comes before the checks of the header, and failing it reverts everything. A
    // failed check keeps the header for correction, but the next attempt asks for permission
    // again.
    if (session_.startsAs(supervisedAdjustments))
        requireSupervisorPermission();
    refuseIf(header_.ccodbodega.isEmpty(), "Debe seleccionar la bodega de origen", "ccodbodega1");
    // Looked up again because choosing a movement type copies its account into the header without
    // testing it.
    refuseIf(accountDescription(header_.ccuentacon).isEmpty(), "La cuenta contable del movimiento es incorrecta",
             "ccuentacon");
    refuseIf(header_.ccodmovinv.isEmpty(), "Debe seleccionar el tipo de movimiento", "ccodmovinv");
    refuseIf(session_.startsAs(supervisedAdjustments) && header_.cconseajus.isEmpty(),
             "No se puede procesar movimiento, debe registar consecutivo interno", "cconseajus");
    refuseIf(asksCreditNote(header_.ccodmovinv) && header_.cnumnoncre.isEmpty(),
             "Debe digitar en número de NC del movimiento", "cnumnoncre");
    state_ = HeaderState::Lines;
}

// Three gates in turn: the user's consent, the list of permitted users and the supervisor's
// validation. Each reverts before it throws, so the header typed so far is lost.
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
    // A service that was not supplied counts as a refusal, not as a pass.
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

// Processing, loading and printing.

bool AdjustmentEntry::procesar() {
    // The empty message makes this a silent refusal.
    refuseIf(!enabled("cmdProcesar"), Message());
    if (!session_.user.confirm("Realmente desea realizar el movimiento de ajuste ? ", caption))
        return false;
    AdjustmentRequest request{.ccodbodega = header_.ccodbodega,
                              .direction = header_.direction,
                              .ccodmovinv = header_.ccodmovinv,
                              .ccuentacon = header_.ccuentacon,
                              .cdescripci = header_.cdescripci,
                              .cnumnoncre = header_.cnumnoncre,
                              .cconseajus = header_.cconseajus,
                              .ctipasient = postingType_,
                              .right = PostingRight{formName, RightKind::Process, ownOrGroupRowOnly,
                                                    Message("No posee derechos para usar esta opción.")}};
    for (const AdjustmentEntryLine& line : lines_.lines())
        request.lines.push_back(line.line);
    // The debit note takes all three: an installation that uses them, the tick and stock going
    // out. Otherwise the request names no supplier.
    if (session_.fnc_eselcliente(adjustmentDebitNotes) && header_.chkProveedor &&
        header_.direction == StockDirection::Exit)
        request.debitNoteSupplier = header_.ccodprovee;
    // If posting throws, nothing below runs: header, lines and state stay as they were and the
    // user can correct them.
    const PostedAdjustment posted = services_.post(session_, request);
    // Stored before printing, because printRequest reads it and imprimir() needs it to print the
    // entry again.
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
    // clearHeader does not touch this tick, so it is dropped here lest the next exit open with
    // editable costs.
    header_.Chkeditpr = false;
    session_.user.tell({"Movimiento procesado satisfactoriamente", Icon::None});
    return true;
}

// Reads the live header and lines, so it must be called before they are cleared.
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

// Unlike in procesar(), a refusal by the print reaches the caller, and the header then keeps its
// values.
void AdjustmentEntry::imprimir() {
    refuseIf(!enabled("cmdimprim"), Message());
    requirePostingRight(session_, printRight(formName, caption, ownOrGroupRowOnly));
    services_.print(session_, printRequest());
    afterPrint();
}

void AdjustmentEntry::load(const EntryKey& entry) {
    refuseIf(!enabled("cmdbuscar"), Message());
    // Read whole before anything is replaced, so a failure here leaves the screen as it was.
    LoadedAdjustment loaded = loadAdjustment(session_, entry);
    lines_.replace(std::move(loaded.lines));
    clearLine();
    // Comes before the movement type is chosen, since it loads the list in which that type's
    // account is found.
    if (loaded.directionKnown)
        setDirection(loaded.direction);
    entry_ = loaded.entry;
    header_.ccodbodega = loaded.ccodbodega;
    header_.cdesbodega = loaded.cdesbodega;
    chooseMovementType(loaded.ccodmovinv);
    // Set after chooseMovementType, which empties the number when the type does not ask for one.
    header_.cnumnoncre = loaded.cnumnoncre;
    // A recorded number stays visible even if its type asks for none, because shown() goes by this
    // flag.
    header_.asksCreditNote = header_.asksCreditNote || !loaded.cnumnoncre.isEmpty();
    // Choosing the type has just opened the account, so closing it has to come after.
    accountEnabled_ = false;
    header_.cdescripci = loaded.cdescripci;
    header_.cconseajus = loaded.cconseajus;
    total_ = 0;
    reportTypeEnabled_ = true;
    reportType_ = 1;
}

} // namespace nivar
