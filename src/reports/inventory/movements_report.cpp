#include "reports/inventory/movements_report.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/packed_rows.h"
#include "registers/register_family.h"
#include "stock/history_twins.h"

#include <QRegularExpression>

namespace nivar {
namespace {

/// The period's movements of each table, cut out once for every part of the statement.
const HistoryTwins periodMovements{"periodo_mov", "periodo_hmov"};

/// The columns of a movement that the parts read.
constexpr auto movementColumns =
    "cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, ccodbodego, "
    "npreciouni, npreciotot, nexistante, nexistdesp, nprecioant, npreciodes, ctipasient, cnumasient, ccuentacon, "
    "cdescripci, ccodigousu, cconseajus, cidcliente, nconsrequi, nmtoflete";

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

/// What a part of the statement is: the movement's entry into the warehouse it names, or the exit from the origin
/// warehouse of a transfer.
struct Part {
    const PeriodTables& in;
    bool origin;
    /// The quantity shown, negated where the direction asks for entries or exits alone.
    QString quantity() const { return in.amount("m.ncantidad"); }
    /// The warehouse that the row is shown under. `ccodbodego` is the origin warehouse of a transfer: both rows of
    /// a transfer name the destination in `ccodbodega`.
    QString warehouse() const { return origin ? "m.ccodbodego" : "m.ccodbodega"; }
};

class MovementsFilters;

/// The invoice's identity in a sale's "VE" key: "VE" and fifteen digits. Told by its prefix, its length and its
/// digits, which the server tests far faster than a pattern, once for each join of the invoices.
const QString invoiceOfKey =
    "case when (" + dialect::bytewise("m.cllavedocu") +
    ") like 'VE%' and length(m.cllavedocu) = 17 and "
    "length(ltrim(substring(m.cllavedocu from 3), '0123456789')) = 0 then cast(substring(m.cllavedocu from 3) as bigint) end";

/// The first row of the columns that meet the condition in either period's table.
QString eitherPeriod(const HistoryTwins& twins, const QString& columns, const QString& condition) {
    return "(select " + columns + " from " + twins.live + " x where " + condition + " union all select " + columns +
           " from " + twins.history + " x where " + condition + " limit 1)";
}

/// Whether the sales' invoices are keyed by `nconsdocum`, in either period: then a sale's movement finds its invoice
/// by joins (`invoiceJoins`), which the server can run in parallel, as it cannot a look-up of the first row.
bool invoicesByKey() {
    return shopRegisters().documentKey == u"nconsdocum";
}

/// The number of a sale's invoice, asked of the sales alone: every other movement would pay for a look-up of its
/// key in the case-blind collation.
QString invoiceNumber() {
    if (invoicesByKey())
        return "coalesce(fv.cnumdocume, fvh.cnumdocume)";
    return "case when m.ctipodocum = 'VE' then " +
           eitherPeriod(shopRegisters().documents, "x.cnumdocume", "x.nconsdocum = " + invoiceOfKey) + " end";
}

/// The joins of the sale's invoice, live and else of the history, each by its key: at most one row each, the live
/// one first, as the first row of either period.
QString invoiceJoins() {
    if (!invoicesByKey())
        return {};
    const HistoryTwins& documents = shopRegisters().documents;
    return " left join " + documents.live + " fv on m.ctipodocum = 'VE' and fv.nconsdocum = " + invoiceOfKey +
           " left join " + documents.history + " fvh on fv.nconsdocum is null and m.ctipodocum = 'VE' and " +
           "fvh.nconsdocum = " + invoiceOfKey;
}

/// The first and the last key of a table of payable documents, in the keys' collation; none for a table without rows.
using KeyRange = std::optional<std::pair<QString, QString>>;

/// The ranges of the keys of the payable documents, live and of the history, read before the report's rows and of
/// their moment, in the report's one transaction.
struct PayableRanges {
    KeyRange live;
    KeyRange history;
};

/// The join of a table of payable documents by the movement's key, on `condition` too. The keys are compared in the
/// case-blind collation, which makes the server work out a sort key for each key that it hashes: where the range of the
/// table's keys is known, a movement's key outside it, which no key of the table can equal, is joined as null, which
/// the server does not hash. So the keys of sales, adjustments and transfers ("VE", "AJ", "IN"...), which lie outside
/// those of the payables ("FA" and the document's number and supplier), cost nothing. A table known to have no rows
/// is not joined (`MovementsFilters::joinsPayables`).
Sql payableJoin(const QString& table, const QString& alias, const QString& condition,
                const std::optional<KeyRange>& range) {
    const QString join = " left join " + table + " " + alias + " on " + condition;
    if (!range)
        return join + alias + ".cllavedocu = m.cllavedocu";
    if (!*range)
        return {};
    return Sql(join + alias + ".cllavedocu = case when m.cllavedocu between ") + Sql::of((*range)->first) + " and " +
           Sql::of((*range)->second) + " then m.cllavedocu end";
}

/// The words before the category, the product range and the warehouse in the heading lines.
struct HeadingWords {
    QString category = "Tipo de producto ";
    QString products = "Id producto ";
    QString warehouse = "Bodega ";
};

/// A variant of the report by installation: its columns, its joins and its heading, its question before a workbook
/// and its layouts by report type and direction.
struct MovementsVariant {
    /// The installation's quirk; the standard report has none.
    const Quirk* quirk = nullptr;
    /// The supplier filter asks the payable document of the movement, in place of the product.
    bool supplierOfPayable = false;
    /// The requisition's header and the unit name are joined, and the request with the service filter.
    bool requisitions = false;
    /// The probes of the transfers' destination and origin rows are run.
    bool probes = false;
    /// The select list of a part.
    std::function<QString(const MovementsFilters&, const Part&)> columns;
    /// The first heading line.
    std::function<QString(const MovementsOptions&)> heading;
    HeadingWords words;
    QString question;
    /// The layout of a report type under a direction.
    std::function<QString(Session&, const MovementsOptions&)> layout;
};

class MovementsFilters {
public:
    MovementsFilters(Session& session, const MovementsOptions& options, const MovementsVariant& variant,
                     const PayableRanges* ranges = nullptr)
        : session_(session), options_(options), variant_(variant), ranges_(ranges) {}

