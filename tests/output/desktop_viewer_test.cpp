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

// Without a program for workbooks the opener said "xdg-open: no method available" on the log. The file stays where it
// was saved, and that is no refusal: whoever saved it says where it is.
TEST(DesktopViewer, AFileTheDesktopCannotOpenStaysWithoutARefusal) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("Ventas.xlsx");
    struct Case {
        QString command;
        bool opened;
    };
    const std::vector<Case> cases{
        {"true", true},
        {"sh -c \"echo no method available >&2; exit 3\" opener", false},
        {folder.filePath("sin-programa"), false},
        {"", false},
        // Still showing the file when the wait ends: left to show it.
        {"sh -c \"sleep 0.4; exit 1\" opener", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.command.toStdString());
        DesktopViewer viewer(each.command, folder.path(), 150ms);
        bool opened = !each.opened;
        EXPECT_NO_THROW(opened = viewer.open(file));
        EXPECT_EQ(opened, each.opened);
    }
    QTest::qWait(600);

    DesktopViewer none("sh -c \"exit 3\" opener", folder.path(), 150ms);
    Workbook workbook;
    workbook.sheet().write(1, 1, "Ventas");
    QString saved;
    EXPECT_NO_THROW(saved = none.show(workbook, "Ventas"));
    EXPECT_EQ(saved, file);
    EXPECT_TRUE(QFileInfo::exists(file));
    // A folder that cannot be written is what refuses.
    DesktopViewer unwritable("true", "/proc/none", 150ms);
    EXPECT_THROW(unwritable.show(workbook, "Ventas"), Refusal);
}

} // namespace
} // namespace nivar
