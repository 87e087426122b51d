/*
 * Builds the SQL text of the purchase statements; nothing here runs one. purchaseStatement() picks
 * a builder from a table by the statement's number, while describedLines() and balancesAt() are
 * called directly. A builder concatenates a column list, the supplier and currency join, further
 * joins, the filters' conditions and, last, an order or a grouping. The pieces depend on their
 * place: a join may name only tables joined before it, and a filter only tables that the statement
 * has joined. Statements that leave the lines out test the line filters through hasLine() instead
 * of all().
 */
#include "reports/purchases/purchase_statements.h"

#include "db/dialect.h"

#include <map>

namespace nivar {
namespace {

/// The document's own columns after the associate and the supplier, `nmontotota` as given, the net after it where
/// asked, and the tax after the journal entry where asked.
QString documentFields(const QString& total = "cpdocument.nmontotota", bool net = false, bool tax = false) {
    // Whatever expression is given as the total comes out as `nmontotota`, so readers and outer
    // selects find it under one name. The document's key is not among these columns: it comes with
    // the line columns, or the statement adds it itself.
    return "cpdocument.cstatdocum, cpdocument.cnumdocume, cpdocument.ccodigousu, cpdocument.dfechacrea, "
           "cpdocument.dfechdocum, " +
           total + " as nmontotota, " + (net ? "cpdocument.nmontoneto, " : "") +
           "cpdocument.nsaldodocu, cpdocument.dfechainic, cpdocument.dfechafina, cpdocument.dfechapago, "
           "cpdocument.dfechaulti, cpdocument.ccodmoneda, cpdocument.ctipasient, cpdocument.cnumasient, " +
           (tax ? "cpdocument.nmontoimpu, " : "") + "comoneda.cdescmoned";
}
/// The associate, the supplier and the document.
QString documentColumns(const QString& total = "cpdocument.nmontotota", bool net = false, bool tax = false) {
    return "asmaestras.cnombrecom, asmaestras.cidasociad, cpprovedor.ccodprovee, cpprovedor.ccompania, " +
           documentFields(total, net, tax);
}
/// The line's columns; none repeats a name of the document's.
const QString lineColumns =
    "cpdetadocu.cllavedocu, cpdetadocu.cllavedeta, cpdetadocu.cnumproduc, cpdetadocu.ccodbodega, "
    "cpdetadocu.cunimedida, cpdetadocu.npreciouni, cpdetadocu.ncantidad, cpdetadocu.ndescuento, "
    "cpdetadocu.npreciotot, cpdetadocu.cdescprodu, cpdetadocu.nmtoimpues, cpdetadocu.ccuentacon, "
    "cpdetadocu.nmontodesc, cpdetadocu.cconcgasto, cpdetadocu.ccodcentro, cpdetadocu.clote, cpdetadocu.dfechavenc, "
    "cpdetadocu.ccodigofue, cpdetadocu.ccodigodep, cpdetadocu.ccodoperac, cpdetadocu.nordendocu, "
    "cpdetadocu.ncantdevol";
/// The loan's associate, apart from the associate of `asmaestras`.
const QString loanAssociate = "crprestamo.cidasociad as cidasocpre";

// These are inner joins, so a document whose supplier or currency has no row drops out of the
// statements that use them.
const QString supplierAndCurrency =
    " from cpdocument join cpprovedor on cpprovedor.ccodprovee = cpdocument.ccodprovee join comoneda on "
    "comoneda.ccodmoneda = cpdocument.ccodmoneda";
// A left join keeps a document without lines as one row with null line columns, unless a condition
// on the lines removes it.
const QString documentLines = " left join cpdetadocu on cpdetadocu.cllavedocu = cpdocument.cllavedocu";
// Has to follow a join that brings in `cpdetadocu`, whose product number it reads.
const QString lineProduct = " left join inproducto on inproducto.cnumproduc = cpdetadocu.cnumproduc";
// Has to follow the join of `crprestamo`. Without a loan the associate's columns are null and the
// document stays.
const QString associateOfLoan = " left join asmaestras on asmaestras.cidasociad = crprestamo.cidasociad";

/// The loan whose operation is the document's number, and its associate; with the deduction link, a payroll
/// deduction of the document's entry and number brings its associate too.
QString loanLink(bool deductions = false) {
    // The loan is found by its operation number, unlike in `entryLink`, which goes by the journal
    // entry.
    const QString loan = " left join crprestamo on crprestamo.cnumoperac = cpdocument.cnumdocume";
    if (!deductions)
        return loan + associateOfLoan;
    // The deduction's consecutive is a number and the document's is text, so it is cast and cut to
    // 15 characters before the comparison. The entry's type and number must match as well, since
    // the consecutive alone may repeat. The associate is joined last because its condition names
    // both the deduction and the loan: either one is enough to bring it.
    return " left join dehistosoc on cpdocument.cnumdocume = left(cast(dehistosoc.nnumconsec as varchar), 15) and "
           "dehistosoc.ctipasient = cpdocument.ctipasient and dehistosoc.cnumasient = cpdocument.cnumasient" +
           loan +
           " left join asmaestras on asmaestras.cidasociad = crprestamo.cidasociad or asmaestras.cidasociad = "
           "dehistosoc.cidasociad";
}
/// The loan of the document's journal entry, where it has one.
const QString entryLink = " left join crprestamo on trim(cpdocument.cnumasient) <> '' and crprestamo.ctipasient = "
                          "cpdocument.ctipasient and crprestamo.cnumasient = cpdocument.cnumasient" +
                          associateOfLoan;

/// The order asked, then the supplier, the number and the line, so that the rows of one document are adjacent.
/// Qualified for a statement over its tables, by output names for one around a union or a select.
QString orderOf(const PurchaseQuery& q, bool lines, bool qualified = true) {
    // Keys are collected by bare column name and qualified only at the end, so both forms of the
    // order come from the same list.
    QStringList keys;
    switch (q.order) {
    case PurchaseOrder::BySupplier:
        keys = q.byStartDate ? QStringList{"ccompania", "dfechainic", "cnumdocume"}
                             : QStringList{"ccompania", "cnumdocume"};
        break;
    case PurchaseOrder::ByDate:
        keys = {q.byStartDate ? "dfechainic" : "dfechacrea"};
        break;
    case PurchaseOrder::ByAssociate:
        keys = {"cidasociad"};
        break;
    }
    // Added after the chosen order as tie-breakers. By date, for example, two suppliers' documents
    // of the same moment would otherwise come out with their lines mixed.
    keys += {"ccodprovee", "cnumdocume"};
    // Only for statements that give each line its own row; in the others `cllavedeta` is neither
    // selected nor grouped, and naming it would make the order invalid.
    if (lines)
        keys += "cllavedeta";
    // The first occurrence stays. By supplier the list is ccompania, cnumdocume, ccodprovee,
    // cnumdocume, cllavedeta, and the second cnumdocume goes, which leaves the number ahead of the
    // supplier's code.
    keys.removeDuplicates();
    if (qualified) {
        // Only the keys from other tables are listed; a key missing here is taken for a column of
        // `cpdocument`. A new sort key from another table needs its entry.
        static const std::map<QString, QString> tables{{"ccompania", "cpprovedor"},
                                                       {"ccodprovee", "cpprovedor"},
                                                       {"cidasociad", "asmaestras"},
                                                       {"cllavedeta", "cpdetadocu"}};
        for (QString& key : keys) {
            const auto table = tables.find(key);
            key = (table == tables.end() ? QString("cpdocument") : table->second) + "." + key;
        }
    }
    return " order by " + keys.join(", ");
}

/// The product joined where a filter names it and the statement does not join it already.
QString productIfNamed(const PurchaseQuery& q) {
    // Joining `inproducto` twice under one name is an SQL error, so the builders that already use
    // `lineProduct` or join the product themselves do not call this.
    return q.filters.namesProduct() ? lineProduct : QString();
}
// Returns a reference to the caller's filters, which must outlive the query.
const PurchaseFilters& distributedOf(const PurchaseQuery& q) {
    return q.distributed ? *q.distributed : q.filters;
}

// One row per line, with the document's columns repeated on each; a total over these rows must
// count each document once.
Sql detail(const PurchaseQuery& q) {
    return "select " + documentColumns() + ", " + lineColumns + ", " + loanAssociate + supplierAndCurrency +
           documentLines + productIfNamed(q) + loanLink(q.deductions) + where(q.filters.all()) + orderOf(q, true);
}

/// The detail with the document's tax on each of its lines, without the deduction link.
Sql detailWithTax(const PurchaseQuery& q) {
    return "select " + documentColumns("cpdocument.nmontotota", false, true) + ", " + lineColumns + ", " +
           loanAssociate + supplierAndCurrency + documentLines + productIfNamed(q) + loanLink() +
           where(q.filters.all()) + orderOf(q, true);
}

// The product is always joined, since the cost, profit, tax and sale price are read from it and
// not from the line. The loan comes through the journal entry here, not through the document's
// number.
Sql detailWithCosts(const PurchaseQuery& q) {
    return "select " + documentColumns() + ", " + lineColumns + ", " + loanAssociate +
           ", inproducto.npreciouni as costo, inproducto.nmtoutilid as utilidad, inproducto.nimpuestos as "
           "impuestos, inproducto.nprecioven as venta" +
           supplierAndCurrency + documentLines + lineProduct + entryLink + where(q.filters.all()) + orderOf(q, true);
}

Sql specialDetail(const PurchaseQuery& q) {
    // The same expression is selected as `cdocurefer` and used to join `referencia`, so the
    // comment shown belongs to the reference shown. `referencia` is a second reading of
    // `crprestamo`, under an alias to keep it apart from the entry's loan.
    const QString reference = "fun_get_documentoreferencia(cpdocument.cnumasient, cpdocument.ctipasient)";
    // The origin `corigmovim` decides three columns. For '02' the total is the line's own amount
    // and `ctiendafac` is the till's name; for other origins they are the document's total and the
    // loan's shop. `corigentra` has no else, so an origin other than '01', '02' or '04' leaves it
    // null.
    return "select " +
           documentColumns("case when cpdocument.corigmovim = '02' then cpdetadocu.npreciotot else "
                           "cpdocument.nmontotota end") +
           ", " + lineColumns + ", " + loanAssociate +
           ", case when cpdocument.corigmovim = '02' then facajas.cnombrecaj else crprestamo.ctiendafac end as "
           "ctiendafac, case cpdocument.corigmovim when '04' then 'CREDITOS' when '02' then 'FACTURACION' when "
           "'01' then 'CxP' end as corigentra, " +
           reference + " as cdocurefer, referencia.ccomentari" + supplierAndCurrency + documentLines +
           productIfNamed(q) + entryLink +
           " left join fadocument on fadocument.cnumasient = cpdocument.cnumasient and fadocument.ctipasient = "
           "cpdocument.ctipasient left join facajas on facajas.ccodigocaj = fadocument.ccodigocaj left join "
           "crprestamo referencia on referencia.cnumoperac = " +
           reference + where(q.filters.all()) + orderOf(q, true);
}

// The department, source, product and category are inner joins, so a line lacking one of them is
// dropped, and so is a document without lines, in spite of the left join in `documentLines`. The
// department's code is selected again as `ccoddeplin`, beside the one in the line columns.
Sql departmentDetail(const PurchaseQuery& q) {
    return "select " + documentColumns() + ", " + lineColumns + ", " + loanAssociate +
           ", cpdetadocu.ccodigodep as ccoddeplin, indeptosdp.cdescdepto, infuentesd.cdescfuent, "
           "incateprod.cdesccateg" +
           supplierAndCurrency + documentLines +
           " join indeptosdp on indeptosdp.ccodigodep = cpdetadocu.ccodigodep join infuentesd on "
           "infuentesd.ccodigofue = cpdetadocu.ccodigofue join inproducto on inproducto.cnumproduc = "
           "cpdetadocu.cnumproduc join incateprod on incateprod.ccateprodu = inproducto.ccateprodu" +
           loanLink() + where(q.filters.all()) + orderOf(q, true);
}

Sql payments(const PurchaseQuery& q) {
    const QString head = "select asmaestras.cnombrecom, asmaestras.cidasociad, cpprovedor.ccodprovee, "
                         "cpprovedor.ccompania, cpdocument.cllavedocu, " +
                         documentFields() + ", ";
    // Both halves of the union take the same condition, so they cover the same documents.
    const Sql condition = where(q.filters.documents() && q.filters.hasLine());
    // The document's own row fills the application columns with blanks and zeros. A union matches
    // columns by position, so both halves must keep the same number, order and types; the cast
    // gives the null date the type of `dfechaapli`. Only this row carries the balance in
    // `nsaldoreal`.
    const Sql document =
        head +
        "'' as cformapago, '' as ccodibanca, '' as cctabancar, 0 as nnumdocume, '' as ctipodocum, '' as "
        "cnumrecibo, cast(null as timestamp) as dfechaapli, 0 as nsaldoactu, 0 as nmontoapli, '' as ccodigodet, '' "
        "as cnumasidet, '' as ctipasidet, '' as ctipotrans, '' as cdescripci, cpdocument.nsaldodocu as nsaldoreal" +
        supplierAndCurrency + loanLink() + condition;
    // With `nsaldoreal` at 0, these rows sort after the document's own when the dates tie. A
    // document with a balance of 500 and no applications gives two rows with a null date, and the
    // descending order puts the 500 before the 0.
    const Sql applications =
        head +
        "cppagosapl.cformapago, cppagosapl.ccodibanca, cppagosapl.cctabancar, cppagosapl.nnumdocume, "
        "cppagosapl.ctipodocum, cppagosapl.cnumrecibo, cppagosapl.dfechaapli, cppagosapl.nsaldoactu, "
        "cppagosapl.nmontoapli, cppagosapl.ccodigousu as ccodigodet, cppagosapl.cnumasient as cnumasidet, "
        "cppagosapl.ctipasient as ctipasidet, cppagosapl.ctipotrans, cppagosapl.cdescripci, 0 as nsaldoreal" +
        supplierAndCurrency + " left join cppagosapl on cppagosapl.cllavedocu = cpdocument.cllavedocu" + loanLink() +
        condition;
    // The document's own row first, then its applications by date.
    return document + " union " + applications + orderOf(q, false, false) + ", " + dialect::nullsLowest("dfechaapli") +
           ", nsaldoreal desc";
}

/// The by-product select: the line, its document, distribution rows, department, source, product, category and
/// unit. With the distribution, only the lines that have one, each distribution row's department and quantity.
Sql byProductHalf(const PurchaseQuery& q, bool distribution, const QString& more) {
    // In the distribution half the inner join drops lines without distribution rows, and the
    // department is the distribution's. In the other half the left join keeps every line, and the
    // department is the line's.
    const QString distributed = distribution ? " join cpdistrdep on cpdistrdep.cllavedeta = cpdetadocu.cllavedeta "
                                               "and cpdistrdep.cnumproduc = cpdetadocu.cnumproduc left join indeptosdp "
                                               "on indeptosdp.ccodigodep = cpdistrdep.ccodigodep"
                                             : " left join cpdistrdep on cpdistrdep.cllavedeta = cpdetadocu.cllavedeta "
                                               "left join indeptosdp on indeptosdp.ccodigodep = cpdetadocu.ccodigodep";
    const PurchaseFilters& filters = distribution ? distributedOf(q) : q.filters;
    // It reads from the lines, so a document without lines gives no row. `more` goes at the end of
    // the column list, where both halves of a union must pass the same number of columns under the
    // same names.
    return "select incateprod.cdesccateg, inproducto.cnomproduc, cpprovedor.ccodprovee, cpdocument.cnumdocume, "
           "cpdocument.dfechacrea, cpdocument.dfechdocum, cpdocument.dfechainic, cpdocument.dfechafina, "
           "cpdocument.dfechapago, cpdocument.dfechaulti, cpdocument.ccodmoneda, " +
           lineColumns +
           ", indeptosdp.cdescdepto, infuentesd.cdescfuent, inunidades.cnombcorto, cpdocument.cnumasient" + more +
           " from cpdetadocu left join cpdocument on cpdocument.cllavedocu = cpdetadocu.cllavedocu left join "
           "cpprovedor on cpprovedor.ccodprovee = cpdocument.ccodprovee left join comoneda on comoneda.ccodmoneda = "
           "cpdocument.ccodmoneda" +
           distributed + " left join infuentesd on infuentesd.ccodigofue = cpdetadocu.ccodigofue" + lineProduct +
           " left join incateprod on incateprod.ccateprodu = inproducto.ccateprodu left join inunidades on "
           "inunidades.cunimedida = inproducto.cunimedida" +
           loanLink() + where(filters.all());
}

Sql byProduct(const PurchaseQuery& q) {
    // The qualified order may name the company or the associate though neither is selected,
    // because this is a single select and not a union.
    return byProductHalf(q, false, {}) + orderOf(q, true);
}

Sql byProductDistributed(const PurchaseQuery& q) {
    // The order is fixed on a copy, leaving the caller's query alone. Around a union only output
    // columns can be named, and neither half selects `cidasociad`, so the order by associate would
    // fail here; `ccompania` is there because `more` adds it.
    PurchaseQuery bySupplier = q;
    bySupplier.order = PurchaseOrder::BySupplier;
    bySupplier.byStartDate = false;
    // A line of 10 units distributed as 6 and 4 gives a row with `cantdepto` 10 from the first
    // half and rows with 6 and 4 from the second. The first half meets both distribution rows but
    // selects nothing from them, so it yields two equal rows, which the plain union folds into
    // one.
    return byProductHalf(q, false, ", cpdetadocu.ncantidad as cantdepto, cpprovedor.ccompania") + " union " +
           byProductHalf(q, true, ", cpdistrdep.ncantidad as cantdepto, cpprovedor.ccompania") +
           orderOf(bySupplier, true, false);
}

/// The rows that the product summaries add up, each a line or a distribution row of one, told apart by its line and
/// its half so that no two fold into one.
Sql summaryRows(const PurchaseQuery& q, bool distribution) {
    // Two lines of the same product, department, quantity and price differ only by `cllavedeta`;
    // without it the union would keep one of them and the sums would fall short. The inner joins
    // leave out lines without a department, source, product, category or unit.
    const PurchaseFilters& filters = distribution ? distributedOf(q) : q.filters;
    return QString("select inproducto.cnomproduc, inproducto.cnumproduc, ") +
           (distribution ? "cpdistrdep.ncantidad" : "cpdetadocu.ncantidad") +
           " as ncantidad, cpdetadocu.npreciouni, incateprod.cdesccateg, inunidades.cnombcorto, "
           "cpdetadocu.ccodigodep, indeptosdp.cdescdepto, cpdetadocu.cllavedeta, " +
           (distribution ? "2" : "1") +
           " as nmitad from cpdetadocu join cpdocument on cpdocument.cllavedocu = cpdetadocu.cllavedocu join "
           "cpprovedor on cpprovedor.ccodprovee = cpdocument.ccodprovee join comoneda on comoneda.ccodmoneda = "
           "cpdocument.ccodmoneda" +
           (distribution ? " join cpdistrdep on cpdistrdep.cllavedeta = cpdetadocu.cllavedeta and "
                           "cpdistrdep.cnumproduc = cpdetadocu.cnumproduc join indeptosdp on indeptosdp.ccodigodep = "
                           "cpdistrdep.ccodigodep"
                         : " join indeptosdp on indeptosdp.ccodigodep = cpdetadocu.ccodigodep") +
           " join infuentesd on infuentesd.ccodigofue = cpdetadocu.ccodigofue join inproducto on "
           "inproducto.cnumproduc = cpdetadocu.cnumproduc join incateprod on incateprod.ccateprodu = "
           "inproducto.ccateprodu join inunidades on inunidades.cunimedida = inproducto.cunimedida" +
           loanLink() + where(filters.all());
}

/// The quantity, the price weighted by it (0 without quantity) and the cost, by product and department.
Sql productSums(const Sql& rows, bool departmentFirst) {
    // Lines of 10 at 5 and 30 at 9 give a quantity of 40, a cost of 50 + 270 = 320 and a price of
    // 320 / 40 = 8, where a plain average would say 7. When the quantities cancel out, the case
    // avoids a division by zero, but the cost is still the sum.
    const QString sums = "sum(ncantidad) as ncantidad, case when sum(ncantidad) = 0 then 0 else sum(ncantidad * "
                         "npreciouni) / sum(ncantidad) end as npreciouni, sum(ncantidad * npreciouni) as ncostotot";
    const QString product = "cnomproduc, cnumproduc";
    const QString rest = "cdesccateg, cnombcorto";
    const QString department = "ccodigodep, cdescdepto";
    // The same list groups and sorts, so it must hold each selected column that is not a sum. The
    // order asked for in the query plays no part in these summaries.
    const QString keys =
        departmentFirst ? department + ", " + product + ", " + rest : product + ", " + rest + ", " + department;
    return "select " +
           (departmentFirst ? department + ", " + product + ", " + sums + ", " + rest
                            : product + ", " + sums + ", " + rest + ", " + department) +
           " from (" + rows + ") s group by " + keys + " order by " + keys;
}

Sql productSummary(const PurchaseQuery& q) {
    return productSums(summaryRows(q, false), false);
}
Sql productSummaryDistributed(const PurchaseQuery& q) {
    return productSums(summaryRows(q, false) + " union " + summaryRows(q, true), false);
}
// Adds up the same rows in the same groups as productSummary(); only the columns' order and the
// sorting differ, with the department leading.
Sql departmentSummary(const PurchaseQuery& q) {
    return productSums(summaryRows(q, false), true);
}

Sql supplierTypeTotals(const PurchaseQuery& q) {
    // The lines are not joined because the sum is over documents: a document of 1000 with three
    // lines would count as 3000.
    return "select cpprovedor.ccodprovee, sum(cpdocument.nmontotota) as nmontotota, cpprovedor.ccompania, "
           "cpprovedor.cchkextran" +
           supplierAndCurrency + loanLink() + where(q.filters.documents() && q.filters.hasLine()) +
           " group by cpprovedor.ccompania, cpprovedor.cchkextran, cpprovedor.ccodprovee order by "
           "cpprovedor.ccompania, cpprovedor.ccodprovee";
}

Sql documentSummary(const PurchaseQuery& q) {
    const QString columns = documentColumns("cpdocument.nmontotota", true) + ", " + loanAssociate +
                            ", cpprovedor.cnumcedula, cpdocument.nmontoimpu, cpdocument.nmontodesc";
    // The group by takes the selected columns without their aliases, so they are cut out of a
    // copy. A new column with an alias needs its own replace here.
    QString grouping = columns;
    grouping.replace(" as nmontotota", "").replace(" as cidasocpre", "");
    // Grouping by the document's key keeps apart two documents whose shown columns are equal, and
    // lets both functions take that key. Their null results become 0.00.
    return "select " + columns +
           ", coalesce(fn_monto_exento(cpdocument.cllavedocu), 0.00) as total_venta_exenta, "
           "coalesce(fn_monto_gravado(cpdocument.cllavedocu), 0.00) as total_venta_gravada" +
           supplierAndCurrency + loanLink(q.deductions) + where(q.filters.documents() && q.filters.hasLine()) +
           " group by cpdocument.cllavedocu, " + grouping + orderOf(q, false);
}

// Here the lines are joined and then grouped by department and source. A document of 1000 whose
// lines go to two departments gives two rows, each with the document's whole total of 1000, not a
// share of it.
Sql departmentDocumentSummary(const PurchaseQuery& q) {
    const QString columns = "asmaestras.cnombrecom, asmaestras.cidasociad, cpprovedor.ccodprovee, "
                            "cpprovedor.ccompania, cpprovedor.cemail, " +
                            documentFields("cpdocument.nmontotota", true) + ", " + loanAssociate +
                            ", cpprovedor.cnumcedula, cpdocument.nmontoimpu, cpdocument.nmontodesc, "
                            "cpdetadocu.ccodigodep, indeptosdp.cdescdepto, infuentesd.cdescfuent";
    QString grouping = columns;
    grouping.replace(" as nmontotota", "").replace(" as cidasocpre", "");
    // The loan and its associate are joined separately, the loan before the lines and the
    // associate at the end, which is why loanLink() is not used.
    return "select " + columns + supplierAndCurrency +
           " left join crprestamo on crprestamo.cnumoperac = cpdocument.cnumdocume" + documentLines +
           " left join indeptosdp on indeptosdp.ccodigodep = cpdetadocu.ccodigodep left join infuentesd on "
           "infuentesd.ccodigofue = cpdetadocu.ccodigofue" +
           lineProduct + associateOfLoan + where(q.filters.all()) + " group by cpdocument.cllavedocu, " + grouping +
           orderOf(q, false);
}

// What the table holds for each statement: how to build it and how its rows are to be read.
struct StatementKind {
    PurchaseStatement number;
    /// Whether its rows are lines, each with its `cllavedeta`.
    bool lines;
    Sql (*build)(const PurchaseQuery&);
};

// Looked up by position, so the rows must follow the order of the enumeration without gaps; a new
// statement goes in the same place in both.
const StatementKind statementKinds[] = {
    {PurchaseStatement::Detail, true, detail},
    {PurchaseStatement::DetailWithCosts, true, detailWithCosts},
    {PurchaseStatement::SpecialDetail, true, specialDetail},
    {PurchaseStatement::DepartmentDetail, true, departmentDetail},
    {PurchaseStatement::Payments, false, payments},
    {PurchaseStatement::ByProduct, true, byProduct},
    {PurchaseStatement::ByProductDistributed, true, byProductDistributed},
    {PurchaseStatement::ProductSummary, false, productSummary},
    {PurchaseStatement::ProductSummaryDistributed, false, productSummaryDistributed},
    {PurchaseStatement::DepartmentSummary, false, departmentSummary},
    {PurchaseStatement::SupplierTypeTotals, false, supplierTypeTotals},
    {PurchaseStatement::DocumentSummary, false, documentSummary},
    {PurchaseStatement::DepartmentDocumentSummary, false, departmentDocumentSummary},
    {PurchaseStatement::DetailWithTax, true, detailWithTax},
};

const StatementKind& kindOf(PurchaseStatement statement) {
    // The numbers start at 1 and the array at 0: `Detail` is element 0 and `DetailWithTax`, number
    // 14, is element 13. The index is not checked, so the value must be one of the enumerators.
    return statementKinds[int(statement) - 1];
}

} // namespace

Sql purchaseStatement(PurchaseStatement statement, const PurchaseQuery& query) {
    return kindOf(statement).build(query);
}

// It tells what a row is, not which tables are read: `DepartmentDocumentSummary` joins the lines
// but groups them, and answers false.
bool joinsLines(PurchaseStatement statement) {
    return kindOf(statement).lines;
}

// Both descriptions come out as `cdescgasto`, so a reader handles them alike. The left joins keep
// a line without an expense type or cost centre, with a null description.
Sql describedLines(LineDescription description, const PurchaseQuery& q) {
    const bool expense = description == LineDescription::ExpenseType;
    return "select " + documentColumns() + ", " + lineColumns + ", " + loanAssociate + ", " +
           (expense ? "cocontipgd.cdescgasto" : "centro.cdescentro as cdescgasto") + supplierAndCurrency +
           documentLines + productIfNamed(q) + loanLink() +
           (expense ? " left join cocontipgd on cocontipgd.cconcgasto = cpdetadocu.cconcgasto"
                    : " left join vr_modulos_ccostoxdepto centro on centro.ccodcentro = cpdetadocu.ccodcentro") +
           where(q.filters.all()) + orderOf(q, true);
}

Sql balancesAt(QDate day, const PurchaseOptions& o, const PurchaseQuery& q) {
    // The lines are joined only when an option or a line filter calls for them; otherwise each
    // document stays a single row. The same flag governs the join, the `cllavedeta` column, the
    // conditions and the sort key, which must agree.
    const bool lines =
        o.containsProduct || o.productRange || o.byWarehouse || o.byDepartments || !q.filters.lines().isEmpty();
    // The start of the day is the limit for applications and documents alike, so an application
    // made at 09:30 on that day does not count yet.
    const Sql midnight = Sql::of(day.startOfDay());
    // A document of 1000 whose last application left 400 shows 400 and that application's date;
    // without one it shows 1000 and its own date. If two applications share the same moment, the
    // lower balance comes first and is the one taken: 120 rather than 300.
    const Sql select =
        "select asmaestras.cnombrecom, asmaestras.cidasociad, cpprovedor.ccodprovee, cpprovedor.ccompania, "
        "cpprovedor.cnumcedula, " +
        documentFields() +
        ", cpdocument.ntotaldias, cpdocument.nmontoimpu, cpdocument.nmontodesc, "
        "cpdocument.cllavedocu, " +
        loanAssociate + (lines ? QString(", cpdetadocu.cllavedeta") : QString()) +
        ", coalesce(aplicada.nsaldoactu, cpdocument.nmontotota) as saldoact, coalesce(aplicada.dfechaapli, "
        "cpdocument.dfechdocum) as fecha" +
        supplierAndCurrency + (lines ? documentLines + productIfNamed(q) : QString()) + loanLink() +
        // Each document's last application up to the day, found for them all in one reading of the applications.
        " left join (select " + dialect::firstOfEach("a.cllavedocu") +
        " a.cllavedocu, a.nsaldoactu, a.dfechaapli from cppagosapl a "
        "where a.dfechaapli <= " +
        midnight +
        " order by a.cllavedocu, a.dfechaapli desc, a.nsaldoactu) aplicada on aplicada.cllavedocu = "
        "cpdocument.cllavedocu" +
        where((lines ? q.filters.all() : q.filters.documents() && q.filters.hasLine()) &&
              "cpdocument.dfechdocum <= " + midnight);
    // The operator is written into the SQL text and cannot be bound as a parameter, so only these
    // three can get there; anything else, an empty one included, becomes ">=".
    const QString op = o.balance.operation == "<=" || o.balance.operation == "=" ? o.balance.operation : ">=";
    // The balance is compared outside the inner select, because a where clause cannot name
    // `saldoact` in the select that defines it. The amount is rounded to two decimals and bound as
    // a parameter.
    const Sql balance =
        o.balance.on ? Sql(" where saldoact " + op + " :saldo", {{"saldo", o.balance.amount.rounded(2)}}) : Sql();
    // The order goes by output names, since the tables are out of reach outside the subselect; its
    // keys must therefore be among the inner columns.
    return "select * from (" + select + ") s" + balance + orderOf(q, lines, false);
}

} // namespace nivar
