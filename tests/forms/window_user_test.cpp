#include "forms/window_user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace nivar {
namespace {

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

// The notice that a file was saved came just before the message that the document was posted, and sat on the box's
// title bar.
TEST(WindowUser, ANoticeStandsClearOfTheMessageBoxThatFollowsIt) {
    WindowUser user;
    QWidget window;
    // A small window, as a print dialog: the box centred on it covers its top.
    window.setGeometry(400, 300, 360, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    user.notice("El reporte fue guardado en /root/Documents/nivar/Factura.pdf");
    QRect box;
    QRect notice;
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        box = shown->frameGeometry();
        notice = shownNotice();
        shown->accept();
    });
    user.tell({"Transacción aplicada satisfactoriamente", Icon::Information});
    ASSERT_FALSE(box.isEmpty());
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_FALSE(box.intersects(notice)) << box.top() << " " << notice.top();
}

// "Recopilando Información" stood over the title bar of the save dialog that a report opened while it read.
TEST(WindowUser, ANoticeStandsClearOfAFileDialog) {
    WindowUser user;
    QWidget window;
    window.setGeometry(300, 200, 700, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    user.notice("Recopilando Información");
    QFileDialog dialog(&window, "Guardar como");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QRect shown;
    QRect notice;
    QTimer::singleShot(50, [&] {
        shown = dialog.frameGeometry();
        notice = shownNotice();
        dialog.reject();
    });
    dialog.exec();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_FALSE(shown.intersects(notice)) << shown.top() << " " << notice.top();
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
