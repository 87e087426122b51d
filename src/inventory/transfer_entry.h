#pragma once

#include "core/lookup.h"
#include "inventory/transfer_print.h"

namespace nivar {

/// A line of the transfer form: what the posting takes, and what the grid shows beside it.
struct TransferEntryLine {
    TransferLine line;
    /// The unit's name.
    QString cnommedida;
    /// The line's warehouse: the origin for a typed line, the stored row's for a loaded one.
    QString ccodbodega;
    QString cdescbodega;
    Decimal npreciouni;
    Decimal npreciotot;
};

/// A unit of the product's stock rows in the origin warehouse.
struct TransferUnit {
    QString cunimedida;
    QString cnomunidad;
};

/// The warehouse sign-on `infplogbod`: the destination warehouse chosen, or nothing when the user went back.
using WarehouseSignOn = std::function<std::optional<QString>(const QString& prompt)>;

/// `infpinterb` without its window: the warehouses under their authorisation pairing, the consignment customer, the
/// movement types the user may take, the product with its lot, unit and stock in both warehouses, the lines, and the
/// form's three modes: entry, request (the pending requests of the signed-on destination) and view (a posted
/// transfer looked up). Operations refuse by throwing; a refusal names the field to go back to.
class TransferEntry {
public:
    static const QString caption;

    /// Reads the inventory parameters; in request mode signs on to the destination and loads its first pending
    /// request. Refuses, and the form does not open, when any of that fails or finds nothing.
    TransferEntry(Session& session, WarehouseSignOn signOn, PriceListChoice choosePriceList);

    bool requestMode() const { return requestMode_; }
    bool viewMode() const { return viewMode_; }
    /// The authorisation flag of the chosen warehouses, "S" or "N".
    const QString& authorisation() const { return cautmovint_; }
    /// Decimals of the quantities: four for the installations that count so, else two.
    int quantityDecimals() const;
    /// The form should close: request mode found no request left after a posting or a void.
    bool finished() const { return finished_; }

    const std::vector<std::pair<QString, QString>>& movementTypes() const { return types_; }
    int movementTypeLoads() const { return typeLoads_; }
    const QString& movementType() const { return ccodmovinv_; }
    void chooseMovementType(const QString& code);
    bool movementTypeEditable() const { return !viewMode_; }

    const QString& origin() const { return origin_.code; }
    const QString& originName() const { return origin_.name; }
    const QString& destination() const { return destination_.code; }
    const QString& destinationName() const { return destination_.name; }
    /// Leaving a warehouse's code: zero-padded, looked up among the warehouses that agree with the other's flag.
    void enterOrigin(const QString& typed) { enterWarehouse(origin_, typed, false); }
    void enterDestination(const QString& typed) { enterWarehouse(destination_, typed, true); }
    /// A choice of the warehouse lookup.
    void pickOrigin(const QString& code) { enterWarehouse(origin_, code, false); }
    void pickDestination(const QString& code) { enterWarehouse(destination_, code, true); }
    /// The lookup of warehouses that may pair with the other one.
    Lookup warehouseLookup(bool forOrigin) const;
    /// The code fields: open in entry mode until a line is added.
    bool warehouseCodeEditable() const { return !requestMode_ && !viewMode_ && !warehousesLocked_; }
    bool warehouseSearchEnabled() const { return !requestMode_ && !viewMode_; }

    bool consignment() const { return destinoconsignados_; }
    const QString& customer() const { return cidasociad_; }
    const QString& customerName() const { return cnombrecli_; }
    bool customerEditable() const { return destinoconsignados_ && !customerLocked_; }
    /// Leaving the customer's identifier: looked up in `ClienteFac`; found, it locks.
    void enterCustomer(const QString& typed);
    void pickCustomer(const QString& code, const QString& name);

    const QString& product() const { return cnumproduc_; }
    const QString& productName() const { return cdescprodu_; }
    bool productEditable() const;
    /// Entering the product's field without both warehouses only says what is missing.
    void enteringProduct() const;
    void enterProduct(const QString& typed);
    /// A product of the lookup, with its lot: the quantity opens with one.
    void pickProduct(const QString& code, const QString& lot);
    Lookup productLookup() const;

    const QString& lot() const { return clote_; }
    bool lotEditable() const { return lotOpen_ && productEditable(); }
    void enterLot(const QString& typed);
    const std::vector<TransferUnit>& units() const { return units_; }
    int unitLoads() const { return unitLoads_; }
    const QString& unit() const { return cunimedida_; }
    void chooseUnit(const QString& code);
    Decimal originStock() const { return existorigen_; }
    Decimal destinationStock() const { return existdestino_; }

