#include "forms/window_user.h"

#include "forms/type_ahead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <map>

namespace nivar {
namespace {

using testing::IsEmpty;

// A window manager cuts a title that is wider than its window: a short message under "Mensaje del sistema" showed
// "Mensaj...istema", and the question of Ctrl+O "Abrir fo... nombre".
TEST(WindowUser, AShortMessageOrQuestionLeavesRoomForItsTitle) {
    WindowUser user;
    const std::vector<std::function<void()>> dialogs{
        [&] {
            user.tell({"Listo", Icon::Information, "Mensaje del sistema"});
        },
        [&] { user.input({.label = "Nombre del formulario:", .title = "Abrir formulario por nombre"}); }};
    for (const auto& open : dialogs) {
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            width = dialog->width();
            needed = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
            dialog->reject();
        });
        open();
        ASSERT_GT(needed, 0);
        // Beside the title, the bar keeps its icon and its buttons.
        EXPECT_GE(width, needed + 120);
    }
}

/// Where the notice stands on the screen; empty when it is hidden.
QRect shownNotice() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QLabel*>(widget) && widget->isVisible())
            return widget->frameGeometry();
    }
    return {};
}

/// The notice on the screen, null when none is shown.
QLabel* noticeShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible())
            return label;
    }
    return nullptr;
}

/// A main window as wide as a cashier's, with a field that has the focus.
struct Desk {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* button = new QPushButton("Aceptar", &window);

    Desk() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(button);
        window.setGeometry(170, 30, 1024, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }
};

// "…EFECTIVO 2027-01-01 18.21.1": the notice was cut to two thirds of the screen, and a path lost its end.
TEST(WindowUser, ANoticeShowsAWholePath) {
    const QString folder = "/home/cajera.principal/Documents/nivar/";
    const QStringList texts{
        "El reporte fue guardado en " + folder + "MOVIMIENTOS DE EFECTIVO EN CAJAS 2027-01-01 18.21.15.pdf",
        "El comprobante fue guardado en " + folder + "Comprobante 2027-01-01 18.21.15.txt\nEl archivo para la " +
            "impresora es " + folder + "Comprobante 2027-01-01 18.21.15.prn"};
    WindowUser user;
    const Desk desk;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        user.notice(text);
        QLabel* notice = noticeShown();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->text(), text);
        const QRect room = notice->contentsRect();
        const int wrap = notice->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed = notice->fontMetrics().boundingRect(room, int(notice->alignment()) | wrap, text);
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        EXPECT_TRUE(notice->screen()->availableGeometry().contains(notice->frameGeometry()))
            << notice->frameGeometry().left() << " " << notice->frameGeometry().right();
    }
}

/// The moment that keys and notices are measured on, which moves only when the test says so.
struct StoppedClock {
    std::chrono::steady_clock::time_point now{};

    StoppedClock() {
        TypeAhead::useClock([this] { return now; });
    }
    ~StoppedClock() { TypeAhead::useClock({}); }
    StoppedClock(const StoppedClock&) = delete;
    StoppedClock& operator=(const StoppedClock&) = delete;

    /// The user reads what stands.
    void read() { now += std::chrono::seconds(1); }
};

