/*
 * Checks the BUMEG and BUMEG2 vouchers, which price the sale's lines again and group them by the
 * product's cafeteria flag. BUMEG leaves the quota log facuotaext alone, while BUMEG2 logs the
 * document through usp_ins_ingresarbitacoracuotasraziz before it prints, once per document. A
 * fafadodesc row for the document switches BUMEG2 from cost to sale prices. The fixtures stack,
 * each SetUp running its base first and then changing the rows that base stored, so their order
 * matters.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The commissary's vouchers over the cash sale, its lines priced again from the products as they are now: a
/// commissary product, two cafeteria products (one with a long name) and one whose product is gone.
class CommissaryVoucher : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // One day after the sale's 28/12, so a routine that took today's date for the document's
        // would show 29/12 in the log.
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 29), QTime(10, 0));
        namedCashier();
        given("insert into asmaestras (cidasociad, ccarneaso, cnombrecom) values ('1-1111-1111', 'C-0042', 'Ana')");
        given("insert into inproducto (cnumproduc, cnomproduc, ccafeteria, nimpuestos, npreciorea) values"
              " ('CV-ARROZ', 'Arroz', 'N', 13, 0), ('CV-FRIJOL', 'Frijoles', 'S', 13, 0),"
              " ('CV-PAN', 'Pan', 'S', 0, 0)");
        given("update fadetadocu set cnumproduc = case norden when 1 then 'CV-ARROZ' when 2 then 'CV-FRIJOL'"
              " else 'CV-PAN' end, nmontocost = 400 where nconsdocum = 9001");
        given("update fadetadocu set cdescprodu = 'Empanadas de queso y frijol tiernas de la casa', npreciouni = 9.99,"
              " ncantidad = 3 where nconsdocum = 9001 and norden = 2");
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, norden, cnumproduc, cdescprodu,"
              " ncantidad, npreciouni, npreciotot) values (9001, '000000000000123', '0002', 4, 'GONE', 'Retirado',"
              " 1, 100, 100)");
    }

    /// The job with the server's time of day spelled <hora>.
    QByteArray timeless(const QByteArray& job) {
        // Latin-1 maps each byte to one character and back, so control bytes in the job survive
        // the round trip unchanged.
        QString text = QString::fromLatin1(job);
        text.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d [AP]M"), "<hora>");
        return text.toLatin1();
    }

    QStringList quotaLog() {
        return rows("select cnumdocume, ccodigocaj, ccarneaso, cnombre, dfechadoc, ncuotacaf, ncuotacom, cnumasient,"
                    " cyaimprime from facuotaext order by 1, 2");
    }
};

TEST_F(CommissaryVoucher, BumegGroupsTheLinesCafeteriaFirstAndCutsTheirDecimals) {
    EXPECT_TRUE(runReceipt(session, "BUMEG", callFor(cashSale)));
    // 9.99 at 13 % is 11.2887, printed 11.28; three of them 33.84.
    EXPECT_TRUE(printsAsExpected(timeless(printed()), "bumeg_cash"));
    EXPECT_THAT(quotaLog(), IsEmpty());
}

TEST_F(CommissaryVoucher, ThePageLengthCountsSomeBlocksAsAFixedNumber) {
    // A printer without a cutter is sent the count first: the heading 12, the groups 9, the rule 1, the totals 3
    // for their five lines and the paper end 7.
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "BUMEG", callFor(cashSale)));
    EXPECT_EQ(pageLength(printed()), 32);
}

// The forms 99 and 01 go in with 99 first and still print CONTADO, so the smallest code decides
// and not the order of entry. A sale without payments takes the same OTRA as form 03.
TEST_F(CommissaryVoucher, BumegNamesTheTotalAfterTheLowestPaymentForm) {
    const struct {
        QStringList forms;
        QString line;
    } cases[] = {
        {{"99"}, "      Total CREDITO             3,955.00|"},
        {{"99", "01"}, "      Total CONTADO             3,955.00|"},
        {{"03"}, "       Total OTRA               3,955.00|"},
        {{}, "       Total OTRA               3,955.00|"},
    };
    for (const auto& each : cases) {
        // Clears the previous case's payments; a leftover 01 would stay the lowest form and turn
        // the 03 case into CONTADO.
        given("delete from fapagodocu where nconsdocum = 9001");
        for (const QString& form : each.forms)
            given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodformpa, nmontoreci, nmontoapli)"
                  " values (9001, '000000000000123', '0002', :form, 1000, 1000)",
                  {{"form", form}});
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "BUMEG", callFor(cashSale)));
        EXPECT_THAT(spelled(printed()), Mentions("\n" + each.line + "\n")) << each.forms.join(",").toStdString();
    }
}

TEST_F(CommissaryVoucher, ANameOverFortyColumnsIsPrintedInPieces) {
    // "Nombre: " and 32 characters make 40; one more is split.
    given("update fadocument set cnombrecli = 'Ana Lucía Mora Jiménez de Vargas' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "BUMEG", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nNombre: Ana Lucía Mora Jiménez de Vargas|\n"));
    output.jobs.clear();
    given("update fadocument set cnombrecli = 'Ana Lucía Mora Jiménez de Vargass' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "BUMEG", callFor(cashSale)));
    // The first piece is spread to forty columns: its six words hold 28 characters, so 12 spaces
    // fill five gaps, two in each and one more in the first two. The last piece is left as it is.
    EXPECT_THAT(spelled(printed()), Mentions("|\nNombre:   Ana   Lucía  Mora  Jiménez  de|\nVargass|\n"));
}

/// The second voucher's sale: 2 at 100.00 with a cost of 80.00 and 13 % of tax in the cafeteria, and one commissary
/// line; paid in cash, 5,000.00 against 4,350.00, and by cheque.
class QuotaVoucher : public CommissaryVoucher {
protected:
    void SetUp() override {
        CommissaryVoucher::SetUp();
        given("delete from fadetadocu where nconsdocum = 9001 and norden in (3, 4)");
        given("update fadetadocu set cdescprodu = 'Almuerzo', npreciouni = 100, nmontocost = 80, ncantidad = 2,"
              " npreciotot = 226 where nconsdocum = 9001 and norden = 2");
        // CV-ARROZ keeps its npreciorea of 0, the case in which price mode falls back on the
        // line's own cost.
        given("update inproducto set npreciorea = 80 where cnumproduc = 'CV-FRIJOL'");
        given("update fadocument set nmontoneto = 1200, nmontodesc = 50, nmontoimpu = 156, nmontotota = 4350"
              " where nconsdocum = 9001");
        given("delete from fapagodocu where nconsdocum = 9001");
        given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodformpa, nmontoreci, nmontoapli) values"
              " (9001, '000000000000123', '0002', '01', 5000, 4350), (9001, '000000000000123', '0002', '02', 0, 0)");
    }
};

TEST_F(QuotaVoucher, CostModePricesAtCostWithTaxAndLogsTheQuotasOnce) {
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    // 80.00 and 13 % is 90.40, two of them 180.80; the quota is 2 × (100.00 − 80.00).
    EXPECT_TRUE(printsAsExpected(timeless(printed()), "bumeg2_cost"));
    // The commissary's 200 is 2 × (500.00 − 400.00), without tax. The logged name keeps the
    // voucher's label "Nombre: ", and the date is the sale's.
    EXPECT_THAT(quotaLog(), ElementsAre("000000000000123|0002|C-0042|Nombre: Ana p Mora|28/12/2026|40|200|123|S"));
    // The payment lines count whether they print or not, and each group's close counts 2.
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    EXPECT_EQ(pageLength(printed()), 38);
}

TEST_F(QuotaVoucher, PriceModeMeasuresTheQuotaAgainstTheReplacementCost) {
    given("insert into fafadodesc (cnumdocume, ccodigocaj) values ('000000000000123', '0002')");
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n  2   Almuerzo         100.00     200.00|\n"));
    EXPECT_THAT(text, Mentions("|\nSubtotal                        1,200.00|\n"));
    // 226.00 − (160.00 + 20.80); the commissary's line has no replacement cost and is measured against its own
    // cost, 1,130.00 − (800.00 + 104.00).
    EXPECT_THAT(quotaLog(), ElementsAre("000000000000123|0002|C-0042|Nombre: Ana p Mora|28/12/2026|45.2|226|123|S"));
}

TEST_F(QuotaVoucher, ALoggedDocumentPrintsAgainWithoutCallingTheLog) {
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    const QByteArray first = timeless(printed());
    // Were the log called again, the call would fail and nothing would print.
    given("drop function usp_ins_ingresarbitacoracuotasraziz");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    EXPECT_EQ(timeless(printed()), first);
    // Nor from another register: the log is the document's register's.
    given("update faparacaja set cconsforma = '0002' where ccodigocaj = '0001'");
    ReceiptCall elsewhere = reprintOf(cashSale);
    elsewhere.plcc_ccodigocaj = "0001";
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "BUMEG2", elsewhere));
    EXPECT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(quotaLog().size(), 1);
}

TEST_F(QuotaVoucher, TwoWorkstationsPrintingOneDocumentLogItOnce) {
    const int printedAt = race(2, [&](Workstation& at, int) {
        // Each workstation has its own session, so the fixed day has to be copied into it.
        at.session.vpbdfechahoy = session.vpbdfechahoy;
        if (!runReceipt(at.session, "BUMEG2", callFor(cashSale)))
            throw std::runtime_error("not printed");
    });
    EXPECT_EQ(printedAt, 2);
    EXPECT_EQ(quotaLog().size(), 1);
}

TEST_F(QuotaVoucher, TheLogComesBeforeThePrinterAndAFailedLogPrintsNothing) {
    // No printer is chosen and nothing prints, yet the log row is there: it is written before the
    // printer matters.
    output.chosenPrinter.clear();
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());
    EXPECT_EQ(quotaLog().size(), 1);

    // Without this the document would count as logged, BUMEG2 would skip the function and the
    // failure below would not occur.
    given("delete from facuotaext");
    given("drop function usp_ins_ingresarbitacoracuotasraziz");
    given("create function usp_ins_ingresarbitacoracuotasraziz(varchar, varchar, varchar, varchar,"
          " varchar, numeric, numeric, varchar) returns integer language plpgsql as"
          " $$ begin raise exception 'Bitácora no disponible'; end $$");
    // A printer is available again, so the empty job list below is due to the failed log and not
    // to the lack of a printer.
    output.chosenPrinter = "Recibos";
    EXPECT_FALSE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().title, "Mensaje del sistema");
    EXPECT_THAT(user.messages.back().text, Mentions("Bitácora no disponible"));
    EXPECT_THAT(quotaLog(), IsEmpty());
}

TEST_F(QuotaVoucher, TheQuotasReachTheLogWithTwoDecimals) {
    given("create table cuotas_recibidas (ncuotacaf text, ncuotacom text)");
    given("drop function usp_ins_ingresarbitacoracuotasraziz");
    // Casting numeric to text keeps its scale, so 40.00 shows here where facuotaext read back
    // gives 40. $6 and $7 are the cafeteria and commissary quotas. This function writes nothing to
    // facuotaext, so the second run finds the document unlogged and calls it again.
    given("create function usp_ins_ingresarbitacoracuotasraziz(varchar, varchar, varchar, varchar, varchar, numeric,"
          " numeric, varchar) returns integer language plpgsql as"
          " $$ begin insert into cuotas_recibidas values ($6::text, $7::text); return 1; end $$");
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    given("insert into fafadodesc (cnumdocume, ccodigocaj) values ('000000000000123', '0002')");
    given("delete from facuotaext");
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    EXPECT_THAT(rows("select ncuotacaf, ncuotacom from cuotas_recibidas order by 1"),
                ElementsAre("40.00|200.00", "45.20|226.00"));
}

TEST_F(QuotaVoucher, AnyFailedStatementIsToldAndLeavesNoLog) {
    sweepFailures([&] { runReceipt(session, "BUMEG2", callFor(cashSale)); });
    EXPECT_EQ(quotaLog().size(), 1);
}

TEST_F(QuotaVoucher, WithoutTheLogsTablesItPrintsAtCostAndLogsNothing) {
    given("insert into fafadodesc (cnumdocume, ccodigocaj) values ('000000000000123', '0002')");
    given("alter table fafadodesc rename column cnumdocume to cnumero");
    given("drop table facuotaext");
    // The schema changed under the session, so what the catalogue remembers of the tables has to
    // be dropped before the call.
    session.catalogue.forget();
    EXPECT_TRUE(runReceipt(session, "BUMEG2", callFor(cashSale)));
    // The fafadodesc row is there, but without its cnumdocume column it cannot select price mode:
    // 80.00 plus 13 % is 90.40.
    EXPECT_THAT(spelled(printed()), Mentions("|\n  2   Almuerzo          90.40     180.80|\n"));
}

} // namespace
} // namespace nivar
