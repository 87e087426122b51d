#include "reports/sales/sales_statements.h"
#include "core/session.h"
#include "reports/sales/sales_quirks.h"

#include "registers/register_family.h"
#include "voiding/invoice_void.h"

namespace nivar {
namespace {

/// Installations that keep no purchase discount in the report by date.
NIVAR_QUIRK(noPurchaseDiscount, "0313", "0450");
/// Installation whose report by date splits each invoice by product.
NIVAR_QUIRK(datesByProduct, "0008");
/// Installation whose invoice totals carry the header's charges.
NIVAR_QUIRK(chargesInTotals, "0101");
/// Installation whose product report shows the category when it is filtered by one.
NIVAR_QUIRK(productCategoryColumn, "0008");
/// Installation whose monthly report keeps the invoice's time in its date.
NIVAR_QUIRK(monthlyWithTime, "0382");
/// Installation whose product report counts the invoices voided after the period against it.
NIVAR_QUIRK(productsLaterVoidNegated, "0114");
/// Installation with layouts of its own for the invoice reports.
NIVAR_QUIRK(invoiceLayoutsOf0049, "0049");
/// Installation with a layout of its own for the report by invoice.
NIVAR_QUIRK(invoiceLayoutOf0101, "0101");

/// One half of a statement: a piece of the report over the open periods or over the history.
class Half {
public:
    Half(const SalesFilters& filters, const PeriodTables& in) : filters(filters), in(in) {}

    bool movement() const { return in.piece() == PeriodPiece::Movements; }

    /// The invoices, their lines and the lines' products, and in the movement piece each line's part that is undone.
    Sql from(const QString& joins = {}) const {
        const RegisterFamily& shop = shopRegisters();
        Sql text(" from " + in(shop.documents) + " d join " + in(shop.documentLines) +
                 " l on l.nconsdocum = d.nconsdocum join inproducto i on i.cnumproduc = l.cnumproduc" +
                 (filters.byRegister() ? " join facajas r on r.ccodigocaj = d.ccodigocaj" : "") + joins);
        if (movement())
            text += " cross join lateral (select " + share() + " as nparte) mv";
        return text;
    }

    /// The condition of this piece, with "where"; empty when the piece brings nothing.
    Sql where(bool withSent = false) const {
        switch (in.piece()) {
        case PeriodPiece::Main:
            return nivar::where(filters.condition(in) && (withSent ? filters.sent() : Sql()));
        case PeriodPiece::Movements:
            return nivar::where(filters.movements(in));
        case PeriodPiece::VoidedLater:
            return nivar::where(filters.voidedLater(in));
        }
        return {};
    }
    /// Whether this piece has nothing to bring.
    bool empty() const {
        return (in.piece() == PeriodPiece::Movements && filters.movements(in).isEmpty()) ||
               (in.piece() == PeriodPiece::VoidedLater && filters.voidedLater(in).isEmpty());
    }

