/*
 * Seeds a database with one cash sale (9001) and one loan sale (9002), runs the COMPROBANTEZIMPAR
 * receipt over them and checks what reaches the printer. The fixture layers its rows over those of
 * ReceiptScenario, and each test then adjusts a few more before building its call with callFor,
 * since the rows have to be in place when runReceipt starts. Output is checked either as a whole
 * job against a stored expectation or as fragments of the text that spelled makes of it.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt with the products' batches over the cash and the loan sales: the first line has a batch with two
/// expiry dates and a discount, the customer is an associate with an address of more than 69 characters.
class BatchReceipt : public ReceiptScenario {
protected:
    // The base set-up has to come first: the updates below change existing rows and would match
    // nothing without them.
    void SetUp() override {
        ReceiptScenario::SetUp();
        given(
            "update gecompania set cdireccion = 'Avenida Central, calle 5, frente al parque, edificio azul tercer piso'");
        given("update fadocument set cnumpedido = 'P-77', ccodvendor = 'VENDE1' where nconsdocum = 9001");
        given("insert into geadminusu (ccodigousu, cnomusuari, cstatususu, cesungrupo, cusuavende)"
              " values ('VENDE1', 'Marta Vega', 'A', 'N', 'S')");
        // The address is 28 characters repeated three times, 84 in all, so it passes the 69 mark.
        // The second telephone is left empty.
        given("insert into asmaestras (cidasociad, ccedulasoc, cdireccaso, cteledomic, ctelecelul) values"
              " ('1-1111-1111', '1-0111-0999', '" +
              QString("Barrio Los Angeles casa 12, ").repeated(3) + "', '2250-1111', '')");
        given("insert into inproducto (cnumproduc, cnomproduc, clocalizac) values ('ARR-2', 'Arroz', 'Pasillo 3')");
        // Both rows share product and batch, so a lookup by those two columns finds two dates for
        // a single receipt line. The later date goes in first, so insertion order and date order
        // differ.
        given("insert into invencprod (cnumproduc, clote, dfechavenc) values ('ARR-2', 'L-19', '2027-03-31'),"
              " ('ARR-2', 'L-19', '2027-01-31')");
        given("update fadetadocu set cnumproduc = 'ARR-2', clote = 'L-19', ndescprove = 10, nmontodesc = 5"
              " where nconsdocum = 9001 and norden = 1");
        given("update fadocument set cidcliente = 'C-9' where nconsdocum = 9002");
        // With the associate null, C-9 is the only customer reference left on the loan sale.
        given("update fadocument set cidasociad = null where nconsdocum = 9002");
        given("update crprestamo set dfechavenc = '2028-12-28' where cnumoperac = 'P-2026-77'");
        session.settings.set("receipts/tax_office_line", "Autorizado por oficio 01-0099 de la Tributacion Sur");
    }
};

TEST_F(BatchReceipt, ProductsPrintTheirBatchLocationAndOneExpiry) {
    given("update faencimpre set cidartimpu = 'N', cfirma = 'S' where cconsforma = '0002'");
    ReceiptCall call = callFor(cashSale);
    call.tbreimpresion = true;
    call.plcc_raziz = false;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEZIMPAR", call));
    // The time of printing follows the date.
    QByteArray job = printed();
    // The searched text is 19 characters long, so the time starts at at + 19. Its 11 characters
    // vary with the clock and are masked before the comparison. The assertion stops the test when
    // the date is absent, as an index of -1 would mask unrelated bytes.
    const qsizetype at = job.indexOf("FECHA: 28/12/2026  ");
    ASSERT_GE(at, 0);
    job.replace(at + 19, 11, "<hora>");
    EXPECT_TRUE(printsAsExpected(job, "zimpar_batches"));
}

TEST_F(BatchReceipt, EachPaymentShowsItsOwnLoansDueDate) {
    // The cash payment sorts first: it shows no date, and the loan shows its own.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEZIMPAR", callFor(loanSale))) << user.told().join("; ").toStdString();
    const QString text = spelled(printed());
    // In the spelled text a bar and a newline end each printed line, so a leading "|\n" pins the
    // fragment to the start of a line.
    EXPECT_THAT(text, Mentions("|\nEFECTIVO                 |\nCRÉDITO                  28/12/2028|\n  P-2026-77|\n"
                               "  Cuota: 12,500.00|\n"));
    // A client in neither record.
    EXPECT_THAT(text, Mentions("|\nCODIGO CLIENTE: C-9|\nDIRECCION: SIN DEFINIR|\nTELEFONO DEL CLIENTE: SIN DEFINIR|\n"
                               "ID CLTE: |\n"));
    EXPECT_THAT(text, Mentions("|\nMONTO EN LETRAS: |\n"));
    EXPECT_THAT(text, testing::Not(Mentions("EXACTOS")));
}

TEST_F(BatchReceipt, TheKeyComesFromTheCallerOrElseFromTheDocument) {
    struct Case {
        bool fromCaller;
        const char* contingency;
        const char* footer;
    };
    session.values().vpbc_cutilfactuelec = true;
    given("update faparametr set cconecthac = 'S'");
    // Forty fives and then ten different digits: a break after 40 characters leaves exactly
    // 0123456789 on the second line.
    const QString key = QString(40, u'5') + "0123456789";
    for (const Case& scene :
         {Case{false, "N", "|\nAutorizado mediante resolución No DGT-R-|\n48-2016 del 07 de octubre 2016|\n"},
          Case{true, "S", "|\n(*)Comprobante provisional Sin Internet|\n|\n"},
          Case{false, "S", "|\n(*)Comprobante provisional Sin Internet|\n|\n"}}) {
        // The document's key is emptied when the caller brings one, so the two sources never both
        // hold it. The contingency mark is written to the document in either case.
        given(QString("update fadocument set cclavenume = '%1', ccontigenc = '%2' where nconsdocum = 9001")
                  .arg(scene.fromCaller ? "" : key, scene.contingency));
        ReceiptCall call = callFor(cashSale);
        if (scene.fromCaller)
            call.cur_clavedoc = DocumentKey{key, scene.contingency};
        // Drops the job of the previous pass, so that its text can't satisfy this pass's checks.
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEZIMPAR", call));
        const QString text = spelled(printed());
        EXPECT_THAT(text, Mentions(scene.footer)) << scene.fromCaller << scene.contingency;
        // Comparing two booleans checks presence and absence at once: the key must appear for "N"
        // and must not for "S".
        EXPECT_EQ(text.contains("FACTURA ELECTRONICA NO: |\n" + QString(40, u'5') + "|\n0123456789|\n"),
                  QString(scene.contingency) == "N");
    }
    // Without any key, the installation's authorisation.
    given("update fadocument set cclavenume = '', ccontigenc = 'N' where nconsdocum = 9001");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEZIMPAR", callFor(cashSale)));
    // The configured line is also cut at 40 characters, even inside a word: "Trib" ends the first
    // line and "utacion Sur" follows, indented.
    EXPECT_THAT(spelled(printed()), Mentions("|\nAutorizado por oficio 01-0099 de la Trib|\n         utacion Sur|\n"));
}

} // namespace
} // namespace nivar
