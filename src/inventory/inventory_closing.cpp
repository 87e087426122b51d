#include "inventory/inventory_closing.h"

#include "core/history.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "stock/history_twins.h"

namespace nivar {
namespace {

/// Installations that may date a closing days before the work date.
NIVAR_QUIRK(closingWithAnotherDate, "0226");
/// Installations whose suite keeps a second inventory, which the closing copies to its history.
NIVAR_QUIRK(secondInventoryHistory, "E017");
/// Installations that keep a budget by product, which the closing moves to history.
NIVAR_QUIRK(productBudgetHistory, "E039");

/// A step's box when it fails: the database's words under the step's title.
Message failed(const QString& title) {
    return {"{error}", Icon::Stop, title};
}

/// The products sold in the window, locked before the movement tables, in the order every posting locks them: a
/// sale that holds some of them waits here or finishes first, never halfway.
constexpr auto soldInWindow = "from fadetadocu l join fadocument d on d.nconsdocum = l.nconsdocum "
                              "join inproducto p on p.cnumproduc = l.cnumproduc "
                              "where d.cstatdocum = 'N' and d.dfechacrea between :from and :to";

/// The months of sales that the rotation looks at, up to the server's clock, and the factor that annualises it.
struct RotationWindow {
    QDateTime from;
    QDateTime to;
    qint64 factor = 0;

