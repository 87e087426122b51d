#pragma once

#include "base/table.h"
#include "core/document_lines.h"
#include "orders/order_posting.h"

namespace nivar {

/// The line fields of the order form.
struct OrderLineFields {
    QString cnumproduc;
    QString cdescprodu;
    QString cunimedida;
    /// Empty for "NO APLICA".
    QString ccodbodega;
    QString ccodoperac = "00";
    Decimal ncantidad = 1;
    Decimal npreciouni;
    Decimal ndescuento;
    Decimal nmontodes;
    Decimal npreciotot;
    Decimal nimpuestos;
    Decimal nmtoimpues;
    /// The unit cost.
    Decimal npreciocos;
    /// The stock of the line's warehouse, shown only.
    Decimal nexistenci;
    bool cmaneexist = false;
    /// The product's price may be typed over.
    bool cmodipreci = false;
    /// The operation types of the product: `cdesoperac`, `ccodoperac`.
    Table operationTypes;
};

/// The dialogs that the entry opens, so that tests can stand in for them.
struct OrderServices {
    /// `fafpususup`: true once that supervisor has authorised a discount above its category's limit.
    std::function<bool(const QString& supervisor)> fafpususup = [](const QString&) { return false; };
};

/// The order form `fafppedido` without its window: the lists it opens with, its three modes, the header and its
/// checks, the lines with their prices and totals, the available credit, the save, the revert, the void and the
/// loading of a stored order. Operations refuse by throwing; a refusal may name the field to go back to.
class OrderEntry {
public:
    /// The opening reads; one that fails refuses, and the form does not open.
    explicit OrderEntry(Session& session, OrderServices services = {});

    /// 0 browse, 1 new order, 2 modifying.
    int mantenimiento() const { return mode_; }
    const OrderHeader& header() const { return header_; }
    const OrderLineFields& line() const { return line_; }
    const std::vector<OrderLine>& lines() const { return lines_.lines(); }
    std::optional<qsizetype> selectedLine() const { return lines_.selected(); }
    LineMode lineMode() const { return lines_.mode(); }
    const OrderSettings& settings() const { return settings_; }

    /// "Disponible", "Capacidad", and the two availabilities of the installations that ask for a promissory note.
    Decimal nmontodisp() const { return available_; }
    Decimal ncapacidad() const { return capacity_; }
    Decimal nDisponibleSin() const { return withoutNote_; }
    Decimal nDisponibleCon() const { return withNote_; }

    /// The lists, as caption and code: `cdesbodega`/`ccodbodega` ("NO APLICA" first), `cdescripci`/`ccodtipcli`,
    /// `cdetalleli`/`ccodigolin`, `cdesformpa`/`ccodformpa` ("Ninguna" first), `ccdescguias`/`ccodiguias`,
    /// `cdescmoned`/`ccodmoneda`, and the kinds "Pedido"/"PED", "Proforma"/"PRO".
    const Table& warehouses() const { return warehouses_; }
    const Table& priceLists() const { return priceLists_; }
    const Table& creditLines() const { return creditLines_; }
    const Table& paymentForms() const { return paymentForms_; }
    const Table& guides() const { return guides_; }
    const Table& currencies() const { return currencies_; }
    const Table& kinds() const { return kinds_; }
    const QString& guide() const { return guide_; }
    /// The exemption percentage of the client shown, while the exemption logic is on.
    Decimal exemptionPercent() const { return exemptPercent_; }
    /// "En la búsqueda mostrar solo pedidos en estado pendiente", where orders await deposits.
    bool pendingOnly() const { return pendingOnly_; }
    void tickPendingOnly(bool ticked) { pendingOnly_ = ticked; }
    /// `cmddeposito`: asks, then marks the order's deposit applied. True when it was.
    bool applyDeposit();

    /// Whether the installation shows the control at all.
    bool shown(const QString& control) const;
    /// Whether a command or field is enabled now.
    bool enabled(const QString& control) const;
    /// The tooltips of New/Save and Modify/Cancel in this mode.
    QString newTooltip() const;
    QString modifyTooltip() const;

