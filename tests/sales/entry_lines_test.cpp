/*
 * Drives the entry of invoice lines through the form's own actions and checks what reaches the
 * invoice, what is refused and when a supervisor is asked. given() changes the sample rows,
 * pressNewLine() opens a line, enterCode() loads the product, the other fields adjust it, and a
 * second pressNewLine() stores it, unless the register stores a line as soon as it is scanned.
 * lines() shows a stored line as the end of its product code, quantity, price, total and a last
 * code: 0009|3|3000|10170|0001 is 3 at 3000, so 9000, plus 13 % tax. The form keeps its state
 * between steps, so the order of the calls within a test matters.
 */
#include "entry_scenario.h"

namespace nivar {
namespace {

// Tests that use addLine() start with startManual(), where nothing is stored before the button is
// pressed again. Tests of a register that stores each scan at once start with
// signOn().pressNewOrSave() instead, and there a code alone is enough to make a line.
class LineEntryTest : public EntryScenario {
protected:
    /// Types a code, a quantity and F6, as a cashier does at a register that stores by the line button.
    void addLine(int place, Decimal quantity = 1) {
        // pressNewLine() does two jobs: here it opens an empty line, at the end it stores the
        // filled one. The code goes in before the quantity because the quantity is cut down to the
        // stock of the product on the line.
        entry().pressNewLine();
        entry().enterCode(product(place));
        entry().enterQuantity(quantity);
        entry().pressNewLine();
    }
};

TEST_F(LineEntryTest, AScanStoresItsLineInAFewRequests) {
    signOn().pressNewOrSave();
    entry().pressNewLine();
    // Counted only once the line is open, so that signing on and opening the line do not use up
    // the limit of 12 requests, which is meant for the scan alone.
    const qint64 before = db.requests();
    // The code is typed without its leading characters and still has to find product 9.
    entry().enterCode(product(9).right(13));
    EXPECT_LE(db.requests() - before, 12);
    EXPECT_THAT(lines(), ElementsAre("0009|1|3000|3390|0001"));
    // The fields wait for the next scan.
    EXPECT_EQ(entry().lineState(), LineState::New);
    // The stored product must be gone from the fields and the quantity back at 1; otherwise the
    // next scan would start from the values of this one.
    EXPECT_TRUE(entry().line().cnumproduc.isEmpty());
    EXPECT_EQ(entry().line().ncantidad, 1);
}

TEST_F(LineEntryTest, AScanOfTheSameProductAddsToItsLine) {
    signOn().pressNewOrSave();
    entry().pressNewLine();
    // Three scans of one product give one line of quantity 3: 3 x 3000 = 9000, with 13 % tax
    // 10170. The scan of product 1 then opens a second line of 1000 without tax, and the total is
    // 10170 + 1000 = 11170.
    for (int scan = 0; scan < 3; ++scan)
        entry().enterCode(product(9));
    entry().enterCode(product(1));
    EXPECT_THAT(lines(), ElementsAre("0009|3|3000|10170|0001", "0001|1|1000|1000|0001"));
    EXPECT_EQ(entry().totals().nmontotota, 11170);
}

TEST_F(LineEntryTest, ARepeatAtAnotherPriceIsALineOfItsOwn) {
    // Lets the price of product 1 be typed over, which the line at 900 below depends on.
    given("update inproducto set cmodipreci = 'S' where cnumproduc = '" + product(1) + "'");
    startManual();
    addLine(1);
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterPrice(900);
    entry().pressNewLine();
    // Two more at the usual price join the first line, 1 + 2 = 3 at 1000, although the line at 900
    // was stored later. Lines are matched by product and price together, not by product alone and
    // not against the last line only.
    addLine(1, 2);
    EXPECT_THAT(lines(), ElementsAre("0001|3|1000|3000|0001", "0001|1|900|900|0001"));
}

TEST_F(LineEntryTest, DescribesAProductByItsBrandAndModel) {
    // Only product 2 gets a model, so both forms of the description are seen: without a model the
    // text ends in a space after the brand, and with one it goes on with "/Modelo:". The first
    // expected text needs that last space.
    given("update inproducto set cmodelopro = 'X-1' where cnumproduc = '" + product(2) + "'");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    EXPECT_EQ(entry().line().cdescprodu, "ARROZ PRECOCIDO 1 KG EL VALLE/Marca:EL VALLE ");
    entry().enterCode(product(2));
    EXPECT_EQ(entry().line().cdescprodu, "FRIJOLES NEGROS 900 G EL VALLE/Marca:EL VALLE/Modelo:X-1");
}

TEST_F(LineEntryTest, RefusesWhatCannotBeLoaded) {
    // Product 3 is barred from sale and product 5 has no cost price. Together with a code that
    // does not exist they cover three refusals raised while the product is loaded, before any
    // attempt to store the line.
    given("update inproducto set cpermventa = 'N' where cnumproduc = '" + product(3) + "'");
    given("update inproducto set npreciouni = 0 where cnumproduc = '" + product(5) + "'");
    startManual();
    entry().pressNewLine();
    const std::pair<QString, QString> cases[] = {
        {"999999", "El producto seleccionado no existe"},
        {product(3), "El producto seleccionado no permite ventas"},
        {product(5), "No fue posible obtener el precio de costo del producto " + product(5) +
                         " con ese tipo de valuación, por favor verifique"},
    };
    // The cases share one open line, so each also shows that the refusal before it left the form
    // usable. The product must be empty after each, or a later F6 could store a product that was
    // refused.
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(refusalOf([&] { entry().enterCode(code); }), text) << code.toStdString();
        EXPECT_TRUE(entry().line().cnumproduc.isEmpty());
    }
}

TEST_F(LineEntryTest, ClampsTheQuantityToTheStock) {
    // Stock of 5 and of 0 takes the two branches: a quantity of 7 is cut to the 5 in stock, while
    // with nothing in stock a quantity of 3 becomes 1, not 0, and the user gets a notice. Neither
    // is a refusal at this point.
    given("update inexistenc set nexistenci = 5 where cnumproduc = '" + product(1) + "' and ccodbodega = '0001'");
    given("update inexistenc set nexistenci = 0 where cnumproduc = '" + product(2) + "' and ccodbodega = '0001'");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterQuantity(7);
    EXPECT_EQ(entry().line().ncantidad, 5);
    entry().enterCode(product(2));
    entry().enterQuantity(3);
    EXPECT_EQ(entry().line().ncantidad, 1);
    EXPECT_THAT(user.notices, Contains("No hay existencias en la bodega seleccionada"));
}

TEST_F(LineEntryTest, ChecksTheInvoiceAgainstTheStockOnce) {
    // With 6 in stock and the minimum stock set to 0, all 6 may be sold, as the last step does.
    // Any other minimum would change the quantities at which the refusals below begin.
    given("update inexistenc set nexistenci = 6 where cnumproduc = '" + product(1) + "' and ccodbodega = '0001'");
    given("update inparametr set cvalminimo = 'S'");
    given("update inexistenc set nminexiste = 0");
    startManual();
    addLine(1, 4);
    // 4 on the invoice and 3 more are more than 6.
    entry().pressNewLine();
    // A quantity of 3 is within the stock of 6, so it is not cut when typed. Only F6 adds the 4
    // already on the invoice, finds 4 + 3 = 7, and refuses.
    entry().enterCode(product(1));
    entry().enterQuantity(3);
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "La cantidad de producto solicitada en ésta factura, excede la existencia en la bodega seleccionada");
    // 4 more equal to the 4 already there are checked too.
    entry().enterCode(product(1));
    // The same quantity as the stored line is the case to watch: a check that recognised the line
    // under change by its quantity would leave the stored 4 out and let 4 + 4 = 8 through.
    entry().enterQuantity(4);
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "La cantidad de producto solicitada en ésta factura, excede la existencia en la bodega seleccionada");
    // The line under change does not count against itself.
    entry().pressChangeLine(0);
    entry().pressChangeLine(0);
    // Were the stored 4 counted as well, 4 + 6 = 10 would be refused. The change replaces the 4,
    // so 6 against a stock of 6 passes and one line remains.
    entry().enterQuantity(6);
    entry().pressNewLine();
    EXPECT_THAT(lines(), ElementsAre("0001|6|1000|6000|0001"));
}

