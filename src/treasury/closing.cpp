#include "treasury/closing.h"
#include "core/session.h"

#include "core/errors.h"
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
/// Installations whose closings stamp a deposit in transit once, where each closing would stamp it anew.
NIVAR_QUIRK(depositsStampedOnce, "0306");
/// Installations whose restaurant closings invoice the subsidies of the closed bills.
NIVAR_QUIRK(subsidiesInvoiced, "0143");

/// The database's routine that invoices a register's subsidies.
const QString subsidyInvoicer = "Usp_Ins_Restaurante_GenerarRazizAutomatica";

/// `prp_totalsubsidio`: the subsidies of the bills that a closing archived; unread when the sum failed.
struct Subsidies {
    /// The closing invoices them: the installation does, and the database has its routine.
    bool invoiced = false;
    Decimal total;
    bool unread = false;
    /// What the routine answered, told once the closing stands.
    std::optional<Message> answer;
};

/// Requests under the counters of a closing that invoices its subsidies: the routine, which takes the invoice's
/// number, and the commit.
constexpr int subsidyInvoiceRequests = 2;

/// Runs the database's routine that invoices the register's subsidies, inside the open transaction, and answers
/// its words; nothing to say when it answers no row. The routine numbers the invoice with a counter that every
/// register shares, so it comes after every lock that could wait.
std::optional<Message> invoiceSubsidies(Session& session, const QString& ccodigocaj, const Decimal& total) {
    session.db.connection().takingCounter();
    const Table rows = session.db.call(subsidyInvoicer, {ccodigocaj, total.rounded(2), session.vpbc_codusuario});
    if (rows.empty())
        return std::nullopt;
    const Row& answer = rows.front();
    return Message(answer.text("mensaje"), answer.integer("inconsistencia") == 1 ? Icon::Warning : Icon::Information,
                   "Mensaje");
}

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
    return session.db.orSay({"{error}", Icon::Stop, family.closingRules.checkFailedTitle})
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
    const Statements db =
        session.db.orSay({"{error}\nNo fue posible verificar las facturas en contingencia.", Icon::Stop});
    return db.exists(Sql("select 1 from " + family.documents.history) + pending) ||
           db.exists(Sql("select 1 from " + family.documents.live) + pending);
}

