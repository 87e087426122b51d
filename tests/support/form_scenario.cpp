#include "support/form_scenario.h"

#include "base/refusal.h"
#include "forms/type_ahead.h"
#include "forms/window_user.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <map>

namespace nivar {
namespace {

/// A key as typed: "{F5}", "{Ctrl+P}", "{Alt+N}" or a character; "{Esc held}" is the keyboard's repeat of a key held
/// down, a press and a release; "{Enter down}", "{Enter repeat}" and "{Enter up}" a press, a repeated press and a
/// release alone; "{0 repeat}" a character pressed again, marked a repeat; "{0 doubled}" the character twice, as a
/// scanner sends it, the first's release and the second's press read at once by the X server, which stamps them alike,
/// and marked a repeat by Qt.
struct Stroke {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool repeat = false;
    bool press = true;
    bool release = true;
    bool doubled = false;
};

/// The stroke that starts at the position, which moves to its last character.
Stroke strokeAt(const QString& keys, qsizetype& position) {
    if (keys[position] != '{') {
        return {Qt::Key(keys[position].toUpper().unicode()), Qt::NoModifier, keys[position]};
    }
    const qsizetype end = keys.indexOf('}', position);
    QString name = keys.mid(position + 1, end - position - 1);
    const bool held = name.endsWith(" held");
    const bool again = name.endsWith(" repeat");
    const bool down = name.endsWith(" down");
    const bool up = name.endsWith(" up");
    const bool doubled = name.endsWith(" doubled");
    name.chop(held || down ? 5 : again ? 7 : up ? 3 : doubled ? 8 : 0);
    position = end;
    // A character held, pressed, released or doubled types itself.
    if ((held || again || down || up || doubled) && name.size() == 1 && name[0].isPrint() && name[0] != ' ')
        return {
            Qt::Key(name[0].toUpper().unicode()), Qt::NoModifier, name, held || again, !up, !down && !again, doubled};
    const QKeyCombination key = QKeySequence(name)[0];
    // Alt and a letter carries the letter's text, as the desktop sends it, which a box would type.
    const bool altLetter =
        key.keyboardModifiers() == Qt::AltModifier && key.key() < 0x80 && QChar(key.key()).isLetterOrNumber();
    const QString text = key.key() == Qt::Key_Space ? " " : altLetter ? QString(QChar(key.key()).toLower()) : QString();
    return {key.key(), key.keyboardModifiers(), text, held || again, !up, !down && !again};
}

/// "{Enter held 1.5s}": the key pressed and held down that long, as the keyboard repeats it (every 40 ms once it has
/// been down for 660 ms, as X's default), and then released.
QString heldDown(const QString& keys) {
    static const QRegularExpression held(R"(\{([^{}]+) held (\d+(?:\.\d+)?)s\})");
    QString expanded = keys;
    for (QRegularExpressionMatch match = held.match(expanded); match.hasMatch(); match = held.match(expanded)) {
        const QString key = match.captured(1);
        const int lasting = int(match.captured(2).toDouble() * 1000);
        QString strokes = "{" + key + " down}";
        for (int at = 660, after = 660; at <= lasting; at += 40, after = 40)
            strokes += QString("{+%1ms}{%2 repeat}").arg(after).arg(key);
        expanded.replace(match.capturedStart(), match.capturedLength(), strokes + "{" + key + " up}");
    }
    return expanded;
}

} // namespace

void takesScans(Form& form, const QString& field, QStringList& kept) {
    form.onKey(Qt::Key_Return, [field, &kept](Form& window) {
        const QString code = window[field].text().trimmed();
        window[field].set("");
        window.focus(field);
        if (code == "9999")
            throw Refusal("El producto no existe").at(field).ofALine();
        kept += code;
    });
}

/// Keeps track of the windows as they appear.
class FormScenario::Watcher : public QObject {
public:
    explicit Watcher(FormScenario& scenario) : scenario_(scenario) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box has shown; the machine takes a while to come to the keys that wait.
        if (event->type() == QEvent::ShowToParent && qobject_cast<QMessageBox*>(watched))
            scenario_.now_ += scenario_.keysTakenLate;
        if (event->type() == QEvent::Hide)
            handOver(qobject_cast<QWidget*>(watched));
        auto* window = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        if (!window || !window->isWindow() || window->windowType() == Qt::ToolTip || event->spontaneous())
            return false;
        scenario_.windows_.emplace_back(window);
        // A dialog that opens while keys are typed ahead takes them first.
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && dialog->testAttribute(Qt::WA_ShowModal) && !scenario_.typingAhead_)
            QTimer::singleShot(0, dialog, [this, dialog] { scenario_.dialogShown(*dialog); });
        return false;
    }

