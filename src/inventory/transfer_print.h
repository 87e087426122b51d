#pragma once

#include "inventory/transfer_posting.h"
#include "output/layout.h"

/// The vouchers of the transfer form: the transfer's, by its entry, and the void of a request.
namespace nivar {

/// `infpselcli`: the price list of a voucher at sale prices; nothing when the user goes back, which prints at cost.
using PriceListChoice = std::function<std::optional<QString>()>;

/// What the voucher's heading takes from the screen.
struct TransferHeading {
    QString ccodmovinv;
    QString cdesmovimi;
    /// The name of the request loaded, empty when there is none.
    QString solicitud;
    QString requestKey;
    QString ccodbodego;
    QString cdesbodego;
    QString ccodbodega;
    QString cdesbodega;
    QString cobservaci;
    /// The lines on the screen, for the voucher of the lines of the installations that print it.
    Table lines;
};

/// The movement rows of the transfer posted under that entry, with the product, the unit, the movement type and both
/// warehouses, under the layout `inreintbod` and the heading's values.
Report transferVoucher(Session& session, const EntryKey& entry, const TransferHeading& heading);
/// The same rows at the sale prices of a price list: a price that cannot be had is 0 in every price column.
void repriceAtSale(Session& session, Table& rows, const QString& priceList);
/// `imprimir`: the transfer's voucher in the installation's layout through the print dialog, after the commit. A failed
/// read, or an entry without rows, is told and prints nothing.
void printTransfer(Session& session, const EntryKey& entry, const TransferHeading& heading,
                   const PriceListChoice& choosePriceList);

/// The pending or voided rows of a request of that movement type and origin, under `inresolbod`.
Report requestVoidVoucher(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego);
/// `imprimir_anulación`: the void voucher; a request that cannot be read or has no rows is told and prints nothing.
void printRequestVoid(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego);

/// The transfer vouchers under their names, the screen's lines and the request's void.
std::vector<Layout> transferLayouts();

} // namespace nivar
