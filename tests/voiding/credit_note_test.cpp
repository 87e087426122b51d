/*
 * Checks the electronic credit note that goes with a voided invoice, from its text records to its
 * logged result. The first test builds a note in memory and compares the four records made from
 * it, with no sale behind them. The others sell, give the saved invoice a key, void it and then
 * read the log table, the text that the service received and what the user was told. The service
 * has to be set up before the void, because its answer decides whether the logged note has a key
 * or is in contingency.
 */
#include "void_scenario.h"

#include "voiding/credit_note.h"

#include <QRegularExpression>

namespace nivar {
namespace {

// The texts hold `|` and `,`, which shape the records, as well as CR, LF, tab and escape, so a
// value copied unchanged would split a record or leave a control character in it. There is one
// payment form more than the header takes: 02, 98, 01 and 04 come out as 03, 99, 01 and 02, and
// the fifth is left out.
CreditNote sampleNote() {
    CreditNote note{.issuer = "3-101-123456",
                    .invoiceNumber = "12345",
                    .moment = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
                    .paymentForms = {"02", "98", "01", "04", "03"},
                    .payments = 1,
                    .net = 1000,
                    .tax = 130,
                    .discount = 0,
                    .currency = "CRC",
                    .rate = 1,
                    .customerName = "CLIENTE | UNO,\r\nS.A.",
                    .customerKind = "C",
                    .foreignOrNational = "N",
                    .registerCode = "0001",
                    .observations = "Devuelta,\npor\terror\x1b",
                    .invoiceKey = "50601012400310112345600100001010000012345100000001",
                    .invoiceNotes = "Entrega, hoy",
                    .invoiceDate = QDateTime(QDate(2024, 3, 1), QTime(9, 0))};
    // 2 x 500 gives the note's net of 1000, and 13 percent of that its tax of 130.
    note.lines.push_back({.product = "P-1",
                          .description = "CAFE, MOLIDO",
                          .unit = "Unid",
                          .quantity = 2,
                          .price = 500,
                          .tax = 130,
                          .taxCode = "01",
                          .taxPercent = 13});
    // Discounted, exempt and without a tax code, so it must appear among the line records but not
    // among the tax records.
    note.lines.push_back({.product = "P-2",
                          .description = "ENTREGA",
                          .unit = "Sp",
                          .quantity = 1,
                          .price = 0,
                          .discount = 1.5_d,
                          .discounted = true,
                          .keepsStock = false,
                          .exemption = QStringList{"01", "EX-9", "HACIENDA"},
                          .exemptAmount = 13,
                          .exemptPercent = 100});
    return note;
}

TEST(CreditNoteRecords, EachRecordKeepsItsFormWhateverTheValuesHold) {
    const CreditNoteRecords records = creditNoteRecords(sampleNote());
    // A `|` let through from the customer's name would make 43 fields. The assertion also protects
    // the indexing that follows.
    const QStringList header = records.header.split('|');
    ASSERT_EQ(header.size(), 42);
    EXPECT_EQ(header.mid(0, 12), QStringList({"3-101-123456", "12345", "03", "2024-03-05 14:07:09.000", "01", "1",
                                              "1000.00", "130.00", "0.00", "CRC", "1.00", "0"}));
    // `|`, CR and LF each become one space, hence three spaces after CLIENTE and two after the
    // comma. The comma itself may stay in the header.
    EXPECT_EQ(header[13], "CLIENTE   UNO,  S.A.");
    EXPECT_EQ(header.mid(17, 3), QStringList({"506", "02", "N"}));
    // Five payments: the first four, by their means.
    EXPECT_EQ(header.mid(24, 8), QStringList({"03", "99", "01", "02", "1", "001", "00001", "Devuelta, por error"}));
    for (const QString& record : {records.header, records.reference, records.lines, records.taxes})
        EXPECT_FALSE(record.contains(QRegularExpression("[\\x00-\\x1f]"))) << record.toStdString();
    // This record ends in a comma, so a comma inside the notes has to become a space as well.
    EXPECT_EQ(records.reference, "50601012400310112345600100001010000012345100000001|01|99|Entrega  hoy|"
                                 "2024-03-01 09:00:00.000,");
    // Line records are numbered from 1 and run together, with a comma closing each. The exemption
    // has no date of its own in the sample; the one expected is the note's moment.
    EXPECT_EQ(records.lines, "1|P-1|04|2.0000|Unid||CAFE  MOLIDO|500.00|0.0000||0|130.00|||||0.00|0|||||,"
                             "2|P-2|04|1.0000|Sp||ENTREGA|0.00|1.5000|Descuento de productos|1|0.00|01|EX-9|HACIENDA|"
                             "2024-03-05 14:07:09.000|13.00|100|||||,");
    EXPECT_EQ(records.taxes, "1|01|13.00|130.00,");

    // With the taxed line gone the tax text is empty, not a lone comma.
    CreditNote untaxed = sampleNote();
    untaxed.lines.erase(untaxed.lines.begin());
    EXPECT_EQ(creditNoteRecords(untaxed).taxes, "");
}

class CreditNoteService : public VoidScenario {
protected:
    CreditNoteService() { given("update faparametr set cconecthac = 'S', ccedulajur = '3-101-123456'"); }
    /// A service that keeps what it is given and answers with that text.
    void serviceAnswering(const QString& answer) {
        programAnswering("electronic_invoice/service_command", "recibido.txt", answer);
    }
    PostedInvoice electronicSale() {
        forClient();
        sell(9, 1);
        pay("01");
        const PostedInvoice posted = save();
        // Written straight into the saved row, so an invoice loaded before this statement would
        // not carry the key.
        given("update fadocument set cclavenume = '50601' where nconsdocum = :id", {{"id", posted.nconsdocum}});
        return posted;
    }
    QStringList logged() { return rows("select cllavedocu, cclavenume, cclavenota, ccontinge from fabitadevo"); }
};

TEST_F(CreditNoteService, TheServiceGetsTheNoteAndItsKeyIsLoggedAndPrinted) {
    serviceAnswering("50602");
    const PostedInvoice posted = electronicSale();
    ASSERT_TRUE(voidInvoice(posted));
    EXPECT_THAT(logged(), ElementsAre("AF0000000000000011|50601|50602|N"));
    // The records arrive one to a line: header, reference, lines, taxes, then the word NOTA.
    const QStringList sent = keptBy("recibido.txt").split('\n');
    ASSERT_GE(sent.size(), 5);
    EXPECT_TRUE(sent[0].startsWith("3-101-123456|1|03|")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].startsWith("50601|01|99|")) << sent[1].toStdString();
    EXPECT_TRUE(sent[2].startsWith("1|007441000000009|04|1.0000|")) << sent[2].toStdString();
    // The price of 3,390.00 includes the tax: 3000 plus 13 percent, 390.
    EXPECT_EQ(sent[3], "1|01|13.00|390.00,");
    EXPECT_EQ(sent[4], "NOTA");
    ASSERT_FALSE(output.reports.empty());
    EXPECT_EQ(output.reports.back().layout, "farefacan2");
    EXPECT_EQ(output.reports.back().values().text("vlcc_clavenume"), "50602");
}

// A note ends in contingency, logged with an empty key and `S`, both when no service answers and
// when the answer is an error text. The void itself succeeds in either case.
TEST_F(CreditNoteService, WithoutAServiceTheNoteIsInContingencyAndTheUserIsTold) {
    const PostedInvoice posted = electronicSale();
    ASSERT_TRUE(voidInvoice(posted));
    EXPECT_THAT(logged(), ElementsAre("AF0000000000000011|50601||S"));
    EXPECT_THAT(user.told(), Contains(Mentions("quedó en contingencia")));

    serviceAnswering("ERROR de firma");
    startNewInvoice();
    const PostedInvoice second = electronicSale();
    ASSERT_TRUE(voidInvoice(second));
    EXPECT_THAT(logged(), Contains("AF0000000000000022|50601||S"));

    // An invoice without its key gets no notice, and a note that cannot be gathered is not sent.
    startNewInvoice();
    sell(9, 1);
    pay("01");
    ASSERT_TRUE(voidInvoice(save()));
    given("update faparametr set ccedulajur = ''");
    given("delete from comoneda where ccodmoneda = '002'");
    startNewInvoice();
    const PostedInvoice third = electronicSale();
    // Removed after the sale, so that the sale can be saved but the customer is gone when the void
    // gathers the note.
    given("delete from ccclientes where cidcliente = 'C001'");
    user.told();
    ASSERT_TRUE(voidInvoice(third));
    EXPECT_THAT(user.told(), Contains("No fue posible enviar la nota de crédito electrónica de la factura."));
    // The two contingency rows from above; neither the invoice without a key nor the note that
    // could not be gathered added one.
    EXPECT_EQ(logged().size(), 2);
}

} // namespace
} // namespace nivar
