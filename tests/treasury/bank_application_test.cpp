/*
 * Takes deposits from transit to the bank and checks what applyDeposits() leaves in the bank
 * documents, the accounting entries, the account's balance and the deposits themselves. A joint
 * application writes one document under the typed number for the whole selection; an individual
 * one writes a document per deposit under the deposit's own number. The helpers sell, put the
 * payments into deposits and build an application, and have to be called in that order. Further
 * tests count requests, provoke refusals and failures, and let workstations compete.
 */
#include "treasury/bank_application.h"
#include "treasury/deposits.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

// The tests change single fields of what application() returns, so its values are the valid case
// from which they depart.
class BankApplication_ : public TreasuryScenario {
protected:
    /// Deposits the cash, and then the cheque, as two deposits in transit.
    std::vector<qint64> depositTheDay() {
        sellTheDay();
        std::vector<qint64> deposits;
        // Forms 01 and 02 are the day's cash of 10000 and its cheque of 5000. The deposits are
        // numbered 44 and 45, as the vector's size is read before the new one is added.
        for (const QString form : {"01", "02"}) {
            Deposit entered{.ccodigocaj = "0001",
                            .cnombrecaj = "Caja principal",
                            .cnumdeposi = QString::number(44 + deposits.size()),
                            .ccodmoneda = "001",
                            .ctipodepos = cashAndCheques};
            // The offer is read again for each deposit, and the filter leaves the one payment
            // form, so row 0 is the document wanted.
            entered.documents =
                offeredDocuments(session, shop, {}, "0001", cashAndCheques, "001").filtered([&](const Row& row) {
                    return row.text("ccodformpa") == form;
                });
            entered.documents.set(0, "seleccion", true);
            deposits.push_back(saveDeposit(session, shop, {}, entered));
        }
        return deposits;
    }
    /// Sells `count` cheques more at register 0001, as the posting leaves them: cheque n for 100 + n.
    void sellCheques(int count) {
        const Bindings many{{"count", count}};
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, cnombrecli, "
              "ccodmoneda, dfechacrea, nmontotota, ccodigousu) select 9100 + n, lpad(cast(200 + n as varchar), 15, "
              "'0'), '0001', '0001', 'N', 'Contado', '001', timestamp '2026-12-28 14:00', 100 + n, 'ADMIN' "
              "from generate_series(1, :count) n",
              many);
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, "
              "npreciouni, npreciotot) select nconsdocum, cnumdocume, ccodigocaj, ccodbodega, '000000000000001', 1, "
              "nmontotota, nmontotota from fadocument where nconsdocum > 9100");
        given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
              "ccodibanca, ccodtarjet, ccodigolin, nmontoreci, nmontoapli, cestadoact) select nconsdocum, cnumdocume, "
              "'0001', '001', '02', 'CH' || nconsdocum, '0001', '', '', nmontotota, nmontotota, 'N' "
              "from fadocument where nconsdocum > 9100");
        // The drawer's balance of documents has to grow by the same total as the cheques, or the
        // books would not balance. For 100 cheques that is 100 x 100 + 5050 = 15050.
        given("update fasaldocaj set nsaldodocu = nsaldodocu + (select sum(nmontotota) from fadocument "
              "where nconsdocum > 9100) where ccodigocaj = '0001' and ccodmoneda = '001'");
    }
    /// Puts those cheques, `each` to a deposit and in their order, into `count` deposits in transit.
    std::vector<qint64> depositCheques(int count, int each) {
        std::vector<qint64> deposits;
        for (int made = 0; made < count; ++made) {
            Deposit entered{.ccodigocaj = "0001",
                            .cnombrecaj = "Caja principal",
                            .cnumdeposi = QString::number(100 + value("select count(*) from faencadepo").integer()),
                            .ccodmoneda = "001",
                            .ctipodepos = cashAndCheques};
            entered.documents =
                offeredDocuments(session, shop, {}, "0001", cashAndCheques, "001").filtered([&](const Row& row) {
                    // Leaves out the cash and the cheque of sellTheDay(), whose numbers lack this
                    // prefix.
                    return row.text("cdocumento").startsWith("CH");
                });
            // Cheques already deposited are no longer offered, so the first rows are the next
            // batch each time. At least `each` cheques must be left.
            for (int row = 0; row < each; ++row)
                entered.documents.set(row, "seleccion", true);
            deposits.push_back(saveDeposit(session, shop, {}, entered));
        }
        return deposits;
    }
    // A joint application unless the test sets `individual`. The 300 characters of observations
    // are more than one description column holds.
    BankApplication application(std::vector<qint64> deposits) {
        return {.ccodibanca = "0001",
                .bankText = "0001 - Banco del Valle",
                .cctabancar = "100-01-000123-4",
                .accountText = "100-01-000123-4 - Valle Azul, colones",
                .typedNumber = 45,
                .observations = QString(300, 'x'),
                .deposits = std::move(deposits)};
    }
};