TEST_F(LineEntryTest, RefusesABadLine) {
    // Both faults get past the loading of the product and are caught only when F6 stores the line:
    // 2.5 of a product sold in whole units, and a product whose price is 0. Product 2 is typed
    // over the refused line, so the invoice stays empty.
    given("update inproducto set cdecimales = 'N' where cnumproduc = '" + product(1) + "'");
    given("update inproducto set nprecioven = 0, cmaneexist = 'N' where cnumproduc = '" + product(2) + "'");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterQuantity(Decimal::parse(u"2.5").value());
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "El producto seleccionado no admite decimales en la cantidad a facturar.");
    entry().enterCode(product(2));
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }), "El precio del producto debe ser mayor que cero");
    EXPECT_THAT(lines(), IsEmpty());
}

// What a refusal refused is said where it is raised: a code or a quantity refused on the line that the next scan fills
// is a refusal of a line, whether the register stores it as it is scanned or the unknown code is typed before F6;
// the stock refused as F6 stores the typed line, or a code refused on a line under change, is not.
TEST_F(LineEntryTest, OnlyTheCodeAndTheQuantityOfTheLineForTheNextScanAreRefusalsOfALine) {
    // No stock of product 2 gives a refusal that comes at a different moment in each mode: with
    // the scan where lines are stored at once, with F6 where they are not.
    given("update inexistenc set nexistenci = 0 where cnumproduc = '" + product(2) + "' and ccodbodega = '0001'");
    // Whether the action's refusal, thrown or told, is one of a line; none where nothing was refused.
    const auto ofALine = [this](const std::function<void()>& action) -> std::optional<bool> {
        // Messages from an earlier action are dropped first, or the last one could be taken for
        // the answer to this action. A refusal reaches the test either as an exception or as a
        // message to the user, so both ways are read.
        user.messages.clear();
        try {
            action();
        } catch (const Refusal& refusal) {
            return refusal.message.refusesALine;
        }
        return user.messages.empty() ? std::nullopt : std::optional(user.messages.back().refusesALine);
    };
    // The form is closed before the register's setting is changed, so each pass signs on afresh
    // under its own mode. The trace names the mode, since the same expectations run twice.
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "stored as scanned" : "stored by F6");
        closeForm();
        given(QString("update facajas set cautosave = '%1'").arg(atOnce ? 'S' : 'N'));
        signOn().pressNewOrSave();
        entry().pressNewLine();
        EXPECT_EQ(ofALine([&] { entry().enterCode("999999"); }), true);
        if (atOnce) {
            // Here the scan itself tries to store the line, so the missing stock is refused as
            // part of entering the code and counts as a refusal of a line.
            EXPECT_EQ(ofALine([&] { entry().enterCode(product(2)); }), true);
            entry().enterCode(product(1));
        } else {
            // Loading product 2 is not refused in this mode; the stock is checked by F6, and that
            // refusal does not count as one of a line. Product 1 then replaces it on the same open
            // line.
            entry().enterCode(product(2));
            EXPECT_EQ(ofALine([&] { entry().pressNewLine(); }), false);
            entry().enterCode(product(1));
            entry().pressNewLine();
        }
        // The change below needs a stored line at index 0, so the test stops here if there is
        // none. Both modes must arrive at the same single line.
        ASSERT_THAT(lines(), ElementsAre("0001|1|1000|1000|0001"));
        entry().pressChangeLine(0);
        ASSERT_EQ(entry().lineState(), LineState::Changing);
        // The same unknown code that gave true on a new line gives false on a line under change.
        EXPECT_EQ(ofALine([&] { entry().enterCode("999999"); }), false);
    }
}

