/*
 * Holds the state behind the physical count screen and carries out its commands. The sheet's lines
 * are kept whole, and the selection only decides which of them are shown, stepped through and
 * saved. A mode (browse, new, modify) and a source (current or history) steer which controls are
 * enabled, while the product field follows the selected line and may be empty although a line is
 * selected. Storing, deleting, processing and importing are left to the count functions, each
 * given the right it needs, and the screen is afterwards cleared, reloaded or brought up to date
 * to match.
 */
#include "inventory/count_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/posting_step.h"
#include "core/session_core.h"
#include "core/user.h"
#include "inventory/inventory_quirks.h"
#include "output/sheet_reader.h"

namespace nivar {

namespace {

const QString formName = "infpfisico";
const QString caption = "Inventario Físico";

bool among(const QString& control, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) {
        return control.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    });
}

// The separator keeps two pairs apart that would otherwise join to the same text: product "12"
// with lot "3" and product "1" with lot "23" would both give "123". The key identifies a line in
// `lines_` and finds the selected one again after sorting.
QString lineKey(const CountEntryLine& line) {
    return line.cnumproduc + '\x1f' + line.clote;
}

} // namespace

// Values are added by position, so the list of column names and the list in the loop must change
// together. The difference is calculated at this point, and the two flags become "S" or "N".
Table countLineTable(const std::vector<CountEntryLine>& lines) {
    Table rows({"cnumproduc", "clote", "cnomproduc", "ccateprodu", "clocalizac", "nexistenci", "nexistfisi",
                "ndiferenci", "nexisteold", "nexistfold", "cunimedida", "cdecimales", "ctipvaluac", "cnomunidad",
                "cexistlote", "ccodprovee", "npreciouni", "cexoinvfis"});
    for (const CountEntryLine& line : lines)
        rows.add({line.cnumproduc, line.clote, line.cnomproduc, line.ccateprodu, line.clocalizac, line.nexistenci,
                  line.nexistfisi, line.ndiferenci(), line.nexisteold, line.nexistfold, line.cunimedida,
                  line.cdecimales ? "S" : "N", line.ctipvaluac, line.cnomunidad, line.cexistlote ? "S" : "N",
                  line.ccodprovee, line.npreciouni, line.cexoinvfis});
    return rows;
}

// An empty code lets every line through, so clearing a criterion is all it takes to drop it. The
// tick boxes `chkProveedor` and `chkProducto` are not consulted; only the codes count. The stock
// test looks at the recorded stock, not at the counted quantity.
bool CountSelection::matches(const CountEntryLine& line) const {
    return (ccateprodu.isEmpty() || same(line.ccateprodu, ccateprodu)) &&
           (ccodprovee.isEmpty() || same(line.ccodprovee, ccodprovee)) &&
           (ccodproducto.isEmpty() || same(line.cnumproduc, ccodproducto)) && (!conExistencias || line.nexistenci > 0);
}

CountEntry::CountEntry(Session& session, CountServices services)
    : session_(session), services_(std::move(services)),
      lines_(lineKey, Message("El producto ya está en la toma física.")) {
    const Table categories =
        session_.db.query("select cdesccateg, ccateprodu from incateprod order by cdesccateg, ccateprodu");
    refuseIf(categories.empty(), Message("No están definidas las categorías de productos"));
    categories_ = Table({"cdesccateg", "ccateprodu"});
    categories_.add({"Todos", ""});
    categories_.append(categories);
    try {
        warehouses_ = session_.db.query("select cdesbodega, ccodbodega, ccuentacon, ccuentagas, ccuentaing "
                                        "from inbodegas order by cdesbodega, ccodbodega");
    } catch (DbError& error) {
        // The database's own explanation is told first, because the refusal thrown next carries
        // only the general text, the same one an empty list gives.
        session_.user.tell(error.explanation.value_or(stop(QString::fromUtf8(error.what()))));
        throw Refusal(stop("No existen bodegas definidas"));
    }
    refuseIf(warehouses_.empty(), stop("No existen bodegas definidas"));
    readRights();
    const std::optional<Row> parameters =
        session_.db.orSay(stop("Imposible traer los parámetros del inventario.", "Mensaje del sistema."))
            .row("select cinifiscero from inparametr order by cinifiscero");
    refuseIf(!parameters, stop("Imposible traer los parámetros del inventario.", "Mensaje del sistema."));
    // Kept for the product list of a new count: `cargar_productos` hands it on each time it builds
    // the lines.
    iniciartomacero_ = parameters->yes("cinifiscero");
    printOptionsEnabled_ = session_.fnc_eselcliente(countPrintOptionsAlways);
    selectionBoxesEnabled_ = false;
    header_.ccodigousu = session_.vpbc_codusuario;
}

