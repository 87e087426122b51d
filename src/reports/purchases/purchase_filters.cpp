/*
 * Checks the options of the purchase report and turns them into SQL conditions with their heading
 * words. checkPurchaseOptions should run first, since the PurchaseFilters constructor refuses
 * nothing itself and builds conditions from whatever it gets. The constructor sorts the conditions
 * into two sets, one for the document with its supplier and loan, the other for its lines. A
 * statement that joins the lines can take both sets together, while one that reads only documents
 * uses hasLine to test the lines in a subquery. The namedDates table drives both the check and the
 * conditions.
 */
#include "reports/purchases/purchase_filters.h"

#include "base/refusal.h"

namespace nivar {
namespace {

/// The comparison chosen, from its fixed list only.
QString operation(const QString& chosen) {
    // The result is spliced into the statement's text, because an operator cannot be bound as a
    // value; whatever is not "<=" or "=" becomes ">=", an empty choice included.
    return chosen == "<=" || chosen == "=" ? chosen : ">=";
}

// The pointer to member lets one loop read each date filter out of the options it is given, as
// o.*named.filter.
struct NamedDate {
    const DateFilter PurchaseOptions::*filter;
    const char* column;
    const char* field;
    const char* wrong;
    /// The words of installation 0017's heading; none for the payment dates.
    const char* distributionWords;
};

// The order counts: the first wrong range in it is the one reported, and the conditions and
// captions are added in the same order.
const NamedDate namedDates[] = {
    {&PurchaseOptions::documentDate, "dfechdocum", "dfechdocum1", "El rango de fechas del documento es incorrecto",
     "Fecha del documento del "},
    {&PurchaseOptions::startDate, "dfechainic", "dfechainic1", "El rango de fechas de inicio es incorrecto",
     "Fecha de inicio del "},
    {&PurchaseOptions::cancelDate, "dfechafina", "dfechafina1", "El rango de fechas de cancelación es incorrecto",
     "Fecha final del "},
    {&PurchaseOptions::nextPayment, "dfechapago", "dfechapago1", "El rango de fechas de próximo pago es incorrecto",
     nullptr},
    {&PurchaseOptions::lastPayment, "dfechaulti", "dfechaulti1", "El rango de fechas de último pago es incorrecto",
     nullptr},
};

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

} // namespace

void checkPurchaseOptions(const PurchaseOptions& o) {
    refuseIf(o.oneSupplier && o.supplier.trimmed().isEmpty(), "Debe incluir el proveedor", "ccodprovee");
    // A range of a single day passes, and a filter that is off is not looked at, whatever dates it
    // holds.
    for (const NamedDate& named : namedDates) {
        const DateFilter& filter = o.*named.filter;
        refuseIf(filter.on && filter.from > filter.to, named.wrong, named.field);
    }
    // Only "<=" needs an amount; "=" and ">=" accept 0. Going through operation makes the check
    // judge the same comparison that the statement will use.
    refuseIf(o.total.on && operation(o.total.operation) == "<=" && o.total.amount == Decimal(),
             "El monto debe ser mayor a cero", "nmontotota");
    refuseIf(o.balance.on && operation(o.balance.operation) == "<=" && o.balance.amount == Decimal(),
             "El saldo debe ser mayor a cero", "nsaldodocu");
    refuseIf(o.containsProduct && o.product.trimmed().isEmpty(), "Debe seleccionar un producto", "cnumproduc");
    // One end is enough, as the constructor leaves the other side open. The lower end is the same
    // supplier field that oneSupplier reads.
    refuseIf(o.supplierRange && o.supplier.trimmed().isEmpty() && o.lastSupplier.trimmed().isEmpty(),
             Message("No se definio un Rango de Busqueda", Icon::Warning, "Datos Incompletos"), "ccodprovee");
}

QString dateCaption(const DateFilter& filter) {
    return dayText(filter.from) + " Hasta " + dayText(filter.to) + " ";
}

PurchaseFilters::PurchaseFilters(const PurchaseOptions& o, Departments departments) {
    const bool distribution = departments == Departments::OfDistribution;
    ReportFilters& d = documents_;
    // Added whatever else is chosen, so documents() is never empty. With paganet the two fixed
    // codes replace the currency of the options.
    d.add(o.paganet ? Sql("cpdocument.ccodmoneda in ('001', '002')")
                    : Sql("cpdocument.ccodmoneda = :moneda", {{"moneda", o.currency}}));
    if (o.oneSupplier)
        d.add(Sql("cpdocument.ccodprovee = :proveedor", {{"proveedor", o.supplier}}),
              "Del Proveedor: " + o.supplierName.trimmed() + " ");
    if (o.supplierRange) {
        const QString first = o.supplier.trimmed();
        const QString last = o.lastSupplier.trimmed();
        if (!first.isEmpty())
            d.add(Sql("cpdocument.ccodprovee >= :desde", {{"desde", first}}));
        if (!last.isEmpty())
            d.add(Sql("cpdocument.ccodprovee <= :hasta", {{"hasta", last}}));
    }
    // The type chosen counts only while its box is ticked.
    if (o.bySupplierType && o.supplierType.trimmed() != everySupplierType)
        d.add(Sql("cpprovedor.ctipoprove = :tipo", {{"tipo", o.supplierType.trimmed()}}));
    // A blank entry among the states stands for no restriction: "N" together with " " adds no
    // condition, just as an empty list does.
    QStringList states;
    for (const QString& state : o.states)
        states += state.trimmed();
    if (!states.isEmpty() && !states.contains(QString()))
        d.add(Sql("cpdocument.cstatdocum in (:estados)", {{"estados", states}}));
    for (const NamedDate& named : namedDates) {
        const DateFilter& filter = o.*named.filter;
        if (!filter.on)
            continue;
        // Three cases: the plain report gets "01/03/2026 Hasta 31/03/2026 ", the distribution one
        // "Fecha del documento del 01/03/2026 al 31/03/2026 ", and its payment dates get no words
        // although their condition still applies.
        const QString caption = !distribution ? dateCaption(filter)
                                : named.distributionWords
                                    ? named.distributionWords + dayText(filter.from) + " al " + dayText(filter.to) + " "
                                    : QString();
        d.add(withinDays(QString("cpdocument.") + named.column, filter.from, filter.to), caption);
    }
    if (o.total.on)
        d.add(Sql("cpdocument.nmontotota " + operation(o.total.operation) + " :monto",
                  {{"monto", o.total.amount.rounded(2)}}));
    // A rebuild skips this test on the stored balance, though checkPurchaseOptions still checks
    // the amount.
    if (o.balance.on && !o.rebuild)
        d.add(Sql("cpdocument.nsaldodocu " + operation(o.balance.operation) + " :saldo",
                  {{"saldo", o.balance.amount.rounded(2)}}));
    // An exists test rather than a join, so a document with the product on two lines comes once.
    // It belongs to the document's set and keeps the other lines too, unlike productRange below,
    // which picks lines.
    if (o.containsProduct)
        d.add(Sql("exists (select 1 from cpdetadocu x where x.cllavedocu = cpdocument.cllavedocu and x.cnumproduc = "
                  ":producto)",
                  {{"producto", o.product}}));
    if (o.byOrigin)
        d.add(Sql("cpdocument.corigmovim = :origen", {{"origen", o.origin.trimmed()}}));
    // Needs crprestamo in the statement. The origin is fixed at '04' here, so a different one
    // chosen through byOrigin leaves no rows.
    if (o.byAssociate)
        d.add(Sql("cpdocument.corigmovim = '04' and crprestamo.cidasociad = :asociado",
                  {{"asociado", o.associate.trimmed()}}));
    if (o.documentRange)
        d.add(Sql("cpdocument.cnumdocume between :primero and :ultimo",
                  {{"primero", o.firstDocument.trimmed()}, {"ultimo", o.lastDocument.trimmed()}}));
    // "T" or a blank means both kinds; "N" asks for 'N' and whatever else for 'S'.
    if (o.supplierKind && o.nationality.trimmed() != "T" && !o.nationality.trimmed().isEmpty())
        d.add(Sql("cpprovedor.cchkextran = :extranjero", {{"extranjero", o.nationality.trimmed() == "N" ? "N" : "S"}}));

    ReportFilters& l = lines_;
    if (o.productRange)
        l.add(Sql("cpdetadocu.cnumproduc between :desde and :hasta",
                  {{"desde", o.firstProduct}, {"hasta", o.lastProduct}}));
    // With the box ticked but no warehouse named, a line must still have one that exists in
    // inbodegas; the distribution report drops that demand.
    if (o.byWarehouse) {
        if (!o.warehouse.trimmed().isEmpty())
            l.add(Sql("cpdetadocu.ccodbodega = :bodega", {{"bodega", o.warehouse.trimmed()}}));
        else if (!distribution)
            l.add("cpdetadocu.ccodbodega in (select ccodbodega from inbodegas)");
    }
    // The family's name, not its code, decides whether the filter applies. Its condition reads
    // inproducto, so namesProduct_ tells statements to join that table.
    if (!o.familyName.isEmpty()) {
        l.add(Sql("inproducto.ccateprodu = :familia", {{"familia", o.family}}), "  Familia : " + o.familyName);
        namesProduct_ = true;
    }
    // For the distribution the condition names cpdistrdep, which the statement around it must
    // bring in, as hasLine does not join it.
    if (o.byDepartments) {
        if (!o.department.trimmed().isEmpty())
            l.add(Sql((distribution ? "cpdistrdep" : "cpdetadocu") + QString(".ccodigodep = :depto"),
                      {{"depto", o.department.trimmed()}}));
        if (!o.source.trimmed().isEmpty())
            l.add(Sql("cpdetadocu.ccodigofue = :fuente", {{"fuente", o.source.trimmed()}}));
    }
    // A single end means that centre alone, not an open range as with the suppliers: a blank first
    // and "20" last give = "20".
    if (o.byCostCentre) {
        const QString first = o.firstCentre.trimmed();
        const QString last = o.lastCentre.trimmed();
        if (!first.isEmpty() && !last.isEmpty())
            l.add(Sql("cpdetadocu.ccodcentro between :desde and :hasta", {{"desde", first}, {"hasta", last}}));
        else if (!first.isEmpty() || !last.isEmpty())
            l.add(Sql("cpdetadocu.ccodcentro = :centro", {{"centro", first.isEmpty() ? last : first}}));
    }
}

Sql PurchaseFilters::hasLine() const {
    // Without line conditions the result is empty, so documents that have no lines are kept.
    // Otherwise one and the same line must meet all the conditions.
    if (lines().isEmpty())
        return {};
    return "exists (select 1 from cpdetadocu" +
           Sql(namesProduct_ ? " left join inproducto on inproducto.cnumproduc = cpdetadocu.cnumproduc" : "") +
           " where cpdetadocu.cllavedocu = cpdocument.cllavedocu and " + lines() + ")";
}

} // namespace nivar
