#include "void_scenario.h"

#include "base/texts.h"

#include <mutex>

namespace nivar {
namespace {

class VoidCommand : public VoidScenario {
protected:
    /// A cash sale of product 9 at 3,390.00.
    PostedInvoice cashSale() {
        startNewInvoice();
        sell(9, 1);
        pay("01");
        return save();
    }
    QString state(const PostedInvoice& posted) {
        return value("select cstatdocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}).text();
    }
    QString commandRefusal(const InvoiceToVoid& invoice) {
        VoidRequest asked = request();
        return refusalOf([&] { anularFactura(session, settings(), invoice, asked); });
    }
};

TEST_F(VoidCommand, ARefusedOrDeclinedVoidWritesNothingOfIt) {
    const PostedInvoice posted = cashSale();
    const InvoiceToVoid invoice = loaded(posted);
    const QStringList before = books();

    InvoiceToVoid returned = invoice;
    returned.saved.lines.set(0, "ncantdevol", 1);
    EXPECT_EQ(commandRefusal(returned), "La factura posee devoluciones y no puede ser anulada");

    user.willAnswer(Answer::No);
    VoidRequest asked = request();
    EXPECT_FALSE(anularFactura(session, settings(), invoice, asked));

    InvoiceToVoid noNumber = invoice;
    noNumber.saved.header.set("cnumdocume", "");
    EXPECT_EQ(commandRefusal(noNumber), "Debe seleccionar la factura que desea anular");

    atInstallation("0045");
    asked.ccodigocaj = "0002";
    EXPECT_THAT(
        refusalOf([&] { anularFactura(session, settings(), invoice, asked); }),
        Mentions("La caja seleccionada no corresponde a la caja en la cual se emitió la factura.\r\rPor favor"));

    EXPECT_THAT(changedSince(before), IsEmpty());
    EXPECT_EQ(state(posted), "N");
    // The backup was taken before the confirmation, and once.
    EXPECT_EQ(value("select count(*) from fadocumori").integer(), 1);
    EXPECT_EQ(value("select count(*) from fadetadori").integer(), 1);
}

TEST_F(VoidCommand, AnInvoiceVoidedMeanwhileIsRefusedAndOfTwoWorkstationsOneVoids) {
    const PostedInvoice posted = cashSale();
    const InvoiceToVoid invoice = loaded(posted);
    ASSERT_TRUE(voidInvoice(posted));
    EXPECT_THAT(user.told(), ElementsAre("Factura anulada satisfactoriamente."));

    // Loaded before the first void: the claim of the header refuses it.
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(commandRefusal(invoice), "La factura ya fue anulada");
    // Loaded after it.
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(commandRefusal(loaded(posted)), "La factura ya fue anulada");

    const PostedInvoice second = cashSale();
    const InvoiceToVoid both = loaded(second);
    const VoidSettings setup = settings();
    std::mutex lock;
    QStringList refusals;
    const int voided = race(2, [&](Workstation& at, int) {
        try {
            guardar_anulacion(at.session, setup, both, request());
        } catch (const Refusal& refusal) {
            const std::scoped_lock held(lock);
            refusals += refusal.message.text;
            throw;
        }
    });
    EXPECT_EQ(voided, 1);
    EXPECT_THAT(refusals, ElementsAre("La factura ya fue anulada"));
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AF'").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(VoidCommand, AFailureAnywhereInTheVoidLeavesEverythingAsItWas) {
    given("update ccclientes set nmntsalcxp = 10000 where cidcliente = 'C001'");
    given("update inproducto set ctipvaluac = 'F' where cnumproduc = :p", {{"p", product(3)}});
    forClient();
    draft.header.cnotadocum = "ENTREGA EN TIENDA";
    sell(9, 1);
    sell(3, 2);
    pay("50", 1000);
    pay("02", 3000).cdocumento = "CH-1";
    pay("01", 50000);
    const PostedInvoice posted = save();
    given("insert into faencautor (nconsdocum, cnumdocume) values (:id, :number)",
          {{"id", posted.nconsdocum}, {"number", posted.cnumdocume}});
    const InvoiceToVoid invoice = loaded(posted);
    const VoidSettings setup = settings();
    sweepFailures([&] { guardar_anulacion(session, setup, invoice, request("ANULADA POR ERROR.")); });
    EXPECT_EQ(state(posted), "A");
    EXPECT_THAT(rows("select cestadauto from faencautor"), ElementsAre("A"));
    EXPECT_THAT(rows("select cidcliente, nsignotran, nmontotran from cctranscxp order by nnumconsec"),
                ElementsAre("C001|-1|1000", "C001|1|1000"));
    EXPECT_EQ(value("select nmntsalcxp from ccclientes where cidcliente = 'C001'").number(), 10000);
    EXPECT_THAT(rows("select cnotadocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}),
                ElementsAre("ANULADA POR ERROR.ENTREGA EN TIENDA"));
    expectBooksBalance(db);
}

TEST_F(VoidCommand, AFailedStepIsToldWithTheGeneralSentence) {
    const PostedInvoice posted = cashSale();
    given("delete from fapagodocu");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(commandRefusal(loaded(posted)),
              " No fue posible encontrar las formas de pago de esta factura . Se presentó una inconsistencia en el "
              "proceso, favor comunicarla a Dornel Tecnología, gracias.");
    EXPECT_EQ(state(posted), "N");
}

TEST_F(VoidCommand, DepositedPaymentsStopTheVoidExceptWhereTheyMayBeVoided) {
    const PostedInvoice posted = cashSale();
    given("update fapagodocu set cestadoact = 'T'");
    EXPECT_THAT(refusalOf([&] { post(posted); }),
                Mentions("No es posible anular la factura ya que se realizaron depósitos de documentos de pago"));
    atInstallation("0483");
    post(posted);
    EXPECT_THAT(rows("select cestadoact from fapagodocu"), ElementsAre("A"));
}

TEST_F(VoidCommand, CashTheRegisterNoLongerHoldsIsNotTakenFromIt) {
    const PostedInvoice posted = cashSale();
    given("update fasaldocaj set nsaldoefec = 3000");
    post(posted);
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj"), ElementsAre("3000|0"));
}

} // namespace
} // namespace nivar
