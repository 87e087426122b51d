/*
 * Drives OrderDocumentEntry without a window: a test puts values into a Row, calls the method that
 * a key or field would trigger, and reads the mended or completed values back from the same Row.
 * SetUp creates a real pending order first, so stored lines have a document to belong to. Lists
 * such as lines, accounts and operation types are fetched through a take call that tells whether
 * there is a new one to show.
 */
#include "core/session_core.h"
#include "purchasing/order_document_entry.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The order screen's rules over the screen's values, on a pending order of supplier 0001.
class OrderDocumentRules : public Scenario {
protected:
    void SetUp() override {
        number = createDocument(
            session, orderKind(),
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDateTime(QDate(2027, 1, 15), {})}});
        entry.emplace(session,
                      OrderDocumentScreen{.kind = &orderKind(), .caption = "Ordenes de Compra", .priced = true});
        values.set("cnumeorden", number);
        values.set("ccodprovee", "0001");
        values.set("cstatusord", "P");
        for (const char* column :
             {"cnumproduc", "cdescprodu", "cunimedida", "ccodoperac", "ccodcentro", "ccuentacon", "ccodbodega"})
            values.set(column, "");
        for (const char* column : {"nnumlinea", "ncantidad", "npreciouni", "ndescuento", "nmtodescue", "npreciotot",
                                   "nimpuestos", "nexistenci"})
            values.set(column, 0);
    }

    QString number;
    // Filled by SetUp once the order exists, so the test bodies can use it without checking.
    std::optional<OrderDocumentEntry> entry;
    Row values;
};

TEST_F(OrderDocumentRules, ALineIsTypedStoredReadAgainAndDeleted) {
    entry->load(values);
    EXPECT_TRUE(entry->takeLineRows());
    EXPECT_TRUE(entry->lineRows().empty());

    entry->nuevo(values);
    EXPECT_EQ(entry->lines().mode(), LineMode::New);
    EXPECT_EQ(values.text("ccodoperac"), "00");
    values.set("cnumproduc", "7441000000001");
    entry->enterProduct(values);
    EXPECT_EQ(values.text("cnumproduc"), "007441000000001");
    EXPECT_FALSE(values.text("cdescprodu").isEmpty());
    EXPECT_EQ(values.text("cunimedida"), "0001");
    // A warehouse brings its account where no cost centre distributes the costs.
    values.set("ccodbodega", "0002");
    entry->chooseWarehouse(values);
    EXPECT_EQ(values.text("ccuentacon"), "");
    given("delete from codistcdep1");
    // The distribution rows are looked up at each call: choosing the same warehouse 0002 again,
    // now that codistcdep1 is empty, brings the account that the first call left blank.
    entry->chooseWarehouse(values);
    EXPECT_EQ(values.text("ccuentacon"), "1-01-04-002");
    EXPECT_TRUE(entry->takeAccounts());
    ASSERT_EQ(entry->accounts().size(), 1);
    EXPECT_EQ(entry->accounts()[0].text("ccuentacon"), "1-01-04-002");
    // Each value is followed by its own recompute, as when fields are left one by one. 2 × 10 =
    // 20, and the 10 percent discount takes off 2, which leaves 18.
    for (const auto& [field, typed] : {std::pair{"ncantidad", 2}, {"npreciouni", 10}, {"ndescuento", 10}}) {
        values.set(field, typed);
        entry->recompute(values, field);
    }
    EXPECT_EQ(values.number("nmtodescue"), 2);
    EXPECT_EQ(values.number("npreciotot"), 18);
    entry->salvar(values);
    entry->load(values);
    EXPECT_FALSE(entry->lines().editing());
    EXPECT_THAT(rows("select cnumproduc, ncantidad, npreciotot, ccodbodega, ccuentacon from cpdetaorde"),
                ElementsAre("007441000000001|2|18|0002|1-01-04-002"));
    ASSERT_EQ(entry->lineRows().size(), 1);
    EXPECT_EQ(values.number("npreciotot"), 18);

    // The stored line comes back to be modified; the grid's line goes after the question.
    entry->modificar(values, 0);
    EXPECT_EQ(entry->lines().mode(), LineMode::Modify);
    EXPECT_EQ(values.integer("nnumlinea"), 1);
    entry->load(values);
    user.willAnswer(Answer::No);
    // A No must leave the line stored, and the same call with a Yes then removes it. The row
    // pointer is taken from lineRows() anew for each call instead of being kept.
    EXPECT_FALSE(entry->borrar(values, &entry->lineRows()[0]));
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->borrar(values, &entry->lineRows()[0]));
    EXPECT_TRUE(rows("select cnumproduc from cpdetaorde").empty());
}