    Bindings sales() const { return {{"from", from}, {"to", to}}; }
};

RotationWindow rotationWindow(Session& session, const QDateTime& now) {
    const Message failure = stop("Error al cargar los parametros", "Mensaje del Sistema");
    const std::optional<Row> parameters =
        session.db.orSay(failure).row("select ncantmeses, ncantfacto from inparametr order by ncantmeses");
    refuseIf(!parameters, failure);
    return {now.addMonths(-int(parameters->integer("ncantmeses"))), now, parameters->integer("ncantfacto")};
}

void lockSoldProducts(Session& session, const RotationWindow& window) {
    session.db.orSay(failed("Se produjo una inconsistencia al calcular las rotaciones en el inventario"))
        .query(dialect::locked(Sql(QString("select p.cnumproduc from inproducto p where p.cnumproduc in "
                                           "(select l.cnumproduc %1) order by p.cnumproduc")
                                       .arg(soldInWindow),
                                   window.sales())));
}

/// The statuses and their ranges, in the order of their codes: where ranges overlap, the lowest code is taken.
std::vector<Row> rotationRanges(Session& session) {
    const Table ranges =
        session.db.orSay(failed("Se produjo una inconsistencia al consultar los rangos de las rotaciones"))
            .query("select ccodstatro, nrangoinic, nrangofina from inestatusr order by ccodstatro");
    return {ranges.begin(), ranges.end()};
}

/// One statement for every product sold in the window: its rotation and the status whose range holds it.
void giveRotations(Session& session, const RotationWindow& window) {
    const std::vector<Row> ranges = rotationRanges(session);
    Bindings bindings = window.sales();
    bindings.push_back({"factor", window.factor});
    QString status = "''";
    if (!ranges.empty()) {
        status = "case";
        for (std::size_t place = 0; place < ranges.size(); ++place) {
            const QString n = QString::number(place);
            status += QString(" when r.rotation between :low%1 and :high%1 then :status%1").arg(n);
            bindings.push_back({"low" + n, ranges[place].number("nrangoinic")});
            bindings.push_back({"high" + n, ranges[place].number("nrangofina")});
            bindings.push_back({"status" + n, ranges[place].text("ccodstatro")});
        }
        status += " else '' end";
    }
    session.db.orSay(failed("Se produjo una inconsistencia al actualizar la información del producto"))
        .run(QString("update inproducto set nmtorotaci = r.rotation, ccodstatro = %1 "
                     "from (select l.cnumproduc, round(sum(l.ncantidad) * :factor / "
                     "coalesce(nullif((select sum(e.nexistenci) from inexistenc e "
                     "where e.cnumproduc = l.cnumproduc), 0), 1), 3) as rotation %2 group by l.cnumproduc) as r "
                     "where inproducto.cnumproduc = r.cnumproduc")
                 .arg(status, soldInWindow),
             bindings);
}

void copySecondInventory(Session& session, const QDateTime& closing) {
    for (const auto& [live, history, failure] :
         {std::tuple{"iaingresos", "iahingreso", "Error al pasar los Ingresos"},
          std::tuple{"iasalidass", "iahsalidas", "Error al pasar las Salidas"}}) {
        QStringList columns = met_traecampos(session, live);
        session.db.orSay(stop(failure, "Mensaje del Sistema"))
            .run(QString("insert into %1 (dfeccieres, %2) select :closing, %2 from %3")
                     .arg(history, columns.join(", "), live),
                 {{"closing", closing}});
    }
}

void moveBudget(Session& session, const QDateTime& moment) {
    const Value products = session.db.orSay(stop("Error al consultar los Productos", "Mensaje del Sistema"))
                               .value("select count(distinct cnumproduc) from inprodsipr");
    if (products.integer() == 0)
        return;
    const Message failure = stop("Error al hacer el cierre", "Mensaje del Sistema");
    session.db.orSay(failure).run(
        "insert into inhprodsip (cnumproduc, npresupini, canopresup, npresupmod, csignopres, dfechacier) "
        "select cnumproduc, round(max(npresupini)), max(canopresup), "
        "round(abs(sum(case csignopres when '+' then npresupmod else -npresupmod end))), "
        "case when sum(case csignopres when '+' then npresupmod else -npresupmod end) >= 0 then '+' else '-' end, "
        ":moment from inprodsipr group by cnumproduc",
        {{"moment", moment}});
    session.db.orSay(failure).run("delete from inprodsipr");
}

/// Copies a whole table to its history and empties it. The table is locked against writers for the closing, so no
/// row can arrive between the copy and the deletion.
int moveWhole(Session& session, const HistoryTwins& tables, const QString& copyFailure, const QString& deleteFailure,
              const HistoryStamps& stamps = {}) {
    const int copied = explaining(failed(copyFailure), [&] { return copyToHistory(session, tables, Sql(), stamps); });
    session.db.orSay(failed(deleteFailure)).run("delete from " + tables.live);
    return copied;
}

} // namespace

bool closesWithAnotherDate(const Session& session) {
    return session.startsAs(closingWithAnotherDate);
}

ClosedInventory closeInventory(Session& session, int daysBack, const std::optional<PostingRight>& right) {
    // The closing's statements go on the handle whose failures end the program, as its transaction always has.
    Transaction transaction(session.db, AfterFailure::EndProgram);
    requirePostingRight(session, right);
    const QDateTime now = serverNow(session);
    const int back = closesWithAnotherDate(session) ? std::max(daysBack, 0) : 0;
    const RotationWindow window = rotationWindow(session, now);
    lockSoldProducts(session, window);
    session.db.run(dialect::lockedAgainstWriters({"inmovinven", "inrequisic"}));

    // The closing's moment is taken once no movement can be written: the postings that write while the closing waits
    // for a product would otherwise leave movements seconds after the moment, and stop the closing.
    // The moment is kept to the second, a movement's to the millisecond: a movement of that same second was written
    // before the movements were locked, so only a later second is after the closing.
    const QTime locked = serverNow(session).time();
    ClosedInventory closed{.dfeccierre = QDateTime(session.workDate().addDays(-back),
                                                   QTime(locked.hour(), locked.minute(), locked.second()))};
    refuseIf(session.db.exists("select 1 from inmovinven where dfechamovi >= :after",
                               {{"after", closed.dfeccierre.addSecs(1)}}),
             {"SE HAN ENCONTRADO MOVIMIENTOS REALIZADOS POSTERIOR AL CIERRE !!!\nNO SERA POSIBLE REALIZAR EL CIERRE.",
              Icon::Stop, "ATENCION:"});
    session.db.orSay(failed("Se produjo una inconsistencia guardando encabezado del cierre"))
        .insert("incierres", {{"dfeccierre", closed.dfeccierre}, {"ccodigousu", session.vpbc_codusuario}});
    const bool looseUnits = session.catalogue.fnc_existecampotabla("inhexisten", "ncanunisue");
    // In the order of the history's index (closing, product): every row of this closing sorts after those of the
    // earlier ones, so each lands on the index's last page instead of being sought from its root, which on the aged
    // company's 200,000 stock rows took about a third of the snapshot's time.
    closed.stockRows =
        session.db.orSay(failed("Se produjo una inconsistencia guardando historico de existencias"))
            .run(QString("insert into inhexisten (dfeccierre, ccodbodega, cnumproduc, nexistenci, npreciouni, clote, "
                         "cunimedida%1) select :closing, e.ccodbodega, e.cnumproduc, e.nexistenci, p.npreciouni, "
                         "e.clote, e.cunimedida%2 from inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc "
                         "order by e.cnumproduc")
                     .arg(looseUnits ? ", ncanunisue" : "", looseUnits ? ", e.ncanunisue" : ""),
                 {{"closing", closed.dfeccierre}});
    closed.requisitions = moveWhole(session, {"inrequisic", "inhrequisi"},
                                    "Se produjo una inconsistencia guardando histórico de requisiciones",
                                    "Se produjo una inconsistencia eliminando requisiciones");
    closed.movements =
        moveWhole(session, movementTwins, "Se produjo una inconsistencia guardando histórico",
                  "Se produjo una inconsistencia eliminando movimientos",
                  {{"ccodigousu", Sql("case when coalesce(trim(ccodigousu), '') = '' then :closer else ccodigousu end",
                                      {{"closer", session.vpbc_codusuario}})}});
    if (session.startsAs(secondInventoryHistory))
        copySecondInventory(session, closed.dfeccierre);
    giveRotations(session, window);
    if (session.startsAs(productBudgetHistory))
        moveBudget(session, QDateTime(session.workDate(), now.time()));
    explaining(stop("No fue posible cerrar la transacción.", "Error"), [&] { transaction.commit(); });
    return closed;
}

} // namespace nivar
