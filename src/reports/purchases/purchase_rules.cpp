/*
 * Keeps the report screen's options consistent: each handler runs after its own option has taken
 * its new value and adjusts the options, enabled flags and visibility that depend on it. Most
 * assign the other options directly, which does not run those options' handlers, so effects do not
 * cascade. The exceptions are the departments-and-sources and rebuild handlers, which call others
 * in a deliberate order. `purchaseVariant` reads beforehand what the installation changes in these
 * rules, and `open` applies it to the starting options.
 */
#include "reports/purchases/purchase_rules.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session.h"
#include "db/db_error.h"

namespace nivar {

PurchaseVariant purchaseVariant(Session& session, const std::function<bool()>& cloud) {
    PurchaseVariant variant{.specialFormat = session.fnc_eselcliente(purchasesSpecialFormat),
                            .taxFirst = session.fnc_eselcliente(purchasesTaxFirst),
                            .workbookWithoutLines = session.fnc_eselcliente(purchasesWorkbookWithoutLines),
                            .taxedTotals = session.fnc_eselcliente(purchasesTaxedTotals),
                            .byStartDate = session.fnc_eselcliente(purchasesByStartDate),
                            .supplierKind = session.startsAs(purchasesSupplierKind)};
    // One open centre is enough. With none, `open` clears the cost-centre option.
    variant.costCentres =
        !session.db.orSay({"{error}", Icon::Stop})
             .query("select ccodcentro, cdescentro from vr_modulos_ccostoxdepto where cmodiffact = 'S'")
             .empty();
    // Without the parameters the mail proposes SMTP, and the screen opens all the same.
    try {
        // An "S" gives 1; any other text, or no row at all, gives 2. If the read itself fails the
        // assignment is skipped and the protocol keeps its initial 1.
        const std::optional<Row> protocol = session.db.row("select cusamapi from geparamgen limit 1");
        variant.protocol = protocol && protocol->text("cusamapi").trimmed() == "S" ? 1 : 2;
    } catch (const DbError&) {
        session.user.tell({"Error al seleccionar el Protocolo de Correo", Icon::Stop, "Mensaje"});
    }
    // Assigned only once the callback has returned, so a failure in it leaves `cloud` false.
    guarded(session, [&] { variant.cloud = cloud(); });
    return variant;
}

// Every date starts at the work date, but the filters' boxes are not touched.
void PurchaseRules::open(QDate workDate) {
    for (DateFilter* filter : {&o.documentDate, &o.startDate, &o.cancelDate, &o.nextPayment, &o.lastPayment})
        filter->from = filter->to = workDate;
    o.rebuildDate = workDate;
    // Both options are set directly here, without the changes that `taxDocumentChanged` and
    // `workbookChanged` would make.
    if (at.taxFirst) {
        o.taxDocument = 1;
        o.workbook = true;
    }
    if (!at.costCentres)
        o.byCostCentre = false;
    o.paganetShown = at.byStartDate;
}

// One supplier, a range and a supplier type exclude one another. The last supplier's field needs
// no change: these rules enable this box only while the range is off, and that has already
// disabled the field.
void PurchaseRules::oneSupplierChanged() {
    o.firstSupplierEnabled = o.oneSupplier;
    o.supplierRangeEnabled = o.supplierTypeBoxEnabled = !o.oneSupplier;
    o.supplierRange = o.bySupplierType = false;
    o.supplierTypesEnabled = false;
}

// The supplier-type box is left as it is, so the user can go from a range straight to a type,
// whose handler then clears the range.
void PurchaseRules::supplierRangeChanged() {
    o.firstSupplierEnabled = o.lastSupplierEnabled = o.supplierRange;
    o.oneSupplierEnabled = !o.supplierRange;
    o.oneSupplier = false;
}

void PurchaseRules::supplierTypeChanged() {
    o.oneSupplierEnabled = o.supplierRangeEnabled = !o.bySupplierType;
    o.supplierTypesEnabled = o.bySupplierType;
    // A type replaces both supplier codes, so the fields stay disabled whether the box goes on or
    // off.
    o.firstSupplierEnabled = o.lastSupplierEnabled = false;
    o.oneSupplier = o.supplierRange = false;
}

// Unticking sets the amount back to 0, ticking keeps it, and either way the operator returns to
// ">=".
void PurchaseRules::totalChanged() {
    if (!o.total.on)
        o.total.amount = Decimal();
    o.total.operation = ">=";
}

void PurchaseRules::balanceChanged() {
    if (!o.balance.on)
        o.balance.amount = Decimal();
    o.balance.operation = ">=";
}

// Typed bounds are dropped on ticking as well as unticking, so a range starts at its full width.
void PurchaseRules::productRangeChanged() {
    o.firstProduct = firstProductCode;
    o.lastProduct = lastProductCode;
}

void PurchaseRules::documentRangeChanged() {
    // The first bound is 14 blanks and a "1", 15 characters in all, and the last is 20 nines; both
    // are text, not numbers.
    o.firstDocument = o.documentRange ? QString(14, ' ') + "1" : QString();
    o.lastDocument = o.documentRange ? QString(20, '9') : QString();
}

void PurchaseRules::warehouseChanged() {
    o.warehouse = everyEntry;
}

// The caller passes the origin to propose when the filter goes on; off leaves an empty code.
void PurchaseRules::originChanged(const QString& first) {
    o.origin = o.byOrigin ? first : QString();
}

void PurchaseRules::associateChanged() {
    if (!o.byAssociate)
        o.associate = o.associateName = QString();
}

// Clears only while the filter is off, so a caller that wants the choice dropped must set
// `byDepartments` to false first.
void PurchaseRules::departmentsChanged() {
    if (o.byDepartments)
        return;
    o.department = o.departmentName = o.source = o.sourceName = QString();
    o.departmentRow = 0;
}

// A negative amount becomes 0 when the field is left: -5 gives 0, while 5 stays 5.
Decimal PurchaseRules::amountLeft(Decimal amount) {
    return amount < Decimal() ? Decimal() : amount;
}

// Blanks on both sides go first, so " 123 " becomes "123" followed by 17 blanks. A number longer
// than 20 characters is kept whole.
QString PurchaseRules::documentNumberLeft(const QString& number) {
    return number.trimmed().leftJustified(20, ' ');
}

// A blank code stays empty instead of being padded into a code of zeros.
QString PurchaseRules::codeLeft(const QString& code, int digits) {
    return code.trimmed().isEmpty() ? QString() : zeroPadded(code.trimmed(), digits);
}

// The fallback when another kind of report is unticked: under departments and sources the summary
// takes its place. Without them nothing is selected.
void PurchaseRules::summaryUnderDepartments() {
    if (!o.departmentsAndSources)
        return;
    o.summarised = true;
    o.costsEnabled = false;
}

void PurchaseRules::resetNationality() {
    o.nationalityEnabled = false;
    o.nationality = everyEntry;
}

// Payments disable the choice of order, so whatever replaces them must enable it again; the order
// itself stays as payments left it.
void PurchaseRules::clearPayments() {
    o.payments = false;
    o.orderEnabled = true;
}

void PurchaseRules::detailedChanged() {
    if (!o.detailed) {
        summaryUnderDepartments();
        return;
    }
    clearPayments();
    o.summarised = o.workbook = o.expenseType = o.supplierKind = false;
    o.taxDocument = 0;
    offerCosts();
    resetNationality();
}

// The detail is left alone, since the report with costs needs both options on.
void PurchaseRules::costsAndPricesChanged() {
    if (!o.costsAndPrices)
        return;
    clearPayments();
    o.summarised = false;
    o.taxDocument = 0;
}

void PurchaseRules::paymentsChanged() {
    if (!o.payments) {
        o.orderEnabled = true;
        return;
    }
    o.detailed = o.summarised = o.costsAndPrices = o.workbook = o.expenseType = o.supplierKind = false;
    o.taxDocument = 0;
    o.costsEnabled = false;
    // Payments are ordered by supplier. Unticking them enables the choice again but does not bring
    // back the earlier order.
    o.order = PurchaseOrder::BySupplier;
    o.orderEnabled = false;
    resetNationality();
}

void PurchaseRules::summarisedChanged() {
    if (!o.summarised) {
        // The counterpart of `summaryUnderDepartments`: dropping the summary under departments and
        // sources returns to the detail.
        if (o.departmentsAndSources)
            o.detailed = true;
        return;
    }
    clearPayments();
    o.detailed = o.costsAndPrices = o.workbook = o.productLines = o.expenseType = o.supplierKind = false;
    o.taxDocument = 0;
    o.costsEnabled = false;
    resetNationality();
}

void PurchaseRules::expenseTypeChanged() {
    if (!o.expenseType) {
        summaryUnderDepartments();
        return;
    }
    // The detail and the workbook keep their state here, unlike in the handlers for payments or
    // the summary.
    clearPayments();
    o.summarised = o.supplierKind = false;
    o.taxDocument = 0;
    offerCosts();
    resetNationality();
}

void PurchaseRules::costCentreChanged() {
    if (!o.byCostCentre) {
        summaryUnderDepartments();
        return;
    }
    clearPayments();
    o.expenseType = o.summarised = false;
    o.taxDocument = 0;
    offerCosts();
}

void PurchaseRules::supplierKindChanged() {
    if (!o.supplierKind) {
        // The nationality goes back to one blank and is disabled before the summary fallback;
        // ticking the box sets it to "T" instead.
        resetNationality();
        summaryUnderDepartments();
        return;
    }
    clearPayments();
    o.summarised = o.expenseType = o.detailed = false;
    o.taxDocument = 0;
    offerCosts();
    o.nationalityEnabled = true;
    o.nationality = "T";
}

void PurchaseRules::productLinesChanged() {
    if (!o.productLines) {
        // Under departments and sources, leaving the product lines ticks both the detail and the
        // expense type.
        if (o.departmentsAndSources)
            o.detailed = o.expenseType = true;
        return;
    }
    clearPayments();
    o.detailed = o.expenseType = o.summarised = o.costsAndPrices = o.departmentSummary = false;
    o.taxDocument = 0;
    o.costsEnabled = false;
}

void PurchaseRules::departmentSummaryChanged() {
    if (!o.departmentSummary)
        return;
    clearPayments();
    // The product lines and this summary clear each other, so the one ticked last stays.
    o.detailed = o.summarised = o.costsAndPrices = o.productLines = o.expenseType = false;
    o.taxDocument = 0;
    o.costsEnabled = false;
}

void PurchaseRules::departmentsAndSourcesChanged() {
    if (o.departmentsAndSources) {
        clearPayments();
        o.costsAndPrices = o.workbook = o.expenseType = false;
        o.costsEnabled = false;
        o.summarised = true;
        o.productLinesShown = true;
    } else {
        // `byDepartments` has to be false before `departmentsChanged` runs, or that call would
        // return without clearing anything. Emptying the family's name switches off its filter.
        o.byDepartments = o.productLines = o.departmentSummary = false;
        o.productLinesShown = false;
        o.familyName.clear();
        departmentsChanged();
    }
    // Runs last because it settles detail against summary: with the detail on it clears the
    // summary set above, and with it off under departments and sources the summary stays.
    detailedChanged();
}

void PurchaseRules::taxDocumentChanged() {
    if (o.taxDocument == 1) {
        clearPayments();
        o.detailed = o.costsAndPrices = o.summarised = o.expenseType = o.supplierKind = false;
        o.costsEnabled = false;
        o.paganetShown = false;
        resetNationality();
    } else {
        o.paganetShown = at.byStartDate;
    }
    // Mail is offered only with a tax document and is switched off on any change, so its protocol
    // and lock are hidden until it is clicked again.
    o.protocolShown = o.lockShown = false;
    o.mailShown = o.taxDocument == 1;
    o.mail = false;
}

void PurchaseRules::mailChanged() {
    // Every click returns the protocol to the general parameters' one, dropping a choice made on
    // the screen.
    o.protocol = at.protocol;
    o.lockShown = o.protocolShown = o.mail;
    o.lockAttachment = o.mail ? 1 : 0;
    // Mail and workbook exclude each other; in the summaries a tax document's workbook is returned
    // before mail is considered.
    if (o.mail)
        o.workbook = false;
}

void PurchaseRules::workbookChanged(const std::function<QString()>& defaultFolder) {
    if (at.cloud) {
        o.fileShown = o.workbook;
        // A path already there is kept, and the folder is asked for only when it is empty. The
        // name is appended as is, so the folder must bring its own separator.
        if (o.path.isEmpty())
            o.path = defaultFolder() + "SaldosExcel";
    }
    if (o.workbook) {
        o.productLinesShown = o.productLines = false;
        // The workbook proposes the detail, except at the installation that writes it without
        // lines.
        o.detailed = !at.workbookWithoutLines;
        clearPayments();
        o.summarised = o.costsAndPrices = false;
        o.costsEnabled = false;
        o.orderShown = false;
    } else {
        o.productLinesShown = o.orderShown = true;
    }
    // The supplier-type report's own box follows the toggle, on and off.
    o.kindWorkbook = o.workbook;
    // Must follow the block above, which may just have ticked the detail; here it ends off in both
    // directions.
    if (at.taxedTotals)
        o.detailed = false;
}

// Each option is cleared before its handler is called, because the handlers act on the value they
// find.
void PurchaseRules::rebuildChanged(const std::function<QString()>& defaultFolder) {
    if (!o.rebuild)
        return;
    o.workbook = false;
    workbookChanged(defaultFolder);
    // Only the boxes are cleared; the dates stay for the next time a filter is ticked.
    for (DateFilter* filter : {&o.cancelDate, &o.documentDate, &o.startDate, &o.lastPayment, &o.nextPayment})
        filter->on = false;
    // Cleared ahead of the options below: while it is on, unticking the detail or the expense type
    // would tick the summary, and unticking the summary would tick the detail. Its handler also
    // clears the product lines and the department summary, which the report would choose before
    // the balances.
    o.departmentsAndSources = false;
    departmentsAndSourcesChanged();
    o.detailed = false;
    detailedChanged();
    o.expenseType = false;
    expenseTypeChanged();
    o.payments = false;
    paymentsChanged();
    o.summarised = false;
    summarisedChanged();
    o.taxDocument = 0;
    taxDocumentChanged();
}

} // namespace nivar