void CountEntry::readRights() {
    rights_ = derechos(session_, formName, ownRowOnly);
}

// Names are compared without regard to case, and a control that no test names is enabled. The
// answer depends on the mode, the source, the rights last read and the selected line, so it has to
// be asked again after any of them changes.
bool CountEntry::enabled(const QString& control) const {
    const bool browse = mode_ == CountMode::Browse, editing = !browse;
    const bool current = source_ == CountSource::Current;
    // The mode is not tested for this button or the next one, since both have a second use during
    // entry: `nuevo` then saves the sheet and `modificar` gives the entry up.
    if (among(control, {"cmdNuevo"}))
        return current && rights_.nuevo;
    if (among(control, {"cmdModificar"}))
        return current && rights_.modificar;
    if (among(control, {"cmdBorrar"}))
        return browse && current && rights_.borrar;
    if (among(control, {"cmdBuscar"}))
        return browse && rights_.consultar;
    if (among(control, {"cmdImprimir"}))
        return browse && rights_.imprimir;
    if (among(control, {"cmdProcesar"}))
        return browse && current && rights_.procesar;
    // The import writes into the stored sheet: it takes the right to modify it.
    if (among(control, {"btnImportar"}))
        return browse && current && rights_.modificar;
    if (among(control, {"cmdSalir", "cinicialesproducto"}))
        return browse;
    if (among(control, {"dfechacrea", "cobservaci", "cnumproduc", "nexistenci"}))
        return editing;
    if (among(control, {"ccodbodega"}))
        return mode_ == CountMode::New;
    // A lot can be typed only while a line is selected whose product is kept by lots.
    if (among(control, {"clote"})) {
        const CountEntryLine* line = lines_.selectedLine();
        return editing && line && line->cexistlote;
    }
    if (among(control, {"ccategorias", "chkestantes"}))
        return editing;
    // Outside entry these boxes open only through print option 1, and returning to browse closes
    // them again.
    if (among(control, {"chkconexistencias", "chkproveedor", "chkproducto"}))
        return editing || selectionBoxesEnabled_;
    if (among(control, {"ccodprovee", "cmdbuscaprov"}))
        return (editing || selectionBoxesEnabled_) && supplierFieldOn_;
    if (among(control, {"ccodproducto", "cmdproducto"}))
        return (editing || selectionBoxesEnabled_) && productFieldOn_;
    if (among(control, {"opgImp"}))
        return (browse && printOptionsEnabled_) || session_.fnc_eselcliente(countPrintOptionsAlways);
    if (among(control, {"opcionReporteLibros", "opgListadoRealiza"}))
        return extraOptionsEnabled_;
    if (among(control, {"lst_localizaciones", "chk_todaslocal"}))
        return choice_.opgImp == 1;
    return true;
}

// As with `enabled`, a control that is not named counts as shown. The shelf button needs both the
// installation's setting and the ticked box, and the list panel needs print option 1.
bool CountEntry::shown(const QString& control) const {
    if (among(control, {"opcionReporteLibros"}))
        return session_.fnc_eselcliente(countBooksReport);
    if (among(control, {"opgListadoRealiza"}))
        return session_.fnc_eselcliente(countDoneListing);
    if (among(control, {"chkEstantes"}))
        return session_.fnc_eselcliente(countsByShelf);
    if (among(control, {"btnEstantes"}))
        return session_.fnc_eselcliente(countsByShelf) && chkEstantes_;
    if (among(control, {"panel_listas"}))
        return session_.fnc_eselcliente(countsByLocation) && choice_.opgImp == 1;
    return true;
}

