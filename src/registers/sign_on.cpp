#include "registers/sign_on.h"
#include "core/session.h"

#include "core/errors.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose cashiers may share one register.
NIVAR_QUIRK(sharedRegisters, "K001", "0045", "0244");
/// Invoices only at layaway registers.
NIVAR_QUIRK(layawayRegistersOnly, "E033");
/// Installations, by the start of their code, warned at sign-on when the register's authorised invoice series runs out.
NIVAR_QUIRK(authorisedSeries, "0450");
constexpr int seriesWarningPercent = 75;

const char* const notACashier = "Usted no posee permisos para trabajar como cajero";
const char* const listingRoutine = "USP_SEL_Raziz_CargarCajas_Filter";
const char* const justTaken = "La caja acaba de ser ocupada por otro usuario, por favor verificar.";

/// A workstation's session holds a register by an advisory lock of its family's class, whose key is the register's
/// code, hashed. The server ends a session's locks with the session, so a workstation that dies leaves its register
/// free however it died.
/// Whether a session holds the register of that code; `holder` narrows the sessions that count. Given a column of
/// the outer statement, the condition is asked again for each row that the statement locks.
QString held(const RegisterFamily& family, const QString& code,
             dialect::LockHolder holder = dialect::LockHolder::AnySession) {
    return dialect::sessionLockHeld(family.claimLockClass, dialect::lockKeyOf(code), holder);
}

/// A register is free when its flag says so, or when a workstation took it and its session has ended since; never
/// while a session holds it. An administrator's mark of occupied (`cocupsesio` "N") holds until it is lifted.
QString freeRegister(const QString& table, const RegisterFamily& family = shopRegisters()) {
    return "(" + table + ".cestadoact = 'D' or " + table + ".cocupsesio = 'S') and not " +
           held(family, table + ".ccodigocaj");
}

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
    return registersWhere(session, (ownCashier(session) || extraCashier(session)) && Sql(freeRegister("c")),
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
                              ? ((own && Sql(freeRegister("c"))) || extraCashier(session)) && "c.capartado = 'S'"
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

OfferedRegisters freeRegistersOf(Session& session, const RegisterFamily& family, bool orSecondUser) {
    const QString user = session.vpbc_codusuario.trimmed();
    Sql users = Sql("c.ccodigousu = :user", {{"user", user}});
    if (orSecondUser && !family.secondUser.isEmpty())
        users = users || Sql("c." + family.secondUser + " = :user", {{"user", user}});
    const Table free = session.db.orSay({"{error}", Icon::Stop})
                           .query("select c.ccodigocaj, c.cnombrecaj from " + family.registers + " c" +
                                  where(users && Sql(freeRegister("c", family))) + " order by c.ccodigocaj");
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
         "select p.cnumproduc, p.cnomproduc, p.cpermventa, " +
             dialect::caseBlind("cast('' as varchar(4))") +
             ", "
             "cast(0 as numeric(15,4)) from inproducto p "
             "where not exists (select 1 from inexistenc e where e.cnumproduc = p.cnumproduc)"}};
    if (!session.values().isoffline)
        return;
    for (const auto& view : views) {
        if (!session.catalogue.hasView(view.first))
            session.db.attempt([&] { session.db.run("create view " + view.first + " as " + view.second); });
    }
    session.catalogue.forget();
}

void refuseOfflineRegister(Session& session, const QString& ccodigocaj, const QString& text) {
    if (session.values().isoffline)
        return;
    const bool out =
        session.db.orSay({"No se pudo determinar si la caja de datos está fuera de línea.", Icon::Stop, "Control"})
            .exists("select 1 from gedbcreada where ccodigocaj = :caja and dfecharecu is null", {{"caja", ccodigocaj}});
    refuseIf(out, {text, Icon::Stop, "Control"});
}

void warnOfSeriesRunningOut(Session& session, const OfferedRegister& chosen) {
    if (!session.startsAs(authorisedSeries))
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

RegisterClaim::RegisterClaim(Session& session, const QString& ccodigocaj, const RegisterFamily& family)
    : session_(session), register_(ccodigocaj), family_(family),
      shared_(family.mayBeShared && session.fnc_eselcliente(sharedRegisters)) {
    const Bindings code{{"caja", ccodigocaj}};
    // One workstation holds a register once: a second form of this session is refused, as another session is.
    const QString take = "cast(" +
                         dialect::takeSessionLock(family_.claimLockClass, dialect::lockKeyOf(":caja"), shared_) +
                         " as integer)";
    const QString lock = shared_ ? "select " + take
                                 : "select case when " + held(family_, ":caja", dialect::LockHolder::ThisSession) +
                                       " then 0 else " + take + " end";
    refuseIf(session.db.value(lock, code).integer() != 1 && !shared_, justTaken);
    int taken = 0;
    try {
        taken = session.db.run("update " + family.registers +
                                   " set cestadoact = 'O', cocupsesio = 'S' where ccodigocaj = :caja and "
                                   "(cestadoact = 'D' or cocupsesio = 'S')",
                               code);
    } catch (...) {
        unlock();
        throw;
    }
    if (taken == 0 && !shared_) {
        unlock();
        throw Refusal(justTaken);
    }
}

RegisterClaim::~RegisterClaim() {
    guarded(session_, [this] {
        // Where registers are shared, the last workstation to leave frees it.
        session_.db.run("update " + family_.registers +
                            " set cestadoact = 'D', cocupsesio = 'N' where ccodigocaj = :caja and "
                            "cocupsesio = 'S' and not " +
                            held(family_, family_.registers + ".ccodigocaj", dialect::LockHolder::OtherSessions),
                        {{"caja", register_}});
        unlock();
    });
}

void RegisterClaim::unlock() {
    session_.db.value("select " +
                          dialect::freeSessionLock(family_.claimLockClass, dialect::lockKeyOf(":caja"), shared_),
                      {{"caja", register_}});
}

} // namespace nivar