// F6 on the line that a stored scan opened, with nothing typed on it, answered "Debe seleccionar un producto", and at
// the register that box took the next scan. A line that something was typed on still needs its product.
TEST_F(LineEntryTest, F6OnANewLineWithNothingTypedKeepsItOpenForTheNextScan) {
    // The scan of product 1 stores its line and opens the next one, which is the empty line that
    // F6 is then pressed on.
    signOn().pressNewOrSave();
    entry().pressNewLine();
    entry().enterCode(product(1));
    ASSERT_EQ(entry().lineState(), LineState::New);
    entry().pressNewLine();
    EXPECT_EQ(entry().lineState(), LineState::New);
    // The focus is asked back to the product field; without that the next scan could land in some
    // other field.
    EXPECT_EQ(entry().takeFocusRequest(), "cnumproduc");
    entry().enterCode(product(2));
    EXPECT_EQ(lines().size(), 2);

    // A typed quantity is enough to make the line count as begun, so F6 no longer passes over it
    // and asks for the product. The two stored lines are untouched.
    entry().enterQuantity(3);
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }), "Debe seleccionar un producto");
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(LineEntryTest, AChangedLineGoesLastAndADeletedOneCountsForTheLimit) {
    startManual();
    addLine(1);
    addLine(2);
    addLine(9);
    entry().pressChangeLine(0);
    EXPECT_EQ(entry().line().cnumproduc, product(1));
    entry().enterQuantity(2);
    entry().pressNewLine();
    EXPECT_THAT(lines(), ElementsAre("0002|1|1500|1500|0001", "0009|1|3000|3390|0001", "0001|2|1000|2000|0001"));

    // The answer has to be ready before the deletion, which asks first. Index 1 is product 9 in
    // the new order, and 1500 + 2000 = 3500 is left.
    user.willAnswer(Answer::Yes);
    entry().pressDeleteLine(1);
    EXPECT_THAT(lines(), ElementsAre("0002|1|1500|1500|0001", "0001|2|1000|2000|0001"));
    EXPECT_EQ(entry().totals().nmontotota, 3500);
    // Still 3 with two lines left: the deletion does not lower the count, and storing the changed
    // line did not raise it. A limit based on this count is not eased by deleting lines.
    EXPECT_EQ(entry().rowsAdded(), 3);
}

