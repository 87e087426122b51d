#pragma once

#include "base/table.h"
#include "db/statements.h"
#include "sales/entry/sale_terms.h"
#include "sales/invoice_line.h"
#include "sales/sales_register.h"

namespace nivar {

/// `aplicar_descuento`: asks whether the invoice takes a discount, and which percentage, and applies it to every
/// line. Answers the percentage, 0 when none; the lines keep their tax exemption and the discount that their totals
/// used. Refuses, with the lines as they were, when a product cannot be read.
Decimal aplicar_descuento(Session& session, const SalesRegister& till, const SaleTerms& terms,
                          std::vector<InvoiceLine>& lines);

/// The operation types that the product may be sold under, as name and code: its own and those of every product.
Table operationTypes(const Statements& db, const QString& product);

/// `met_cargtipope`: the operation types that the product may be sold under, as name and code. Refuses when the
/// types are asked and the product has none of its own.
Table met_cargtipope(Session& session, const SalesRegister& till, const QString& product);

/// `met_validaexistenciasolicitudes`: refuses when the pending inter-warehouse requests for the product take all of
/// the stock shown.
void met_validaexistenciasolicitudes(Session& session, const QString& product, Decimal stock, const QString& caption);

/// `cargar_contratos`: "NO APLICA", with no code, then every contract type, as caption and code.
Table cargar_contratos(Session& session, const QString& caption);

/// `met_cargarsolicitantes`: the persons who request invoices, as name and identifier; empty after a failed read.
Table met_cargarsolicitantes(Session& session);

} // namespace nivar
