/*
 * Holds the state behind a requisition form: a header, a panel for the line under entry, the list
 * of lines and the option lists that feed them. Picking a centre reloads the concepts, and picking
 * a concept reloads the accounts. Entering a product, unit or quantity costs the panel again, and
 * salvarLinea turns the panel into a line. One call of nuevo opens an entry and the next one saves
 * it, while a stored request goes through cargarSolicitud and procesar. The flags for adding,
 * request shown and process button, together with the rights, decide what enabled and shown
 * answer.
 */
#include "inventory/requisition_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/report_query.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"
#include "inventory/requisition_lists.h"
#include "stock/costing.h"

namespace nivar {

/// Installations whose process button the rights never enable.
NIVAR_QUIRK(requisitionProcessNotByRights, "E014");
/// Installations whose process button keeps its state through the rights.
NIVAR_QUIRK(requisitionProcessKeptByRights, "0143");
/// Installations whose process button follows a save and a revert.
NIVAR_QUIRK(requisitionProcessAfterSave, "0032");
/// Installations whose process button hides while a requisition or a line is under entry.
NIVAR_QUIRK(requisitionProcessHides, "0336");
/// Installations whose process button a save enables.
NIVAR_QUIRK(requisitionProcessEnabledBySave, "0032", "0143");
/// Installations that import requisition lines from a workbook.
NIVAR_QUIRK(requisitionImports, "0294", "0180", "0053", "0082");
/// Installations whose requisitions take a note on each line.
NIVAR_QUIRK(requisitionNotes, "0004");
/// Installations whose product codes take any character.
NIVAR_QUIRK(requisitionFreeProductCodes, "0306");
/// Installations where only active products go on a line.
NIVAR_QUIRK(requisitionActiveProductsOnly, "E017");
/// Installations whose centres may be the user's own.
NIVAR_QUIRK(requisitionCentresByUser, "0044");
/// Installations where a changed imported line may give its expense to every line.
NIVAR_QUIRK(requisitionConceptToAll, "0294");

namespace {

// The rights behind the buttons, the saving, the processing and the printing are all looked up
// under this one name.
const QString formName = "infprequis";
const QString caption = "Requisiciones";
constexpr auto numberingRoutine = "Usp_Sel_Inventario_GetConsRequisic_Filter";

// An empty table gives an empty string, so taking a default from a list without rows clears the
// field instead of reading a missing row.
QString firstValue(const Table& table, const QString& column) {
    return table.empty() ? QString() : table.front().text(column);
}

} // namespace

// A refusal thrown in here means that no form comes into being: incomplete inventory parameters,
// both cost centre options switched on, or an empty list whose source demands rows. The key given
// to the line list is the product code without the warehouse, so one product drawn from two
// warehouses counts as repeated.
RequisitionEntry::RequisitionEntry(Session& session, RequisitionServices services)
    : session_(session), services_(std::move(services)),
      lines_([](const RequisitionLine& line) { return line.cnumproduc; },
             Message("El producto seleccionado ya fue incluido en la requisición", Icon::Warning),
             {{"ccodbodega", {false, true, false}},
              {"cnumproduc", {false, true, false}},
              {"cmdBuscaProd", {false, true, true}},
              {"cunimedid1", {false, true, true}},
              {"ncantidad", {false, true, true}},
              {"cconcgasto", {false, true, true}},
              {"ccuentadis", {false, true, true}}}) {
    Catalogue& catalogue = session_.catalogue;
    // Three conditions must hold together: the installation, the column in cocentxusu and the
    // stored procedure. The flag stays off if one of them is missing.
    parameters_.centrosCosto = session_.fnc_eselcliente(requisitionCentresByUser) &&
                               catalogue.fnc_existecampotabla("cocentxusu", "ccodcentro") &&
                               catalogue.fnc_existeusp(centresByUser);
    // The presence of the numbering procedure in the database is itself the switch. It changes how
    // a request is reverted, searched and processed further down.
    parameters_.cvalidareq = catalogue.fnc_existeusp(numberingRoutine);
    processShown_ = true;
    readRights();
    cargar_parametros();
    // The count serves as a flag: above zero, a line takes the account picked in the panel; at
    // zero it takes the account that belongs to its concept.
    parameters_.cmodifinv = session_.db.value("select count(*) from codistcdep1 where cmodifinv = 'S'").integer();
    // A valid date with an empty time gives midnight, so the requisition carries the working day
    // without an hour.
    header_.dfecharequ = QDateTime(session_.workDate(), {});
    // Centres are loaded ahead of the warehouses because loadList hands the header's centre to the
    // sources, and a default centre must be in place by then.
    loadList("centres");
    // The centres of the concepts' table come with the first one selected.
    if (parameters_.cmodifinv == 0 && parameters_.cvalutcenc != "N")
        header_.ccodcentro = firstValue(list("centres"), "ccodcentro");
    loadList("units");
    // cargar_parametros has put both values in upper case, so a stored "s" counts as "S" in this
    // comparison.
    refuseIf(parameters_.cvalutcenc == "S" && parameters_.cbodegacos == "S",
             Message("No puede marcar en los Parámetros las opciones Utiliza centro de costos definidos en el "
                     "mantenimiento y Utiliza Bodega por Centro de Costos al mismo tiempo, Favor Verificar",
                     Icon::Information, "Informando..."));
    loadList("warehouses");
    // These three start with their columns but no rows. The concepts and accounts wait for a
    // centre, the exit units for a product.
    lists_["concepts"] = Table({"cdescgasto", "cconcgasto", "ccuentacon"});
    lists_["accounts"] = Table({"cdescripci", "ccodgasto", "ccuentacon"});
    lists_["exitUnits"] = Table({"cnomunidad", "cunimedida"});
}

// The three mandatory values are checked before the first one is stored, so a refusal leaves the
// parameters as they were. They are needed later: the entry type and the requisition movement for
// saving, the entry type and the voiding movement for anular.
void RequisitionEntry::cargar_parametros() {
    const std::optional<Row> row =
        session_.db.row(dialect::firstRows("select ctipasireq, cmovirequi, cmovimanul, cidrequisi, cvalutcenc, "
                                           "cbodegacos, cusaconsec from inparametr"));
    // The missing row has to be ruled out first, since the checks and assignments below
    // dereference it.
    refuseIf(!row || row->text("ctipasireq").isEmpty(),
             Message("No se han definido los parametros de inventarios", Icon::Warning));
    refuseIf(row->text("cmovimanul").isEmpty(),
             Message("No se ha definido el tipo de movimiento para anulacion de requisiciones", Icon::Warning));
    refuseIf(row->text("cmovirequi").isEmpty(),
             Message("No se ha definido el tipo de movimiento para requisiciones", Icon::Warning));
    parameters_.ctipasient = row->text("ctipasireq");
    parameters_.cmovirequi = row->text("cmovirequi");
    parameters_.cmovimanul = row->text("cmovimanul");
    parameters_.cidrequisi = row->text("cidrequisi");
    parameters_.cvalutcenc = row->text("cvalutcenc").toUpper();
    parameters_.cbodegacos = row->text("cbodegacos").toUpper();
    parameters_.cusaconsec = same(row->text("cusaconsec"), "S");
}

// Takes the first source that has this name and applies to the parameters, so the order of
// requisitionListSources decides between two that both apply. The list is already replaced when an
// empty result is refused, so after such a refusal it is empty rather than holding its earlier
// rows.
void RequisitionEntry::loadList(const QString& name) {
    // Sources see the centre and the concept as they stand at the call. Callers therefore set the
    // new code first and load afterwards, as pickCentre and pickConcept do.
    const Values selected{{"ccodcentro", header_.ccodcentro}, {"cconcgasto", panel_.cconcgasto}};
    for (const ListSource& source : requisitionListSources(session_)) {
        if (source.list != name || !source.applies(parameters_))
            continue;
        lists_[name] = session_.db.query(source.rows(parameters_, selected));
        if (lists_[name].empty() && !source.whenEmpty.isEmpty())
            throw Refusal(Message(source.whenEmpty, Icon::Warning));
        return;
    }
    // Parameters that no source takes fill nothing.
    lists_[name] = Table();
}

// Runs the whole chain below a centre: its concepts, the first concept, that concept's accounts
// and the first account. It also puts the centre's consecutive in the header, padded to 15 digits,
// so 42 becomes thirteen zeros and 42. If the centre has no row, the consecutive already in the
// header stays.
void RequisitionEntry::cargar_gastos() {
    loadList("concepts");
    panel_.cconcgasto = firstValue(list("concepts"), "cconcgasto");
    cargar_cuentas_gastos();
    if (const std::optional<Row> centre = session_.db.row(
            "select cconsecuti from cocentcost where ccodcentro = :centre", {{"centre", header_.ccodcentro}}))
        header_.cconsecuti = zeroPadded(centre->number("cconsecuti").toInteger(), 15);
}

void RequisitionEntry::cargar_cuentas_gastos() {
    loadList("accounts");
    panel_.ccuentadis = firstValue(list("accounts"), "ccuentacon");
}

// Offers the product's own unit and the units that inconvunid pairs with it. The exit unit then
// starts as the product's own, which means a conversion factor of 1 until the user picks another.
void RequisitionEntry::cargar_unidades(const QString& unit) {
    lists_["exitUnits"] = session_.db.query(
        "select cnomunidad, cunimedida from inunidades where cunimedida = :unit or cunimedida in (select cunimedid1 "
        "from inconvunid where cunimedida = :same) order by cnomunidad",
        {{"unit", unit}, {"same", unit}});
    refuseIf(list("exitUnits").empty(), Message("No existen unidades de medidas definidas", Icon::Warning));
    panel_.cunimedid1 = unit;
}

// Tells how many exit units make one product unit, and callers divide by it: with 12 pieces to a
// box, 24 pieces become 24 / 12 = 2 boxes. Null, zero and negative factors count as 1, so the
// divisor stays above zero. A database error is told to the user and also gives 1.
Decimal RequisitionEntry::getconvunid(const QString& exitUnit, const QString& productUnit) {
    try {
        const Value factor =
            session_.db.value("select nconversio from inconvunid where cunimedida = :product and cunimedid1 = :exit",
                              {{"product", productUnit}, {"exit", exitUnit}});
        return factor.isNull() || factor.number() <= 0 ? Decimal(1) : factor.number();
    } catch (DbError& error) {
        session_.user.tell({toldFailure(session_, error), Icon::Stop});
        return 1;
    }
}

void RequisitionEntry::readRights() {
    rights_ = derechos(session_, formName, ownOrGroupRowOnly);
}

// Answers from the present state and changes nothing, so it can be asked again after each action.
// A name without a branch of its own falls through to the rules given to the line list in the
// constructor.
bool RequisitionEntry::enabled(const QString& control) const {
    const bool editing = lines_.editing();
    const bool browsing = !adding_;
    // One button opens and saves. While adding it means save, so the right to create is not asked
    // for here; nuevo sends the Insert right along with the request instead.
    if (control == "cmdNuevo")
        return !editing && !requestShown_ && (adding_ || rights_.nuevo);
    // With a request on show and the numbering procedure present, reverting waits until
    // cargarSolicitud has brought in lines and set cbuscasoli_. Without the procedure it is
    // available at once.
    if (control == "cmdRevertir")
        return !editing && (requestShown_ ? !parameters_.cvalidareq || cbuscasoli_ : adding_);
    if (control == "cmdbuscar")
        return browsing && !requestShown_ && rights_.consultar;
    if (control == "cmdImprimir")
        return browsing && !requestShown_ && rights_.imprimir;
    if (control == "cmdAnula")
        return browsing && !requestShown_;
    if (control == "cmdSalir")
        return browsing;
    if (control == "cmdNuevoItem")
        return adding_;
    // While a line is under editing the button stays on even if no line is selected; otherwise it
    // needs a selection.
    if (control == "cmdModificar")
        return adding_ && !requestShown_ && rights_.modificar && (editing || lines_.selected());
    if (control == "cmdBorrar")
        return adding_ && !editing && !requestShown_ && rights_.borrar && lines_.selected();
    if (control == "cmdimportar")
        return adding_ && !editing;
    if (control == "ccodcentro" || control == "cnomretira" || control == "cnotarequi")
        return adding_ && !editing;
    if (control == "cmdid")
        return adding_;
    if (control == "grddetalles")
        return !editing;
    if (control == "cmd_nota")
        return editing;
    if (control == "cmdprosol")
        return true;
    // processEnabled_ is the first gate, so a state that switches it off outranks the rights.
    // Behind it, one group of installations gets the button without a look at the rights, another
    // needs a row of rights to exist, and the rest need the processing right itself.
    if (control == "Botonprocesa1") {
        if (!processEnabled_)
            return false;
        if (session_.fnc_eselcliente(requisitionProcessNotByRights))
            return true;
        // Without a row of rights the button is off here too, as at every installation.
        if (session_.fnc_eselcliente(requisitionProcessKeptByRights))
            return rights_.row;
        return rights_.procesar;
    }
    if (control == "ccuentadis")
        return lines_.allows(control) && parameters_.cmodifinv > 0;
    return lines_.allows(control);
}

// The two number fields exclude each other through cusaconsec. A control that is not named here is
// shown.
bool RequisitionEntry::shown(const QString& control) const {
    if (control == "nconsrequi")
        return !parameters_.cusaconsec;
    if (control == "txtcconsecuti")
        return parameters_.cusaconsec;
    if (control == "cmd_nota")
        return session_.fnc_eselcliente(requisitionNotes);
    if (control == "cmdimportar")
        return session_.fnc_eselcliente(requisitionImports);
    if (control == "Botonprocesa1")
        return processShown_;
    return true;
}

bool RequisitionEntry::freeProductCodes() const {
    return session_.fnc_eselcliente(requisitionFreeProductCodes);
}

// Members not named in the initialiser go back to their defaults, the status and the numbers
// included. The warehouse is cleared here as well because limpia_detalle deliberately carries it
// over.
void RequisitionEntry::limpia_encabezado() {
    header_ = {.dfecharequ = QDateTime(session_.workDate(), {})};
    panel_.ccodbodega.clear();
}

// Keeps the warehouse, concept and account, so the next line starts with those of the line before.
// Product, units, quantity and prices go back to their defaults.
void RequisitionEntry::limpia_detalle() {
    const QString warehouse = panel_.ccodbodega, expense = panel_.cconcgasto, account = panel_.ccuentadis;
    panel_ = {.ccodbodega = warehouse, .cconcgasto = expense, .ccuentadis = account};
}

// Switching on fills the defaults: the first centre with its concept, account and consecutive,
// then the first warehouse of the list already loaded. Switching off changes the flag and nothing
// else.
void RequisitionEntry::setAdding(bool adding) {
    adding_ = adding;
    if (!adding)
        return;
    pickCentre(firstValue(list("centres"), "ccodcentro"), false);
    panel_.ccodbodega = firstValue(list("warehouses"), "ccodbodega");
}

// Works in two steps on adding_: the first call prepares an empty entry, the next one saves it. If
// completing the lines or saving throws, adding_ is still true, so the entry stays open with what
// the user typed.
bool RequisitionEntry::nuevo() {
    cbuscasoli_ = false;
    if (!adding_) {
        limpia_encabezado();
        // This number is for display while typing. After saving, the number in the posted result
        // replaces it. It has to come after limpia_encabezado, which would wipe it.
        header_.nconsrequi = peekNumber(session_.db, {"inparametr", "nconsrequi"}).value_or(0);
        lines_.clear();
        limpia_detalle();
        if (session_.fnc_eselcliente(requisitionProcessAfterSave))
            processEnabled_ = false;
        if (session_.fnc_eselcliente(requisitionProcessHides))
            processShown_ = false;
        setAdding(true);
        return true;
    }
    // request() goes first because it reads the account's description from the accounts list,
    // which linesToSave may reload for other concepts. The lines it copies are then exchanged for
    // the completed ones.
    RequisitionRequest toSave = request();
    toSave.lines = linesToSave();
    toSave.right = PostingRight{formName, RightKind::Insert, ownOrGroupRowOnly};
    const PostedRequisition posted = saveRequisition(session_, toSave);
    // Has to be off before showStored runs: selectLine shows the header's stored descriptions when
    // no entry is open. For the same reason keepStoredDescriptions comes ahead of showStored.
    adding_ = false;
    header_.ccodigousu = session_.vpbc_codusuario;
    header_.cnomusuari = session_.vpbc_nomusuario;
    keepStoredDescriptions(toSave);
    showStored(toSave.lines, posted);
    header_.nconsrequi = posted.nconsrequi;
    if (!posted.cconsecuti.isEmpty())
        header_.cconsecuti = posted.cconsecuti;
    header_.entry = posted.entry;
    header_.cstatusreq = "N";
    lastEntry_ = posted.entry;
    session_.user.tell({"Requisición almacenada satisfactoriamente", Icon::Information});
    if (session_.fnc_eselcliente(requisitionProcessEnabledBySave))
        processEnabled_ = true;
    if (session_.fnc_eselcliente(requisitionProcessHides))
        processShown_ = true;
    return true;
}

// Both columns must exist. A table with just one of them counts as having none, because the query
// in cargar names the two together.
bool RequisitionEntry::keepsDescriptions() const {
    Catalogue& catalogue = session_.catalogue;
    return catalogue.fnc_existecampotabla("inrequisic", "cdescripci") &&
           catalogue.fnc_existecampotabla("inrequisic", "cdescgasto");
}

// Where the table has no such columns the header gets empty texts, and selectLine then leaves the
// account and concept lists alone.
void RequisitionEntry::keepStoredDescriptions(const RequisitionRequest& saved) {
    header_.cdescripci = keepsDescriptions() ? saved.cdescripci : QString();
    header_.cdescgasto = keepsDescriptions() ? saved.cdescgasto : QString();
}

// Stock figures are matched to lines by position, up to the shorter of the two sequences, so the
// order of the lines must not change between posting and this call. A line beyond the figures
// keeps the stock it had.
void RequisitionEntry::showStored(std::vector<RequisitionLine> lines, const PostedRequisition& posted) {
    for (qsizetype index = 0; index < std::ssize(lines) && index < std::ssize(posted.nexistdesp); ++index)
        lines[index].nexistenci = posted.nexistdesp[index];
    lines_.replace(std::move(lines));
    if (lines_.selected())
        selectLine(*lines_.selected());
}

// Descriptions are found in the lists by code, and a code that is not listed gives an empty text.
// The concept and account come from the panel, since the header holds one of each for the whole
// requisition.
RequisitionRequest RequisitionEntry::request() const {
    const Row* centre = list("centres").find("ccodcentro", header_.ccodcentro);
    const Row* expense = list("concepts").find("cconcgasto", panel_.cconcgasto);
    const Row* account = list("accounts").find("ccuentacon", panel_.ccuentadis);
    return {.dfecharequ = header_.dfecharequ,
            .ccodcentro = header_.ccodcentro,
            .cdescentro = centre ? centre->text("cdescentro") : QString(),
            .cnotarequi = header_.cnotarequi,
            .cnomretira = header_.cnomretira,
            .ctipasient = parameters_.ctipasient,
            .cmovirequi = parameters_.cmovirequi,
            .centreConsecutive = parameters_.cusaconsec,
            .cdescripci = account ? account->text("cdescripci") : QString(),
            .cdescgasto = expense ? expense->text("cdescgasto") : QString(),
            .lines = lines_.lines()};
}

// Toggles between the two modes: from an open entry it goes to an empty form, and from browsing it
// goes to a new entry with its defaults. Callers that need a certain end state must set adding_ to
// the opposite first.
void RequisitionEntry::revertir() {
    lines_.clear();
    limpia_detalle();
    limpia_encabezado();
    requestShown_ = false;
    cbuscasoli_ = false;
    // The flag flips after the clearing, so the defaults that setAdding fills in are not wiped
    // again.
    adding_ = !adding_;
    if (adding_)
        setAdding(true);
    readRights();
    if (session_.fnc_eselcliente(requisitionProcessAfterSave))
        processEnabled_ = true;
    if (session_.fnc_eselcliente(requisitionProcessHides))
        processShown_ = true;
    if (parameters_.cvalidareq && adding_ && header_.nconsrequi == 0)
        header_.nconsrequi = peekNumber(session_.db, {"inparametr", "nconsrequi"}).value_or(0);
}

// The code is stored before cargar_gastos because the lists are queried for the header's centre.
// Warehouses are queried again just for a choice by the user; setAdding passes false and picks the
// warehouse itself.
void RequisitionEntry::pickCentre(const QString& code, bool byUser) {
    header_.ccodcentro = code;
    cargar_gastos();
    if (byUser) {
        loadList("warehouses");
        panel_.ccodbodega = firstValue(list("warehouses"), "ccodbodega");
    }
}

// Line breaks turn into spaces and quotes go before the text is cut, so removed characters do not
// use up the limit: 503 characters with four quotes leave 499, and nothing is cut. A carriage
// return with a line feed leaves two spaces.
void RequisitionEntry::enterNotes(const QString& text) {
    header_.cnotarequi = withoutCharacters(QString(text).replace('\n', ' ').replace('\r', ' '), "'\"").left(500);
}

// Trimming comes before the cut, so blanks around the name do not count towards the 150
// characters.
void RequisitionEntry::enterPerson(const QString& name) {
    header_.cnomretira = name.trimmed().toUpper().left(150);
}

// The setting cidrequisi chooses who may collect the goods: "U" offers system users, leaving out
// groups, and other values offer employees.
Lookup RequisitionEntry::personLookup() const {
    if (same(parameters_.cidrequisi, "U"))
        return {.title = "Buscar Usuarios",
                .source = "geadminusu",
                .columns = {{"ccodigousu", "ID Usuario", 120}, {"cnomusuari", "Nombre del Usuario", 350}},
                .filter = "cesungrupo = 'N'"};
    return {.title = "Buscar Empleado",
            .source = "rhempleado",
            .columns = {{"ccodperson", "ID Empleado", 120}, {"cnombre", "Nombre del Empleado", 350}}};
}

/// A requisition or a line started, modified or removed: some installations then leave the process button.
void RequisitionEntry::lineTouched() {
    if (session_.fnc_eselcliente(requisitionProcessAfterSave))
        processEnabled_ = false;
    if (session_.fnc_eselcliente(requisitionProcessHides))
        processShown_ = false;
}

void RequisitionEntry::nuevoItem() {
    header_.cstatusreq = "N";
    lines_.startNew();
    limpia_detalle();
    lineTouched();
}

// Requires a selected line, because the selection is dereferenced. The list is in editing mode by
// the time selectLine runs, so that call fills the panel without moving the selection.
void RequisitionEntry::modificar() {
    lines_.startModify();
    selectLine(*lines_.selected());
    lineTouched();
}

// Refills the panel from the line as stored, which drops whatever was typed. With no line selected
// the panel keeps its content.
void RequisitionEntry::cancelLine() {
    lines_.cancel();
    if (lines_.selected())
        selectLine(*lines_.selected());
}

// During editing the row passed in is ignored and the line already selected is shown, so a click
// elsewhere cannot move the edit to another line.
void RequisitionEntry::selectLine(qsizetype row) {
    if (!lines_.editing())
        lines_.select(row);
    const RequisitionLine* line = lines_.selectedLine();
    if (!line)
        return;
    // The exit unit is set to the product's unit because salvarLinea stores quantities already
    // converted: 24 pieces at 12 to a box were saved as 2 and come back as 2 boxes.
    panel_ = {.ccodbodega = line->ccodbodega,
              .cnumproduc = line->cnumproduc,
              .cdescprodu = line->cnomproduc,
              .cunimedida = line->cunimedida,
              .cunimedid1 = line->cunimedida,
              .nexistenci = line->nexistenci,
              .ncantidad = line->ncantidad,
              .npreciouni = line->npreciouni,
              .npreciotot = line->npreciotot,
              .cconcgasto = line->cconcgasto,
              .ccuentadis = line->ccuentacon};
    // A saved requisition shows the account, and under the distribution by department the concept, that its header
    // keeps.
    if (!adding_ && !header_.cdescripci.isEmpty()) {
        // The single row takes the place of the concept's options until the accounts are loaded
        // again.
        lists_["accounts"] = Table({"cdescripci", "ccodgasto", "ccuentacon"});
        lists_["accounts"].add({header_.cdescripci, line->cconcgasto, line->ccuentacon});
    }
    if (!adding_ && parameters_.cmodifinv > 0 && !header_.cdescgasto.isEmpty()) {
        lists_["concepts"] = Table({"cdescgasto", "cconcgasto", "ccuentacon"});
        lists_["concepts"].add({header_.cdescgasto, line->cconcgasto, line->ccuentacon});
    }
    lists_["exitUnits"] = Table({"cnomunidad", "cunimedida"});
    lists_["exitUnits"].add({line->cnomunidad, line->cunimedida});
    // The panel shows the product's present cost for one unit, and the line's quantity at that cost.
    const Decimal quantity = panel_.ncantidad;
    // costLine reads its quantity from the panel, so 1 is put there for the call and the real
    // quantity is restored on either path below. For a line of 3 with a present cost of 2.50, the
    // panel shows 2.50 and 3 x 2.50 = 7.50. The stored line is not touched.
    panel_.ncantidad = 1;
    try {
        costLine();
        panel_.ncantidad = quantity;
        panel_.npreciotot = (quantity * panel_.npreciouni).rounded(2);
    } catch (const Refusal&) {
        // costLine sets the prices to zero before it refuses, so the line's saved prices are put
        // back and the line can still be viewed.
        panel_.ncantidad = quantity;
        panel_.npreciouni = line->npreciouni;
        panel_.npreciotot = line->npreciotot;
    }
}

void RequisitionEntry::pickWarehouse(const QString& code) {
    panel_.ccodbodega = code;
}

// Pads the code to 15 characters, so "123" is searched as twelve zeros and 123. Then it checks the
// product, loads its units, checks the stock while an entry is open, and ends by costing a
// quantity of 1. Blank input changes nothing.
void RequisitionEntry::enterProduct(const QString& typed) {
    if (typed.trimmed().isEmpty())
        return;
    const QString code = zeroPadded(typed.trimmed(), 15);
    panel_.cnumproduc = code;
    // Ends by throwing, so the statements after a call to it can rely on the product or the stock
    // row being present. The code is cleared too, which makes salvarLinea refuse a panel left in
    // this state.
    const auto refuse = [this](const QString& text) {
        panel_.cnumproduc.clear();
        panel_.cdescprodu.clear();
        panel_.npreciouni = 0;
        throw Refusal(Message(text, Icon::Warning));
    };
    std::optional<Row> product;
    try {
        Sql select("select cnomproduc, npreciouni, cunimedida, ctipvaluac from inproducto where cnumproduc = :code",
                   {{"code", code}});
        if (session_.fnc_eselcliente(requisitionActiveProductsOnly))
            select += " and cprodinact = 'N'";
        product = session_.db.row(select);
    } catch (DbError&) {
        refuse("No se pudieron obtener los datos del producto");
    }
    if (!product)
        refuse("El producto seleccionado no existe");
    if (product->number("npreciouni").isZero())
        refuse("El producto seleccionado no tiene precio de costo");
    panel_.cdescprodu = product->text("cnomproduc");
    panel_.cunimedida = product->text("cunimedida");
    cargar_unidades(panel_.cunimedida);
    // The stock is read for the warehouse in the panel, so the warehouse has to be chosen before
    // the product.
    if (adding_) {
        std::optional<Row> stock;
        try {
            stock = session_.db.row("select nexistenci from inexistenc where cnumproduc = :code and ccodbodega = "
                                    ":warehouse and clote = ''",
                                    {{"code", code}, {"warehouse", panel_.ccodbodega}});
        } catch (DbError&) {
            refuse("No se pudieron obtener los datos del producto");
        }
        if (!stock)
            refuse("El producto seleccionado no existe en la bodega seleccionada");
        if (stock->number("nexistenci").isZero())
            refuse("No hay existencias del producto seleccionado");
        // This figure is in the product's own unit and becomes the ceiling that enterQuantity and
        // salvarLinea compare with.
        panel_.nexistenci = stock->number("nexistenci");
    }
    enterQuantity(1);
}

// The join lists products that have a stock row in the panel's warehouse, including rows at zero,
// which enterProduct then refuses. The filter on active products mirrors the one there, so the
// search does not offer what the entry would reject.
Lookup RequisitionEntry::productLookup() const {
    Sql filter("e.ccodbodega = :warehouse", {{"warehouse", panel_.ccodbodega}});
    if (session_.fnc_eselcliente(requisitionActiveProductsOnly))
        filter += " and p.cprodinact = 'N'";
    return {.title = "Buscar producto",
            .source = "inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc",
            .columns = {{"p.cnumproduc", "Código del producto", 130},
                        {"p.cnomproduc", "Descripción del producto", 330},
                        {"e.nexistenci", "Existencia", 100}},
            .filter = filter};
}

// The quantity keeps its number and is costed in the new unit. Stock is not compared here;
// salvarLinea does that with the converted quantity.
void RequisitionEntry::pickExitUnit(const QString& unit) {
    panel_.cunimedid1 = unit;
    costLine();
}

// Corrects the input with a message instead of refusing it. Both corrections may apply in turn:
// with 0.5 in stock, an entry of 0 becomes 1 and then 0.5.
void RequisitionEntry::enterQuantity(Decimal quantity) {
    if (quantity <= 0) {
        session_.user.tell({"La cantidad solicitada debe ser mayor a cero", Icon::Warning});
        quantity = 1;
    }
    // The stock is counted in the product's unit, so the comparison makes sense just when the exit
    // unit is the same. For other units the limit is applied in salvarLinea after conversion.
    if (lines_.editing() && panel_.cunimedid1 == panel_.cunimedida && quantity > panel_.nexistenci &&
        !panel_.cunimedida.isEmpty()) {
        session_.user.tell({"La cantidad solicitada debe ser menor o igual a la existencia", Icon::Warning});
        quantity = panel_.nexistenci;
    }
    panel_.ncantidad = quantity;
    costLine();
}

/// The unit cost of the quantity in the product's unit, from the costing service, and the line's total.
void RequisitionEntry::costLine() {
    // Without a product or a positive quantity there is nothing to cost, and the prices stay as
    // they are. The test also keeps the division by the quantity below from meeting zero.
    if (panel_.cnumproduc.isEmpty() || panel_.ncantidad <= 0)
        return;
    const Decimal factor =
        panel_.cunimedid1 == panel_.cunimedida ? Decimal(1) : getconvunid(panel_.cunimedid1, panel_.cunimedida);
    const Decimal quantity = panel_.ncantidad / factor;
    const Decimal cost = getcosto(session_, {.product = panel_.cnumproduc,
                                             .quantity = quantity,
                                             .warehouse = panel_.ccodbodega,
                                             .direction = StockDirection::Exit});
    // A negative cost means that the service has none to give, while zero passes as a real cost.
    // The prices are cleared before the refusal so the panel does not keep those of an earlier
    // product.
    if (cost < 0) {
        panel_.npreciouni = 0;
        panel_.npreciotot = 0;
        throw Refusal(requisitionCostUnknown);
    }
    // The service's cost covers the whole quantity, hence the division. The total is built from
    // the rounded unit cost, so that unit cost times quantity agrees with it: a cost of 10 for 3
    // units gives 3.33 and 9.99, not 10.
    panel_.npreciouni = (cost / quantity).rounded(2);
    panel_.npreciotot = (quantity * panel_.npreciouni).rounded(2);
}

// Completes the imported lines on a copy and passes the others through unchanged. A refusal half
// way leaves the form's own lines as they were; nuevo shows the completed copy once it is saved.
std::vector<RequisitionLine> RequisitionEntry::linesToSave() {
    std::vector<RequisitionLine> lines = lines_.lines();
    // The accounts that each concept offers are listed for the concept in the panel; it is put back afterwards.
    const QString panelConcept = panel_.cconcgasto;
    // Does nothing when the concept never changed, which spares a query. The chosen account needs
    // no restoring, since loading the list does not alter it.
    const auto restore = [&] {
        if (panel_.cconcgasto == panelConcept)
            return;
        panel_.cconcgasto = panelConcept;
        loadList("accounts");
    };
    RequisitionImportLists lists{.warehouses = list("warehouses"), .concepts = list("concepts")};
    if (parameters_.cmodifinv > 0)
        lists.distributedAccounts = [this](const QString& code) -> const Table& {
            // Calls loadList rather than cargar_cuentas_gastos, which would also overwrite the
            // account chosen in the panel. The table handed back is the form's own list, so its
            // rows hold until the next concept is asked for.
            panel_.cconcgasto = code;
            loadList("accounts");
            return list("accounts");
        };
    try {
        for (RequisitionLine& line : lines)
            if (line.imported)
                completeImported(session_, line, lists);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return lines;
}

// The account of the former concept does not survive: the first one of the new concept takes its
// place.
void RequisitionEntry::pickConcept(const QString& code) {
    panel_.cconcgasto = code;
    cargar_cuentas_gastos();
}

void RequisitionEntry::pickAccount(const QString& account) {
    panel_.ccuentadis = account;
}

// Each check runs before the list is touched, so a refusal leaves the line under editing and the
// panel ready to be corrected. The panel is costed once more on the way, because its prices may
// date from an earlier step.
void RequisitionEntry::salvarLinea() {
    refuseIf(panel_.cnumproduc.isEmpty(), Message("Debe incluir el producto", Icon::Warning), "cnumproduc");
    // Checked for new lines alone; a modified line would find its own product in the list.
    if (lines_.mode() == LineMode::New) {
        if (const std::optional<qsizetype> holder = lines_.repeated(panel_.cnumproduc))
            lines_.refuseRepeated(*holder);
    }
    refuseIf(panel_.ccodbodega.isEmpty(), Message("Debe incluir la bodega", Icon::Warning), "ccodbodega");
    refuseIf(panel_.cconcgasto.isEmpty(), Message("Debe incluir el tipo de gasto", Icon::Warning), "cconcgasto");
    refuseIf(panel_.cunimedid1.isEmpty(), Message("Debe incluir la unidad de medida de salida", Icon::Warning),
             "cunimedid1");
    refuseIf(panel_.ncantidad.isZero(), Message("Debe incluir la cantidad de producto a retirar", Icon::Warning),
             "ncantidad");
    const Decimal factor =
        panel_.cunimedid1 == panel_.cunimedida ? Decimal(1) : getconvunid(panel_.cunimedid1, panel_.cunimedida);
    // Stock, limits and the stored line all use this converted quantity: 10 pieces at 12 to a box
    // are saved as 0.8333 boxes, not as 10.
    const Decimal quantity = (panel_.ncantidad / factor).rounded(4);
    refuseIf(!session_.fnc_eselcliente(requisitionsBeyondStock) && quantity > panel_.nexistenci,
             Message("La cantidad excede la existencia.", Icon::Stop), "ncantidad");
    refuseBeyond(quantity, movedQuantity, "La cantidad", "ncantidad");
    costLine();
    // Has to follow costLine, which sets the total being checked.
    refuseBeyond(panel_.npreciotot, lineAmount, "El costo total de la línea", "ncantidad");
    const Row* warehouse = list("warehouses").find("ccodbodega", panel_.ccodbodega);
    const Row* expense = list("concepts").find("cconcgasto", panel_.cconcgasto);
    const Row* unit = list("units").find("cunimedida", panel_.cunimedida);
    // Kept apart from the account in the panel, as the assignment to all lines below uses the
    // concept's own account in either case.
    const QString conceptAccount = expense ? expense->text("ccuentacon") : QString();
    RequisitionLine line{.cdesbodega = warehouse ? warehouse->text("cdesbodega") : QString(),
                         .cnomproduc = panel_.cdescprodu,
                         .cdescgasto = expense ? expense->text("cdescgasto") : QString(),
                         .cnomunidad = unit ? unit->text("cnomunidad") : QString(),
                         .ncantidad = quantity,
                         .npreciouni = panel_.npreciouni,
                         .npreciotot = panel_.npreciotot,
                         .ccodbodega = panel_.ccodbodega,
                         .cnumproduc = panel_.cnumproduc,
                         .cconcgasto = panel_.cconcgasto,
                         .cunimedida = panel_.cunimedida,
                         .ccuentacon = parameters_.cmodifinv > 0 ? panel_.ccuentadis : conceptAccount,
                         .nexistenci = panel_.nexistenci,
                         .ccuentabod = warehouse ? warehouse->text("ccuentacon") : QString()};
    // The mode is read before the save because the question below is asked after it, when the
    // editing may be over.
    const bool modified = lines_.mode() == LineMode::Modify;
    lines_.save(line);
    // The question stands last in the condition, so the user is asked just after an import, for a
    // modified line, at the installations concerned.
    if (modified && pcarga_ && session_.fnc_eselcliente(requisitionConceptToAll) &&
        session_.user.confirm("¿Desea asignar el tipo de gasto a todos los artículos de la requisición?", caption)) {
        std::vector<RequisitionLine> all = lines_.lines();
        for (RequisitionLine& each : all) {
            each.cconcgasto = line.cconcgasto;
            each.cdescgasto = line.cdescgasto;
            each.ccuentacon = conceptAccount;
        }
        // The position is remembered before the lines are replaced, so the user stays on the line
        // just modified.
        const std::optional<qsizetype> selected = lines_.selected();
        lines_.replace(std::move(all));
        lines_.select(selected.value_or(0));
    }
    lineTouched();
}

// Drops the lines that match the selected one in both product and warehouse. The same product from
// another warehouse stays. Without a selection nothing happens.
void RequisitionEntry::borrar() {
    const RequisitionLine* current = lines_.selectedLine();
    if (!current)
        return;
    const QString product = current->cnumproduc, warehouse = current->ccodbodega;
    std::vector<RequisitionLine> kept;
    for (const RequisitionLine& line : lines_.lines()) {
        if (line.cnumproduc != product || line.ccodbodega != warehouse)
            kept.push_back(line);
    }
    lines_.replace(std::move(kept));
    lineTouched();
}

// The note service is optional; without it the button does nothing.
void RequisitionEntry::nota() {
    if (services_.note)
        services_.note(panel_.npreciotot, header_.cnotarequi);
}

// Voided, historical and unselected requisitions are refused before the user is asked. The status
// turns to "A" after voidRequisition returns, so if that throws the header still shows the
// requisition as it was. False means that the user declined.
bool RequisitionEntry::anular() {
    refuseIf(header_.cstatusreq == "A", Message("La requisición ya está Anulada", Icon::Warning));
    refuseIf(header_.cstatusreq == "H",
             Message("La requisición proviene del Histórico, no puede ser Anulada", Icon::Warning));
    refuseIf(header_.nconsrequi == 0, Message("No ha seleccionado la requisición", Icon::Warning));
    if (!session_.user.confirm("Realmente desea anular la requisición"))
        return false;
    const VoidedRequisition voided =
        voidRequisition(session_, header_.nconsrequi, parameters_.ctipasient, parameters_.cmovimanul);
    lastEntry_ = voided.entry;
    header_.cstatusreq = "A";
    session_.user.tell({"Requisición anulada satisfactoriamente", Icon::Information});
    return true;
}

// Requires the printing right at the moment of printing, apart from the state of the button.
// Unlike the note service, the print service is called without a test and must be supplied.
void RequisitionEntry::imprimir() {
    requirePostingRight(session_, printRight(formName, caption, ownOrGroupRowOnly));
    services_.print(session_, header_.nconsrequi, parameters_.cusaconsec);
}

// Returns false for a number that is not found and leaves the form as it was.
bool RequisitionEntry::cargar(qint64 number) {
    const std::optional<LoadedRequisition> loaded = cargar_requisicion(session_, number);
    if (!loaded)
        return false;
    showRequisition(*loaded);
    // The header keeps the descriptions of the account and the concept that its lines were charged under.
    if (keepsDescriptions()) {
        // Looks in the current table and its history twin, since the requisition may be in either.
        // Nulls become empty texts, which selectLine reads as no description to show.
        const Table stored = session_.db.query(overBothPeriods([&](const PeriodTables& in) {
            return Sql("select coalesce(cdescgasto, '') as cdescgasto, coalesce(cdescripci, '') as cdescripci from " +
                           in(HistoryTwins{"inrequisic", "inhrequisi"}) + " where nconsrequi = :number",
                       {{"number", number}});
        }));
        if (!stored.empty()) {
            header_.cdescripci = stored.front().text("cdescripci");
            header_.cdescgasto = stored.front().text("cdescgasto");
        }
        // The line was already shown by showRequisition, but before the descriptions were known,
        // so it is shown again with them.
        if (lines_.selected())
            selectLine(*lines_.selected());
    }
    return true;
}

// The header goes in first because cargar_gastos queries by its centre. That call also writes the
// centre's current consecutive over the header's, so the requisition's own one is put back
// afterwards.
void RequisitionEntry::showRequisition(const LoadedRequisition& loaded) {
    const QString warehouse = panel_.ccodbodega;
    header_ = loaded.header;
    cargar_gastos();
    if (!loaded.header.cconsecuti.isEmpty())
        header_.cconsecuti = loaded.header.cconsecuti;
    lines_.replace(loaded.lines);
    panel_.ccodbodega = warehouse;
    if (lines_.selected())
        selectLine(*lines_.selected());
}

// Marks a request as shown before one is chosen, which turns off the new, search, print and void
// buttons during the search.
void RequisitionEntry::startRequestSearch() {
    cbuscasoli_ = false;
    requestShown_ = true;
}

// Without a number nothing is loaded, but the closing step still runs. With the numbering
// procedure present, the lines decide: if there are none the form is reset, and otherwise
// cbuscasoli_ opens the revert button.
void RequisitionEntry::cargarSolicitud(std::optional<qint64> number) {
    if (number) {
        processEnabled_ = true;
        if (const std::optional<LoadedRequisition> loaded = cargar_solicitud(session_, *number)) {
            showRequisition(*loaded);
            if (!parameters_.cvalidareq)
                header_.cnomusuari.clear();
        }
    }
    if (parameters_.cvalidareq) {
        if (lines_.empty()) {
            // revertir flips this flag, so setting it to true first makes the reset end in
            // browsing and not in a new entry.
            adding_ = true;
            revertir();
            return;
        }
        cbuscasoli_ = true;
    }
}

// Returns true when the request was closed. Lines may have been written without that, so the
// stored figures are shown first, and a notice or an open request then gives false and leaves the
// request on the form for another run.
bool RequisitionEntry::procesar() {
    if (!session_.user.confirm("¿Realmente desea ejecutar el proceso?", "Mensaje de Validación"))
        return false;
    RequisitionRequest processing = request();
    processing.right = PostingRight{formName, RightKind::Process, ownOrGroupRowOnly};
    // Where the rights never enable the button, the processing is the form's own, guarded by the menu's right; where
    // a row of rights leaves the button as it stands, the row is the right.
    if (session_.fnc_eselcliente(requisitionProcessNotByRights))
        processing.right->policy = menuRightOnly;
    else if (session_.fnc_eselcliente(requisitionProcessKeptByRights))
        processing.right->rowAlone = true;
    const ProcessedRequest processed = processRequest(session_, processing, header_.nconsrequi, parameters_.cvalidareq);
    if (processed.written) {
        header_.ccodigousu = session_.vpbc_codusuario;
        header_.cnomusuari = session_.vpbc_nomusuario;
        keepStoredDescriptions(processing);
        showStored(processing.lines, processed.requisition);
        lastEntry_ = processed.requisition.entry;
        header_.entry = processed.requisition.entry;
        if (!processed.requisition.cconsecuti.isEmpty())
            header_.cconsecuti = processed.requisition.cconsecuti;
    }
    if (processed.notice) {
        session_.user.tell(*processed.notice);
        return false;
    }
    if (!processed.closed)
        return false;
    header_.cstatusreq = "N";
    session_.user.tell({"Requisición almacenada satisfactoriamente", Icon::Information});
    requestShown_ = false;
    processEnabled_ = false;
    adding_ = false;
    return true;
}

// An empty path is refused before the workbook is opened, so the present lines stay.
void RequisitionEntry::importar(const QString& path) {
    refuseIf(path.isEmpty(), stop("ARCHIVOS ENTRANTES NO ENCONTRADOS"));
    importFrom(readFirstSheet(path));
}

// The imported lines take the place of those already entered. They are completed later, by
// linesToSave. pcarga_ is set once the import has succeeded and lets salvarLinea offer the concept
// to every line.
void RequisitionEntry::importFrom(const Sheet& sheet) {
    lines_.replace(importedLines(session_, sheet));
    pcarga_ = true;
}

} // namespace nivar
