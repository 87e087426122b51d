#pragma once

#include "base/decimal.h"
#include "base/refusal.h"

namespace nivar {

/// What a numeric column of the database holds: `digits` figures before the point and `decimals` after it, as
/// numeric(digits + decimals, decimals) does.
struct NumericColumn {
    int digits;
    int decimals;

    /// Whether the number, rounded to the column's decimals, fits.
    bool holds(Decimal number) const { return number.rounded(decimals).abs() < Decimal(10).pow(digits); }
    /// The largest number that fits: "9999999999999.99".
    QString largest() const { return QString(digits, '9') + (decimals > 0 ? "." + QString(decimals, '9') : QString()); }
};

/// The columns that documents' quantities, unit costs and amounts go to: a movement's quantity and unit cost, a
/// stock row's quantity, a movement's or a line's total and a journal amount.
inline constexpr NumericColumn movedQuantity{14, 4};
inline constexpr NumericColumn unitCost{14, 4};
inline constexpr NumericColumn stockQuantity{11, 4};
inline constexpr NumericColumn lineAmount{13, 2};

/// Refuses a number typed or read that its column, or a total that it feeds, cannot hold, before anything is sent:
/// "La cantidad excede el máximo permitido (99999999999999.9999).", with the focus on the field named.
inline void refuseBeyond(Decimal number, NumericColumn column, const QString& what, const QString& field = {}) {
    refuseIf(!column.holds(number), stop(what + " excede el máximo permitido (" + column.largest() + ")."), field);
}

} // namespace nivar
