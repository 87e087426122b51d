#include "sales/saved_invoice.h"

#include "core/session.h"

namespace nivar {
namespace {

/// The header, line and payment tables of one kind of copy.
struct InvoiceTables {
    InvoiceSource source;
    QString header;
    QString lines;
    QString payments;
};

const InvoiceTables current{InvoiceSource::Current, "fadocument", "fadetadocu", "fapagodocu"};
const InvoiceTables history{InvoiceSource::History, "fahdocumen", "fahdetadoc", "fahpagodoc"};
const InvoiceTables beforeVoid{InvoiceSource::BeforeVoid, "fadocumori", "fadetadori", "fapagodori"};

Table linesOf(Session& session, const QString& table, qint64 invoice) {
    return session.db.query("select d.*, u.cnombcorto from " + table +
                                " d left join inunidades u on u.cunimedida = d.cunimedida"
                                " where d.nconsdocum = :invoice order by d.norden, d.nidlinea",
                            {{"invoice", invoice}});
}

Table paymentsOf(Session& session, const QString& table, qint64 invoice) {
    return session.db.query(
        "select p.*, f.cdetacorto, l.ncuotapres, l.ntasainter, l.nnumcuotas, l.nfrecupago, c.cmodcalcin from " + table +
            " p left join faformapag f on f.ccodformpa = p.ccodformpa"
            " left join crprestamo l on l.cnumoperac = p.cdocumento and p.cdocumento <> ''"
            " left join crcodlinea c on c.ccodigolin = l.ccodigolin"
            " where p.nconsdocum = :invoice order by p.ccodformpa, p.cdocumento",
        {{"invoice", invoice}});
}

std::optional<SavedInvoice> loadFrom(Session& session, const InvoiceTables& tables, qint64 invoice) {
    const std::optional<Row> header =
        session.db.row("select * from " + tables.header + " where nconsdocum = :invoice", {{"invoice", invoice}});
    if (!header)
        return std::nullopt;
    SavedInvoice saved{.header = *header,
                       .lines = linesOf(session, tables.lines, invoice),
                       .payments = paymentsOf(session, tables.payments, invoice),
                       .source = tables.source};
    // A void's copy has always carried its lines, but older ones lack the payments.
    for (const InvoiceTables* fallback : {&current, &history}) {
        if (tables.source != InvoiceSource::BeforeVoid || !saved.payments.empty())
            break;
        saved.payments = paymentsOf(session, fallback->payments, invoice);
    }
    return saved;
}

} // namespace

std::optional<SavedInvoice> loadSavedInvoice(Session& session, qint64 nconsdocum, InvoiceSource from) {
    switch (from) {
    case InvoiceSource::Current:
        return loadFrom(session, current, nconsdocum);
    case InvoiceSource::History:
        return loadFrom(session, history, nconsdocum);
    case InvoiceSource::BeforeVoid:
        return loadFrom(session, beforeVoid, nconsdocum);
    case InvoiceSource::CurrentOrHistory:
        break;
    }
    if (auto saved = loadFrom(session, current, nconsdocum))
        return saved;
    return loadFrom(session, history, nconsdocum);
}

} // namespace nivar
