#include "app/all_forms.h"
#include "support/form_scenario.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>

#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace nivar {
namespace {

using Screens = FormScenario;

/// The sample's own installation, and installations whose quirks add to the windows: there the windows fit too.
class EveryForm : public FormScenario, public testing::WithParamInterface<const char*> {};

TEST_P(EveryForm, OpensOnTheSampleCompanyAndFitsTheScreen) {
    const QString installation = GetParam();
    if (!installation.isEmpty())
        atInstallation(installation);
    addAllForms(workspace);
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        Form& form = openOnTheSample(entry.name);
        photograph(form, installation.isEmpty() ? entry.name : entry.name + "-" + installation);
        EXPECT_THAT(user.told(), IsEmpty());
        // A window is never laid out shorter than its minimum: on a 1366x768 screen whose desktop keeps a 40-pixel
        // panel, under a 32-pixel title bar, that minimum must leave the whole window on the screen; and with no
        // panel, it must leave the window whole below the main window's title bar and its 29-pixel menu.
        EXPECT_LE(form.minimumSizeHint().height(), 768 - 40 - 32);
        EXPECT_LE(form.minimumSizeHint().height(), 768 - 32 - 29 - 32);
        // Every button of a bar shows its key, as "Nuevo (Ins)" or as the key alone; but a deletion that asks
        // nothing has no key.
        for (const QToolButton* button : form.findChildren<QToolButton*>()) {
            const QString key = button->property("keyText").toString();
            const bool unkeyed = entry.name == "fafptabcap" && button->objectName() == "cmdBorrar";
            if (button->parentWidget()->objectName() == "barra" && button->isVisibleTo(&form) && !unkeyed) {
                EXPECT_TRUE(!key.isEmpty() && button->text().contains(key)) << button->text().toStdString();
            }
        }
        // A button that shows only its picture names its action in its tooltip, with its key where it has one.
        for (const QPushButton* button : form.findChildren<QPushButton*>()) {
            static const QRegularExpression named("^[^(]*\\w");
            if (button->text().remove('&').trimmed().isEmpty() && !button->icon().isNull() &&
                button->isVisibleTo(&form)) {
                EXPECT_TRUE(named.match(button->toolTip()).hasMatch())
                    << button->objectName().toStdString() << ": «" << button->toolTip().toStdString() << "»";
            }
            // A caption of a key alone, "(Esc)", is no word either.
            EXPECT_FALSE(button->text().trimmed().startsWith('(')) << button->objectName().toStdString();
        }
        // So does the search button inside a box, with the key that searches from the box.
        for (const Field* field : form.fields()) {
            if (field->rules().search && field->editor().isVisibleTo(&form)) {
                static const QRegularExpression namedWithKey("^[^(]*\\w.*\\(.+\\)$");
                for (const QAction* search : field->editor().findChildren<QAction*>()) {
                    EXPECT_TRUE(namedWithKey.match(search->toolTip()).hasMatch())
                        << field->rules().name.toStdString() << ": «" << search->toolTip().toStdString() << "»";
                }
            }
        }
        form.done(QDialog::Rejected);
    }
}

INSTANTIATE_TEST_SUITE_P(AtInstallations, EveryForm, testing::Values("", "0489", "0379"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "TheSample");
                         });

// At "Importación de datos" Ctrl+PgDown turned no page, only Ctrl+Tab did; the README teaches Ctrl+PgDown. From the
// control that each form opens on, it turns a page of every window that has pages to turn, and Ctrl+PgUp turns it back.
TEST_F(Screens, CtrlPgDownAndCtrlPgUpTurnThePagesOfEveryTabbedForm) {
    addAllForms(workspace);
    closesUnscriptedDialogs = true;
    QStringList turned;
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        Form& form = openOnTheSample(entry.name);
        const QList<QTabWidget*> tabs = form.findChildren<QTabWidget*>();
        const auto pages = [&tabs] {
            std::vector<int> current;
            for (const QTabWidget* each : tabs)
                current.push_back(each->currentIndex());
            return current;
        };
        const auto choosable = [](const QTabWidget* each) {
            int count = 0;
            for (int page = 0; page < each->count(); ++page)
                count += each->isTabVisible(page) && each->isTabEnabled(page) ? 1 : 0;
            return count;
        };
        if (std::ranges::any_of(
                tabs, [&](const QTabWidget* each) { return each->isVisibleTo(&form) && choosable(each) > 1; })) {
            const std::vector<int> opened = pages();
            typeAhead("{Ctrl+PgDown}");
            EXPECT_NE(pages(), opened);
            typeAhead("{Ctrl+PgUp}");
            EXPECT_EQ(pages(), opened);
            turned += entry.name;
        }
        form.done(QDialog::Rejected);
    }
    EXPECT_THAT(turned, Contains("fafppasar"));
    EXPECT_THAT(turned, Contains("cpfpprovee"));
}

/// The window's height as laid out, or its layout's minimum where that is more.
int heightNeeded(QWidget& window) {
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return std::max(window.height(), window.minimumSizeHint().height());
}

// "Movimientos de Inventario" grew by the rows that its Excel box shows and ran past the bottom of the screen. A form
// opens centred in the room below the main window's 32-pixel title bar and 29-pixel menu on a 1366x768 screen, under
// its own 32-pixel title bar and at most as high as that room leaves it, and a box that shows more rows grows it
// downwards from there: each box, ticked alone, must leave the whole window on the screen.
TEST_F(Screens, EveryFormFitsTheScreenWithEachOfItsBoxesTicked) {
    addAllForms(workspace);
    closesUnscriptedDialogs = true;
    constexpr int room = 768 - 32 - 29 - 32;
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        Form& form = openOnTheSample(entry.name);
        const int opened = heightNeeded(form);
        const int spare = std::max(0, room - opened);
        for (const QPointer<QCheckBox> box : form.findChildren<QCheckBox*>()) {
            if (!box || !box->isVisibleTo(&form) || !box->isEnabled() || box->isChecked())
                continue;
            box->click();
            const int ticked = heightNeeded(form);
            if (ticked - opened > spare / 2) {
                ADD_FAILURE() << box->objectName().toStdString() << " ticked: " << ticked << " px, opened at "
                              << opened;
                photograph(form, entry.name + "-" + box->objectName());
            }
            if (box && box->isChecked() && box->isEnabled())
                box->click();
            heightNeeded(form);
        }
        form.done(QDialog::Rejected);
    }
}

} // namespace
} // namespace nivar
