#pragma once

#include "core/lookup.h"
#include "payments/split/sale_to_pay.h"

/// What a sale can be paid with. Each list has the name in its first column and the code in its second.
namespace nivar {

/// The payment forms that the register offers this customer. Refuses when it has none.
Table cargar_formapago(const SaleToPay& sale);
/// The active banks.
Table cargar_bancos(Session& session);
/// A bank's debit or credit cards, as the payment form asks.
Table cargar_tarjetas(Session& session, const QString& ccodibanca, const QString& ccodformpa);
/// The associate's deduction accounts. The code is the product followed by the account's number; `ccoddeducc` and
/// `nmtoprinci` follow.
Table cargar_productos(const SaleToPay& sale);
/// The product from which withdrawals are paid, in the same columns.
Table cargar_producto_parametro(const SaleToPay& sale);
/// The movement types that lower a product's balance.
Table cargar_movimientos(Session& session, const QString& ccoddeducc);
/// The client's receivable lines.
Table cargar_cxc(const SaleToPay& sale);
/// The payment frequencies, shortest first.
Table cargar_frec(Session& session);
/// The customers' purchase orders that have a balance, which follows as `nsaldorden`.
Table openPurchaseOrders(Session& session);

/// What the client owes.
Decimal cargar_saldo(const SaleToPay& sale);
/// The client's balance in favour, less what this sale already takes from it.
Decimal cargar_saldo_cxp(const SaleToPay& sale);
/// The customer's open loans or receivables: number, name, due, balance, overdue.
Table customerDebts(const SaleToPay& sale);
/// A supplier's `ccompania`, `nsobregiro` and payable balance `nsaldoactu`.
std::optional<Row> supplierToCharge(const SaleToPay& sale, const QString& ccodprovee);
/// An expense type's `cdescgasto`, with its `ccuentacon` and that account's `cdescripci` in a cost centre.
std::optional<Row> busca_gasto(Session& session, const QString& cconcgasto, const QString& ccodcentro);

Lookup payableSuppliers();
Lookup payableAccounts();
Lookup expenseTypesOf(const QString& ccodcentro);

/// Whether the customer is a supervisor who may charge the sale to its warehouse's cost centre.
bool chargesCostCentre(const SaleToPay& sale);
/// Whether the sale can be charged to the customer's purchase orders.
bool chargesPurchaseOrders(const SaleToPay& sale);

} // namespace nivar
