#include "printing/layouts/printing_layouts.h"
#include "quick_scenario.h"
#include "quicksale/quick_sale_entry.h"

namespace nivar {
namespace {

class QuickEntry : public QuickScenario {
protected:
    /// A sale at register 0001 whose cashier hands over `cash` for whatever is asked; nothing when it is not set.
    QuickSaleEntry& start() {
        // The sale's form is not one of the suite's: the menu's right, which opened it, is its right.
        session.menuGrants = [](Session&, const QString&) { return true; };
        entry_.emplace(session, signOn, [this](Decimal amount) -> std::optional<CashReceipt> {
            asked.push_back(amount);
            if (!cash)
                return std::nullopt;
            return CashReceipt{.nmontoreci = *cash, .nmontoapli = amount};
        });
        return *entry_;
    }
    void sellLine(int n, Decimal quantity) {
        entry_->enterQuantity(quantity);
        entry_->enterCode(QString::number(7441000000000 + n));
        entry_->storeLine();
    }
    QString registerState() { return value("select cestadoact from facajas where ccodigocaj = '0001'").text(); }

    std::optional<Decimal> cash;
    std::vector<Decimal> asked;
    std::optional<QuickSaleEntry> entry_;
};

TEST_F(QuickEntry, ASaleIsEnteredPostedAndTheNextOneStartsWithTheRegistersNewBalance) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', 2000, 2000)");
    session.devices->layouts.add(printingLayouts());
    QuickSaleEntry& entry = start();
    EXPECT_EQ(registerState(), "O");
    EXPECT_EQ(entry.draft().customer.cnombrecli, "VENTA DE CONTADO");
    EXPECT_EQ(entry.period().balances.cash, 2000);
    sellLine(17, 2);
    // A stored line leaves an empty one of one unit.
    EXPECT_EQ(entry.line().cnumproduc, "");
    EXPECT_EQ(entry.line().ncantidad, 1);
    sellLine(5, 1);
    sellLine(5, 1);
    ASSERT_EQ(entry.draft().lines.size(), 2);
    EXPECT_EQ(entry.draft().lines[1].ncantidad, 2);
    EXPECT_TRUE(entry.deleteLine(1));
    EXPECT_FALSE(entry.deleteLine(1));
    sellLine(5, 1);
    EXPECT_EQ(entry.totals().nmontotota, 3164 + 400);

    cash = 5000;
    EXPECT_TRUE(entry.facturar());
    EXPECT_THAT(asked, ElementsAre(3564));
    EXPECT_THAT(user.notices, Contains("Factura salvada satisfactoriamente... "));
    EXPECT_THAT(rows("select cnombrecli, nmontotota from fadocument"), ElementsAre("VENTA DE CONTADO|3564"));
    EXPECT_THAT(rows("select nmontoreci, nmontoapli from fapagodocu"), ElementsAre("5000|3564"));
    EXPECT_TRUE(entry.draft().lines.empty());
    EXPECT_TRUE(entry.draft().payments.empty());
    EXPECT_EQ(entry.draft().customer.cnombrecli, "VENTA DE CONTADO");
    EXPECT_EQ(entry.period().balances.cash, 2000 + 3564);
    expectBooksBalance(db);

