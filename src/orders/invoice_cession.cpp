/*
 * Lists a cash register's credit invoices with their cessions, and records the cession of the ones
 * chosen. cessionInvoices joins both period tables to fafactced, whose cestado comes back as
 * cceder. cedeInvoices works inside one transaction: it checks the right and the sources, holds
 * the invoices while it checks that they still qualify, splits them into rows to update and rows
 * to insert, and commits last.
 */
#include "orders/invoice_cession.h"

#include "core/history.h"
#include "core/report_query.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

const HistoryTwins invoices{"fadocument", "fahdocumen"};

Message failure(const QString& text) {
    return stop("{error}\n" + text, "fafpcedfac.procesar");
}

} // namespace

Table cessionRegisters(Session& session) {
    return session.db.query("select cnombrecaj, ccodigocaj from facajas where ccodigousu = :user order by ccodigocaj",
                            {{"user", session.vpbc_codusuario}});
}

Table discountSources(Session& session) {
    return session.db.query("select ccompania, ccodclient from seclientes where cactivocli = 'S' order by ccompania");
}

Table cessionInvoices(Session& session, const QString& cashRegister) {
    // A union without duplicates: an invoice is in one of the two tables.
    return session.db.query(
        Sql("select coalesce(c.cestado, 0) as cceder, d.cnumdocume, d.nconsdocum, d.cnumpedido, d.dfechacrea, "
            "d.ctipasient, d.cnumasient, d.cidasociad, d.cnombrecli, d.cidcliente, d.cstatdocum, d.ccodtipcli, "
            "d.cnotadocum, d.nmontoneto, d.nmontodesc, d.nmontoimpu, d.nmontotota, d.ccodvendor, c.dfechacesion, "
            "c.cusuario, c.cfuentedescuento, c.canotaciones from (") +
        overBothPeriods([&](const PeriodTables& in) {
            // Both halves of the union must give the same columns in the same order, and a column
            // added here reaches the caller only if the outer select names it too. An invoice
            // without a row in fafactced gets nulls from the left join, and coalesce turns its
            // state into 0.
            return Sql("select cnumdocume, nconsdocum, cnumpedido, dfechacrea, ctipasient, cnumasient, cidasociad, "
                       "cnombrecli, cidcliente, cstatdocum, ccodtipcli, cnotadocum, nmontoneto, nmontodesc, "
                       "nmontoimpu, nmontotota, ccodvendor from " +
                           in(invoices) + " where ccodigocaj = :register and ctipdocume = 'CR' and cstatdocum <> 'A'",
                       {{"register", cashRegister}});
        }) +
        Sql(") d left join fafactced c on c.nconsdocum = d.nconsdocum order by d.cnumdocume, d.nconsdocum"));
}

QString cessionAnnotations(const QString& typed) {
    QString text = typed;
    // The two-character line break is replaced first, so that it leaves one blank and not two. The
    // cut comes last, so dropped quotes do not count towards the 500.
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').remove('\'').remove('"');
    return text.left(500);
}

