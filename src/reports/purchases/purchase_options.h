#pragma once

#include "base/decimal.h"
#include "core/installations.h"

#include <QDate>
#include <QStringList>
#include <functional>

/// What the purchasing office asks of the purchase report: the filters over the suppliers' documents, the kind of
/// report and where it goes, and which of the screen's controls the rules between them have enabled or shown.
namespace nivar {

class Session;

/// "Ordenado por proveedor", "Ordenado por cliente", "Ordenado fecha del documento".
enum class PurchaseOrder { BySupplier = 1, ByAssociate = 2, ByDate = 3 };

/// A date filter: its box and its two dates, both whole days.
struct DateFilter {
    bool on = false;
    QDate from;
    QDate to;
};

/// A filter by amount: its box, its operator (">=", "<=", "=") and the amount, never below 0.
struct AmountFilter {
    bool on = false;
    QString operation = ">=";
    Decimal amount;
};

/// The first row of the warehouse and department lists: "Todos", whose code is one blank.
inline const QString everyEntry = " ";
/// The supplier type of "Todas las categorias".
inline const QString everySupplierType = "-666";
/// The bounds that "Rango  productos" starts at.
inline const QString firstProductCode = QString(15, '0');
inline const QString lastProductCode = QString(15, 'z');

struct PurchaseOptions {
    // The filters.
    QString currency;
    /// The codes of the states chosen in "Estado actual"; "TODOS" is the empty code.
    QStringList states{""};
    bool oneSupplier = false;
    bool supplierRange = false;
    bool bySupplierType = false;
    QString supplier;
    QString supplierName;
    QString lastSupplier;
    QString lastSupplierName;
    QString supplierType = everySupplierType;
    DateFilter documentDate, startDate, cancelDate, nextPayment, lastPayment;
    AmountFilter total, balance;
    /// "¿Que contenga?" and the product with its name.
    bool containsProduct = false;
    QString product;
    QString productName;
    bool productRange = false;
    QString firstProduct = firstProductCode;
    QString lastProduct = lastProductCode;
    /// "Rango  facturas": the numbers as typed, padded on the right to 20 characters.
    bool documentRange = false;
    QString firstDocument;
    QString lastDocument;
    bool byWarehouse = false;
    QString warehouse;
    bool byOrigin = false;
    QString origin;
    bool byAssociate = false;
    QString associate;
    QString associateName;
    /// "Incluir Centro Costo": the filter by cost centre and the report by cost centre.
    bool byCostCentre = false;
    QString firstCentre;
    QString lastCentre;
    /// "Buscar por Fuentes y/o Departamentos", the department (its list's row, 0 for none, 1 "Todos") and the source.
    bool byDepartments = false;
    QString department;
    QString departmentName;
    int departmentRow = 0;
    QString source;
    QString sourceName;
    /// The family chosen, and its name, which switches the filter on while it is not empty.
    QString family;
    QString familyName;

    // The kind of report.
    bool detailed = false;
    bool costsAndPrices = false;
    bool payments = false;
    bool summarised = false;
    bool expenseType = false;
    /// "Documento tributario", 0 or 1.
    int taxDocument = 0;
    bool departmentsAndSources = false;
    bool productLines = false;
    bool departmentSummary = false;
    /// "Reconstrucción de Saldos" and its date.
    bool rebuild = false;
    QDate rebuildDate;
    /// "Tipo de Proveedor", the nationality ("T", "N", "E" or one blank) and its own workbook box.
    bool supplierKind = false;
    QString nationality = everyEntry;
    bool kindWorkbook = false;
    PurchaseOrder order = PurchaseOrder::BySupplier;

    // Where it goes.
    bool workbook = false;
    QString path;
    bool specialFormat = false;
    bool paganet = false;
    bool mail = false;
    /// Nothing until the mail box is first clicked, then 1 or 0.
    int lockAttachment = -1;
    /// 1 "MAPI", 2 "SMTP".
    int protocol = 1;