    Session& session() const { return session_; }
    const MovementsOptions& options() const { return options_; }

    /// Whether the payable documents of a period are joined: unless its table is known to have no rows.
    bool joinsPayables(KeyRange PayableRanges::*period) const { return !ranges_ || (ranges_->*period).has_value(); }

    /// A column of the movement's payable document, live and else of the history (joined by its key in `joins`);
    /// null where neither table is joined.
    QString payable(const QString& column) const {
        QStringList periods;
        if (joinsPayables(&PayableRanges::live))
            periods += "p." + column;
        if (joinsPayables(&PayableRanges::history))
            periods += "ph." + column;
        if (periods.isEmpty())
            return "cast(null as varchar)";
        return periods.size() == 1 ? periods.front() : "coalesce(" + periods.join(", ") + ")";
    }
    bool serviceFilter() const { return options_.service.has_value(); }

    /// The conditions of every part: category, product range, kind, direction, movement type, budget and service.
    Sql common() const {
        ReportFilters filters;
        if (options_.category.chosen())
            filters.add(equal({{"i.ccateprodu", options_.category.code}}));
        if (options_.products)
            filters.add(Sql("i.cnumproduc between :primero and :ultimo",
                            {{"primero", options_.products->first}, {"ultimo", options_.products->second}}));
        if (!options_.kind.trimmed().isEmpty())
            filters.add(equal({{"m.ctipodocum", options_.kind.trimmed()}}));
        if (const QString operation = operationOf(options_.direction); !operation.isEmpty())
            filters.add(equal({{"t.ctipoperad", operation}}));
        if (!options_.movementType.trimmed().isEmpty())
            filters.add(equal({{"t.ccodmovinv", options_.movementType.trimmed()}}));
        if (options_.budget)
            filters.add(equal({{"i.ccodpresup", options_.budget->code.trimmed()}}));
        if (options_.service)
            filters.add(equal({{"rs.ccodiservi", options_.service->code}}));
        return filters.condition();
    }

