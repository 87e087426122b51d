/*
 * Checks journal entries from the lines in memory to the stored rows: converting and summarising
 * lines, writing an entry, reading it back, balancing it and looking up its accounts. JournalLines
 * is filled first, a number is then taken for the key, and writeEntry stores header and lines
 * unless the policy or the session's accounting interface says otherwise. The fixture's written()
 * joins those steps, so most tests differ in amounts, policy and the interface set on the session.
 * Request counts on the connection show how much a lookup costs the database.
 */
#include "ledger/chart_of_accounts.h"
#include "ledger/exchange_difference.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

// Flattens each line to side, account, amount and rate, as in "DB A 7 500.13", so a whole entry
// can be compared as text, order included.
QStringList listed(const JournalLines& lines) {
    QStringList texts;
    for (const JournalLine& line : lines)
        texts += QStringList{sideCode(line.side), line.account, line.amount.toString(), line.rate.toString()}.join(' ');
    return texts;
}

// Makes the smallest entry, one debit and one credit. Unequal amounts give a chosen imbalance:
// entryOf(10, 9) is out by -1, as credits less debits.
JournalLines entryOf(Decimal debit, Decimal credit) {
    JournalLines lines({.reference = "57", .associate = "A1"});
    lines.debit("CASH", debit, "Efectivo");
    lines.credit("SALES", credit);
    return lines;
}

TEST(JournalLines, ConvertAtARoundedRateAndSummariseWithoutNetting) {
    JournalLines lines;
    lines.credit("B", 5);
    lines.debit("B", 1);
    lines.debit("C", 0);
    lines.debit("A", 7);
    // Amount and rate are each rounded to two decimals before multiplying: 10.01 x 500.13 =
    // 5006.3013, stored as 5006.30. Multiplying the unrounded figures would give 5003.75.
    lines.debit("B", 10.005_d).convertAt(500.125_d);
    EXPECT_EQ(lines.back().amount, 5006.30_d);
    // Debits come before credits, by account within each side. The debits of B add up to 5006.30 +
    // 1 = 5007.30 while its credit of 5 stays apart, and C, with zero, is left out. The summary
    // shows the converted line's rate on all three lines, though the other amounts were not
    // multiplied by it.
    EXPECT_THAT(listed(lines.summarised()), ElementsAre("DB A 7 500.13", "DB B 5007.3 500.13", "CR B 5 500.13"));
}

class Journal : public Scenario {
protected:
    // Takes the next FAC number and writes the entry under it. An empty key means that writeEntry
    // declined without throwing; a refusal leaves as an exception instead. The description is 300
    // characters long, so each write also passes a long text.
    EntryKey written(const JournalLines& lines, const JournalPolicy& policy = {}, const QString& marked = "S") {
        const EntryKey key = takeEntryNumberOr(db, "FAC", {});
        const JournalHeader header{.key = key, .description = QString(300, 'x'), .cmarcadoas = marked};
        return writeEntry(session, header, lines, policy) ? key : EntryKey{};
    }

    ExchangeRates rates{session};
};

TEST_F(Journal, AnEntryIsWrittenAndCanBeMirroredFromWhereverItIs) {
    const EntryKey key = written(entryOf(10, 10));
    EXPECT_THAT(
        rows("select cnumasient, cstatusasi, cmarcadoas, casieforan, cautomodif, cusuariosi, dfechaapli is null "
             "and dfechamodi = dfechaasie from coasientos"),
        ElementsAre("0000000001|N|S|S|N|ADMIN|" + Value(true).text()));
    EXPECT_THAT(rows("select cdocurefer, cidasociad, cdetalleli from codesgnoapli where ctipomovim = 'DB'"),
                ElementsAre("57|A1|Efectivo"));
    expectBooksBalance(db);

    // Moves the lines to the history table in one statement, so that reading the same key must now
    // find them there.
    given("with moved as (delete from codesgnoapli returning *) insert into codesghist select * from moved");
    given("update coasientos set cstatusasi = 'H'");
    // Reversing swaps the sides and keeps the order of the lines: the debit to CASH comes back as
    // a credit, still first.
    EXPECT_THAT(listed(readEntryLines(db, key).reversed()), ElementsAre("CR CASH 10 1", "DB SALES 10 1"));
}

TEST_F(Journal, AnEntryTooLongForOneRequestIsWrittenWhole) {
    JournalLines lines({.reference = "57"});
    for (int line = 0; line < 75; ++line) {
        lines.debit("CASH", 1, "Efectivo");
        lines.credit("SALES", 1);
    }
    const EntryKey key = written(lines);
    EXPECT_THAT(rows("select count(*) from coasientos"), ElementsAre("1"));
    // 75 rounds of a debit and a credit make 150 lines, all under the single header counted above.
    EXPECT_EQ(readEntryLines(db, key).size(), 150);
    // Transfers and counts leave their entries unmarked.
    const EntryKey unmarked = written(entryOf(5, 5), {}, "N");
    EXPECT_EQ(value("select cmarcadoas from coasientos where cnumasient = '" + unmarked.cnumasient + "'"), "N");
    expectBooksBalance(db);
}