// The notice went in four seconds, before a long path could be read; it stands until the user's next key or click,
// which still does what it does.
TEST(WindowUser, ANoticeStandsUntilTheNextKeyOrClick) {
    StoppedClock clock;
    WindowUser user;
    Desk desk;
    const auto read = [&](const QString& text) {
        user.notice(text);
        clock.read();
    };
    const QString saved = "El comprobante fue guardado en /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.txt";
    read(saved);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->text(), saved);
    QTest::keyClick(desk.field, Qt::Key_A);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(desk.field->text(), "a");
    EXPECT_TRUE(desk.field->hasFocus());

    int clicks = 0;
    QObject::connect(desk.button, &QPushButton::clicked, [&] { ++clicks; });
    read(saved);
    QTest::mouseClick(desk.button, Qt::LeftButton);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(clicks, 1);

    // A key that a shortcut takes, as F5 for "Guardar", never reaches a widget.
    QAction save(&desk.window);
    save.setShortcut(Qt::Key_F5);
    desk.window.addAction(&save);
    int saves = 0;
    QObject::connect(&save, &QAction::triggered, [&] { ++saves; });
    desk.field->setFocus();
    read(saved);
    QTest::keyClick(desk.field, Qt::Key_F5);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(saves, 1);

    // A notice shown by the key's own work stands after it, though the field passes the key on to its window.
    QObject::connect(desk.field, &QLineEdit::returnPressed, [&] { user.notice("Cantidad incorrecta"); });
    QTest::keyClick(desk.field, Qt::Key_Return);
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->text(), "Cantidad incorrecta");
    clock.read();
    QTest::keyClick(desk.field, Qt::Key_B);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(desk.field->text(), "ab");

    // A notice of work in progress goes when the work ends, with no key.
    user.notice("Enviando Mensaje...un momento por favor!");
    ASSERT_TRUE(noticeShown());
    user.notice({});
    EXPECT_FALSE(noticeShown());
}

/// Counts the times that each notice went off the screen.
struct HiddenNotices : QObject {
    std::map<QObject*, int> hidden;

    HiddenNotices() { qApp->installEventFilter(this); }
    ~HiddenNotices() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && qobject_cast<QLabel*>(watched) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            ++hidden[watched];
        return false;
    }
};

// At the inventory adjustment, the notice of the file that the print dialog saved went off the screen in about one try
// of two as the dialog closed: hidden and shown again at once as it passed to the form beneath, its window was lost to
// the window manager. The notice that passes to the window beneath is one that never went off the screen.
TEST(WindowUser, ADialogsNoticePassesToTheWindowBeneathWithoutGoingOffTheScreen) {
    WindowUser user;
    Desk desk;
    auto* print = new QDialog(&desk.window);
    print->setGeometry(400, 250, 300, 150);
    print->setWindowModality(Qt::WindowModal);
    print->show();
    QApplication::setActiveWindow(print);
    const QString saved = "El reporte fue guardado en /root/Documents/nivar/AJUSTES 2027-01-01 18.21.15.pdf";
    user.notice(saved);
    ASSERT_TRUE(noticeShown());
    const HiddenNotices watch;
    print->accept();
    delete print;
    QLabel* passed = noticeShown();
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->parentWidget(), &desk.window);
    EXPECT_EQ(passed->text(), saved);
    EXPECT_FALSE(watch.hidden.contains(passed)) << "the notice was hidden and shown again";
}

/// Queues a key to the window system, as the keyboard does: the application takes it in its turn.
void typeAhead(QWidget& window, Qt::Key key, const QString& text, bool repeat = false) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window.windowHandle(), type, key, Qt::NoModifier, text, repeat);
}

void takeQueuedEvents() {
    for (int pass = 0; pass < 5; ++pass) {
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
    }
}

