/*
 * Turns cash deposits in transit into bank documents of type DEP, from the lists that the user
 * chooses from to the printed voucher. applyDeposits is the path that writes: in one transaction
 * it locks the deposits and calls writeDocuments, which raises the account's balance, draws the
 * numbers and writes documents, journal entries and the deposits' new state. The RegisterFamily
 * handed from function to function supplies the tables, messages and rules, so the same code
 * serves several kinds of register. A step that fails throws, so the commit is reached only after
 * all of them.
 */
#include "treasury/bank_application.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"

#include <set>

namespace nivar {
namespace {

using namespace banded;

/// Installations that make sure that the bank's balance moved.
NIVAR_QUIRK(checkedBankBalance, "0087");

// What each step says when it fails, in the family's words.
Message countersFailed(const RegisterFamily& family) {
    return {family.applicationRules.countersFailed, Icon::Stop, "Inconsistencia"};
}
Message documentFailed(const RegisterFamily& family) {
    return {family.applicationRules.documentFailed};
}
Message headerFailed(const RegisterFamily& family) {
    return {family.applicationRules.headerFailed};
}
Message linesFailed(const RegisterFamily& family) {
    return {family.applicationRules.linesFailed};
}
/// A failed read of the lists: what was read, where the family says it, and the server's words.
Message readFailed(const RegisterFamily& family, const QString& what) {
    if (family.applicationRules.namesReadFailures)
        return {"Se produjo una inconsistencia al consultar " + what + ".\n\n{error}", Icon::Warning};
    return {"{error}", Icon::Warning, "Inconsistencia ejecutando sentencia SQL"};
}
const Message statementFailed{"{error}", Icon::Stop, "Inconsistencia ejecutando instrucción SQL"};
/// A statement of the application's transaction, where the family names what failed before the step says its own
/// words; else the step's words alone.
Message named(const RegisterFamily& family, const QString& what, const Message& step) {
    if (family.applicationRules.namesReadFailures)
        return {what + "\n\n{error}", Icon::Warning};
    return step;
}

// What the posting needs from the account's row, read once and used for every document of the
// application.
struct BankAccount {
    // Type of the journal entries. It is part of their key and selects the counter that numbers
    // them, hence the trimming when it is read.
    QString ctipasient;
    QString cgenasicon;
    QString cemicomdep;
    // Only its sign matters here: above zero the bank document gets ctiposaldo P, otherwise N.
    qint64 nconsecdep = 0;
    QString ccuentacon;
    QString ccodmoneda;
};

/// One bank document: all the deposits of a joint application, or one deposit.
struct Document {
    /// As written in the lines' references: the typed number, or the voucher with its zeros.
    QString number;
    // The same number as an integer, which is what baencadocu stores and what is compared for
    // reuse: "0000000045" gives 45.
    qint64 numeric = 0;
    // The ids whose lines become this document's credits. A joint application has them all in one
    // document, an individual one has a single id in each.
    std::vector<qint64> deposits;
};

BankAccount accountOf(Session& session, const RegisterFamily& family, const BankApplication& application) {
    const std::optional<Row> row =
        session.db
            .orSay(named(family, "Se produjo una inconsistencia al consultar los saldos bancarios.",
                         countersFailed(family)))
            .row("select ctipasient, cgenasicon, cemicomdep, nconsecdep, ccuentacon, "
                 "ccodmoneda from bactasbanc where cctabancar = :cuenta and ccodibanca = :banco",
                 {{"cuenta", application.cctabancar}, {"banco", application.ccodibanca}});
    // An account that does not exist is refused in the same words as the counters' step, since the
    // caller has nothing more precise to tell.
    refuseIf(!row, countersFailed(family));
    return {row->text("ctipasient").trimmed(), row->text("cgenasicon"), row->text("cemicomdep"),
            row->integer("nconsecdep"),        row->text("ccuentacon"), row->text("ccodmoneda")};
}

/// The rate of the account's currency for its ledger account: buying where the account's range begins with A or I.
Decimal rateOf(Session& session, const RegisterFamily& family, const BankAccount& account, const Message& failure) {
    ExchangeRates rates(session);
    const bool local = explaining(named(family, "Se produjo una inconsistencia al consultar la moneda.", failure),
                                  [&] { return rates.isLocal(account.ccodmoneda); });
    // The local currency needs no rate, so neither the rate table nor the ledger account is read.
    if (local)
        return 1;
    if (family.applicationRules.namesReadFailures) {
        // The rates swallow a failed read into their own words; this family names it first.
        session.db.orSay(named(family, "Se produjo una inconsistencia al consultar el tipo de cambio.", failure))
            .find("cotipocambio", {{"ccodmoneda", account.ccodmoneda}, {"dfechatipo", session.workDate()}});
    }
    const Value range =
        session.db.orSay(statementFailed)
            .value("select crangocont from cocatalogo where ccuentacon = :cuenta", {{"cuenta", account.ccuentacon}});
    // Without a range the side of the rate cannot be chosen. The user is told the cause first, and
    // the refusal then carries the words of the step that asked for the rate.
    if (range.isNull()) {
        session.user.tell({"Cuenta contable no definida ", Icon::Warning});
        throw Refusal(failure);
    }
    // Only the first letter counts, in either case: a range of "activo" gives A and the buying
    // rate, "P" gives the selling rate. A range that is empty but not null gives no letter and so
    // sells.
    const QString letter = range.text().left(1).toUpper();
    const RateResult rate =
        rates.getcambio(account.ccodmoneda, letter == "A" || letter == "I" ? RateSide::Buy : RateSide::Sell);
    refuseIf(!rate.lok, failure);
    // The rate is cut to two decimals before any use, so 512.348 is written as 512.35 in the
    // bank's debit and in the journal's alike.
    return rate.ncambio.rounded(2);
}

/// The entries' numbers: the first the larger of the type's counter and the highest number of the type plus one, the
/// others the next ones, and the counter one above the last. With them, in the same request, an identity for each bank
/// document.
struct Numbers {
    // Both vectors follow the order of the documents: entries[2] and identities[2] belong to the
    // third one.
    std::vector<EntryKey> entries;
    std::vector<qint64> identities;
};
// Suppose the counter gives 41 for three documents while the highest entry written is 45. The
// first number becomes 46, the entries are 0000000046 to 0000000048, and the counter is set to 49.
// Had the highest been 40 or less, the numbers 41 to 43 would stand and the counter would not be
// touched again.
Numbers takeApplicationNumbers(Session& session, const RegisterFamily& family, const QString& type, int count) {
    const std::vector<IdentityDraw> identities(std::size_t(count), IdentityDraw{"baencadocu", "nconseregi"});
    // The answer has the counter's first number in place 0 and the identities after it, one for
    // each document, which is why the loop below reads place document + 1.
    const std::vector<std::optional<qint64>> taken =
        takeNumbers(session.db.orSay(
                        named(family, "Se produjo una inconsistencia al consultar el consecutivo del asiento contable.",
                              countersFailed(family))),
                    {{.counter = entryCounter(type), .count = count}}, identities);
    // No value means that the type has no counter to take from, and without a number no entry can
    // be keyed.
    refuseIf(!taken.front(), countersFailed(family));
    // Entries of the type that were written without the counter, which other workstations may have committed.
    const qint64 highest =
        session.db
            .orSay(named(family, "Se produjo una inconsistencia al validar consecutivo del asiento contable.",
                         countersFailed(family)))
            .value(dialect::firstRows(Sql("select cnumasient from coasientos where ctipasient = :tipo order by " +
                                              dialect::bytewise("cnumasient") + " desc",
                                          {{"tipo", type}})))
            .text()
            .toLongLong();
    qint64 first = *taken.front();
    // The counter lags behind the entries. Using its number would repeat the key of an entry
    // already written, so it is moved past the block taken here as well.
    if (highest + 1 > first) {
        first = highest + 1;
        session.db
            .orSay(named(family, "Se produjo una inconsistencia al actualizar el consecutivo contable.",
                         countersFailed(family)))
            .update("cotipasien", {{"nconsecuti", first + count}}, {{"ctipasient", type}});
    }
    Numbers numbers;
    for (int document = 0; document < count; ++document) {
        numbers.entries.push_back({type, zeroPadded(first + document, 10)});
        const std::optional<qint64>& identity = taken[std::size_t(document) + 1];
        refuseIf(!identity, documentFailed(family));
        numbers.identities.push_back(*identity);
    }
    return numbers;
}

// The hour runs on twelve hours because of the AP mark: five past two in the afternoon reads
// 02:05:00 PM.
QString momentText(const QDateTime& moment) {
    return moment.toString("dd/MM/yyyy hh:mm:ss AP");
}

// One query for all the deposits, whatever their number. The order by deposit and line is the
// order in which writeDocuments later writes the credits.
Table linesOf(Session& session, const RegisterFamily& family, const std::vector<qint64>& deposits) {
    std::vector<Value> ids(deposits.begin(), deposits.end());
    return session.db.query(Sql("select l.niddeposit, l.ccuentacon, l.nmontomovi, l.cdocurefer, l.cdetalleli, "
                                "l.ntipocambi, l.cidasociad from " +
                                    family.depositLines.live +
                                    " l where l.niddeposit in (:ids) "
                                    "order by l.niddeposit, l.nlineadepo",
                                {{"ids", ids}}));
}

/// A number is used once per account: refuses the first document whose number the account's documents have, or an
/// earlier document of the same application. One statement, which sees what other workstations committed.
void refuseUsedNumbers(Session& session, const BankApplication& application, const std::vector<Document>& documents) {
    std::vector<Value> numbers;
    for (const Document& document : documents)
        numbers.emplace_back(document.numeric);
    std::set<qint64> used;
    for (const Row& row : session.db.query(Sql("select distinct nnumdocume from baencadocu where cctabancar = :cuenta "
                                               "and ctipodocum = 'DEP' and nnumdocume in (:numeros)",
                                               {{"cuenta", application.cctabancar}, {"numeros", numbers}})))
        used.insert(row.integer("nnumdocume"));
    // The set starts with the numbers stored for the account, and each document adds its own. If
    // 120 is stored and the documents are 121 and 120, the first goes in and the second is
    // refused. Two deposits numbered "045" and "45" collide as well, because the integers are
    // compared.
    for (const Document& document : documents)
        refuseIf(!used.insert(document.numeric).second,
                 "No se puede aplicar el depósito ya que existe un documento con el consecutivo " + document.number);
}

/// Every bank document with its debit, journal entry and credits, and the deposits applied, in a fixed number of
/// requests however many documents and lines there are: what needs no number before the counters, then the numbers
/// together, and the rows gathered.
void writeDocuments(Session& session, const RegisterFamily& family, const BankApplication& application,
                    const std::vector<Document>& documents, const QDateTime& moment) {
    const Table lines = linesOf(session, family, application.deposits);
    // Leads from a deposit's id to the place of its document, so the lines can be shared out in a
    // single pass.
    std::map<qint64, std::size_t> documentOf;
    for (std::size_t place = 0; place < documents.size(); ++place)
        for (const qint64 deposit : documents[place].deposits)
            documentOf[deposit] = place;
    // Suppose deposit 7 has lines of 100 and 250, and deposit 9 one of 50. Applied individually
    // the amounts are 350 and 50; applied jointly there is one amount of 400. The total, which
    // raises the balance, is 400 either way.
    std::vector<Decimal> amounts(documents.size());
    std::vector<std::vector<qsizetype>> linesOfDocument(documents.size());
    Decimal total;
    for (qsizetype place = 0; place < lines.size(); ++place) {
        // Throws for a deposit that no document holds. It relies on the documents having been made
        // from the same ids as the lines.
        const std::size_t document = documentOf.at(lines[place].integer("niddeposit"));
        amounts[document] += lines[place].number("nmontomovi");
        linesOfDocument[document].push_back(place);
        total += lines[place].number("nmontomovi");
    }

    // A. The account and its balance, raised by every document, before the counters.
    BankAccount account;
    explainingStep(countersFailed(family), [&] {
        account = accountOf(session, family, application);
        // One increase by the total covers all the documents. It passes the difference and not a
        // new balance worked out here, so what another workstation adds to the account is not
        // overwritten.
        session.db.increase("bactasbanc", {{"nsaldactu", total}},
                            {{"cctabancar", application.cctabancar}, {"ccodibanca", application.ccodibanca}});
    });
    const QString status = account.cemicomdep == "S" ? "N" : account.cgenasicon == "S" ? "A" : "I";
    // The rate of the bank documents' debits, and again for the entries' debits.
    const Decimal rate = explainingStep(documentFailed(family),
                                        [&] { return rateOf(session, family, account, documentFailed(family)); });
    explainingStep(headerFailed(family), [&] { rateOf(session, family, account, headerFailed(family)); });

    // The entries' numbers and the documents' identities, then the numbers that the account has used.
    Numbers numbers;
    explainingStep(countersFailed(family), [&] {
        numbers = takeApplicationNumbers(session, family, account.ctipasient, int(documents.size()));
    });
    // Comes after the update of the account's row, which stays locked until the transaction ends.
    // A second workstation posting to the same account waits there, and by the time it reads the
    // used numbers it sees those just committed. Checked earlier, both could find the same number
    // free.
    refuseUsedNumbers(session, application, documents);

    // C and D. The bank documents and their debits, and the journal entries: a debit, and a credit for each line of
    // the deposits.
    const QString& prefix = family.applicationRules.entryText;
    // The rows are gathered here and written after the loop. Each document adds one header, one
    // debit and one entry, while credits grow with the lines and applied with the deposits.
    std::vector<Values> headers;
    std::vector<Values> debits;
    std::vector<Values> credits;
    std::vector<JournalEntry> entries;
    std::vector<Values> applied;
    for (std::size_t place = 0; place < documents.size(); ++place) {
        const Document& document = documents[place];
        const Decimal& amount = amounts[place];
        const EntryKey& entry = numbers.entries[place];
        // The observations are split over two columns of 250 characters: a text of 300 puts 250 in
        // cdescripc1 and 50 in cdescripc2, and whatever lies beyond 500 is not kept. The identity
        // drawn earlier is written here because the deposits must point to it later.
        headers.push_back({{"nconseregi", numbers.identities[place]},
                           {"cctabancar", application.cctabancar},
                           {"ctipodocum", "DEP"},
                           {"nnumdocume", document.numeric},
                           {"nnumeorden", 0},
                           {"cbenefbanc", "Dep. Cajas del día " + momentText(moment)},
                           {"dfechaapli", moment},
                           {"dfechamodi", moment},
                           {"dfechacrea", moment},
                           {"nmontomovi", amount.rounded(2)},
                           {"cdescripc1", application.observations.left(250)},
                           {"cdescripc2", application.observations.mid(250, 250)},
                           {"cstatusmov", status},
                           {"ctransitom", ""},
                           {"cusuariosi", session.vpbc_codusuario},
                           {"cusuaplica", session.vpbc_codusuario},
                           {"cusumodifi", session.vpbc_codusuario},
                           {"nnumdocanu", 0},
                           {"ctipasient", entry.ctipasient},
                           {"cnumasient", entry.cnumasient},
                           {"ccodprovee", ""},
                           {"ntipocamco", 0},
                           {"ntipocamve", 0},
                           {"cmovextern", "S"},
                           {"cautorizar", ""},
                           {"cnoautoriz", ""},
                           {"ctiposaldo", account.nconsecdep > 0 ? "P" : "N"},
                           {"nigualadoc", 0},
                           {"cautoanula", "N"}});
        // Type and number tie each detail row to its document. Debit and credit both start from
        // this copy and then add the same columns in the same order.
        const Values bankLine{{"ctipodocum", "DEP"}, {"nnumdocume", document.numeric}};
        Values debit = bankLine;
        debit.insert(debit.end(), {{"ccuentacon", account.ccuentacon},
                                   {"ctipomovim", "DB"},
                                   {"nmontomovi", amount.rounded(2)},
                                   {"cdocurefer", document.number},
                                   {"cdetalleli", "Depósitos de caja # " + document.number},
                                   {"cctabancar", application.cctabancar},
                                   {"ntipocambi", rate}});
        debits.push_back(debit);
        JournalLines entryLines({.reference = document.number});
        // The debit is the sum of the credits added below, which is what makes the entry balance:
        // 350 against 100 and 250.
        entryLines.debit(account.ccuentacon, amount, prefix + document.number).rate = rate;
        for (const qsizetype index : linesOfDocument[place]) {
            // Each line is written twice, as a credit of the bank document and as a credit of the
            // journal entry. The bank's copy keeps the line's own reference.
            const Row& line = lines[index];
            Values credit = bankLine;
            credit.insert(credit.end(), {{"ccuentacon", line.text("ccuentacon")},
                                         {"ctipomovim", "CR"},
                                         {"nmontomovi", line.number("nmontomovi")},
                                         {"cdocurefer", line.text("cdocurefer")},
                                         {"cdetalleli", line.text("cdetalleli")},
                                         {"cctabancar", application.cctabancar.trimmed()},
                                         {"ntipocambi", line.number("ntipocambi")}});
            credits.push_back(credit);
            // In the journal the reference is the document's number, so that the whole entry can
            // be found by it. The text is cut to 120 characters, and a line without an associate
            // gets an empty text in place of null.
            entryLines.add({.account = line.text("ccuentacon"),
                            .side = Side::Credit,
                            .amount = line.number("nmontomovi"),
                            .text = line.text("cdetalleli").left(120),
                            .rate = line.number("ntipocambi"),
                            .reference = document.number,
                            .associate = line["cidasociad"].isNull() ? Value("") : line["cidasociad"]});
        }
        // For document 45 this reads as the family's text followed by "45 en", the bank, ".
        // Cuenta" and the account.
        const QString description = prefix + document.number + " en " + application.bankText.trimmed() + ". Cuenta " +
                                    application.accountText.trimmed();
        entries.push_back({JournalHeader{.key = entry, .date = moment}.described(description), entryLines});
        // Pairs each deposit with the identity of its own document. In a joint application of
        // three deposits the same identity appears three times.
        for (const qint64 deposit : document.deposits)
            applied.push_back({{"niddeposit", deposit}, {"nconseregi", numbers.identities[place]}});
    }
    // New rows, which nothing reads back: they wait, and the deposits' update carries the last of them.
    GatheredWrites writes(session.db, GatheredWrites::Carried::ByTheNextRead);
    explaining(documentFailed(family), [&] {
        session.db.insertAll("baencadocu", headers);
        session.db.insertAll("badetadocu", debits);
    });
    explainingStep(headerFailed(family), [&] {
        // The inner message names the entry's header where the family wants the failure named; the
        // outer step supplies the family's own words otherwise.
        explaining(
            named(family, "Se produjo una inconsistencia al salvar el encabezado del asiento.", headerFailed(family)),
            [&] { writeEntries(session, entries, {.underOlderSuite = true}); });
    });

    // E. The bank documents' credits, and the deposits applied, each with its own document.
    explaining(linesFailed(family), [&] {
        // Deposits without lines leave no credits to insert, and the statement is then left out.
        if (!credits.empty())
            session.db.insertAll("badetadocu", credits);
        // A single statement marks all the deposits, joining them to the listed pairs of deposit
        // and identity. The condition on state N keeps a deposit that was already applied from
        // being tied to a second document.
        const int changed = session.db.run(
            Sql("update " + family.deposits.live + " d set cestadoact = 'B', nconseregi = listed.nconseregi from ") +
            dialect::listedRows(family.deposits.live, applied, "listed") +
            Sql(" where d.niddeposit = listed.niddeposit and d.cestadoact = 'N'"));
        // With three deposits listed and two rows changed, one was no longer in state N. The
        // refusal ends the application before its commit, so no document stays without its
        // deposit.
        refuseIf(changed != std::ssize(applied), linesFailed(family));
    });
}

// A balance that is null counts as 0, so the comparison in applyDeposits has a number on both
// sides.
Decimal bankBalance(Session& session, const BankApplication& application) {
    return explaining({"{error}", Icon::Warning, "Inconsistencia al consultar saldo en bancos."}, [&] {
        return session.db
            .value("select coalesce(nsaldactu, 0) from bactasbanc where cctabancar = :cuenta and ccodibanca = :banco",
                   {{"cuenta", application.cctabancar}, {"banco", application.ccodibanca}})
            .number();
    });
}

// The names in braces and the columns are read from the rows that applicationVoucher fills, so a
// column renamed there must be renamed here. Rows are grouped by deposit, each with its own total,
// under the total of the whole document.
Layout voucherLayout() {
    return {.names = {"faredepos1", "fpredepos1"},
            .title = "Depósito en bancos No. {deposito}",
            .header = {facts({{"Banco", "{cnombbanca}"}, {"Cuenta bancaria", "{cctabancar}"}})},
            .groups = {{.by = {"cnumdeposi"}, .title = "Depósito en tránsito {cnumdeposi}", .total = "Total"}},
            .columns = {column("cdetformpa", "Tipo de documento"), column("cdocumento", "Documento"),
                        column("cnumrecibo", "Referencia"), column("ccuentacon", "Cuenta contable"),
                        amount("nmontomovi", "Monto").total()},
            .total = "Total del depósito"};
}
} // namespace

// The inner join with bactasusua leaves only the accounts assigned to the user who is signed on,
// and only those that take cash deposits. The overload below applies these limits according to the
// family's rules.
Table applicationAccounts(Session& session) {
    return session.db.orSay(readFailed(shopRegisters(), "los bancos"))
        .query(
            "select b.ccodibanca || ' - ' || b.cnombbanca as cnombbanca, b.ccodibanca, "
            "a.cctabancar || ' - ' || a.cbenefbanc as cuenta, a.ccodmoneda, a.cctabancar, a.ccuentacon, a.cmodcondep "
            "from bactasbanc a join bainstbanc b on b.ccodibanca = a.ccodibanca "
            "join bactasusua u on u.cctabancar = a.cctabancar and u.ccodigousu = :usuario "
            "where a.cdepocajas = 'S' order by 1, a.cctabancar",
            {{"usuario", session.vpbc_codusuario}});
}

Table applicationAccounts(Session& session, const RegisterFamily& family) {
    // The family's deposits are all in the local currency: an account in another would take colones as dollars.
    Sql select("select b.ccodibanca || ' - ' || b.cnombbanca as cnombbanca, b.ccodibanca, "
               "a.cctabancar || ' - ' || a.cbenefbanc as cuenta, a.ccodmoneda, a.cctabancar, a.ccuentacon, "
               "a.cmodcondep from bactasbanc a join bainstbanc b on b.ccodibanca = a.ccodibanca "
               "where a.cdepocajas = 'S'");
    // Unless the family accepts every currency, only accounts in the local one are listed.
    if (!family.applicationRules.everyCurrency)
        select += " and a.ccodmoneda = (select max(cmonelocal) from coparametr)";
    // A test with exists, and not a join, keeps one row for each account however many rows of
    // bactasusua match.
    if (family.depositRules.accountsOfUser)
        select += Sql(" and exists (select 1 from bactasusua u where u.cctabancar = a.cctabancar "
                      "and u.ccodigousu = :usuario)",
                      {{"usuario", session.vpbc_codusuario}});
    // The order is added last because the conditions above extend the where clause. It sorts by
    // the texts shown, the bank's first and then the account's.
    return session.db.orSay(readFailed(family, "los bancos")).query(select + " order by 1, 3");
}

// Families that do not use the bank's default get the first account of that bank in the list's
// order, or an empty text when the bank has none there.
QString proposedAccount(Session& session, const RegisterFamily& family, const Table& accounts,
                        const QString& ccodibanca) {
    if (!family.applicationRules.proposesBankDefault) {
        const Table ofBank = accounts.filtered([&](const Row& row) { return row.text("ccodibanca") == ccodibanca; });
        return ofBank.empty() ? QString() : ofBank.front().text("cctabancar");
    }
    return proposedAccount(session, accounts, ccodibanca);
}

QString proposedAccount(Session& session, const Table& accounts, const QString& ccodibanca) {
    const QString preferred =
        session.db.value("select cctabancar from bainstbanc where ccodibanca = :banco", {{"banco", ccodibanca}}).text();
    const Table ofBank = accounts.filtered([&](const Row& row) { return row.text("ccodibanca") == ccodibanca; });
    // The bank's default is proposed only if it is among the accounts listed for that bank. If it
    // is A2 and the list has A1 and A3, the proposal is A1. Proposing A2 would select an account
    // that the user was not offered.
    if (ofBank.find("cctabancar", preferred))
        return preferred;
    return ofBank.empty() ? QString() : ofBank.front().text("cctabancar");
}

// Deposits in state N and of type C, in the account's currency. Those without an account are
// offered too, whether the column is null or empty, so the same one can appear under several
// accounts until it is applied.
Table depositsInTransit(Session& session, const RegisterFamily& family, const QString& cctabancar,
                        const QString& currency) {
    Table deposits =
        session.db.orSay(readFailed(family, "los depósitos"))
            .query(Sql(
                "select distinct d.niddeposit, d.cnumdeposi, c.cnombrecaj, d.cctabancar, d.dfechacrea from " +
                    family.deposits.live + " d join " + family.registers +
                    " c on c.ccodigocaj = d.ccodigocaj "
                    "where d.cestadoact = 'N' and d.ctipodepos = 'C' and d.ccodmoneda = :moneda "
                    "and (d.cctabancar = :cuenta or d.cctabancar is null or d.cctabancar = '') order by d.niddeposit",
                {{"moneda", currency}, {"cuenta", cctabancar}}));
    deposits.compute("entry", [](const Row& row) {
        // The conversion to a number drops the zeros on the left: deposit "0000000045" of register
        // Caja 1 reads "45 Caja 1" and then its creation day in parentheses.
        return QString::number(row.text("cnumdeposi").toLongLong()) + ' ' + row.text("cnombrecaj") + "   (" +
               row.date("dfechacrea").toString("dd/MM/yyyy") + ')';
    });
    return deposits;
}

Table applicationLines(Session& session, const RegisterFamily& family, qint64 niddeposit) {
    // The bank is joined from the left so that a line without one, such as cash, is still listed,
    // with empty texts in place of null.
    Table lines =
        session.db.orSay(readFailed(family, "los documentos bancarios"))
            .query(Sql(
                "select 1 as nseleccion, d.cnumdeposi, l.cdocurefer as cnumrecibo, coalesce(b.cnombbanca, '') as cnombbanca, "
                "f.cdetformpa, l.cdocumento, l.nmontomovi, l.cdetalleli as cdescripci, l.ccodformpa, l.ccuentacon, "
                "coalesce(l.ccodibanca, '') as ccodibanca, '' as cstatusdoc, l.cidasociad, d.niddeposit from " +
                    family.depositLines.live + " l join " + family.deposits.live +
                    " d on d.niddeposit = l.niddeposit join faformapag f on f.ccodformpa = l.ccodformpa "
                    "left join cainstbanc b on b.ccodibanca = l.ccodibanca where l.niddeposit = :id order by l.nlineadepo",
                {{"id", niddeposit}}));
    // Every line of a chosen deposit is applied.
    lines.compute("nseleccion", [](const Row&) { return Value(true); });
    return lines;
}

// Refuses at the first condition that fails, without touching the database, so it can run before
// the transaction is opened.
void checkApplication(const BankApplication& application) {
    refuseIf(application.deposits.empty(), {"Debe seleccionar los depósitos a procesar", Icon::Warning},
             "lstDisponibles");
    // The typed number matters only for a joint application. Individual documents take the numbers
    // of their deposits, so zero is accepted there.
    refuseIf(!application.individual && application.typedNumber <= 0,
             {"Debe incluir un número de depósito válido", Icon::Warning, "Inconsistencia"});
    refuseIf(application.ccodibanca.isEmpty(), {"Debe seleccionar un banco válido", Icon::Warning, "Inconsistencia"});
    refuseIf(application.cctabancar.isEmpty(),
             {"Debe seleccionar una cuenta bancaria válida", Icon::Warning, "Inconsistencia"});
}

QString applyDeposits(Session& session, const RegisterFamily& family, const BankApplication& application) {
    checkApplication(application);
    // Taken once, so that all the documents and entries of the application carry the same moment.
    const QDateTime moment = workMoment(session);
    std::vector<Document> documents;
    if (application.individual) {
        std::vector<Value> ids(application.deposits.begin(), application.deposits.end());
        // One document for each deposit, in the order of their ids. The voucher keeps its zeros
        // for the references, and its integer goes to the document's number.
        for (const Row& deposit : session.db.query(Sql("select niddeposit, cnumdeposi from " + family.deposits.live +
                                                           " where niddeposit in (:ids) order by niddeposit",
                                                       {{"ids", ids}})))
            documents.push_back(
                {deposit.text("cnumdeposi"), deposit.text("cnumdeposi").toLongLong(), {deposit.integer("niddeposit")}});
    } else {
        // One document for all the deposits, under the number the user typed, which has no zeros
        // on the left.
        documents.push_back({QString::number(application.typedNumber), application.typedNumber, application.deposits});
    }

    Transaction transaction(session.db, {.requestsUnderCounters = 8});
    // Inside the transaction but before any write, so a user without the right leaves nothing
    // behind.
    requirePostingRight(session, application.right);
    // The deposits are held from the start: of two workstations applying one deposit, the second finds it applied.
    std::vector<Value> ids(application.deposits.begin(), application.deposits.end());
    // Only deposits still in state N are returned and locked. Of three chosen, one applied
    // meanwhile leaves two, and the sizes differ. An id repeated in the list is refused in the
    // same way, since the query returns its row once. The fixed order by id makes two workstations
    // lock shared deposits in the same sequence, instead of each waiting for the other.
    const Table held =
        session.db.query(dialect::locked(Sql("select niddeposit from " + family.deposits.live +
                                                 " where niddeposit in (:ids) and cestadoact = 'N' order by niddeposit",
                                             {{"ids", ids}})));
    refuseIf(held.size() != std::ssize(application.deposits),
             "Alguno de los depósitos seleccionados ya no está en tránsito. Cargue de nuevo los depósitos.");
    // Both readings of the balance fall inside the transaction, one on each side of the writing.
    // They cost two more queries, made only for the installations of the quirk.
    const bool checkBalance = session.fnc_eselcliente(checkedBankBalance);
    const Decimal before = checkBalance ? bankBalance(session, application) : Decimal();
    writeDocuments(session, family, application, documents, moment);
    // Only a change is looked for, not its amount, so deposits that add up to zero are refused
    // too. It has to precede the commit, which would otherwise make the writes permanent.
    refuseIf(checkBalance && bankBalance(session, application) == before,
             "El saldo en bancos no fue afectado.\nFavor contactar a Dornel Innovación.");
    transaction.commit();
    // Individual applications return the number of the last document: for 0045, 0046 and 0047 it
    // is 0047. There is at least one, since an empty choice of deposits was refused at the start.
    return documents.back().number;
}

// The rows are the same for every family, and only the name of the layout that prints them
// changes.
Report applicationVoucher(const RegisterFamily& family, const BankApplication& application, const Table& lines,
                          const QString& documentNumber) {
    Report voucher = applicationVoucher(application, lines, documentNumber);
    voucher.layout = family.applicationRules.voucherLayout;
    return voucher;
}

Report applicationVoucher(const BankApplication& application, const Table& lines, const QString& documentNumber) {
    // The values below are added by position, so their order must follow this list of columns.
    Table rows({"nseleccion", "cnumdeposi", "cnumrecibo", "cnombbanca", "cdetformpa", "cdocumento", "nmontomovi",
                "cdescripci", "ccodformpa", "ccuentacon", "ccodibanca", "cstatusdoc", "cidasociad", "cctabancar",
                "deposito"});
    for (const Row& line : lines) {
        // The bank, the account and the document's number are repeated in each row, because the
        // layout's title and header take them from the rows. The bank is the one that receives the
        // deposit, in place of the line's own bank name.
        rows.add({1, line.text("cnumdeposi"), line.text("cnumrecibo"), application.bankText, line.text("cdetformpa"),
                  line.text("cdocumento"), line.number("nmontomovi"), line.text("cdescripci"), line.text("ccodformpa"),
                  line.text("ccuentacon"), line.text("ccodibanca"), "", line["cidasociad"], application.cctabancar,
                  documentNumber});
    }
    return {.layout = "faredepos1", .rows = rows};
}

std::vector<Layout> bankApplicationLayouts() {
    return {voucherLayout()};
}

} // namespace nivar