private:
    /// A dialog that had the focus has gone: the window system's focus is the window beneath it at once, as the program
    /// hands it over on X before the dialog goes (`OrphanKeys::handOver`), so that the keys typed meanwhile reach that
    /// window. The offscreen platform would leave the focus with no window until it activates the one beneath, after
    /// the keys already on their way.
    static void handOver(const QWidget* closing) {
        if (!closing || !closing->isWindow() || !closing->windowHandle() ||
            QGuiApplication::focusWindow() != closing->windowHandle() || !closing->parentWidget())
            return;
        QWidget* beneath = closing->parentWidget()->window();
        if (beneath->isVisible() && beneath->windowHandle())
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                beneath->windowHandle(), Qt::ActiveWindowFocusReason);
    }

    FormScenario& scenario_;
};

FormScenario::FormScenario() : watcher_(std::make_unique<Watcher>(*this)) {
    // The menu is the program's; here every form counts as reached through a bar that the user may choose.
    session.menuGrants = [](Session&, const QString&) { return true; };
    TypeAhead::useClock([this] { return now_; });
}

FormScenario::~FormScenario() {
    TypeAhead::useClock({});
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

Form& FormScenario::openOnTheSample(const QString& name) {
    // Invoicing signs the cashier on to a register before it opens.
    if (name == "fafpfactur")
        inDialog("fafplogcaj", "{Enter}");
    // So does the quick sale, to a register that no window still holds.
    if (name == "fafpfacrap") {
        given("update facajas set cestadoact = 'D'");
        inDialog("fafpcajrap", "{Enter}");
    }
    // The ticket sale and void sign on to a ticket register.
    if (name == "fpfpfactur")
        inDialog("fpfplogcaj", "{Enter}");
    if (name == "fpfpanufac")
        inDialog("fpfploganu", "{Enter}");
    // The tax-difference report offers the rates of the lines sold and bought, which the sample has none of.
    if (name == "fareimpues")
        given("insert into cpdetadocu (cllavedocu, cllavedeta, npreciouni, ncantidad, nmtoimpues) values ('FA1', "
              "'FA1-1', 100, 1, 13) on conflict do nothing");
    return open(name);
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
        const Stroke stroke = strokeAt(keys, position);
        ASSERT_NE(stroke.key, Qt::Key_unknown) << keys.toStdString();
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(stroke.key), stroke.text, stroke.modifiers);
        QApplication::sendPostedEvents();
    }
}

void FormScenario::queueKeys(const QString& keys) {
    for (qsizetype position = 0; position < keys.size(); ++position) {
        const Stroke stroke = strokeAt(keys, position);
        ASSERT_NE(stroke.key, Qt::Key_unknown) << keys.toStdString();
        // No window: the window system's focus when the key's turn comes takes it.
        // Typed at the moment of the test's clock, as one burst, on the window system's 32 bits.
        const auto stamp = ulong(stampOrigin_ + stampsSince(typedAt_));
        const auto send = [&](QEvent::Type type, bool repeat) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                nullptr, stamp, type, stroke.key, stroke.modifiers, stroke.text, repeat);
        };
        // The X server's repeat: the key released and pressed again at once, with one stamp.
        const bool asX = repeatsAsX && stroke.repeat && stroke.press;
        if (asX)
            send(QEvent::KeyRelease, false);
        if (stroke.doubled) {
            send(QEvent::KeyPress, false);
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
            send(QEvent::KeyRelease, false);
            continue;
        }
        if (stroke.press)
            send(QEvent::KeyPress, stroke.repeat && !asX);
        if (stroke.release)
            send(QEvent::KeyRelease, stroke.repeat && !asX);
    }
}

std::uint32_t FormScenario::stampsSince(std::chrono::steady_clock::time_point moment) const {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    return std::uint32_t(std::int64_t(double(since) * stampClockRate));
}