// Once in two tries at the inventory adjustment, the PDF was saved and its notice never showed: a key typed before the
// notice was shown took it away as it came. Only a key pressed once the notice could be read takes it: not the keys
// still on their way, nor those held while the work ran and given back after it, nor a key held down since before.
TEST(WindowUser, ASavedFileIsNamedUntilAKeyPressedOnceTheNoticeCouldBeRead) {
    StoppedClock clock;
    WindowUser user;
    Desk desk;
    const QString saved = "El reporte fue guardado en /root/Documents/nivar/AJUSTES 2027-01-01 18.21.15.pdf";
    takeQueuedEvents();

    typeAhead(desk.window, Qt::Key_A, "a");
    user.notice(saved);
    takeQueuedEvents();
    EXPECT_EQ(desk.field->text(), "a");
    ASSERT_TRUE(noticeShown()) << "a key on its way as the notice showed";

    // The keys typed while the save ran wait for its end and are given back later still.
    user.notice({});
    {
        const TypeAhead::Acting saving(desk.window);
        typeAhead(desk.window, Qt::Key_B, "b");
        takeQueuedEvents();
        EXPECT_EQ(desk.field->text(), "a");
        clock.read();
        user.notice(saved);
        clock.read();
    }
    takeQueuedEvents();
    EXPECT_EQ(desk.field->text(), "ab");
    ASSERT_TRUE(noticeShown()) << "a key held while the work ran";

    clock.read();
    typeAhead(desk.window, Qt::Key_C, "c", true);
    takeQueuedEvents();
    EXPECT_EQ(desk.field->text(), "abc");
    ASSERT_TRUE(noticeShown()) << "a key held down since before";

    QTest::mouseClick(desk.button, Qt::LeftButton);
    EXPECT_FALSE(noticeShown()) << "a click once it could be read";
    user.notice(saved);
    QTest::mouseClick(desk.button, Qt::LeftButton);
    ASSERT_TRUE(noticeShown()) << "a click within half a second of its showing";
    clock.read();
    desk.field->setFocus();
    typeAhead(desk.window, Qt::Key_D, "d");
    takeQueuedEvents();
    EXPECT_EQ(desk.field->text(), "abcd");
    EXPECT_FALSE(noticeShown()) << "a key once it could be read";
}

/// The widgets of the window that the notice stands over: fields, buttons and bars.
QStringList hiddenUnder(const QWidget& window, const QRect& notice) {
    QStringList hidden;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const bool shown = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
                           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QToolBar*>(widget);
        if (shown && widget->isVisible() && widget->window() == &window &&
            QRect(widget->mapToGlobal(QPoint()), widget->size()).intersects(notice))
            hidden += widget->objectName();
    }
    return hidden;
}

/// Shows the window there, has the user give it that notice, and says where the notice stands.
QRect noticeBy(QWidget& window, const QRect& geometry, WindowUser& user, const QString& text) {
    window.setGeometry(geometry);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    user.notice(text);
    return shownNotice();
}

// The notice stood at the top of its window, over the preview's bar at the register's closing and over the Proveedor
// row of a supplier return. It stands by the window, or over its status bar, and hides none of its fields or bars.
TEST(WindowUser, ANoticeHidesNoFieldAndNoBarOfItsWindow) {
    const QString saved = "El reporte fue guardado en /root/Documents/nivar/CIERRE DE CAJAS 2027-01-01 18.21.15.pdf";
    struct Case {
        const char* window;
        QRect geometry;
        bool statusBar;
    };
    const std::vector<Case> cases{{"a form with rows above and below", {18, 120, 1330, 481}, false},
                                  {"a preview, most of the screen", {102, 55, 1161, 627}, false},
                                  {"the main window, as wide as the screen", {0, 0, 1366, 700}, true},
                                  {"a register, as high and as wide as the screen", {0, 0, 1366, 738}, false}};
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.window);
        QMainWindow window;
        auto* bar = window.addToolBar("Barra");
        bar->setObjectName("barra");
        bar->addAction("Imprimir")->setObjectName("cmdImprimir");
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        for (const char* name : {"ccodprovee", "cnomprovee"}) {
            auto* field = new QLineEdit(body);
            field->setObjectName(name);
            rows->addWidget(field);
        }
        auto* format = new QRadioButton("Formato 1", body);
        format->setObjectName("optFormato");
        rows->addWidget(format);
        rows->addStretch();
        // The register's buttons along its foot begin before the middle of the window.
        auto* foot = new QHBoxLayout;
        foot->addStretch(1);
        auto* save = new QPushButton("Facturar (F5)", body);
        save->setObjectName("cmdFacturar");
        foot->addWidget(save);
        foot->addStretch(2);
        rows->addLayout(foot);
        window.setCentralWidget(body);
        if (tried.statusBar) {
            auto* shortcuts = new QToolButton;
            shortcuts->setObjectName("accesos");
            shortcuts->setText("Accesos directos (F9)");
            window.statusBar()->addPermanentWidget(shortcuts);
        } else
            window.setStatusBar(nullptr);
        WindowUser user;
        const QRect notice = noticeBy(window, tried.geometry, user, saved);
        ASSERT_FALSE(notice.isEmpty());
        EXPECT_THAT(hiddenUnder(window, notice), IsEmpty()) << notice.top() << " " << notice.bottom();
        EXPECT_TRUE(window.screen()->availableGeometry().contains(notice));
        if (tried.statusBar) {
            const QStatusBar& status = *window.statusBar();
            EXPECT_EQ(notice.bottom(), status.mapToGlobal(QPoint(0, status.height() - 1)).y());
        }
    }
}

