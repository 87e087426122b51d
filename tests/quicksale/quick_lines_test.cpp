/*
 * Runs the arithmetic and rules of quick sale lines against a scenario database, without a form.
 * The tests set up data with SQL through given(), then either enter values on a loose
 * QuickLineEntry through lines() or call sell(), which works on the shared draft, so each later
 * expectation depends on the sales before it. refusalOf() turns a refusal into its text, empty
 * when nothing was refused, while answers for the cashier are queued on user before the call that
 * asks for them. The last tests call the free functions that read the session and its settings.
 */
#include "quick_scenario.h"

namespace nivar {
namespace {

using QuickLinesTest = QuickScenario;

TEST_F(QuickLinesTest, AProductTypedShortIsReadPaddedAndPricedFromTheList) {
    QuickLineEntry line;
    // The quantity goes in before the code, because entering the code also takes the cost, which
    // depends on the quantity.
    lines().enterQuantity(line, 2);
    lines().enterCode(line, "7441000000017");
    EXPECT_EQ(line.cnumproduc, product(17));
    EXPECT_EQ(line.cdescprodu, name(17));
    EXPECT_EQ(line.npreciouni, 1400);
    EXPECT_EQ(line.npreciocos, 1120);
    EXPECT_EQ(line.nexistenci, 100);
    // Two units at 1400 are 2800, and 13% tax adds 364, which gives 3164.
    EXPECT_EQ(line.npreciotot.toString(), "3164");

    // At quantity 0, as the form opens, a product that keeps stock has no cost to take.
    QuickLineEntry empty;
    EXPECT_EQ(refusalOf([&] { lines().enterCode(empty, "7441000000017"); }),
              "No fue posible obtener el precio de costo del producto seleccionado");
    // A refused code leaves the entry without a product, so nothing half read can be added to the
    // sale.
    EXPECT_TRUE(empty.cnumproduc.isEmpty());
    EXPECT_EQ(refusalOf([&] { lines().enterCode(empty, "999"); }),
              "El producto seleccionado no existe, no admite ventas ó ");
}

TEST_F(QuickLinesTest, TheLineAmountsFollowThePercentageOrTheAmountTyped) {
    // The discount comes off before the tax: 3 x 1000 = 3000, less 10% (300) leaves 2700, whose
    // 13% is 351, for a total of 3051.
    QuickLineEntry line{.ncantidad = 3, .npreciouni = 1000, .ndescuento = 10, .nimpuestos = 13};
    lines().total_linea(line);
    EXPECT_EQ(QStringList({line.nmontodes.toString(), line.nmtoimpues.toString(), line.npreciotot.toString()}),
              QStringList({"300", "351", "3051"}));

    line = {.ncantidad = 1, .npreciouni = 1000};
    // The percentage is derived from the amount: 150 of 1000 is 15. An amount equal to the whole
    // line is not kept as 100%, but sets both percentage and amount to 0.
    lines().enterAmount(line, 150);
    EXPECT_EQ(line.ndescuento, 15);
    lines().enterAmount(line, 1000);
    EXPECT_EQ(line.ndescuento, 0);
    EXPECT_EQ(line.nmontodes, 0);

    const std::tuple<const char*, std::function<void(QuickLineEntry&)>, const char*> corrections[]{
        {"quantity", [&](QuickLineEntry& l) { lines().enterQuantity(l, 0); }, "Cantidad incorrecta"},
        {"price", [&](QuickLineEntry& l) { lines().enterPrice(l, -5); }, "Precio incorrecto,"},
        {"percentage", [&](QuickLineEntry& l) { lines().enterPercent(l, 100); }, "Descuento incorrecto"},
        {"amount", [&](QuickLineEntry& l) { lines().enterAmount(l, -1); }, "Descuento incorrecto"},
    };
    for (const auto& [field, enter, notice] : corrections) {
        SCOPED_TRACE(field);
        // Cleared for each case, so that the notice matched below can only come from this entry.
        user.notices.clear();
        QuickLineEntry corrected{.ncantidad = 2, .npreciouni = 10};
        enter(corrected);
        EXPECT_THAT(user.notices, ElementsAre(notice));
        // Written in terms of the corrected fields, so it holds whatever value replaced the wrong
        // one, as long as the total was worked out again afterwards.
        EXPECT_EQ(corrected.npreciotot, corrected.ncantidad * corrected.npreciouni - corrected.nmontodes);
    }
}

TEST_F(QuickLinesTest, ARepeatAddsToItsLineOnlyWhenEverythingAgrees) {
    sell(17, 1);
    sell(17, 2);
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_EQ(draft.lines[0].ncantidad, 3);
    // The tax is worked out on the merged quantity: 3 x 1400 = 4200, plus 13% (546), is 4746.
    EXPECT_EQ(draft.lines[0].npreciotot.toString(), "4746");

    // Another discount is another line.
    sell(17, 1, 10);
    EXPECT_EQ(draft.lines.size(), 2);

    // A product that needs serial numbers keeps each number on a line of its own.
    given("update inproducto set cnumserie = 'S' where cnumproduc = :p", {{"p", product(5)}});
    // Both serial numbers are queued first, and each sale of product 5 takes the next one.
    user.willType("S-1");
    user.willType("S-2");
    sell(5, 1);
    sell(5, 1);
    ASSERT_EQ(draft.lines.size(), 4);
    EXPECT_EQ(draft.lines[2].cdescprodu, name(5) + " #S-1");
    EXPECT_EQ(draft.lines[3].cdescprodu, name(5) + " #S-2");
}

TEST_F(QuickLinesTest, TheLineChecksRefuseWhatTheSaleCannotTake) {
    given("update inproducto set cdecimales = 'N' where cnumproduc = :p", {{"p", product(5)}});
    // With 100 in stock, 60 on the draft leave 40: a further 41 is refused although it is below
    // the stock by itself, and 40 is accepted because reaching the stock exactly is allowed.
    sell(17, 60);
    const std::tuple<const char*, int, Decimal, const char*> refusals[]{
        {"stock", 17, 41, "La cantidad de producto excede la existencia en la bodega respectiva"},
        {"whole", 5, *Decimal::parse(u"1.5"),
         "El producto seleccionado no admite decimales en la cantidad a facturar."},
    };
    for (const auto& [kind, n, quantity, message] : refusals) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(refusalOf([&] { sell(n, quantity); }), message);
    }
    sell(17, 40);
    EXPECT_EQ(draft.lines.front().ncantidad, 100);