void FormScenario::stampKeysFrom(std::uint32_t stamp) {
    // The window system's clock starts anew: what was learnt of its stamps is no more.
    TypeAhead::useClock([this] { return now_; });
    stampOrigin_ = stamp - stampsSince(now_);
}

FormScenario::EventStream::EventStream(QWidget& window) {
    streaming_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
        ranOut_ = ranOut_ || streaming_.hasExpired(10000);
        if (TypeAhead::standingBox() && !ranOut_)
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window.windowHandle(), QPointF(5, 5), QPointF(window.mapToGlobal(QPoint(5, 5))), Qt::NoButton,
                Qt::NoButton, QEvent::MouseMove);
    });
    timer_.start(0);
}

QString FormScenario::keyByKey(const QString& keys, std::chrono::milliseconds apart) {
    const QString pause = QString("{+%1ms}").arg(apart.count());
    QString spaced;
    for (qsizetype position = 0; position < keys.size(); ++position) {
        const qsizetype from = position;
        strokeAt(keys, position);
        spaced += (spaced.isEmpty() ? QString() : pause) + keys.mid(from, position - from + 1);
    }
    return spaced;
}

bool FormScenario::keysQueued() {
    return QWindowSystemInterfacePrivate::peekWindowSystemEvent(QWindowSystemInterfacePrivate::Key) != nullptr;
}

void FormScenario::typeAhead(const QString& keys) {
    frontWindow();
    QApplication::processEvents();
    typingAhead_ = true;
    const auto done = qScopeGuard([this] { typingAhead_ = false; });
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [this] { dealWithWhatStands(); });
    user.start(0);
    typeLater(keys);
    while (QWindowSystemInterface::windowSystemEventsQueued() > 0 || TypeAhead::holding() || !later_.empty())
        QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

void FormScenario::typeLater(const QString& keys) {
    // "{+200ms}": the keys after it are typed that much after those before; "{late 50ms}": they come that late.
    static const QRegularExpression pause(R"(\{(\+|late )(\d+)(ms|s|h)\})");
    static const std::map<QString, int> unit{{"ms", 1}, {"s", 1000}, {"h", 3600 * 1000}};
    const QString strokes = heldDown(keys);
    // The user types from now on: the first keys come at once, a read box's time being the test clock's alone.
    typedAt_ = now_;
    sinceQueued_.invalidate();
    qsizetype from = 0;
    std::chrono::milliseconds gap{0};
    std::chrono::milliseconds late{0};
    for (const QRegularExpressionMatch& match : pause.globalMatch(strokes)) {
        if (const QString group = strokes.mid(from, match.capturedStart() - from); !group.isEmpty()) {
            later_.push_back({gap, late, group});
            gap = late = {};
        }
        const std::chrono::milliseconds length(std::int64_t(match.captured(2).toInt()) * unit.at(match.captured(3)));
        (match.captured(1) == "+" ? gap : late) += length;
        from = match.capturedEnd();
    }
    later_.push_back({gap, late, strokes.mid(from)});
    typeTheNextKeys();
}

void FormScenario::typeTheNextKeys() {
    // The keys of the same burst come with the first; the rest wait for their time.
    while (!later_.empty()) {
        const Later& next = later_.front();
        const auto typed = typedAt_ + next.gap;
        const auto comes = std::max(now_, typed + next.late);
        // Keys typed on a box are judged on their own before these come: the user's time passes until then.
        if (const auto decided = TypeAhead::decidedAt(); decided && *decided < comes) {
            now_ = std::max(now_, *decided);
            return;
        }
        // Keys typed after a pause come once those before them have been taken, the keys held for their window among
        // them: one on its way back is taken as the event loop next turns, long before a hand types again.
        if (TypeAhead::givingBack())
            return;
        if (keysInRealTime && sinceQueued_.isValid() &&
            std::chrono::milliseconds(sinceQueued_.elapsed()) < comes - queuedAt_)
            return;
        typedAt_ = typed;
        now_ = comes;
        queueKeys(next.keys);
        later_.pop_front();
        queuedAt_ = now_;
        sinceQueued_.start();
        if (!keysInRealTime && !later_.empty() &&
            (later_.front().gap > TypeAhead::burst || later_.front().late > std::chrono::milliseconds(0)))
            return;
    }
}

void FormScenario::showBoxes() {
    if (!screen_)
        screen_ = std::make_unique<WindowUser>();
    user.whenTold = [this](const Message& message) { screen_->tell(message); };
}