// A window as tall as the screen, with fields down to its foot and no buttons there: the notice stood at the foot,
// over the totals. It stands in a part of the window that holds no field, wrapping where it must; only a window
// with no such part has it at its foot as before.
TEST(WindowUser, ANoticeFindsRoomInAWindowFullToItsFoot) {
    const QString saved = "El comprobante fue guardado en /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.txt\n"
                          "El archivo para la impresora es /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.prn";
    struct Case {
        const char* window;
        int columns;
        bool room;
    };
    const std::vector<Case> cases{{"rows of fields, the last one with room beside it", 4, true},
                                  {"fields across the whole window", 0, false}};
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.window);
        QWidget window;
        auto* rows = new QVBoxLayout(&window);
        const int across = tried.columns ? tried.columns : 8;
        for (int row = 0; row < 12; ++row) {
            auto* line = new QHBoxLayout;
            const bool last = row == 11;
            for (int column = 0; column < across; ++column) {
                auto* field = new QLineEdit(&window);
                field->setObjectName(QString("campo%1_%2").arg(row).arg(column));
                line->addWidget(field, 1);
            }
            if (last && tried.room)
                line->addStretch(12);
            rows->addLayout(line);
        }
        WindowUser user;
        const QRect notice = noticeBy(window, QRect(0, 0, 1366, 738), user, saved);
        ASSERT_FALSE(notice.isEmpty());
        EXPECT_TRUE(window.screen()->availableGeometry().contains(notice));
        if (tried.room) {
            EXPECT_THAT(hiddenUnder(window, notice), IsEmpty()) << notice.top() << " " << notice.bottom();
            const QWidget& lastField = *window.findChild<QWidget*>("campo11_3");
            EXPECT_GT(notice.left(), lastField.mapToGlobal(QPoint(lastField.width(), 0)).x()) << "beside the last row";
        } else {
            EXPECT_GT(notice.bottom(), window.mapToGlobal(QPoint(0, window.height() - 40)).y()) << "at the foot";
        }
    }
}

// A notice of one program stood over another program's windows until a key was pressed in its own. It is a window of
// the window that raised it, which keeps it with itself: it moves and goes with it.
TEST(WindowUser, ANoticeBelongsToItsWindow) {
    WindowUser user;
    QWidget form;
    form.setGeometry(300, 150, 700, 400);
    form.show();
    QApplication::setActiveWindow(&form);
    user.notice("El comprobante fue guardado en /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.txt");
    QLabel* notice = noticeShown();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->parentWidget(), &form);
    // A tooltip's window, or one that stays on top, stands over every program's windows.
    EXPECT_NE(notice->windowType(), Qt::ToolTip);
    EXPECT_FALSE(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint from = notice->pos() - form.pos();
    form.move(350, 100);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(notice->pos() - form.pos(), from);
    form.hide();
    EXPECT_FALSE(noticeShown());

    // Another window's notice is that window's.
    QWidget other;
    other.setGeometry(100, 100, 500, 300);
    other.show();
    QApplication::setActiveWindow(&other);
    user.notice("Recopilando Información");
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->parentWidget(), &other);

    // A dialog's notice, as that of the file that the print dialog saved, passes to the window under it as it closes.
    auto* print = new QDialog(&other);
    print->setGeometry(200, 150, 300, 150);
    print->setWindowModality(Qt::WindowModal);
    print->show();
    QApplication::setActiveWindow(print);
    user.notice("El reporte fue guardado en /root/Documents/nivar/Factura.pdf");
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->parentWidget(), print);
    print->accept();
    delete print;
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->parentWidget(), &other);
    EXPECT_EQ(noticeShown()->text(), "El reporte fue guardado en /root/Documents/nivar/Factura.pdf");
}

