#pragma once

#include "receipts/frames/restaurant_frame.h"

/// What the restaurant vouchers share: the shapes of their lines, the standard voucher's lines told by their
/// differences, the second series' first and last lines, and the layouts that some print in place of text. Each
/// voucher's own lines and its row stand in `restaurant_voucher_receipts.cpp`.
namespace nivar::receipt::vouchers {

extern const QString dashes;
extern const QString thanks;
extern const QString provisionalNote;

// The shapes of the standard voucher's lines.

/// A line per item: the quantity in "99999.99", the description in 20 and the line's total in "999,999.99"; with
/// `markTaxed` the description of a taxed item after "* ".
void lineRows(Tape& tape, const Soda& soda, bool markTaxed = false);
/// The label right-aligned in 24 and the amount in "9999,999,999.99".
void totalRow(Tape& tape, const QString& label, Decimal amount);
/// "CAMBIO" with the change, where above zero.
void changeRow(Tape& tape, const Soda& soda);
/// The standard totals: the subtotal where shown, then the subsidy, the service and the tax where above zero, and the
/// total.
void standardTotals(Tape& tape, const Soda& soda, const QString& taxLabel = "I.V.A.:", bool subtotal = true,
                    const QString& totalLabel = "TOTAL     :");
/// A row of what was received per payment, then the change where above zero.
void paymentTotals(Tape& tape, const Soda& soda, const QString& label = "PAGO      :");
/// The payment's short name in 25 and what was received.
void paymentRow(Tape& tape, const Row& payment);
void ticketLine(Tape& tape, const Soda& soda);
void collectionLine(Tape& tape, const Soda& soda);
void heading(Tape& tape, const QString& text = "CANTIDAD PRODUCTO                 PRECIO");
/// "INTERNO" or "PUBLICO", or the words given.
QString clientType(const Soda& soda, const QString& internal = "INTERNO");
/// The voided banner of a void's voucher.
void banner(Tape& tape, const Soda& soda);
/// "Factura electrónica No:" and the key in two lines of 40, then an empty line.
void keyLines(Tape& tape, const QString& key);

// The standard voucher and those told by its items.

/// The items of the standard voucher in which the routines that follow it differ.
struct StandardItems {
    enum class DateLine {
        DateAndPhone,
        DateTimeAndPhone,
        WorkstationTimeAndPhone,
        DateAlone
    } date = DateLine::DateAndPhone;
    /// After the date: "Cliente:", the associate and the client.
    bool clientAfterDate = false;
    bool reprintLine = true;
    bool thanksAndPayment = true;
    /// The ticket line gives way to the electronic consecutive where an installation says so.
    bool ticketByInstallation = true;
    bool clientUnderTicket = true;
    bool electronicBlock = true;
    enum class Collection { WhenSubsidised, Always, Never } collection = Collection::WhenSubsidised;
    bool heading = true;
    bool subtotal = true;
    QString totalLabel = "TOTAL     :";
    QString paymentLabel = "PAGO      :";
    enum class Closing { ByInstallation, AssociateAndType, Type, ClientName } closing = Closing::ByInstallation;
    bool cashier = true;
    enum class Signature { ByInstallation, WithoutId, None, ThreeLines } signature = Signature::ByInstallation;
    /// The two empty lines after the signature.
    bool closingLines = true;
    /// The resolution of an electronic bill, or the note of one in contingency.
    bool footer = true;
};

/// The name, the client's id where an installation says so, and the signature line of a bill on credit.
void signatureBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature);
/// The standard voucher's lines with the items given.
void standardLines(Tape& tape, Soda& soda, const StandardItems& items);

// The second series, which shares the standard's first lines and its closing block.

/// The company, the date with the phone, the reprint line and the thanks.
void seriesHeader(Tape& tape, const Soda& soda);
/// The client or its type, as the installation says, and the cashier.
void closingLine(Tape& tape, const Soda& soda);
/// An empty line, the closing line, the banner, the signature and two empty lines.
void closingBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature);

// The layouts that some vouchers print in place of their text, each when it answers true.

/// The standard voucher's layout "COMSODREMO", at the installation that prints one.
bool comsodremo(Soda& soda);
/// The mailed or printed layout of an electronic bill, at the installations that have it.
bool sodaumbrek(Soda& soda);
/// The layout "SODAREMOT6" of an electronic bill, when the format names it.
bool sodaremot6(Soda& soda);

} // namespace nivar::receipt::vouchers