    entry.signOff();
    EXPECT_EQ(registerState(), "D");
}

TEST_F(QuickEntry, ARefusedSaleKeepsItsLinesAndNoPayment) {
    QuickSaleEntry& entry = start();
    EXPECT_EQ(refusalOf([&] { entry.storeLine(); }), "Debe seleccionar un producto");
    sellLine(5, 1);
    // The cashier goes back from the cash.
    EXPECT_FALSE(entry.facturar());
    cash = 1000;
    EXPECT_EQ(refusalOf([&] { entry.facturar(); }), "El monto del vuelto excede el saldo en efectivo");
    EXPECT_EQ(entry.draft().lines.size(), 1);
    EXPECT_TRUE(entry.draft().payments.empty());
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
}

// Where the keys typed behind a refusal go is said by the refusal: a product or a quantity refused is a refusal of the
// line, after which the next item is typed from its quantity on a new line; a refused sale is not.
TEST_F(QuickEntry, ARefusedProductOrQuantityIsARefusalOfTheLineThatLeavesANewOne) {
    given("update inproducto set cdecimales = 'N' where cnumproduc = :p", {{"p", product(5)}});
    QuickSaleEntry& entry = start();
    const auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const Refusal& refused) {
            return refused;
        }
        ADD_FAILURE() << "The action was not refused.";
        return Refusal();
    };
    entry.enterQuantity(3);
    const Refusal unknown = refusal([&] { entry.enterCode("7441000009999"); });
    EXPECT_TRUE(unknown.message.refusesALine);
    // The line begins again as a new item, at its quantity: the keys typed behind the refusal are the next item's.
    EXPECT_EQ(unknown.field, "ncantidad");
    EXPECT_EQ(entry.line().cnumproduc, "");
    EXPECT_EQ(entry.line().ncantidad, 1);

    const std::tuple<const char*, Decimal, const char*> refusals[]{
        {"stock", 101, "La cantidad de producto excede la existencia en la bodega respectiva"},
        {"whole", *Decimal::parse(u"1.5"), "El producto seleccionado no admite decimales en la cantidad a facturar."},
    };
    for (const auto& [kind, quantity, message] : refusals) {
        SCOPED_TRACE(kind);
        entry.enterQuantity(quantity);
        entry.enterCode("7441000000005");
        const Refusal refused = refusal([&] { entry.storeLine(); });
        EXPECT_EQ(refused.message.text, message);
        EXPECT_TRUE(refused.message.refusesALine);
        EXPECT_EQ(refused.field, "ncantidad");
        EXPECT_EQ(entry.line().cnumproduc, "");
        EXPECT_EQ(entry.line().ncantidad, 1);
        EXPECT_TRUE(entry.draft().lines.empty());
    }

    sellLine(5, 1);
    cash = 1000;
    const Refusal sale = refusal([&] { entry.facturar(); });
    EXPECT_EQ(sale.message.text, "El monto del vuelto excede el saldo en efectivo");
    EXPECT_FALSE(sale.message.refusesALine);
}

TEST_F(QuickEntry, TheBuyerIsAnAssociateOrJustAName) {
    QuickSaleEntry& entry = start();
    EXPECT_TRUE(entry.nameEditable());
    entry.enterCustomer(" 1001 ");
    EXPECT_EQ(entry.draft().customer.cidasociad, "1001");
    EXPECT_FALSE(entry.draft().customer.cnombrecli.isEmpty());
    EXPECT_NE(entry.draft().customer.cnombrecli, "VENTA DE CONTADO");
    EXPECT_FALSE(entry.nameEditable());
    // A client is no associate: both are emptied, and an empty buyer is the cash sale's again.
    entry.enterCustomer("C001");
    EXPECT_EQ(entry.draft().customer.cidasociad, "");
    EXPECT_EQ(entry.draft().customer.cnombrecli, "");
    entry.enterCustomer("");
    EXPECT_EQ(entry.draft().customer.cnombrecli, "VENTA DE CONTADO");
    entry.setCustomerName("JUAN PEREZ");
    entry.enterCustomer("");
    EXPECT_EQ(entry.draft().customer.cnombrecli, "JUAN PEREZ");
}

TEST_F(QuickEntry, AProductChosenInTheLookupSellsOneOfItsLot) {
    QuickSaleEntry& entry = start();
    const Row row = *db.row("select cnumproduc, '' as clote, null::date as dfechavenc from inproducto "
                            "where cnumproduc = :p",
                            {{"p", product(17)}});
    entry.pickProduct(row);
    EXPECT_EQ(entry.line().cnumproduc, product(17));
    EXPECT_EQ(entry.line().ncantidad, 1);
    EXPECT_EQ(entry.line().npreciotot, 1582);
    entry.enterQuantity(3);
    entry.pickProduct(row);
    EXPECT_EQ(entry.line().ncantidad, 3);
}

TEST_F(QuickEntry, ARegisterThatAnotherWorkstationHoldsIsRefused) {
    start();
    Workstation other(company);
    EXPECT_EQ(refusalOf([&] {
                  QuickSaleEntry taken(other.session, signOn, {});
                  (void)taken;
              }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    EXPECT_EQ(registerState(), "O");
}

} // namespace
} // namespace nivar
