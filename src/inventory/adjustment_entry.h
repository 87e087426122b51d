#pragma once

#include "base/table.h"
#include "core/document_lines.h"
#include "core/form_rights.h"
#include "inventory/adjustment_posting.h"
#include "inventory/adjustment_print.h"

namespace nivar {

/// The header of the adjustment under entry.
struct AdjustmentHeader {
    QString ccodbodega, cdesbodega;
    StockDirection direction = StockDirection::Entry;
    QString ccodmovinv;
    QString ccuentacon;
    QString cdescripci;
    /// The credit-note number, where the movement type asks for one (`cvalnumenc`).
    QString cnumnoncre;
    bool asksCreditNote = false;
    /// The internal consecutive, where adjustments are supervised.
    QString cconseajus;
    /// Where exits raise supplier notes: "Generar nota  de débito al proveedor", the supplier, "Editar precio costo".
    bool chkProveedor = false;
    QString ccodprovee, ccompania;
    bool Chkeditpr = false;
};

/// The line fields.
struct AdjustmentLineFields {
    QString cnumproduc, cdescprodu, clote, cunimedida, cnommedida;
    /// The stock of the header warehouse, product and lot.
    Decimal existorigen;
    Decimal ncantidad, npreciouni, nmtoimpues;
    /// Whether the product has lots, and so the lot can be typed.
    bool lotEnabled = false;
    /// Whether the product's quantities have decimals.
    bool decimals = false;
};

/// The dialogs and services that the entry calls, so that tests can stand in for them.
struct AdjustmentServices {
    /// `infpvalusu`: true once a supervisor has authorised the adjustment; false otherwise.
    std::function<bool()> infpvalusu;
    /// The posting.
    std::function<PostedAdjustment(Session&, const AdjustmentRequest&)> post = postAdjustment;
    /// Prints an adjustment (after a posting, and on request).
    std::function<void(Session&, const AdjustmentPrint&)> print = imprimir;
};

/// The header state: 0 no document, 1 the header under entry, 2 the lines under entry.
enum class HeaderState { Idle = 0, Header = 1, Lines = 2 };

/// The adjustment form `infpmovinv` without its window: the header and its checks, the lines and theirs, the
/// states and rights that enable each command, processing, and loading a posted adjustment again. Operations refuse
/// by throwing; a refusal names the field to go back to.
class AdjustmentEntry {
public:
    /// The opening reads: the entry type, the account mask, the entry movement types and the rights. A failed one
    /// refuses, and the form does not open.
    AdjustmentEntry(Session& session, AdjustmentServices services);

    const AdjustmentHeader& header() const { return header_; }
    const AdjustmentLineFields& line() const { return line_; }
    const std::vector<AdjustmentEntryLine>& lines() const { return lines_.lines(); }
    std::optional<qsizetype> selectedLine() const { return lines_.selected(); }
    HeaderState headerState() const { return state_; }
    LineMode lineMode() const { return lines_.mode(); }
    /// "Total del Ajuste".
    Decimal total() const { return total_; }
    /// The movement types of the direction, by description: caption the description, value the code.
    const Table& movementTypes() const { return types_; }
    /// The account mask of `coparametr`.
    const QString& accountMask() const { return accountMask_; }
    /// The entry of the adjustment last posted or loaded, and the type that the next posting takes.
    const EntryKey& entry() const { return entry_; }
    /// The report type: 0 none chosen yet, 1 "Detallado 1", 2 "Detallado 2".
    int reportType() const { return reportType_; }
    bool reportTypeEnabled() const { return reportTypeEnabled_; }
    const FormRights& rights() const { return rights_; }

    /// Whether a command or field is enabled now: the header's and the line's states, and-ed with the rights.
    bool enabled(const QString& control) const;
    /// Whether the installation shows the control at all.
    bool shown(const QString& control) const;

    /// `cmdNuevo`: in state 0 a new document, in state 1 the header's save.
    void nuevo();
    /// `cmdRevertir`.
    void revertir();

    void setDirection(StockDirection direction);
    void chooseMovementType(const QString& code);
    void enterWarehouse(const QString& typed);
    void pickWarehouse(const QString& code, const QString& name);
    void enterAccount(const QString& typed);
    void pickAccount(const QString& account, const QString& description);
    void enterObservation(const QString& text);
    void enterCreditNote(const QString& number);
    void enterConsecutive(const QString& consecutive);
    void tickSupplierNote(bool ticked);
    void enterSupplier(const QString& typed);
    void tickEditCost(bool ticked);
    void chooseReportType(int type);

    /// `cmdNuevoItem` with no line under entry.
    void nuevoItem();
    /// `cmdModificar` with no line under entry: the selected line.
    void modificar();
    /// `cmdModificar` in line entry.
    void cancelLine();
    /// `cmdNuevoItem` in line entry: the line checks, then the line is built and stored.
    void salvarLinea();
    /// `cmdBorrar`: asks, then deletes the selected line. False when nothing was deleted.
    bool borrar();
    /// A row of the grid: its values fill the line fields.
    void selectLine(qsizetype row);

    /// Refuses when the header has no warehouse yet: before the product is typed.
    void requireWarehouse() const;
    void enterProduct(const QString& typed);
    /// A product chosen in the lookup, with its lot.
    void pickProduct(const QString& code, const QString& lot);
    void enterLot(const QString& typed);
    void pickLot(const QString& lot);
    void enterQuantity(Decimal quantity);
    void enterCost(Decimal cost);
    void enterPercent(Decimal percent);

    /// `cmdProcesar`: asks, checks the right again, posts, prints and clears. False when nothing was posted.
    bool procesar();
    /// The search's choice: loads the adjustment of that entry.
    void load(const EntryKey& entry);
    /// `cmdimprim`: prints the adjustment of the entry held.
    void imprimir();

private:
    void readRights();
    void loadMovementTypes(StockDirection direction);
    void movementTypeChosen();
    QString accountDescription(const QString& account);
    void followDirectionEntryType();
    void clearHeader();
    void clearLine();
    void refreshStock();
    void proposeCost();
    void checkLine();
    AdjustmentEntryLine buildLine();
    AdjustmentPrint printRequest() const;
    void afterPrint();
    bool asksCreditNote(const QString& movementType);
    void requireSupervisorPermission();

    Session& session_;
    AdjustmentServices services_;
    AdjustmentHeader header_;
    AdjustmentLineFields line_;
    DocumentLines<AdjustmentEntryLine> lines_;
    HeaderState state_ = HeaderState::Idle;
    Decimal total_;
    Table types_;
    QString accountMask_;
    EntryKey entry_;
    /// The entry type that the next posting takes.
    QString postingType_;
    FormRights rights_;
    int reportType_ = 0;
    bool reportTypeEnabled_ = false;
    bool accountEnabled_ = false;
};

/// "Buscar producto": the products that keep stock, by their rows in the warehouse, with the lot.
Lookup adjustmentProducts(const QString& warehouse);
/// "Busqueda de saldos por Lote": the lots of the product and their stock in the warehouse.
Lookup adjustmentLots(Session& session, const QString& product, const QString& warehouse);
/// "Buscar proveedor".
Lookup adjustmentSuppliers();

} // namespace nivar
