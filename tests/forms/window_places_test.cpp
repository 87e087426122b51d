#include "support/form_scenario.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace nivar {
namespace {

/// The main window over the whole screen, with its menu, as the program opens it.
class WindowPlaces : public FormScenario {
protected:
    WindowPlaces() {
        main_.menuBar()->addMenu("Procesos");
        main_.setCentralWidget(new QWidget);
        main_.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        show(main_);
        workspace.desktop = &main_;
        workspace.add({{"alto", [](Workspace& workspace) { return tallForm(workspace, "alto", "Proveedores"); }},
                       {"angosto", [](Workspace& workspace) {
                            auto form = std::make_unique<Form>(workspace, "angosto", "Cierre de Inventarios");
                            form->setBody(Fields{check_si_no("cerrar", "Cerrar")});
                            return form;
                        }}});
    }
    ~WindowPlaces() override { workspace.desktop = nullptr; }

    static std::unique_ptr<Form> tallForm(Workspace& workspace, const QString& name, const QString& caption) {
        auto form = std::make_unique<Form>(workspace, name, caption);
        form->fillsTheScreensHeight = true;
        form->setBody(Fields{campo("codigo", "Código"), campo("nombre", "Nombre")});
        return form;
    }

    int belowMenu() const { return main_.menuBar()->mapToGlobal(QPoint(0, main_.menuBar()->height())).y(); }

    QMainWindow main_;
};

TEST_F(WindowPlaces, AFormOpensWholeBelowTheMenuAndADialogOverItsForm) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(belowMenu(), screen.top());
    Form& form = open("alto");
    EXPECT_GE(form.frameGeometry().top(), belowMenu());
    EXPECT_LE(form.frameGeometry().bottom(), screen.bottom());
    EXPECT_TRUE(screen.contains(form.frameGeometry()));

    // The form stands aside; a dialog that it opens comes over it, not over the main window or the screen's edge.
    form.move(40, form.y());
    QPoint dialogCentre;
    inDialog("pago", [&](Form& dialog) {
        dialogCentre = dialog.frameGeometry().center();
        dialog.reject();
    });
    Form dialog(workspace, "pago", "Pago");
    dialog.setBody(Fields{numero("monto", "Monto")});
    form.act([&] { dialog.showModal(); });
    EXPECT_LE((dialogCentre - form.frameGeometry().center()).manhattanLength(), 40)
        << dialogCentre.x() << "," << dialogCentre.y();

    // Shown again, as the payment dialog is for each invoice, it comes over its form again.
    form.move(300, form.y());
    inDialog("pago", [&](Form& again) {
        dialogCentre = again.frameGeometry().center();
        again.reject();
    });
    form.act([&] { dialog.showModal(); });
    EXPECT_LE((dialogCentre - form.frameGeometry().center()).manhattanLength(), 40)
        << dialogCentre.x() << "," << dialogCentre.y();

    // One that its caller puts somewhere stays there.
    QPoint topLeft;
    inDialog("pago", [&](Form& placed) {
        topLeft = placed.pos();
        placed.reject();
    });
    dialog.move(20, 300);
    form.act([&] { dialog.showModal(); });
    EXPECT_EQ(topLeft, QPoint(20, 300));
}

TEST_F(WindowPlaces, ANarrowFormIsWideEnoughForItsTitle) {
    Form& form = open("angosto");
    EXPECT_GE(form.width(), form.fontMetrics().horizontalAdvance("Cierre de Inventarios") + 120);
    EXPECT_GE(form.frameGeometry().top(), belowMenu());
}

} // namespace
} // namespace nivar
