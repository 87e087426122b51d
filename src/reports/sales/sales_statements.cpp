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
/// Installation whose monthly report keeps the invoice's time in its date.
NIVAR_QUIRK(monthlyWithTime, "0382");
/// Installation whose product report counts the invoices voided after the period against it.
NIVAR_QUIRK(productsLaterVoidNegated, "0114");
/// Installation whose workbooks show the electronic invoice's number.
NIVAR_QUIRK(electronicNumberInWorkbook, "0044");
/// Installation whose invoice reports take the header's amounts, not the lines'.
NIVAR_QUIRK(headerAmountsOfInvoices, "0489");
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
                 // A line names its product by the product's own code, so the codes match exactly, which is quicker.
                 " l on l.nconsdocum = d.nconsdocum join inproducto i on i.cnumproduc = l.cnumproduc collate \"C\"" +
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
        const Sql currency = local ? Sql::of(filters.localCurrency()) : Sql(invoiceCurrency_);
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
    /// The header's own tax, discount and total, and its exempt and taxed amounts, not summed over the lines.
    Sql headerAmounts() const {
        return plain("d.nmontoimpu", "nmontoimpu") + ", " + plain("d.nmontodesc", "nmontodesc") + ", " +
               plain("d.nmontotota", "nmontotota") + ", " + amount("l.nmontocost * l.ncantidad", "nmontocost", true) +
               ", " + plain("case when d.nmontoimpu = 0 then d.nmontotota - d.nmontoimpu else 0 end", "nmontoexce") +
               ", " + plain("case when d.nmontoimpu > 0 then d.nmontotota - d.nmontoimpu else 0 end", "nmontograb");
    }
    /// The invoice, for the rows that add up invoices converted one by one; every invoice that needs no conversion
    /// (in the report's currency, which is the local one) falls in one group, whose lines add up as they are.
    Sql convertedApart() const {
        const ReportCurrency& currency = filters.options().currency;
        return Sql("case when d.ccodmoneda collate \"C\" = :moneda and :local = :reporte then 0 else d.nconsdocum end",
                   {{"moneda", currency.code}, {"local", filters.localCurrency()}, {"reporte", currency.code}});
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

    /// The same half for rows that add up several lines of one currency: the currency is the group's.
    Half grouped() const {
        Half half = *this;
        // Compared byte by byte, which is quicker, and handed on in the column's own collation.
        half.invoiceCurrency_ = "(max(d.ccodmoneda collate \"C\") collate es)";
        return half;
    }

    const SalesFilters& filters;
    const PeriodTables& in;

private:
    QString invoiceCurrency_ = "d.ccodmoneda";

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
    const HalfSelect select = [&](const Half& plain) {
        const Half h = plain.grouped();
        Sql row = "select date_trunc('day', d.dfechacrea) as dfechacrea, " + h.sixAmounts(charges) +
                  ", max(d.ccodmoneda collate \"C\") collate es as ccodmoneda" + h.registerColumns();
        if (discount)
            row += ", sum(" + h.quantity("coalesce(e.nmontodesc, 0) * l.ncantidad") + ") as descuecompra";
        return row +
               h.from(discount ? " left join inexistenc e on e.cnumproduc = l.cnumproduc and e.ccodbodega = "
                                 "l.ccodbodega and e.cunimedida = l.cunimedida and e.clote = l.clote"
                               : "") +
               h.where() + " group by date_trunc('day', d.dfechacrea), " +
               (charges.isEmpty() ? h.convertedApart() : Sql("d.nconsdocum")) + h.registerGrouping() +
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
    // The suppliers' format: a row per invoice and product of a supplier, unregrouped, with the invoice's facts.
    const bool suppliers = options.supplierFormat.has_value();
    if (suppliers) {
        extra += ", d.dfechacrea, d.cnumdocume" + QString(registers ? "" : ", l.ccodigocaj") + ", l.cunimedida" +
                 QString(uses ? "" : ", un.cnombcorto") +
                 ", d.cnotadocum, d.cnombrecli, i.ccodprovee, pv.ccompania, l.npreciotot, (select "
                 "coalesce(min(pg.ccodformpa), '') from fapagodocu pg where pg.nconsdocum = d.nconsdocum) as "
                 "ccodformpa";
        joins += " join cpprovedor pv on pv.ccodprovee = i.ccodprovee";
        if (!uses)
            joins += " left join inunidades un on un.cunimedida = l.cunimedida";
        grouped += ", d.dfechacrea, d.cnumdocume, l.ccodigocaj, l.cunimedida" + QString(uses ? "" : ", un.cnombcorto") +
                   ", d.cnotadocum, d.cnombrecli, i.ccodprovee, pv.ccompania, l.npreciotot";
    }
    // Without the suppliers' format the lines add up by product, each invoice apart only where it is converted.
    const HalfSelect select = [&](const Half& plain) {
        const Half h = suppliers ? plain : plain.grouped();
        const QString product =
            suppliers
                ? "l.cnumproduc, i.cnomproduc, i.nbrutoprod, i.npesoprodu, d.ccodmoneda"
                : "min(i.cnumproduc collate \"C\") collate es as cnumproduc, max(i.cnomproduc collate \"C\") collate "
                  "es as cnomproduc, "
                  "max(i.nbrutoprod) as nbrutoprod, max(i.npesoprodu) as npesoprodu, max(d.ccodmoneda collate "
                  "\"C\") collate es as ccodmoneda";
        const Sql groups = suppliers ? Sql("l.cnumproduc, i.cnomproduc, d.ccodmoneda, i.nbrutoprod, i.npesoprodu, "
                                           "d.nconsdocum")
                                     : "i.cnumproduc collate \"C\", " + h.convertedApart();
        return "select " + h.amount("l.nmtoimpues", "nmontoimpu") + ", sum(" + h.quantity("l.ncantidad") +
               ") as ncantidad, " + h.amount("l.nmontodesc", "nmontodesc") + ", " +
               h.amount("l.npreciotot", "nmontotota") + ", " +
               h.amount("l.nmontocost * l.ncantidad", "nmontocost", true) + ", " + product + ", " +
               h.amount("case when l.nmtoimpues = 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontoexce") + ", " +
               h.amount("case when l.nmtoimpues > 0 then l.npreciotot - l.nmtoimpues else 0 end", "nmontograb") +
               h.registerColumns() + extra + h.from(joins) + h.where() + " group by " + groups + h.registerGrouping() +
               grouped;
    };
    if (suppliers)
        return statementOf(filters, !registers && session.fnc_eselcliente(productsLaterVoidNegated), select, {},
                           "cnomproduc, cnumdocume");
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
    const HalfSelect select = [&](const Half& plain) {
        const Half h = plain.grouped();
        return "select extract(year from d.dfechacrea)::integer as nyear, extract(month from d.dfechacrea)::integer "
               "as nmes, " +
               day + " as dfechacrea, " + h.sixAmounts() +
               ", max(d.ccodmoneda collate \"C\") collate es as ccodmoneda" + h.registerColumns() + h.from() +
               h.where() + " group by " + day +
               ", extract(year from d.dfechacrea), extract(month from d.dfechacrea), " + h.convertedApart() +
               h.registerGrouping();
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

/// What an installation adds to the invoice reports: columns, joins and the columns they group by.
struct InvoiceExtras {
    Sql columns;
    QString joins;
    QString grouped;
    /// Whether the amounts are the header's own rather than the sums of the lines.
    bool headerAmounts = false;

    void add(const Sql& column, const QString& join = {}, const QString& group = {}) {
        columns += ", " + column;
        joins += join;
        if (!group.isEmpty())
            grouped += ", " + group;
    }
};

/// The hour of the invoice as "h:mm AM" in seven characters, for the hour range.
const QString hourColumn = "lpad(to_char(d.dfechacrea, 'FMHH12:MI'), 5) || ' ' || to_char(d.dfechacrea, 'AM') as hora";
/// The electronic invoice's consecutive: characters 22 to 41 of its key.
const QString electronicNumber = "substring(d.cclavenume from 22 for 20) as numfactelec";

InvoiceExtras invoiceExtras(Session& session, const SalesFilters& filters, const Half& h, SalesType type) {
    const SalesOptions& options = filters.options();
    InvoiceExtras extras;
    if (session.fnc_eselcliente(invoiceLayoutsOf0049)) {
        extras.add(type == SalesType::InvoiceDetail ? h.converted("d.nmontoneto", true) + " as nventabrut"
                                                    : h.amount("l.npreciouni * l.ncantidad", "nventabrut", true),
                   {}, type == SalesType::InvoiceDetail ? "d.nmontoneto" : QString());
        extras.add("su.cnomusuari", " join geadminusu su on su.ccodigousu = d.ccodvendor", "su.cnomusuari");
        extras.add("coalesce(nullif(cc.cciudad, ''), 'N/A') as cciudad",
                   " left join ccclientes cc on cc.cidcliente = d.cidcliente", "cc.cciudad");
    }
    const bool electronic =
        (session.fnc_eselcliente(electronicNumberInWorkbook) && options.workbook) ||
        (session.fnc_eselcliente(invoiceLayoutOf0101) && (type == SalesType::ByInvoice || options.workbook));
    if (electronic)
        extras.add(electronicNumber, {}, "d.cclavenume");
    if (type == SalesType::ByInvoice && session.fnc_eselcliente(invoiceLayoutOf0101)) {
        extras.add("coalesce(fm.cnombreper, '') as cnombreper",
                   " left join famantfirm fm on d.nidpersona = left(cast(fm.nidpersona as text), 6)", "fm.cnombreper");
        extras.add("d.cnotadocum", {}, "d.cnotadocum");
        extras.add(h.amount("d.nmontotota", "nmontofina"));
    }
    if (type != SalesType::ByInvoice && options.hours && session.fnc_eselcliente(salesHourRange))
        extras.add(hourColumn);
    extras.headerAmounts = type != SalesType::InvoiceDetail && session.fnc_eselcliente(headerAmountsOfInvoices);
    return extras;
}

/// "Por Factura" and "Cliente Factura": one row per invoice of each piece.
Sql byInvoice(Session& session, const SalesFilters& filters, bool byClient) {
    const QString charges = !byClient && session.fnc_eselcliente(chargesInTotals) ? "d.nmontcargo" : QString();
    const SalesType type = byClient ? SalesType::ByClient : SalesType::ByInvoice;
    const HalfSelect select = [&](const Half& h) {
        const InvoiceExtras extras = invoiceExtras(session, filters, h, type);
        const Sql amounts = extras.headerAmounts ? h.headerAmounts() : h.sixAmounts(charges);
        return "select d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, " +
               amounts + ", d.ccodmoneda, " + h.entry() + ", c.cnombrecaj" + ", d.cstatdocum, " +
               (byClient ? "coalesce(nullif(d.cidasociad, ''), d.cidcliente)" : "d.cidcliente") +
               " as cidcliente, e.cfactenvia, e.cobservaci as cnumguia, " + paymentFormOf(h) + ", " + h.piece() +
               extras.columns +
               h.from(" join facajas c on c.ccodigocaj = d.ccodigocaj left join fafactuenv e on e.nconsdocum = "
                      "d.nconsdocum" +
                      extras.joins + h.entryJoin()) +
               h.where(!filters.byRegister()) +
               " group by d.cnumdocume, d.nconsdocum, d.ccodigocaj, d.cnombrecli, d.cnumpedido, d.cnumoperac, "
               "d.dfechacrea, d.ccodmoneda, d.ctipasient, d.cnumasient, d.cstatdocum, d.cidasociad, d.cidcliente, "
               "e.cfactenvia, e.cobservaci, c.cnombrecaj" +
               (charges.isEmpty() ? "" : ", d.nmontcargo") + (h.movement() ? ", ve.ctipasient, ve.cnumasient" : "") +
               extras.grouped + (extras.headerAmounts ? ", d.nmontoimpu, d.nmontodesc, d.nmontotota" : "");
    };
    const QString registers = filters.byRegister() ? "ccodigocaj, " : "";
    // The period's invoices voided after it stay positive here too, as they do in the other types.
    return statementOf(filters, false, select, {},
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
Sql invoiceDetail(Session& session, const SalesFilters& filters) {
    const HalfSelect select = [&](const Half& h) {
        const InvoiceExtras extras = invoiceExtras(session, filters, h, SalesType::InvoiceDetail);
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
               h.piece() + extras.columns +
               h.from(" join inunidades u on u.cunimedida = l.cunimedida join facajas c on c.ccodigocaj = "
                      "d.ccodigocaj left join inusodesch us on us.ccodigodes = l.ccodigodes" +
                      extras.joins) +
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
        if (options.supplierFormat)
            return "farevenp11";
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
        statement.select = invoiceDetail(session, filters);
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