TEST_F(BankApplication_, AJointApplicationWritesOneDocumentAndOneEntry) {
    const std::vector<qint64> deposits = depositTheDay();
    EXPECT_EQ(depositsInTransit(session, shop, "100-01-000123-4", "001").size(), 2);
    EXPECT_TRUE(depositsInTransit(session, shop, "100-02-000567-8", "002").empty());
    // Puts the counter behind the entries on file. The posting must skip to 10, past the existing
    // 9, and leave the counter at 11, the next number to use.
    given("update cotipasien set nconsecuti = 7 where ctipasient = 'DEP'");
    given("insert into coasientos (ctipasient, cnumasient) values ('DEP', '0000000009')");
    EXPECT_EQ(applyDeposits(session, shop, application(deposits)), "45");
    // From the entry's counter to the commit.
    EXPECT_LE(db.requestsUnderCounters(), 12);
    // The observations are split over two columns, 250 + 50, with nothing lost.
    EXPECT_THAT(rows("select nnumdocume, nmontomovi, cnumasient, length(cdescripc1), length(cdescripc2) "
                     "from baencadocu"),
                ElementsAre("45|15000|0000000010|250|50"));
    // One debit for the whole amount and a credit for each document deposited, so the lines
    // balance at 15000.
    EXPECT_THAT(rows("select ctipomovim, nmontomovi from badetadocu order by ctipomovim desc, nmontomovi desc"),
                ElementsAre("DB|15000", "CR|10000", "CR|5000"));
    EXPECT_EQ(value("select count(*) from codesgnoapli where cnumasient = '0000000010'"), 3);
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'DEP'"), 11);
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 15000);
    // The join follows the link from each deposit to its bank document; a deposit in another state
    // would add a second row.
    EXPECT_THAT(rows("select distinct d.cestadoact from faencadepo d join baencadocu b on b.nconseregi = d.nconseregi"),
                ElementsAre("B"));
    // Applied once: the second time the deposits are no longer in transit.
    EXPECT_THAT(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
                Mentions("ya no está en tránsito"));
    expectBooksBalance(db);
}

TEST_F(BankApplication_, AnIndividualApplicationTakesEachDepositWhole) {
    const std::vector<qint64> deposits = depositTheDay();
    BankApplication individual = application(deposits);
    individual.individual = true;
    // Zero is allowed here, because an individual application takes its numbers from the deposits.
    individual.typedNumber = 0;
    // The result is the number of the last deposit, padded to ten digits, whereas a joint
    // application returns the number as typed.
    EXPECT_EQ(applyDeposits(session, shop, individual), "0000000045");
    EXPECT_THAT(rows("select nnumdocume, nmontomovi from baencadocu order by 1"), ElementsAre("44|10000", "45|5000"));
    EXPECT_THAT(rows("select cdocurefer from badetadocu where ctipomovim = 'DB' order by 1"),
                ElementsAre("0000000044", "0000000045"));
    EXPECT_EQ(value("select count(distinct nconseregi) from faencadepo"), 2);
}