// The notice that a file was saved moved under the message box that followed the save, across the form's fields and
// wider than the form; at the ticket register it covered the totals. It stands where it stood, clear of every field,
// with a box or without one.
TEST(WindowUser, ANoticeKeepsItsPlaceWhenAMessageBoxFollows) {
    // A form, and a window as small as a print dialog, over whose notice the box stands.
    const std::vector<std::pair<QRect, QStringList>> windows{
        {QRect(300, 120, 520, 300), {"nmontotota", "nmontopaga", "nvuelto"}}, {QRect(400, 300, 300, 40), {"copias"}}};
    for (const auto& [geometry, names] : windows) {
        SCOPED_TRACE(geometry.width());
        WindowUser user;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        for (const QString& name : names) {
            auto* field = new QLineEdit(&window);
            field->setObjectName(name);
            column->addWidget(field);
        }
        window.setGeometry(geometry);
        window.show();
        QApplication::setActiveWindow(&window);
        user.notice("El comprobante fue guardado en /root/Documents/nivar/Comprobante de fondo 2027-01-01.pdf");
        const QRect before = shownNotice();
        ASSERT_FALSE(before.isEmpty());
        QRect box;
        QRect during;
        QTimer::singleShot(50, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            box = shown->frameGeometry();
            during = shownNotice();
            shown->accept();
        });
        user.tell({"Transacción aplicada satisfactoriamente", Icon::Information});
        ASSERT_FALSE(box.isEmpty());
        EXPECT_EQ(during, before) << box.bottom() << " " << before.top();
        EXPECT_THAT(hiddenUnder(window, during), IsEmpty()) << during.top() << " " << during.bottom();
    }
}

// After a credit sale printed to file, "Operación -> CRED000001" stood over the notice that named the saved invoice,
// and the Enter that closed the box took the notice as well: the path was never read. A key or a click that answers a
// box leaves the notice, which is read from the box's going as if it had just shown.
TEST(WindowUser, ANoticeUnderAMessageBoxIsStillThereToBeReadOnceTheBoxHasGone) {
    StoppedClock clock;
    WindowUser user;
    Desk desk;
    const QString saved =
        "El comprobante fue guardado en /root/Documents/nivar/Factura 0000000001.pdf\nEl archivo para "
        "la impresora es /root/Documents/nivar/Factura 0000000001.prn";
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "by key" : "by click");
        user.notice(saved);
        clock.read();
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            clock.read();
            answered = true;
            QApplication::setActiveWindow(box);
            if (byKey)
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            else
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        user.tell({"Operación -> CRED000001", Icon::Information});
        ASSERT_TRUE(answered);
        ASSERT_TRUE(noticeShown()) << "the key or the click that closed the box";
        EXPECT_EQ(noticeShown()->text(), saved);
        desk.field->setFocus();
        typeAhead(desk.window, Qt::Key_A, "a");
        takeQueuedEvents();
        ASSERT_TRUE(noticeShown()) << "a key within half a second of the box's going";
        clock.read();
        typeAhead(desk.window, Qt::Key_B, "b");
        takeQueuedEvents();
        EXPECT_FALSE(noticeShown()) << "a key once the notice could be read";
    }
    EXPECT_EQ(desk.field->text(), "abab");
}