TEST_F(LineEntryTest, LimitsTheLinesAtOneInstallation) {
    // Under this setting the twenty-first line is still stored and the twenty-second is refused.
    // That refusal comes with F6, not when the code is typed, so the product loads normally first.
    withQuirk("limitsTo20Lines");
    startManual();
    for (int place = 1; place <= 21; ++place)
        addLine(place);
    EXPECT_EQ(lines().size(), 21);
    entry().pressNewLine();
    entry().enterCode(product(22));
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }), "No puede facturar más artículos");
}

TEST_F(LineEntryTest, AsksBeforeSellingAnExpiredLot) {
    // The lots are dated from the invoice's day, the server's, which a run that crosses midnight takes past the
    // sample's.
    startManual();
    const QString today = "date '" + session.workDate().toString(Qt::ISODate) + "'";
    // The existing stock row becomes lot L1, which expired yesterday, and a second row adds L2,
    // which expires today. The pair sits on either side of the limit between expired and still
    // good.
    given("update inproducto set cexistlote = 'S' where cnumproduc = '" + product(1) + "'");
    given("update inexistenc set clote = 'L1', dfechavenc = " + today + " - 1 where cnumproduc = '" + product(1) +
          "' and ccodbodega = '0001'");
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, nexistenci, dfechavenc) values ('0001', '" +
          product(1) + "', 'L2', 10, " + today + ")");
    entry().pressNewLine();
    entry().enterCode(product(1));
    EXPECT_EQ(entry().line().clote, "L1");
    // Answering No stops the store but leaves the line open, so another lot can be typed on it.
    // The stored line at index 0 then has lot L2, which shows that nothing was stored here.
    user.willAnswer(Answer::No);
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }), "");
    // A lot typed stays through the reloads; one that expires today is not expired.
    entry().enterLot("L2");
    entry().enterQuantity(3);
    EXPECT_EQ(entry().line().clote, "L2");
    entry().pressNewLine();
    EXPECT_EQ(entry().draft().lines.at(0).clote, "L2");
}

