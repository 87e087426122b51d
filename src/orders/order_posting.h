#pragma once

#include "base/decimal.h"
#include "core/form_rights.h"

#include <QDate>

namespace nivar {

class Session;

/// One line of an order, as the form keeps it and `fadetapedi` stores it.
struct OrderLine {
    QString cnumproduc;
    /// Empty for "NO APLICA".
    QString ccodbodega;
    /// The warehouse's name, for the grid.
    QString cdesbodega;
    QString cunimedida;
    QString cdescprodu;
    Decimal ncantidad;
    Decimal npreciouni;
    Decimal ndescuento;
    Decimal nmontodesc;
    Decimal nmtoimpues;
    Decimal npreciotot;
    Decimal nmontocost;
    /// The tax percentage applied.
    Decimal nimpuestos;
    /// The exemption percentage applied, while the exemption logic is on.
    Decimal nporcexone;
    bool cmaneexist = false;
    /// "00" when none was chosen.
    QString ccodoperac;
    QString ccodcentro;
};

/// An order's header, as the form shows it.
struct OrderHeader {
    QString cnumpedido;
    QString ccodtipcli;
    /// "P", "F" or "A".
    QString cstatdocum;
    /// "PED" or "PRO" where the installation tells orders from pro-formas; empty elsewhere.
    QString cestadoped;
    QString cnombrecli;
    QString cidasociad;
    QString cnotadocum;
    QString ccodvendor;
    QString catencion;
    QString ctiementre;
    QString ccodformpa;
    QString cproyecto;
    QString cpresupues;
    QString clineacred;
    QString cnumsolici;
    QString ccodmoneda;
    QString ctipodispo;
    QString cbloqueape;
    QDate dfechacrea;
    /// Null for none.
    QDate dvigencia;
    bool exonerated = false;
    Decimal nmontoneto;
    Decimal nmontodesc;
    Decimal nmontoimpu;
    Decimal nmontotota;
};

/// The validity stored for an order without one.
QDate noValidity();

/// What a save needs besides the order, as the form read it at opening.
struct OrderSettings {
    /// `faparametr.ccreasolic`: every order carries a credit request.
    bool ccreasolic = false;
    /// The exemption logic stores each line's tax and exemption percentages.
    bool exemptionLogic = false;
    /// Orders carry a currency.
    bool currency = false;
    /// The database has `faencapedi.cexoneraiv`.
    bool exemptionColumn = true;
    /// Linked credit requests are voided with their order.
    bool linkedRequests = false;
};

/// The save of an order: a new one when its number is empty, else a modification of that pending order.
struct OrderSave {
    OrderHeader header;
    std::vector<OrderLine> lines;
    OrderSettings settings;
    /// The text of the chosen guide, added to a new order's notes where the installation has guides.
    QString guide;
    /// The form's right to add or to modify, read again before the save writes; none for a save made by no form.
    std::optional<PostingRight> right;
};

/// An order as its save left it.
struct SavedOrder {
    QString cnumpedido;
    /// Empty when orders carry no credit request.
    QString cnumsolici;
    /// The validity as stored.
    QDate dvigencia;
};

/// An order's number as stored: 15 digits.
QString orderNumberText(qint64 number);

/// `getconsecutivo`: the next order number without taking it. Where orders are numbered by month, a counter of
/// another month starts again at once at the work date's month.
QString getconsecutivo(Session& session);

/// `salvar`: the order, its credit request where orders carry one, its header and its lines, in one transaction.
/// The form's right is read again first. The request's number is taken before it and stays spent. A modification finds
/// its order still pending, or is refused with nothing written.
SavedOrder salvar(Session& session, const OrderSave& save);

/// The order's state as stored now; empty when it is gone.
QString orderState(Session& session, const QString& cnumpedido);

/// Starts the modification of a pending order, in one transaction that reads the form's right to modify first: its
/// state is read again under its lock, and its credit request, where orders carry one, is taken out of force until
/// the save or the revert.
void startModification(Session& session, const QString& cnumpedido, const QString& cnumsolici, bool ccreasolic,
                       const std::optional<PostingRight>& right = {});
/// After a modification was cancelled or left, in one transaction: the credit request comes back in force, while its
/// order is still pending. It reads no right: a modification begun can always be left, and only its save needs the
/// right to modify.
void revertModification(Session& session, const QString& cnumpedido, const QString& cnumsolici);

/// "Aplicar Depósito a Pedido": releases an order that waits for its deposit (`cbloqueape` "1" becomes "2"), in one
/// transaction that reads the form's right first. False, with nothing written, where the order no longer waits for
/// it: of two workstations, one releases it.
bool applyOrderDeposit(Session& session, const QString& cnumpedido, const std::optional<PostingRight>& right = {});

/// The void of a pending order in one transaction: the order, the stock in transit it holds, its credit request and,
/// where they are voided with it, its linked request. The form's right to delete is read again first.
void anular(Session& session, const OrderHeader& order, const OrderSettings& settings,
            const std::optional<PostingRight>& right = {});

} // namespace nivar