// Gives positions in the full list, in ascending order, not copies of lines. A position can
// therefore go straight to `lines_.select`, but it is stale once the lines are sorted or the
// selection changes.
std::vector<qsizetype> CountEntry::shown() const {
    std::vector<qsizetype> rows;
    for (qsizetype row = 0; row < qsizetype(lines().size()); ++row) {
        if (selection_.matches(lines()[row]))
            rows.push_back(row);
    }
    return rows;
}

// An empty product field hides the name even when a line is still selected, which is the state
// `enterQuantity` leaves after the last shown line.
QString CountEntry::productName() const {
    const CountEntryLine* line = lines_.selectedLine();
    return line && !productField_.isEmpty() ? line->cnomproduc : QString();
}

QString CountEntry::lotField() const {
    const CountEntryLine* line = lines_.selectedLine();
    return line && !productField_.isEmpty() ? line->clote : QString();
}

// Without a selected line the mask is the one for whole units.
QString CountEntry::quantityMask() const {
    const CountEntryLine* line = lines_.selectedLine();
    return line && line->cdecimales ? "999,999,999.9999" : "999,999,999";
}

void CountEntry::setMode(CountMode mode) {
    mode_ = mode;
    // Entering a mode of entry enables the selection's code fields whatever their boxes say.
    if (mode != CountMode::Browse)
        supplierFieldOn_ = productFieldOn_ = true;
    else
        selectionBoxesEnabled_ = false;
    readRights();
}

// Clearing, loading and the product list.

void CountEntry::limpiar_datos() {
    // Only the sheet is emptied. The selection, the print choices, the source and the mode stay as
    // they are, and callers that want those reset do it themselves.
    header_ = CountHeader{.ccodigousu = session_.vpbc_codusuario};
    lines_.clear();
    productField_.clear();
    chkEstantes_ = false;
    readRights();
}

// Builds the list anew for the header's warehouse and replaces the lines, so quantities already
// typed are gone. Without a warehouse nothing happens.
void CountEntry::cargar_productos() {
    if (header_.ccodbodega.isEmpty())
        return;
    std::vector<CountEntryLine> lines =
        countProductList(session_, header_.ccodbodega, iniciartomacero_, chkEstantes_ ? prp_estantes_ : QStringList());
    lines_.replace(std::move(lines));
    sortLines();
    // The chosen shelves serve one build only. The next build with the shelf box ticked gets an
    // empty list of shelves unless `chooseShelves` has run again.
    prp_estantes_.clear();
    showCurrent();
}

void CountEntry::load(qint64 nconfisico) {
    // Reads from the source that `startSearch` set, so that choice must come before the load. The
    // refusal comes before any assignment, so a sheet that is no longer there leaves the screen as
    // it was.
    auto loaded = loadCount(session_, nconfisico, source_);
    refuseIf(!loaded, stop("El inventario físico ya fue procesado o eliminado."));
    header_ = loaded->first;
    lines_.replace(std::move(loaded->second));
    sortLines();
    showCurrent();
    printOptionsEnabled_ = true;
    extraOptionsEnabled_ = true;
    readRights();
}

// Moves to the first line that passes the selection, or to none (-1), and sets the product field
// to match. Run it after a change of the selection, since the old line may no longer be shown.
void CountEntry::showCurrent() {
    const std::vector<qsizetype> rows = shown();
    if (!rows.empty())
        lines_.select(rows.front());
    else
        lines_.select(-1);
    const CountEntryLine* line = lines_.selectedLine();
    productField_ = line ? line->cnumproduc : QString();
}

