#include "reports/sales/sales_statements.h"
#include "core/session_core.h"
#include "reports/kit/statement_pieces.h"
#include "reports/sales/sales_quirks.h"

#include "db/dialect.h"
#include "registers/register_family.h"
#include "voiding/invoice_void.h"

#include <span>

namespace nivar {
namespace {

/// Installations that keep no purchase discount in the report by date.
NIVAR_QUIRK(noPurchaseDiscount, "0313", "0450");
/// Installation whose report by date splits each invoice by product.
NIVAR_QUIRK(datesByProduct, "0008");
/// Installation whose invoice totals carry the header's charges.
NIVAR_QUIRK(chargesInTotals, "0101");
/// Installation whose monthly report keeps the invoice's time in its date.
NIVAR_QUIRK(monthlyWithTime, "0382");
/// Installation whose product report counts the invoices voided after the period against it.
NIVAR_QUIRK(productsLaterVoidNegated, "0114");
/// Installation whose invoice reports take the header's amounts, not the lines'.
NIVAR_QUIRK(headerAmountsOfInvoices, "0489");

/// The report asked for and the installation's variant, which the rows of the statement table read.
struct Setup {
    SalesVariant variant;
    const SalesFilters& filters;
    const SalesOptions& options;

    bool registers() const { return filters.byRegister(); }
    /// "Rango de horas" ticked where the installation shows the hour.
    bool hours() const { return options.hours && variant.salesHourRange; }
};

/// The select of one piece: its columns, the joins after the invoices' lines and products, and its grouping.
struct PieceShape {
    Sql columns;
    QString joins;
    /// Without "group by"; empty where the rows are the lines themselves.
    Sql grouping;
    /// Whether the main piece adds the sent-invoice condition.
    bool sent = false;
    /// Whether the rows add up several invoices, each converted alone: those that need no conversion add up
    /// together, the others each apart.
    bool eachInvoiceConverted = false;