void checkCash(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
               const QString& ccodigocaj) {
    if (!settings.cashMustBeDeposited || !family.closingRules.cashBalanceMayRefuse)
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
    if (!family.closingRules.limitedPerDay)
        return;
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

/// Whether a deposit that the closing would archive stands already among the archived ones under its voucher.
bool depositsArchivedBefore(Session& session, const RegisterFamily& family, const QString& ccodigocaj) {
    return session.db.orSay({"Se produjo una inconsistencia al validar el número del depósito.\n\n{error}", Icon::Stop})
        .exists(Sql("select 1 from " + family.deposits.history + " h join " + family.deposits.live +
                        " d on d.ccodigocaj = h.ccodigocaj and d.cnumdeposi = h.cnumdeposi and "
                        "d.ccodmoneda = h.ccodmoneda and d.ctipodepos = h.ctipodepos "
                        "where d.ccodigocaj = :caja and (d.ctipodepos = 'T' or d.cestadoact <> 'N')",
                    {{"caja", ccodigocaj}}));
}

/// The payment lines and the lines of the register's documents, reached through the documents, copied beside the
/// documents' own copies; moved with them unless the family keeps them live.
void archiveLines(Session& session, const RegisterFamily& family, const Sql& ofRegister, const HistoryStamps& stamped) {
    HistoryStamps lineStamps = stamped;
    for (const auto& [column, source] : family.closingRules.lineColumnsFrom)
        lineStamps[column] = Sql(source);
    const auto archive = family.closingRules.linesStayLive ? copyToHistory : moveToHistory;
    const Sql paymentsOfRegister = family.linesNameTheirRegister ? ofRegister : linesOfRegister(family, ofRegister);
    archive(session, family.payments, paymentsOfRegister, stamped);
    archive(session, family.documentLines, linesOfRegister(family, ofRegister), lineStamps);
}

const QString logWriter = "USP_INS_Facturacion_SalvaBitaCieCaj_Filter";
const QString logCompleter = "USP_UPD_Facturacion_ActuBitaCieCaj_Filter";
const Message logFailed{"Inconsistencia al guardar bitácora de cierre de cajas.", Icon::Stop};

/// The closing's log row: the provisional number, the log's date as the routines take it, and the register.
struct ClosingLog {
    qint64 provisional = 0;
    QString date;
    QString ccodigocaj;
};

/// What the verification found: the count and the bill numbers of its last pass, and the first difference.
struct Verification {
    qint64 count = 0;
    QString first;
    QString last;
    QString difference;
};

/// The refusal that the log's routines answer, if any.
void refuseLogAnswer(const Table& answer) {
    if (!answer.empty() && !answer.front().text("cmensainco").trimmed().isEmpty())
        throw Refusal(Message(answer.front().text("cmensainco").trimmed(), Icon::Stop));
}

ClosingLog writeLog(Session& session, const QString& ccodigocaj, const QDateTime& moment) {
    const qint64 provisional = explaining({"No está disponible el consecutivo de cierre", Icon::Stop}, [&] {
        return session.db.value("select coalesce(max(nconscierr), 0) + 1 from fahsaldoca").integer();
    });
    ClosingLog log{provisional, session.workDate().toString("dd/MM/yyyy") + ' ' + moment.time().toString("hh:mm:ss"),
                   ccodigocaj};
    Transaction transaction(session.db);
    refuseLogAnswer(explaining(logFailed, [&] {
        return session.db.call(logWriter, {QString::number(log.provisional), log.date, log.ccodigocaj});
    }));
    transaction.commit();
    return log;
}

/// Counts, first and last bill of one pass over the closing's history, against the log's.
struct Pass {
    const char* count;
    const char* first;
    const char* last;
};

Verification verify(Session& session, const RegisterFamily& family, const ClosingLog& log, qint64 closing) {
    const Statements db = session.db.orSay({"Inconsistencia al consultar datos de la factura.", Icon::Stop});
    const std::optional<Row> logged =
        db.row("select ncanfacant, nconiniant, nconfinant from fabiciecaj where nconscierr = :provisional "
               "and ccodigocaj = :caja and dfeccierre = to_timestamp(:fecha, 'DD/MM/YYYY HH24:MI:SS')",
               {{"provisional", log.provisional}, {"caja", log.ccodigocaj}, {"fecha", log.date}});
    refuseIf(!logged, {"Inconsistencia al consultar datos de la factura.", Icon::Stop});
    const Bindings closed{{"cierre", closing}, {"caja", log.ccodigocaj}};
    const QString& key = family.documentKey;
    const QString bills =
        "select " + key + " from " + family.documents.history + " where nconscierr = :cierre and ccodigocaj = :caja";
    // A bill counts once in each pass, however many lines or payments it has.
    const std::pair<QString, Pass> passes[] = {
        {bills,
         {"La cantidad de registros de encabezado de factura antes del cierre no coincide con la cantidad después del "
          "cierre (",
          "El consecutivo inicial de encabezado de factura antes del cierre no coincide con el consecutivo después del "
          "cierre (",
          "El consecutivo final de encabezado de factura antes del cierre no coincide con el consecutivo después del "
          "cierre ("}},
        {"select " + key + " from " + family.documentLines.history + " where nconscierr = :cierre and " + key +
             " in (" + bills + ")",
         {"La cantidad de registros de factura en el detalle antes del cierre no coincide con la cantidad después del "
          "cierre (",
          "El consecutivo inicial de detalle de factura antes del cierre no coincide con el consecutivo después del "
          "cierre (",
          "El consecutivo final de detalle de factura antes del cierre no coincide con el consecutivo después del "
          "cierre ("}},
        {"select " + key + " from " + family.payments.history + " where nconscierr = :cierre and ccodigocaj = :caja",
         {"La cantidad de registros de factura en la forma de pago antes del cierre no coincide con la cantidad después "
          "del cierre (",
          "El consecutivo inicial en la forma de pago de factura antes del cierre no coincide con el consecutivo "
          "después del cierre (",
          "El consecutivo final en la forma de pago de factura antes del cierre no coincide con el consecutivo "
          "después del cierre ("}},
    };
    const auto figure = [](const Value& value) {
        return value.isNull() ? QString() : QString::number(value.integer());
    };
    Verification found;
    for (const auto& [rows, texts] : passes) {
        const Row pass = *db.row(Sql("select count(distinct " + key + ") as ncantidad, min(" + key +
                                         ") as nprimero, max(" + key + ") as nultimo from (" + rows + ") s",
                                     closed));
        found = {pass.integer("ncantidad"), figure(pass["nprimero"]), figure(pass["nultimo"])};
        const auto differs = [&](const char* text, const QString& before, const QString& after) {
            found.difference = text + before + " - " + after + ")";
        };
        const QString count = QString::number(logged->integer("ncanfacant"));
        if (found.count != logged->integer("ncanfacant"))
            differs(texts.count, count, QString::number(found.count));
        // Without bills there is no first or last number to compare.
        else if (found.count > 0 && found.first != figure((*logged)["nconiniant"]))
            differs(texts.first, figure((*logged)["nconiniant"]), found.first);
        else if (found.count > 0 && found.last != figure((*logged)["nconfinant"]))
            differs(texts.last, figure((*logged)["nconfinant"]), found.last);
        if (!found.difference.isEmpty())
            break;
    }
    return found;
}

/// The words of what stopped a closing, as its log keeps them.
QString failureText(const std::exception& failure) {
    QString text;
    if (const auto* refusal = dynamic_cast<const Refusal*>(&failure))
        text = refusal->message.text;
    else if (const auto* statement = dynamic_cast<const DbError*>(&failure))
        text = statement->description;
    else
        text = QString::fromUtf8(failure.what());
    return text.trimmed().isEmpty() ? QString("No fue posible aplicar el cierre.") : text.trimmed();
}

/// Completes the log row with what the closing found; answers the log step's refusal, if any.
std::optional<Message> completeLog(Session& session, const ClosingLog& log, qint64 closing, const Verification& found) {
    try {
        Transaction transaction(session.db);
        refuseLogAnswer(explaining(logFailed, [&] {
            return session.db.call(logCompleter, {QString::number(log.provisional), QString::number(closing), log.date,
                                                  log.ccodigocaj, QString::number(found.count), found.first, found.last,
                                                  found.difference});
        }));
        transaction.commit();
        return std::nullopt;
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
}

} // namespace

bool loggedClosingInForce(Session& session, const RegisterFamily& family) {
    if (!family.closingRules.mayBeLogged || !session.catalogue.fnc_existecampotabla("faparasoda", "cciersomej"))
        return false;
    const Value flag = session.db.value(dialect::firstRows("select cciersomej from faparasoda order by 1"));
    return flag.text() == "S" && session.catalogue.fnc_existeusp(logWriter) &&
           session.catalogue.fnc_existeusp(logCompleter);
}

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
    if (family.closingRules.documentsBalanceLooksAtDocuments) {
        // Money in documents that no deposit can take (vouchers, other forms) does not hold the register open.
        refuseIf(anyPeriodAbove(session, family, ccodigocaj, "nsaldodocu") &&
                     undepositedDocuments(session, family, ccodigocaj) > 0,
                 {"El saldo en documentos de la caja debe ser depositado", Icon::Warning});
    } else {
        refuseIf(anyPeriodAbove(session, family, ccodigocaj, "nsaldodocu"),
                 {"El saldo en documentos debe ser depositado", Icon::Warning});
    }
    refuseIf(contingencyBlocks(session, family, ccodigocaj),
             {"Estimado usuario:\nExisten facturas en contingencia que no se han enviado. No se permitirá realizar "
              "el cierre.",
              Icon::Warning});
    checkCash(session, family, settings, ccodigocaj);
    checkClosingsOfTheDay(session, family, ccodigocaj);
    refuseIf(family.closingRules.refusesDepositsArchivedBefore && depositsArchivedBefore(session, family, ccodigocaj),
             {"Estimado usuario: \n\nNo se puede realizar el cierre debido a que ya existe uno de los depósitos a "
              "aplicar. ",
              Icon::Stop});
}