void CountEntry::sortLines() {
    std::vector<CountEntryLine> lines = lines_.lines();
    const QStringList order = linesOrder_;
    // Builds the values to compare in the order of the requested columns; a name it does not know
    // adds nothing. Both keys in a comparison come from the same order, so they have the same
    // length.
    const auto keyOf = [&order](const CountEntryLine& line) {
        QStringList key;
        for (const QString& column : order) {
            if (column == "cnumproduc")
                key += line.cnumproduc;
            else if (column == "clote")
                key += line.clote;
            else if (column == "cnomproduc")
                key += line.cnomproduc;
            else if (column == "ccateprodu")
                key += line.ccateprodu;
            else if (column == "clocalizac")
                key += line.clocalizac;
        }
        return key;
    };
    // Being stable, the sort leaves lines that tie in their previous order, and with no order set
    // it changes nothing.
    std::ranges::stable_sort(lines, [&](const CountEntryLine& a, const CountEntryLine& b) {
        const QStringList ka = keyOf(a), kb = keyOf(b);
        for (qsizetype i = 0; i < ka.size(); ++i) {
            if (const int compared = ka[i].compare(kb[i], Qt::CaseInsensitive); compared != 0)
                return compared < 0;
        }
        return false;
    });
    // Sorting moves lines to other positions, so the selected one is remembered by its key. The
    // key is copied before the replacement because the pointer refers to the list being replaced.
    // If the key is not found, the first line is selected.
    const CountEntryLine* selected = lines_.selectedLine();
    const QString key = selected ? lineKey(*selected) : QString();
    lines_.replace(std::move(lines));
    if (!key.isEmpty())
        lines_.select(lines_.find(key).value_or(0));
}

void CountEntry::orderBy(const QString& column) {
    // Repeated requests for the category alternate the second column: while `ordencategoria_` is 1
    // the lines go by name within the category and it becomes 2, the next request orders by code
    // and sets it back to 1.
    if (column == "ccateprodu") {
        order_ =
            ordencategoria_ == 1 ? QStringList{"ccateprodu", "cnomproduc"} : QStringList{"ccateprodu", "cnumproduc"};
        ordencategoria_ = ordencategoria_ == 1 ? 2 : 1;
    } else if (column == "clocalizac") {
        order_ = {"clocalizac", "cnomproduc"};
    } else if (among(column, {"cnumproduc", "clote", "cnomproduc"})) {
        order_ = {column};
    } else {
        // Any other column is ignored and the present order stays.
        return;
    }
    // `order_` is what the print request carries, and `linesOrder_` is what sorting the lines
    // uses.
    linesOrder_ = order_;
    sortLines();
}

// The commands.

void CountEntry::nuevo() {
    // One command with two steps: in browse it opens a new sheet, and in either mode of entry it
    // saves. The first warehouse of the list is proposed, and milliseconds are dropped from the
    // date.
    if (mode_ == CountMode::Browse) {
        limpiar_datos();
        header_.dfechacrea = session_.clock();
        header_.dfechacrea.setTime(QTime(header_.dfechacrea.time().hour(), header_.dfechacrea.time().minute(),
                                         header_.dfechacrea.time().second()));
        header_.ccodbodega = warehouses_.front().text("ccodbodega");
        // This number is only a proposal for the screen. When the sheet is stored, `salvar`
        // replaces it with the number that `saveNewCount` returns. Zero stands for missing
        // parameters and is refused before the mode changes.
        header_.nconfisico = proposedCountNumber(session_).value_or(0);
        refuseIf(header_.nconfisico == 0, stop("No están definidos los parámetros de inventarios"));
        extraOptionsEnabled_ = true;
        setMode(CountMode::New);
        // The date field takes the focus, which builds the product list of the first warehouse.
        cargar_productos();
        return;
    }
    // If saving throws, the mode is not changed and the typed lines remain, so the entry can be
    // corrected and saved again.
    salvar();
    setMode(CountMode::Browse);
    session_.user.tell(Message("Inventario salvado satisfactoriamente", Icon::None));
    // The screen then shows what was stored, after a new sheet as after a modification.
    load(header_.nconfisico);
}

// Only the lines that the selection shows go into the sheet. A new count takes all of those,
// counted or not. A modification takes just those whose stock or counted quantity differs from the
// old value: a count changed from 5 to 7 is sent, one left at 5 is not.
CountSheet CountEntry::sheetToSave() const {
    CountSheet sheet{
        .ccodbodega = header_.ccodbodega, .dfechacrea = header_.dfechacrea, .cobservaci = header_.cobservaci};
    for (const qsizetype row : shown()) {
        const CountEntryLine& line = lines()[row];
        const bool changed = line.nexistenci != line.nexisteold || line.nexistfisi != line.nexistfold;
        if (mode_ == CountMode::New || changed)
            sheet.lines.push_back({line.cnumproduc, line.clote, line.nexistenci, line.nexistfisi});
    }
    return sheet;
}