void cedeInvoices(Session& session, const std::vector<InvoiceToCede>& chosen, QDate day, const QString& annotations,
                  const std::optional<PostingRight>& right) {
    Transaction transaction = explaining(stop("{error}\nError tratando de iniciar la transacción. Favor revisar que "
                                              "tenga acceso a los datos.",
                                              "cmdProcesa.click"),
                                         [&] { return Transaction(session.db); });
    // Read inside the transaction and before any other step, so a run without the right touches no
    // invoice.
    requirePostingRight(session, right);
    std::vector<Value> ids;
    for (const InvoiceToCede& invoice : chosen) {
        // A source of blanks counts as none. The first invoice without one ends the run, before
        // any row is held.
        refuseIf(invoice.source.trimmed().isEmpty(),
                 stop("La factura " + invoice.cnumdocume +
                          " está marcada para ceder pero no tiene fuente de cesión. Por favor corregir",
                      "fafpcedfac.procesar"));
        ids.push_back(invoice.nconsdocum);
    }
    // With nothing chosen there is no list to put in the queries; the transaction is still
    // committed, with no change.
    if (!ids.empty()) {
        // The invoices are held until the commit, so that a void waits for the run or the run sees the void.
        const auto still = [&](const QString& table) {
            // The fixed order by makes runs that share invoices ask for them in the same order, so
            // they are less likely to block each other.
            return session.db
                .orSay(failure("Error verificando facturas cedidas. Favor revisar que tenga acceso a "
                               "los datos."))
                .query(dialect::locked(Sql("select nconsdocum from " + table +
                                               " where nconsdocum in (:ids) and ctipdocume = 'CR' and cstatdocum <> "
                                               "'A' order by nconsdocum",
                                           {{"ids", ids}})));
        };
        std::set<qint64> cedable;
        // The caller does not say which period an invoice belongs to, so both tables are asked and
        // their answers merged.
        for (const QString& table : {invoices.live, invoices.history}) {
            for (const Row& row : still(table))
                cedable.insert(row.integer("nconsdocum"));
        }
        // Done before the first write: one invoice that was voided since the list was shown
        // refuses the whole run.
        for (const InvoiceToCede& invoice : chosen)
            refuseIf(!cedable.contains(invoice.nconsdocum),
                     stop("La factura " + invoice.cnumdocume + " ya no puede cederse.", "fafpcedfac.procesar"));

        // Decides between update and insert. It is read once the invoices are held, and is not
        // extended in the loop below, so each invoice should be chosen only once.
        std::set<qint64> ceded;
        for (const Row& row :
             session.db
                 .orSay(failure("Error verificando facturas cedidas. Favor revisar que tenga acceso a los datos."))
                 .query("select nconsdocum from fafactced where nconsdocum in (:ids)", {{"ids", ids}}))
            ceded.insert(row.integer("nconsdocum"));

        const QDateTime midnight(day, QTime(0, 0));
        Sql sources;
        std::vector<Values> fresh;
        for (const InvoiceToCede& invoice : chosen) {
            if (ceded.contains(invoice.nconsdocum)) {
                // Grows a values list of number and source: invoices 7 and 9 with sources A and B
                // give (7, A), (9, B). The statement below puts the opening and the closing parts
                // around it.
                sources += Sql(sources.isEmpty() ? "(" : ", (") + Sql::of(invoice.nconsdocum) + Sql(", ") +
                           Sql::of(invoice.source) + Sql(")");
            } else {
                fresh.push_back({{"nconsdocum", invoice.nconsdocum},
                                 {"cnumdocume", invoice.cnumdocume},
                                 {"dfechacesion", midnight},
                                 {"cusuario", session.vpbc_codusuario},
                                 {"cestado", 1},
                                 {"cfuentedescuento", invoice.source},
                                 {"canotaciones", annotations}});
            }
        }
        // One update serves the invoices ceded before. Day, user and notes are the same for the
        // run, while the source differs by invoice and is matched by its number.
        if (!sources.isEmpty()) {
            session.db
                .orSay(failure("Error actualizando facturas cedidas. Favor revisar que tenga acceso a los datos."))
                .run(Sql("update fafactced c set dfechacesion = :day, cusuario = :user, cestado = 1, "
                         "cfuentedescuento = v.fuente, canotaciones = :notes from (values ",
                         {{"day", midnight}, {"user", session.vpbc_codusuario}, {"notes", annotations}}) +
                     sources + Sql(") as v (id, fuente) where c.nconsdocum = v.id"));
        }
        if (!fresh.empty()) {
            session.db
                .orSay(failure("Error insertando nuevas facturas cedidas. Favor revisar que tenga acceso a los datos."))
                .insertAll("fafactced", fresh);
        }
    }
    // Wrapped like the opening, so that a commit that fails gets its own message.
    explaining(stop("{error}\nError tratando de cerrar la transacción. Favor revisar que tenga acceso a los datos.",
                    "cmdProcesa.click"),
               [&] { transaction.commit(); });
}

} // namespace nivar