    /// A line's value; in the movement piece only its part undone.
    QString part(const QString& value) const { return movement() ? "(" + value + ") * mv.nparte" : value; }
    /// A value held in the invoice's currency, or in the local one, in the report's.
    Sql converted(const QString& value, bool local = false) const {
        const Sql currency = local ? Sql::of(filters.localCurrency()) : Sql("d.ccodmoneda");
        return nivar::converted(Sql(value), currency, filters.options().currency);
    }
    /// The amount of the row's lines, converted and signed, under its name.
    Sql amount(const QString& value, const QString& name, bool local = false) const {
        return signedAs(converted("sum(" + part(value) + ")", local), name);
    }
    /// A value of the header or of one line, converted and signed.
    Sql plain(const QString& value, const QString& name) const { return signedAs(converted(value), name); }
    /// The six amounts of most report types, the header's charges added to the total where they count.
    Sql sixAmounts(const QString& charges = {}) const {
        const QString added = charges.isEmpty() ? QString() : " + " + charges;
        return amount("l.nmtoimpues", "nmontoimpu") + ", " + amount("l.nmontodesc", "nmontodesc") + ", " +
               signedAs(converted("sum(" + part("l.npreciotot") + ")" + added), "nmontotota") + ", " +
               amount("l.nmontocost * l.ncantidad", "nmontocost", true) + ", " +
               signedAs(converted("sum(case when l.nmtoimpues = 0 then " + part("l.npreciotot - l.nmtoimpues") +
                                  " else 0 end)" + added),
                        "nmontoexce") +
               ", " +
               signedAs(converted("sum(case when l.nmtoimpues > 0 then " + part("l.npreciotot - l.nmtoimpues") +
                                  " else 0 end)"),
                        "nmontograb");
    }
    /// A value converted and signed, under its name.
    Sql signedConverted(const QString& value, const QString& name) const { return signedAs(converted(value), name); }
    /// A quantity: negative in the movement piece, where only the part undone counts.
    QString quantity(const QString& value) const { return movement() ? "-(" + part(value) + ")" : value; }
    /// The register and its name, for the reports with subtotals by register.
    QString registerColumns() const { return filters.byRegister() ? ", d.ccodigocaj, r.cnombrecaj" : QString(); }
    QString registerGrouping() const { return filters.byRegister() ? ", d.ccodigocaj, r.cnombrecaj" : QString(); }
    /// Which piece a row comes from, so that an invoice's own rows and its voids' stay apart.
    QString piece() const { return QString::number(int(in.piece())) + " as npieza"; }
    /// The journal entry of the row: in the movement piece, that of the invoice's void where there is one.
    QString entry() const {
        if (!movement())
            return "d.ctipasient, d.cnumasient";
        return "coalesce(ve.ctipasient, d.ctipasient) as ctipasient, coalesce(ve.cnumasient, d.cnumasient) as "
               "cnumasient";
    }
    /// The join that finds the void's entry, for the movement piece.
    QString entryJoin() const {
        if (!movement())
            return {};
        QStringList tables;
        for (const QString& movements : movementTables)
            tables +=
                "select ctipasient, cnumasient, cllavedocu, dfechamovi from " + movements + " where ctipodocum = 'AF'";
        return " left join lateral (select v.ctipasient, v.cnumasient from (" + tables.join(" union all ") +
               ") v where d.cstatdocum = 'A' and " + voidKeyNames("v.cllavedocu", "d.cnumdocume").text() +
               " order by v.dfechamovi desc limit 1) ve on true";
    }

