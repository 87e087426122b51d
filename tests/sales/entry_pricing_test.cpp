/*
 * Checks how lines already on an invoice are priced again when the price list or the currency
 * changes. Prices are prepared in the database, lines are stored through the form, and
 * setPriceList() or setCurrency() then works on the whole draft. Either every line takes its new
 * price or the draft stays as it was, its list included.
 */
#include "entry_scenario.h"

namespace nivar {
namespace {

class Repricing : public EntryScenario {
protected:
    // Stores one unit of a product. The second press matters, because the tests look at stored
    // lines being priced again, not at the line being typed.
    void addLine(int place) {
        entry().pressNewLine();
        entry().enterCode(product(place));
        entry().pressNewLine();
    }
    /// The product's price in the list "0002" becomes that, the product taking its prices from the lists.
    void listPrice(int place, int price) {
        given("update inproducto set cvariaprec = 'S' where cnumproduc = '" + product(place) + "'");
        // Adds a row for list 0001 at 1000 too, so that the product can be sold before the list
        // changes. The first arg() fills %1 and both uses of %2, and the later calls fill the
        // lowest number left, so their order must match the text.
        given(QString("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nprecioven) values "
                      "('%1', '%2', '0002', %3), ('%4', '%2', '0001', 1000)")
                  .arg(product(place) + "0002", product(place))
                  .arg(price)
                  .arg(product(place) + "0001"));
    }
};

TEST_F(Repricing, AnotherListPricesEveryLineAgain) {
    listPrice(1, 1200);
    listPrice(9, 3500);
    given("update inproducto set nprecioven = 1000 where cnumproduc = '" + product(9) + "'");
    // Product 9 starts at 3000 in its first list, not the 1000 that listPrice() gives. After the
    // change it is 3500 plus 13 %, 3955, and with 1200 for product 1 the total is 5155.
    given("update inutilprod set nprecioven = 3000 where ccodtipcli = '0001' and cnumproduc = '" + product(9) + "'");
    startManual();
    addLine(1);
    addLine(9);
    entry().setPriceList("0002");
    EXPECT_THAT(lines(), ElementsAre("0001|1|1200|1200|0001", "0009|1|3500|3955|0001"));
    EXPECT_EQ(entry().totals().nmontotota, 5155);
}

TEST_F(Repricing, ALineThatCannotBePricedLeavesAllAsTheyWere) {
    listPrice(9, 3500);
    given("update inproducto set cvariaprec = 'S' where cnumproduc = '" + product(1) + "'");
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nprecioven) values ('" + product(1) +
          "0001', '" + product(1) + "', '0001', 1000)");
    startManual();
    // Product 9 can be priced in list 0002 and comes first; product 1, which has no price there,
    // follows. An update made line by line would already have changed product 9 when product 1
    // fails.
    addLine(9);
    addLine(1);
    EXPECT_EQ(refusalOf([&] { entry().setPriceList("0002"); }), "");
    EXPECT_THAT(user.told(), Contains(Mentions("no está asignado a la lista de precios seleccionada.")));
    EXPECT_THAT(lines(), ElementsAre("0009|1|1000|1130|0001", "0001|1|1000|1000|0001"));
    EXPECT_EQ(entry().draft().header.ccodtipcli, "0001");
}

TEST_F(Repricing, AnExemptCustomerStaysExempt) {
    listPrice(9, 3500);
    startManual();
    // The customer is exempt, so product 9 is sold at 1000 and not 1130. Pricing it again must not
    // bring the tax back: 3500, not 3955.
    entry().enterCustomer("C002");
    addLine(9);
    EXPECT_THAT(lines(), ElementsAre("0009|1|1000|1000|0001"));
    entry().setPriceList("0002");
    EXPECT_THAT(lines(), ElementsAre("0009|1|3500|3500|0001"));
}

TEST_F(Repricing, ATypedPriceChangesOnlyWithTheCurrency) {
    given("update inproducto set cmodipreci = 'S' where cnumproduc = '" + product(1) + "'");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterPrice(5100);
    entry().pressNewLine();
    // The typed 5100 outlives a change of list but is converted with the currency: at a rate of
    // 500, for example, it would become 10.20. The expected price uses the rate stored for the
    // sample day, so it follows the data.
    entry().setPriceList("0002");
    EXPECT_THAT(lines(), ElementsAre("0001|1|5100|5100|0001"));
    entry().setCurrency("002");
    const Decimal rate =
        value("select ntipocamve from cotipocambio where ccodmoneda = '002' and dfechatipo = " + sampleDaySql())
            .number();
    EXPECT_EQ(entry().draft().lines.at(0).npreciouni, (5100 / rate).rounded(2));
}

} // namespace
} // namespace nivar
