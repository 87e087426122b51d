/*
 * Supports sweeps that drive each form's buttons and keys. An application-wide event filter notes
 * the modal dialogs that a press opens and closes those that would otherwise wait for a user,
 * while free functions list what a form offers to press or type. Listing the buttons turns the
 * form's tabs as it goes, so it changes the form that it reads.
 */
#include "support/form_sweep.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace nivar {

DialogsSeen::DialogsSeen(Workspace& workspace) : workspace_(workspace) {
    qApp->installEventFilter(this);
}

DialogsSeen::~DialogsSeen() {
    qApp->removeEventFilter(this);
}

// Returns false on every path, so the program still gets each event. Spontaneous shows, which come
// from the window system, are passed over, as when a minimised window is restored.
bool DialogsSeen::eventFilter(QObject* watched, QEvent* event) {
    auto* window = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
    if (!window || !window->isWindow() || event->spontaneous())
        return false;
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        // Closed on the event loop's next turn, as the menu is still being shown here; with the
        // menu as context, the call is dropped if it is destroyed first.
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    // A dialog that a press opens fits the screen as its window does.
    if (dialog && (dialog->width() > 1366 || dialog->height() > 710))
        tooLarge << QString("%1 %2x%3").arg(dialog->objectName()).arg(dialog->width()).arg(dialog->height());
    // The size is checked above this line, so modeless dialogs and the test's own are measured
    // too, though not named.
    if (!dialog || !dialog->testAttribute(Qt::WA_ShowModal) || dialog->property("openedByTest").toBool())
        return false;
    names << dialog->objectName();
    // A modal form that the test itself opens is the test's: it is known as such once it is open.
    if (auto* form = dynamic_cast<Form*>(dialog); form && workspace_.openForms().contains(form))
        QTimer::singleShot(0, form, [form] {
            // Asked again because the property may be set only after the show event.
            if (!form->property("openedByTest").toBool())
                form->done(QDialog::Rejected);
        });
    return false;
}

const std::vector<SubForm>& subForms() {
    static const std::vector<SubForm> forms{
        {"infputicli", "infpproduc"}, {"FAFPINFOAS", "fafpfactur"}, {"fafpfavend", "fafpfactur"},
        {"INFPUTICL1", "fafpreceta"}, {"cpfpdetado", "cpfpdocume"}, {"cpfpcargos", "cpfpdocume"},
        {"cpfpfacpro", "cpfpdocume"}, {"cpfpropago", "cpfpdocume"}, {"cpfpcarord", "cpfpdocume"},
        {"fafpboxusu", "infpbodega"}, {"fafpcjrxca", "fafpcajas"},  {"infptarimp", "infpcatpro"},
    };
    return forms;
}

// Keys match whole, modifiers included: Ctrl+Home is no move. F2 counts only with a bar.
bool moveOrBarKey(const QKeySequence& key, bool hasBar) {
    static const QList<QKeySequence> moves{
        Qt::Key_Home, Qt::Key_Left,    Qt::Key_Right, Qt::Key_End,  Qt::Key_Escape, Qt::Key_Return,  Qt::Key_Enter,
        Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Up,    Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    static const QList<QKeySequence> bar{Qt::Key_Insert, Qt::Key_F2,     Qt::Key_F3,
                                         Qt::Key_F4,     Qt::Key_Delete, Qt::CTRL | Qt::Key_P};
    return moves.contains(key) || (hasBar && bar.contains(key));
}

void showTabsOf(QWidget& control, const Form& form) {
    for (QWidget* widget = &control; widget && widget != &form; widget = widget->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the
        // tab widget. Climbing on to the form turns nested tabs as well.
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->isTabEnabled(tabs->indexOf(widget)) && tabs->isTabVisible(tabs->indexOf(widget)))
            tabs->setCurrentWidget(widget);
    }
}

std::vector<std::pair<QAbstractButton*, bool>> commandsOf(Form& form) {
    std::vector<std::pair<QAbstractButton*, bool>> commands;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const bool command = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        const bool onBar = button->parentWidget() && button->parentWidget()->objectName() == "barra";
        if (!command || onBar || button->objectName().isEmpty() || button->objectName() == "cmdCancelar" ||
            button->isHidden())
            continue;
        showTabsOf(*button, form);
        // Judged while the button's page is in front. A later button may turn the tabs away, so
        // call `showTabsOf` again before pressing.
        commands.emplace_back(button, button->isVisibleTo(&form) && button->isEnabled());
    }
    return commands;
}

QStringList ownKeysOf(const Form& form) {
    QStringList keys;
    const bool hasBar = form.findChild<QWidget*>("barra");
    for (const KeyBinding& binding : form.keyBindings()) {
        // Braces give the notation that `FormScenario::type` reads, such as "{F7}"; a key bound
        // twice is listed once.
        if (!moveOrBarKey(binding.key, hasBar) && !keys.contains('{' + binding.key.toString() + '}'))
            keys << '{' + binding.key.toString() + '}';
    }
    return keys;
}

} // namespace nivar
