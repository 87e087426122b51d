/*
 * Reads a saved invoice back from one of three parallel sets of header, line and payment tables.
 * The requested source is first resolved to a set; when it names none, the open period's tables
 * are tried and then the closings'. The header is read before the rest, and without it neither
 * lines nor payments are queried. Payments can also be read by themselves, without looking at a
 * header.
 */
#include "sales/saved_invoice.h"

#include "core/session_core.h"

namespace nivar {
namespace {

/// The header, line and payment tables of one kind of copy.
struct InvoiceTables {
    // Copied into the loaded invoice, and compared in paymentsFrom to decide whether other payment
    // tables may stand in.
    InvoiceSource source;
    QString header;
    QString lines;
    QString payments;
};

// These names are joined into the SQL text as they are, while the invoice number is bound as a
// parameter.
const InvoiceTables current{InvoiceSource::Current, "fadocument", "fadetadocu", "fapagodocu"};
const InvoiceTables history{InvoiceSource::History, "fahdocumen", "fahdetadoc", "fahpagodoc"};
const InvoiceTables beforeVoid{InvoiceSource::BeforeVoid, "fadocumori", "fadetadori", "fapagodori"};

/// The tables of a source that is one kind of copy; null where it is the current copy or else the history.
const InvoiceTables* tablesOf(InvoiceSource from) {
    switch (from) {
    case InvoiceSource::Current:
        return &current;
    case InvoiceSource::History:
        return &history;
    case InvoiceSource::BeforeVoid:
        return &beforeVoid;
    // Leaves the switch for the null below, which makes the callers try both sets in turn.
    case InvoiceSource::CurrentOrHistory:
        break;
    }
    return nullptr;
}

/// The select list of one part: every column, unless its reader named those it uses.
QString listOf(Session& session, const QString& table, const QStringList& columns, const QString& alias = {}) {
    // With no columns named, the alias "d" gives "d.*" and no alias gives "*".
    if (columns.isEmpty())
        return alias.isEmpty() ? QStringLiteral("*") : alias + ".*";
    return session.catalogue.selectList(table, columns, alias);
}

// The left join keeps a line whose unit has no row, and nidlinea orders lines that share the same
// norden.
Table linesOf(Session& session, const QString& table, qint64 invoice, const QStringList& columns) {
    return session.db.query("select " + listOf(session, table, columns, "d") + ", u.cnombcorto from " + table +
                                " d left join inunidades u on u.cunimedida = d.cunimedida"
                                " where d.nconsdocum = :invoice order by d.norden, d.nidlinea",
                            {{"invoice", invoice}});
}

// The test for an empty cdocumento keeps a payment without a document from matching a loan whose
// number is empty too. The loan's line is joined through the loan, so its columns are NULL
// whenever the loan's are.
Table paymentsOf(Session& session, const QString& table, qint64 invoice, const QStringList& columns) {
    return session.db.query(
        "select " + listOf(session, table, columns, "p") +
            ", f.cdetacorto, l.ncuotapres, l.ntasainter, l.nnumcuotas, l.nfrecupago, l.dfeprimabo, l.dfechavenc,"
            " l.cnumoperac, l.nsaldocred,"
            " c.cmodcalcin, c.cdetalleli from " +
            table +
            " p left join faformapag f on f.ccodformpa = p.ccodformpa"
            " left join crprestamo l on l.cnumoperac = p.cdocumento and p.cdocumento <> ''"
            " left join crcodlinea c on c.ccodigolin = l.ccodigolin"
            " where p.nconsdocum = :invoice order by p.ccodformpa, p.cdocumento",
        {{"invoice", invoice}});
}

Table paymentsFrom(Session& session, const InvoiceTables& tables, qint64 invoice, const QStringList& columns = {}) {
    Table payments = paymentsOf(session, tables.payments, invoice, columns);
    // A void's copy has always carried its lines, but older ones lack the payments.
    for (const InvoiceTables* fallback : {&current, &history}) {
        // For the other two sources this ends the loop on its first pass. For a void's copy
        // without rows in fapagodori, fapagodocu is read, and fahpagodoc only if that is empty as
        // well.
        if (tables.source != InvoiceSource::BeforeVoid || !payments.empty())
            break;
        payments = paymentsOf(session, fallback->payments, invoice, columns);
    }
    // May still be empty when no table has payments for the invoice.
    return payments;
}

std::optional<SavedInvoice> loadFrom(Session& session, const InvoiceTables& tables, qint64 invoice,
                                     const SavedColumns& columns) {
    const std::optional<Row> header = session.db.row("select " + listOf(session, tables.header, columns.header) +
                                                         " from " + tables.header + " where nconsdocum = :invoice",
                                                     {{"invoice", invoice}});
    if (!header)
        return std::nullopt;
    // The source is that of the header's tables, even when the payments came from a fallback.
    return SavedInvoice{.header = *header,
                        .lines = linesOf(session, tables.lines, invoice, columns.lines),
                        .payments = paymentsFrom(session, tables, invoice, columns.payments),
                        .source = tables.source};
}

} // namespace

Table loadSavedPayments(Session& session, qint64 nconsdocum, InvoiceSource from) {
    if (const InvoiceTables* tables = tablesOf(from))
        return paymentsFrom(session, *tables, nconsdocum);
    // Here the payment rows decide which period is used, not the header.
    Table payments = paymentsFrom(session, current, nconsdocum);
    return payments.empty() ? paymentsFrom(session, history, nconsdocum) : payments;
}

std::optional<SavedInvoice> loadSavedInvoice(Session& session, qint64 nconsdocum, InvoiceSource from,
                                             const SavedColumns& columns) {
    if (const InvoiceTables* tables = tablesOf(from))
        return loadFrom(session, *tables, nconsdocum, columns);
    // Here the header decides: an invoice found in the open period without payment lines keeps an
    // empty table, and the closings are not searched for them.
    if (auto saved = loadFrom(session, current, nconsdocum, columns))
        return saved;
    return loadFrom(session, history, nconsdocum, columns);
}

} // namespace nivar