TEST_F(Journal, AnUnbalancedEntryIsRefusedUnlessThePostingSaysWhyAndTheOlderSuiteIsTheCallersChoice) {
    EXPECT_EQ(refusalOf([&] { written(entryOf(10, 9)); }),
              "El asiento contable FAC 0000000001 está descuadrado: los créditos menos los débitos suman -1.00.");
    // A difference of 0.004 is less than a cent and does not count as an imbalance.
    EXPECT_FALSE(written(entryOf(10, 10.004_d)).isEmpty());
    EXPECT_EQ(refusalOf([&] { written(entryOf(10, 9), {.unbalanced = "Descuadrado"}); }), "Descuadrado");
    // Of the four attempts so far one was accepted, so the refused ones left no header behind.
    EXPECT_EQ(value("select count(*) from coasientos"), 1);
    session.interfase = "PM30";
    // Under PM30 the entry is skipped quietly: an empty key, no exception and no new row. The
    // caller has to ask for it with underOlderSuite, as the last write here does.
    EXPECT_TRUE(written(entryOf(10, 10)).isEmpty());
    EXPECT_EQ(value("select count(*) from coasientos"), 1);
    const EntryKey unbalanced =
        written(entryOf(10, 9), {.mayNotBalanceBecause = "the test breaks the rule", .underOlderSuite = true});
    EXPECT_EQ(writtenImbalance(db, unbalanced), -1);
    EXPECT_TRUE(brokenBooksRules(db).contains(BooksRule::Entries));
}

TEST_F(Journal, AForeignEntryIsBalancedOnTheExchangeAccounts) {
    const EntryKey key = written(entryOf(998.75_d, 1000), {.mayNotBalanceBecause = "prgasiecamb balances it"});
    // Credits exceed debits by 1000 - 998.75 = 1.25. Currency 001 adds nothing; 002 adds a debit
    // of 1.25, and the repeated call finds the entry balanced and adds no second line.
    prgasiecamb(session, rates, "001", key, "57");
    EXPECT_EQ(readEntryLines(db, key).size(), 2);
    prgasiecamb(session, rates, "002", key, "57");
    prgasiecamb(session, rates, "002", key, "57");
    EXPECT_THAT(listed(readEntryLines(db, key)).mid(2), ElementsAre("DB 6-01-01-002 1.25 1"));

    JournalLines gain = entryOf(12, 10);
    // Here debits exceed credits by 12 - 10 = 2, so the difference goes to the credit side, on
    // another account.
    addExchangeDifference(session, rates, "002", gain, "57");
    EXPECT_EQ(listed(gain).last(), "CR 4-02-01-002 2 1");

    given("update cocatalogo set cauxiliarc = 'N'");
    // The accounts no longer take postings, yet this call passes because the entry is already
    // balanced. The extra debit of 1 makes an account necessary, and then the lack of one is
    // refused.
    addExchangeDifference(session, rates, "002", gain, "57");
    gain.debit("CASH", 1);
    EXPECT_THAT(refusalOf([&] { addExchangeDifference(session, rates, "002", gain, "57"); }),
                Mentions("cuenta contable para el diferencial cambiario"));
}

TEST_F(Journal, AccountsAreCheckedInTheChartOfTheInterface) {
    ChartOfAccounts chart(session);
    const qint64 start = db.requests();
    chart.load({"1-01-01-001", "1-00-00-000", "OLD"});
    EXPECT_EQ(chart.busca_cuenta("1-01-01-001"), "Caja colones");
    EXPECT_TRUE(chart.exists("1-00-00-000"));
    // The account exists but yields no name, unlike the one above, so existence and fitness for
    // posting are separate questions.
    EXPECT_EQ(chart.busca_cuenta("1-00-00-000"), "");
    EXPECT_FALSE(chart.exists("OLD"));
    // One load answers all the lookups above, including the one for the account that was not
    // found.
    EXPECT_EQ(db.requests() - start, 1);

    given("insert into pm30.ezco0101 (cuenta, descrip, nivelmov) values ('OLD', 'Antigua', 'S')");
    session.interfase = "PM30";
    EXPECT_EQ(ChartOfAccounts(session).busca_cuenta("OLD"), "Antigua");
    // The storekeeper's postings compare no account with the older suite's chart.
    ChartOfAccounts anyAccount(session, ChartOfAccounts::OlderSuite::TakesAnyAccount);
    const qint64 before = db.requests();
    EXPECT_EQ(anyAccount.busca_cuenta("NOT-THERE"), "A");
    EXPECT_TRUE(anyAccount.takesPostings(""));
    EXPECT_EQ(db.requests(), before);
    session.interfase = "RT80";
    // The same object changes its answer with the session, so the interface is consulted at each
    // call, and the leave to take any account does not extend to RT80.
    EXPECT_EQ(anyAccount.busca_cuenta("NOT-THERE"), "");
}

} // namespace
} // namespace nivar