    Decimal quantity() const { return ncantidad_; }
    bool quantityEditable() const;
    /// Whether the product takes fractions of its unit.
    bool quantityFractional() const { return fractional_; }
    /// The quantity's mask: with four decimals for a product whose quantities take them, whole otherwise; before a
    /// product, the installation's.
    QString quantityMask() const;
    /// Leaving the quantity: in entry mode the line is checked and added; in request mode it is marked to change.
    void enterQuantity(Decimal quantity);

    const QString& observations() const { return cobservaci_; }
    /// Observations on one line without the characters that the movement's text may not hold.
    void enterObservations(const QString& text);

    const std::vector<TransferEntryLine>& lines() const { return lines_; }
    /// Moving to another line: in request mode its product comes back to the entry fields.
    void selectLine(qsizetype index);
    qsizetype currentLine() const { return current_; }
    /// The grid's delete mark.
    bool deleteLine(qsizetype index);
    /// A click on a grid column's heading: "Código" orders the lines by product code and "Nombre" by name, both
    /// case-blind and keeping the selected line; the other columns' keys (category, location) are not on the lines,
    /// so their order stays, as every column's does at the installations that only refresh the grid.
    void orderBy(const QString& column);

    /// The request panel.
    const QString& requestName() const { return requestName_; }
    const QString& requestKey() const { return requestKey_; }
    Lookup requestLookup() const;
    /// A request chosen in the lookup.
    void loadRequest(const QString& key, const QString& name);

    Lookup transferLookup() const;
    /// A transfer chosen in the search: view mode.
    void viewTransfer(const QString& key);
    /// The search closed without a choice.
    void searchCancelled();

    bool guardarEnabled() const { return !requestMode_ && !viewMode_ && guardar_; }
    bool procesarEnabled() const { return !viewMode_; }
    bool revertirEnabled() const { return !requestMode_; }
    bool requestLinesEditable() const;
    bool anularShown() const;
    bool anularEnabled() const { return loaded_.has_value(); }

    /// "Procesar": a direct posting, the loaded request's posting, or "Movimiento no autorizado"; then the voucher.
    /// False when the user says no.
    bool procesar();
    /// "Guardar": the lines as a request. False when the user says no.
    bool guardar();
    /// "Revertir": leaves the loaded document, or removes the current line.
    void revertir();
    /// "Borrar": removes the current line of a request.
    void borrar();
    /// "Salvar": the entry fields applied to the request's lines.
    void salvar();
    /// "Anular": voids the loaded request and prints its void voucher. False when the user says no.
    bool anular();
    /// "Reimprimir Información".
    void reimprimir();
    /// `limpiar`.
    void limpiar();

private:
    struct Place {
        QString code;
        QString name;
    };

    void readParameters();
    void loadMovementTypes();
    void applyAccessRule();
    void enterWarehouse(Place& place, const QString& typed, bool destination);
    void checkConsignment();
    void readProduct();
    void loadUnits();
    void loadStock();
    void clearProduct();
    /// The checks of a line, in their order; a quantity above the origin's stock is replaced by it.
    void checkLine();
    void buildLine(bool replace);
    void copyLine(qsizetype index);
    bool loadNextRequest();
    bool loadPending();
    void loadDocument(const QString& key);
    void leaveView();
    void lockForRequest();
    void afterRequestDone();
    /// The form's right, which every posting, request and void of the form reads inside its transaction.
    static PostingRight formRight();
    TransferRequest request() const;
    TransferHeading heading() const;
    void print();

    Session& session_;
    PriceListChoice choosePriceList_;
    bool requestMode_ = false;
    bool newLogic_ = false;
    EntryKey entry_;
    std::vector<std::pair<QString, QString>> types_;
    int typeLoads_ = 0;
    QString ccodmovinv_;
    Place origin_;
    Place destination_;
    QString cautmovint_ = "N";
    bool guardar_ = true;
    bool warehousesLocked_ = false;
    bool destinoconsignados_ = false;
    QString cidasociad_;
    QString cnombrecli_;
    bool customerLocked_ = false;
    QString cnumproduc_;
    QString cdescprodu_;
    QString clote_;
    bool lotOpen_ = false;
    bool fractional_ = false;
    std::vector<TransferUnit> units_;
    int unitLoads_ = 0;
    QString cunimedida_;
    Decimal existorigen_;
    Decimal existdestino_;
    bool stockShown_ = false;
    Decimal ncantidad_;
    QString cobservaci_;
    std::vector<TransferEntryLine> lines_;
    qsizetype current_ = -1;
    bool changing_ = false;
    std::optional<Table> loaded_;
    bool viewMode_ = false;
    QString requestKey_;
    QString requestName_;
    bool finished_ = false;
};

} // namespace nivar