    /// The conditions of the part's movement: the warehouse it is shown under, and for the entries into it the key
    /// range, the consignments, the client and the supplier. Origin rows of transfers under "Entre Bodegas" and
    /// "Todos" take only the warehouse and the supplier.
    Sql ofPart(const Part& part) const {
        ReportFilters filters;
        const bool originSet = part.origin && bothSidesOfTransfers();
        if (options_.warehouse.chosen())
            filters.add(Sql(part.warehouse() + " = :bodega", {{"bodega", options_.warehouse.code}}));
        else if (session_.startsAs(movementsByService))
            // Its list offers only the user's warehouses, and no choice is every one of them.
            filters.add(Sql(part.warehouse() + " in (select ccodbodega from fausuxbode where ccodigousu = :usuario)",
                            {{"usuario", session_.vpbc_codusuario}}));
        if (!originSet && options_.keys)
            filters.add(Sql("m.cllavedocu between :llave1 and :llave2",
                            {{"llave1", options_.keys->first}, {"llave2", options_.keys->second}}));
        if (!originSet && options_.consigned)
            filters.add("length(rtrim(m.cidcliente)) > 0");
        if (!originSet && !options_.client.trimmed().isEmpty())
            filters.add(equal({{"m.cidcliente", options_.client.trimmed()}}));
        if (options_.supplier)
            filters.add(equal({{variant_.supplierOfPayable ? payable("ccodprovee") : "i.ccodprovee",
                                options_.supplier->code.trimmed()}}));
        if (part.origin)
            filters.add("m.ccodbodego <> ''");
        // An entry is the row with the quantity that came in; the transfer's other row is its exit from the origin.
        if (!part.origin)
            filters.add("m.ncantidad > 0");
        else if (bothSidesOfTransfers())
            filters.add("m.ncantidad < 0");
        return filters.condition();
    }

    /// Under "Entre Bodegas" and "Todos" the transfers' origin rows are shown as they are stored, negative; under
    /// entries or exits alone the origin parts negate what they bring.
    bool bothSidesOfTransfers() const {
        return options_.direction == MovementDirection::Transfers || options_.direction == MovementDirection::All;
    }

    /// The joins of a part: payable document and invoice of either period, product, type, and the variant's own.
    Sql joins(const Part& part) const {
        const RegisterFamily& family = shopRegisters();
        // Each movement looks its payable document and its invoice up by key, in either period: a register closing
        // moves the invoices of current movements to the history.
        // The payable document is the table's key, so that joins find at most one row of each period; the server
        // can run them in parallel, as it cannot a look-up of the first row.
        const auto range = [this](KeyRange PayableRanges::*period) -> std::optional<KeyRange> {
            if (!ranges_)
                return std::nullopt;
            return ranges_->*period;
        };
        Sql text = " from " + part.in(periodMovements) + " m" +
                   payableJoin(payableTwins.live, "p", {}, range(&PayableRanges::live)) +
                   payableJoin(payableTwins.history, "ph",
                               joinsPayables(&PayableRanges::live) ? "p.cllavedocu is null and " : QString(),
                               range(&PayableRanges::history)) +
                   " join inproducto i on i.cnumproduc = m.cnumproduc";
        if (!session_.startsAs(movementsWithFreight))
            text += invoiceJoins();
        // The installation with freight joins the invoice, whose lines carry it; the others ask a sale's invoice
        // number alone (`invoiceNumber`).
        if (session_.startsAs(movementsWithFreight))
            text += " left join lateral " +
                    eitherPeriod(family.documents, "x.nconsdocum, x.cnumdocume",
                                 "m.ctipodocum = 'VE' and x.nconsdocum = " + invoiceOfKey) +
                    " f on true";
        text += " join intipmovin t on t.ccodmovinv = m.ccodmovinv";
        if (session_.startsAs(movementsWithSupplier))
            text += " left join cpprovedor s on s.ccodprovee = i.ccodprovee";
        if (session_.startsAs(movementsWithFreight))
            text += " left join lateral " +
                    eitherPeriod(family.documentLines, "round(x.nmontoflte, 2) as nmontoflte",
                                 "x.nconsdocum = f.nconsdocum and x.cnumproduc = m.cnumproduc") +
                    " fl on true";
        if (variant_.requisitions) {
            static const HistoryTwins requisitions{"inrequisic", "inhrequisi"};
            text += " left join " + part.in(requisitions) +
                    " r on r.nconsrequi = m.nconsrequi join inunidades u on u.cunimedida = m.cunimedida";
            if (serviceFilter())
                text += " join inrequisol rs on rs.nconsresol = r.nconsresol";
        }
        return text;
    }

