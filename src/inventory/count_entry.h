#pragma once

#include "base/table.h"
#include "core/document_lines.h"
#include "core/form_rights.h"
#include "core/lookup.h"
#include "inventory/count_import.h"
#include "inventory/count_posting.h"

namespace nivar {

/// One product and lot of the sheet on the screen (`cur_detalles`).
struct CountEntryLine {
    QString cnumproduc;
    /// Empty for a product without lots.
    QString clote;
    QString cnomproduc, ccateprodu, clocalizac;
    /// "Libros (Sistema)" and "Físico".
    Decimal nexistenci, nexistfisi;
    /// The quantities as stored, 0 for a fresh product list.
    Decimal nexisteold, nexistfold;
    QString cunimedida, cnomunidad;
    /// Whether the product's quantities take decimals.
    bool cdecimales = false;
    QString ctipvaluac;
    /// Whether the product is managed by lot.
    bool cexistlote = false;
    QString ccodprovee;
    Decimal npreciouni;
    QString cexoinvfis;

    /// "Diferencia": counted less book.
    Decimal ndiferenci() const { return nexistfisi - nexistenci; }
};

/// The lines as a table of `cur_detalles`'s columns, in their order.
Table countLineTable(const std::vector<CountEntryLine>& lines);

/// The header of the sheet on the screen.
struct CountHeader {
    /// 0 when no sheet is shown.
    qint64 nconfisico = 0;
    QDateTime dfechacrea;
    QString ccodbodega, ccodigousu, cobservaci;
    /// "Asiento Contable": the entry's type, "-" and number; empty when the sheet has none.
    QString cnumasient;
    /// "Fecha Procesado".
    QDateTime dfechaapli;
};

/// The selection controls, which narrow the list, the lines a new sheet stores and the count listing.
struct CountSelection {
    /// "Tipo de producto": empty for "Todos".
    QString ccateprodu;
    /// "Con existencias.".
    bool conExistencias = false;
    bool chkProveedor = false;
    QString ccodprovee, ccompania;
    bool chkProducto = false;
    QString ccodproducto, cdescprodu;

    bool matches(const CountEntryLine& line) const;
};

/// The form's three modes (`mantenimiento`).
enum class CountMode { Browse = 0, New = 1, Modify = 2 };
/// Which tables the sheets come from (`activar_barra`).
enum class CountSource { Current = 1, History = 2 };

/// The print choices: "Tipo de listado a emitir:" 1 to 4, 0 none chosen.
struct CountPrintChoice {
    int opgImp = 1;
    /// "Reporte de Libros vrs Físicos" (installation 0047).
    bool librosVrsFisico = false;
    /// "Listado toma física realizada" (installation 0313).
    bool tomaRealizada = false;
    /// The locations selected in "Por localización:" (installation 0489), in the list's order.
    QStringList localizaciones;
};

/// What the count's printing is given: the sheet on the screen, the selection and the choices.
struct CountPrintRequest {
    CountHeader header;
    QString cdesbodega;
    CountSource source = CountSource::Current;
    std::vector<CountEntryLine> lines;
    CountSelection selection;
    /// The category's description, for the heading.
    QString cdesccateg;
    CountPrintChoice choice;
    /// `orden`: one or two columns of the lines, empty for the installation's order.
    QStringList orden;
};

/// The dialogs that the screen opens for the entry, so that tests can stand in for them.
struct CountServices {
    /// The import's file, or empty when the user cancels.
    std::function<QString()> chooseImportFile;
    /// The shelves form `infpstante`: the identifiers chosen, of those offered.
    std::function<QStringList(const QStringList& shelves)> infpstante;
    /// The listings and workbooks.
    std::function<void(Session&, const CountPrintRequest&)> print;
};

/// The physical count form `infpfisico` without its window: the sheet, its modes and rights, the product list of a
/// new sheet, saving, loading, deleting, processing and importing. Operations refuse by throwing.
class CountEntry {
public:
    /// The opening reads: the categories, the warehouses, the rights and "Iniciar tomas físicas en cero". A failed
    /// one refuses, and the form does not open.
    CountEntry(Session& session, CountServices services);

    const CountHeader& header() const { return header_; }
    CountMode mode() const { return mode_; }
    CountSource source() const { return source_; }
    const CountSelection& selection() const { return selection_; }
    const CountPrintChoice& printChoice() const { return choice_; }
    const FormRights& rights() const { return rights_; }
    /// The warehouses by description: `cdesbodega`, `ccodbodega`, `ccuentacon`, `ccuentagas`, `ccuentaing`.
    const Table& warehouses() const { return warehouses_; }
    /// "Todos" first, then the categories by description: `cdesccateg`, `ccateprodu`.
    const Table& categories() const { return categories_; }
    /// Every line, in the list's order.
    const std::vector<CountEntryLine>& lines() const { return lines_.lines(); }
    /// The lines that the selection shows, as rows of `lines()`.
    std::vector<qsizetype> shown() const;
    /// The current line, a row of `lines()`.
    std::optional<qsizetype> current() const { return lines_.selected(); }
    /// The product field: the current line's code, or empty after the last line.
    const QString& productField() const { return productField_; }
    QString productName() const;
    QString lotField() const;
    /// The quantity's mask: with four decimals for a product that takes them.
    QString quantityMask() const;
    /// `orden`.
    const QStringList& order() const { return order_; }
    /// The shelves chosen for the next product list (E045).
    const QStringList& shelves() const { return prp_estantes_; }
    bool shelfFilter() const { return chkEstantes_; }

