/*
 * Decides whether an invoice calls for a promissory note and prints it. The conditions are tried
 * in turn: client type, associate, parameter switch, loan number, loan row. The first that does
 * not hold ends the work as a success with nothing printed. What passes becomes a one-row table
 * for the report.
 */
#include "printing/promissory_note.h"

#include "base/dates.h"
#include "core/amount_in_words.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

// The first line with form 99 and a document that is not blank wins. A 99 line with a blank
// document is passed over, so "99" with "  " followed by "99" with " 123 " gives "123".
QString loanOf(const SavedInvoice& invoice) {
    for (const Row& payment : invoice.payments) {
        if (payment.text("ccodformpa") == "99" && !payment.text("cdocumento").trimmed().isEmpty())
            return payment.text("cdocumento").trimmed();
    }
    return invoice.header.optional("cnumoperac").text().trimmed();
}

bool printNote(Session& session, const PrintRequest& request, const SavedInvoice& invoice) {
    if (request.ctipoclien.trimmed() != "A" || invoice.header["cidasociad"].isNull())
        return true;
    const Row parameters = session.db.orSay({"No fue posible consultar los parámetros del pagaré.", Icon::Stop})
                               .row("select cemitepaga, creppagare from faparametr")
                               .value_or(Row());
    const QString loan = loanOf(invoice);
    // A missing parameter row was replaced by an empty one above, so it reads here as switched
    // off.
    if (parameters.optional("cemitepaga").text().trimmed() != "S" || loan.isEmpty())
        return true;
    const std::optional<Row> note =
        session.db.orSay({"No fue posible consultar los datos del pagaré.", Icon::Stop, "Mensage del sistema"})
            .row("select a.ccedulasoc, p.cnumoperac, a.cnombrecom, p.nsaldocred, p.ntasainter, a.cdireccaso,"
                 " n.cnombnacio, f.cnombprofe, e.cnombestci"
                 " from crprestamo p join asmaestras a on a.cidasociad = p.cidasociad"
                 " left join asnacional n on n.cnacionaso = a.cnacionaso"
                 " left join asprofesia f on f.cprofesaso = a.cprofesaso"
                 " left join asestadoci e on e.cestadociv = a.cestadociv"
                 " where p.cnumoperac = :loan",
                 {{"loan", loan}});
    if (!note)
        return true;
    // The date and the month come from the invoice, not from today, so a later print carries the
    // same ones.
    const QDateTime date = invoice.header.dateTime("dfechacrea");
    const Decimal balance = note->number("nsaldocred");
    const QString words = fnccar_curtolet(balance, session.installation()).toUpper().trimmed();
    const QString month = fun_mesgener(date.date().month()).trimmed();
    const auto lower = [&](const QString& column) { return note->optional(column).text().toLower().trimmed(); };
    Table curpagare({"ccedulasoc", "cnumoperac", "cnombrecom", "cmontoform", "ntasainter", "vpbdfechahoy", "cdireccaso",
                     "cnombnacio", "cnombprofe", "montolet", "calidades", "meses"});
    // The values are matched to the columns above by position alone: cnombestci goes under
    // calidades, and the month under meses. Keep both lists in step.
    curpagare.add({(*note)["ccedulasoc"], (*note)["cnumoperac"], lower("cnombrecom"), balance, (*note)["ntasainter"],
                   date, lower("cdireccaso"), lower("cnombnacio"), lower("cnombprofe"), words, lower("cnombestci"),
                   month});
    const QString named = parameters.optional("creppagare").text().trimmed();
    const Report report{.layout = layoutExists(session, named) ? named : standardPromissoryNote,
                        .rows = curpagare,
                        .values = {{"vlcc_montolet", words}, {"vlcc_meses", month}}};
    printReportAsking(session, report);
    return true;
}

} // namespace

bool met_emipagare(Session& session, const PrintRequest& request, const SavedInvoice& invoice) {
    bool printed = false;
    // Both halves are needed: guarded tells whether the call ran through, and printed carries its
    // result.
    return guarded(session, [&] { printed = printNote(session, request, invoice); }) && printed;
}

} // namespace nivar