    QuickLineEntry none;
    EXPECT_EQ(refusalOf([&] { lines().validar_item(none, draft.lines); }), "Debe seleccionar un producto");
}

TEST_F(QuickLinesTest, AnExpiredLotIsSoldOnlyWhenTheCashierAgrees) {
    given("update inproducto set cexistlote = 'S' where cnumproduc = :p", {{"p", product(5)}});
    given("update inexistenc set clote = 'L-OLD', dfechavenc = " + sampleDaySql(-3) +
              " where ccodbodega = '0001' and "
              "cnumproduc = :p",
          {{"p", product(5)}});
    user.willAnswer(Answer::No);
    // Declining gives no message, so the empty draft is what shows that the line was dropped.
    EXPECT_EQ(refusalOf([&] { sell(5, 1); }), "");
    EXPECT_TRUE(draft.lines.empty());
    user.willAnswer(Answer::Yes);
    sell(5, 1);
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_EQ(draft.lines[0].clote, "L-OLD");
}

TEST_F(QuickLinesTest, TheWarehousesOfARegisterComeAfterSellingWithoutStockWhereItMay) {
    const auto listed = [&](const QString& till) {
        QStringList names;
        for (const Row& row : cargar_bodegas(session, till))
            names += row.text("ccodbodega") + "|" + row.text("cdesbodega");
        return names;
    };
    EXPECT_EQ(listed("0002").size(), 1);
    given("update facajas set csinexiste = 'S' where ccodigocaj = '0002'");
    // The entry for selling without stock has no warehouse code, hence nothing before the bar, and
    // it does not need the register to have a warehouse.
    EXPECT_EQ(listed("0002").front(), "|VENTAS SIN EXISTENCIAS");
    given("delete from fabodexcaj where ccodigocaj = '0002'");
    EXPECT_THAT(listed("0002"), ElementsAre("|VENTAS SIN EXISTENCIAS"));
    given("update facajas set csinexiste = 'N' where ccodigocaj = '0002'");
    EXPECT_THAT(listed("0002"), IsEmpty());
}

TEST_F(QuickLinesTest, RepricingFollowsTheListAndStopsAtALineThatCannotBePriced) {
    // The order matters: product 17 is repriced before product 5 fails, which shows that lines
    // already done keep their new prices.
    sell(17, 2, 10);
    sell(5, 1);
    given("update inproducto set nprecioven = 1500, npreciouni = 1200 where cnumproduc = :p", {{"p", product(17)}});
    given("update inproducto set cnumproduc = 'X' where cnumproduc = :p", {{"p", product(5)}});
    const Decimal before = draft.lines[1].npreciotot;
    EXPECT_EQ(refusalOf([&] { lines().recalcular_precios(draft.lines); }), "El producto seleccionado no existe");
    EXPECT_EQ(draft.lines[0].npreciouni, 1500);
    EXPECT_EQ(draft.lines[0].nmontocost, 1200);
    // The line keeps its 10% discount at the new price: 2 x 1500 = 3000, less 300, plus 13% of
    // 2700 (351), is 3051.
    EXPECT_EQ(draft.lines[0].npreciotot.toString(), "3051");
    EXPECT_EQ(draft.lines[1].npreciotot, before);
}

TEST_F(QuickLinesTest, TheBuyerAndTheCashCountFollowTheInstallation) {
    EXPECT_EQ(associateName(session, "NOBODY"), "");
    given("insert into pm30.masoc01 (cta, nombre) values ('A-77', 'SOCIO DEL SISTEMA ANTERIOR')");
    // With this interface set, the name is looked up in pm30.masoc01 by its cta.
    session.interfase = "PM30";
    EXPECT_EQ(associateName(session, "A-77"), "SOCIO DEL SISTEMA ANTERIOR");

    EXPECT_TRUE(countShowsBalance(session));
    // From here the user's type decides: 'C' does not see the balance and 'A' does.
    withQuirk("countBalanceForAdministrators");
    given("update geadminusu set ctipusario = 'C' where ccodigousu = 'ADMIN'");
    EXPECT_FALSE(countShowsBalance(session));
    given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
    EXPECT_TRUE(countShowsBalance(session));
}

TEST_F(QuickLinesTest, TheQuickSaleOffersTheDeductionCounters) {
    given("insert into detipmovim (ccodmovimi, cutilconse, nnumconsec) values ('QS', 'S', 0)");
    // Each call advances the stored counter, so starting from 0 the first number given is 1.
    EXPECT_EQ(getcons(session, "QS"), 1);
    EXPECT_EQ(getcons(session, "QS"), 2);
    EXPECT_EQ(refusalOf([&] { getcons(session, "ZZ"); }), "No existe el tipo de movimiento ZZ");
}

} // namespace
} // namespace nivar
