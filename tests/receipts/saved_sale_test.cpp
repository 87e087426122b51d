/*
 * Posts a sale through the scenario's own steps and prints its receipt from what the save
 * returned, so the rows the receipt reads are the ones the posting wrote. The register has to be
 * loaded before the lines and the payment are entered, and the call can be filled in only after
 * the save, because it carries the new invoice's identifier.
 */
#include "receipts/receipt_call.h"
#include "sales/posting_scenario.h"

namespace nivar {
namespace {

/// Receipts of sales that the invoice save itself wrote, at the sample company's quick register.
class ReceiptOfASavedSale : public PostingScenario {
protected:
    ReceiptOfASavedSale() { till = loadSalesRegister(session, "0002"); }
};

TEST_F(ReceiptOfASavedSale, TheQuickRegisterPrintsFortyColumnsWithItsCutAndDrawerPulse) {
    sell(5, 2);
    sell(17, 1);
    pay("01", 5000);
    const PostedInvoice posted = save();

    const ReceiptCall call{.plcc_ccaja = "Caja rápida",
                           .plcc_nconsdocum = posted.nconsdocum,
                           .plcc_ccodigocaj = "0002",
                           .plcc_usaglobal = "G",
                           .plcc_ccodbodega = "0001",
                           .plcc_raziz = true};
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", call));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.jobs.size(), 1u);
    const QByteArray job = output.jobs[0].bytes;
    // Splitting removes only the line feed, so a carriage return before it still counts: forty
    // columns and that byte make 41, and a leading 0x0f makes 42.
    for (const QByteArray& line : job.split('\n'))
        EXPECT_LE(line.size(), line.startsWith('\x0f') ? 42 : 41) << line.toStdString();
    EXPECT_TRUE(job.contains(posted.cnumdocume.right(6).toLatin1()));
    // Both commands hold a zero byte, so their lengths are given: built from the bare literal, the
    // drawer's array would end after two bytes and could match another command.
    const qsizetype cut = job.indexOf(QByteArray("\x1dVB\x00", 4));
    const qsizetype drawer = job.indexOf(QByteArray("\x1bp\x00\x19\xfa", 5));
    EXPECT_GT(cut, 0) << "the register's cut";
    EXPECT_GT(drawer, cut) << "the drawer pulse, after the cut";
}

} // namespace
} // namespace nivar
