#include "base/refusal.h"
#include "output/system/desktop_viewer.h"
#include "output/workbook.h"

#include <gmock/gmock.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace nivar {
namespace {

using namespace std::chrono_literals;

QString refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Refusal& refusal) {
        return refusal.message.text;
    }
    return {};
}

// Without a program for workbooks the opener said "xdg-open: no method available" on the log, and the user was told
// nothing of where the workbook went.
TEST(DesktopViewer, SaysWhereTheFileStaysWhenTheDesktopCannotOpenIt) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("Ventas.xlsx");
    const QString unopened = "El archivo quedó guardado en " + file + ", pero no se pudo abrir.";
    struct Case {
        QString command;
        QString refusal;
    };
    const std::vector<Case> cases{
        {"true", ""},
        {"sh -c \"echo no method available >&2; exit 3\" opener", unopened},
        {folder.filePath("sin-programa"), unopened},
        {"", unopened},
        // Still showing the file when the wait ends: left to show it.
        {"sh -c \"sleep 0.4; exit 1\" opener", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.command.toStdString());
        DesktopViewer viewer(each.command, folder.path(), 150ms);
        EXPECT_EQ(refusalOf([&] { viewer.open(file); }).toStdString(), each.refusal.toStdString());
    }
    QTest::qWait(600);

    DesktopViewer none("sh -c \"exit 3\" opener", folder.path(), 150ms);
    Workbook workbook;
    workbook.sheet().write(1, 1, "Ventas");
    const QString told = refusalOf([&] { none.show(workbook, "Ventas"); });
    EXPECT_EQ(told.toStdString(), unopened.toStdString());
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace
} // namespace nivar
