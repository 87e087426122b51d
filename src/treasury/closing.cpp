#include "treasury/closing.h"
#include "core/session.h"

#include "core/history.h"
#include "core/server_time.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose cash check passes when the register holds exactly its fund.
NIVAR_QUIRK(fundMayStay, "0118");
/// Installations that ignore documents of a cent or less when they look for undeposited ones.
NIVAR_QUIRK(centsAreNotDocuments, "0121");
/// Installations whose electronic-invoicing switch also needs the client type of the invoice headers.
NIVAR_QUIRK(switchNeedsClientType, "0170");

const QStringList documentForms{"02", "03", "04"};

Values ofRegister(const QString& ccodigocaj) {
    return {{"ccodigocaj", ccodigocaj}};
}

/// The register's cheques and card vouchers that no deposit has taken.
qint64 undepositedDocuments(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    Sql condition = Sql("ccodigocaj = :caja and ccodformpa in (:formas) and cestadoact = 'N'",
                        {{"caja", ccodigocaj}, {"formas", documentForms}});
    if (session.fnc_eselcliente(centsAreNotDocuments))
        condition = condition && "nmontoreci > 0.01 and nmontoapli > 0.01";
    return session.db.orSay({"{error}\nNo fue posible verificar las formas de pago mediante documentos", Icon::Stop})
        .value(Sql("select count(*) from " + family.payments.live) + where(condition))
        .integer();
}

bool anyPeriodAbove(Session& session, const RegisterFamily& family, const QString& ccodigocaj, const QString& column) {
    return session.db.orSay({"{error}", Icon::Stop, "Mensaje de validación"})
        .exists(Sql("select 1 from " + family.periods.live) + where(equal(ofRegister(ccodigocaj))) +
                Sql(" and " + column + " > 0"));
}

bool contingencyBlocks(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    if (!session.catalogue.fnc_existecampotabla(family.parameters, "cvalconcie"))
        return false;
    const Value flag = session.db.fun_traevalor(family.parameters, equal(ofRegister(ccodigocaj)), "cvalconcie");
    if (flag.text().remove(' ') != "S")
        return false;
    const Sql pending = where(equal({{"ccodigocaj", ccodigocaj}, {"ccontigenc", "S"}}));
    return session.db.exists(Sql("select 1 from " + family.documents.history) + pending) ||
           session.db.exists(Sql("select 1 from " + family.documents.live) + pending);
}

void checkCash(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
               const QString& ccodigocaj) {
    if (!settings.cashMustBeDeposited)
        return;
    const Message undeposited{"El saldo en efectivo de la caja debe ser depositado", Icon::Warning};
    if (family.periodsKeepFund && session.fnc_eselcliente(fundMayStay)) {
        const std::optional<Row> period =
            session.db.row(Sql("select nsaldoefec, nfondocaj from " + family.periods.live) +
                           where(equal({{"ccodigocaj", ccodigocaj}, {"ccodmoneda", "001"}})));
        if (period && period->number("nsaldoefec") == period->number("nfondocaj"))
            return;
    }
    const bool above = session.db.orSay({"{error}", Icon::Stop, "validar_cierre"})
                           .exists(Sql("select 1 from " + family.periods.live) + where(equal(ofRegister(ccodigocaj))) +
                                   " and nsaldoefec > 0");
    refuseIf(above, undeposited);
}

void checkClosingsOfTheDay(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    const Statements db = session.db.orSay({"{error}", Icon::Stop, "Mensaje de validación"});
    const Value limit = db.value(dialect::firstRows("select ncierredia from faparametr order by ncierredia"));
    if (limit.isNull())
        return;
    const qint64 today =
        db.value(Sql("select count(*) from " + family.periods.history) + where(equal(ofRegister(ccodigocaj))) +
                 Sql(" and " + dialect::dayOf("dfeccierre") + " = " + dialect::dayOf(dialect::now())))
            .integer();
    refuseIf(today >= limit.integer(), {"El número de cierres que se han realizado en el día es mayor al\n"
                                        "definido en los Parámetros de Facturación.\nEl proceso será cancelado.",
                                        Icon::Warning});
}

