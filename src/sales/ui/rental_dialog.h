#pragma once

#include "forms/workspace.h"
#include "sales/invoice_line.h"

namespace nivar {

/// What the rental dialog is told about the product rented.
struct RentedProduct {
    QString cnumproduc;
    QString cnombprodu;
    /// `inproducto.cestadoalq`: "D" available, "M" in maintenance, "A" rented.
    QString cestadoalq;
    QString cidcliente;
};

/// `fafpalquil`: the terms on which the customer rents the product; nothing when the cashier drops the product.
std::optional<RentalLine> fafpalquil(Workspace& workspace, const RentedProduct& product);

} // namespace nivar