    /// Whether a control is enabled: the mode, the source and the rights.
    bool enabled(const QString& control) const;
    /// Whether the installation shows it.
    bool shown(const QString& control) const;

    /// `cmdNuevo`: in mode 0 a new sheet, in modes 1 and 2 the save.
    void nuevo();
    /// `cmdModificar`: in mode 0 the modification of the loaded sheet, in modes 1 and 2 the revert.
    void modificar();
    /// `cmdBuscar`, before its dialog: clears, asks which kind of sheets, and answers the dialog's lookup.
    Lookup startSearch();
    /// `cargar_inventario`: the chosen sheet, from the tables of the kind in force.
    void load(qint64 nconfisico);
    /// `cmdBorrar`: false when nothing was deleted.
    bool borrar();
    /// `cmdProcesar`: false when nothing was processed.
    bool procesar();
    /// `btnImportar`.
    void importar();
    /// `cmbAyudaImpor`'s text and title.
    Message importHelp() const;
    /// `cmdImprimir`.
    void imprimir();
    /// `btnEstantes`.
    void chooseShelves();

    void enterDate(const QDateTime& date);
    /// Entering the date field: in a new sheet with a warehouse, the product list is built again.
    void enteringDate();
    void chooseWarehouse(const QString& code);
    void enterObservation(const QString& text);

    void chooseCategory(const QString& code);
    void tickWithStock(bool ticked);
    void tickSupplier(bool ticked);
    void enterSupplier(const QString& typed);
    void tickProduct(bool ticked);
    void enterSelectedProduct(const QString& typed);
    void tickShelves(bool ticked);
    void choosePrintOption(int option);
    void chooseBooksReport(bool chosen);
    void chooseDoneListing(bool chosen);
    void chooseLocations(const QStringList& locations);
    /// The distinct locations of the lines (installation 0489).
    QStringList locations() const;
    /// A click on a heading of the list: its order, and the print order.
    void orderBy(const QString& column);

    /// The product field.
    void enterProduct(const QString& typed);
    void enterLot(const QString& typed);
    /// "Existencia Física:": the current line's count, and the next line becomes current.
    void enterQuantity(Decimal quantity);
    /// A line of the list, by its row in `lines()`.
    void selectLine(qsizetype row);

private:
    void readRights();
    void setMode(CountMode mode);
    void limpiar_datos();
    void cargar_productos();
    void revertir();
    void salvar();
    CountSheet sheetToSave() const;
    void showCurrent();
    void sortLines();
    CountPrintRequest printRequest() const;

    Session& session_;
    CountServices services_;
    CountHeader header_;
    DocumentLines<CountEntryLine> lines_;
    CountMode mode_ = CountMode::Browse;
    CountSource source_ = CountSource::Current;
    bool printOptionsEnabled_ = false;
    bool extraOptionsEnabled_ = false;
    bool selectionBoxesEnabled_ = true;
    /// Whether the selection's supplier and product fields are enabled.
    bool supplierFieldOn_ = false, productFieldOn_ = false;
    CountSelection selection_;
    CountPrintChoice choice_;
    FormRights rights_;
    Table warehouses_, categories_;
    bool iniciartomacero_ = false;
    QString productField_;
    QStringList order_;
    QStringList linesOrder_{"cnumproduc"};
    int ordencategoria_ = 1;
    QStringList prp_estantes_;
    bool chkEstantes_ = false;
};

/// Whether the product-location tables are there (`inlocaliza` and `inlocxprod`, both with `ccodlocali`), which the
/// count's location listing, workbook and import of E045 read.
bool countLocationsExist(Session& session);
/// "Buscar Inventarios": the sheets of the header table, with their warehouse.
Lookup countSheetLookup(CountSource source);
/// "Buscar proveedor" and "Buscar producto" of the selection.
Lookup countSupplierLookup();
Lookup countProductLookup();

/// The product list of a new sheet (`cargar_productos`): the warehouse's stock rows of products that keep stock,
/// counted at zero or at their book quantity, with the pending shelf counts of E045 and its shelf restriction.
std::vector<CountEntryLine> countProductList(Session& session, const QString& warehouse, bool startAtZero,
                                             const QStringList& shelves = {});
/// A stored sheet (`cargar_inventario`): its header and the lines that still have a stock row of a product that keeps
/// stock. Nothing when the header is not there.
std::optional<std::pair<CountHeader, std::vector<CountEntryLine>>> loadCount(Session& session, qint64 nconfisico,
                                                                             CountSource source);

} // namespace nivar
