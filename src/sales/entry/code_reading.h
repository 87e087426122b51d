#pragma once

#include "base/decimal.h"
#include "base/refusal.h"

#include <optional>

namespace nivar {

class Session;

/// What a typed or scanned reading of the product code field comes to.
struct CodeReading {
    /// The product code, trimmed and zero-padded to 15; empty for an empty reading.
    QString code;
    /// The quantity that a scale label or code carries.
    std::optional<Decimal> quantity;
    /// `vpb_usabalanza`: the reading was a scale label or code.
    bool weighed = false;
};

/// Turns a reading into a product code: external codes, scale labels and codes, and prefixed readings, as each
/// installation has them. `barCodeOnly` is the register's `vplc_solobarra`. A scale label whose quantity is not six
/// digits is refused as a code of no product.
CodeReading readProductCode(Session& session, const QString& reading, bool barCodeOnly);

/// "El producto seleccionado no existe", as the load of a product refuses a code that names none.
Message unknownProduct();

/// A code as the tables keep it: zero-padded on the left to 15, or its first 15 characters.
QString paddedProductCode(const QString& code);

} // namespace nivar