TEST_F(BankApplication_, DepositsAppliedIndividuallyTakeAsManyRequestsWhetherTwoOrTwenty) {
    sellTheDay();
    // Enough for both rounds: 2 x 5 + 20 x 5 = 110.
    sellCheques(110);
    std::map<int, qint64> requests;
    for (const int count : {2, 20}) {
        BankApplication individual = application(depositCheques(count, 5));
        individual.individual = true;
        individual.typedNumber = 0;
        applyDeposits(session, shop, individual);
        // Read right after the posting, before the next round replaces the figure.
        requests[count] = db.requestsUnderCounters();
    }
    // Equal counts mean the rows are written in sets. A statement per deposit would make twenty
    // cost more and hold the counters longer.
    EXPECT_EQ(requests[2], requests[20]);
    // Each deposit has its own document of its five cheques, its own entry and its own number.
    EXPECT_EQ(value("select count(*) from baencadocu"), 22);
    // These queries list just the offenders, so an empty result is the pass. A document has one
    // debit and five credits, six lines that cancel out. The count of 22 above rules out passing
    // for lack of rows.
    EXPECT_THAT(rows("select nnumdocume, count(*), sum(case ctipomovim when 'DB' then nmontomovi else -nmontomovi end) "
                     "from badetadocu group by nnumdocume having count(*) <> 6 or sum(case ctipomovim when 'DB' "
                     "then nmontomovi else -nmontomovi end) <> 0"),
                IsEmpty());
    EXPECT_THAT(rows("select b.nnumdocume from faencadepo d join baencadocu b on b.nconseregi = d.nconseregi "
                     "where b.nnumdocume <> cast(d.cnumdeposi as numeric) or b.nmontomovi <> (select sum(nmontomovi) "
                     "from fadetadepo l where l.niddeposit = d.niddeposit) or d.cestadoact <> 'B'"),
                IsEmpty());
    EXPECT_EQ(value("select count(distinct nconseregi) from faencadepo"), 22);
    EXPECT_THAT(rows("select b.cnumasient from baencadocu b join codesgnoapli l on l.ctipasient = b.ctipasient "
                     "and l.cnumasient = b.cnumasient and l.cdocurefer = lpad(cast(b.nnumdocume as varchar), 10, '0') "
                     "group by b.cnumasient having count(*) <> 6"),
                IsEmpty());
    EXPECT_EQ(value("select count(distinct cnumasient) from coasientos where ctipasient = 'DEP'"), 22);
    // 22 distinct numbers with a span of 21 can have no gap, so the block of entry numbers was
    // used up whole.
    EXPECT_EQ(value("select max(cast(cnumasient as integer)) - min(cast(cnumasient as integer)) from coasientos "
                    "where ctipasient = 'DEP'"),
              21);
    // Compared with the documents' own sum, so the balance must have moved by exactly what was
    // posted over both rounds.
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"),
              value("select sum(nmontomovi) from baencadocu"));
    expectBooksBalance(db);
}

// A deposit of a hundred cheques goes into transit and to the bank, each posting within its limit.
TEST_F(BankApplication_, ADepositOfAHundredChequesGoesToTheBankWhole) {
    sellTheDay();
    sellCheques(100);
    const std::vector<qint64> deposits = depositCheques(1, 100);
    EXPECT_EQ(value("select count(*) from fadetadepo"), 100);
    BankApplication joint = application(deposits);
    applyDeposits(session, shop, joint);
    // Cheques of 101 to 200 add up to 15050.
    EXPECT_THAT(rows("select nnumdocume, nmontomovi from baencadocu"), ElementsAre("45|15050"));
    // A hundred credits and the one debit, in the bank document here and again in the entry below.
    EXPECT_EQ(value("select count(*) from badetadocu"), 101);
    EXPECT_EQ(value("select count(*) from codesgnoapli l join baencadocu b on b.ctipasient = l.ctipasient "
                    "and b.cnumasient = l.cnumasient"),
              101);
    expectBooksBalance(db);
}

