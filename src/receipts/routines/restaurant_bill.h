#pragma once

#include "receipts/blocks.h"

/// The one reading of a restaurant bill that the restaurant receipts share: its header, lines and payments from the
/// open period or from the closings' tables, its electronic document and its amounts.
namespace nivar::receipt {

/// The period selector of the restaurant receipts: 1 the open period, 2 the reprint of a closed period's bill, 3 a
/// closed period's bill.
int periodSelector(const ReceiptCall& call);

/// Where a bill is read from.
enum class BillPeriod {
    Open,
    /// The closings' tables alone, of one closing when the call names it.
    Closed,
    /// The open period, and the closings' tables besides; a row in both is read once.
    OpenOrClosed,
};

struct BillReads {
    BillPeriod period = BillPeriod::Open;
    /// The closing whose history rows are read; any closing when empty.
    QString closing;
    /// The lines' totals carry their subsidy.
    bool linesWithSubsidy = false;
    /// A bill whose user is not in `geadminusu` is no bill.
    bool userRequired = false;
    /// A bill whose register is not in `facajas` is no bill.
    bool registerRequired = false;
};

/// A restaurant bill as its receipts read it: the header with the register's name `cnombrecaj` and the user's
/// `cnomusuari`; the lines by `norden` with their tax `nmtoimpues`; the payments by form with the short name, the
/// form's name `cdetformpa` and the loan of a credit.
struct RestaurantBill {
    Row header;
    Table lines;
    Table payments;
};
/// Refused with "No existe la factura que desea imprimir." when the bill is not there.
[[nodiscard]] RestaurantBill readRestaurantBill(Session& session, qint64 nconsfactu, const BillReads& reads);
/// The reads of a routine that follows the period selector.
[[nodiscard]] BillReads bySelector(const ReceiptCall& call);

/// How a bill's electronic document counts.
struct BillElectronicRule {
    /// A document issued in contingency counts as electronic.
    bool contingencyCounts = false;
    /// `faparametr.cconedorne` "S" makes every bill electronic.
    bool everyBillWhenEndorsed = true;
    /// When the void's replacement keys, `cur_anulaFac`, replace the bill's key: never, for an electronic bill, or
    /// whenever the bill is not endorsed.
    enum class VoidedKeys { Never, WhenElectronic, Always } voidedKeys = VoidedKeys::Never;
    /// The bill's register is part of the look-up.
    bool byRegister = true;
};
/// The bill's electronic document, with its type `ctiquefact` in `kind`; empty and not accepted when electronic
/// invoicing is off or connected to no authority, or the read fails.
struct BillElectronic : ElectronicInvoice {
    QString kind;
    /// Characters 22 to 41 of the key.
    QString consecutive() const { return key.mid(21, 20).trimmed(); }
};
[[nodiscard]] BillElectronic billElectronic(Session& session, const ReceiptCall& call, const BillElectronicRule& rule);

/// What was received less what was applied, over every payment: with several payments the first one alone says
/// nothing.
[[nodiscard]] Decimal changeOf(const Table& payments);

/// What the restaurant receipts work out: the total with service and tax, rounded as the inventory's parameters say;
/// the change; the financing of a credit less its instalments in transit.
struct BillAmounts {
    Decimal total;
    Decimal change;
    Decimal financed;
    /// The instalments in transit, already taken from `financed`.
    Decimal inTransit;
    QString loan;
};
[[nodiscard]] BillAmounts amountsOf(Session& session, const RestaurantBill& bill);
/// The amount rounded by the inventory's mode `cdecimales`, unless `credoprecu` says the prices are rounded.
[[nodiscard]] Decimal roundedByInventory(Session& session, Decimal amount);

} // namespace nivar::receipt