namespace {

/// The logged closing says the period's failures in its own words, the closing refused after them.
template <typename Work>
decltype(auto) periodStep(const ClosingSettings& settings, Work&& work) {
    if (!settings.logged)
        return work();
    try {
        return work();
    } catch (DbError& error) {
        static const std::pair<QString, QString> words[] = {
            {"No fue posible obtener el saldo de la caja", "No fue posible obtener el saldo de la caja."},
            {"No fue posible actualizar el saldo de la caja", "No fue posible actualizar el saldo de la caja."},
        };
        QString said = words[0].second;
        for (const auto& [standard, logged] : words)
            if (error.explanation && error.explanation->text.endsWith(standard))
                said = logged;
        error.explanation = Message("{error}\n" + said + "\n\nNo fue posible aplicar el cierre.", Icon::Stop);
        throw;
    }
}

const Message noServerDate{"No fue posible obtener la fecha del sistema", Icon::Stop};

/// Everything that a closing writes, inside the caller's transaction: answers the closing number.
qint64 archiveTheClosing(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                         const QString& ccodigocaj, Subsidies& subsidies, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    const Till till = localTill(family, ccodigocaj);
    // Whatever posts to the register, in any currency, waits from here until the commit, and then falls in the next
    // period.
    periodStep(settings, [&] {
        lockEveryPeriod(session, family, ccodigocaj);
        lockPeriod(session, till);
    });
    // Dated once it holds the register: a closing that waited for another one is dated after it, so that the latest
    // closing by its date, which the next period opens from, is the one that closed last.
    const QDateTime moment = explaining(noServerDate, [&] { return serverNow(session); });
    validar_cierre(session, family, settings, ccodigocaj);
    const qint64 closing = periodStep(settings, [&] { return closePeriod(session, till, moment); });
    refuseIf(closing <= 0, {"No está disponible el consecutivo de cierre", Icon::Stop});
    const HistoryStamps stamped{{"nconscierr", Sql::of(closing)}};
    const Sql register_ = equal(ofRegister(ccodigocaj));

    moveToHistory(session, family.cashMovements, register_, stamped);

    // A deposit still in transit carries the closing whose report counts it: its first, or the newest. The logged
    // closing always stamps the newest.
    const bool restamped = family.closingRules.restampsDepositsInTransit &&
                           (settings.logged || !session.fnc_eselcliente(depositsStampedOnce));
    session.db.run(Sql("update " + family.deposits.live + " set nconscierr = :cierre", {{"cierre", closing}}) +
                   where(restamped ? register_ : register_ && "coalesce(nconscierr, 0) = 0"));
    const Sql finished = register_ && Sql("(ctipodepos = 'T' or cestadoact <> 'N')");
    moveToHistory(session, family.depositLines,
                  Sql("niddeposit in (select niddeposit from " + family.deposits.live) + where(finished) + ")");
    moveToHistory(session, family.deposits, finished);

    if (family.closingRules.documentsBalanceLooksAtDocuments) {
        const qint64 undeposited = undepositedDocuments(session, family, ccodigocaj);
        refuseIf(undeposited > 0, {"Hay documentos sin depositar en la caja seleccionada, por lo tanto no se puede "
                                   "hacer el cierre",
                                   Icon::Stop});
    }
    archiveLines(session, family, register_, stamped);
    if (family.restaurantVariants && session.fnc_eselcliente(subsidiesInvoiced)) {
        // A sum that cannot be read costs the automatic invoice, not the closing.
        subsidies.unread =
            session.db
                .attempt([&] {
                    subsidies.total =
                        session.db
                            .value(Sql("select coalesce(sum(ndescuento), 0) from " + family.documents.live) +
                                   where(register_ && "ndescuento > 0"))
                            .number()
                            .rounded(2);
                })
                .has_value();
    }
    moveToHistory(session, family.documents, register_, stamped);
    if (!family.closingRules.lastClosingColumn.isEmpty())
        session.db.update(family.registers, {{family.closingRules.lastClosingColumn, moment}}, ofRegister(ccodigocaj));
    return closing;
}

/// The closing's last step before its commit: the subsidies of the bills that it archived invoiced, so that the
/// closing and its invoice stand or fall together and no closing's subsidies are left to a later one.
void invoiceTheClosedSubsidies(Session& session, const QString& ccodigocaj, Subsidies& subsidies) {
    if (!subsidies.invoiced || subsidies.unread || subsidies.total <= 0)
        return;
    subsidies.answer =
        explaining({"{error}\nNo fue posible generar la factura automática de los subsidios.", Icon::Stop},
                   [&] { return invoiceSubsidies(session, ccodigocaj, subsidies.total); });
}

/// What follows a closing that stands: the sum that could not be read, or the invoice's words.
void afterTheClosing(Session& session, const Subsidies& subsidies) {
    if (subsidies.unread)
        session.user.tell({"No fue posible obtener la sumatoria de los subsidios de las facturas.", Icon::Stop});
    else if (subsidies.answer)
        session.user.tell(*subsidies.answer);
}

qint64 closeLogged(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                   const QString& ccodigocaj, Subsidies& subsidies, const std::optional<PostingRight>& right) {
    // The log's date is the server's time as the closing starts, before its transaction.
    const ClosingLog log = writeLog(session, ccodigocaj, explaining(noServerDate, [&] { return serverNow(session); }));
    qint64 closing = 0;
    Verification found;
    try {
        std::optional<Transaction> transaction;
        explaining({"Se produjo una inconsistencia al guardar en la bitácora de cierre.\n\n{error}", Icon::Stop}, [&] {
            transaction.emplace(session.db, TransactionLimits{.requestsUnderCounters = subsidyInvoiceRequests},
                                AfterFailure::Continue, std::source_location::current());
        });
        closing = archiveTheClosing(session, family, settings, ccodigocaj, subsidies, right);
        found = verify(session, family, log, closing);
        if (found.difference.isEmpty()) {
            // Invoiced once the history is verified, so that a difference never costs an invoice number.
            invoiceTheClosedSubsidies(session, ccodigocaj, subsidies);
            transaction->commit();
        }
    } catch (const std::exception& failure) {
        // The failed closing's log is completed with what stopped it, so that the next try may log its closing under
        // the same provisional number; the user hears the closing's own words.
        Verification failed = found;
        failed.difference = failureText(failure);
        completeLog(session, log, closing, failed);
        throw;
    }
    const std::optional<Message> logRefused = completeLog(session, log, closing, found);
    if (!found.difference.isEmpty())
        throw Refusal(Message(
            (logRefused ? logRefused->text : found.difference) + "\n\nNo fue posible aplicar el cierre.", Icon::Stop));
    // The closing stands whatever the log says now.
    if (logRefused)
        session.user.tell(*logRefused);
    return closing;
}

} // namespace

