#include "support/form_scenario.h"

#include <QAbstractButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTest>

namespace nivar {

/// Keeps track of the windows as they appear.
class FormScenario::Watcher : public QObject {
public:
    explicit Watcher(FormScenario& scenario) : scenario_(scenario) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        if (!window || !window->isWindow() || window->windowType() == Qt::ToolTip || event->spontaneous())
            return false;
        scenario_.windows_.emplace_back(window);
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->testAttribute(Qt::WA_ShowModal))
            QTimer::singleShot(0, dialog, [this, dialog] { scenario_.dialogShown(*dialog); });
        return false;
    }

private:
    FormScenario& scenario_;
};

FormScenario::FormScenario() : watcher_(std::make_unique<Watcher>(*this)) {
    // The menu is the program's; here every form counts as reached through a bar that the user may choose.
    session.menuGrants = [](Session&, const QString&) { return true; };
}

FormScenario::~FormScenario() {
    for (const auto& [name, script] : scripts_)
        ADD_FAILURE() << "The dialog " << name.toStdString() << " never opened. "
                      << user.told().join('\n').toStdString();
}

Form& FormScenario::open(const QString& name) {
    Form* form = workspace.doform(name);
    if (!form)
        throw std::runtime_error((name + " did not open: " + user.told().join('\n')).toStdString());
    // A modal form that the test opens is driven by the test, not by a script.
    form->setProperty("openedByTest", true);
    show(*form);
    return *form;
}

void FormScenario::show(QWidget& window) {
    window.show();
    windows_.emplace_back(&window);
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

QWidget* FormScenario::frontWindow() const {
    const auto front = std::find_if(windows_.rbegin(), windows_.rend(),
                                    [](const QWidget* window) { return window && window->isVisible(); });
    if (front == windows_.rend())
        throw std::runtime_error("No window is open.");
    if ((*front)->windowType() != Qt::Popup && QApplication::activeWindow() != *front)
        QApplication::setActiveWindow(*front);
    return *front;
}

void FormScenario::type(const QString& keys) {
    for (qsizetype position = 0; position < keys.size(); ++position) {
        QWidget* window = frontWindow();
        QWidget* target = window->focusWidget() && window->focusWidget()->isEnabled() ? window->focusWidget() : window;
        if (keys[position] == '{') {
            const qsizetype end = keys.indexOf('}', position);
            const QKeyCombination key = QKeySequence(keys.mid(position + 1, end - position - 1))[0];
            ASSERT_NE(key.key(), Qt::Key_unknown) << keys.toStdString();
            // Alt and a letter carries the letter's text, as the desktop sends it, which a box would type.
            const bool altLetter =
                key.keyboardModifiers() == Qt::AltModifier && key.key() < 0x80 && QChar(key.key()).isLetterOrNumber();
            const QString text = key.key() == Qt::Key_Space ? " "
                                 : altLetter                ? QString(QChar(key.key()).toLower())
                                                            : QString();
            QTest::sendKeyEvent(QTest::Click, target, key.key(), text, key.keyboardModifiers());
            position = end;
        } else {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(keys[position].toUpper().unicode()), keys[position],
                                Qt::NoModifier);
        }
        QApplication::sendPostedEvents();
    }
}

void FormScenario::click(const QString& name) {
    auto* button = frontWindow()->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button && button->isEnabled() && !button->isHidden()) << name.toStdString() << " cannot be pressed.";
    button->click();
}

QString FormScenario::focused() const {
    const QWidget* widget = frontWindow()->focusWidget();
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QString();
}

void FormScenario::inDialog(const QString& name, std::function<void(Form&)> script) {
    scripts_.emplace_back(name, std::move(script));
}

void FormScenario::inDialog(const QString& name, const QString& keys) {
    inDialog(name, [this, keys](Form&) { type(keys); });
}

void FormScenario::dialogShown(QDialog& dialog) {
    if (dialog.property("openedByTest").toBool())
        return;
    const std::string name = dialog.objectName().toStdString();
    auto* form = dynamic_cast<Form*>(&dialog);
    if (!form || scripts_.empty() || scripts_.front().first != dialog.objectName()) {
        // Nothing waits for a modal form that was opened by its name.
        if (workspace.openForms().contains(form))
            return;
        if (!closesUnscriptedDialogs)
            ADD_FAILURE() << "Unexpected dialog " << name;
        return dialog.done(QDialog::Rejected);
    }
    const auto script = scripts_.front().second;
    scripts_.pop_front();
    const QPointer<QDialog> alive(&dialog);
    try {
        frontWindow();
        script(*form);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "In the dialog " << name << ": " << error.what();
    }
    if (alive && dialog.isVisible()) {
        ADD_FAILURE() << "The script left " << name << " open. " << user.told().join('\n').toStdString();
        dialog.done(QDialog::Rejected);
    }
}

void FormScenario::photograph(QWidget& window, const QString& name) {
    const QString stem = qEnvironmentVariable("NIVAR_SCREENS", company.folder().path()) + '/' +
                         (name.isEmpty() ? window.objectName() : name);
    const auto shoot = [&](const QString& suffix) {
        for (int pass = 0; pass < 4; ++pass)
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QSaveFile file(stem + suffix + ".png");
        EXPECT_TRUE(file.open(QFile::WriteOnly) && window.grab().save(&file, "PNG") && file.commit());
        // The title bar and the desktop's panel need some of the height.
        EXPECT_LE(window.width(), 1366) << stem.toStdString();
        EXPECT_LE(window.height(), 710) << stem.toStdString();
    };
    shoot({});
    auto* tabs = window.findChild<QTabWidget*>();
    if (!tabs)
        return;
    const int current = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
        if (page != current && tabs->isTabVisible(page)) {
            tabs->setCurrentIndex(page);
            shoot(QString("-%1").arg(page + 1));
        }
    }
    tabs->setCurrentIndex(current);
}

} // namespace nivar
