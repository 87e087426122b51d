/*
 * Exercises two ways of telling the tax certifier that an invoice is voided: met_infile, which
 * stages rows through database functions and looks for the answer in feel_dtes, and
 * met_poldrunwebservice, which hands an XML document to a bridge program and reads its verdict.
 * The fixture defines the database functions so that they write their arguments to staged, where
 * the tests read them back. An answer has to be in place before the call; the tests that call
 * met_infile directly give it no time to wait.
 */
#include "void_scenario.h"

#include "voiding/certifier.h"

namespace nivar {
namespace {

class Certifier : public VoidScenario {
protected:
    Certifier() {
        // Arguments are kept joined by bars. concat_ws skips nulls but keeps empty strings, so an
        // empty argument shows as two bars together while a null one shortens the line. The linea
        // and upd rows leave out the first argument.
        given("create table staged (step text, args text)");
        given("create function usp_ins_facturacion_enca_infile(numeric, varchar, varchar, varchar, varchar, varchar) "
              "returns void language sql as $$ insert into staged values ('enca', concat_ws('|', $1, $2, $3, $4, $5, "
              "$6)) $$");
        given(
            "create function usp_ins_facturacion_detalle_infile(numeric, integer, varchar, varchar, varchar, varchar, "
            "varchar, varchar, varchar) returns void language sql as $$ insert into staged values ('linea', "
            "concat_ws('|', $2, $3, $4, $5, $6, $7, $8, $9)) $$");
        given(
            "create function usp_upd_facturacion_fadoinfile(numeric, varchar, varchar, varchar, varchar) returns void "
            "language sql as $$ insert into staged values ('upd', concat_ws('|', $2, $3, $4, $5)) $$");
    }
    PostedInvoice sale(const QString& currency = "001") {
        forClient();
        draft.header.ccodmoneda = currency;
        sell(9, 2.5_d);
        pay("01", 100000);
        return save();
    }
    // The number under which met_infile files the void: for invoice 000000000000001 it is
    // 9000000000000001, and an answer in feel_dtes carries it as its id.
    QString identifier(const PostedInvoice& posted) { return "9" + posted.cnumdocume; }
};

TEST_F(Certifier, ACertifiedCreditNoteIsRecordedAndItsIdentifierKept) {
    const PostedInvoice posted = sale();
    given(
        "insert into feel_dtes (id, serie, resultado, numero, uuid) values (:id, 'A1', 'CERTIFICADO OK', '77', 'U-1')",
        {{"id", identifier(posted)}});
    const CertifiedVoid result = met_infile(session, loaded(posted), "0001", std::chrono::milliseconds(0));
    EXPECT_TRUE(result.certified);
    EXPECT_EQ(result.iddte, identifier(posted));
    // The steps sort by name into enca, linea, upd, so this shows what was sent and not in which
    // order. The upd row repeats the serie, numero and uuid of the answer.
    EXPECT_THAT(rows("select step, args from staged order by step"),
                ElementsAre("enca|" + identifier(posted) + "|DOCUMENTO 000000000000001|GTQ|NCRE|C001|0001",
                            "linea|1|0.13|2.50|Unidad|CAFÉ MOLIDO 500 G EL VALLE|3000.00|0.00|2.50",
                            "upd|A|A1|77|U-1"));
    EXPECT_EQ(value("select nnotacredi from faparametr").integer(), 1);
}

TEST_F(Certifier, ARefusalOrNoAnswerEndsWithTheTimeOut) {
    given("update fadocument set cnombrecli = 'CONSUMIDOR FINAL'");
    const PostedInvoice posted = sale("002");
    // Done after the sale is posted and before loaded() reads it. With this name the staged header
    // has an empty field where the first test has C001.
    given("update fadocument set cnombrecli = 'CONSUMIDOR FINAL'");
    user.told();
    EXPECT_FALSE(met_infile(session, loaded(posted), "0001", std::chrono::milliseconds(0)).certified);
    EXPECT_THAT(user.told(), ElementsAre("Se agotó el tiempo de espera. No se recibió la respuesta del SAT."));
    EXPECT_THAT(rows("select args from staged where step = 'enca'"), ElementsAre(Mentions("|USD|NCRE||0001")));

    // Now there is an answer, but a refusing one; it must end as the missing answer did, with no
    // upd step for either call.
    given("insert into feel_dtes (id, resultado) values (:id, 'Error de NIT')", {{"id", identifier(posted)}});
    EXPECT_FALSE(met_infile(session, loaded(posted), "0001", std::chrono::milliseconds(0)).certified);
    EXPECT_THAT(rows("select count(*) from staged where step = 'upd'"), ElementsAre("0"));
}

TEST_F(Certifier, TheVoidTellsWhenTheCertifierDidNotTakeIt) {
    withQuirk("certifier");
    given("update faparacaja set cactifeinf = 'S' where ccodigocaj = '0001'");
    const PostedInvoice posted = sale();
    // voidInvoice() must return true even though no certifier answer is stored: the user is told
    // of the failure, and the void does not fail with it.
    ASSERT_TRUE(voidInvoice(posted));
    EXPECT_THAT(user.told(),
                Contains("No fue posible registrar la anulación en la SAT, por favor inténtelo más tarde."));
}

// A line that the connector's table cannot hold is told by its meaning; the server's words go to the error log.
TEST_F(Certifier, AValuePastTheConnectorsColumnIsToldInSpanishAndLogged) {
    // The description staged for this sale, CAFÉ MOLIDO 500 G EL VALLE, has 26 characters, so a
    // column of 20 makes the server refuse it.
    given("create table staged_line (cdescprodu varchar(20))");
    // The parameter types must match the fixture's function, as PostgreSQL would otherwise add an
    // overload beside it and not replace it. $6 is the description.
    given("create or replace function usp_ins_facturacion_detalle_infile(numeric, integer, varchar, varchar, varchar, "
          "varchar, varchar, varchar, varchar) returns void language sql as $$ insert into staged_line values ($6) $$");
    const PostedInvoice posted = sale();
    user.told();
    EXPECT_FALSE(met_infile(session, loaded(posted), "0001", std::chrono::milliseconds(0)).certified);
    EXPECT_THAT(user.told(), ElementsAre("Un texto es más largo de lo que admite su campo."));
    EXPECT_THAT(rows("select cdetallerr from gecerrores"),
                ElementsAre("value too long for type character varying(20)"));
    EXPECT_THAT(rows("select count(*) from staged where step = 'linea'"), ElementsAre("0"));
}

TEST(CertifierDocument, ValuesCannotBreakTheDocument) {
    WebServiceVoid document{.creditNote = 8,
                            .resolution = "R<1>",
                            .series = "A&B",
                            .registerCode = "0001",
                            .invoiceDate = QDate(2026, 3, 5),
                            .customerName = "ANA ]]> PÉREZ",
                            .notes = "",
                            .taxNumber = "CF",
                            .net = 10,
                            .tax = 1.2_d,
                            .total = 11.2_d,
                            .invoiceNumber = "000000000000012"};
    document.lines.push_back({3, "TÉ <FRÍO>", 10});
    const QString xml = notaCreditoXml(document);
    EXPECT_THAT(xml, Mentions("<NOTACREDITO><ENCABEZADO><NODOCUMENTO>8</NODOCUMENTO><RESOLUCION>R&lt;1&gt;</RESOLUCION>"
                              "<IDSERIE>A&amp;B</IDSERIE><EMPRESA>517</EMPRESA>"));
    // The sequence ]]> would end the section early, so it is divided between two sections: the
    // first ends after ]] and the second begins with >.
    EXPECT_THAT(xml,
                Mentions("<NOMBRECONTRIBUYENTE><![CDATA[CLIENTE ANA ]]]]><![CDATA[> PÉREZ]]></NOMBRECONTRIBUYENTE>"));
    EXPECT_THAT(xml, Mentions("<FECHAEMISION>05/03/2026</FECHAEMISION>"));
    // Three units for 10 give a unit price of 10 / 3 = 3.3333, with four decimals, while quantity
    // and amounts have two. Elements with no text stay in the document as empty CDATA.
    EXPECT_THAT(xml, Mentions("<OPCIONAL><OPCIONAL1><![CDATA[]]></OPCIONAL1><TOTAL_LETRAS><![CDATA[]]></TOTAL_LETRAS>"
                              "</OPCIONAL><DETALLE> <LINEA><CANTIDAD>3.00</CANTIDAD><METRICA>UNI</METRICA>"
                              "<DESCRIPCION><![CDATA[TÉ <FRÍO>]]></DESCRIPCION><PRECIOUNITARIO>3.3333</PRECIOUNITARIO>"
                              "<VALOR>10.00</VALOR><DETALLE1>10.00</DETALLE1></LINEA></DETALLE></NOTACREDITO>"));
}

TEST_F(Certifier, TheWebServiceLogsWhatItTakesAndItsRefusalIsKept) {
    const PostedInvoice posted = sale();
    given("update ccclientes set cnumcedula = '' where cidcliente = 'C001'");
    QString refusal;
    EXPECT_EQ(met_poldrunwebservice(session, loaded(posted), "0001", refusal), false);
    EXPECT_EQ(refusal, "Respuesta de Certivel:  No está configurado el puente del certificador.");

    // The bridge keeps the document it is given and answers the verdict.
    programAnswering("certifier/bridge_command", "documento.xml", "false|serie vencida");
    EXPECT_EQ(met_poldrunwebservice(session, loaded(posted), "0001", refusal), false);
    // The first field of the answer is the verdict, taken in either case, as TRUE below shows; the
    // rest, bar included, ends up in the refusal.
    EXPECT_EQ(refusal, "Respuesta de Certivel: |serie vencida");
    EXPECT_THAT(keptBy("documento.xml"), Mentions("<NITCONTRIBUYENTE>CF</NITCONTRIBUYENTE>"));

    programAnswering("certifier/bridge_command", "documento.xml", "TRUE|anulada");
    given("update ccclientes set cnumcedula = '1234567-8' where cidcliente = 'C001'");
    EXPECT_EQ(met_poldrunwebservice(session, loaded(posted), "0001", refusal), true);
    EXPECT_THAT(keptBy("documento.xml"), Mentions("<NITCONTRIBUYENTE>1234567-8</NITCONTRIBUYENTE><VALORNETO>"));
    // One row for three calls: the two refusals are not logged. The stored answer has a bar of its
    // own, so TRUE|anulada is a single column here.
    EXPECT_THAT(rows("select cnumdocume, crespuesta, ctipodocum from fabitawser"),
                ElementsAre("000000000000001|TRUE|anulada|ANULACION"));
    // Three calls have moved this counter to 3, refused ones included, so a failed attempt uses up
    // a number too.
    EXPECT_EQ(value("select nnotacredi from faparametr").integer(), 3);
    // The document, with the customer's tax number, never reaches the clipboard.
    EXPECT_EQ(user.clipboard, "");
}

} // namespace
} // namespace nivar