// The header's number must be settled here, as `nuevo` loads the stored sheet by it straight
// afterwards.
void CountEntry::salvar() {
    const CountSheet sheet = sheetToSave();
    if (mode_ == CountMode::New)
        header_.nconfisico = saveNewCount(session_, sheet, PostingRight{formName, RightKind::Insert, ownRowOnly});
    else
        saveCountChanges(session_, header_.nconfisico, sheet, PostingRight{formName, RightKind::Modify, ownRowOnly});
}

// A new sheet was never stored, so giving it up clears the screen. A modification goes back to the
// stored sheet by loading it again, which also discards the typed quantities.
void CountEntry::revertir() {
    if (mode_ == CountMode::New) {
        limpiar_datos();
        choice_.librosVrsFisico = choice_.tomaRealizada = false;
        extraOptionsEnabled_ = false;
        choice_.localizaciones.clear();
    } else {
        chkEstantes_ = false;
        load(header_.nconfisico);
    }
    chkEstantes_ = false;
}

void CountEntry::modificar() {
    if (mode_ != CountMode::Browse) {
        // Read before `setMode` overwrites the mode. The extra options are switched off only after
        // a new sheet is given up; after a modification the reloaded sheet keeps them on.
        const bool wasNew = mode_ == CountMode::New;
        revertir();
        setMode(CountMode::Browse);
        if (wasNew)
            extraOptionsEnabled_ = false;
        return;
    }
    refuseIf(header_.nconfisico <= 0, stop("Debe seleccionar el inventario a modificar"));
    // A sheet that carries an entry number has its entry in the books and can no longer be
    // changed; `borrar` keeps to the same rule.
    refuseIf(!header_.cnumasient.isEmpty(), stop("El estado del inventario no permite modificarlo"));
    extraOptionsEnabled_ = true;
    setMode(CountMode::Modify);
}

Lookup CountEntry::startSearch() {
    limpiar_datos();
    const Answer answer = session_.user.ask(
        {Message("¿Desea buscar Tomas Físicas Históricas?", Icon::Question, "Toma Física"), Answer::Yes});
    // The source lasts beyond this search: `load` reads from it, and `enabled` closes the commands
    // that change a sheet while it is the history. Any answer other than yes means the current
    // sheets.
    source_ = answer == Answer::Yes ? CountSource::History : CountSource::Current;
    readRights();
    return countSheetLookup(source_);
}

// Returns false only when the user declines. A missing sheet, one with an entry, or a failed
// deletion leaves by an exception, and the screen is then not cleared.
bool CountEntry::borrar() {
    refuseIf(header_.nconfisico <= 0, stop("Debe seleccionar el inventario a eliminar"));
    refuseIf(!header_.cnumasient.isEmpty(), stop("El estado del inventario no permite borrarlo."));
    if (session_.user.ask(
            {Message("Realmente desea eliminar la toma física?", Icon::Question, caption), Answer::Yes}) != Answer::Yes)
        return false;
    step("No fue posible eliminar el inventario físico.", [&] {
        deleteCount(session_, header_.nconfisico, PostingRight{formName, RightKind::Delete, ownRowOnly});
    });
    limpiar_datos();
    choice_.librosVrsFisico = choice_.tomaRealizada = false;
    extraOptionsEnabled_ = false;
    return true;
}

bool CountEntry::procesar() {
    refuseIf(header_.nconfisico <= 0, stop("Debe seleccionar el inventario que desea procesar"));
    const Message question("Por medio de este proceso se actualiza la existencia del \n"
                           "inventario en la bodega seleccionada y se genera el asiento\n"
                           "contable correspondiente.\n\n¿Realmente desea aplicar el inventario físico?",
                           Icon::Question);
    // The question proposes No, unlike the one before deleting, as processing updates the stock
    // and creates the entry.
    if (session_.user.ask({question, Answer::No}) != Answer::Yes)
        return false;
    try {
        processCount(session_, header_.nconfisico, PostingRight{formName, RightKind::Process, ownRowOnly});
    } catch (...) {
        // The notice is emptied on failure as well as on success, so no progress text stays
        // behind. The exception then goes on unchanged to the caller, and the sheet stays on
        // screen.
        session_.user.notice(QString());
        throw;
    }
    session_.user.notice(QString());
    session_.user.tell(Message("Inventario actualizado satisfactoriamente", Icon::Information));
    limpiar_datos();
    return true;
}