    /// The statement of one part, its rows tagged by their last column `cparte` where a tag is given.
    Sql part(const Part& part, const QString& tag = {}) const {
        const QString tagged = tag.isEmpty() ? QString() : ", cast('" + tag + "' as varchar(1)) as cparte";
        return "select " + variant_.columns(*this, part) + tagged + joins(part) + where(common() && ofPart(part));
    }

    /// The period's movements, once for each table, under the names that the parts read.
    Sql periodRows() const {
        const Sql window = withinDays("dfechamovi", options_.from, options_.to);
        // Not materialized: each part reads the table with its own conditions, and the planner sees how many rows
        // it brings.
        return "with " + periodMovements.live + " as not materialized (select " + movementColumns + " from " +
               movementTwins.live + where(window) + "), " + periodMovements.history + " as not materialized (select " +
               movementColumns + " from " + movementTwins.history + where(window) + ") ";
    }

    static QString operationOf(MovementDirection direction) {
        switch (direction) {
        case MovementDirection::Entries:
            return "E";
        case MovementDirection::Exits:
            return "S";
        case MovementDirection::Transfers:
            return "I";
        case MovementDirection::All:
            return {};
        }
        return {};
    }

private:
    Session& session_;
    const MovementsOptions& options_;
    const MovementsVariant& variant_;
    const PayableRanges* ranges_;
};

/// The movement's columns from `cllavedocu` to `cdescripci` that every variant shows in one order, but for the
/// freight that one installation puts after the key.
QString movementMiddle(const Part& part, const QString& afterKey, const QString& unit) {
    return "m.ccodmovinv, m.ctipodocum, m.cllavedocu, " + afterKey + "m.dfechamovi, " + unit + ", " + part.quantity() +
           " as ncantidad, " + part.warehouse() +
           " as ccodbodega, m.ccodbodego, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, ";
}
constexpr auto entryColumns = "m.ctipasient, m.cnumasient, m.ccuentacon, m.cdescripci, ";
constexpr auto productColumns = "i.cnumeserie, i.cnomproduc, i.ccateprodu, i.clocalizac, ";

QString standardColumns(const MovementsFilters& filters, const Part& part) {
    const Session& session = filters.session();
    const QString key =
        session.startsAs(adjustmentConsecutive)
            ? "case when trim(m.cconseajus) <> '' then trim(m.cconseajus) else m.cllavedocu end as cllavedocu"
            : "m.cllavedocu";
    QString middle = movementMiddle(part, {}, "m.cunimedida");
    middle.replace("m.cllavedocu, ", key + ", ");
    return QString(session.startsAs(movementsWithSupplier) ? "coalesce(s.ccompania, '') as ccompania, " : "") +
           "m.cnumproduc, cast('' as varchar(30)) as nconsresol, " + middle + "m.npreciodes, " + entryColumns +
           filters.payable("cnumdocume") + " as cnumdocume, " + productColumns + invoiceNumber() +
           " as cnumfactur, t.ctipoperad, m.ccodigousu, t.cdesmovimi, m.cconseajus, "
           "cast('' as varchar(40)) as cnomunidad";
}

/// The freight of the movement line, or of the invoice's line of the same product when there is one; the origin
/// rows of transfers carry none.
QString freightColumns(const MovementsFilters& filters, const Part& part) {
    const QString freight = part.origin ? "0" : "coalesce(fl.nmontoflte, m.nmtoflete)";
    return "coalesce(f.cnumdocume, '') as cnumdocume, m.cnumproduc, " +
           movementMiddle(part, freight + " as nmontoflte, ", "m.cunimedida") + "case when " + freight +
           " > 0 and m.ncantidad <> 0 then " + freight + " / " + part.quantity() +
           " + m.npreciouni else m.npreciodes end as npreciodes, " + entryColumns + filters.payable("cnumdocume") +
           " as cdocucompr, " + productColumns +
           "f.cnumdocume as cnumfactur, t.ctipoperad, m.ccodigousu, t.cdesmovimi, cast('' as varchar(40)) as "
           "cnomunidad";
}

QString serviceColumns(const MovementsFilters& filters, const Part& part) {
    return "m.cnumproduc, r.cconxbodeg, " + QString(part.in.history() ? "coalesce(r.nconsresol, 0)" : "r.nconsresol") +
           " as nconsresol, " + movementMiddle(part, {}, "u.cnomunidad") + "m.npreciodes, " + entryColumns +
           filters.payable("cnumdocume") + " as cnumdocume, " + productColumns + invoiceNumber() +
           " as cnumfactur, t.ctipoperad, m.ccodigousu, t.cdesmovimi" +
           (filters.serviceFilter() ? ", coalesce(rs.ccodiservi, '') as ccodiservi" : "");
}

QString periodHeading(const QString& opening, const MovementsOptions& options) {
    return opening + dayText(options.from) + " hasta el " + dayText(options.to);
}

bool detailed(MovementsType type) {
    return type == MovementsType::Detailed || type == MovementsType::Detailed2;
}

const std::vector<MovementsVariant>& variants() {
    static const std::vector<MovementsVariant> table{
        {.quirk = &movementsWithFreight,
         .columns = freightColumns,
         .heading = [](const MovementsOptions& o) { return periodHeading("Movimiento del Inventario desde el  ", o); },
         .question = "¿Desea enviar el Reporte de Excel?",
         .layout = [](Session&, const MovementsOptions& o) -> QString {
             switch (o.type) {
             case MovementsType::Detailed:
             case MovementsType::Summary1:
                 return "inremovpdr";
             case MovementsType::Summary2:
                 return "inremopdr2";
             case MovementsType::Detailed2:
                 return "inremopdr3";
             }
             return "inremovpdr";
         }},
        {.quirk = &movementsByService,
         .supplierOfPayable = true,
         .requisitions = true,
         .columns = serviceColumns,
         .heading =
             [](const MovementsOptions& o) {
                 QString text = periodHeading("Movimiento" + directionText(o.direction) + "en periodo desde el ", o);
                 if (o.service && !o.service->code.isEmpty())
                     text += ". Servicio: " + o.service->name.trimmed();
                 return text;
             },
         .words = {.category = " Tipo de producto: ", .products = " Rango de productos: ", .warehouse = " Bodega: "},
         .question = "¿Desea enviar el Reporte de Excel?",
         .layout = [](Session&, const MovementsOptions& o) -> QString {
             switch (o.type) {
             case MovementsType::Detailed:
                 return "inremovin4";
             case MovementsType::Summary1:
                 return o.direction == MovementDirection::Exits ? "inremovinc" : "inremovin4";
             case MovementsType::Summary2:
                 return "inremovin2";
             case MovementsType::Detailed2:
                 return "inremovin3";
             }
             return "inremovin4";
         }},
        {.probes = true,
         .columns = standardColumns,
         .heading = [](const MovementsOptions& o) { return periodHeading("Movimiento en periodo desde el ", o); },
         .question = "¿Desea emitir el Reporte en Excel?",
         .layout = [](Session& session, const MovementsOptions& o) -> QString {
             switch (o.type) {
             case MovementsType::Detailed:
             case MovementsType::Summary1:
                 return session.startsAs(movementsFourDecimals) ? "inremovind" : "inremovinv";
             case MovementsType::Summary2:
                 return "inremovin2";
             case MovementsType::Detailed2:
                 return "inremovin3";
             }
             return "inremovinv";
         }}};
    return table;
}

/// The items of a select list, split at the commas outside parentheses and quotes.
QStringList selectItems(const QString& list) {
    QStringList items;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype at = 0; at < list.size(); ++at) {
        const QChar c = list[at];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',') {
            items += list.mid(start, at - start).trimmed();
            start = at + 1;
        }
    }
    items += list.mid(start).trimmed();
    return items;
}

