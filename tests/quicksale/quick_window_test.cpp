#include "forms/grid.h"
#include "forms/printing/window_dialogs.h"
#include "forms/type_ahead.h"
#include "printing/layouts/printing_layouts.h"
#include "quicksale/ui/quick_sale_form.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <qpa/qwindowsysteminterface.h>

namespace nivar {
namespace {

class QuickSaleWindow : public FormScenario {
protected:
    /// Signs on to the first register offered, its first warehouse and the first price list.
    QuickSaleForm& openForm() {
        inDialog("fafpcajrap", "{Enter}");
        form_.emplace(workspace);
        show(*form_);
        return *form_;
    }
    static QString code(int n) { return QString::number(7441000000000 + n); }
    const Table& gridRows() { return form_->control<Grid>("grdDetalle").rows(); }
    /// The grid's lines as "product x quantity".
    QStringList saleLines() {
        QStringList lines;
        for (qsizetype row = 0; row < gridRows().size(); ++row)
            lines += gridRows()[row].text("cnumproduc") + " x " + gridRows()[row].number("ncantidad").toString();
        return lines;
    }

    /// The register's drawer holds that balance, and its sales are printed through the print's dialog, to a file.
    void printingToAFile(int balance) {
        given(QString("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', "
                      "%1, %1)")
                  .arg(balance));
        given("update facajas set cselecimpr = 'S' where ccodigocaj = '0001'");
        session.devices->layouts.add(printingLayouts());
        session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
        session.devices->currentPrinter = Spooler::filePrinter();
    }

    std::optional<QuickSaleForm> form_;
};

TEST_F(QuickSaleWindow, ACashierSignsOnSellsAndGivesChangeByKeysAlone) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', 2000, 2000)");
    session.devices->layouts.add(printingLayouts());
    inDialog("fafpcajrap", [&](Form& dialog) {
        EXPECT_EQ(dialog["ccodbodega"].text(), "0001");
        EXPECT_EQ(dialog["ccodtipcli"].text(), "0001");
        photograph(dialog);
        // Enter on the register's list signs on, with the warehouse and the price list offered.
        EXPECT_EQ(focused(), "ccodigocaj");
        type("{Enter}");
    });
    form_.emplace(workspace);
    show(*form_);
    QuickSaleForm& form = *form_;
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
    EXPECT_EQ(form.windowTitle(), "Facturación (Caja -> 0001-Caja principal)");
    EXPECT_TRUE(form["nsaldoefec"].box().isVisibleTo(&form));
    EXPECT_EQ(focused(), "ncantidad");
    // Quantity, product, discount and its amount, then "Guardar Item".
    type("2{Enter}" + code(17) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(focused(), "ncantidad");
    type("1{Enter}" + code(5) + "{Enter}{Enter}{Enter}{Enter}");
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(form["nmontotota"].number(), 3164 + 400);
    photograph(form);

    inDialog("fafprecdin", [&](Form& dialog) {
        EXPECT_EQ(dialog["nmontoapli"].number(), 3564);
        type("5000");
        EXPECT_EQ(dialog["nvuelto"].number(), 1436);
        photograph(dialog);
        type("{Enter}");
    });
    type("{F8}");
    EXPECT_THAT(user.notices, Contains("Factura salvada satisfactoriamente... "));
    // Register 0001 prints its invoices on the graphical layout.
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].layout, "farefactur");
    EXPECT_THAT(rows("select cnombrecli, nmontotota from fadocument"), ElementsAre("VENTA DE CONTADO|3564"));
    EXPECT_THAT(rows("select nmontoreci, nmontoapli from fapagodocu"), ElementsAre("5000|3564"));
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ(form["nmontotota"].number(), 0);
    EXPECT_EQ(form["nsaldoefec"].number(), 2000 + 3564);
    expectBooksBalance(db);

    form_.reset();
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "D");
}

