#pragma once

#include "base/decimal.h"

#include <QString>
#include <vector>

/// How a purchase document's other charges reach the cost of its lines: the one rule that applying a document and
/// returning goods to the supplier both use. Amounts are in the document's currency.
namespace nivar {

/// What the spread knows of one line of the document, in the document's fixed order of lines.
struct SpreadLine {
    /// `ncantidad`.
    Decimal quantity;
    /// `npreciotot` + `nmtoimpues` + `nmontodesc`.
    Decimal value;
};

/// One charge of the document.
struct SpreadCharge {
    /// `ccodicargo`, which names the charge in a refusal.
    QString code;
    /// `ctipodistr`: "G" expense (spread over nothing), "C" by quantity, "P" by value, "M" in equal parts.
    QString kind;
    /// In the document's currency, rounded to cents.
    Decimal amount;
};

/// Each line's part of the charges, in the order of the lines: every line but the last rounded to cents, the last
/// taking the rest of each charge, so that the parts of one charge add up to it. A charge that cannot be spread
/// (no line, or quantities or values that add up to zero) is refused with "No es posible distribuir el cargo " and
/// its code.
std::vector<Decimal> spreadCharges(const std::vector<SpreadLine>& lines, const std::vector<SpreadCharge>& charges);

} // namespace nivar