/// The shape of the rows of a select list, read packed: each item's name, and its kind by the cast that makes it
/// or else by its column, whose first letter says its type ("c" text, "d" moment, "n" number), the consecutives
/// of requests and requisitions being whole numbers.
Connection::PackedShape packedShapeOf(const QString& list) {
    static const QRegularExpression named(R"((?:\bas\s+|\.)(\w+)$)");
    static const QRegularExpression cast(R"(^cast\(.*\bas\s+(\w+)(?:\(\d+\))?\)\s+as\s+\w+$)");
    Connection::PackedShape shape;
    QStringList names;
    for (const QString& item : selectItems(list)) {
        const QRegularExpressionMatch name = named.match(item);
        if (!name.hasMatch())
            throw std::logic_error("A column of the movements report has no name: " + item.toStdString());
        const QString column = name.captured(1);
        names += column;
        const QRegularExpressionMatch made = cast.match(item);
        const QString type = made.hasMatch() ? made.captured(1) : QString();
        if (type == u"integer" || (type.isEmpty() && (column == u"nconsresol" || column == u"nconsrequi")))
            shape.kinds.push_back(Value::Type::Integer);
        else if (type == u"varchar" || type == u"text" || (type.isEmpty() && column.startsWith(u'c')))
            shape.kinds.push_back(Value::Type::Text);
        else if (type.isEmpty() && column.startsWith(u'd'))
            shape.kinds.push_back(Value::Type::DateTime);
        else if (type == u"numeric" || (type.isEmpty() && column.startsWith(u'n')))
            shape.kinds.push_back(Value::Type::Number);
        else
            throw std::logic_error("A column of the movements report has no kind: " + item.toStdString());
    }
    shape.columns = std::make_shared<const Columns>(names);
    return shape;
}

} // namespace