qint64 closeRegister(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                     const QString& ccodigocaj, const std::optional<PostingRight>& right) {
    refuseIf(ccodigocaj.isEmpty(), {"Debe seleccionar la caja a cerrar.", Icon::Stop});
    validar_cierre(session, family, settings, ccodigocaj);
    Subsidies subsidies{.invoiced = family.restaurantVariants && session.fnc_eselcliente(subsidiesInvoiced) &&
                                    session.catalogue.fnc_existeusp(subsidyInvoicer)};
    qint64 closing = 0;
    if (settings.logged) {
        closing = closeLogged(session, family, settings, ccodigocaj, subsidies, right);
    } else {
        Transaction transaction(session.db, {.requestsUnderCounters = subsidyInvoiceRequests});
        closing = archiveTheClosing(session, family, settings, ccodigocaj, subsidies, right);
        invoiceTheClosedSubsidies(session, ccodigocaj, subsidies);
        transaction.commit();
    }
    afterTheClosing(session, subsidies);
    return closing;
}

bool met_generar_factura_automatica(Session& session, const QString& ccodigocaj, const Decimal& prp_totalsubsidio) {
    std::optional<Message> answer;
    const bool called = tolerate(session, [&] {
        Transaction transaction(session.db, {.requestsUnderCounters = subsidyInvoiceRequests});
        answer = invoiceSubsidies(session, ccodigocaj, prp_totalsubsidio);
        transaction.commit();
    });
    if (!called || !answer)
        return false;
    session.user.tell(*answer);
    return true;
}

} // namespace nivar