TEST_F(OrderDocumentRules, AWrongAmountIsMendedWithAWordToTheUser) {
    // Quantity and price are mended to 1 and the discounts to 0. The limits themselves are out of
    // range: a price of 0 and a discount of 100 are both refused. Quantity 4 and price 25 are put
    // back before each case, so after the last one, with its discount mended to 0, the total is 4
    // × 25 = 100.
    for (const auto& [field, typed, mended, message] :
         {std::tuple{"ncantidad", -1, 1, "La cantidad solicitada debe ser mayor a cero"},
          {"npreciouni", 0, 1, "El precio debe ser mayor a cero"},
          {"ndescuento", 100, 0, "El descuento debe ser mayor a cero y menor a 100"},
          {"nmtodescue", -3, 0, "El descuento debe ser mayor a cero."}}) {
        SCOPED_TRACE(field);
        values.set("ncantidad", 4);
        values.set("npreciouni", 25);
        values.set(field, typed);
        entry->recompute(values, field);
        EXPECT_EQ(values.number(field), mended);
        EXPECT_THAT(user.told(), Contains(message));
    }
    EXPECT_EQ(values.number("npreciotot"), 100);
}

TEST_F(OrderDocumentRules, OnlyAPendingDocumentTakesLines) {
    values.set("cstatusord", "A");
    EXPECT_FALSE(entry->pendingShown(true, values));
    EXPECT_EQ(refusalOf([&] { entry->nuevo(values); }),
              "No se pueden modificar las solicitudes que son aprobadas o rechazadas");
    EXPECT_FALSE(entry->lines().editing());
    values.set("cstatusord", "P");
    EXPECT_TRUE(entry->pendingShown(true, values));
    // The first argument can switch the answer off by itself: with false, even a pending order
    // gives false.
    EXPECT_FALSE(entry->pendingShown(false, values));
}

TEST_F(OrderDocumentRules, ASupplierIsPaddedAndBringsItsTermsCurrencyAndOperationTypes) {
    for (const char* column : {"ccompania", "cterminosp", "ccodmoneda"})
        values.set(column, "");
    values.set("ccodprovee", "1");
    entry->enterSupplier(values);
    EXPECT_EQ(values.text("ccodprovee"), "0001");
    EXPECT_EQ(values.text("ccompania"), value("select ccompania from cpprovedor where ccodprovee = '0001'").text());
    EXPECT_EQ(values.text("ccodmoneda"), "001");
    EXPECT_TRUE(entry->takeOperationTypes());
    EXPECT_FALSE(entry->operationTypes().empty());

    values.set("ccodprovee", "999");
    entry->enterSupplier(values);
    EXPECT_EQ(values.text("ccodprovee"), "");
    EXPECT_EQ(values.text("ccompania"), "");
    EXPECT_THAT(user.told(), Contains("El proveedor no esta definido"));
    // The list of supplier 0001 was already taken above, and an unknown supplier brings no new
    // one.
    EXPECT_FALSE(entry->takeOperationTypes());
}

TEST_F(OrderDocumentRules, ANewDocumentIsProposedItsNumberAndIsPending) {
    values.set("cnumeorden", "");
    values.set("cstatusord", "");
    for (const char* column : {"dfechaapro", "cnomusuari"})
        values.set(column, "");
    entry->startNew(values);
    // proposedNumber is asked after startNew and must still give the same number, so starting a
    // document may not use the number up.
    EXPECT_EQ(values.text("cnumeorden"), proposedNumber(session, orderKind()));
    EXPECT_EQ(values.text("cstatusord"), "P");
    EXPECT_EQ(values.text("cnomusuari"), session.vpbc_nomusuario);
    EXPECT_TRUE(entry->takeLineRows());
    EXPECT_TRUE(entry->lineRows().empty());
}

} // namespace
} // namespace nivar