// "Recopilando Información" stood over the title bar of the save dialog that a report opened while it read. It waits
// under the dialog, where it stands, and comes back as the dialog closes.
TEST(WindowUser, ANoticeWaitsUnderAFileDialog) {
    WindowUser user;
    QWidget window;
    window.setGeometry(300, 200, 420, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    user.notice("Recopilando Información");
    const QRect before = shownNotice();
    ASSERT_FALSE(before.isEmpty());
    QFileDialog dialog(&window, "Guardar como");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QRect shown;
    QRect notice;
    QTimer::singleShot(50, [&] {
        shown = dialog.frameGeometry();
        notice = shownNotice();
        // A name typed into the dialog leaves the notice, which the user has not seen meanwhile, to come back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        dialog.reject();
    });
    dialog.exec();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(shown.intersects(before)) << "the dialog was to stand over the notice's place";
    EXPECT_FALSE(shown.intersects(notice)) << shown.top() << " " << notice.top();
    EXPECT_EQ(shownNotice(), before);
}

// Minimised, a form's notice stood alone on the empty screen; closed by its title bar, the form left its notice
// floating over the main window until a key. It hides with its window, comes back with it while it stands, and goes
// when the window closes, however it closes.
TEST(WindowUser, ANoticeHidesWithItsWindowAndGoesWhenItCloses) {
    const QString saved = "El comprobante fue guardado en /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.pdf";
    WindowUser user;
    QWidget desktop;
    desktop.setGeometry(0, 0, 1366, 700);
    desktop.show();
    const auto opened = [&] {
        // A form is a dialog of the main window's, and no modal one.
        auto* form = new QDialog(&desktop);
        form->setGeometry(300, 150, 700, 400);
        form->show();
        QApplication::setActiveWindow(form);
        user.notice(saved);
        return form;
    };
    QDialog* form = opened();
    ASSERT_TRUE(noticeShown());
    // The window manager minimises the window's own windows with it; a notice shown again so minimised the window
    // again at once.
    noticeShown()->setWindowState(Qt::WindowMinimized);
    form->showMinimized();
    EXPECT_FALSE(noticeShown());
    form->showNormal();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeShown()->parentWidget(), form);
    EXPECT_EQ(noticeShown()->text(), saved);
    EXPECT_FALSE(noticeShown()->isMinimized());
    // Taken away meanwhile, it stays away.
    user.notice({});
    form->showMinimized();
    form->showNormal();
    EXPECT_FALSE(noticeShown());
    delete form;

    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> closings{
        {"by its title bar", [](QDialog& closed) { closed.close(); }},
        {"by its own button", [](QDialog& closed) { closed.accept(); }},
        {"hidden", [](QDialog& closed) { closed.hide(); }},
        {"minimised and closed", [](QDialog& closed) {
             closed.showMinimized();
             closed.close();
         }}};
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        QDialog* closed = opened();
        ASSERT_TRUE(noticeShown());
        close(*closed);
        EXPECT_FALSE(noticeShown());
        closed->show();
        EXPECT_FALSE(noticeShown());
        delete closed;
        EXPECT_FALSE(noticeShown());
    }
    form = opened();
    delete form;
    EXPECT_FALSE(noticeShown());
}

// The file list cut its headers and cells: "Última modificac", "15....KiB".
TEST(WindowUser, AFileDialogsListIsAsWideAsItsTexts) {
    WindowUser user;
    const QTemporaryDir folder;
    QFile file(folder.filePath("Reporte de ventas por cliente y producto.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(15 * 1024 + 700, 'x'));
    file.close();
    QFileDialog dialog(nullptr, "Guardar como", folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    QStringList cut;
    int rows = 0;
    const auto look = [&] {
        auto* list = dialog.findChild<QTreeView*>("treeView");
        const QAbstractItemModel& model = *list->model();
        const QFontMetrics type = list->fontMetrics();
        const QFontMetrics heading = list->header()->fontMetrics();
        for (int column = 1; column < model.columnCount(); ++column) {
            // The cells keep three points of margin on each side.
            const int width = list->header()->sectionSize(column);
            if (heading.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) + 8 > width)
                cut += model.headerData(column, Qt::Horizontal).toString();
            rows = model.rowCount(list->rootIndex());
            for (int row = 0; row < rows; ++row) {
                const QString text = model.index(row, column, list->rootIndex()).data().toString();
                if (type.horizontalAdvance(text) + 6 > width)
                    cut += text;
            }
        }
        dialog.reject();
    };
    QTimer::singleShot(600, &dialog, look);
    dialog.exec();
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(" | "));
    EXPECT_GE(dialog.width(), 800);
}

} // namespace
} // namespace nivar