TEST_F(LineEntryTest, ADiscountAboveTheCategoryLimitNeedsTheSupervisor) {
    // The limit is 10 % and product 1 costs 1000, so a discount of exactly 10 %, 100 in money,
    // needs nobody's permission. Asking begins above the limit, as 10.5 % shows.
    given("update incateprod set nporcdescu = 10");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterDiscountPercent(10);
    EXPECT_THAT(authorisations, IsEmpty());
    EXPECT_EQ(entry().line().nmontodes, 100);

    authorises = false;
    EXPECT_EQ(refusalOf([&] { entry().enterDiscountPercent(Decimal::parse(u"10.5").value()); }), "");
    EXPECT_THAT(user.notices, Contains("No se puede realizar ese descuento"));
    // The refused percentage is not kept: the line has its earlier one, and is stored with it.
    EXPECT_EQ(entry().line().ndescuento, 10);
    EXPECT_EQ(entry().line().nmontodes, 100);
    // An amount that comes to more than the limit is refused too, and not applied.
    EXPECT_EQ(refusalOf([&] { entry().enterDiscountAmount(200); }), "");
    EXPECT_EQ(entry().line().nmontodes, 100);
    // One request for 10.5 % and one for 200, which is 20 % of 1000. Storing the line at its
    // earlier 10 % adds none, so the count is the same after F6.
    EXPECT_EQ(authorisations.size(), 2);
    entry().pressNewLine();
    EXPECT_EQ(entry().draft().lines.at(0).ndescuento, 10);
    EXPECT_EQ(entry().draft().lines.at(0).nmontodesc, 100);
    EXPECT_EQ(authorisations.size(), 2);

    authorises = true;
    entry().pressNewLine();
    entry().enterCode(product(1));
    // An amount is turned into its percentage before it is held to the limit: 125 of 1000 is 12.5
    // %, and 875 is left to pay. The line is stored beside the first one, not added to it,
    // although the product is the same.
    entry().enterDiscountAmount(125);
    EXPECT_EQ(entry().line().ndescuento, Decimal::parse(u"12.5").value());
    EXPECT_EQ(entry().line().npreciotot, 875);
    // What the supervisor allowed is stored without asking twice.
    entry().pressNewLine();
    EXPECT_EQ(entry().draft().lines.at(1).ndescuento, Decimal::parse(u"12.5").value());
    EXPECT_EQ(authorisations.size(), 3);
}

TEST_F(LineEntryTest, AStoredLineIsHeldToTheCategoryLimitHoweverItsDiscountCame) {
    // The product's own discount of 15 % is above its category's 10 %, and it comes with the code
    // instead of being typed. Customer 1001 is entered first because discounts are set to apply to
    // associates only.
    given("update incateprod set nporcdescu = 10");
    given("update faparametr set capldesaso = 'S'");
    given("update inproducto set nporcdescu = 15");
    startManual();
    entry().enterCustomer("1001");
    entry().pressNewLine();
    entry().enterCode(product(1));
    ASSERT_EQ(entry().line().ndescuento, 15);
    authorises = false;
    // The 15 % loads without a refusal and is stopped by F6, after a single request to the
    // supervisor. A limit checked only where discounts are typed would let this line through.
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }), "");
    EXPECT_THAT(entry().draft().lines, IsEmpty());
    EXPECT_EQ(authorisations.size(), 1);
}

TEST_F(LineEntryTest, DiscountsOnlyForAssociatesWhereThatIsTheRule) {
    given("update faparametr set capldesaso = 'S'");
    given("update inproducto set nporcdescu = 5");
    startManual();
    // With no customer entered, the product's 5 % is not applied, and a typed 5 % comes to an
    // amount of 0.
    entry().pressNewLine();
    entry().enterCode(product(1));
    EXPECT_EQ(entry().line().ndescuento, 0);
    entry().enterDiscountPercent(5);
    EXPECT_EQ(entry().line().nmontodes, 0);
    entry().enterCustomer("1001");
    // The code is typed again so that the product loads with the associate known. Now the 5 %
    // counts: 1000 - 50 = 950.
    entry().enterCode(product(1));
    EXPECT_EQ(entry().line().ndescuento, 5);
    EXPECT_EQ(entry().line().npreciotot, 950);
}

