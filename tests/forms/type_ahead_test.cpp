#include "forms/type_ahead.h"
#include "support/form_scenario.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivar {
namespace {

using testing::ElementsAre;

/// A window that takes scans in "code": Enter keeps the code, or refuses 9999 as a register refuses a code it does
/// not know; F2 opens a dialog that asks for a text.
struct ScanWindow {
    Form form;
    QStringList scanned;

    explicit ScanWindow(Workspace& workspace) : form(workspace, "test", "Test") {
        form.setBody(Fields{campo("code", "Código"), campo("other", "Otro")});
        form.onKey(Qt::Key_Return, [this](Form&) {
            const QString code = form["code"].text().trimmed();
            form["code"].set("");
            form.focus("code");
            refuseIf(code == "9999", "El producto no existe", "code");
            scanned += code;
        });
        form.onKey(Qt::Key_F2, [this](Form&) {
            QDialog dialog(&form);
            auto* text = new QLineEdit(&dialog);
            auto* accept = new QPushButton("Aceptar", &dialog);
            accept->setDefault(true);
            QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
            auto* column = new QVBoxLayout(&dialog);
            column->addWidget(text);
            column->addWidget(accept);
            if (dialog.exec() == QDialog::Accepted)
                scanned += "asked " + text->text();
        });
    }
};

class TypeAheadKeys : public FormScenario {
protected:
    /// The scan window, shown with the focus on its code.
    ScanWindow& scanning() {
        scan_.emplace(workspace);
        show(scan_->form);
        scan_->form.focus("code");
        return *scan_;
    }

    std::optional<ScanWindow> scan_;
};

// A box that refuses a scan was closed by the next scan's Enter, a tenth of a second later: the cashier saw neither
// the box nor that the next scan was lost.
TEST_F(TypeAheadKeys, ABoxBetweenScansIsSeenAndTheScansTypedBeforeItWasSeenReachTheWindowBeneath) {
    showBoxes();
    ScanWindow window(workspace);
    show(window.form);
    window.form.focus("code");
    typeAhead("0043{Enter}9999{Enter}0044{Enter}0045{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe"));
    EXPECT_THAT(window.scanned, ElementsAre("0043", "0044", "0045"));
    EXPECT_EQ(focused(), "code");
    // A key pressed once the box could be seen closes it, and nothing waits behind it.
    typeAhead("9999{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "El producto no existe"));
    EXPECT_FALSE(TypeAhead::holding());
    typeAhead("0046{Enter}");
    EXPECT_THAT(window.scanned, ElementsAre("0043", "0044", "0045", "0046"));
}

// The keys typed while a dialog opens, before the window manager gives it the focus, were dropped; and those typed
// after the dialog were taken while the action that opened it still ran.
TEST_F(TypeAheadKeys, KeysTypedWhileADialogOpensGoToTheDialogAndThoseAfterItToTheWindowOnceItsActionEnds) {
    ScanWindow window(workspace);
    show(window.form);
    window.form.focus("code");
    typeAhead("{F2}abc{Enter}0047{Enter}");
    EXPECT_THAT(window.scanned, ElementsAre("asked abc", "0047"));
    EXPECT_THAT(boxesRead, ElementsAre());
}

// Keys held behind a box are given back one at a time; one that opened a dialog kept the rest held until the dialog
// closed, so the keys typed for the dialog never reached it.
TEST_F(TypeAheadKeys, AHeldKeyThatOpensADialogLeavesTheKeysAfterItToTheDialog) {
    showBoxes();
    const ScanWindow& window = scanning();
    typeAhead("9999{Enter}{F2}abc{Enter}0048{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe"));
    EXPECT_THAT(window.scanned, ElementsAre("asked abc", "0048"));
}

} // namespace
} // namespace nivar