    const SalesFilters& filters;
    const PeriodTables& in;

private:
    Sql signedAs(const Sql& value, const QString& name) const {
        return (in.amount("x") == "x" ? value : "-(" + value + ")") + " as " + name;
    }
    /// The part of a line that the movement undoes: all of it for a voided invoice, else its returned share.
    Sql share() const {
        Sql returned("0");
        if (filters.showsReturns())
            returned = "coalesce(" + filters.returned() + " / nullif(l.ncantidad, 0), 0)";
        if (filters.options().others == OtherMovements::Returns)
            return returned;
        return "case when d.cstatdocum = 'A' then 1 else " + returned + " end";
    }
};

using HalfSelect = std::function<Sql(const Half&)>;

/// Every piece over both periods, regrouped by the outer select when one is given.
Sql statementOf(const SalesFilters& filters, bool laterNegated, const HalfSelect& select, const QString& outer,
                const QString& order) {
    const std::vector<ReportPiece> pieces{{PeriodPiece::Main},
                                          {PeriodPiece::Movements, filters.negatesMovements()},
                                          {PeriodPiece::VoidedLater, laterNegated}};
    const auto half = [&](const PeriodTables& in) {
        const Half h(filters, in);
        return h.empty() ? Sql() : select(h);
    };
    if (outer.isEmpty())
        return overBothPeriods(half, pieces, order);
    return Sql(outer.section("%rows%", 0, 0)) + overBothPeriods(half, pieces) + outer.section("%rows%", 1) +
           " order by " + order;
}

/// "Por Fecha": one row per day. Each invoice is converted alone, as its own row, before the day adds them up.
Sql byDate(Session& session, const SalesFilters& filters) {
    const bool discount = !session.fnc_eselcliente(noPurchaseDiscount);
    const bool byProduct = session.fnc_eselcliente(datesByProduct);
    const QString charges = session.fnc_eselcliente(chargesInTotals) ? "d.nmontcargo" : QString();
    const bool registers = filters.byRegister();
    const HalfSelect select = [&](const Half& h) {
        Sql row = "select date_trunc('day', d.dfechacrea) as dfechacrea, d.nconsdocum, " + h.sixAmounts(charges) +
                  ", d.ccodmoneda" + h.registerColumns();
        if (discount)
            row += ", sum(" + h.quantity("coalesce(e.nmontodesc, 0) * l.ncantidad") + ") as descuecompra";
        return row +
               h.from(discount ? " left join inexistenc e on e.cnumproduc = l.cnumproduc and e.ccodbodega = "
                                 "l.ccodbodega and e.cunimedida = l.cunimedida and e.clote = l.clote"
                               : "") +
               h.where() + " group by d.dfechacrea, d.nconsdocum, d.ccodmoneda" + h.registerGrouping() +
               (byProduct ? ", l.cnumproduc" : "") + (charges.isEmpty() ? "" : ", d.nmontcargo");
    };
    const QString key = registers ? "ccodigocaj, cnombrecaj, dfechacrea" : "dfechacrea";
    return statementOf(
        filters, false, select,
        "select " + key +
            ", sum(nmontoimpu) as nmontoimpu, sum(nmontodesc) as nmontodesc, "
            "sum(nmontotota) as nmontotota, sum(nmontocost) as nmontocost, sum(nmontoexce) as nmontoexce, "
            "sum(nmontograb) as nmontograb, max(ccodmoneda) as ccodmoneda" +
            QString(discount ? ", sum(descuecompra) as descuecompra" : "") + " from (%rows%) s group by " +
            (registers ? "ccodigocaj, cnombrecaj, " : "") + "dfechacrea",
        registers ? "ccodigocaj, dfechacrea" : "dfechacrea");
}

/// "Por Producto": one row per product (and use), each invoice's lines converted together first.
Sql byProduct(Session& session, const SalesFilters& filters) {
    const SalesOptions& options = filters.options();
    const bool uses = options.productUse;
    const bool stock = options.realStock && session.fnc_eselcliente(realStockColumn);
    const bool category = options.categoryTicked && session.fnc_eselcliente(productCategoryColumn);
    QString extra;
    QString joins;
    QString grouped;
    QString outerExtra;
    const bool registers = filters.byRegister();
    QString outerKey = registers ? "cnumproduc, ccodigocaj, cnombrecaj" : "cnumproduc";
    if (uses) {
        extra = ", u.cnombcorto, coalesce(us.cdescdesch, '') as cdescdesch, coalesce(us.ccodigodes, '') as ccodigodes";
        joins = " join inunidades u on u.cunimedida = l.cunimedida left join inusodesch us on us.ccodigodes = "
                "l.ccodigodes";
        grouped = ", u.cnombcorto, us.cdescdesch, us.ccodigodes, l.cunimedida";
        outerExtra = ", max(cnombcorto) as cnombcorto, max(cdescdesch) as cdescdesch";
        outerKey += ", ccodigodes";
    }
    if (category) {
        extra += ", k.cdesccateg";
        joins += " join incateprod k on k.ccateprodu = i.ccateprodu";
        grouped += ", k.cdesccateg";
        outerExtra += ", max(cdesccateg) as cdesccateg";
    }
    if (stock) {
        extra += ", i.ntotal";
        grouped += ", i.ntotal";
        outerExtra += ", max(ntotal) as ntotal";
    }
    const HalfSelect select = [&](const Half& h) {
        return "select " + h.amount("l.nmtoimpues", "nmontoimpu") + ", sum(" + h.quantity("l.ncantidad") +
               ") as ncantidad, " + h.amount("l.nmontodesc", "nmontodesc") + ", " +
               h.amount("l.npreciotot", "nmontotota") + ", " +
               h.amount("l.nmontocost * l.ncantidad", "nmontocost", true) +
               ", l.cnumproduc, i.cnomproduc, i.nbrutoprod, i.npesoprodu, " +
               h.amount("case when l.nmtoimpues = 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontoexce") + ", " +
               h.amount("case when l.nmtoimpues > 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontograb") +
               ", d.ccodmoneda, d.nconsdocum" + h.registerColumns() + extra + h.from(joins) + h.where() +
               " group by l.cnumproduc, i.cnomproduc, d.ccodmoneda, i.nbrutoprod, i.npesoprodu, d.nconsdocum" +
               h.registerGrouping() + grouped;
    };
    return statementOf(
        filters, !registers && session.fnc_eselcliente(productsLaterVoidNegated), select,
        "select " + outerKey +
            ", max(cnomproduc) as cnomproduc, sum(nmontoimpu) as nmontoimpu, sum(ncantidad) as ncantidad, "
            "sum(nmontodesc) as nmontodesc, sum(nmontotota) as nmontotota, sum(nmontocost) as nmontocost, "
            "sum(nmontoexce) as nmontoexce, sum(nmontograb) as nmontograb, max(nbrutoprod) as nbrutoprod, "
            "max(npesoprodu) as npesoprodu, max(ccodmoneda) as ccodmoneda" +
            outerExtra + " from (%rows%) s group by " + outerKey,
        registers ? "ccodigocaj, cnomproduc, " + outerKey : "cnomproduc, " + outerKey);
}

/// "Mensual": one row per day, with its year and month, each invoice converted alone first.
Sql monthly(Session& session, const SalesFilters& filters) {
    const QString day = session.fnc_eselcliente(monthlyWithTime) ? "d.dfechacrea" : "date_trunc('day', d.dfechacrea)";
    const HalfSelect select = [&](const Half& h) {
        return "select extract(year from d.dfechacrea)::integer as nyear, extract(month from d.dfechacrea)::integer "
               "as nmes, " +
               day + " as dfechacrea, " + h.sixAmounts() + ", d.ccodmoneda, d.nconsdocum" + h.registerColumns() +
               h.from() + h.where() + " group by d.dfechacrea, d.ccodmoneda, d.nconsdocum" + h.registerGrouping();
    };
    const QString registers = filters.byRegister() ? "ccodigocaj, cnombrecaj, " : "";
    return statementOf(
        filters, false, select,
        "select " + registers +
            "nyear, nmes, dfechacrea, sum(nmontoimpu) as nmontoimpu, sum(nmontodesc) as "
            "nmontodesc, sum(nmontotota) as nmontotota, sum(nmontocost) as nmontocost, sum(nmontoexce) as "
            "nmontoexce, sum(nmontograb) as nmontograb, max(ccodmoneda) as ccodmoneda from (%rows%) s "
            "group by " +
            registers + "nyear, nmes, dfechacrea",
        (filters.byRegister() ? "ccodigocaj, " : "") + QString("nyear, nmes, dfechacrea"));
}

/// The payment form of an invoice, one of them where it has several.
QString paymentFormOf(const Half& h) {
    return "(select min(pg.ccodformpa) from " + h.in(shopRegisters().payments) +
           " pg where pg.nconsdocum = d.nconsdocum) as ccodformpa";
}

/// "Por Factura" and "Cliente Factura": one row per invoice of each piece.
Sql byInvoice(Session& session, const SalesFilters& filters, bool byClient) {
    const QString charges = !byClient && session.fnc_eselcliente(chargesInTotals) ? "d.nmontcargo" : QString();
    const HalfSelect select = [&](const Half& h) {
        return "select d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, " +
               h.sixAmounts(charges) + ", d.ccodmoneda, " + h.entry() + ", c.cnombrecaj" + ", d.cstatdocum, " +
               (byClient ? "coalesce(nullif(d.cidasociad, ''), d.cidcliente)" : "d.cidcliente") +
               " as cidcliente, e.cfactenvia, e.cobservaci as cnumguia, " + paymentFormOf(h) + ", " + h.piece() +
               h.from(" join facajas c on c.ccodigocaj = d.ccodigocaj left join fafactuenv e on e.nconsdocum = "
                      "d.nconsdocum" +
                      h.entryJoin()) +
               h.where(!filters.byRegister()) +
               " group by d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, d.ccodmoneda, d.ctipasient, d.cnumasient, d.cstatdocum, d.cidasociad, d.cidcliente, "
               "e.cfactenvia, e.cobservaci, c.cnombrecaj" +
               (charges.isEmpty() ? "" : ", d.nmontcargo") + (h.movement() ? ", ve.ctipasient, ve.cnumasient" : "");
    };
    const QString registers = filters.byRegister() ? "ccodigocaj, " : "";
    return statementOf(filters, byClient && registers.isEmpty(), select, {},
                       byClient ? registers + "cnombrecaj, cnombrecli, cnumdocume, ccodigocaj, npieza"
                                : registers + "cnumdocume, ccodigocaj, npieza");
}

/// "Vendedor": one row per invoice and payment form, with the seller and the amount applied to the form.
Sql bySeller(const SalesFilters& filters) {
    const HalfSelect select = [&](const Half& h) {
        return "select d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, " +
               h.sixAmounts() + ", d.ccodmoneda, " + h.entry() +
               ", d.cstatdocum, coalesce(nullif(d.cidcliente, ''), d.cidasociad) as cidcliente, e.cfactenvia, "
               "e.cobservaci as cnumguia, pg.ccodformpa, f.cdetformpa, d.ccodvendor, u.cnomusuari, c.cnombrecaj, "
               "case d.cstatdocum when 'A' then 'Anulado' else 'Normal' end as estado, " +
               h.signedConverted("max(pg.nmontoapli)", "nmontoapli") + ", " + h.piece() +
               h.from(" join (select nconsdocum, ccodformpa, sum(nmontoapli) as nmontoapli from " +
                      h.in(shopRegisters().payments) +
                      " group by nconsdocum, ccodformpa) pg on pg.nconsdocum = d.nconsdocum join faformapag f on "
                      "f.ccodformpa = pg.ccodformpa join geadminusu u on u.ccodigousu = d.ccodvendor join facajas c "
                      "on c.ccodigocaj = d.ccodigocaj left join fafactuenv e on e.nconsdocum = d.nconsdocum" +
                      h.entryJoin()) +
               h.where(!filters.byRegister()) +
               " group by d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, d.ccodmoneda, d.ctipasient, d.cnumasient, d.cstatdocum, d.cidasociad, d.cidcliente, "
               "e.cfactenvia, e.cobservaci, pg.ccodformpa, f.cdetformpa, d.ccodvendor, u.cnomusuari, c.cnombrecaj" +
               QString(h.movement() ? ", ve.ctipasient, ve.cnumasient" : "");
    };
    return statementOf(filters, false, select, {},
                       (filters.byRegister() ? "ccodigocaj, " : "") + QString("cnumdocume, ccodigocaj, npieza, "
                                                                              "ccodformpa"));
}

/// "Detalle de Factura": every line of every invoice, each piece's apart.
Sql invoiceDetail(const SalesFilters& filters) {
    const HalfSelect select = [&](const Half& h) {
        return "select d.cnumdocume, d.ccodigocaj, d.cnombrecli, coalesce(nullif(d.cidcliente, ''), d.cidasociad) as "
               "cidcliente, d.cnumpedido, d.cnumoperac, d.dfechacrea, " +
               h.plain("d.nmontoimpu", "nmontoimpu") + ", " + h.plain("d.nmontotota", "nmontotota") + ", " +
               h.plain("d.nmontodesc + d.nmontodesp", "nmontodesc") + ", u.cnombcorto, " + h.quantity("l.ncantidad") +
               " as ncantidad, " + h.plain("l.npreciouni", "npreciouni") + ", " +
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
               h.piece() +
               h.from(" join inunidades u on u.cunimedida = l.cunimedida join facajas c on c.ccodigocaj = "
                      "d.ccodigocaj left join inusodesch us on us.ccodigodes = l.ccodigodes") +
               h.where();
    };
    return statementOf(filters, false, select, {},
                       filters.byRegister() ? "ccodigocaj, cnumdocume, npieza, norden"
                                            : "cnumdocume, ccodigocaj, npieza, norden");
}

QString layoutByRegister(const SalesOptions& options) {
    switch (options.type) {
    case SalesType::ByDate:
        return "farevenfe1";
    case SalesType::ByInvoice:
    case SalesType::ByClient:
        return "farevenfa1";
    case SalesType::BySeller:
        return "farevenve1";
    case SalesType::InvoiceDetail:
        return options.productUse ? "farevenfd4" : "farevenfd1";
    case SalesType::ByProduct:
        if (options.productUse)
            return options.unitsWithoutSubtotals ? "farevenpr7" : "farevenpr5";
        return "farevenpr1";
    case SalesType::Monthly:
        return "farevenme1";
    }
    return {};
}

QString layoutOf(Session& session, const SalesOptions& options) {
    if (options.grouping == SalesGrouping::ByRegister)
        return layoutByRegister(options);
    const bool of0049 = session.fnc_eselcliente(invoiceLayoutsOf0049);
    const bool hours = options.hours && session.fnc_eselcliente(salesHourRange);
    switch (options.type) {
    case SalesType::ByDate:
        return "farevenfec";
    case SalesType::ByInvoice:
        return of0049 ? "farevenfa9" : session.fnc_eselcliente(invoiceLayoutOf0101) ? "farevenf11" : "farevenfac";
    case SalesType::BySeller:
        return "farevenven";
    case SalesType::InvoiceDetail:
        return options.productUse ? "farevenfd5" : hours ? "farevenfho" : of0049 ? "farevenf10" : "farevenfde";
    case SalesType::ByProduct:
        if (options.productUse)
            return options.unitsWithoutSubtotals ? "farevenpr6" : "farevenpr4";
        if (options.weights)
            return "farevenpr0";
        return options.realStock && session.fnc_eselcliente(realStockColumn) ? "farevenp10" : "farevenpro";
    case SalesType::ByClient:
        return hours ? "farevehora" : of0049 ? "farevenfa9" : "farevenfac";
    case SalesType::Monthly:
        return "farevenmes";
    }
    return {};
}

QString titleOf(SalesType type, SalesGrouping grouping) {
    switch (type) {
    case SalesType::ByDate:
        return "Ventas Totales por Fechas ";
    case SalesType::ByInvoice:
        return "Ventas Totales por Factura ";
    case SalesType::BySeller:
        return "Ventas Totales por vendedor ";
    case SalesType::InvoiceDetail:
        return "Ventas Totales detallado por Factura ";
    case SalesType::ByProduct:
        return "Ventas Totales por Producto ";
    case SalesType::ByClient:
        return "Ventas Totales por Factura, Ordenado por Cliente ";
    case SalesType::Monthly:
        return grouping == SalesGrouping::ByRegister ? "Ventas Totales por mes " : "Ventas Totales por Mes ";
    }
    return {};
}

} // namespace

SalesStatement salesStatement(Session& session, const SalesFilters& filters) {
    const SalesOptions& options = filters.options();
    SalesStatement statement{.title = titleOf(options.type, options.grouping), .layout = layoutOf(session, options)};
    switch (options.type) {
    case SalesType::ByDate:
        statement.select = byDate(session, filters);
        break;
    case SalesType::ByInvoice:
        statement.select = byInvoice(session, filters, false);
        statement.plainNumbers = true;
        break;
    case SalesType::BySeller:
        statement.select = bySeller(filters);
        statement.plainNumbers = true;
        break;
    case SalesType::ByClient:
        statement.select = byInvoice(session, filters, true);
        statement.plainNumbers = true;
        break;
    case SalesType::InvoiceDetail:
        statement.select = invoiceDetail(filters);
        statement.plainNumbers = true;
        break;
    case SalesType::ByProduct:
        statement.select = byProduct(session, filters);
        break;
    case SalesType::Monthly:
        statement.select = monthly(session, filters);
        break;
    }
    return statement;
}

} // namespace nivar
