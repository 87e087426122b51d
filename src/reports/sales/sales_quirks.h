#pragma once

#include "core/installations.h"

/// The quirks that the sales report's rules and its form share.
namespace nivar {

/// Installations whose "Tarjeta" is the payable balance, "50" ("C x P" on the form).
NIVAR_QUIRK(payableBalanceForm, "0017", "0345");
/// Installation whose fifth payment choice is the withdrawal of products, "97".
NIVAR_QUIRK(productWithdrawalForm, "0017");
/// Installation with an hour range within the period.
NIVAR_QUIRK(salesHourRange, "0025");
/// Installation with the suppliers' format of the product report.
NIVAR_QUIRK(supplierSalesFormat, "0121");
/// Installation whose product report may show the real stock.
NIVAR_QUIRK(realStockColumn, "0229");

/// Installation with the payments of each invoice of the detail in place of its lines.
NIVAR_QUIRK(paymentsOfDetail, "0114");

/// Installation with the table of payment forms in place of the report.
NIVAR_QUIRK(paymentFormTable, "0232");

/// Installation whose product report and workbook show the category when the report is filtered by one.
NIVAR_QUIRK(productCategoryColumn, "0008");
/// Installation whose sales are sent to its credit and collection office.
NIVAR_QUIRK(salesSentToCollection, "E002");
/// Installation whose workbooks show the electronic invoice's number.
NIVAR_QUIRK(electronicNumberInWorkbook, "0044");
/// Installation with a layout of its own for the report by invoice, its requester and note, and the electronic
/// invoice's number in its reports and workbooks.
NIVAR_QUIRK(invoiceLayoutOf0101, "0101");
/// Installation that may show the purchase-order number of each invoice: the form offers the option and the invoice
/// reports add the column.
NIVAR_QUIRK(purchaseOrderOfInvoice, "0379");

/// Installation with its own workbooks by invoice, detail and client, with the gross sale, seller and city.
NIVAR_QUIRK(invoiceLayoutsOf0049, "0049");
/// Installations whose detail workbook is one row per line with the supplier and the associate, and the one of
/// them that adds the supplier's country.
NIVAR_QUIRK(flatDetailWorkbooks, "0010", "0307");
NIVAR_QUIRK(supplierCountryInDetail, "0307");
/// Installation with a sales report of its own: the statements of its report types without any installation's
/// columns, and layouts of its own by invoice, detail and product.
NIVAR_QUIRK(ownSalesReport, "0258");

} // namespace nivar
