#include "reports/taxes/tax_report.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "registers/register_family.h"
#include "stock/history_twins.h"

#include <QRegularExpression>

#include <map>

namespace nivar {
namespace {

/// Where a piece reads its rows. Invoices are read over both periods; the other sources once.
enum class Source {
    /// Invoices `d` with their lines `l`.
    Invoices,
    /// The backup copies of invoices `d`, with their lines `l`.
    Copies,
    /// Payable documents `p` with their lines `l` and their supplier `s`.
    Payables,
    /// Payable documents `p` alone: a document counts when one of its lines passes the line conditions.
    PayableHeaders,
    /// Supplier notes `n` on their payable documents `p`, which count as the headers do.
    Notes,
    /// Invoices with their lines tied to the period's sales returns `mv`, by date.
    InvoiceReturns,
    /// Backup copies with their lines tied to the period's sales returns, one row per copy.
    CopyReturns,
    /// Payable documents with their lines tied to the period's purchase returns `mv`, by date.
    PayableReturns,
    /// The purchase entries of stock `m`, with the product `i` and the supplier `s` of their payable documents.
    Entries,
};

/// What every piece of one request shares.
struct TaxQuery {
    Session& session;
    const TaxOptions& options;
    bool notes;

    /// The movement table that returns and stock entries are read from.
    const QString& movements() const {
        return options.movements == TaxMovements::History ? movementTwins.history : movementTwins.live;
    }
    Sql period(const QString& column) const { return withinDays(column, options.from, options.to); }
    /// The chosen warehouse, or the warehouses of the chosen class, on that column.
    Sql warehouse(const QString& column) const {
        if (!options.warehouse.chosen())
            return {};
        if (options.variant.byClass)
            return Sql(column + " in (select b.ccodbodega from inbodegas b where b.cmanconsig = :clase)",
                       {{"clase", options.warehouse.code.trimmed().startsWith("01") ? "N" : "S"}});
        return Sql(column + " = :bodega", {{"bodega", options.warehouse.code.trimmed()}});
    }
    bool rateChosen() const { return options.rate.chosen(); }
    /// The chosen rate against a rate expression.
    Sql rate(const QString& expression) const {
        if (!rateChosen())
            return {};
        return Sql(expression + " = :tasa",
                   {{"tasa", Decimal::parse(options.rate.code.trimmed()).value_or(Decimal())}});
    }
    /// The warehouse and the rate on an invoice or payable line.
    Sql lineConditions(const QString& line) const { return warehouse(line + ".ccodbodega") && rate(lineRate(line)); }
    /// A line's rate: its tax over its amount after discount, rounded to a whole percent.
    static QString lineRate(const QString& line) {
        return "fun_tasaimpuestolinea(" + line + ".nmtoimpues, " + line + ".npreciouni, " + line + ".ncantidad, " +
               line + ".nmontodesc)";
    }
    bool fiscal() const { return options.document == TaxDocument::Fiscal; }
    bool sales() const { return options.side != TaxSide::Purchases; }
    bool purchases() const { return options.side != TaxSide::Sales; }
};

/// A piece of the statement: the mode it belongs to, when it is part of it, where it reads, the label of its rows,
/// the column that places it in the period, its status rule, its columns and its grouping.
struct TaxPiece {
    const char* name;
    TaxDocument mode;
    bool (*included)(const TaxQuery&);
    Source source;
    const char* kind;
    const char* date;
    const char* status;
    const char* columns;
    const char* grouping;
};

/// The amounts without tax of the lines `l`: exempt and taxed, each summed over its own lines and 0 without any, and of
/// them all, the difference of two sums (no amount is ever missing). A history of a million lines is added up one
/// number at a time, so each line costs as few of them as the sums allow.
#define TAX_EXEMPT "coalesce(sum(l.npreciotot - l.nmtoimpues) filter (where l.nmtoimpues = 0), 0)"
#define TAX_TAXED "coalesce(sum(l.npreciotot - l.nmtoimpues) filter (where l.nmtoimpues > 0), 0)"
#define TAX_UNTAXED "sum(l.npreciotot) - sum(l.nmtoimpues)"

/// The per-document columns of an invoice, whose identity its workbook passes on.
constexpr auto invoiceColumns =
    "d.cnumdocume, " TAX_UNTAXED " as nmontotota, sum(l.nmtoimpues) as nmontoimpu, d.dfechacrea as "
    "fecha, " TAX_EXEMPT " as nmontoexce, " TAX_TAXED " as nmontograb, cast(d.nconsdocum as varchar(50)) as "
    "cllavedocu, cast(0 as numeric(15, 0)) as nnumdocume";
constexpr auto invoiceGrouping = "d.nconsdocum, d.cnumdocume, d.dfechacrea";

/// The fiscal columns of an invoice.
constexpr auto fiscalInvoiceColumns =
    "d.cnumdocume as documento, d.cnombrecli as cliente, d.dfechacrea as fecha, sum(l.nmontocost * l.ncantidad) as "
    "costomercaderia, sum(l.npreciouni * l.ncantidad) as ventabruta, avg(l.ndescuento) as porcdescuento, "
    "sum(l.nmontodesc) as descuento, " TAX_TAXED " as ventagravada, " TAX_EXEMPT " as ventaexcenta, " TAX_UNTAXED
    " as ventadescuento, sum(l.nmtoimpues) as impuestoventas, d.nmontotota as total";
constexpr auto fiscalInvoiceGrouping = "d.nconsdocum, d.cnumdocume, d.cnombrecli, d.dfechacrea, d.nmontotota";

/// The share of a line that the returns of one date took back: their quantity over the line's.
#define TAX_SHARE "mv.ncantidad / case when l.ncantidad > 0 then l.ncantidad else 1 end"

constexpr auto invoiceReturnColumns =
    "d.cnumdocume as documento, d.cnombrecli as cliente, mv.dfechamovi as fecha, sum(l.nmontocost * mv.ncantidad) as "
    "costomercaderia, sum(l.npreciouni * mv.ncantidad) as ventabruta, avg(l.ndescuento) as porcdescuento, "
    "sum(l.nmontodesc * " TAX_SHARE ") as descuento, sum(case when l.nmtoimpues > 0 then (l.npreciotot - "
    "l.nmtoimpues) * " TAX_SHARE " else 0 end) as ventagravada, sum(case when l.nmtoimpues = 0 then (l.npreciotot - "
    "l.nmtoimpues) * " TAX_SHARE " else 0 end) as ventaexcenta, sum((l.npreciotot - l.nmtoimpues) * " TAX_SHARE
    ") as ventadescuento, sum(l.nmtoimpues * " TAX_SHARE ") as impuestoventas, round(sum(l.npreciotot * " TAX_SHARE
    "), 1) as total";
constexpr auto invoiceReturnGrouping = "d.nconsdocum, d.cnumdocume, d.cnombrecli, mv.dfechamovi";

/// One row per copy: the differences between the copy and its invoice count once, taxed when a returned line is.
constexpr auto copyReturnColumns =
    "d.cnumdocume as documento, d.cnombrecli as cliente, max(mv.dfechamovi) as fecha, sum(l.nmontocost * "
    "coalesce(il.ncantdevol, 0)) as costomercaderia, max(d.nmontoneto - f.nmontoneto) as ventabruta, "
    "avg(l.ndescuento) as porcdescuento, max(d.nmontodesc - f.nmontodesc) as descuento, case when bool_or(l.nmtoimpues "
    "> 0) then max(d.nmontoneto - f.nmontoneto) else 0 end as ventagravada, case when bool_or(l.nmtoimpues > 0) then "
    "0 else max(d.nmontoneto - f.nmontoneto) end as ventaexcenta, max(d.nmontoneto - f.nmontoneto) as ventadescuento, "
    "max(d.nmontoimpu - f.nmontoimpu) as impuestoventas, max(d.nmontoneto - f.nmontoneto) + max(d.nmontoimpu - "
    "f.nmontoimpu) as total";
constexpr auto copyReturnGrouping = "d.nconsdocum, d.cnumdocume, d.cnombrecli";

constexpr auto payableHeaderColumns =
    "p.cnumdocume, p.nmontotota - p.nmontoimpu as nmontotota, p.nmontoimpu, p.dfechdocum as fecha, case when "
    "p.nmontoimpu = 0 then p.nmontotota - p.nmontoimpu else 0 end as nmontoexce, case when p.nmontoimpu > 0 then "
    "p.nmontotota - p.nmontoimpu else 0 end as nmontograb, p.cllavedocu, cast(0 as numeric(15, 0)) as nnumdocume";
/// With a rate chosen, each line of the rate is a row of its own.
/// A purchase line's `npreciotot` is its amount after the discount and before the tax, as the purchase document
/// keeps it, while an invoice line's includes the tax.
constexpr auto payableLineColumns =
    "p.cnumdocume, l.npreciotot as nmontotota, l.nmtoimpues as nmontoimpu, p.dfechdocum as fecha, case when "
    "l.nmtoimpues = 0 then l.npreciotot else 0 end as nmontoexce, case when l.nmtoimpues > 0 then l.npreciotot else 0 "
    "end as nmontograb, p.cllavedocu, cast(0 as numeric(15, 0)) as nnumdocume";
/// A credit note lowers the purchases' tax by its own; a debit note's tax counts against it.
constexpr auto noteColumns =
    "case when n.ctipodocum = 'NC' then 'NOTA DE CREDITO - ' else 'NOTA DE DEBITO - ' end || cast(cast(n.nnumdocume "
    "as bigint) as varchar) as cnumdocume, fun_calcimpuestosnotascxp(n.nmontoapli, n.nporceniva, 'M') as nmontotota, "
    "case when n.ctipodocum = 'NC' then 1 else -1 end * fun_calcimpuestosnotascxp(n.nmontoapli, n.nporceniva, 'I') as "
    "nmontoimpu, n.dfechaapli as fecha, case when n.nporceniva = 0 then n.nmontoapli else 0 end as nmontoexce, case "
    "when n.nporceniva > 0 then n.nmontoapli else 0 end as nmontograb, n.cllavedocu, n.nnumdocume";

#define TAX_PURCHASE_HEAD                                                                                              \
    "p.cnumdocume as documento, coalesce(s.ccompania, '') as cliente, p.dfechacrea as fecha, sum(l.npreciouni * "      \
    "l.ncantidad) as costomercaderia, sum(l.npreciouni * l.ncantidad) as ventabruta, avg(l.ndescuento) as "            \
    "porcdescuento, sum(l.nmontodesc) as descuento, "
#define TAX_PURCHASE_TAIL                                                                                              \
    "sum(case when l.nmtoimpues >= 0 then l.npreciotot else 0 end) as ventadescuento, "                                \
    "sum(l.nmtoimpues) as impuestoventas, p.nmontotota as total"
constexpr auto fiscalPurchaseColumns =
    TAX_PURCHASE_HEAD "sum(case when l.nmtoimpues > 0 then l.npreciouni * l.ncantidad - l.nmontodesc else 0 end) as "
                      "ventagravada, sum(case when l.nmtoimpues = 0 then l.npreciotot else 0 end) as ventaexcenta, "
                      "" TAX_PURCHASE_TAIL;
constexpr auto grossPurchaseColumns =
    TAX_PURCHASE_HEAD "sum(case when l.nmtoimpues > 0 then l.npreciouni * l.ncantidad else 0 end) as ventagravada, "
                      "sum(case when l.nmtoimpues = 0 then l.npreciouni * l.ncantidad else 0 end) as ventaexcenta, "
                      "" TAX_PURCHASE_TAIL;
constexpr auto fiscalPurchaseGrouping = "p.cllavedocu, p.cnumdocume, s.ccompania, p.dfechacrea, p.nmontotota";

constexpr auto purchaseReturnColumns =
    "p.cnumdocume as documento, coalesce(s.ccompania, '') as cliente, mv.dfechamovi as fecha, sum(l.npreciouni * "
    "mv.ncantidad) as costomercaderia, sum(l.npreciouni * mv.ncantidad) as ventabruta, avg(l.ndescuento) as "
    "porcdescuento, sum(l.nmontodesc * " TAX_SHARE ") as descuento, sum(case when l.nmtoimpues > 0 then "
    "l.npreciotot * " TAX_SHARE " else 0 end) as ventagravada, sum(case when l.nmtoimpues = 0 then l.npreciotot * "
    "" TAX_SHARE " else 0 end) as ventaexcenta, sum(l.npreciotot * " TAX_SHARE ") as ventadescuento, "
    "sum(l.nmtoimpues * " TAX_SHARE ") as impuestoventas, round(sum((l.npreciotot + l.nmtoimpues) * " TAX_SHARE
    "), 1) as total";
constexpr auto purchaseReturnGrouping = "p.cllavedocu, p.cnumdocume, s.ccompania, mv.dfechamovi";

/// A stock entry's product, taxed at the product's present percentage.
#define TAX_ENTRY_AMOUNT "sum(m.ncantidad * m.npreciouni)"
constexpr auto entryColumns =
    "substring(m.cllavedocu from 3 for 15) as documento, coalesce(s.ccompania, '') as cliente, m.dfechamovi as fecha, "
    "" TAX_ENTRY_AMOUNT " as costomercaderia, " TAX_ENTRY_AMOUNT " as ventabruta, cast(0 as numeric) as porcdescuento, "
    "cast(0 as numeric) as descuento, case when i.nimpuestos > 0 then " TAX_ENTRY_AMOUNT
    " else 0 end as ventagravada, case when i.nimpuestos = 0 then " TAX_ENTRY_AMOUNT
    " else 0 end as ventaexcenta, " TAX_ENTRY_AMOUNT " as ventadescuento, case when i.nimpuestos > 0 then "
    "sum(m.ncantidad * m.npreciouni * i.nimpuestos * 0.01) else 0 end as impuestoventas, round(" TAX_ENTRY_AMOUNT
    " + case when i.nimpuestos > 0 then sum(m.ncantidad * m.npreciouni * i.nimpuestos * 0.01) else 0 end, 1) as total";
constexpr auto entryGrouping = "m.cllavedocu, m.cnumproduc, i.nimpuestos, s.ccompania, m.dfechamovi";

bool backups(const TaxQuery& q) {
    return q.options.variant.backups;
}
bool withoutBackups(const TaxQuery& q) {
    return !backups(q);
}
bool salesAsked(const TaxQuery& q) {
    return q.sales();
}
bool salesCopies(const TaxQuery& q) {
    return q.sales() && backups(q);
}
bool salesReturns(const TaxQuery& q) {
    return q.sales() && q.options.returns && withoutBackups(q);
}
bool copyReturns(const TaxQuery& q) {
    return q.sales() && q.options.returns && backups(q);
}
bool purchaseHeaders(const TaxQuery& q) {
    return q.purchases() && !q.rateChosen();
}
bool purchaseLines(const TaxQuery& q) {
    return q.purchases() && q.rateChosen();
}
bool supplierNotes(const TaxQuery& q) {
    return q.purchases() && q.notes;
}
/// The fiscal purchases: the installations' pieces only under "Todo".
bool grossPurchases(const TaxQuery& q) {
    return q.options.side == TaxSide::All && q.session.fnc_eselcliente(taxGrossPurchases) &&
           q.options.movements == TaxMovements::Current;
}
bool stockPurchases(const TaxQuery& q) {
    return q.options.side == TaxSide::All && !grossPurchases(q) && q.session.fnc_eselcliente(taxPurchasesFromStock);
}
bool standardPurchases(const TaxQuery& q) {
    return q.purchases() && !grossPurchases(q) && !stockPurchases(q);
}
bool stockReturns(const TaxQuery& q) {
    return q.options.returns && q.options.side == TaxSide::All && q.session.fnc_eselcliente(taxPurchasesFromStock);
}
bool purchaseReturns(const TaxQuery& q) {
    return q.options.returns && q.purchases() && !stockReturns(q);
}

/// The label of the sales' rows, most of a month's.
constexpr auto salesLabel = "Ventas";

/// The pieces of both modes, in the order of the statement.
const TaxPiece taxPieces[] = {
    {"sales", TaxDocument::Normal, salesAsked, Source::Invoices, salesLabel, "d.dfechacrea", "d.cstatdocum <> 'A'",
     invoiceColumns, invoiceGrouping},
    {"sales copies", TaxDocument::Normal, salesCopies, Source::Copies, salesLabel, "d.dfechacrea", "", invoiceColumns,
     invoiceGrouping},
    {"purchases", TaxDocument::Normal, purchaseHeaders, Source::PayableHeaders, "Compras", "p.dfechdocum",
     "p.cstatdocum not in ('D', 'N')", payableHeaderColumns, ""},
    {"purchase lines", TaxDocument::Normal, purchaseLines, Source::Payables, "Compras", "p.dfechdocum",
     "p.cstatdocum not in ('D', 'N')", payableLineColumns, ""},
    {"supplier notes", TaxDocument::Normal, supplierNotes, Source::Notes, "NOTA DE CREDITO / DEBITO", "n.dfechaapli",
     "p.cstatdocum not in ('D', 'N') and n.caplicniva in ('S', 'N') and n.nporceniva >= 0 and n.ctipodocum in ('ND', "
     "'NDB', 'NC')",
     noteColumns, ""},

    {"sales", TaxDocument::Fiscal, salesAsked, Source::Invoices, salesLabel, "d.dfechacrea", "d.cstatdocum <> 'A'",
     fiscalInvoiceColumns, fiscalInvoiceGrouping},
    {"sales copies", TaxDocument::Fiscal, salesCopies, Source::Copies, salesLabel, "d.dfechacrea", "",
     fiscalInvoiceColumns, fiscalInvoiceGrouping},
    {"sales returns", TaxDocument::Fiscal, salesReturns, Source::InvoiceReturns, "Ventas Devoluciones", "",
     "d.cstatdocum <> 'A'", invoiceReturnColumns, invoiceReturnGrouping},
    {"copy returns", TaxDocument::Fiscal, copyReturns, Source::CopyReturns, "Ventas Devoluciones", "",
     "d.cstatdocum <> 'A'", copyReturnColumns, copyReturnGrouping},
    {"gross purchases", TaxDocument::Fiscal, grossPurchases, Source::Payables, "Compras", "p.dfechacrea",
     "p.cstatdocum not in ('D', 'N')", grossPurchaseColumns, fiscalPurchaseGrouping},
    {"stock purchases", TaxDocument::Fiscal, stockPurchases, Source::Entries, "Compras", "m.dfechamovi",
     "m.ccodmovinv = '0001' and m.ctipodocum = 'FA'", entryColumns, entryGrouping},
    {"purchases", TaxDocument::Fiscal, standardPurchases, Source::Payables, "Compras", "p.dfechacrea",
     "p.cstatdocum not in ('D', 'N')", fiscalPurchaseColumns, fiscalPurchaseGrouping},
    {"stock returns", TaxDocument::Fiscal, stockReturns, Source::Entries, "Compras Devoluciones", "m.dfechamovi",
     "m.ccodmovinv = '0002' and m.ctipodocum in ('DC', 'DE')", entryColumns, entryGrouping},
    {"purchase returns", TaxDocument::Fiscal, purchaseReturns, Source::PayableReturns, "Compras Devoluciones", "",
     "p.cstatdocum not in ('D', 'N')", purchaseReturnColumns, purchaseReturnGrouping},
};

/// The widest label of each mode, to which the labels are padded.
QString label(const TaxQuery& q, const char* kind) {
    return QString("cast('%1' as char(%2)) as tipo, ").arg(kind).arg(q.fiscal() ? 20 : 24);
}

/// The backup copies taken in the period.
Sql copiedInPeriod(const TaxQuery& q, const QString& identity) {
    return "exists (select 1 from fadocumori o where o.nconsdocum = " + identity + " and " + q.period("o.dfechacrea") +
           ")";
}
/// The invoice of a copy is voided, in the open period or in the history.
QString copyVoided(const QString& identity) {
    const RegisterFamily& family = shopRegisters();
    QStringList either;
    for (const QString& table : {family.documents.live, family.documents.history})
        either += "exists (select 1 from " + table + " x where x.nconsdocum = " + identity + " and x.cstatdocum = 'A')";
    return "(" + either.join(" or ") + ")";
}

/// The return movements of one kind in the period, summed by date, tied to the line `l` by the key's characters 3 to
/// 17 and the product. Sales returns are tied to the invoice's number and come back into the line's warehouse. The
/// period's movements are read once, and the lines joined to them. Without `byDate`, one row per line with its last
/// return date.
Sql returnsOfLine(const TaxQuery& q, const QString& kind, const QString& key, bool salesReturn, bool byDate = true) {
    const QString warehouse = salesReturn ? ", m.ccodbodega" : "";
    const QString grouped = "substring(m.cllavedocu from 3 for 15), m.cnumproduc" + warehouse;
    const QString dates =
        byDate ? ", m.dfechamovi, sum(abs(m.ncantidad)) as ncantidad" : ", max(m.dfechamovi) as dfechamovi";
    return " join (select substring(m.cllavedocu from 3 for 15) as cclave, m.cnumproduc" + warehouse + dates +
           " from " + q.movements() + " m where m.ctipodocum = '" + kind + "' and " + q.period("m.dfechamovi") +
           " group by " + grouped + (byDate ? ", m.dfechamovi" : "") + ") mv on mv.cclave = " + key +
           " and mv.cnumproduc = l.cnumproduc" + (salesReturn ? " and mv.ccodbodega = l.ccodbodega" : "");
}

/// The tables of a piece, and the conditions that its source adds.
struct PieceTables {
    Sql from;
    Sql conditions;
};

PieceTables tablesOf(const TaxQuery& q, const TaxPiece& piece, const PeriodTables& in) {
    const RegisterFamily& family = shopRegisters();
    const QString documents =
        " from " + in(family.documents) + " d join " + in(family.documentLines) + " l on l.nconsdocum = d.nconsdocum";
    const Sql notCopied = q.options.variant.backups ? "not " + copiedInPeriod(q, "d.nconsdocum") : Sql();
    // The lines as they were bought: a return to the supplier lowers them to what remains.
    const QString payables =
        " from cpdocument p join vwdetallecompra l on l.cllavedocu = p.cllavedocu left join cpprovedor s on "
        "s.ccodprovee = p.ccodprovee";
    switch (piece.source) {
    case Source::Invoices:
        return {documents, notCopied && q.lineConditions("l")};
    case Source::Copies:
        return {" from fadocumori d join fadetadori l on l.nconsdocum = d.nconsdocum",
                Sql("not " + copyVoided("d.nconsdocum")) && q.lineConditions("l")};
    case Source::Payables:
        return {payables, q.lineConditions("l")};
    case Source::PayableHeaders:
        return {" from cpdocument p", Sql()};
    case Source::Notes:
        return {" from cppagosapl n join cpdocument p on p.cllavedocu = n.cllavedocu", Sql()};
    case Source::InvoiceReturns:
        return {documents + returnsOfLine(q, "DE", "l.cnumdocume", true), q.lineConditions("l")};
    case Source::CopyReturns: {
        // The copy is compared with its invoice and lines wherever the closings have moved them.
        const auto either = [&](const HistoryTwins& twins, const QString& columns, const QString& condition) {
            return "(select " + columns + " from " + twins.live + " x where " + condition + " union all select " +
                   columns + " from " + twins.history + " x where " + condition + " limit 1)";
        };
        return {" from fadocumori d join fadetadori l on l.nconsdocum = d.nconsdocum left join lateral " +
                    either(family.documents, "x.nmontoneto, x.nmontodesc, x.nmontoimpu",
                           "x.nconsdocum = d.nconsdocum and x.cnumdocume = d.cnumdocume") +
                    " f on true left join lateral " +
                    either(family.documentLines, "x.ncantdevol",
                           "x.nconsdocum = l.nconsdocum and x.cnumproduc = l.cnumproduc and x.norden = l.norden") +
                    " il on true" + returnsOfLine(q, "DE", "l.cnumdocume", true, false),
                Sql("not " + copyVoided("d.nconsdocum"))};
    }
    case Source::PayableReturns:
        // A return is tied by the product, which two lines of a document may share: only a line that a return
        // lowered takes it.
        return {payables + returnsOfLine(q, "DC", "substring(l.cllavedocu from 3 for 15)", false),
                Sql("l.ncantdevol > 0") && q.lineConditions("l")};
    case Source::Entries:
        return {" from " + q.movements() +
                    " m join inproducto i on i.cnumproduc = m.cnumproduc join intipmovin t on t.ccodmovinv = "
                    "m.ccodmovinv join cpdocument p on substring(p.cllavedocu from 3 for 15) = substring(m.cllavedocu "
                    "from 3 for 15) left join cpprovedor s on s.ccodprovee = p.ccodprovee",
                q.warehouse("m.ccodbodega") && q.rate("i.nimpuestos")};
    }
    return {};
}

/// A document counts when one of its lines passes the warehouse and the rate; one without lines never does.
Sql withLines(const TaxQuery& q, const QString& document) {
    return Sql("exists (select 1 from vwdetallecompra l") +
           where(Sql("l.cllavedocu = " + document) && q.lineConditions("l")) + ")";
}

Sql pieceStatement(const TaxQuery& q, const TaxPiece& piece, const PeriodTables& in) {
    const PieceTables tables = tablesOf(q, piece, in);
    Sql condition = tables.conditions;
    if (*piece.date)
        condition = q.period(piece.date) && condition;
    if (*piece.status)
        condition = condition && Sql(piece.status);
    if (piece.source == Source::PayableHeaders || piece.source == Source::Notes)
        condition = condition && withLines(q, "p.cllavedocu");
    Sql select = "select " + label(q, piece.kind) + piece.columns + tables.from + where(condition);
    if (*piece.grouping)
        select += QString(" group by ") + piece.grouping;
    return select;
}

/// The rows of the request: each piece of its mode that is included, the invoice pieces over both periods.
Sql statementOf(const TaxQuery& q) {
    std::vector<Sql> pieces;
    for (const TaxPiece& piece : taxPieces) {
        if (piece.mode != q.options.document || !piece.included(q))
            continue;
        if (piece.source == Source::Invoices || piece.source == Source::InvoiceReturns)
            pieces.push_back(overBothPeriods([&](const PeriodTables& in) { return pieceStatement(q, piece, in); }));
        else
            pieces.push_back(pieceStatement(q, piece, PeriodTables(false)));
    }
    return joined(pieces, " union all ");
}

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

/// The order of the rows: by label, then as the fiscal grouping is ordered; the per-document sales alone unordered.
QString orderOf(const TaxOptions& options) {
    if (options.document == TaxDocument::Normal)
        return options.side == TaxSide::Sales ? QString() : "tipo, fecha";
    switch (options.order) {
    case TaxOrder::Document:
        return "tipo, documento";
    case TaxOrder::Date:
        return "tipo, fecha";
    case TaxOrder::Client:
        return "tipo, cliente";
    }
    return "tipo";
}

/// The summary by label (the detailed rows: `detailed`).
Sql shaped(const TaxOptions& options, const Sql& rows) {
    if (options.document == TaxDocument::Normal)
        return "select tipo, sum(nmontotota) as total, sum(nmontoexce) as nmontoexce, sum(nmontograb) as nmontograb, "
               "sum(nmontoimpu) as impuestos from (" +
               rows + ") s group by tipo order by tipo";
    return "select tipo, cast('' as varchar) as documento, cast('' as varchar) as cliente, cast(null as timestamp) as "
           "fecha, sum(costomercaderia) as costomercaderia, sum(ventabruta) as ventabruta, avg(porcdescuento) as "
           "porcdescuento, sum(descuento) as descuento, sum(ventagravada) as ventagravada, sum(ventaexcenta) as "
           "ventaexcenta, sum(ventadescuento) as ventadescuento, sum(impuestoventas) as impuestoventas, sum(total) as "
           "total from (" +
           rows + ") s group by tipo order by tipo";
}

/// The detailed rows in their order.
Sql detailed(const TaxOptions& options, const Sql& rows) {
    const QString order = orderOf(options);
    return "select * from (" + rows + ") s" + (order.isEmpty() ? QString() : " order by " + order);
}

/// The tax of the rows of each label, whatever its padding, in one pass over them.
std::map<QString, Decimal> taxesByKind(const Table& rows) {
    std::map<QString, Decimal> taxes;
    for (const Row& row : rows)
        taxes[row["tipo"].text().trimmed()] += row["impuestoventas"].number();
    return taxes;
}

QString layoutOf(const TaxOptions& options) {
    if (options.document == TaxDocument::Normal)
        return options.type == TaxType::Summary ? "inreimptot" : "inreimpdet";
    const bool bySupplier = options.order == TaxOrder::Client && options.side == TaxSide::Purchases &&
                            options.type == TaxType::Detailed && options.supplierTotals;
    return bySupplier ? "inreimppro" : "inreimpues";
}

/// A piece of an installation, by its selector; another selector is a fault of the program, told.
Sql installationPiece(Session& session, const TaxOptions& options, const QString& selector, const QString& known,
                      const char* name) {
    if (selector != known) {
        session.user.tell(
            {"Tipo de Consulta no contemplada en la programación", Icon::Stop, "Inconsistencia de Programación"});
        return {};
    }
    const TaxQuery q{session, options, false};
    for (const TaxPiece& piece : taxPieces)
        if (piece.mode == TaxDocument::Fiscal && QString(piece.name) == name)
            return pieceStatement(q, piece, PeriodTables(false));
    return {};
}

} // namespace

TaxVariant taxVariant(Session& session) {
    Catalogue& catalogue = session.catalogue;
    TaxVariant variant;
    variant.byClass =
        session.fnc_eselcliente(taxByWarehouseClass) && catalogue.fnc_existeusp("USP_SEL_FAC_SeleccionBodegas_filter");
    variant.exports = session.fnc_eselcliente(taxSupplierNotes);
    variant.backups = catalogue.fnc_existecampotabla("fadetadori", "nconsdocum") &&
                      catalogue.fnc_existecampotabla("fadocumori", "nconsdocum") &&
                      catalogue.fnc_existecampotabla("fapagodori", "nconsdocum");
    variant.notes = catalogue.fnc_existecampotabla("cpcuentiva", "ccuentacon") &&
                    catalogue.fnc_existecampotabla("cppagosapl", "nporceniva") &&
                    catalogue.fnc_existecampotabla("cppagosapl", "caplicniva") &&
                    catalogue.fnc_existeusp("Usp_Sel_Fact_ObtenerImpuestosNotas");
    return variant;
}

bool withSupplierNotes(Session& session, const TaxOptions& options) {
    return session.fnc_eselcliente(taxSupplierNotes) && options.variant.notes && !options.variant.byClass &&
           options.type == TaxType::Detailed && options.side != TaxSide::Sales &&
           options.document == TaxDocument::Normal;
}

Sql met_query(Session& session, const TaxOptions& options, const QString& selector) {
    return installationPiece(session, options, selector, "ACTUAL-TRIBUTARIO-VELTRA", "gross purchases");
}
Sql met_dravek_compras(Session& session, const TaxOptions& options, const QString& selector) {
    return installationPiece(session, options, selector, "Compras-Tributario-DRAVEK", "stock purchases");
}
Sql met_dravek_devoluciones(Session& session, const TaxOptions& options, const QString& selector) {
    return installationPiece(session, options, selector, "Devoluciones-Tributario-DRAVEK", "stock returns");
}

Report taxReport(Session& session, const TaxOptions& options) {
    const Table rows = [&] {
        // The invoices of a month's history are summed by document on the server's workers, in the report's moment.
        const PlannedForWorkers planned(session.db.connection());
        const Sql statement = statementOf({session, options, withSupplierNotes(session, options)});
        return session.db.orSay({"{error}", Icon::Stop})
            .query(options.type == TaxType::Detailed ? detailed(options, statement) : shaped(options, statement));
    }();

    Row values;
    const QString period = dayText(options.from) + " hasta el " + dayText(options.to);
    const QString warehouse = options.warehouse.chosen() ? "Bodega: " + options.warehouse.name.trimmed() : QString();
    const QString rate = options.rate.chosen() ? "Impuesto: " + options.rate.name.trimmed() : QString();
    values.set("lcfiltro", options.warehouse.chosen() ? options.warehouse.code.trimmed() : QString());
    values.set("lcdescripcion", warehouse);
    values.set("lcfiltr2", options.rate.chosen() ? options.rate.code.trimmed() : QString());
    values.set("lcdescripcio2", rate);
    values.set("vlcc_dfechainic", QDateTime(options.from, QTime(0, 0)));
    values.set("vlcc_dfechafina", QDateTime(options.to, QTime(23, 59, 59)));
    values.set("vlcc_nuevaconsulta", withSupplierNotes(session, options));
    values.set("vpbc_detcompra1", options.document == TaxDocument::Normal
                                      ? "Diferencias de Impuestos en el periodo desde el " + period
                                      : "Periodo desde el " + period);
    values.set("vpbc_detcompra2", rate);
    values.set("vpbc_detcompra3", QString());
    if (options.document == TaxDocument::Fiscal) {
        std::map<QString, Decimal> taxes = taxesByKind(rows);
        values.set("lntotventas", taxes["Ventas"]);
        values.set("lntotventasdevo", taxes["Ventas Devoluciones"]);
        values.set("lntotcompras", taxes["Compras"]);
        values.set("lntotcomprasdevo", taxes["Compras Devoluciones"]);
        values.set("lntotimpuestos", values.number("lntotventas") - values.number("lntotventasdevo") -
                                         (values.number("lntotcompras") - values.number("lntotcomprasdevo")));
    }
    return {.layout = layoutOf(options),
            .rows = rows,
            .values = values,
            .filter = QStringList{warehouse, rate}.filter(QRegularExpression(".")).join(" ")};
}

std::vector<Decimal> lineRates(Session& session) {
    // Each table's rates are walked in their index, so that the read grows with the rates and not with the lines.
    const QString rate = "fun_tasaimpuestolinea(l.nmtoimpues, l.npreciouni, l.ncantidad, l.nmontodesc)";
    QStringList pieces;
    for (const QString& lines :
         {QString("cpdetadocu"), shopRegisters().documentLines.live, shopRegisters().documentLines.history})
        pieces += distinctInIndex(rate, lines + " l", "l.npreciouni > 0 and l.ncantidad > 0", "ntasa");
    std::vector<Decimal> rates;
    for (const Row& row : session.db.orSay({"{error}", Icon::Stop}).query(pieces.join(" union ") + " order by 1"))
        rates.push_back(row.number("ntasa"));
    return rates;
}

} // namespace nivar
