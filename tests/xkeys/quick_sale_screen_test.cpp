#include "xkeys/real_program.h"

#include <thread>

namespace nivar::xkeys {
namespace {

/// The quick sale of the Caja principal, whose drawer holds enough cash for the change of any sale.
class QuickSaleScreen : public RealProgramTest {
protected:
    void SetUp() override {
        db.run("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic, dfechainic) "
               "values ('0001', '001', 1000000000, 1000000000, localtimestamp)");
        program.openQuickSale();
    }

    TopWindow mainWindow() {
        for (const TopWindow& window : display.windows()) {
            if (window.title.startsWith(mainTitle))
                return window;
        }
        ADD_FAILURE() << "No main window";
        return {};
    }
};

// The window put itself 4 pixels from the screen's top as it was first shown, its title bar over the main window's and
// its client area over the menu; and so it did, on a loaded workstation, where the window system reported the place
// that Qt's centring had given it before the form placed it. The main window's menu opens its popup just below its
// titles, where a click on the first of them reaches it: only where no window covers it.
TEST_F(QuickSaleScreen, TheWindowStandsWholeOnTheScreenBelowTheMainWindowsTitleAndMenu) {
    const TopWindow quickSale = display.active();
    ASSERT_EQ(quickSale.title, quickSaleTitle);
    const TopWindow main = mainWindow();
    ASSERT_TRUE(main.id);
    const QRect frame = display.frameOf(quickSale.id);
    const QRect mainClient = display.placeOf(main.id);
    const QRect mainFrame = display.frameOf(main.id);
    EXPECT_TRUE(display.screen().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QRect mainTitleBar(mainFrame.topLeft(), QPoint(mainFrame.right(), mainClient.top() - 1));
    EXPECT_FALSE(frame.intersects(mainTitleBar)) << "the quick sale's frame, from y=" << frame.top()
                                                 << ", covers the main window's title bar, to y=" << mainClient.top();

    const std::vector<unsigned long> before = display.popups();
    display.click(mainClient.topLeft() + QPoint(12, 6));
    std::vector<unsigned long> opened;
    XDisplay::waitFor([&] {
        opened = display.popups();
        std::erase_if(opened, [&](unsigned long popup) { return std::ranges::find(before, popup) != before.end(); });
        return !opened.empty();
    });
    ASSERT_EQ(opened.size(), 1u) << "a click on the main window's first menu title opened no menu: a window covers it";
    const int belowTheMenu = display.placeOf(opened.front()).top();
    EXPECT_GE(frame.top(), belowTheMenu) << "the quick sale's frame covers the main window's menu";
}

// The sale's notice came after its print's, in its place: the cashier who saved the invoice to a file was never told
// where it went. The amount and both Enters at once: the second is the print dialog's, which prints to the file with
// no other key. The notice is read as the cashier reads it, on the screen: its picture is that of the file's path.
TEST_F(QuickSaleScreen, TheSalePrintedToAFileTellsTheFilesWholePath) {
    display.keys("1 Tab 7441000000005 Enter Enter Enter Enter", 8ms);
    program.settle();
    display.key("F8");
    display.awaitActive(cashReceiptTitle);
    program.settle();
    const milliseconds gap = display.keysStamped("999999999 Enter Enter", 8ms);
    SCOPED_TRACE("the keys stamped " + told(gap));
    // Stamped later than a burst allows, the second Enter may have come on the print dialog before it could be read,
    // or gone nowhere with the amount: the cashier who sees the dialog stand, once it could be read, presses Enter.
    for (int again = 0; again < 3 && stampedAs(gap) != Stamped::InABurst; ++again) {
        XDisplay::waitFor(
            [&] { return !program.printed().isEmpty() || display.active().title.startsWith(printTitle); });
        const TopWindow dialog = display.active();
        if (!program.printed().isEmpty() || !dialog.title.startsWith(printTitle))
            break;
        std::this_thread::sleep_for(1s);
        // A dialog that the late Enter closes meanwhile answers no ping: the guard ends that wait.
        const bool read = display.awaitPing(dialog.id, 5s);
        if (!read || !program.printed().isEmpty() || display.active().id != dialog.id)
            break;
        display.key("Return");
    }
    ASSERT_TRUE(XDisplay::waitFor([&] { return program.printed().size() == 1; }))
        << "printed: " << program.printed().join(", ").toStdString();
    const auto texts = [&] {
        return QStringList{"El reporte fue guardado en " + program.printFolder() + "/" + program.printed().front(),
                           "Factura salvada satisfactoriamente... "};
    };
    const auto apart = [&](const QString& text) { return noticeApartFrom(text); };
    // Told once the file is written, the path stands until the cashier's next key.
    const bool told = XDisplay::waitFor([&] { return apart(texts().front()) == 0; });
    QStringList seen;
    for (const QString& text : texts())
        seen += QString("\"%1\": %2 pixels apart").arg(text).arg(apart(text));
    EXPECT_TRUE(told) << "the notice shown: " << seen.join("; ").toStdString();
    EXPECT_EQ(display.active().title, quickSaleTitle);
    EXPECT_EQ(invoicesSaved(), 1);
}

} // namespace
} // namespace nivar::xkeys
