/*
 * Checks the receipts COMPROKAMRUN and COMPROWONTRELUK and how they change with the installation,
 * its quirks and the period the sale is in. The fixture adds a guarantee and a supplier to the
 * sample; plainCall builds the calls, and printedText runs a routine on an emptied output and
 * returns its text. Some tests compare the whole job with a stored expectation, others look for
 * single lines. Installations, quirks and altered rows stay in force until a test ends, so later
 * steps build on earlier ones.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The association store's receipts, with its guarantee of 40 characters and the supplier of the loan sale's
/// product.
class PolicyReceipts : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // The text has 36 characters and the blanks bring it to 40. Trimmed or not, it passes 35
        // and is cut in two pieces, which the page length below counts.
        given("update faparametr set cgarantia = '  Garantía de tres meses en la tienda.  '");
        given("insert into cpprovedor (ccodprovee, ccompania) values ('P001', 'Electrodomésticos del Norte')");
        given("insert into inproducto (cnumproduc, cnomproduc, ccodprovee) values ('REF-1', 'Refrigeradora', 'P001')");
        given("update fadetadocu set cnumproduc = 'REF-1' where nconsdocum = 9002");
    }

    // With currentOnly, COMPROWONTRELUK looks for the sale in the open period alone. COMPROKAMRUN
    // reads the closed one as well, whatever the value.
    ReceiptCall plainCall(qint64 invoice, bool currentOnly = false) const {
        ReceiptCall call = callFor(invoice);
        call.plcc_raziz = currentOnly;
        return call;
    }

    // The output is emptied first, so that the text returned cannot be that of an earlier receipt.
    QString printedText(const char* routine, const ReceiptCall& call) {
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, call)) << routine;
        return spelled(printed());
    }

    /// The job's page-length byte, or -1 when the job begins with none.
    static int pageLength(const QByteArray& job) {
        // The literal is split because C is a hexadecimal digit: written together, "\x1bC" would
        // be read as one longer escape and not as two characters.
        const qsizetype at = job.indexOf("\x1b"
                                         "C");
        // The length is the byte after the two found. Through uchar a value above 127 stays
        // positive and cannot be mistaken for the -1.
        return at < 0 ? -1 : uchar(job[at + 2]);
    }
};

TEST_F(PolicyReceipts, KamrunPrintsTheStoresReceiptWithItsReturnsPolicy) {
    // A reprint of an invoice already in the closed period; a marking format.
    closeCashSale();
    // The sale is already closed by now; the mark belongs to the format and not to the sale, so it
    // still applies.
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    ReceiptCall call = plainCall(cashSale);
    call.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROKAMRUN", call));
    EXPECT_TRUE(printsAsExpected(printed(), "kamrun_closed_reprint"));

    // A loan sale: one loan line under the credit, and the client id as stored.
    output.jobs.clear();
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROKAMRUN", plainCall(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "kamrun_loan_sale"));
    // 10, one item, 9, two payments and the loan line, two pieces of the guarantee, and 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 3 + 2 + 7);
}

TEST_F(PolicyReceipts, WontrelukPrintsUnitPricesAndEndsAfterTheResolution) {
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROWONTRELUK", plainCall(cashSale, true)));
    EXPECT_TRUE(printsAsExpected(printed(), "wontreluk_cash_sale"));

    // The date carries the server's time at one installation.
    withQuirk("serverTimeInVariants");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROWONTRELUK", plainCall(cashSale, true)));
    EXPECT_TRUE(printsAsExpected(printed(), "wontreluk_server_time", true));
}

TEST_F(PolicyReceipts, WontrelukReadsTheClosedPeriodOnlyWhenNotLimitedToTheOpenOne) {
    // Once the sale is in the closed period, the limited call finds nothing: it returns false with
    // a message and no job. The same sale prints when the limit is lifted.
    closeCashSale();
    EXPECT_FALSE(runReceipt(session, "COMPROWONTRELUK", plainCall(cashSale, true)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    EXPECT_THAT(output.jobs, IsEmpty());
    EXPECT_THAT(printedText("COMPROWONTRELUK", plainCall(cashSale)),
                Mentions("Pan                 1.5000     2,000.00|"));
    // The store's own receipt always reads both.
    EXPECT_THAT(printedText("COMPROKAMRUN", plainCall(cashSale, true)), Mentions("N°. BULTOS:"));
}

TEST_F(PolicyReceipts, InstallationsNameTheOrderOpenTheDrawerFirstOrLeaveTheTotalsBlank) {
    struct Case {
        const char* installation;
        qint64 invoice;
        std::vector<const char*> mentioned;
        std::vector<const char*> absent;
    };
    // At 0108 the number is called an order and the supplier's line appears; at 0001 neither
    // happens. At E006 the line shows its amount with tax, 2,000 x 1.13 = 2,260.00, the lines of
    // subtotal and tax are blank, and the total of 3,955.00 stays.
    const std::vector<Case> cases{
        {"0108",
         loanSale,
         {"|\nOrden de Financiamiento: 124|\n", "|\nNotas: |\nSr.: Electrodomésticos del Norte|\n|\nArticulo"},
         {"Factura: "}},
        {"0001", loanSale, {"|\nFactura: 124|\n", "|\nNotas: |\n|\nArticulo"}, {"Sr.: "}},
        {"E006",
         cashSale,
         {"Pan                 1.5000      2,260.00|", "|\n|\n|\n|\n|\n**TOTAL                         3,955.00|"},
         {"Subtotal", "Impuestos", "1.5000*"}},
    };
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    for (const Case& scene : cases) {
        // Each case replaces the installation of the one before it.
        atInstallation(scene.installation);
        const QString text = printedText("COMPROKAMRUN", plainCall(scene.invoice));
        for (const char* mentioned : scene.mentioned)
            EXPECT_THAT(text, Mentions(mentioned)) << scene.installation;
        for (const char* absent : scene.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent))) << scene.installation;
    }

    // The pulse goes first and adds nothing to the page length.
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    atInstallation("0001");
    output.jobs.clear();
    ASSERT_TRUE(runReceipt(session, "COMPROKAMRUN", plainCall(cashSale)));
    // The length is taken before the quirk is switched on. Both receipts are of the same sale at
    // the same installation, so a difference could come from the pulse alone.
    const int length = pageLength(printed());
    withQuirk("drawerPulseFirst");
    output.jobs.clear();
    ASSERT_TRUE(runReceipt(session, "COMPROKAMRUN", plainCall(cashSale)));
    EXPECT_THAT(spelled(printed()), BeginsWith("<27><67><32>|\n<27>p0t1|\n<15>"));
    EXPECT_EQ(pageLength(printed()), length);
}

TEST_F(PolicyReceipts, TheGuaranteeIsCutInPiecesOf35) {
    // 71 characters make pieces of 35, 35 and 1, so the last piece is the lone "x".
    given("update faparametr set cgarantia = '" + QString(70, u'g') + "x'");
    const QString text = printedText("COMPROKAMRUN", plainCall(cashSale));
    EXPECT_THAT(text,
                Mentions("|\n |\n |\n " + QString(35, u'g') + "|\n " + QString(35, u'g') + "|\n x|\n |\n |\n  Recibe"));
    // An empty guarantee prints no piece at all; just the blank lines remain between the change
    // and the signature.
    given("update faparametr set cgarantia = ''");
    EXPECT_THAT(printedText("COMPROWONTRELUK", plainCall(cashSale)),
                Mentions("**VUELTO**                      1,045.00|\n |\n |\n |\n |\n  Recibe"));
}

// The supplier is read even where its line is not printed, as at installation 0001 above. A failed
// read therefore stops both routines before a job is made.
TEST_F(PolicyReceipts, AFailedReadOfTheSupplierStopsEveryInstallationsReceipt) {
    given("alter table cpprovedor rename to cpprovedor_aside");
    for (const char* routine : {"COMPROKAMRUN", "COMPROWONTRELUK"}) {
        EXPECT_FALSE(runReceipt(session, routine, plainCall(loanSale))) << routine;
        EXPECT_THAT(output.jobs, IsEmpty()) << routine;
    }
}

TEST_F(PolicyReceipts, ARegisterWithoutADrawerCommandPrintsAnEmptyLineAndNoPulse) {
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    const QString text = printedText("COMPROKAMRUN", plainCall(cashSale));
    EXPECT_TRUE(text.endsWith("|\n|\n|\n|\n|\n|\n")) << text.toStdString();
    // Looks through the whole job and not just its end, since a pulse can also come first.
    EXPECT_THAT(text, testing::Not(Mentions("<27>p")));
}

} // namespace
} // namespace nivar