void CountEntry::importar() {
    refuseIf(header_.nconfisico <= 0, stop("Debe seleccionar el inventario a importar"));
    refuseIf(lines_.empty(), stop("No existen datos para importar.", caption));
    // A screen without a file chooser behaves as if the user had cancelled: no path, no import.
    const QString path = services_.chooseImportFile ? services_.chooseImportFile() : QString();
    if (path.isEmpty())
        return;
    // `importHelp` makes the same test to describe the columns, so the two must change together or
    // the help will describe a different sheet from the one read.
    const CountImportLayout layout = session_.fnc_eselcliente(countsByShelf) && countLocationsExist(session_)
                                         ? CountImportLayout::Location
                                         : CountImportLayout::Standard;
    // Read before the notice goes up, so a file that cannot be read leaves no "Importando..." on
    // screen.
    const Sheet sheet = readFirstSheet(path);
    session_.user.notice("Importando...");
    std::map<CountedPlace, Decimal> counted;
    try {
        counted = importCounts(session_, header_.nconfisico, sheet, layout,
                               PostingRight{formName, RightKind::Modify, ownRowOnly});
    } catch (...) {
        session_.user.notice(QString());
        // Nothing was kept: the screen shows the sheet as stored, where it is still there.
        if (const auto stored = loadCount(session_, header_.nconfisico, source_)) {
            header_ = stored->first;
            lines_.replace(stored->second);
            sortLines();
            showCurrent();
        }
        throw;
    }
    std::vector<CountEntryLine> lines = lines_.lines();
    for (CountEntryLine& line : lines) {
        // The lookup key must have the form that the import's result uses: the product padded to
        // 15 characters and the lot trimmed. Product "123" becomes "000000000000123". Lines the
        // result does not name keep their counted quantity.
        const auto found = counted.find({line.cnumproduc.rightJustified(15, '0'), line.clote.trimmed()});
        if (found != counted.end())
            line.nexistfisi = found->second;
    }
    // The position can be used again because only quantities changed, not the number or order of
    // the lines.
    const std::optional<qsizetype> selected = lines_.selected();
    lines_.replace(std::move(lines));
    lines_.select(selected.value_or(0));
    session_.user.notice("Ha terminado la importación.");
}

Message CountEntry::importHelp() const {
    const QString first = "Importar conteo físico desde una hoja de cálculo:" + QString(11, ' ');
    if (session_.fnc_eselcliente(countsByShelf) && countLocationsExist(session_)) {
        return Message(first + "\n   A-) Código del producto, Formato caracter.\n"
                               "   B-) Nombre del producto, Formato caracter.\n"
                               "   C-) Lote, Formato caracter.\n"
                               "   D-) Tipo de producto, Formato caracter.\n"
                               "   E-) Localización del producto, Formato caracter.\n"
                               "   F-) Unidad del producto, Formato caracter.\n"
                               "   G-) Existencia fisica, Formato numérico.\n"
                               "Cuando la hoja se exportó con la existencia actual en G-):\n"
                               "   H-) Existencia fisica, Formato numérico.",
                       Icon::Question, "Formato de la hoja de cálculo");
    }
    return Message(first + "\n   A-) Código del producto tipo Caracter\n   B-) Cantidad tipo Numerico\n"
                           "   C-) Lote tipo Caracter.",
                   Icon::Question, "Formato de la hoja de Calculo");
}

CountPrintRequest CountEntry::printRequest() const {
    // Carries all lines together with the selection, not just the shown ones, so whoever prints
    // has to apply the filter.
    CountPrintRequest request{.header = header_,
                              .source = source_,
                              .lines = lines(),
                              .selection = selection_,
                              .choice = choice_,
                              .orden = order_};
    if (const Row* warehouse = warehouses_.find("ccodbodega", header_.ccodbodega))
        request.cdesbodega = warehouse->text("cdesbodega");
    if (const Row* category = categories_.find("ccateprodu", selection_.ccateprodu);
        category && !selection_.ccateprodu.isEmpty())
        request.cdesccateg = category->text("cdesccateg");
    return request;
}

