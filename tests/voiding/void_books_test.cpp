#include "void_scenario.h"

#include "support/statements_seen.h"

namespace nivar {
namespace {

class VoidBooks : public VoidScenario {};

TEST_F(VoidBooks, EverySaleAndItsVoidLeaveTheBooksWhereTheyBegan) {
    given("insert into faformapag (ccodformpa, cdetformpa, cutilcajas, ccuentacon, ccuentapro) values "
          "('95', 'Bonificación', 'S', '2-01-03-003', '2-01-03-003')");
    given("update ccclientes set nmntsalcxp = 100000 where cidcliente = 'C001'");
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, nsaldodocu, nmontotota) "
          "values ('FA0000000000000010001', '0001', '1', '001', 'V', 100000, 100000)");
    struct Case {
        const char* form;
        std::function<void(PaymentLine&)> details;
        char customer = ' ';
        const char* installation = "0001";
        std::optional<Decimal> received = {};
        /// A sale that stays, made before the one voided.
        std::function<void()> before = {};
        /// The requests from the movement's or the entry's counter to the commit.
        int underCounters = 28;
    };
    const auto none = [](PaymentLine&) {};
    const Case cases[]{
        {"01", none},
        {"01", none, ' ', "0001", 50000},
        {"02", [](PaymentLine& line) { line.cdocumento = "CH-77"; }, ' ', "0001", 50000},
        {"02", [](PaymentLine& line) { line.cdocumento = "CH-78"; }, ' ', "0040", 50000},
        {"04", [](PaymentLine& line) { line.cdocumento = "V-1"; }},
        {"42", none},
        {"51", none, ' ', "0001", 50000},
        {"77", [](PaymentLine& line) { line.ccuentacon = "6-01-01-004"; }},
        {"95", none},
        {"97", none},
        {"50", none, 'A'},
        {"50", none, 'C'},
        {"99",
         [](PaymentLine& line) {
             line.ccodigolin = "01";
             line.nnumepagos = 2;
             line.cfrecupago = "M";
         },
         'C'},
        {"98",
         [](PaymentLine& line) {
             line.ccodigolin = "0002001";
             line.cdocumento = "0002";
         },
         'A'},
        {"99", [](PaymentLine& line) { line.ccodigolin = "01"; }, 'A'},
        {"99",
         [](PaymentLine& line) { line.ccodigolin = "01"; },
         'A',
         "0001",
         {},
         [this] {
             sell(9, 1);
             payOnCredit();
             save();
             startNewInvoice();
         }},
        {"05",
         [](PaymentLine& line) {
             line.ccodigolin = "0001";
             line.cdetalleli = "Distribuidora La Cosecha S.A.";
         }},
        // Last: the line charges interest in advance from here on, which the void of a loan that the sale opened works
        // out anew from the line's rate.
        {"99",
         [](PaymentLine& line) { line.ccodigolin = "01"; },
         'A',
         "0344",
         {},
         [this] {
             forAssociate("1002");
             given("update crcodlinea set ccanceinte = 'S'");
             given("update asinttrab set ccodplani2 = '01', dfeccorte2 = :day",
                   {{"day", session.workDate().addDays(20)}});
         },
         // The rate, the cut-off and the pay period are read after the counters.
         31},
    };
    // A sale that stays opens the register's period and leaves cash in it.
    sell(5, 1);
    pay("01");
    save();
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.form) + each.customer + " at " + each.installation);
        atInstallation(each.installation);
        startNewInvoice();
        draft.customer = {};
        if (each.customer == 'A')
            forAssociate();
        if (each.customer == 'C')
            forClient();
        if (each.before)
            each.before();
        sell(5, 1);
        sell(17, 2);
        PaymentLine& payment =
            each.form == std::string("99") && each.customer == 'A' ? payOnCredit() : pay(each.form, each.received);
        each.details(payment);
        const QStringList before = books();
        const PostedInvoice posted = save();
        ASSERT_NE(books(), before);
        // What the form reads when it opens comes before the void's own statements.
        const VoidSettings opened = settings();
        const StatementsSeen seen(db);
        const InvoiceToVoid shown = loaded(posted);
        user.willAnswer(Answer::Yes);
        VoidRequest asked = request();
        ASSERT_TRUE(anularFactura(session, opened, shown, asked));
        // From the invoice's load to the void's commit, every read names its columns: of the invoice, its entry, its
        // payments, its loans and their lines, the products and the invoicing parameters.
        EXPECT_THAT(seen.readingEveryColumnUntilCommit(), IsEmpty());
        EXPECT_LE(db.requestsUnderCounters(), each.underCounters);
        EXPECT_THAT(changedSince(before), IsEmpty());
        EXPECT_THAT(rows("select cstatdocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}),
                    ElementsAre("A"));
        EXPECT_THAT(
            rows("select distinct cestadoact from fapagodocu where nconsdocum = :id", {{"id", posted.nconsdocum}}),
            ElementsAre("A"));
    }
    expectBooksBalance(db, {BooksRule::RegisterDocuments});
}

} // namespace
} // namespace nivar