TEST_F(LineEntryTest, ReadsTheCodesOfEachInstallation) {
    withQuirk("readsScaleLabels");
    startManual();
    entry().pressNewLine();
    // The product keeps no stock, so a labelled quantity as large as 999999 is not cut down to
    // what is in the warehouse.
    given("insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, nprecioven, npreciouni, "
          "cpermventa, cdecimales, cmaneexist, ccodmoneda) values ('000000000000123', 'QUESO', '0001', '0002', 10, 8, "
          "'S', 'S', 'N', '001')");
    const struct {
        const char* reading;
        int quantity;
    } labels[] = {{"260123001500", 1500}, {"260123999999", 999999}, {"260123000007", 7}};
    // In 260123001500 the last six digits, 001500, are the quantity 1500, and the 123 before them
    // finds product 000000000000123. The three labels cover leading zeros and the largest quantity
    // that six digits can hold.
    for (const auto& [reading, quantity] : labels) {
        entry().enterCode(reading);
        EXPECT_EQ(entry().line().cnumproduc, "000000000000123") << reading;
        EXPECT_EQ(entry().line().ncantidad, quantity) << reading;
    }
    // The next code is not weighed.
    entry().enterCode(product(1));
    EXPECT_FALSE(entry().line().weighed);
    // A label's quantity is six digits; any other label names no product.
    for (const char* reading :
         {"260123+00123", "2601231e0003", "260123 00123", "2601230012.5", "260123-00012", "26012300150", "260123"}) {
        // A good product is loaded first, so the empty product checked at the end is the work of
        // the refusal and not a leftover. The first five labels have the full twelve characters
        // with a sign, exponent, space or point in the quantity, which a lenient number parser
        // might accept; the last two are too short.
        entry().enterCode(product(1));
        Refusal refusal;
        try {
            entry().enterCode(reading);
            ADD_FAILURE() << reading << " was read";
        } catch (const Refusal& refused) {
            refusal = refused;
        }
        EXPECT_EQ(refusal.message.text + "|" + refusal.message.title + "|" + refusal.field,
                  "El producto seleccionado no existe|cargar_producto|cnumproduc")
            << reading;
        EXPECT_EQ(entry().line().cnumproduc, "") << reading;
    }
}

