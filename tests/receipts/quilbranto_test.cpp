#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

using QuilbrantoReceipt = ReceiptScenario;

/// The printed line of that number, counted from 0 after the first line break.
QString lineOf(const QByteArray& job, int number) {
    return QString::fromLatin1(job.split('\n').value(number + 1)).remove(u'\r');
}

TEST_F(QuilbrantoReceipt, TheWideFormPutsEachFieldInItsColumn) {
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    given("update fadetadocu set cnumproduc = 'P-' || norden where nconsdocum = 9001");
    closeCashSale();
    given("update fahdetadoc set cnumproduc = 'P-' || norden where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROQUILBRANTO", reprintOf(cashSale)));
    const QByteArray job = printed();
    EXPECT_TRUE(printsAsExpected(job, "quilbranto_closed_cash"));
    // ESC C with the first line and the three item lines.
    EXPECT_EQ(pageLength(job), 4);
    // Cash marks column 113; the date stands in 108 to 117.
    EXPECT_EQ(lineOf(job, 1).indexOf(u'X'), 1 + 112);
    EXPECT_EQ(lineOf(job, 4).indexOf(u'2'), 107);
    // The client's id 110 blanks after the name; the first item's code after the quantity and five blanks.
    EXPECT_EQ(lineOf(job, 6).mid(7 + 10, 110), QString(110, u' '));
    EXPECT_EQ(lineOf(job, 6).mid(7 + 10 + 110), "1-1111-1111");
    const QString item = lineOf(job, 10);
    EXPECT_EQ(item.left(9), "2.00     ");
    EXPECT_EQ(item.mid(9, 15), "P-1            ");
    EXPECT_EQ(item.mid(9 + 15 + 2, 22), "Arroz blanco 2 kg prem");
    EXPECT_EQ(item.mid(9 + 15 + 2 + 22 + 53), "      500.00     1,130.00");
    // Ten fillers make thirteen rows with the three items; then the total in its column.
    EXPECT_EQ(lineOf(job, 23), QString(111, u' ') + "       3,955.00");
    EXPECT_EQ(lineOf(job, 25), QString(77, u' ') + "Ana p Mora");
}

TEST_F(QuilbrantoReceipt, AnyOtherFirstPaymentMarksTheSecondBox) {
    // Credit is the lowest code left, and the client has no id.
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '01'");
    given("update fadocument set cidasociad = null where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROQUILBRANTO", callFor(loanSale)));
    EXPECT_EQ(lineOf(printed(), 1), "\x0f" + QString(132, u' ') + "X");
    EXPECT_EQ(lineOf(printed(), 6), QString(7, u' ') + "Luis Campos" + QString(111, u' '));
}

} // namespace
} // namespace nivar
