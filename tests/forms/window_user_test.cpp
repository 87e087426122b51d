#include "forms/window_user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace nivar {
namespace {

// A window manager cuts a title that is wider than its window: a short message under "Mensaje del sistema" showed
// "Mensaj...istema".
TEST(WindowUser, AShortMessageLeavesRoomForItsTitle) {
    WindowUser user;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        needed = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->accept();
    });
    user.tell({"Listo", Icon::Information, "Mensaje del sistema"});
    ASSERT_GT(needed, 0);
    // Beside the title, the bar keeps its icon and its buttons.
    EXPECT_GE(width, needed + 120);
}

} // namespace
} // namespace nivar