TEST_F(BankApplication_, ARefusalOrAFailureChangesNothing) {
    const std::vector<qint64> deposits = depositTheDay();
    // Occupies number 45, the one application() types, for the same account and document type.
    given("insert into baencadocu (cctabancar, ctipodocum, nnumdocume) values ('100-01-000123-4', 'DEP', 45)");
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
              "No se puede aplicar el depósito ya que existe un documento con el consecutivo 45");
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 0);
    // Two deposits of one voucher number, applied individually, would write the number twice.
    given("update faencadepo set cnumdeposi = '0000000044'");
    // Number 45 is still taken, yet the message names 44: an individual application looks at the
    // deposits' numbers and ignores the typed one. Since 44 isn't on file, the clash is between
    // the two deposits themselves.
    BankApplication individual = application(deposits);
    individual.individual = true;
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, individual); }),
              "No se puede aplicar el depósito ya que existe un documento con el consecutivo 0000000044");
    EXPECT_EQ(value("select count(*) from baencadocu where nnumdocume = 44"), 0);
    BankApplication other = application(deposits);
    // A free number, so that the failures come from the sweep and not from the document above. The
    // deposits' equal numbers don't matter in a joint application.
    other.typedNumber = 46;
    sweepFailures([&] { applyDeposits(session, shop, other); });
    const struct {
        std::function<void(BankApplication&)> change;
        const char* refusal;
    } cases[] = {
        {[](BankApplication& a) { a.deposits.clear(); }, "Debe seleccionar los depósitos a procesar"},
        {[](BankApplication& a) { a.typedNumber = 0; }, "Debe incluir un número de depósito válido"},
        {[](BankApplication& a) { a.ccodibanca.clear(); }, "Debe seleccionar un banco válido"},
        {[](BankApplication& a) { a.cctabancar.clear(); }, "Debe seleccionar una cuenta bancaria válida"},
    };
    // checkApplication() gets nothing but the application, so these refusals depend on its fields
    // and not on the state of the deposits. Each case spoils one field of a valid application,
    // which ties the message to that field.
    for (const auto& [change, refusal] : cases) {
        BankApplication refused = application(deposits);
        change(refused);
        EXPECT_EQ(refusalOf([&] { checkApplication(refused); }), refusal);
    }
}

TEST_F(BankApplication_, OneInstallationMakesSureThatTheBankBalanceMoved) {
    const std::vector<qint64> deposits = depositTheDay();
    withQuirk("checkedBankBalance");
    // Lines of zero make the application add nothing to the account, which is the situation this
    // installation refuses.
    given("update fadetadepo set nmontomovi = 0");
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
              "El saldo en bancos no fue afectado.\nFavor contactar a Dornel Innovación.");
    // The check comes after the writing has begun or before it, but either way no document may
    // remain.
    EXPECT_EQ(value("select count(*) from baencadocu"), 0);
    // A balance that moves passes, with the entry's counter behind the entries of its type too.
    given("update fadetadepo set nmontomovi = 100");
    given("insert into coasientos (ctipasient, cnumasient) values ('DEP', '0000000009')");
    applyDeposits(session, shop, application(deposits));
    // An exact figure, so that an extra request made under the counters shows up here, with both
    // the balance check and the skipped entry numbers in play.
    EXPECT_EQ(db.requestsUnderCounters(), 8);
    // Two deposits of one line each: 2 x 100.
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 200);
    EXPECT_EQ(value("select cnumasient from baencadocu"), "0000000010");
}

TEST_F(BankApplication_, TwoWorkstationsApplyADepositOnce) {
    const std::vector<qint64> deposits = depositTheDay();
    // The refusals are left uncaught in the lambda; race() returns how many workstations got
    // through.
    const int applied = race(3, [&](Workstation& at, int number) {
        BankApplication mine = application(deposits);
        // Different numbers, so the losers can't be stopped by a duplicate document. What must
        // stop them is that the deposits have left transit.
        mine.typedNumber = 60 + number;
        applyDeposits(at.session, shopRegisters(), mine);
    });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(value("select count(*) from baencadocu"), 1);
    // Moved once by 15000; three applications would have made it 45000.
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 15000);
}

TEST_F(BankApplication_, AForeignAccountWithoutARateRefuses) {
    const std::vector<qint64> deposits = depositTheDay();
    // Deposits and account are both in currency 002, so the missing rate is what remains to refuse
    // the posting.
    given("update faencadepo set ccodmoneda = '002'");
    given("delete from cotipocambio where ccodmoneda = '002'");
    BankApplication dollars = application(deposits);
    dollars.cctabancar = "100-02-000567-8";
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, dollars); }),
              "Inconsistencia actualizando depósito en bancos");
    // The refusal leaves no bank document behind.
    EXPECT_EQ(value("select count(*) from baencadocu"), 0);
}

} // namespace
} // namespace nivar