QString movementsOrderColumn(MovementsOrder order) {
    switch (order) {
    case MovementsOrder::ProductCode:
        return "cnumproduc";
    case MovementsOrder::MovementDate:
        return "dfechamovi";
    case MovementsOrder::ProductName:
        return "cnomproduc";
    case MovementsOrder::DocumentKind:
        return "ctipodocum";
    case MovementsOrder::MovementType:
        return "ccodmovinv";
    case MovementsOrder::DocumentKey:
        return "cllavedocu";
    }
    return "cnumproduc";
}

QString directionText(MovementDirection direction) {
    switch (direction) {
    case MovementDirection::Entries:
        return " de entrada ";
    case MovementDirection::Exits:
        return " de salida ";
    case MovementDirection::Transfers:
        return " entre bodegas ";
    case MovementDirection::All:
        return " ";
    }
    return " ";
}

namespace {
const MovementsVariant& movementsVariant(Session& session) {
    for (const MovementsVariant& variant : variants())
        if (!variant.quirk || session.startsAs(*variant.quirk))
            return variant;
    return variants().back();
}
} // namespace

namespace {
/// The tag of a part's rows: "1" and "2" the destination's, live and of the history, "3" and "4" the origin's.
QString partTag(const PeriodTables& in) {
    return QString::number((in.piece() == PeriodPiece::Movements ? 3 : 1) + (in.history() ? 1 : 0));
}

/// The parts of the report over both periods, sorted by `order` when one is given, each row tagged by its part
/// (`partTag`) when asked.
Sql movementParts(const MovementsFilters& filters, const QString& order, bool tagged = false) {
    std::vector<ReportPiece> pieces{{PeriodPiece::Main}};
    if (!filters.options().destinationOnly)
        pieces.push_back({PeriodPiece::Movements, !filters.bothSidesOfTransfers()});
    const auto half = [&](const PeriodTables& in) {
        return filters.part({in, in.piece() == PeriodPiece::Movements}, tagged ? partTag(in) : QString());
    };
    return filters.periodRows() + overBothPeriods(half, pieces, order);
}
} // namespace