/// The register's periods of every currency, locked in the currencies' order: a sale in any of them waits for the
/// closing, so that none of its rows is archived without the others. A currency that the register is set up for gets
/// its period opened, as showing the register's balances would, so that no sale can open one beside the closing.
void lockEveryPeriod(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    const QStringList currencies =
        session.db.orSay({"{error}\nNo fue posible obtener el saldo de la caja", Icon::Stop})
            .query(Sql("select ccodmoneda from " + family.parameters + " where ccodigocaj = :caja union select " +
                           "ccodmoneda from " + family.periods.live + " where ccodigocaj = :caja order by 1",
                       {{"caja", ccodigocaj}}))
            .texts("ccodmoneda");
    for (const QString& currency : currencies)
        lockPeriod(session, {ccodigocaj, currency, &family});
}

} // namespace

ClosingSettings closingSettings(Session& session) {
    const std::optional<Row> parameters = session.db.orSay({"{error}", Icon::Stop, "Init"})
                                              .row(dialect::firstRows("select csaldocaja from faparametr order by 1"));
    refuseIf(!parameters, {"No están definidos los parámetros de facturación en el sistema", Icon::Warning, "Init"});
    ClosingSettings settings{.cashMustBeDeposited = parameters->text("csaldocaja") == "S"};
    if (session.catalogue.fnc_existecampotabla("faparametr", "cconecthac") && session.values().vpbc_cutilfactuelec &&
        (!session.fnc_eselcliente(switchNeedsClientType) ||
         session.catalogue.fnc_existecampotabla("fadocument", "ctipclifac"))) {
        settings.electronicInvoicing =
            session.db.orSay({"Inconsistencia al consultar parámetros de conectividad con Hacienda.", Icon::Stop})
                .value(dialect::firstRows("select cconecthac from faparametr order by 1"))
                .text()
                .trimmed() == u"S";
    }
    return settings;
}

void validar_cierre(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                    const QString& ccodigocaj) {
    // Money in documents that no deposit can take (vouchers, other forms) does not hold the register open.
    refuseIf(anyPeriodAbove(session, family, ccodigocaj, "nsaldodocu") &&
                 undepositedDocuments(session, family, ccodigocaj) > 0,
             {"El saldo en documentos de la caja debe ser depositado", Icon::Warning});
    refuseIf(contingencyBlocks(session, family, ccodigocaj),
             {"Estimado usuario:\nExisten facturas en contingencia que no se han enviado. No se permitirá realizar "
              "el cierre.",
              Icon::Warning});
    checkCash(session, family, settings, ccodigocaj);
    checkClosingsOfTheDay(session, family, ccodigocaj);
}

qint64 closeRegister(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                     const QString& ccodigocaj) {
    refuseIf(ccodigocaj.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
    validar_cierre(session, family, settings, ccodigocaj);
    const QDateTime moment =
        explaining({"No fue posible obtener la fecha del sistema", Icon::Stop}, [&] { return serverNow(session); });
    const Till till = localTill(family, ccodigocaj);

    Transaction transaction(session.db);
    // Whatever posts to the register, in any currency, waits from here until the commit, and then falls in the next
    // period.
    lockEveryPeriod(session, family, ccodigocaj);
    lockPeriod(session, till);
    validar_cierre(session, family, settings, ccodigocaj);
    const qint64 closing = closePeriod(session, till, moment);
    refuseIf(closing <= 0, {"No está disponible el consecutivo de cierre", Icon::Stop});
    const HistoryStamps stamped{{"nconscierr", Sql::of(closing)}};
    const Sql register_ = equal(ofRegister(ccodigocaj));

    moveToHistory(session, family.cashMovements, register_, stamped);

    session.db.run(Sql("update " + family.deposits.live + " set nconscierr = :cierre", {{"cierre", closing}}) +
                   where(register_ && "coalesce(nconscierr, 0) = 0"));
    const Sql finished = register_ && Sql("(ctipodepos = 'T' or cestadoact <> 'N')");
    moveToHistory(session, family.depositLines,
                  Sql("niddeposit in (select niddeposit from " + family.deposits.live) + where(finished) + ")");
    moveToHistory(session, family.deposits, finished);

    const qint64 undeposited = undepositedDocuments(session, family, ccodigocaj);
    refuseIf(undeposited > 0, {"Hay documentos sin depositar en la caja seleccionada, por lo tanto no se puede hacer "
                               "el cierre",
                               Icon::Stop});
    moveToHistory(session, family.payments, register_, stamped);
    moveToHistory(session, family.documentLines, linesOfRegister(family, register_), stamped);
    moveToHistory(session, family.documents, register_, stamped);
    transaction.commit();
    return closing;
}

} // namespace nivar