// An Enter once more on the empty Producto moved the cursor on to the discount, where the scan's digits went; and
// after a refused code the Enter typed behind it did the same, and the next item was lost. The refused code leaves the
// cursor on Cantidad, where the next item begins.
TEST_F(QuickSaleWindow, AnEnterOnTheEmptyProductoLeavesTheCursorThere) {
    showBoxes();
    openForm();
    typeAhead("1{Enter}{Enter}" + code(5) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, IsEmpty());
    typeAhead("1{Enter}" + code(9999) + "{Enter}{Enter}1{Enter}" + code(8) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(gridRows()[0].text("cnumproduc"), "00" + code(5));
    EXPECT_EQ(gridRows()[1].text("cnumproduc"), "00" + code(8));
    EXPECT_EQ(focused(), "ncantidad");
}

TEST_F(QuickSaleWindow, AClosedFormFreesItsRegisterAtOnceForAnotherWorkstation) {
    const std::pair<const char*, std::function<void()>> closes[]{
        {"Escape", [&] { type("{Esc}"); }},
        {"done", [&] { form_->done(QDialog::Rejected); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        openForm();
        Workstation other(company);
        EXPECT_THROW(RegisterClaim(other.session, "0001"), Refusal);
        close();
        ASSERT_FALSE(form_->isVisible());
        EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "D");
        std::optional<RegisterClaim> taken;
        EXPECT_NO_THROW(taken.emplace(other.session, "0001"));
        // The closed form, once deleted, leaves the other workstation's claim alone.
        form_.reset();
        EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
    }
}

TEST_F(QuickSaleWindow, TheSaleIsRefusedWhenTheChangeExceedsTheCashInTheRegister) {
    openForm();
    type("1{Enter}" + code(5) + "{Enter}{Enter}{Enter}{Enter}");
    inDialog("fafprecdin", "399{Enter}{Esc}");
    type("{F8}");
    EXPECT_THAT(user.told(), ElementsAre("El efectivo recibido debe ser mayor o igual al monto de la factura."));
    inDialog("fafprecdin", "1000{Enter}");
    type("{F8}");
    EXPECT_THAT(user.told(), ElementsAre("El monto del vuelto excede el saldo en efectivo"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
    EXPECT_EQ(gridRows().size(), 1);
    form_->focus("grdDetalle");
    type("{Delete}");
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ((*form_)["nmontotota"].number(), 0);
}

TEST_F(QuickSaleWindow, TheBuyerIsAnAssociateOrJustAName) {
    QuickSaleForm& form = openForm();
    EXPECT_EQ(form["cnombrecli"].text(), "VENTA DE CONTADO");
    form.focus("cidasociad");
    type("1001{Enter}");
    const QString name = value("select cnombreaso from asmaestras where cidasociad = '1001'").text();
    EXPECT_EQ(form["cnombrecli"].text(),
              name.left(12).trimmed() + " " + name.mid(12, 12).trimmed() + " " + name.mid(24, 18).trimmed());
    EXPECT_FALSE(form["cnombrecli"].editor().isEnabled());
    // A client is no associate: both boxes are emptied.
    form.focus("cidasociad");
    type("C001{Enter}");
    EXPECT_EQ(form["cidasociad"].text(), "");
    EXPECT_EQ(form["cnombrecli"].text(), "");
    EXPECT_TRUE(form["cnombrecli"].editor().isEnabled());
}

TEST_F(QuickSaleWindow, ChoosingAnotherRegisterListsItsWarehouses) {
    given("insert into facajrxcaj (ccodigocaj, ccodigousu) values ('0002', 'ADMIN')");
    given("update facajas set csinexiste = 'S' where ccodigocaj = '0002'");
    inDialog("fafpcajrap", [&](Form& dialog) {
        dialog["ccodigocaj"].enter("0002");
        EXPECT_EQ(dialog["ccodbodega"].text(), "");
        dialog.control<QPushButton>("cmdAceptar").click();
    });
    form_.emplace(workspace);
    EXPECT_EQ(form_->windowTitle(), "Facturación (Caja -> 0002-Caja rápida)");
}

TEST_F(QuickSaleWindow, TheCashCountOpensOnTheRegistersBalance) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', 750, 750)");
    QuickSaleForm& form = openForm();
    inDialog("frmdesgmoneda", [&](Form& count) {
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(count["txtsaldo"].number(), 750);
        count.reject();
    });
    click("cmdDesglose");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(QuickSaleWindow, TheProductLookupOffersTheWarehousesStockAndMovesOn) {
    QuickSaleForm& form = openForm();
    form.focus("cnumproduc");
    const QString name =
        value("select cnomproduc from inproducto where cnumproduc = '00' || :c", {{"c", code(17)}}).text();
    inDialog("busquedas", [&](Form& lookup) {
        photograph(lookup, "fafpfacrap-busquedas");
        type(name + "{Enter}{Enter}");
    });
    type("{F4}");
    EXPECT_EQ(form["cnumproduc"].text(), "00" + code(17));
    EXPECT_EQ(form["ncantidad"].number(), 1);
    EXPECT_EQ(form["npreciotot"].number(), 1582);
    EXPECT_EQ(focused(), "ndescuento");
}

TEST_F(QuickSaleWindow, ASaleWithoutLinesIsRefusedAndAUserWithoutBalancesSeesNone) {
    given("update geadminusu set cversaldos = 'N' where ccodigousu = 'ADMIN'");
    QuickSaleForm& form = openForm();
    EXPECT_FALSE(form["nsaldoefec"].box().isVisibleTo(&form));
    EXPECT_FALSE(form["nsaldodocu"].box().isVisibleTo(&form));
    EXPECT_FALSE(form.control<QPushButton>("cmdDesglose").isEnabled());
    inDialog("fafprecdin", "{Enter}");
    type("{F8}");
    EXPECT_THAT(user.told(), ElementsAre("No se ha incluido ningún producto en la factura"));
}

TEST_F(QuickSaleWindow, AStartThatStopsLeavesTheRegisterFree) {
    inDialog("fafpcajrap", "{Esc}");
    EXPECT_EQ(refusalOf([&] { form_.emplace(workspace); }), "");
    given("update faparametr set ctipasifac = ''");
    inDialog("fafpcajrap", "{Enter}");
    EXPECT_EQ(refusalOf([&] { form_.emplace(workspace); }), "No está definido el tipo de asiento de facturación");
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "D");
}

TEST_F(QuickSaleWindow, ARegisterThatAnotherWorkstationTookIsNotFreedByTheFailedStart) {
    inDialog("fafpcajrap", [&](Form& dialog) {
        // Another workstation takes the register while this one is choosing.
        given("update facajas set cestadoact = 'O' where ccodigocaj = '0001'");
        type("{Enter}");
        (void)dialog;
    });
    EXPECT_THAT(refusalOf([&] { form_.emplace(workspace); }),
                "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
}

TEST_F(QuickSaleWindow, AnUnknownCodeIsRefusedOnceAndTheNextScanGoesOnTheSale) {
    showBoxes();
    QuickSaleForm& form = openForm();
    const QString refusal = "El producto seleccionado no existe, no admite ventas ó";
    typeAhead("1{Enter}" + code(9999) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre(refusal));
    // The refused code is gone and the line begins again at its quantity: the next scan goes into an empty box.
    EXPECT_EQ(focused(), "ncantidad");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    // Scanned as a scanner that sends a Tab before each code does, the next code straight after the one refused.
    typeAhead("{Tab}" + code(9998) + "{Enter}{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}1{Enter}" + code(6) +
              "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre(refusal, refusal));
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(gridRows()[0].text("cnumproduc"), "00" + code(5));
    EXPECT_EQ(gridRows()[1].text("cnumproduc"), "00" + code(6));
    EXPECT_EQ(focused(), "ncantidad");
}

// A cashier who presses Enter after the scan's own, three times in all, at an unknown code: the box stood, but the
// Enters held behind it came back and moved the cursor off Producto, and the next scan was lost without a trace.
TEST_F(QuickSaleWindow, TheEntersPressedAgainAtAnUnknownCodeGoWithItsBox) {
    showBoxes();
    QuickSaleForm& form = openForm();
    typeAhead("1{Enter}");
    ASSERT_EQ(focused(), "cnumproduc");
    typeAhead(code(9999) + "{Enter}{Enter}{Enter}1{Enter}" + code(8) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    ASSERT_EQ(gridRows().size(), 0) << "the line waits for its discount";
    EXPECT_EQ(form["cnumproduc"].text().right(13), code(8));
    EXPECT_EQ(focused(), "ndescuento");
}

// A cashier who starts each line at Cantidad types Tab before each code: the Tab typed ahead behind the refusal's box
// finds the emptied Producto waiting for the next scan, which goes on the sale.
TEST_F(QuickSaleWindow, TheTabTypedForTheNextLineBehindARefusedCodeLeavesTheNextScanOnProducto) {
    showBoxes();
    openForm();
    typeAhead("1{Tab}" + code(9999) + "{Enter}{Enter}{Enter}{Tab}" + code(8) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    ASSERT_EQ(gridRows().size(), 1);
    EXPECT_EQ(gridRows()[0].text("cnumproduc"), "00" + code(8));
    // Shift+Tab still goes back from the empty box.
    typeAhead("{Tab}{Shift+Tab}");
    EXPECT_EQ(focused(), "ncantidad");
}

// A scan typed on the refusal once it could be read: its digits went into the box and its Enter closed it, and the
// scan was on no line. The cashier who answers first and then types the next line keeps it as before.
// A stray key on the refusal of an empty sale, then Enter a second later: the box stood, and a second Enter closed it,
// while the window's own events (its place fought over with the window manager) came on and on.
TEST_F(QuickSaleWindow, AnEnterOnItsOwnClosesTheRefusalOfAnEmptySaleWhateverElseIsQueued) {
    showBoxes();
    QuickSaleForm& form = openForm();
    inDialog("fafprecdin", "{Enter}");
    const EventStream stream(form);
    boxKeys = {"2{+1s}{Enter}"};
    typeAhead("{F8}");
    EXPECT_FALSE(stream.ranOut());
    EXPECT_THAT(boxesRead, ElementsAre("No se ha incluido ningún producto en la factura"));
    EXPECT_TRUE(gridRows().empty());
}

TEST_F(QuickSaleWindow, AScanTypedOnTheRefusalOnceItCouldBeReadWaitsForItAndGoesOnTheSale) {
    showBoxes();
    const QString refusal = "El producto seleccionado no existe, no admite ventas ó";
    const std::vector<std::pair<QString, QStringList>> cases{
        {"{Tab}" + code(8) + "{Enter}", {refusal, refusal}},
        {"{Enter}{Enter}{Tab}" + code(8) + "{Enter}", {refusal}},
    };
    for (const auto& [typedOnTheBox, read] : cases) {
        SCOPED_TRACE(typedOnTheBox.toStdString());
        boxesRead.clear();
        boxKeys = {typedOnTheBox};
        QuickSaleForm& form = openForm();
        typeAhead("1{Tab}" + code(9999) + "{Enter}");
        EXPECT_EQ(boxesRead, read);
        EXPECT_EQ(form["cnumproduc"].text().right(13), code(8));
        EXPECT_EQ(focused(), "ndescuento");
        form_.reset();
    }
}

// Each item typed as Tab, its code and four Enters: the item after an unknown code came within the half second and
// was kept, but the Tab of the next, typed on the refusal once it could be read, went to the box, and its code went
// into Cantidad: the next item took 744,100 units.
TEST_F(QuickSaleWindow, ItemsTypedOnTheRefusalOfAnUnknownCodeGoOnTheSaleEachWithItsQuantity) {
    showBoxes();
    openForm();
    const auto item = [](const QString& code) { return "{Tab}" + code + "{Enter}{Enter}{Enter}{Enter}"; };
    typeAhead("1" + item(code(9999)) + "{+200ms}" + item(code(5)) + "{+400ms}" + item(code(6)));
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(gridRows()[0].text("cnumproduc"), "00" + code(5));
    EXPECT_EQ(gridRows()[0].number("ncantidad"), 1);
    EXPECT_EQ(gridRows()[1].text("cnumproduc"), "00" + code(6));
    EXPECT_EQ(gridRows()[1].number("ncantidad"), 1);
}

// Each item typed as its quantity, Tab, the scan and the Enters that keep it: the unknown code left the cursor in the
// empty Producto, so the next item's quantity was read as product 1, its scan went into "% Descuento", cut to 74, and
// the third item's quantity became product 2. The refused code leaves the line where an item begins.
TEST_F(QuickSaleWindow, ItemsTypedWithTheirQuantitiesOnTheRefusalOfAnUnknownCodeGoOnTheSaleEachWithItsQuantity) {
    showBoxes();
    const auto item = [](const QString& quantity, const QString& code) {
        return quantity + "{Tab}" + code + "{Enter}{Enter}{Enter}{Enter}";
    };
    const QString behind = item("1", code(5)) + "{+200ms}" + item("2", code(6));
    const std::pair<const char*, QString> cases[]{
        {"typed behind the box", "{+200ms}" + behind},
        {"typed once the box is read", ""},
    };
    for (const auto& [when, typedBehind] : cases) {
        SCOPED_TRACE(when);
        boxesRead.clear();
        boxKeys = {typedBehind.isEmpty() ? "{Enter}{+1s}" + behind : "{Enter}"};
        QuickSaleForm& form = openForm();
        typeAhead(item("1", code(9999)) + typedBehind);
        EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
        EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1", "00" + code(6) + " x 2"));
        EXPECT_EQ(focused(), "ncantidad");
        EXPECT_EQ(form["cnumproduc"].text(), "");
        EXPECT_EQ(form["ncantidad"].number(), 1);
        form_.reset();
    }
}

// Items typed on the refusal once it could be read, a key of the second stamped a quarter of a second late, as a
// stalled display stamps what it takes late: the late Enter after the one that ended its code answered the box, and
// the item lost the Enters that keep it; a late key within its code let both halves through.
TEST_F(QuickSaleWindow, AnItemTypedOnTheRefusalWithAKeyStampedLateIsKeptWholeOrNotAtAll) {
    showBoxes();
    const QString refusal = "El producto seleccionado no existe, no admite ventas ó";
    const QString first = "1{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}{+200ms}";
    const QString late = "{+250ms}";
    const std::pair<QString, QStringList> cases[]{
        // After the Enter that ends the scan: the scan is whole, and so is the item.
        {"2{Tab}" + code(6) + "{Enter}" + late + "{Enter}{Enter}{Enter}",
         {"00" + code(5) + " x 1", "00" + code(6) + " x 2"}},
        // Within the code, or before its Enter: the scan is split, and nothing of the item reaches the sale.
        {"2{Tab}" + code(6).left(5) + late + code(6).mid(5) + "{Enter}{Enter}{Enter}{Enter}",
         {"00" + code(5) + " x 1"}},
        {"2{Tab}" + code(6) + late + "{Enter}{Enter}{Enter}{Enter}", {"00" + code(5) + " x 1"}},
    };
    for (const auto& [second, lines] : cases) {
        SCOPED_TRACE(second.toStdString());
        boxesRead.clear();
        boxKeys = {first + second};
        QuickSaleForm& form = openForm();
        typeAhead("1{Tab}" + code(9999) + "{Enter}{Enter}{Enter}{Enter}");
        EXPECT_THAT(boxesRead, ElementsAre(refusal, refusal));
        EXPECT_EQ(saleLines(), lines);
        EXPECT_EQ(form["cnumproduc"].text(), "");
        form_.reset();
    }
}

// An item's Enter stamped half a second late, behind an unknown code, answered the code's refusal, and the item typed
// once the refusal was read loaded product 002 from its quantity. An Enter that may be one of an item's answers no
// box: the refusal stands until the cashier's Enter.
TEST_F(QuickSaleWindow, AnItemsEnterStampedLateAnswersNotTheRefusalOfItsCode) {
    showBoxes();
    const QString refusal = "El producto seleccionado no existe, no admite ventas ó";
    const QString next = "2{Tab}" + code(6) + "{Enter}{Enter}{Enter}{Enter}";
    for (const QString enters : {"{Enter}{+510ms}{Enter}{Enter}{Enter}", "{Enter}{Enter}{+510ms}{Enter}{Enter}",
                                 "{Enter}{Enter}{Enter}{+510ms}{Enter}"}) {
        SCOPED_TRACE(enters.toStdString());
        boxesRead.clear();
        boxKeys = {"{Enter}{+1s}" + next};
        QuickSaleForm& form = openForm();
        typeAhead("1{Tab}" + code(9999) + enters);
        EXPECT_THAT(boxesRead, ElementsAre(refusal));
        EXPECT_THAT(saleLines(), ElementsAre("00" + code(6) + " x 2"));
        EXPECT_EQ(form["cnumproduc"].text(), "");
        form_.reset();
    }
}

// F8 and the amount received typed on the read refusal of an unknown code: F8 reached nothing, and "90000 Enter" was
// taken for a scan and went into Cantidad, where the next item was sold 90,000 times. What follows a form's key that
// the box takes nowhere is no scan: it reaches nothing.
TEST_F(QuickSaleWindow, TheAmountTypedWithF8OnARefusalIsNoQuantity) {
    showBoxes();
    boxKeys = {"{+500ms}" + keyByKey("{F8}90000{Enter}", std::chrono::milliseconds(8)) + "{+1238ms}{Esc}{+481ms}{Tab}" +
               code(5) + "{Enter}{Enter}{Enter}{Enter}"};
    QuickSaleForm& form = openForm();
    typeAhead("1{Tab}" + code(9999) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1"));
    EXPECT_EQ(form["ncantidad"].number(), 1);
}

// Items typed behind unknown codes, their Enters as a cashier's hand and a loaded display stamp them: an item split by
// a stall lost the whole one before it; one typed whole after a stray key and its rest, or in the burst of an unknown
// code's Enters, was lost or reached a field of amounts. Each item goes on the sale
// whole, or nothing of it where a key within its code came late.
TEST_F(QuickSaleWindow, ItemsTypedBehindUnknownCodesGoOnTheSaleWholeOrNotAtAll) {
    showBoxes();
    using std::chrono::milliseconds;
    const auto keys = [](const QString& typed, int apart) { return keyByKey(typed, milliseconds(apart)); };
    const QString unknown = code(9999);
    const QString fourEnters = "{Enter}{Enter}{Enter}{Enter}";
    struct Case {
        QString typed;
        std::vector<QStringList> lines;
    };
    const std::vector<Case> cases{
        {keys("{Tab}" + unknown + "{Enter}", 60) + "{+268ms}{Enter}{+68ms}{Enter}{+59ms}{Enter}{+560ms}" +
             keys("{Tab}" + code(6) + fourEnters, 59) + "{+50ms}{Tab}{+60ms}7{+400ms}" +
             keys(code(7).mid(1) + "{Enter}", 59) + "{+112ms}{Enter}{+212ms}{Enter}{+59ms}{Enter}",
         {{"00" + code(6) + " x 1"}, {"00" + code(6) + " x 1", "00" + code(7) + " x 1"}}},
        {keys("{Tab}" + unknown + fourEnters, 14) + "{+967ms}4{+240ms}" + keys("{Tab}" + code(6) + "{Enter}", 14) +
             "{+217ms}{Enter}{+217ms}{Enter}{+14ms}{Enter}{+862ms}" + keys("2{Tab}" + code(17) + fourEnters, 14),
         {{"00" + code(17) + " x 2"}, {"00" + code(6) + " x 4", "00" + code(17) + " x 2"}}},
        {keys("{Tab}" + unknown + "{Enter}", 9) + "{+285ms}{Enter}{+224ms}{Enter}{+101ms}{Enter}{+9ms}5{+9ms}" +
             keys("{Tab}" + code(17) + "{Enter}", 9) + "{+240ms}{Enter}{+155ms}{Enter}{+8ms}{Enter}",
         {{"00" + code(17) + " x 5"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        boxesRead.clear();
        openForm();
        typeAhead(each.typed);
        EXPECT_THAT(saleLines(), testing::AnyOfArray(each.lines)) << boxesRead.join(" | ").toStdString();
        form_.reset();
    }
}

// Two items without a quantity typed behind an unknown code, a key of the second stamped late: the second's Tab was
// taken for a late end of the first's scan, and both were lost. A scan stamped within a burst stays whole whatever
// comes after it; the second, split once the refusal could be read, reaches nothing.
TEST_F(QuickSaleWindow, AnItemWithAKeyStampedLateLeavesTheItemBeforeItWhole) {
    showBoxes();
    const auto item = [](const QString& code) { return "{Tab}" + code + "{Enter}{Enter}{Enter}{Enter}"; };
    openForm();
    typeAhead("1" + item(code(9999)) + "{+200ms}" + item(code(5)) + "{+200ms}{Tab}" + code(6).left(6) + "{+130ms}" +
              code(6).mid(6) + "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1"));
    EXPECT_EQ(form_->operator[]("cnumproduc").text(), "");
}

// Behind an unknown code, two items typed before its refusal could be read, one of the Enters of either stamped half a
// second late, as a stalled display stamps it: the late Enter answered the refusal, and the item lost its Enters, or
// the next item too. An Enter that may be one of an item's goes with the item, held with its scan.
TEST_F(QuickSaleWindow, AnItemsEnterStampedLateBehindAnUnknownCodeGoesWithItsItem) {
    showBoxes();
    const QString enters = "{Enter}{Enter}{Enter}{Enter}";
    for (const QString late : {"{Enter}{+500ms}{Enter}{Enter}{Enter}", "{Enter}{Enter}{+500ms}{Enter}{Enter}",
                               "{Enter}{Enter}{Enter}{+500ms}{Enter}"}) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(late.toStdString() + (second ? " on the second item" : " on the first"));
            boxesRead.clear();
            openForm();
            typeAhead("1{Tab}" + code(9999) + enters + "{+200ms}1{Tab}" + code(5) + (second ? enters : late) +
                      "{+200ms}2{Tab}" + code(6) + (second ? late : enters));
            EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
            EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1", "00" + code(6) + " x 2"));
            form_.reset();
        }
    }
}

// A scan that reached "% Descuento" was cut to its first two digits and kept the line at 74 % off.
TEST_F(QuickSaleWindow, AScanTypedIntoTheDiscountIsRefusedAndNotCutToItsMask) {
    showBoxes();
    QuickSaleForm& form = openForm();
    typeAhead("1{Tab}" + code(5) + "{Enter}");
    ASSERT_EQ(focused(), "ndescuento");
    typeAhead(code(6) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El monto máximo que admite el campo es 99.99"));
    EXPECT_EQ(focused(), "ndescuento");
    EXPECT_EQ(form.control<QLineEdit>("ndescuento").text(), code(6));
    EXPECT_THAT(saleLines(), IsEmpty());
    // Mended, the line goes on with the discount typed.
    typeAhead("{Ctrl+A}10{Enter}{Enter}{Enter}");
    EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1"));
    EXPECT_EQ(gridRows()[0].number("ndescuento"), 10);
}

// F8 took the unknown code half typed in Producto, and its refusal passed for the line's: the F8 typed behind it
// opened the cash dialog, and the amount typed there saved the sale without the code.
TEST_F(QuickSaleWindow, TheKeysTypedBehindACodeRefusedAsF8TakesItReachNothing) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', 2000, 2000)");
    showBoxes();
    QuickSaleForm& form = openForm();
    typeAhead("1{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}");
    ASSERT_EQ(focused(), "ncantidad");
    typeAhead("{Tab}9999{F8}{F8}500{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe, no admite ventas ó"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
    EXPECT_THAT(saleLines(), ElementsAre("00" + code(5) + " x 1"));
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_FALSE(TypeAhead::holding());
}

// A quantity refused for stock left the cursor on Cantidad with the refused line still in the boxes: the next item,
// typed at a scanner's speed behind the box, went nowhere; typed once the box was read, with no quantity of its own,
// it took the refused 500 and was refused in turn.
TEST_F(QuickSaleWindow, TheItemTypedAfterAQuantityRefusedForStockGoesOnTheSaleWithItsOwnQuantity) {
    showBoxes();
    const QString refusal = "La cantidad de producto excede la existencia en la bodega respectiva";
    const QString item = "{Tab}" + code(6) + "{Enter}{Enter}{Enter}{Enter}";
    const std::pair<const char*, QString> cases[]{
        {"typed behind the box", "{+200ms}1" + item},
        {"typed once the box is read", ""},
    };
    for (const auto& [when, behind] : cases) {
        SCOPED_TRACE(when);
        boxesRead.clear();
        boxKeys = {behind.isEmpty() ? "{Enter}{+1s}" + item : "{Enter}"};
        QuickSaleForm& form = openForm();
        typeAhead("500{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}" + behind);
        EXPECT_THAT(boxesRead, ElementsAre(refusal));
        EXPECT_THAT(saleLines(), ElementsAre("00" + code(6) + " x 1"));
        EXPECT_EQ(focused(), "ncantidad");
        EXPECT_EQ(form["cnumproduc"].text(), "");
        form_.reset();
    }
}

// The sale's notice came after its print's, in its place: the cashier who saved the invoice to a file was never told
// where it went.
TEST_F(QuickSaleWindow, TheSalePrintedToAFileTellsWhereTheFileIs) {
    printingToAFile(2000);
    showBoxes();
    openForm();
    // The print's dialog takes an Enter, which prints to the file.
    inDialog("Prints_Reportes", "{Enter}");
    typeAhead("1{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}{F8}500{Enter}");
    ASSERT_EQ(value("select count(*) from fadocument").integer(), 1);
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].destination, Spooler::filePrinter());
    // The notice that stands is the last one told.
    ASSERT_THAT(user.notices, Contains("Factura salvada satisfactoriamente... "));
    EXPECT_TRUE(user.notices.back().startsWith("El reporte fue guardado en " + output.savedFolder + "/"))
        << user.notices.join('\n').toStdString();
    EXPECT_THAT(saleLines(), IsEmpty());
}

// The next customer's item, typed in the burst of the cash receipt's Enter, went into the sale's print as it opened:
// its Enters accepted the print, which never stood for the cashier. The print takes only the Enter or the Esc typed
// first for it, as the Enter read with the cash receipt's; the item waits for the sale and goes on the next one.
TEST_F(QuickSaleWindow, TheNextCustomersItemTypedWithTheCashReceiptWaitsForThePrintAndGoesOnTheNextSale) {
    printingToAFile(9000);
    showBoxes();
    openForm();
    const QString sale = "1{Tab}" + code(5) + "{Enter}{Enter}{Enter}{Enter}{F8}3000{Enter}";
    const QString nextItem = "2{Tab}" + code(6) + "{Enter}{Enter}{Enter}{Enter}";
    struct Case {
        QString typed, inThePrint;
        qsizetype printed;
    };
    const std::vector<Case> cases{
        {sale + nextItem, "{Esc}", 0},
        {sale + "{+150ms}" + nextItem, "{Enter}", 1},
        {sale + "{Enter}" + nextItem, "", 1},
    };
    qsizetype sales = 0;
    qsizetype printed = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        if (!each.inThePrint.isEmpty())
            inDialog("Prints_Reportes", each.inThePrint);
        typeAhead(each.typed);
        EXPECT_EQ(value("select count(*) from fadocument").integer(), ++sales);
        EXPECT_EQ(output.reports.size(), printed += each.printed);
        // On the next sale, which the next case sells with its own item.
        EXPECT_THAT(saleLines(), ElementsAre("00" + code(6) + " x 2"));
    }
}

// The window put itself 4 pixels from the screen's top as it was first shown, which counts as a place given by its
// caller: it was never placed, and opened over the main window's title and menu. And before the window system mapped
// it, it could report the place that Qt's own centring had given the window before the form placed it, near the top:
// taken for a move of the cashier's, it had the window put itself there all the same. It opens below the menu, as
// every form; moved to the very top once shown, it still stops 4 pixels short of it.
TEST_F(QuickSaleWindow, TheWindowOpensBelowTheMainWindowsMenu) {
    QMainWindow main;
    main.menuBar()->addMenu("Procesos");
    main.setCentralWidget(new QWidget);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    show(main);
    workspace.desktop = &main;
    // The form is the main window's child, and goes first.
    const auto closed = qScopeGuard([&] {
        form_.reset();
        workspace.desktop = nullptr;
    });
    inDialog("fafpcajrap", "{Enter}");
    form_.emplace(workspace);
    QuickSaleForm& form = *form_;
    form.show();
    const QRect placed = form.geometry();
    ASSERT_FALSE(form.testAttribute(Qt::WA_Mapped));
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        form.windowHandle(), QRect(QPoint(placed.x() - 10, 2), placed.size()));
    EXPECT_EQ(form.geometry().top(), 2) << "the window moved itself";
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(form.windowHandle(),
                                                                                              placed);
    show(form);
    EXPECT_EQ(form.geometry(), placed);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(form.frameGeometry().top(), main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y());
    EXPECT_TRUE(screen.contains(form.frameGeometry()));
    form.move(form.x(), 0);
    QApplication::processEvents();
    EXPECT_EQ(form.y(), 4);
}

} // namespace
} // namespace nivar