    // What the rules have enabled and shown; the rest follows from the options.
    bool oneSupplierEnabled = true;
    bool supplierRangeEnabled = true;
    bool supplierTypeBoxEnabled = true;
    bool supplierTypesEnabled = false;
    bool firstSupplierEnabled = false;
    bool lastSupplierEnabled = false;
    bool costsEnabled = false;
    bool orderEnabled = true;
    bool orderShown = true;
    bool nationalityEnabled = false;
    bool productLinesShown = false;
    bool fileShown = false;
    bool mailShown = false;
    bool protocolShown = false;
    bool lockShown = false;
    bool paganetShown = false;
};

/// What the installation and its parameters change in the purchase report's rules, read once when the screen opens
/// (`purchaseVariant`).
struct PurchaseVariant {
    /// `purchasesSpecialFormat`: the special format is offered.
    bool specialFormat = false;
    /// `purchasesTaxFirst`: the screen opens on the tax document and its workbook.
    bool taxFirst = false;
    /// `purchasesWorkbookWithoutLines`: the spreadsheet toggle clears the detail.
    bool workbookWithoutLines = false;
    /// `purchasesTaxedTotals`: the spreadsheet toggle leaves the detail off.
    bool taxedTotals = false;
    /// `purchasesByStartDate`: the order by start date is shown.
    bool byStartDate = false;
    /// `purchasesSupplierKind`: the supplier-type report is offered.
    bool supplierKind = false;
    /// Whether some cost centre is open to invoicing.
    bool costCentres = true;
    /// "S" where workbooks are saved to the file named on the screen.
    bool cloud = false;
    /// The mail protocol of the general parameters: 1 "MAPI", 2 "SMTP".
    int protocol = 1;
};

/// The purchase report's variant at the session's installation: its quirks, the cost centres open to invoicing and
/// the mail protocol of the general parameters, and last `cloud` (the workbooks' folder, which the screens read);
/// each read that fails is told, and leaves its member as it stands.
PurchaseVariant purchaseVariant(Session& session, const std::function<bool()>& cloud);

/// The installation that reports with the distribution of lines by department.
NIVAR_QUIRK(purchasesByDistribution, "0017");
/// The installation whose filter takes whole timestamps and that offers the special format.
NIVAR_QUIRK(purchasesSpecialFormat, "0040");
/// The installation whose documents may carry a payroll deduction's associate, and whose detailed workbook shows each
/// document's associate first.
NIVAR_QUIRK(purchasesDeductions, "0379");
/// The installation that orders by start date.
NIVAR_QUIRK(purchasesByStartDate, "E002");
/// The installation that opens on the tax document and its workbook.
NIVAR_QUIRK(purchasesTaxFirst, "0228");
/// The installation whose spreadsheet toggle clears the detail.
NIVAR_QUIRK(purchasesWorkbookWithoutLines, "E045");
/// The installation whose tax document carries the taxed and exempt totals.
NIVAR_QUIRK(purchasesTaxedTotals, "1530");
/// The installation with its own tax layout.
NIVAR_QUIRK(purchasesOwnTaxLayout, "0313");
/// The installation with its own summary layout.
NIVAR_QUIRK(purchasesOwnSummary, "0226");
/// The installation that is told of the minimum amount before a printed tax document.
NIVAR_QUIRK(purchasesMinimumAmount, "0183");
/// The installation that shows the supplier-type report.
NIVAR_QUIRK(purchasesSupplierKind, "E03900");
/// The installation whose detailed statement carries the document's tax, which its detailed workbook totals.
NIVAR_QUIRK(purchasesDocumentTax, "E048");
/// The installation whose detailed workbook gives a document a block for each of its journal entries.
NIVAR_QUIRK(purchasesBlocksByEntry, "0011");
/// The installation whose detailed workbook shows the document's date and the dates filtered on.
NIVAR_QUIRK(purchasesDatedDetail, "0226");
/// The installation whose balances workbook merges its titles and orders its suppliers by name.
NIVAR_QUIRK(purchasesMergedBalances, "E045");

} // namespace nivar
