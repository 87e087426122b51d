#include "forms/style.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false;default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    nivar::applyStyle();
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
