/*
 * Answers questions about an associate's payroll and membership: the days between payments, the
 * days in the year, the employer's cut-off dates and the time since joining. Three of the
 * functions share the query in planOf but differ when it finds nothing: getfrecupago returns no
 * value, fun_frecupago 0 and getdiasbase 360.
 */
#include "credit/payroll.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations whose cashiers type the associate's card number.
NIVAR_QUIRK(identifiedByCard, "0478");

// The join drops an associate whose payroll type is not in astipoplan, so that case looks the same
// as an unknown associate.
Sql planOf(const QString& associate) {
    return Sql("select p.ctipoplani, p.nnumerdias, p.ndiasxano from asmaestras a"
               " join astipoplan p on p.ctipoplani = a.ctipoplani where a.cidasociad = :associate",
               {{"associate", associate}});
}

QString counted(qint64 number, const char* one, const char* many) {
    return QString::number(number) + (number == 1 ? one : many);
}

} // namespace

std::optional<PayrollPlan> getfrecupago(Session& session, const QString& associate) {
    std::optional<Row> plan;
    // The plan is assigned last, so an error on the way leaves it empty and the result has no
    // value.
    tolerate(session, [&] {
        QString code = associate.trimmed();
        // Here the text received is a card number and has to be exchanged for the associate's code
        // before the plan is looked up.
        if (session.startsAs(identifiedByCard)) {
            code = session.db.orSay({"{error}", Icon::Stop})
                       .value("select cidasociad from asmaestras where ccarneaso = :card order by cidasociad",
                              {{"card", code}})
                       .text();
        }
        plan = session.db.row(planOf(code));
    });
    if (!plan)
        return std::nullopt;
    return PayrollPlan{plan->text("ctipoplani"), int(plan->integer("nnumerdias"))};
}

int fun_frecupago(Session& session, const QString& associate) {
    Table plan;
    sqlqry(session, planOf(associate), &plan);
    return plan.empty() ? 0 : int(plan.front().integer("nnumerdias"));
}

int getdiasbase(Session& session, const QString& associate) {
    std::optional<Row> plan;
    tolerate(session, [&] { plan = session.db.row(planOf(associate)); });
    // The base of 360 also replaces a stored value of 0 or less.
    return plan && plan->integer("ndiasxano") > 0 ? int(plan->integer("ndiasxano")) : 360;
}

// Gives the dates of the employer's payrolls that match the associate's type, in column order and
// not sorted by date. The list may be empty or hold several.
QList<QDate> payrollCutOffs(const Statements& db, const QString& associate) {
    const auto employer = db.row("select a.ctipoplani, i.ccodplani1, i.ccodplani2, i.ccodplani3, i.ccodplani4,"
                                 " i.dfeccorte1, i.dfeccorte2, i.dfeccorte3, i.dfeccorte4 from asmaestras a"
                                 " join asinttrab i on i.cinstasoc = a.cinstuasoc where a.cidasociad = :associate",
                                 {{"associate", associate}});
    QList<QDate> cutOffs;
    for (const char* payroll : {"1", "2", "3", "4"}) {
        if (employer && compare((*employer)[QString("ccodplani") + payroll], (*employer)["ctipoplani"]) == 0)
            cutOffs += employer->date(QString("dfeccorte") + payroll);
    }
    return cutOffs;
}

QString membershipText(qint64 days) {
    if (days < 0)
        return "No Definido";
    if (days < 30)
        return counted(days, " día", " días");
    // A year counts as 364 days and a month as 30. So 400 days are 1 year, 1 month and 6 days,
    // while exactly 364 are still 12 months and 4 days.
    const qint64 years = days > 364 ? days / 364 : 0;
    const qint64 rest = days - years * 364;
    QString text = years > 0 ? counted(years, " año", " años") : QString();
    if (rest / 30 > 0)
        text += " " + counted(rest / 30, " mes", " meses");
    if (rest % 30 > 0)
        text += " " + counted(rest % 30, " día", " días");
    return text;
}

QString fun_calctiemafi(Session& session, const QString& associate) {
    Table dates;
    sqlqry(session, Sql("select dfechainga, dfechasali from asmaestras where ") + equal({{"cidasociad", associate}}),
           &dates);
    if (dates.empty())
        return {};
    const QDate joined = dates.front().date("dfechainga");
    const QDate left = dates.front().date("dfechasali");
    if (!joined.isValid()) {
        session.user.inform("El cálculo del tiempo de afiliación no se realizará debido a que no se ha definido la "
                            "fecha de ingreso a la institución");
        return {};
    }
    // Membership ends on the leaving date, or runs to the work date while there is none. A leaving
    // date before the joining date gives a negative count, which reads "No Definido".
    return membershipText(joined.daysTo(left.isValid() ? left : session.workDate()));
}

QString vpbc_asociado(const Session& session) {
    return session.settings.text("credit/member_word", "asociado");
}

} // namespace nivar
