#pragma once

#include "core/document_lines.h"
#include "core/installations.h"
#include "orders/order_posting.h"

/// What the files of the order entry share: the quirks that its header and its lines both ask, and the key that keeps
/// a product on one line.
namespace nivar {

/// Installations that tell orders from pro-formas, and require a seller.
NIVAR_QUIRK(ordersOrProformas, "E002");
/// Installations whose orders need a promissory note beyond the associate's available credit.
NIVAR_QUIRK(promissoryNotes, "0379");
/// Installations whose prices may always be typed over, never below the product's cost.
NIVAR_QUIRK(pricesTypedOver, "0381");

inline const Message repeatedLine{"El producto seleccionado ya está incluido en la factura, utilice modificar",
                                  Icon::Stop};

inline QString lineKey(const OrderLine& line) {
    return line.ccodbodega + '|' + line.cnumproduc + (line.cmaneexist ? QString() : '|' + line.cdescprodu);
}

} // namespace nivar
