/*
 * Turns one set of purchase options into the outputs to print or write as workbooks. Refusals come
 * first, then the filters and captions are gathered in a `Run`, which the helpers share and add
 * heading values to. The expense-type and cost-centre reports bypass the dispatch table; otherwise
 * the first rule that holds picks a branch, which reads its statement, shapes the rows and names
 * the layout. Each output takes its own copy of the run's values when it is built, so a value set
 * on the run later does not reach it.
 */
#include "reports/purchases/purchase_report.h"

#include "core/session_core.h"
#include "reports/purchases/purchase_filters.h"
#include "reports/purchases/purchase_statements.h"
#include "reports/purchases/purchase_workbook.h"
#include "reports/purchases/tax_document.h"

namespace nivar {
namespace {

/// What follows a statement.
enum class After { Nothing, Zeroing, Headings, ZeroingByDocumentAndHeadings };

/// The run of one print: the options, the installation, the filters and the values that the layouts read.
struct Run {
    Session& session;
    // Held by reference, so the options must outlive the run.
    const PurchaseOptions& o;
    PurchaseFilters filters;
    // Empty except at the distributing installation, where a second set of filters addresses the
    // distribution of lines by department.
    std::optional<PurchaseFilters> distributed;
    Row values;

    bool at(const Quirk& quirk) const { return session.fnc_eselcliente(quirk); }
    // Where the distribution filters exist, the query carries a pointer into this run, so it must
    // be used while the run lives and before `distributed` is replaced.
    PurchaseQuery query() const {
        return {.filters = filters,
                .distributed = distributed ? &*distributed : nullptr,
                .order = o.order,
                .byStartDate = at(purchasesByStartDate),
                .deductions = at(purchasesDeductions)};
    }
    Table read(const Sql& statement) const { return session.db.orSay({"{error}", Icon::Warning}).query(statement); }
    // Copies `values` as they stand at the call: headings and totals must be set on the run before
    // this, or on the returned output's own report after it. With `refusesEmpty` false a report
    // without rows still goes out.
    PurchaseOutput output(const QString& layout, Table rows, bool workbook = false, bool refusesEmpty = true) const {
        return {.report = {.layout = layout, .rows = std::move(rows), .values = values, .filter = filters.caption()},
                .workbook = workbook,
                .refusesEmpty = refusesEmpty};
    }
};

/// The report's branches in the order the dispatch tries them.
enum class Branch {
    DetailWithCosts,
    SpecialDetail,
    Detail,
    DepartmentDetail,
    Payments,
    ByProduct,
    // Any row of the department list but 1, so also row 0, where no department is chosen.
    ProductSummary,
    DepartmentSummary,
    Balances,
    SupplierTypes,
    DocumentSummary,
    DepartmentDocumentSummary,
};

struct BranchRule {
    Branch branch;
    bool (*holds)(const Run&);
};

// Order decides, as several rules can hold at once. Detail with departments and sources but
// without costs fails the first three rules and lands on `DepartmentDetail`, whose own test is
// just `detailed`. A later rule relies on the earlier ones having failed, so moving one changes
// which report comes out. The last rule always holds, which leaves no run without a branch.
const BranchRule branches[] = {
    {Branch::DetailWithCosts, [](const Run& r) { return r.o.detailed && r.o.costsAndPrices; }},
    {Branch::SpecialDetail,
     [](const Run& r) {
         return r.o.detailed && !r.o.departmentsAndSources && r.at(purchasesSpecialFormat) && r.o.specialFormat;
     }},
    {Branch::Detail, [](const Run& r) { return r.o.detailed && !r.o.departmentsAndSources; }},
    {Branch::DepartmentDetail, [](const Run& r) { return r.o.detailed; }},
    {Branch::Payments, [](const Run& r) { return r.o.payments; }},
    {Branch::ByProduct, [](const Run& r) { return r.o.productLines; }},
    {Branch::ProductSummary, [](const Run& r) { return r.o.departmentSummary && r.o.departmentRow != 1; }},
    {Branch::DepartmentSummary, [](const Run& r) { return r.o.departmentSummary; }},
    {Branch::Balances, [](const Run& r) { return r.o.rebuild; }},
    {Branch::SupplierTypes, [](const Run& r) { return r.o.supplierKind; }},
    {Branch::DocumentSummary, [](const Run& r) { return !r.o.departmentsAndSources; }},
    {Branch::DepartmentDocumentSummary, [](const Run&) { return true; }},
};

/// The headings of the sources and departments in the run's values.
void addHeadings(Run& run, bool departmentNameOnly) {
    // Both headings go into the run's shared values, so this has to happen before the branch
    // builds its output.
    const auto [sources, departments] = sourceAndDepartmentHeadings(run.o, departmentNameOnly);
    run.values.set("vlcc_fuentes", sources);
    run.values.set("vlcc_deptos", departments);
}

/// The statement's rows, zeroed or with their headings as the branch asks.
Table rowsOf(Run& run, PurchaseStatement statement, After after) {
    // The statement is read first and the zeroing works on the rows in memory; the headings depend
    // on the options alone and are set even when no row came back.
    Table rows = run.read(purchaseStatement(statement, run.query()));
    const QStringList amounts{"nmontotota", "nsaldodocu"};
    switch (after) {
    case After::Nothing:
        break;
    case After::Zeroing:
        zeroRepeated(rows, {"ccodprovee", "cnumdocume"}, amounts);
        break;
    case After::Headings:
        addHeadings(run, false);
        break;
    case After::ZeroingByDocumentAndHeadings:
        // The net, discount and tax amounts are zeroed along with total and balance, since a
        // document split over several departments repeats them all. A document of 100 on three
        // adjacent rows then reads 100, 0, 0.
        zeroRepeated(rows, {"ccodprovee", "cnumdocume"},
                     {"nmontotota", "nsaldodocu", "nmontoneto", "nmontodesc", "nmontoimpu"});
        // Here the department heading is the name without its code, unlike the other branches with
        // headings.
        addHeadings(run, true);
        break;
    }
    return rows;
}

/// The layout of the document summaries without a tax document.
QString summaryLayout(const Run& run) {
    return run.at(purchasesOwnSummary) ? "cpredocumS" : "cpredocumE";
}

/// The balances workbook of the document summaries.
QString balancesWorkbook(const Run& run) {
    // Merged balances take precedence; elsewhere the workbook uses the same layout name as the
    // printed summary.
    return run.at(purchasesMergedBalances) ? mergedBalancesSheet : summaryLayout(run);
}

/// Installation 0183's notice of the minimum amount, before a printed tax document or its mail.
void minimumAmountNotice(const Run& run, const Table& rows) {
    // Tested before the parameter is read, so other installations and empty reports cost no query.
    if (!run.at(purchasesMinimumAmount) || rows.empty())
        return;
    const Value considered =
        run.session.db.orSay({"{error}", Icon::Warning}).value("select cconsidmto from cpparametr");
    // Tells the user and lets the run go on; it refuses nothing.
    if (considered.text().trimmed() == "S" && run.o.taxDocument == 1)
        run.session.user.tell({"El parámentro de consideración de monto mínimo para el reporte D-151 solamente se "
                               "validará en su emisión a excel ",
                               Icon::Information});
}

/// The outputs of the two document summaries, by the spreadsheet toggle and the tax document.
std::vector<PurchaseOutput> summaryOutputs(Run& run, Table rows, bool byDepartment) {
    const PurchaseOptions& o = run.o;
    std::vector<PurchaseOutput> outputs;
    // Settled before the rows are handled, as the final print below needs it whether or not a
    // workbook precedes it.
    const QString plainLayout = summaryLayout(run);
    if (o.workbook) {
        // The tax document of all the suppliers, each document once where it has several departments or sources;
        // in the plain listing, the installations' own with the minimum amount or the taxed totals.
        if (o.taxDocument == 1) {
            // The department statement can give a document several rows, hence the reduction to
            // one row each. This path returns at once, so nothing is printed besides the workbook.
            if (byDepartment)
                return {run.output(taxDocumentSheet, eachDocumentOnce(rows), true, false)};
            // The first match wins: an installation with both the minimum amount and the taxed
            // totals would get the minimum-amount sheet.
            const QString layout = run.at(purchasesMinimumAmount) ? taxDocumentWithMinimum
                                   : run.at(purchasesTaxedTotals) ? taxDocumentTaxed
                                                                  : taxDocumentSheet;
            PurchaseOutput output = run.output(layout, std::move(rows), true, false);
            // The output already holds its copy of the values, so the supplier's name is set on
            // that copy and not on the run.
            if (layout == taxDocumentWithMinimum && o.oneSupplier)
                output.report.values.set("taxOneSupplier", o.supplierName);
            return {std::move(output)};
        }
        // Without a tax document the workbook does not end the run: the code goes on to the plain
        // print at the bottom, giving two outputs. The rows are therefore copied here and moved
        // only there. The paganet sheet is used just for the summary without departments.
        outputs.push_back(
            run.output(o.paganet && !byDepartment ? paganetSheet : balancesWorkbook(run), rows, true, false));
    }
    // Reached with a tax document only while the workbook box is off, because the workbook path
    // above has already returned.
    if (o.taxDocument == 1) {
        // The notice looks at whether there are rows, so it must come before they are moved into
        // an output.
        if (!byDepartment)
            minimumAmountNotice(run, rows);
        // Each supplier mailed its own tax document.
        if (o.mail)
            return {run.output(taxDocumentMail, std::move(rows), true)};
        if (byDepartment)
            return {run.output("cpredocum4", std::move(rows))};
        // The totals are computed and stored before `output` copies the values and takes the rows;
        // in the other order the layout would lack both figures.
        if (run.at(purchasesTaxedTotals)) {
            const auto [taxed, exempt] = taxedAndExempt(rows);
            run.values.set("vlcc_factgravad", taxed);
            run.values.set("vlcc_factexcent", exempt);
            return {run.output("cpredocum7", std::move(rows))};
        }
        return {run.output(run.at(purchasesOwnTaxLayout) ? "cpredocumb" : "cpredocuma", std::move(rows))};
    }
    if (!byDepartment)
        minimumAmountNotice(run, {});
    // Set after the workbook's output was built, so only the printed summary carries this value.
    run.values.set("vlcc_codigocliente", run.session.vpbc_codiclient);
    outputs.push_back(run.output(plainLayout, std::move(rows)));
    return outputs;
}

/// The lines with the expense type or the cost centre, each document's total on its first line.
PurchaseOutput describedReport(Run& run, LineDescription description) {
    Table rows = run.read(describedLines(description, run.query()));
    // The lines of a document repeat its total and balance; keeping them on the first line lets
    // the layout sum the column without counting a document twice.
    zeroRepeated(rows, {"ccodprovee", "cnumdocume"}, {"nmontotota", "nsaldodocu"});
    const bool expense = description == LineDescription::ExpenseType;
    // The workbook sheets differ by description, while the print shares one layout for both and is
    // told apart by the heading below.
    PurchaseOutput output = run.output(run.o.workbook ? (expense ? expenseTypeSheet : costCentreSheet) : "cpredocumg",
                                       std::move(rows), run.o.workbook);
    // Set on this output alone, so when both reports are asked for each keeps its own heading.
    output.report.values.set("vlcc_descgasto", expense ? "Tipo de Gasto" : "Centro de Costo");
    return output;
}

// Where `rowsOf` stands as an argument of `output`, it runs before the body of `output` does, so
// the headings it puts into the run are already there when the values are copied. Keep that order
// if the calls are taken apart.
std::vector<PurchaseOutput> branchOutputs(Run& run, Branch branch) {
    const PurchaseOptions& o = run.o;
    const bool distribution = run.at(purchasesByDistribution);
    switch (branch) {
    case Branch::DetailWithCosts:
        return {run.output("cpredocum3", rowsOf(run, PurchaseStatement::DetailWithCosts, After::Zeroing))};
    case Branch::SpecialDetail:
        // Written as a workbook whatever the box says; `purchaseReport` has already refused this
        // format when the workbook box is off.
        return {
            run.output(specialDetailSheet, rowsOf(run, PurchaseStatement::SpecialDetail, After::Zeroing), true, false)};
    case Branch::Detail: {
        // The statement with tax is used for the print as well as the workbook at that
        // installation.
        Table rows =
            rowsOf(run, run.at(purchasesDocumentTax) ? PurchaseStatement::DetailWithTax : PurchaseStatement::Detail,
                   After::Zeroing);
        if (!o.workbook)
            return {run.output("cpredocum1", std::move(rows))};
        if (!run.at(purchasesDatedDetail))
            return {run.output(detailedBalanceSheet, std::move(rows), true, false)};
        // The first date range filtered on heads the installation's own workbook.
        PurchaseOutput output = run.output(datedDetailSheet, std::move(rows), true, false);
        // The list's order is the priority: with both the start date and the last payment on, the
        // start dates are shown and the loop stops. With no date filter on, neither value is set.
        for (const DateFilter* filter : {&o.documentDate, &o.startDate, &o.cancelDate, &o.nextPayment, &o.lastPayment})
            if (filter->on) {
                output.report.values.set("dfechadesde", filter->from);
                output.report.values.set("dfechahasta", filter->to);
                break;
            }
        return {std::move(output)};
    }
    case Branch::DepartmentDetail:
        return {run.output("cpredocum5", rowsOf(run, PurchaseStatement::DepartmentDetail, After::Zeroing))};
    case Branch::Payments:
        return {run.output("cpredocum2", rowsOf(run, PurchaseStatement::Payments, After::Zeroing))};
    case Branch::ByProduct: {
        Table rows = rowsOf(run, distribution ? PurchaseStatement::ByProductDistributed : PurchaseStatement::ByProduct,
                            After::Headings);
        // The product lines' workbook is written while the spreadsheet box is unticked, before their print; the
        // quantities it replaces at the distributing installation are those printed too.
        if (o.workbook)
            return {run.output("inredepfuen", std::move(rows))};
        // Done before either output is built, so workbook and print show the same department
        // quantity.
        if (distribution)
            rows.compute("ncantidad", [](const Row& row) { return Value(row.number("cantdepto")); });
        // Only the print is returned, and it refuses an empty report. The workbook below does not,
        // so it would otherwise be written without rows ahead of that refusal.
        if (rows.empty())
            return {run.output("inredepfuen", std::move(rows))};
        return {run.output("inredepfuen", rows, true, false), run.output("inredepfuen", rows)};
    }
    case Branch::ProductSummary:
        return {run.output(
            "inredepfue1",
            rowsOf(run, distribution ? PurchaseStatement::ProductSummaryDistributed : PurchaseStatement::ProductSummary,
                   After::Headings),
            o.workbook)};
    case Branch::DepartmentSummary:
        return {
            run.output("inredepfue2", rowsOf(run, PurchaseStatement::DepartmentSummary, After::Headings), o.workbook)};
    case Branch::Balances:
        // The balances are rebuilt as of the chosen date by their own statement, and its rows are
        // used as read, without zeroing or headings.
        return {run.output("cprerecons", run.read(balancesAt(o.rebuildDate, o, run.query())))};
    case Branch::SupplierTypes:
        // Both boxes must be on for a workbook; otherwise the totals are printed.
        return {run.output("cpredocum6", rowsOf(run, PurchaseStatement::SupplierTypeTotals, After::Nothing),
                           o.kindWorkbook && o.workbook)};
    case Branch::DocumentSummary:
        return summaryOutputs(run, rowsOf(run, PurchaseStatement::DocumentSummary, After::Nothing), false);
    case Branch::DepartmentDocumentSummary:
        return summaryOutputs(
            run, rowsOf(run, PurchaseStatement::DepartmentDocumentSummary, After::ZeroingByDocumentAndHeadings), true);
    }
    return {};
}

} // namespace

// Compares each row with the one just above, so equal keys that are not adjacent are left alone.
// Totals of 500, 500, 500 for one document become 500, 0, 0, and the next document keeps its own
// first amount. The key columns must not be among the zeroed ones, or the third row would no
// longer match the second. Tables of no rows or one row are unchanged.
void zeroRepeated(Table& rows, const QStringList& keys, const QStringList& zeroed) {
    for (qsizetype index = 1; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const Row& before = rows[index - 1];
        if (!std::ranges::all_of(keys, [&](const QString& key) { return row.text(key) == before.text(key); }))
            continue;
        // A column that the statement does not return is passed over, which lets branches with
        // different columns share one list.
        for (const QString& column : zeroed)
            if (rows.has(column))
                rows.set(index, column, Decimal());
    }
}

// The sign of the tax sorts the document, but what is added is its whole total. Totals of 113 with
// tax 13, 50 with tax 0 and 20 with tax -2 give 113 taxed and 50 exempt.
std::pair<Decimal, Decimal> taxedAndExempt(const Table& rows) {
    Decimal taxed, exempt;
    for (const Row& row : rows) {
        // A null tax is not taken as zero: the document is left out of both totals instead of
        // counting as exempt.
        if (row["nmontoimpu"].isNull())
            continue;
        const Decimal tax = row.number("nmontoimpu");
        if (tax > Decimal())
            taxed += row.number("nmontotota");
        else if (tax == Decimal())
            exempt += row.number("nmontotota");
    }
    return {taxed, exempt};
}

std::pair<QString, QString> sourceAndDepartmentHeadings(const PurchaseOptions& o, bool departmentNameOnly) {
    const QString sources = o.sourceName;
    const QString departments = departmentNameOnly ? o.departmentName : o.department + " " + o.departmentName;
    return {sources.trimmed().isEmpty() ? "Todas" : sources, departments.trimmed().isEmpty() ? "Todos" : departments};
}

std::vector<PurchaseOutput> purchaseReport(Session& session, const PurchaseOptions& o) {
    // Applies to the special-format installation alone; elsewhere a ticked special format is
    // ignored here and by the dispatch rules.
    refuseIf(
        session.fnc_eselcliente(purchasesSpecialFormat) && o.specialFormat && !o.workbook,
        {"Estimado usuario el formato seleccionado no permite emitirlo en pantalla, solamente a Excel.", Icon::Stop});
    checkPurchaseOptions(o);
    Run run{.session = session, .o = o, .filters = PurchaseFilters(o), .distributed = {}, .values = {}};
    // Built from the same options but aimed at the distribution, and before the captions, which
    // include it.
    if (run.at(purchasesByDistribution))
        run.distributed.emplace(o, PurchaseFilters::Departments::OfDistribution);
    QString caption = run.filters.caption();
    // The joined caption goes into the values, while each output's `filter` holds the caption of
    // the main filters alone.
    if (run.distributed)
        caption += run.distributed->caption();
    run.values.set("lcdescripcion", caption);
    run.values.set("lc_bresumido", o.summarised);
    // These two reports take over from the whole dispatch table: with either box on, a ticked
    // detail or payments box chooses nothing.
    if (o.expenseType || o.byCostCentre) {
        std::vector<PurchaseOutput> outputs;
        if (o.expenseType)
            outputs.push_back(describedReport(run, LineDescription::ExpenseType));
        if (o.byCostCentre)
            outputs.push_back(describedReport(run, LineDescription::CostCentre));
        return outputs;
    }
    // Stops at the first rule that holds, so exactly one branch is run.
    for (const BranchRule& rule : branches)
        if (rule.holds(run))
            return branchOutputs(run, rule.branch);
    return {};
}

} // namespace nivar
