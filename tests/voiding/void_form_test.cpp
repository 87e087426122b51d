/*
 * Voids invoices the way a cashier does, with typed keys and clicks on the form fafpanulac, and
 * checks what the user is told against what the database holds afterwards. A test first posts its
 * own sale, because the form works on an invoice that is already stored, and then opens the form
 * and loads that invoice by number or by search. Answers to questions are queued before the click
 * or key that raises them. Reading the messages also empties them, so a later check sees just the
 * new ones.
 */
#include "forms/grid.h"
#include "printing/layouts/printing_layouts.h"
#include "sales/line_amounts.h"
#include "sales/posting/post_invoice.h"
#include "support/form_scenario.h"
#include "voiding/ui/voiding_forms.h"

namespace nivar {
namespace {

class VoidForm : public FormScenario {
protected:
    VoidForm() {
        workspace.add(voidingForms());
        given("update fadetimpre set nrowparame = 2, ncolparame = 62 where cconsforma = '0001' and cparametro = '04'");
        session.devices->layouts.add(printingLayouts());
    }

    /// A cash sale of two units of sample product 9 and one of product 5 at register 0001.
    PostedInvoice sale() {
        // Prices and taxes come from the product rows and pass through total_linea, so the amounts
        // follow the sample data instead of being repeated here.
        InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
        for (const auto& [code, quantity] : {std::pair{"007441000000009", 2}, std::pair{"007441000000005", 1}}) {
            const Row product = *db.find("inproducto", {{"cnumproduc", code}});
            const LineAmounts amounts = total_linea({.quantity = quantity,
                                                     .price = product.number("nprecioven"),
                                                     .taxPercent = product.number("nimpuestos")},
                                                    {});
            draft.lines.push_back({.cnumproduc = code,
                                   .cdescprodu = product.text("cnomproduc"),
                                   .cunimedida = product.text("cunimedida"),
                                   .ncantidad = quantity,
                                   .npreciouni = amounts.price,
                                   .nmtoimpues = amounts.tax,
                                   .npreciotot = amounts.total,
                                   .nmontocost = product.number("npreciouni"),
                                   .ccodbodega = "0001",
                                   .cmaneexist = product.yes("cmaneexist")});
        }
        // The total can be taken only once the lines are in the draft. The one payment both
        // receives and applies it, so the invoice is fully paid with no change left over.
        const Decimal total = draft.calcular_totales().nmontotota;
        draft.payments.push_back({.ccodformpa = "01",
                                  .cdetformpa = "Efectivo",
                                  .ccodigocaj = "0001",
                                  .ccodmoneda = "001",
                                  .nmontoreci = total,
                                  .nmontoapli = total});
        return salvar(session, loadSalesRegister(session, "0001"), draft);
    }
};

TEST_F(VoidForm, ATypedNumberIsShownAndVoided) {
    const PostedInvoice posted = sale();
    Form& form = open("fafpanulac");
    EXPECT_EQ(form["ccodigocaj"].text(), "0001");
    EXPECT_EQ(focused(), "cnumdocume");
    // The form pads the typed 1 to the fifteen digits under which the invoice is stored.
    type("1{Enter}");
    EXPECT_EQ(form["cnumdocume"].text(), "000000000000001");
    EXPECT_EQ(form["cstatdocum"].text(), "N");
    EXPECT_EQ(form["nmontotota"].number(), posted.payments[0].nmontoapli);
    EXPECT_EQ(form["cnumasient1"].text(), posted.entry.cnumasient);
    EXPECT_EQ(form.control<Grid>("grdDetalle").rows()[0].text("cdesbodega"),
              value("select cdesbodega from inbodegas where ccodbodega = '0001'"));
    photograph(form);

    // Quotes and the line break are there on purpose: the note is stored without the quotes and
    // with a space where the line broke.
    form["edtObservaciones"].set("Cliente \"devolvió\"\nla compra");
    user.willAnswer(Answer::Yes);
    click("cmdProcesa");
    EXPECT_THAT(user.told(), ElementsAre("Factura anulada satisfactoriamente."));
    EXPECT_EQ(value("select cstatdocum from fadocument"), "A");
    EXPECT_EQ(value("select cnotadocum from fadocument"), "Cliente devolvió la compra");
    // A finished void empties the form, which is why the second click finds no invoice to work on.
    EXPECT_EQ(form["cnumdocume"].text(), "");
    EXPECT_EQ(form["nmontotota"].number(), 0);

    // Voided invoices are not found again by the search, and the Process button asks for one.
    click("cmdProcesa");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar la factura que desea anular"));
}

TEST_F(VoidForm, TheFormsRightTakenWhileItStandsRefusesTheVoidWithNothingWrittenNorBackedUp) {
    sale();
    // The menu answers yes while the form opens and loads. The rights go afterwards, so the
    // refusal has to come from a check made at the click.
    session.menuGrants = [](Session&, const QString&) { return true; };
    open("fafpanulac");
    type("1{Enter}");
    takeEveryRight();
    // Taken after the rights are removed, so that their removal does not count as a change made by
    // the void.
    const Table before = businessDigest(db);
    // With a yes ready for whatever is asked, an unanswered question cannot be what holds the void
    // back.
    user.standingAnswer = Answer::Yes;
    user.told();
    click("cmdProcesa");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    EXPECT_EQ(value("select cstatdocum from fadocument"), "N");
}

TEST_F(VoidForm, AnInvoiceAlreadyVoidedIsToldSoBeforeAnyQuestion) {
    const PostedInvoice posted = sale();
    given("update fadocument set cstatdocum = 'A' where nconsdocum = :id", {{"id", posted.nconsdocum}});
    Form& form = open("fafpanulac");
    type("1{Enter}");
    EXPECT_EQ(form["cstatdocum"].text(), "A");
    click("cmdProcesa");
    EXPECT_THAT(user.told(), ElementsAre("La factura ya fue anulada"));
    // The state is tested before the confirmation, so no answer is queued here.
    EXPECT_THAT(user.questions, IsEmpty());
}

TEST_F(VoidForm, ANumberThatTheRegisterDoesNotHaveIsTold) {
    sale();
    Form& form = open("fafpanulac");
    // Invoice 1 belongs to register 0001. Under 0002 the same number finds nothing, and the
    // customer's name stays empty.
    form["ccodigocaj"].set("0002");
    type("1{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("No se encontró el asiento contable de la factura."));
    EXPECT_EQ(form["cnombrecli"].text(), "");
}

TEST_F(VoidForm, TheSearchOffersTheRegistersNormalInvoicesAndLoadsThePickedOne) {
    const PostedInvoice first = sale();
    const PostedInvoice second = sale();
    // With the second sale voided, the first is the one normal invoice left, so accepting the
    // search at once must bring that one.
    given("update fadocument set cstatdocum = 'A' where nconsdocum = :id", {{"id", second.nconsdocum}});
    Form& form = open("fafpanulac");
    withQuirk("voidsInHistory");
    user.willAnswer(Answer::No);
    // The handler has to be in place before F3 is typed, since that key opens the search.
    inDialog("busquedas", [&](Form& lookup) {
        photograph(lookup, "fafpanulac-busqueda");
        type("{F10}");
    });
    type("{F3}");
    EXPECT_THAT(user.questions, ElementsAre("¿Desea anular una factura en el histórico?"));
    EXPECT_EQ(form["cnumdocume"].text(), first.cnumdocume);
    EXPECT_EQ(form["cstatdocum"].text(), "N");
}

} // namespace
} // namespace nivar
