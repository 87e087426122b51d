#include "base/dates.h"
#include "db/connection.h"
#include "forms/style.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    nivar::readTimeZoneOnce();
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // The screen of a cashier's workstation, 1366x768, less the desktop's panel.
    const QString screens = home.filePath("screens.json");
    QFile config(screens);
    if (config.open(QFile::WriteOnly))
        config.write(R"({"screens": [{"name": "workstation", "x": 0, "y": 0, "width": 1366, "height": 738,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false;default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    // A posting past the limits it declares fails its test, wherever the test reaches it.
    nivar::Connection::failPastLimits([](const QString& breach) { ADD_FAILURE() << breach.toStdString(); });
    const QApplication application(argc, argv);
    nivar::applyStyle();
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