TEST_F(LineEntryTest, AnUnknownLabelledPriceIsUnknown) {
    withQuirk("labelledPrices");
    given("update inproducto set cprecbarra = 'S' where cnumproduc = '" + product(1) + "'");
    startManual();
    entry().pressNewLine();
    // The first nine characters, 999999999, match no product, so the reading is refused like any
    // unknown code and no price is taken from it.
    EXPECT_EQ(refusalOf([&] { entry().enterCode("999999999012345"); }), "El producto seleccionado no existe");
    // The first nine characters name the product and the next five its price.
    given("insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, nprecioven, npreciouni, "
          "cpermventa, cmaneexist, cprecbarra, ccodmoneda) values ('000000444123456', 'CARNE', '0001', '0001', 10, 8, "
          "'S', 'N', 'S', '001')");
    // Here 444123456 finds product 000000444123456 and 01234 is the price 1234; the last
    // character, 5, belongs to neither. The stored line shows the product's own 10 as its price
    // and the label's 1234 as its total.
    entry().enterCode("444123456012345");
    EXPECT_EQ(entry().line().npreciouni, 1234);
    entry().pressNewLine();
    EXPECT_THAT(lines(), ElementsAre("3456|1|10|1234|0001"));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// The unnamed namespace is opened again in the same file, so it is the same one and LineEntryTest
// is still known here.
TEST_F(LineEntryTest, AQuantityTypedInTheGridIsCheckedOrPutBack) {
    withQuirk("typesQuantitiesInGrid");
    given("update facajas set chabitgrid = 'S'");
    given("update inexistenc set nexistenci = 6 where cnumproduc = '" + product(1) + "' and ccodbodega = '0001'");
    startManual();
    addLine(1, 2);
    addLine(9);
    // A quantity of 5 fits the stock of 6, and the line is reckoned again in its place, unlike a
    // line changed through the form, which moves to the end. A quantity of 7 is refused outright
    // instead of being cut to 6, and the stored 5 stays.
    entry().typeGridQuantity(0, 5);
    EXPECT_THAT(lines(), ElementsAre("0001|5|1000|5000|0001", "0009|1|3000|3390|0001"));
    EXPECT_EQ(refusalOf([&] { entry().typeGridQuantity(0, 7); }),
              "La cantidad de producto excede la existencia en la bodega respectiva");
    EXPECT_THAT(lines(), ElementsAre("0001|5|1000|5000|0001", "0009|1|3000|3390|0001"));
}

TEST_F(LineEntryTest, ShowsWhatIsLeftOfTheCreditAtOneInstallation) {
    atInstallation("0146");
    // The credit left is the customer's maximum less the invoice: 2000 - 1000 = 1000, then 2000 -
    // 3000 = -1000. Going over the maximum does not refuse the line; the amount is only shown in
    // red.
    given("update ccclientes set nmtomaximo = 2000 where cidcliente = 'C001'");
    startManual();
    entry().enterCustomer("C001");
    addLine(1);
    EXPECT_EQ(entry().remainingCredit()->amount, 1000);
    addLine(1, 2);
    EXPECT_EQ(entry().remainingCredit()->amount, -1000);
    EXPECT_TRUE(entry().remainingCredit()->red);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(LineEntryTest, KeepsAnAssociateWithinTheMonthlyMaximum) {
    withQuirk("limitsMonthlySales");
    // The maximum is 5 a month and 2.4 are already recorded for associate 1001, which leaves 2.6.
    // The maximum is kept per associate, so without a customer the product cannot be stored at
    // all.
    given("update inproducto set cvalmaxven = 'S', nmaxvenmes = 5 where cnumproduc = '" + product(1) + "'");
    given("insert into fabitaxsoc (cidasociad, cnumproduc, ncantidad, dfechamovi) values ('1001', '" + product(1) +
          "', 2.4, current_date)");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "No se permite facturar este producto, debe seleccionar un asociado, por favor verificar.");
    entry().enterCustomer("1001");
    entry().enterCode(product(1));
    // 2.4 + 3 = 5.4 is above 5 and refused. The message gives the 2.6 left rounded to 3, while the
    // check works with 2.6 itself, so 2 is the quantity that passes.
    entry().enterQuantity(3);
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "Estimado usuario, según la cantidad indicada en el parámetro máximo de venta al mes por asociado la "
              "cantidad disponible por facturar son de: 3 productos.");
    entry().enterQuantity(2);
    entry().pressNewLine();
    EXPECT_THAT(lines(), ElementsAre("0001|2|1000|2000|0001"));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(LineEntryTest, ProposesTheLotToSellFirst) {
    // Product 3 goes first in, first out; product 1 by average cost.
    for (int place : {1, 3}) {
        // Both products get the same two lots with the same dates, so the different proposals, B
        // for product 3 and A for product 1, come from the way each product is valued. Dates
        // reckoned from the first of the month do not shift with the day of the sample.
        given("update inproducto set cexistlote = 'S' where cnumproduc = '" + product(place) + "'");
        given("update inexistenc set clote = 'A', dfechavenc = date_trunc('month', " + sampleDaySql() +
              ") + interval '30 days' "
              "where cnumproduc = '" +
              product(place) + "' and ccodbodega = '0001'");
        given("insert into inexistenc (ccodbodega, cnumproduc, clote, nexistenci, dfechavenc) values ('0001', '" +
              product(place) + "', 'B', 10, date_trunc('month', " + sampleDaySql() + ") + interval '49 days')");
    }
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(3));
    EXPECT_EQ(entry().line().clote, "B");
    entry().enterCode(product(1));
    EXPECT_EQ(entry().line().clote, "A");
}

TEST_F(LineEntryTest, ADiscountAmountOnNothingIsNoPercentage) {
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().enterQuantity(1);
    // The price is set on the line directly, without the checks of a typed one. With 1 x 0 = 0 to
    // discount from, the percentage would be a division by zero, and it has to come out as 0.
    entry().line().npreciouni = 0;
    entry().enterDiscountAmount(10);
    EXPECT_EQ(entry().line().ndescuento, 0);
}

} // namespace
} // namespace nivar
