#pragma once

#include "core/document_lines.h"
#include "core/form_rights.h"
#include "inventory/requisition_import.h"
#include "inventory/requisition_print.h"

namespace nivar {

/// The inventory parameters that the requisition form reads when it opens.
struct RequisitionParameters {
    QString ctipasient;
    QString cmovirequi;
    QString cmovimanul;
    /// "U": the person who collects the goods is one of the users; else one of the employees.
    QString cidrequisi;
    QString cvalutcenc;
    QString cbodegacos;
    bool cusaconsec = false;
    /// Rows of the distribution by department that govern inventory; above zero the centres, concepts and accounts
    /// come from it.
    qint64 cmodifinv = 0;
    /// The user's own cost centres only.
    bool centrosCosto = false;
    /// The database has the newer routines of requisitions.
    bool cvalidareq = false;
};

/// The line panel.
struct RequisitionPanel {
    QString ccodbodega;
    QString cnumproduc;
    QString cdescprodu;
    /// The product's unit, and the exit unit.
    QString cunimedida;
    QString cunimedid1;
    Decimal nexistenci;
    Decimal ncantidad;
    Decimal npreciouni;
    Decimal npreciotot;
    QString cconcgasto;
    /// The account chosen in the account list: its code.
    QString ccuentadis;
};

/// The dialogs that the entry calls, so that tests can stand in for them.
struct RequisitionServices {
    /// Prints the requisition shown.
    std::function<void(Session&, qint64 number, bool centreConsecutive)> print = printRequisition;
    /// The note dialog of one installation, given the line's total cost and the notes.
    std::function<void(Decimal total, const QString& notes)> note;
};

/// The requisition form `infprequis` without its window: its parameters and lists, the header, the line panel and
/// the lines, the save, the void, the search, the print, a request loaded and processed, and the import.
/// Operations refuse by throwing.
class RequisitionEntry {
public:
    /// The loaders of the opening, in their order; the first that refuses keeps the form from opening.
    explicit RequisitionEntry(Session& session, RequisitionServices services = {});

    const RequisitionParameters& parameters() const { return parameters_; }
    const RequisitionHeader& header() const { return header_; }
    const RequisitionPanel& panel() const { return panel_; }
    const std::vector<RequisitionLine>& lines() const { return lines_.lines(); }
    std::optional<qsizetype> selectedLine() const { return lines_.selected(); }
    LineMode lineMode() const { return lines_.mode(); }
    bool adding() const { return adding_; }
    const FormRights& rights() const { return rights_; }

    /// The lists: centres (cdescentro, ccodcentro), concepts (cdescgasto, cconcgasto, ccuentacon), warehouses
    /// (cdesbodega, ccodbodega, ccuentacon), accounts (cdescripci, ccodgasto, ccuentacon), all units and the exit
    /// units (cnomunidad, cunimedida).
    const Table& list(const QString& name) const { return lists_.at(name); }

    bool enabled(const QString& control) const;
    bool shown(const QString& control) const;
    /// Whether a product's code may hold any character, not only digits.
    bool freeProductCodes() const;

    /// `cmdNuevo`: a new requisition while browsing, its save while adding. False when the save was refused.
    bool nuevo();
    /// `cmdRevertir`.
    void revertir();
    /// The centre picked by the user reloads the concepts and the warehouses; set by the program, the concepts.
    void pickCentre(const QString& code, bool byUser = true);
    void enterNotes(const QString& text);
    void enterPerson(const QString& name);
    /// "Buscar Usuarios" or "Buscar Empleado", as the parameters say.
    Lookup personLookup() const;

    /// `cmdNuevoItem` with no line under entry.
    void nuevoItem();
    /// `cmdModificar` with no line under entry: the selected line.
    void modificar();
    /// `cmdModificar` in line entry.
    void cancelLine();
    /// `cmdNuevoItem` in line entry.
    void salvarLinea();
    /// `cmdBorrar`: every line of the selected line's product and warehouse.
    void borrar();
    void selectLine(qsizetype row);

    void pickWarehouse(const QString& code);
    void enterProduct(const QString& typed);
    /// "Buscar producto": the products with a stock row in the panel's warehouse.
    Lookup productLookup() const;
    void pickExitUnit(const QString& unit);
    void enterQuantity(Decimal quantity);
    void pickConcept(const QString& code);
    void pickAccount(const QString& account);
    /// `cmd_nota`.
    void nota();

    /// `cmdAnula`: checks, asks, voids. False when nothing was voided.
    bool anular();
    /// `cmdImprimir`.
    void imprimir();
    /// The search's choice.
    bool cargar(qint64 number);
    /// `cmdprosol` before its lookup.
    void startRequestSearch();
    /// `cmdprosol`'s choice, or nothing when none was chosen.
    void cargarSolicitud(std::optional<qint64> number);
    /// `Botonprocesa1`. False when nothing was processed.
    bool procesar();
    /// `cmdimportar`'s file; an empty path is a dialog left without one.
    void importar(const QString& path);
    /// The lines of a workbook already read, in place of those entered.
    void importFrom(const Sheet& sheet);

private:
    void cargar_parametros();
    void loadList(const QString& name);
    void cargar_gastos();
    void cargar_cuentas_gastos();
    void cargar_unidades(const QString& unit);
    Decimal getconvunid(const QString& exitUnit, const QString& productUnit);
    void readRights();
    void limpia_encabezado();
    void limpia_detalle();
    void setAdding(bool adding);
    void lineTouched();
    void costLine();
    /// The lines to save: those that a spreadsheet brought completed and checked as a typed line is, with the
    /// warehouse's account, the concept's expense account and the cost of the costing service.
    std::vector<RequisitionLine> linesToSave();
    void showRequisition(const LoadedRequisition& loaded);
    /// Whether the requisitions' header keeps the descriptions of the account and the concept.
    bool keepsDescriptions() const;
    /// The descriptions that the save of that requisition kept on its header.
    void keepStoredDescriptions(const RequisitionRequest& saved);
    /// The lines saved, each with the stock that its movement stored, as a requisition loaded again shows them.
    void showStored(std::vector<RequisitionLine> lines, const PostedRequisition& posted);
    RequisitionRequest request() const;

    Session& session_;
    RequisitionServices services_;
    RequisitionParameters parameters_;
    RequisitionHeader header_;
    RequisitionPanel panel_;
    DocumentLines<RequisitionLine> lines_;
    std::map<QString, Table> lists_;
    FormRights rights_;
    bool adding_ = false;
    bool pcarga_ = false;
    /// A request is on the screen, not yet processed.
    bool requestShown_ = false;
    bool cbuscasoli_ = false;
    bool processEnabled_ = false;
    bool processShown_ = true;
    /// The entry that the form last took, which the validation of a processing names.
    EntryKey lastEntry_;
};

} // namespace nivar
