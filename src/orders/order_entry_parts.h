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

/// The orders' form's right of that kind (adding, modifying or deleting), with its refusal, which each write of the
/// form reads again inside its transaction: the save, the void, a modification's start and revert, and the release of
/// a deposit (the right to modify). The form is not one of the suite's: the menu's right, which opened it, is its
/// right.
inline PostingRight orderFormRight(RightKind kind) {
    const char* const refusal = kind == RightKind::Insert   ? "No posee derechos para agregar nuevos registros"
                                : kind == RightKind::Delete ? "No posee derechos para borrar registros"
                                                            : "No posee derechos para modificar registros";
    return {"fafppedido", kind, {}, {refusal}};
}

inline QString lineKey(const OrderLine& line) {
    return line.ccodbodega + '|' + line.cnumproduc + (line.cmaneexist ? QString() : '|' + line.cdescprodu);
}

} // namespace nivar