void FormScenario::showQuestions() {
    showBoxes();
    user.answeredBy = [this](const Question& question) { return screen_->ask(question); };
}

void FormScenario::dealWithWhatStands() {
    // The keys on their way are taken first; other events, as a touch screen's, may come on and on.
    if (keysQueued())
        return;
    // The user types on, whatever stands, once the keys before have been taken, and judged where they come later
    // than the keys before them are judged on their own.
    if (!later_.empty()) {
        typeTheNextKeys();
        return;
    }
    // The keys typed on a box wait to be judged on their own: the user's time passes until they are.
    if (const auto decided = TypeAhead::decidedAt()) {
        now_ = std::max(now_, *decided);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Keys given back to a dialog are still to come: the user waits for them. A box, a prompt or a question form holds
    // its keys until it is read.
    const bool box = modal == TypeAhead::standingBox();
    if (TypeAhead::keysDue() && !box)
        return;
    // A letter typed on a box waits for what follows it; a button that Alt and its letter press is pressed a tenth of
    // a second later, as its click is shown.
    const QList<QAbstractButton*> buttons = modal->findChildren<QAbstractButton*>();
    if (TypeAhead::deciding() ||
        std::ranges::any_of(buttons, [](const QAbstractButton* button) { return button->isDown(); }))
        return;
    auto* message = qobject_cast<QMessageBox*>(modal);
    auto* prompt = qobject_cast<QInputDialog*>(modal);
    const auto read = [&] {
        boxesRead += message ? message->text() : prompt ? prompt->labelText() : modal->windowTitle();
        now_ += std::chrono::seconds(1);
        typeLater(boxKeys.isEmpty() ? "{Enter}" : boxKeys.takeFirst());
    };
    if (modal == dealtWith_ && box && message && rereads_ < 5) {
        // The keys typed on it have been taken, and it stands: the user reads it again.
        ++rereads_;
        return read();
    }
    if (modal == dealtWith_) {
        // What the user did has not closed it.
        if (++waits_ > 1000 && waitingSince_.hasExpired(5000)) {
            ADD_FAILURE() << modal->objectName().toStdString() << " stayed open. "
                          << user.told().join('\n').toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
        }
        return;
    }
    dealtWith_ = modal;
    rereads_ = 0;
    waits_ = 0;
    waitingSince_.start();
    auto* dialog = qobject_cast<QDialog*>(modal);
    const bool scripted = dialog && !scripts_.empty() && scripts_.front().first == dialog->objectName();
    if (box && !scripted) {
        read();
    } else if (dialog) {
        // A question form that a script answers is read first, as a box is.
        if (box)
            now_ += std::chrono::seconds(1);
        dialogShown(*dialog);
    }
}

void FormScenario::spanishButtons() {
    spanish_ = std::make_unique<QTranslator>();
    ASSERT_TRUE(spanish_->load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(spanish_.get());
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

namespace {

QString screenStem(const QString& folder, const QString& name) {
    return qEnvironmentVariable("NIVAR_SCREENS", folder) + '/' + name;
}

void layOut() {
    for (int pass = 0; pass < 4; ++pass)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void savePicture(QWidget& window, const QString& path) {
    QSaveFile file(path);
    EXPECT_TRUE(file.open(QFile::WriteOnly) && window.grab().save(&file, "PNG") && file.commit());
}

// The title bar and the desktop's panel need some of the height.
bool expectFits(const QWidget& window, const QString& stem) {
    EXPECT_LE(window.width(), 1366) << stem.toStdString();
    EXPECT_LE(window.height(), 710) << stem.toStdString();
    return window.width() <= 1366 && window.height() <= 710;
}

} // namespace

bool FormScenario::fitsTheScreen(QWidget& window, const QString& name) {
    const QString stem = screenStem(company.folder().path(), name);
    layOut();
    if (expectFits(window, stem))
        return true;
    savePicture(window, stem + ".png");
    return false;
}

void FormScenario::photograph(QWidget& window, const QString& name) {
    const QString stem = screenStem(company.folder().path(), name.isEmpty() ? window.objectName() : name);
    const auto shoot = [&](const QString& suffix) {
        layOut();
        savePicture(window, stem + suffix + ".png");
        expectFits(window, stem);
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
