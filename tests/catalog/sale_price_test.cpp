/*
 * Checks how a sale price follows from a product, its category and a price list, how currencies
 * enter into it, and what is answered when data is missing. The fixture inserts one category, one
 * product and one list row; the tests change a few columns and ask again. A failure shows in what
 * the user was told, because the price itself is then just 0.
 */
#include "catalog/sale_price.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Product "X" has the fixed price 900 and a margin of 50; in list "0001", 800 and 10. Its base price is 200.
class SalePrice : public Scenario {
protected:
    SalePrice() {
        given("insert into incateprod (ccateprodu) values ('CAT')");
        given("insert into inproducto (cnumproduc, ccateprodu, ccodmoneda, nprecioven, nmtoutilid, npreciorea) "
              "values ('X', 'CAT', '001', 900, 50, 200)");
        given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nprecioven, nmtoutilid) "
              "values ('X0001', 'X', '0001', 800, 10)");
    }

    void productHas(const Values& columns) { db.update("inproducto", columns, {{"cnumproduc", "X"}}); }
};

TEST_F(SalePrice, TheCategoryOverridesTheListAndTheListTheProduct) {
    const struct {
        int categoryMargin;
        const char *perList, *fromCost, *fromBase;
        int price;
    } cases[]{{25, "S", "N", "N", 900}, {25, "S", "S", "N", 100}, {25, "S", "N", "S", 250},
              {0, "S", "N", "N", 800},  {0, "S", "S", "N", 88},   {0, "S", "S", "S", 220},
              {0, "N", "N", "N", 900},  {0, "N", "S", "N", 120},  {0, "N", "N", "S", 300}};
    // Every case sets all four switches, so nothing carries over from the one before. A category
    // margin other than 0 beats the list: cost 80 at 25% gives 100, not 88. With 0, the list's 10%
    // gives 88, or the product's 50% gives 120 when lists are off. With both cost and base on, the
    // base wins: 200 plus 10% is 220.
    for (const auto& example : cases) {
        db.update("incateprod", {{"nporcutil", example.categoryMargin}}, {{"ccateprodu", "CAT"}});
        productHas(
            {{"cvariaprec", example.perList}, {"ccalcpreci", example.fromCost}, {"cpreciorea", example.fromBase}});
        EXPECT_EQ(precioventa(session, "X", "0001", 80, "001"), example.price);
    }
}

TEST_F(SalePrice, TheCostAndThePriceAreConvertedAtTheSellRate) {
    productHas({{"ccodmoneda", "002"}, {"ccalcpreci", "S"}});
    // Cost 1020 plus 50% is 1530 in the local currency; 3 in currency 002 means a rate of 510.
    EXPECT_EQ(precioventa(session, "X", "0001", 1020, "002"), 3);
    EXPECT_EQ(precioventa(session, "X", "0001", 1020), 1530);

    ExchangeRates rates(session);
    const Row product = *db.row("select p.*, 100 as nporcutil from inproducto p where cnumproduc = 'X'");
    // Loads the rate beforehand, so that the count taken next proves this overload sends no
    // request. The margin of 100 in the row beats the product's 50: 1020 doubles to 2040.
    rates.getcambio("002");
    const qint64 start = db.requests();
    EXPECT_EQ(precioventa(session, rates, product, "0001", 1020, "001"), 2040);
    EXPECT_EQ(db.requests(), start);
}

TEST_F(SalePrice, EachFailureIsToldAndAnswersZero) {
    const std::pair<const char*, const char*> cases[]{
        {"update inproducto set ccodmoneda = 'YEN'", "Error consultando tipo de cambio"},
        {"update inproducto set cvariaprec = 'S'", "El producto X no está asignado a la lista de precios"},
        {"alter table inutilprod rename to gone", "Error consultando precio por lista de precios/tipo cliente"},
        {"update inproducto set ccateprodu = 'NONE'", "categoría del producto no definido"},
        {"update inproducto set ccalcpreci = 'S'", "Error calculando tipo de cambio"},
        {"delete from inproducto where cnumproduc = 'X'", "Producto no encontrado"},
        {"delete from coparametr", "Moneda local no establecida"}};
    // The damage adds up from case to case, so the order matters: each message must win over the
    // faults already in place. List "0002" has no row for X, which the second case relies on.
    for (const auto& [breakage, text] : cases) {
        given(breakage);
        EXPECT_EQ(precioventa(session, "X", "0002", 80, "001"), 0);
        EXPECT_THAT(user.told(), ElementsAre(Mentions(text)));
    }
}

TEST_F(SalePrice, TheConsolidationDatabaseHasItsOwnPrices) {
    given("create schema central");
    for (const QString table : {"coparametr", "comoneda", "inproducto", "incateprod"})
        given("create table central." + table + " as select * from " + table);
    // Changed after the copy, so the two databases differ in this price and 5 or 900 tells which
    // one was read.
    given("update central.inproducto set nprecioven = 5");
    given("update faparametr set cconsolida = 'S', cbasedatos = 'central'");
    atInstallation("E002");
    EXPECT_EQ(precioventa2(session, "X", "0001", 80, "001"), 5);
    EXPECT_EQ(precioventa(session, "X", "0001", 80, "001"), 900);
}

} // namespace
} // namespace nivar
