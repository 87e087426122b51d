#include "registers/sign_on.h"

#include "core/errors.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose cashiers may share one register.
constexpr Installations sharedRegisters{"K001", "0045", "0244"};
/// Invoices only at layaway registers.
constexpr Installations layawayRegistersOnly{"E033"};
constexpr Installations authorisedSeries{"0450"};
constexpr int seriesWarningPercent = 75;

const char* const notACashier = "Usted no posee permisos para trabajar como cajero";
const char* const listingRoutine = "USP_SEL_Raziz_CargarCajas_Filter";

Sql ownCashier(const Session& session) {
    return Sql("c.ccodigousu = :user", {{"user", session.vpbc_codusuario.trimmed()}});
}

Sql extraCashier(const Session& session) {
    return Sql("exists (select 1 from facajrxcaj x join geadminusu u on u.ccodigousu = x.ccodigousu "
               "where x.ccodigocaj = c.ccodigocaj and x.ccodigousu = :user)",
               {{"user", session.vpbc_codusuario.trimmed()}});
}

Table registersWhere(Session& session, const Sql& condition, const char* order) {
    return session.db.query("select c.ccodigocaj, c.cnombrecaj, c.nconsfactu from facajas c" + where(condition) +
                            " order by " + order);
}

Table freeRegisters(Session& session) {
    return registersWhere(session, (ownCashier(session) || extraCashier(session)) && "c.cestadoact = 'D'",
                          "c.ccodigocaj");
}

/// The routine refuses with a row whose `cinconsist` is not "1", and says why in `cmensaje`.
Table listedByRoutine(Session& session) {
    const Table rows = session.db.call(listingRoutine, {session.vpbc_codusuario.trimmed(), "N", "0"});
    if (rows.has("cinconsist") && !rows.empty() && rows.front().text("cinconsist") != "1")
        throw Refusal(rows.front().optional("cmensaje").text(), Icon::Stop);
    return rows;
}

Table candidates(Session& session) {
    if (session.catalogue.fnc_existecampotabla("facajas", "ccajaresta") &&
        session.catalogue.fnc_existeusp(listingRoutine))
        return listedByRoutine(session);
    const Sql own = ownCashier(session);
    return registersWhere(session,
                          session.fnc_eselcliente(layawayRegistersOnly)
                              ? ((own && "c.cestadoact = 'D'") || extraCashier(session)) && "c.capartado = 'S'"
                              : own || extraCashier(session),
                          "c.cnombrecaj");
}

OfferedRegisters offered(const Table& rows) {
    OfferedRegisters registers;
    for (const Row& row : rows)
        registers.push_back({row.text("ccodigocaj"), row.text("cnombrecaj"), row.optional("nconsfactu").integer()});
    return registers;
}

} // namespace

OfferedRegisters cargar_cajas(Session& session) {
    const Table all = candidates(session);
    refuseIf(all.empty(), notACashier);
    if (session.fnc_eselcliente(sharedRegisters))
        return offered(all);

    const Table free = freeRegisters(session);
    const Table open = all.filtered([&](const Row& row) { return free.find("ccodigocaj", row["ccodigocaj"]); });
    refuseIf(open.empty(), "Todas las cajas están ocupadas, por favor verificar.");
    return offered(open.sorted({"ccodigocaj"}));
}

OfferedRegisters freeRegistersOfCashier(Session& session) {
    const Table free = freeRegisters(session);
    refuseIf(free.empty(), notACashier);
    return offered(free);
}

void ensureOfflineViews(Session& session) {
    static const std::pair<QString, QString> views[] = {
        {"clientefac", "select cidasociad as cid, cnombrecom as cnombre, 'A' as ctipoclien, ccarneaso from asmaestras "
                       "where cestasocio not in ('R', 'L') union all "
                       "select cidcliente, cdecliente, 'C', '' from ccclientes where cinactivo = 'N'"},
        // As the standard schema has it: the product search narrows by warehouse and finds services too.
        {"vexistencias",
         "select p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega, sum(e.nexistenci) as nexistenci "
         "from inproducto p join inexistenc e on e.cnumproduc = p.cnumproduc "
         "group by p.cnumproduc, p.cnomproduc, p.cpermventa, e.ccodbodega union all "
         "select p.cnumproduc, p.cnomproduc, p.cpermventa, cast('' as varchar(4)) collate es, "
         "cast(0 as numeric(15,4)) from inproducto p "
         "where not exists (select 1 from inexistenc e where e.cnumproduc = p.cnumproduc)"}};
    if (!session.isoffline)
        return;
    for (const auto& view : views) {
        if (!session.catalogue.hasView(view.first))
            session.db.attempt([&] { session.db.run("create view " + view.first + " as " + view.second); });
    }
    session.catalogue.forget();
}

void refuseOfflineRegister(Session& session, const QString& ccodigocaj, const QString& text) {
    if (session.isoffline)
        return;
    const bool out =
        session.db.orSay({"No se pudo determinar si la caja de datos está fuera de línea.", Icon::Stop, "Control"})
            .exists("select 1 from gedbcreada where ccodigocaj = :caja and dfecharecu is null", {{"caja", ccodigocaj}});
    refuseIf(out, {text, Icon::Stop, "Control"});
}

void warnOfSeriesRunningOut(Session& session, const OfferedRegister& chosen) {
    if (!authorisedSeries.containsPrefixOf(session.installation()))
        return;
    std::optional<Row> series;
    tolerate(session, [&] {
        series = session.db
                     .orSay({"Se presentó una inconsistencia al validar correlativo de facturas.\n"
                             "Favor reportarlo a DORNEL Innovación.",
                             Icon::Warning, "Mensaje"})
                     .row("select nfactuinic, nfactufina from facorrefac" +
                          where(dialect::startsWith("cllaveprim", chosen.code) && "cestaresol = 'A'") +
                          " order by cllaveprim");
    });
    if (!series)
        return;
    const Decimal first = series->number("nfactuinic");
    const Decimal last = series->number("nfactufina");
    if (last > 0 && last > first && (chosen.counter - first) * 100 / (last - first) >= seriesWarningPercent) {
        session.user.tell({"El consecutivo de facturas de la caja sobrepasa ya el 75% del correlativo de facturas.",
                           Icon::Warning, "Mensaje de Alerta"});
    }
}

RegisterClaim::RegisterClaim(Session& session, const QString& ccodigocaj) : session_(session), register_(ccodigocaj) {
    const int taken =
        session.db.update("facajas", {{"cestadoact", "O"}}, {{"ccodigocaj", ccodigocaj}, {"cestadoact", "D"}});
    refuseIf(taken == 0 && !session.fnc_eselcliente(sharedRegisters),
             "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
}

RegisterClaim::~RegisterClaim() {
    guarded(session_, [this] { session_.db.update("facajas", {{"cestadoact", "D"}}, {{"ccodigocaj", register_}}); });
}

} // namespace nivar