Sql movementsStatement(Session& session, const MovementsOptions& options) {
    const MovementsVariant& variant = movementsVariant(session);
    return movementParts(MovementsFilters(session, options, variant), movementsOrderColumn(options.order));
}

Report movementsReport(Session& session, const MovementsOptions& options) {
    const MovementsVariant& variant = movementsVariant(session);
    if (session.startsAs(movementsByService))
        refuseIf((options.budget || options.service) && !options.warehouse.chosen(),
                 {"Para emitir el reporte por servicio debe seleccionar una bodega. Por favor verifique.", Icon::Stop},
                 "ccodbodega");
    const MovementsFilters filters(session, options, variant);
    const bool bothSides = filters.bothSidesOfTransfers();
    // A month's movements run to three hundred thousand rows of thirty columns: each row comes sorted as one text,
    // which the driver hands over far faster than its cells one by one. The parts come unsorted into the one sort, so
    // that the server can read, join, pack and sort them in parallel and merge what its workers sorted.
    const Connection::PackedShape shape =
        packedShapeOf(variant.columns(filters, {PeriodTables(false, {PeriodPiece::Main}), false}));
    const QString order = movementsOrderColumn(options.order);

    // The probes of the transfers: whether the destination and the origin parts bring rows. The parts that the
    // report reads answer by the tags of their rows; the origin's, which the destination alone leaves out, are asked
    // before the rows, with the ranges of the payables' keys that the rows' statement joins by.
    const auto isOrigin = [](int index) { return index >= 2; };
    const bool probed = variant.probes && bothSides;
    const bool destinations = options.direction == MovementDirection::Transfers &&
                              (options.warehouse.chosen() || options.supplier.has_value());
    const auto asked = [&](int index) { return probed && (isOrigin(index) || destinations); };
    const auto inRows = [&](int index) { return !isOrigin(index) || !options.destinationOnly; };
    std::optional<PayableRanges> ranges;
    std::optional<Row> before;
    if (variant.probes) {
        std::vector<Sql> columns;
        for (const auto& [name, table] : {std::pair{"cxp", payableTwins.live}, {"cxph", payableTwins.history}})
            columns.push_back("(select min(cllavedocu) from " + table + ") as desde" + name + ", (select " +
                              "max(cllavedocu) from " + table + ") as hasta" + name);
        for (int index = 0; index < 4; ++index)
            if (asked(index) && !inRows(index)) {
                const PeriodTables in(index % 2 == 1, {isOrigin(index) ? PeriodPiece::Movements : PeriodPiece::Main});
                columns.push_back("exists (" + filters.part({in, isOrigin(index)}) + ") as sql" +
                                  QString::number(index + 1));
            }
        // A probe that fails counts as finding nothing, and the payables are then joined by every key. In the
        // report's moment it fails alone, and the moment reads on.
        if (session.db.attempt(
                [&] { before = session.db.row(filters.periodRows() + "select " + joined(columns, ", ")); }))
            before.reset();
        if (before) {
            const auto range = [&](const QString& name) -> KeyRange {
                if ((*before)["desde" + name].isNull() || (*before)["hasta" + name].isNull())
                    return std::nullopt;
                return std::pair{before->text("desde" + name), before->text("hasta" + name)};
            };
            ranges = PayableRanges{range("cxp"), range("cxph")};
        }
    }
    const MovementsFilters reading(session, options, variant, ranges ? &*ranges : nullptr);
    const Sql parts = movementParts(reading, {}, probed);
    // Each row packed with its part's tag last, which is left out of the row.
    const Sql packed = "select " + packed::boundedRecord("q") + " as packed from (" + parts + ") q order by q." + order;
    std::set<char> tags;
    Table rows = probed ? session.db.connection().queryPacked(packed, Message{"{error}", Icon::Stop}, shape, tags)
                        : session.db.connection().queryPacked(packed, Message{"{error}", Icon::Stop}, shape);

    Row values;
    QStringList probes(4);
    for (int index = 0; index < 4; ++index) {
        const QString name = "sql" + QString::number(index + 1);
        if (!asked(index))
            continue;
        if (inRows(index))
            probes[index] = tags.contains(char('1' + index)) ? "S" : "N";
        else
            probes[index] = before && before->has(name) && before->yes(name) ? "S" : "N";
    }
    for (int index = 0; index < 4; ++index)
        values.set("vlcc_sql" + QString::number(index + 1), probes[index]);
    values.set("vlcc_codbodeg", probes[0] == "S" || probes[1] == "S" ? "A" : "O");
    values.set("vlcc_optgroup1", qint64(options.direction));

    const HeadingWords& words = variant.words;
    values.set("vpbc_detcompra1", variant.heading(options));
    values.set("vpbc_detcompra2",
               options.category.chosen() ? words.category + options.category.name.trimmed() : QString());
    values.set("vpbc_detcompra3",
               options.products && !options.products->first.isEmpty()
                   ? words.products + options.products->first.trimmed() + "-" + options.products->second.trimmed()
                   : QString());
    values.set("vpbc_detcompra4",
               options.warehouse.chosen() ? words.warehouse + options.warehouse.name.trimmed() : QString());
    values.set("lc_bdetalles", detailed(options.type));
    values.set("vlcc_mostrarfact", options.invoiceNumbers);
    values.set("vlcc_tipo", variant.quirk == &movementsByService ? directionText(options.direction) : QString());
    values.set("lcnombrecliente", options.client.trimmed().isEmpty() ? QString() : options.clientName.trimmed());
    values.set("lcnombreprov", options.supplier ? options.supplier->name.trimmed() : QString());
    values.set("vlcc_cliente", session.vpbc_codiclient.left(4));
    values.set("vlcc_pcodigocliente", session.vpbc_codiclient);
    const QString layout = variant.layout(session, options);
    if (layout == "inremovin2" && variant.quirk == &movementsByService)
        values.set("vpbc_detcompra1", values.text("vpbc_detcompra1") + values.text("vpbc_detcompra2") +
                                          values.text("vpbc_detcompra3") + values.text("vpbc_detcompra4"));
    return {.layout = layout, .rows = std::move(rows), .values = values, .filter = values.text("vpbc_detcompra1")};
}

QString movementsQuestion(Session& session) {
    return movementsVariant(session).question;
}

Table analyticLines(Session& session, QDate from, QDate to) {
    std::vector<Sql> made;
    for (const QString& movements : {movementTwins.live, movementTwins.history})
        made.push_back("exists (select 1 from " + movements +
                       " m where m.ctipasient = l.ctipasient and m.cnumasient = l.cnumasient)");
    return session.db
        .orSay({"Se reportan problemas para cargar la informacion de los asientos", Icon::Stop,
                "Inconsistencia de Sistema"})
        .query(Sql("select a.cnumasient, a.dfechacrea, a.cdescrip01, a.cusuariosi, l.ctipasient, l.ctipomovim, "
                   "l.nmontomovi, l.ccuentacon, l.cdocurefer, l.cdetalleli, c.cdescripci from codesgnoapli l join "
                   "coasientos a on a.cnumasient = l.cnumasient and a.ctipasient = l.ctipasient join cocatalogo c on "
                   "c.ccuentacon = l.ccuentacon") +
               where(withinDays("a.dfechacrea", from, to) && "(" + joined(made, " or ") + ")") +
               " order by l.ccuentacon, a.dfechacrea, l.cnumasient");
}

} // namespace nivar