void CountEntry::imprimir() {
    requirePostingRight(session_, printRight(formName, caption, ownRowOnly));
    if (services_.print)
        services_.print(session_, printRequest());
}

void CountEntry::chooseShelves() {
    if (!services_.infpstante)
        return;
    const QStringList shelves = session_.db.orSay(Message(QString(), Icon::Stop))
                                    .query("select cidestante from inestantes order by cidestante")
                                    .texts("cidestante");
    // The choice waits here until `cargar_productos` next runs, and it counts only if the shelf
    // box is ticked then.
    prp_estantes_ = services_.infpstante(shelves);
}

// The header.

void CountEntry::enterDate(const QDateTime& date) {
    header_.dfechacrea = date;
}

void CountEntry::enteringDate() {
    // Only a new sheet gets its list built from the products; a stored one keeps the lines it was
    // loaded with.
    if (mode_ == CountMode::New && !header_.ccodbodega.isEmpty())
        cargar_productos();
}

void CountEntry::chooseWarehouse(const QString& code) {
    if (mode_ != CountMode::New)
        return;
    header_.ccodbodega = code;
    cargar_productos();
}

void CountEntry::enterObservation(const QString& text) {
    QString cleaned = text;
    // The pair goes first so that a Windows line end gives one space, not two: "A\r\nB" becomes "A
    // B". The cut to 240 characters comes last, so removed quotes do not use up room.
    cleaned.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    cleaned.remove('\'').remove('"');
    header_.cobservaci = cleaned.left(240);
}

// The selection.

void CountEntry::chooseCategory(const QString& code) {
    if (lines_.empty()) {
        session_.user.tell(Message("No hay artículos para seleccionar."));
        return;
    }
    selection_.ccateprodu = code;
    showCurrent();
}

void CountEntry::tickWithStock(bool ticked) {
    selection_.conExistencias = ticked;
    showCurrent();
}

void CountEntry::tickSupplier(bool ticked) {
    selection_.chkProveedor = supplierFieldOn_ = ticked;
    selection_.ccateprodu.clear();
    // Unticking goes through the entry of an empty code, which drops the supplier filter and
    // selects the first line shown again.
    if (!ticked)
        enterSupplier(QString());
}

void CountEntry::enterSupplier(const QString& typed) {
    const QString code = typed.trimmed();
    selection_.ccodprovee.clear();
    selection_.ccompania.clear();
    if (!code.isEmpty()) {
        // Codes are compared in padded form, so "12" is looked up and filtered as "0012". A code
        // that is not found is cleared again, which leaves the list without a supplier filter
        // instead of empty.
        selection_.ccodprovee = code.rightJustified(4, '0');
        const std::optional<Row> supplier = session_.db.row("select ccompania from cpprovedor where ccodprovee = :code",
                                                            {{"code", selection_.ccodprovee}});
        if (supplier) {
            selection_.ccompania = supplier->text("ccompania");
        } else {
            selection_.ccodprovee.clear();
            session_.user.tell(Message("El proveedor no esta definido"));
        }
    }
    showCurrent();
    if (!code.isEmpty() && lines_.empty())
        session_.user.tell(Message("No hay artículos para seleccionar."));
}

void CountEntry::tickProduct(bool ticked) {
    selection_.chkProducto = productFieldOn_ = ticked;
    selection_.ccateprodu.clear();
    if (!ticked)
        enterSelectedProduct(QString());
}

void CountEntry::enterSelectedProduct(const QString& typed) {
    const QString code = typed.trimmed();
    selection_.ccodproducto.clear();
    selection_.cdescprodu.clear();
    if (!code.isEmpty()) {
        selection_.ccodproducto = code.rightJustified(15, '0');
        std::optional<Row> product;
        try {
            product = session_.db.row("select cnomproduc from inproducto where cnumproduc = :code",
                                      {{"code", selection_.ccodproducto}});
        } catch (DbError& error) {
            // A failed read is told and not thrown. The filter is dropped first, so that the lines
            // on screen agree with the empty code.
            selection_.ccodproducto.clear();
            showCurrent();
            session_.user.tell(stop(QString::fromUtf8(error.what()), "Error"));
            return;
        }
        if (product) {
            selection_.cdescprodu = product->text("cnomproduc");
        } else {
            selection_.ccodproducto.clear();
            session_.user.tell(Message("No existe el producto seleccionado"));
        }
    }
    showCurrent();
}