    void add(const Sql& column, const QString& join = {}, const QString& group = {}) {
        columns += ", " + column;
        joins += join;
        // A piece that keeps its lines groups nothing.
        if (!group.isEmpty() && !grouping.isEmpty())
            grouping += ", " + group;
    }
};

/// One report type of the statement table: how each piece selects, what surrounds the pieces and what steers the
/// print.
struct SalesKind {
    SalesType type;
    /// "Ventas Totales por Fechas " and so on, each ending in a blank: without subtotals and by register.
    const char* title;
    const char* titleByRegister;
    /// Whether an invoice paid in several forms gives one row, its first form standing for the others; where not, a
    /// row per form, with the amount applied to it.
    bool foldsPayments;
    /// Whether a row is an invoice or one of its lines, shown by its number without its zeros.
    bool perInvoice;
    /// Whether the period's invoices voided after it count against the other rows.
    bool (*laterNegated)(const Setup&);
    /// The select list, joins and grouping of one piece.
    PieceShape (*shape)(const Setup&, const Half&);
    /// What the installations add to a piece; none where null.
    void (*variants)(const Setup&, const Half&, PieceShape&);
    /// The select around the pieces that regroups their rows, "%rows%" standing for them; empty for none.
    QString (*regrouping)(const Setup&);
    QString (*order)(const Setup&);
};

/// The six sums of the regroupings around the pieces.
const QString summedAmounts = "sum(nmontoimpu) as nmontoimpu, sum(nmontodesc) as nmontodesc, sum(nmontotota) as "
                              "nmontotota, sum(nmontocost) as nmontocost, sum(nmontoexce) as nmontoexce, "
                              "sum(nmontograb) as nmontograb";
/// The register's columns before the others, for the subtotals by register.
QString registersFirst(const Setup& setup, const QString& columns = "ccodigocaj, cnombrecaj, ") {
    return setup.registers() ? columns : QString();
}
/// The currency of a row that adds up several invoices: compared byte by byte, handed on in its own collation.
const QString groupCurrency = dialect::caseBlind("max(" + dialect::bytewise("d.ccodmoneda") + ")") + " as ccodmoneda";

// "Por Fecha": one row per day. Each invoice is converted alone, as its own row, before the day adds them up.

bool withPurchaseDiscount(const Setup& setup) {
    return !setup.variant.noPurchaseDiscount;
}
QString chargesOf(const Setup& setup) {
    return setup.variant.chargesInTotals ? "d.nmontcargo" : QString();
}

PieceShape dateShape(const Setup& setup, const Half& plain) {
    const Half h = plain.grouped();
    const QString charges = chargesOf(setup);
    PieceShape shape{.columns = dialect::startOfDay("d.dfechacrea") + " as dfechacrea, " + h.sixAmounts(charges) +
                                ", " + groupCurrency + h.registerColumns(),
                     .grouping = dialect::startOfDay("d.dfechacrea") +
                                 QString(charges.isEmpty() ? "" : ", d.nconsdocum") + h.registerColumns() +
                                 (charges.isEmpty() ? "" : ", d.nmontcargo"),
                     .eachInvoiceConverted = charges.isEmpty()};
    if (withPurchaseDiscount(setup))
        shape.add("sum(" + h.quantity("coalesce(e.nmontodesc, 0) * l.ncantidad") + ") as descuecompra",
                  " left join inexistenc e on e.cnumproduc = l.cnumproduc and e.ccodbodega = l.ccodbodega and "
                  "e.cunimedida = l.cunimedida and e.clote = l.clote");
    return shape;
}

void dateVariants(const Setup& setup, const Half&, PieceShape& shape) {
    if (setup.variant.datesByProduct)
        shape.grouping += ", l.cnumproduc";
}

QString dateRegrouping(const Setup& setup) {
    return "select " + registersFirst(setup) + "dfechacrea, " + summedAmounts + ", max(ccodmoneda) as ccodmoneda" +
           (withPurchaseDiscount(setup) ? ", sum(descuecompra) as descuecompra" : "") + " from (%rows%) s group by " +
           registersFirst(setup) + "dfechacrea";
}

QString dateOrder(const Setup& setup) {
    return registersFirst(setup, "ccodigocaj, ") + "dfechacrea";
}

// "Por Producto": one row per product (and use), each invoice's lines converted together first.

/// What the options and the installation add to the product rows: inside the pieces and around them.
struct ProductColumns {
    QString extra;
    QString joins;
    QString grouped;
    QString outerExtra;
    QString outerKey;
    /// The suppliers' format: a row per invoice and product of a supplier, unregrouped, with the invoice's facts.
    bool suppliers = false;
};

ProductColumns productColumns(const Setup& setup) {
    const SalesOptions& options = setup.options;
    const bool uses = options.productUse;
    ProductColumns product{.outerKey = setup.registers() ? "cnumproduc, ccodigocaj, cnombrecaj" : "cnumproduc",
                           .suppliers = options.supplierFormat.has_value()};
    if (uses) {
        product.extra =
            ", u.cnombcorto, coalesce(us.cdescdesch, '') as cdescdesch, coalesce(us.ccodigodes, '') as ccodigodes";
        product.joins = " join inunidades u on u.cunimedida = l.cunimedida left join inusodesch us on us.ccodigodes = "
                        "l.ccodigodes";
        product.grouped = ", u.cnombcorto, us.cdescdesch, us.ccodigodes, l.cunimedida";
        product.outerExtra = ", max(cnombcorto) as cnombcorto, max(cdescdesch) as cdescdesch";
        product.outerKey += ", ccodigodes";
    }
    if (options.categoryTicked && setup.variant.productCategoryColumn) {
        product.extra += ", k.cdesccateg";
        product.joins += " join incateprod k on k.ccateprodu = i.ccateprodu";
        product.grouped += ", k.cdesccateg";
        product.outerExtra += ", max(cdesccateg) as cdesccateg";
    }
    if (options.realStock && setup.variant.realStockColumn) {
        product.extra += ", i.ntotal";
        product.grouped += ", i.ntotal";
        product.outerExtra += ", max(ntotal) as ntotal";
    }
    if (product.suppliers) {
        product.extra += ", d.dfechacrea, d.cnumdocume" + QString(setup.registers() ? "" : ", l.ccodigocaj") +
                         ", l.cunimedida" + QString(uses ? "" : ", un.cnombcorto") +
                         ", d.cnotadocum, d.cnombrecli, i.ccodprovee, pv.ccompania, l.npreciotot, (select "
                         "coalesce(min(pg.ccodformpa), '') from fapagodocu pg where pg.nconsdocum = d.nconsdocum) as "
                         "ccodformpa";
        product.joins += " join cpprovedor pv on pv.ccodprovee = i.ccodprovee";
        if (!uses)
            product.joins += " left join inunidades un on un.cunimedida = l.cunimedida";
        product.grouped += ", d.dfechacrea, d.cnumdocume, l.ccodigocaj, l.cunimedida" +
                           QString(uses ? "" : ", un.cnombcorto") +
                           ", d.cnotadocum, d.cnombrecli, i.ccodprovee, pv.ccompania, l.npreciotot";
    }
    return product;
}

PieceShape productShape(const Setup& setup, const Half& plain) {
    const ProductColumns product = productColumns(setup);
    // Without the suppliers' format the lines add up by product, each invoice apart only where it is converted.
    const Half h = product.suppliers ? plain : plain.grouped();
    const QString identity =
        product.suppliers
            ? "l.cnumproduc, i.cnomproduc, i.nbrutoprod, i.npesoprodu, d.ccodmoneda"
            : dialect::caseBlind("min(" + dialect::bytewise("l.cnumproduc") + ")") + " as cnumproduc, " +
                  dialect::caseBlind("max(" + dialect::bytewise("i.cnomproduc") + ")") +
                  " as cnomproduc, max(i.nbrutoprod) as nbrutoprod, max(i.npesoprodu) as npesoprodu, " + groupCurrency;
    return {.columns =
                h.amount("l.nmtoimpues", "nmontoimpu") + ", sum(" + h.quantity("l.ncantidad") + ") as ncantidad, " +
                h.amount("l.nmontodesc", "nmontodesc") + ", " + h.amount("l.npreciotot", "nmontotota") + ", " +
                h.amount("l.nmontocost * l.ncantidad", "nmontocost", true) + ", " + identity + ", " +
                h.amount("case when l.nmtoimpues = 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontoexce") +
                ", " +
                h.amount("case when l.nmtoimpues > 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontograb") +
                h.registerColumns() + product.extra,
            .joins = product.joins,
            .grouping = (product.suppliers
                             ? Sql("l.cnumproduc, i.cnomproduc, d.ccodmoneda, i.nbrutoprod, i.npesoprodu, d.nconsdocum")
                             : Sql(dialect::bytewise("l.cnumproduc"))) +
                        h.registerColumns() + product.grouped,
            .eachInvoiceConverted = !product.suppliers};
}

bool productLaterNegated(const Setup& setup) {
    return !setup.registers() && setup.variant.productsLaterVoidNegated;
}

QString productRegrouping(const Setup& setup) {
    const ProductColumns product = productColumns(setup);
    if (product.suppliers)
        return {};
    return "select " + product.outerKey +
           ", max(cnomproduc) as cnomproduc, sum(nmontoimpu) as nmontoimpu, sum(ncantidad) as ncantidad, "
           "sum(nmontodesc) as nmontodesc, sum(nmontotota) as nmontotota, sum(nmontocost) as nmontocost, "
           "sum(nmontoexce) as nmontoexce, sum(nmontograb) as nmontograb, max(nbrutoprod) as nbrutoprod, "
           "max(npesoprodu) as npesoprodu, max(ccodmoneda) as ccodmoneda" +
           product.outerExtra + " from (%rows%) s group by " + product.outerKey;
}

QString productOrder(const Setup& setup) {
    const ProductColumns product = productColumns(setup);
    if (product.suppliers)
        return "cnomproduc, cnumdocume";
    return registersFirst(setup, "ccodigocaj, ") + "cnomproduc, " + product.outerKey;
}

// "Mensual": one row per day, with its year and month, each invoice converted alone first.

QString monthDay(const Setup& setup) {
    return setup.variant.monthlyWithTime ? "d.dfechacrea" : dialect::startOfDay("d.dfechacrea");
}

PieceShape monthShape(const Setup& setup, const Half& plain) {
    const Half h = plain.grouped();
    const QString day = monthDay(setup);
    return {.columns =
                "cast(extract(year from d.dfechacrea) as integer) as nyear, cast(extract(month from d.dfechacrea) as "
                "integer) as nmes, " +
                day + " as dfechacrea, " + h.sixAmounts() + ", " + groupCurrency + h.registerColumns(),
            .grouping =
                day + ", extract(year from d.dfechacrea), extract(month from d.dfechacrea)" + h.registerColumns(),
            .eachInvoiceConverted = true};
}

QString monthRegrouping(const Setup& setup) {
    return "select " + registersFirst(setup) + "nyear, nmes, dfechacrea, " + summedAmounts +
           ", max(ccodmoneda) as ccodmoneda from (%rows%) s group by " + registersFirst(setup) +
           "nyear, nmes, dfechacrea";
}

QString monthOrder(const Setup& setup) {
    return registersFirst(setup, "ccodigocaj, ") + "nyear, nmes, dfechacrea";
}

// The invoice types: "Por Factura", "Cliente Factura", "Vendedor" and "Detalle de Factura".

/// The payment form of an invoice, the first of them where it has several.
QString paymentFormOf(const Half& h) {
    return "(select min(pg.ccodformpa) from " + h.in(shopRegisters().payments) +
           " pg where pg.nconsdocum = d.nconsdocum) as ccodformpa";
}

/// The hour of the invoice as "h:mm AM" in seven characters, for the hour range.
const QString hourColumn = dialect::hourOfDay("d.dfechacrea") + " as hora";
/// The electronic invoice's consecutive: characters 22 to 41 of its key.
const QString electronicNumber = "substring(d.cclavenume from 22 for 20) as numfactelec";

/// Whether the invoice rows take the header's amounts, not the sums of the lines.
bool headerAmounts(const Setup& setup) {
    return setup.variant.headerAmountsOfInvoices;
}

/// What the installations add to the invoice types: columns, joins and the columns they group by.
void invoiceVariants(const Setup& setup, const Half& h, PieceShape& shape, SalesType type) {
    const SalesOptions& options = setup.options;
    const bool detail = type == SalesType::InvoiceDetail;
    if (setup.variant.invoiceLayoutsOf0049) {
        shape.add(detail ? h.converted("d.nmontoneto", true) + " as nventabrut"
                         : h.amount("l.npreciouni * l.ncantidad", "nventabrut", true),
                  {}, detail ? "d.nmontoneto" : QString());
        shape.add("su.cnomusuari", " join geadminusu su on su.ccodigousu = d.ccodvendor", "su.cnomusuari");
        shape.add("coalesce(nullif(cc.cciudad, ''), 'N/A') as cciudad",
                  " left join ccclientes cc on cc.cidcliente = d.cidcliente", "cc.cciudad");
    }
    const bool electronic = (setup.variant.electronicNumberInWorkbook && options.workbook) ||
                            (setup.variant.invoiceLayoutOf0101 && (type == SalesType::ByInvoice || options.workbook));
    if (electronic)
        shape.add(electronicNumber, {}, "d.cclavenume");
    if (type == SalesType::ByInvoice && setup.variant.invoiceLayoutOf0101) {
        shape.add("coalesce(fm.cnombreper, '') as cnombreper",
                  " left join famantfirm fm on d.nidpersona = left(cast(fm.nidpersona as text), 6)", "fm.cnombreper");
        shape.add("d.cnotadocum", {}, "d.cnotadocum");
        shape.add(h.amount("d.nmontotota", "nmontofina"));
    }
    if (type != SalesType::ByInvoice && setup.hours())
        shape.add(hourColumn);
}

/// The columns that every invoice row starts with, and their grouping.
const QString invoiceHead =
    "d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, d.dfechacrea";
const QString invoiceGrouping =
    "d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, d.dfechacrea, d.ccodmoneda, "
    "d.ctipasient, d.cnumasient, d.cstatdocum, d.cidasociad, d.cidcliente, e.cfactenvia, e.cobservaci, c.cnombrecaj";
/// The register of the invoice, its shipping and, in the movement piece, its void's entry.
QString invoiceJoins(const Half& h) {
    return " join facajas c on c.ccodigocaj = d.ccodigocaj left join fafactuenv e on e.nconsdocum = d.nconsdocum" +
           h.entryJoin();
}
QString entryGrouping(const Half& h) {
    return h.movement() ? ", ve.ctipasient, ve.cnumasient" : QString();
}

PieceShape invoiceShape(const Setup& setup, const Half& h, bool byClient) {
    // The installation with its own report adds each invoice's charge, once, to its total by register, and to no
    // other amount.
    const bool ownCharges = !byClient && setup.variant.ownSalesReport && setup.registers();
    const QString charges = byClient ? QString() : ownCharges ? QString("d.nmontcargo") : chargesOf(setup);
    const bool header = headerAmounts(setup);
    return {.columns = invoiceHead + ", " + (header ? h.headerAmounts() : h.sixAmounts(charges, !ownCharges)) +
                       ", d.ccodmoneda, " + h.entry() + ", c.cnombrecaj, d.cstatdocum, " +
                       (byClient ? "coalesce(nullif(d.cidasociad, ''), d.cidcliente)" : "d.cidcliente") +
                       " as cidcliente, e.cfactenvia, e.cobservaci as cnumguia, " + paymentFormOf(h) + ", " + h.piece(),
            .joins = invoiceJoins(h),
            .grouping = invoiceGrouping + (charges.isEmpty() ? "" : ", d.nmontcargo") + entryGrouping(h) +
                        (header ? ", d.nmontoimpu, d.nmontodesc, d.nmontotota" : ""),
            .sent = !setup.registers()};
}

PieceShape byInvoiceShape(const Setup& setup, const Half& h) {
    return invoiceShape(setup, h, false);
}
PieceShape byClientShape(const Setup& setup, const Half& h) {
    return invoiceShape(setup, h, true);
}
void byInvoiceVariants(const Setup& setup, const Half& h, PieceShape& shape) {
    invoiceVariants(setup, h, shape, SalesType::ByInvoice);
}
void byClientVariants(const Setup& setup, const Half& h, PieceShape& shape) {
    invoiceVariants(setup, h, shape, SalesType::ByClient);
}
QString byInvoiceOrder(const Setup& setup) {
    return registersFirst(setup, "ccodigocaj, ") + "cnumdocume, ccodigocaj, npieza";
}
QString byClientOrder(const Setup& setup) {
    return registersFirst(setup, "ccodigocaj, ") + "cnombrecaj, cnombrecli, cnumdocume, ccodigocaj, npieza";
}

/// "Vendedor": the seller of each invoice; its payment forms come by the table's rows apart.
PieceShape sellerShape(const Setup& setup, const Half& h) {
    return {.columns = invoiceHead + ", " + h.sixAmounts() + ", d.ccodmoneda, " + h.entry() +
                       ", d.cstatdocum, coalesce(nullif(d.cidcliente, ''), d.cidasociad) as cidcliente, e.cfactenvia, "
                       "e.cobservaci as cnumguia, f.cdetformpa, d.ccodvendor, u.cnomusuari, c.cnombrecaj, case "
                       "d.cstatdocum when 'A' then 'Anulado' else 'Normal' end as estado, " +
                       h.piece(),
            .joins = " join faformapag f on f.ccodformpa = pg.ccodformpa join geadminusu u on u.ccodigousu = "
                     "d.ccodvendor" +
                     invoiceJoins(h),
            .grouping = invoiceGrouping + ", f.cdetformpa, d.ccodvendor, u.cnomusuari" + entryGrouping(h),
            .sent = !setup.registers()};
}

QString sellerOrder(const Setup& setup) {
    return registersFirst(setup, "ccodigocaj, ") + "cnumdocume, ccodigocaj, npieza, ccodformpa";
}

/// "Detalle de Factura": every line of every invoice, each piece's apart.
PieceShape detailShape(const Setup&, const Half& h) {
    return {
        .columns =
            "d.cnumdocume, d.ccodigocaj, d.cnombrecli, coalesce(nullif(d.cidcliente, ''), d.cidasociad) as "
            "cidcliente, d.cnumpedido, d.cnumoperac, d.dfechacrea, " +
            h.plain(h.undone("d.nmontoimpu", false), "nmontoimpu") + ", " +
            h.plain(h.undone("d.nmontotota", false), "nmontotota") + ", " +
            h.plain(h.undone("d.nmontodesc + d.nmontodesp", false), "nmontodesc") + ", u.cnombcorto, " +
            h.quantity("l.ncantidad") + " as ncantidad, " + h.plain("l.npreciouni", "npreciouni") + ", " +
            h.plain("l.ndescuento", "ndescuento") + ", " + h.plain(h.part("l.nmtoimpues"), "nmtoimpues") + ", " +
            h.plain(h.part("l.npreciotot"), "npreciotot") + ", " +
            h.plain(h.part("case when l.nmontodesc > 0 then l.nmontodesc + d.nmontodesp else l.nmontodesc end"),
                    "nmontodesc1") +
            ", i.cnomproduc, l.cnumproduc, " +
            h.plain(h.part("case when l.nmtoimpues = 0 then l.npreciotot - l.nmtoimpues else 0 end"), "nmontoexce") +
            ", " +
            h.plain(h.part("case when l.nmtoimpues > 0 then l.npreciotot - l.nmtoimpues else 0 end"), "nmontograb") +
            ", d.ccodmoneda, d.cstatdocum, coalesce(us.cdescdesch, '') as cdescdesch, l.cmodelodes, "
            "l.cseriesdes, l.cdanosdess, l.cgarantias, l.cdescprodu, l.ncantdevol, c.cnombrecaj, l.norden, " +
            h.piece(),
        .joins = " join inunidades u on u.cunimedida = l.cunimedida join facajas c on c.ccodigocaj = "
                 "d.ccodigocaj left join inusodesch us on us.ccodigodes = l.ccodigodes"};
}

void detailVariants(const Setup& setup, const Half& h, PieceShape& shape) {
    invoiceVariants(setup, h, shape, SalesType::InvoiceDetail);
    // The detail workbook of a line a row names the product's supplier and the invoice's associate, empty for none.
    if (setup.variant.flatDetailWorkbooks && setup.options.workbook) {
        shape.add("coalesce(dp.ccompania, '') as ccompania, coalesce(dp.cpais, '') as cpais",
                  " left join cpprovedor dp on dp.ccodprovee = i.ccodprovee");
        shape.add("coalesce(da.cnombreaso, '') as cnombreaso, coalesce(da.ccedulasoc, '') as ccedulasoc, "
                  "coalesce(da.cemailasoc, '') as cemailasoc, coalesce(da.ctelecelul, '') as ctelecelul, "
                  "coalesce(da.cdireccaso, '') as cdireccaso",
                  " left join asmaestras da on da.cidasociad = d.cidasociad");
    }
}

QString detailOrder(const Setup& setup) {
    return setup.registers() ? "ccodigocaj, cnumdocume, npieza, norden" : "cnumdocume, ccodigocaj, npieza, norden";
}

bool positive(const Setup&) {
    return false;
}

/// The statement table: one row per report type, each type's rows with or without subtotals by register. The
/// period's invoices voided after it stay positive but in the products of one installation.
const SalesKind salesKinds[] = {
    {SalesType::ByDate, "Ventas Totales por Fechas ", "Ventas Totales por Fechas ", true, false, positive, dateShape,
     dateVariants, dateRegrouping, dateOrder},
    {SalesType::ByInvoice, "Ventas Totales por Factura ", "Ventas Totales por Factura ", true, true, positive,
     byInvoiceShape, byInvoiceVariants, nullptr, byInvoiceOrder},
    {SalesType::InvoiceDetail, "Ventas Totales detallado por Factura ", "Ventas Totales detallado por Factura ", false,
     true, positive, detailShape, detailVariants, nullptr, detailOrder},
    {SalesType::ByProduct, "Ventas Totales por Producto ", "Ventas Totales por Producto ", true, false,
     productLaterNegated, productShape, nullptr, productRegrouping, productOrder},
    {SalesType::ByClient, "Ventas Totales por Factura, Ordenado por Cliente ",
     "Ventas Totales por Factura, Ordenado por Cliente ", true, true, positive, byClientShape, byClientVariants,
     nullptr, byClientOrder},
    {SalesType::Monthly, "Ventas Totales por Mes ", "Ventas Totales por mes ", true, false, positive, monthShape,
     nullptr, monthRegrouping, monthOrder},
    {SalesType::BySeller, "Ventas Totales por vendedor ", "Ventas Totales por vendedor ", false, true, positive,
     sellerShape, nullptr, nullptr, sellerOrder},
};

/// The report of the installation with its own: the same report types but the seller's, without the installations'
/// columns, and the period's invoices voided after it positive in every type.
const SalesKind ownSalesKinds[] = {
    {SalesType::ByDate, "Ventas Totales por Fechas ", "Ventas Totales por Fechas ", true, false, positive, dateShape,
     nullptr, dateRegrouping, dateOrder},
    {SalesType::ByInvoice, "Ventas Totales por Factura ", "Ventas Totales por Factura ", true, true, positive,
     byInvoiceShape, nullptr, nullptr, byInvoiceOrder},
    {SalesType::InvoiceDetail, "Ventas Totales detallado por Factura ", "Ventas Totales detallado por Factura ", false,
     true, positive, detailShape, nullptr, nullptr, detailOrder},
    {SalesType::ByProduct, "Ventas Totales por Producto ", "Ventas Totales por Producto ", true, false, positive,
     productShape, nullptr, productRegrouping, productOrder},
    {SalesType::ByClient, "Ventas Totales por Factura, Ordenado por Cliente ",
     "Ventas Totales por Factura, Ordenado por Cliente ", true, true, positive, byClientShape, nullptr, nullptr,
     byClientOrder},
    {SalesType::Monthly, "Ventas Totales por Mes ", "Ventas Totales por mes ", true, false, positive, monthShape,
     nullptr, monthRegrouping, monthOrder},
};

const SalesKind& kindOf(const Setup& setup) {
    const std::span<const SalesKind> kinds = setup.variant.ownSalesReport ? std::span<const SalesKind>(ownSalesKinds)
                                                                          : std::span<const SalesKind>(salesKinds);
    const auto kind = std::ranges::find(kinds, setup.options.type, &SalesKind::type);
    if (kind == kinds.end())
        throw std::logic_error("No sales statement for the report type " + std::to_string(int(setup.options.type)));
    return *kind;
}

/// One piece's select, from the kind's shape and the installation's variants. A kind that keeps the payment forms
/// apart joins each invoice's payments summed by form, so that two lines of one form do not repeat its lines.
Sql pieceOf(const SalesKind& kind, const Setup& setup, const Half& h) {
    PieceShape shape = kind.shape(setup, h);
    if (kind.variants)
        kind.variants(setup, h, shape);
    QString payments;
    // A piece that keeps its lines has no payment forms to keep apart.
    if (!kind.foldsPayments && !shape.grouping.isEmpty()) {
        payments = " join (select nconsdocum, ccodformpa, sum(nmontoapli) as nmontoapli from " +
                   h.in(shopRegisters().payments) +
                   " group by nconsdocum, ccodformpa) pg on pg.nconsdocum = d.nconsdocum";
        // A return applies to each form the invoice's share that it undoes.
        const QString applied = h.movement() ? "max(pg.nmontoapli) * coalesce(sum(" + h.part("l.npreciotot") +
                                                   ") / nullif(sum(l.npreciotot), 0), 1)"
                                             : "max(pg.nmontoapli)";
        shape.add("pg.ccodformpa, " + h.plain(applied, "nmontoapli"), {}, "pg.ccodformpa");
    }
    const Sql select = "select " + shape.columns + h.from(payments + shape.joins);
    const auto grouped = [&](const Sql& also, const QString& apart) {
        Sql rows = select + h.where(shape.sent, also);
        if (!shape.grouping.isEmpty())
            rows += " group by " + shape.grouping + apart;
        return rows;
    };
    if (!shape.eachInvoiceConverted)
        return grouped({}, {});
    // Apart, so that the server sees how few groups the first has and adds them up as they come.
    const Sql same = h.inReportCurrency();
    return grouped(same, {}) + " union all " + grouped("not (" + same + ")", ", d.nconsdocum");
}

/// Every piece over both periods, regrouped around them where the kind says.
Sql statementOf(const SalesKind& kind, const Setup& setup) {
    const SalesFilters& filters = setup.filters;
    const std::vector<ReportPiece> pieces{{PeriodPiece::Main},
                                          {PeriodPiece::Movements, filters.negatesMovements()},
                                          {PeriodPiece::VoidedLater, kind.laterNegated(setup)}};
    const auto half = [&](const PeriodTables& in) {
        const Half h(filters, in);
        return h.empty() ? Sql() : pieceOf(kind, setup, h);
    };
    const QString order = kind.order(setup);
    const QString outer = kind.regrouping ? kind.regrouping(setup) : QString();
    if (outer.isEmpty())
        return overBothPeriods(half, pieces, order);
    return Sql(outer.section("%rows%", 0, 0)) + overBothPeriods(half, pieces) + outer.section("%rows%", 1) +
           " order by " + order;
}

/// Which layout prints a type: the first row of its type and grouping whose condition holds, or that has none.
struct LayoutChoice {
    SalesType type;
    SalesGrouping grouping;
    bool (*when)(const Setup&);
    const char* layout;
};

bool uses(const Setup& setup) {
    return setup.options.productUse;
}
bool usesUnits(const Setup& setup) {
    return setup.options.productUse && setup.options.unitsWithoutSubtotals;
}
bool of0049(const Setup& setup) {
    return setup.variant.invoiceLayoutsOf0049;
}
bool of0101(const Setup& setup) {
    return setup.variant.invoiceLayoutOf0101;
}
bool hours(const Setup& setup) {
    return setup.hours();
}
bool weights(const Setup& setup) {
    return setup.options.weights;
}
bool suppliers(const Setup& setup) {
    return setup.options.supplierFormat.has_value();
}
bool realStock(const Setup& setup) {
    return setup.options.realStock && setup.variant.realStockColumn;
}

using enum SalesType;
constexpr SalesGrouping byRegister = SalesGrouping::ByRegister, plain = SalesGrouping::None;

const LayoutChoice layoutChoices[] = {
    {ByDate, byRegister, nullptr, "farevenfe1"},      {ByInvoice, byRegister, nullptr, "farevenfa1"},
    {ByClient, byRegister, nullptr, "farevenfa1"},    {BySeller, byRegister, nullptr, "farevenve1"},
    {InvoiceDetail, byRegister, uses, "farevenfd4"},  {InvoiceDetail, byRegister, nullptr, "farevenfd1"},
    {ByProduct, byRegister, usesUnits, "farevenpr7"}, {ByProduct, byRegister, uses, "farevenpr5"},
    {ByProduct, byRegister, nullptr, "farevenpr1"},   {Monthly, byRegister, nullptr, "farevenme1"},
    {ByDate, plain, nullptr, "farevenfec"},           {ByInvoice, plain, of0049, "farevenfa9"},
    {ByInvoice, plain, of0101, "farevenf11"},         {ByInvoice, plain, nullptr, "farevenfac"},
    {BySeller, plain, nullptr, "farevenven"},         {InvoiceDetail, plain, uses, "farevenfd5"},
    {InvoiceDetail, plain, hours, "farevenfho"},      {InvoiceDetail, plain, of0049, "farevenf10"},
    {InvoiceDetail, plain, nullptr, "farevenfde"},    {ByProduct, plain, usesUnits, "farevenpr6"},
    {ByProduct, plain, uses, "farevenpr4"},           {ByProduct, plain, weights, "farevenpr0"},
    {ByProduct, plain, suppliers, "farevenp11"},      {ByProduct, plain, realStock, "farevenp10"},
    {ByProduct, plain, nullptr, "farevenpro"},        {ByClient, plain, hours, "farevehora"},
    {ByClient, plain, of0049, "farevenfa9"},          {ByClient, plain, nullptr, "farevenfac"},
    {Monthly, plain, nullptr, "farevenmes"},
};

/// The layouts of the installation with its own report.
const LayoutChoice ownLayoutChoices[] = {
    {ByDate, byRegister, nullptr, "farevenfe1"},
    {ByInvoice, byRegister, nullptr, "farevenfa1"},
    {ByClient, byRegister, nullptr, "farevenfa1"},
    {InvoiceDetail, byRegister, uses, "farevenfd4"},
    {InvoiceDetail, byRegister, nullptr, "farevenfd9"},
    {ByProduct, byRegister, usesUnits, "farevenpr7"},
    {ByProduct, byRegister, uses, "farevenpr5"},
    {ByProduct, byRegister, nullptr, "farevenpr1"},
    {Monthly, byRegister, nullptr, "farevenme1"},
    {ByDate, plain, nullptr, "farevenfec"},
    {ByInvoice, plain, nullptr, "farevenfa8"},
    {InvoiceDetail, plain, uses, "farevenfd5"},
    {InvoiceDetail, plain, nullptr, "farevenfd8"},
    {ByProduct, plain, usesUnits, "farevenpr6"},
    {ByProduct, plain, uses, "farevenpr4"},
    {ByProduct, plain, weights, "farevenpr0"},
    {ByProduct, plain, nullptr, "farevenpr9"},
    {ByClient, plain, nullptr, "farevenfa8"},
    {Monthly, plain, nullptr, "farevenmes"},
};

QString layoutOf(const Setup& setup) {
    const std::span<const LayoutChoice> choices = setup.variant.ownSalesReport
                                                      ? std::span<const LayoutChoice>(ownLayoutChoices)
                                                      : std::span<const LayoutChoice>(layoutChoices);
    for (const LayoutChoice& choice : choices)
        if (choice.type == setup.options.type && choice.grouping == setup.options.grouping &&
            (!choice.when || choice.when(setup)))
            return choice.layout;
    return {};
}

} // namespace

SalesVariant salesVariant(Session& session) {
    const auto at = [&](const Quirk& quirk) { return session.fnc_eselcliente(quirk); };
    return {.salesHourRange = at(salesHourRange),
            .noPurchaseDiscount = at(noPurchaseDiscount),
            .datesByProduct = at(datesByProduct),
            .chargesInTotals = at(chargesInTotals),
            .monthlyWithTime = at(monthlyWithTime),
            .productsLaterVoidNegated = at(productsLaterVoidNegated),
            .headerAmountsOfInvoices = at(headerAmountsOfInvoices),
            .productCategoryColumn = at(productCategoryColumn),
            .realStockColumn = at(realStockColumn),
            .invoiceLayoutsOf0049 = at(invoiceLayoutsOf0049),
            .electronicNumberInWorkbook = at(electronicNumberInWorkbook),
            .invoiceLayoutOf0101 = at(invoiceLayoutOf0101),
            .flatDetailWorkbooks = at(flatDetailWorkbooks),
            .ownSalesReport = at(ownSalesReport)};
}

SalesStatement salesStatement(Session& session, const SalesFilters& filters) {
    const Setup setup{salesVariant(session), filters, filters.options()};
    const SalesKind& kind = kindOf(setup);
    return {.select = statementOf(kind, setup),
            .title = setup.registers() ? kind.titleByRegister : kind.title,
            .layout = layoutOf(setup),
            .plainNumbers = kind.perInvoice};
}

} // namespace nivar