    /// `cmdNuevo`: in browse a new order; in new or modify mode the save. True when an order was saved.
    bool nuevo();
    /// `cmdModificar`: in browse the modification of the order shown; in new or modify mode the revert, which needs no
    /// right.
    void modificar();
    /// Leaves an order under entry, as its window goes: a modification's credit request back in force, whatever the
    /// rights; the screen keeps what it shows.
    void leave();
    /// `cmdAnular`: asks, then voids the order shown. True when it was voided.
    bool anular();
    /// Loads a stored order, as the search chose it.
    void cargar_pedido(const QString& cnumpedido);

    /// The client's identifier as typed and left; a lookup's choice goes through it too.
    void enterClient(const QString& typed);
    void enterName(const QString& name) { header_.cnombrecli = name; }
    /// The notes, stripped of line breaks and of the characters the notes do not keep.
    void enterNotes(const QString& notes);
    void pickSeller(const QString& code) { header_.ccodvendor = code; }
    /// The credit line of that code, chosen by its caption in the list. The order keeps only the code, which the list
    /// shows as the first line that carries it: a later line with the same code is refused, as it cannot be stored.
    void chooseCreditLine(const QString& code, const QString& caption = {});
    /// `cmdDispo`: the available credit of the client on the chosen line, net of the order.
    void computeAvailability();
    void enterAttention(const QString& text) { header_.catencion = text.left(30); }
    void enterDelivery(const QString& text) { header_.ctiementre = text.left(30); }
    void choosePaymentForm(const QString& code) { header_.ccodformpa = code; }
    void enterProject(const QString& text) { header_.cproyecto = text.left(35); }
    /// Warns, and keeps it, when it comes before the order's date.
    void enterValidity(QDate date);
    void enterBudget(const QString& text) { header_.cpresupues = text.left(20); }
    void choosePriceList(const QString& code);
    void chooseKind(const QString& code) { header_.cestadoped = code; }
    void chooseGuide(const QString& code);
    void chooseCurrency(const QString& code) { header_.ccodmoneda = code; }

    /// `cmdNuevoItem`: with no line open a new line, with one open its checks and its save.
    void nuevoItem();
    /// `cmdModificaItem`: with no line open the selected line, with one open its revert.
    void modificarItem();
    /// `cmdBorraItem`: asks, then removes the selected line. True when one was removed.
    bool borrarItem();
    /// A row of the grid: its values fill the line fields.
    void selectLine(qsizetype row);
    void enterQuantity(Decimal quantity);
    /// The product's code as typed: padded to 15 digits and loaded.
    void enterProduct(const QString& typed);
    void chooseWarehouse(const QString& code);
    void enterPrice(Decimal price);
    void enterDiscountPercent(Decimal percent);
    void enterDiscountAmount(Decimal amount);
    void chooseOperation(const QString& code) { line_.ccodoperac = code; }
    void enterDescription(const QString& text) { line_.cdescprodu = text.left(200); }

private:
    void openLists();
    void clear();
    void loadProduct();
    /// Whether a branch sells from the principal's warehouse: a consolidating installation of orders or proformas.
    bool sellsFromThePrincipal();
    /// The stock that the line under entry shows: the principal's warehouse 0001 less what is in transit, for a product
    /// that keeps stock, where the branch sells from it; else the line's warehouse's, 0 without one.
    Decimal lineStock(bool keepsStock, bool fromThePrincipal);
    void lineTotal(bool amountTyped = false);
    void totals();
    void validar();
    void validarItem();
    void salvarItem();
    void computeNoteAvailabilities();
    bool met_infoexone(const QString& client);
    Decimal exemptTax(Decimal productTax) const;
    void readRights();
    bool lineOpen() const { return lines_.editing(); }

    Session& session_;
    OrderServices services_;
    OrderSettings settings_;
    /// Where only some users may create and change orders: whether this one may.
    bool mayEdit_ = true;
    bool pendingOnly_ = false;
    Decimal exemptPercent_;
    /// The product's own price, below which some installations may not sell.
    Decimal productPrice_;
    bool operationTypeRequired_ = false;
    QString rounding_;
    int mode_ = 0;
    OrderHeader header_;
    OrderLineFields line_;
    DocumentLines<OrderLine> lines_;
    QString guide_;
    Decimal available_, capacity_, withoutNote_, withNote_;
    Table warehouses_, priceLists_, creditLines_, paymentForms_, guides_, currencies_, kinds_;
};

} // namespace nivar