void CountEntry::tickShelves(bool ticked) {
    chkEstantes_ = ticked;
    // Unticking during a new count brings back the full list at once. Ticking rebuilds nothing, as
    // the shelves have yet to be chosen.
    if (!ticked && mode_ == CountMode::New)
        cargar_productos();
}

void CountEntry::choosePrintOption(int option) {
    choice_.opgImp = option;
    // The print options and the listing of completed counts exclude each other: this clears the
    // listing, and `chooseDoneListing` sets the option to 0.
    choice_.tomaRealizada = false;
    selectionBoxesEnabled_ = option == 1;
}

void CountEntry::chooseBooksReport(bool chosen) {
    choice_.librosVrsFisico = chosen;
}

void CountEntry::chooseDoneListing(bool chosen) {
    choice_.tomaRealizada = chosen;
    if (chosen)
        choice_.opgImp = 0;
}

void CountEntry::chooseLocations(const QStringList& locations) {
    choice_.localizaciones = locations;
}

QStringList CountEntry::locations() const {
    QStringList found;
    // Goes through the whole sheet, whatever the selection shows. Names are trimmed before the
    // comparison, so those differing only in outer blanks appear once, while those differing in
    // case remain separate.
    for (const CountEntryLine& line : lines()) {
        const QString location = line.clocalizac.trimmed();
        if (!location.isEmpty() && !found.contains(location))
            found += location;
    }
    found.sort(Qt::CaseInsensitive);
    return found;
}

// The lines.

void CountEntry::enterProduct(const QString& typed) {
    const QString code = typed.trimmed().rightJustified(15, '0');
    std::optional<qsizetype> found;
    // Only shown lines are searched, and the first match wins, so a product with several lots
    // lands on the first of them in the present order.
    for (const qsizetype row : shown()) {
        if (same(lines()[row].cnumproduc, code)) {
            found = row;
            break;
        }
    }
    if (found)
        lines_.select(*found);
    else if (!lines_.selected() || productField_.isEmpty())
        showCurrent();
    const CountEntryLine* line = lines_.selectedLine();
    productField_ = line ? line->cnumproduc : QString();
}

void CountEntry::enterLot(const QString& typed) {
    const CountEntryLine* current = lines_.selectedLine();
    if (!current)
        return;
    const QString product = current->cnumproduc, lot = typed.trimmed();
    for (const qsizetype row : shown()) {
        // The start of a lot is enough: "A1" finds "A100" if that is the first match. An empty
        // text matches the product's first shown lot, and no match leaves the selection alone.
        if (same(lines()[row].cnumproduc, product) && lines()[row].clote.startsWith(lot, Qt::CaseInsensitive)) {
            lines_.select(row);
            return;
        }
    }
}

void CountEntry::enterQuantity(Decimal quantity) {
    const std::optional<qsizetype> row = lines_.selected();
    if (!row || productField_.isEmpty())
        return;
    // The counted quantity becomes the stock row's.
    refuseBeyond(quantity, stockQuantity, "La cantidad contada", "nexistfisi");
    std::vector<CountEntryLine> lines = lines_.lines();
    lines[*row].nexistfisi = quantity < 0 ? Decimal() : quantity;
    lines_.replace(std::move(lines));
    const std::vector<qsizetype> rows = shown();
    const auto at = std::ranges::find(rows, *row);
    if (at != rows.end() && std::next(at) != rows.end()) {
        lines_.select(*std::next(at));
        productField_ = lines_.selectedLine()->cnumproduc;
    } else {
        lines_.select(*row);
        // After the last shown line the empty field marks the end of the entry: the line stays
        // selected, but another quantity is ignored until a product or line is chosen.
        productField_.clear();
    }
}

void CountEntry::selectLine(qsizetype row) {
    lines_.select(row);
    const CountEntryLine* line = lines_.selectedLine();
    productField_ = line ? line->cnumproduc : QString();
}

} // namespace nivar
