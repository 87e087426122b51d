#include "forms/window_user.h"

#include "forms/form.h"
#include "forms/style.h"
#include "forms/type_ahead.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <optional>

namespace nivar {
namespace {

int showBox(const Message& message, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preselected,
            TypeAhead::Raised by) {
    const QMap<Icon, QIcon> icons{{Icon::Information, icon("info-circle")},
                                  {Icon::Question, icon("question-circle")},
                                  {Icon::Warning, icon("exclamation-triangle", 0xc27c0e)},
                                  {Icon::Stop, icon("x-octagon", colours::danger)}};
    QMessageBox box(QMessageBox::NoIcon, message.title, message.text.trimmed().replace('\r', '\n'), buttons,
                    dialogOwner());
    box.setIconPixmap(icons.value(message.icon).pixmap(36));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(preselected);
    // The window manager cuts a title wider than its window ("Mensaj...istema"): the box leaves room for the title
    // with the bar's icon and buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(message.title) + 140, 0), grid->rowCount(), 0,
                      1, grid->columnCount());
    const FocusReturn back;
    // Closed only by a key pressed once it could be seen; the keys typed before go on to the window beneath.
    const TypeAhead::Box standing(box, by);
    return box.exec();
}

/// A file dialog's list as wide as its texts: the name takes what the size, the type and the date leave, and the
/// dialog opens wide enough for all four.
void fitFileDialog(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>("treeView");
    if (!list)
        return;
    QHeaderView& header = *list->header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::ResizeToContents);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    const QRect room = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize wanted(std::min(900, room.width() - 40), std::min(520, room.height() - 60));
    if (dialog.width() < wanted.width() || dialog.height() < wanted.height()) {
        const QRect frame = dialog.geometry();
        dialog.resize(dialog.size().expandedTo(wanted));
        dialog.move(std::clamp(frame.center().x() - dialog.width() / 2, room.left(), room.right() - dialog.width()),
                    std::clamp(frame.center().y() - dialog.height() / 2, room.top(), room.bottom() - dialog.height()));
    }
}

/// The window's own status bar, where it shows one.
const QStatusBar* statusBarOf(const QWidget& window) {
    for (const QStatusBar* bar : window.findChildren<QStatusBar*>()) {
        if (bar->window() == &window && bar->isVisible())
            return bar;
    }
    return nullptr;
}

/// The part of a status bar that its buttons leave, in the bar's coordinates.
QRect freePart(const QStatusBar& bar) {
    int right = bar.width();
    for (const QAbstractButton* button : bar.findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            right = std::min(right, button->mapTo(&bar, QPoint()).x());
    }
    return {0, 0, std::max(0, right), bar.height()};
}

constexpr int noticeGap = 4;

/// Where a notice of that size stands beside the window, below it or to a side, where the screen has room.
std::optional<QPoint> besideWindow(const QSize& size, const QWidget& window, const QRect& room) {
    const QRect frame = window.frameGeometry();
    const int level = std::max(room.top(), frame.bottom() + 1 - size.height());
    if (frame.bottom() + noticeGap + size.height() <= room.bottom())
        return QPoint(std::clamp(frame.center().x() - size.width() / 2, room.left(),
                                 std::max(room.left(), room.right() + 1 - size.width())),
                      frame.bottom() + 1 + noticeGap);
    if (frame.right() + noticeGap + size.width() <= room.right())
        return QPoint(frame.right() + 1 + noticeGap, level);
    if (frame.left() - noticeGap - size.width() >= room.left())
        return QPoint(frame.left() - noticeGap - size.width(), level);
    return std::nullopt;
}

/// How wide a notice at the window's foot may be: up to the first of the buttons along the foot.
int footWidth(const QWidget& window) {
    constexpr int band = 64;
    int right = window.width();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QRect at(button->mapTo(&window, QPoint()), button->size());
        if (button->isVisible() && button->window() == &window && at.bottom() >= window.height() - band)
            right = std::min(right, at.left());
    }
    return right - 3 * noticeGap;
}

/// The parts of the window that a notice must leave to be seen, in the window's coordinates: its fields, buttons,
/// lists, grids and bars. Labels, frames and the empty parts of the window may be covered.
std::vector<QRect> shownParts(const QWidget& window) {
    std::vector<QRect> parts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const bool part = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
                          qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
                          qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QToolBar*>(widget) ||
                          qobject_cast<const QStatusBar*>(widget) || qobject_cast<const QMenuBar*>(widget) ||
                          qobject_cast<const QTabBar*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
                          qobject_cast<const QProgressBar*>(widget);
        if (part && widget->window() == &window && widget->isVisibleTo(&window))
            parts.emplace_back(widget->mapTo(&window, QPoint()), widget->size());
    }
    return parts;
}

/// Whether a notice standing there, with its margin, covers none of those parts.
bool clearOf(const QRect& at, const std::vector<QRect>& parts) {
    const QRect margin = at.marginsAdded(QMargins(noticeGap, noticeGap, noticeGap, noticeGap));
    return std::none_of(parts.begin(), parts.end(), [&](const QRect& part) { return part.intersects(margin); });
}

/// The lowest place within that room where a notice of that size covers none of those parts, scanned from the foot
/// upwards and, along each height, from the left: at the foot, and level with, just above or just below each part,
/// left at the room's side or beside a part.
std::optional<QRect> freePlace(const QSize& size, const QRect& room, const std::vector<QRect>& parts) {
    std::vector<int> tops{room.bottom() + 1 - size.height(), room.top()};
    for (const QRect& part : parts) {
        tops.push_back(part.top() - noticeGap - size.height());
        tops.push_back(part.bottom() + 1 - size.height());
        tops.push_back(part.top());
        tops.push_back(part.bottom() + 1 + noticeGap);
    }
    std::sort(tops.begin(), tops.end(), std::greater<>());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    for (const int top : tops) {
        if (top < room.top() || top + size.height() - 1 > room.bottom())
            continue;
        // Only the parts along that height decide where it may stand across.
        const QRect band(room.left(), top - noticeGap, room.width(), size.height() + 2 * noticeGap);
        std::vector<QRect> along;
        std::vector<int> lefts{room.left(), room.right() + 1 - size.width()};
        for (const QRect& part : parts) {
            if (!part.intersects(band))
                continue;
            along.push_back(part);
            lefts.push_back(part.right() + 1 + noticeGap);
            lefts.push_back(part.left() - noticeGap - size.width());
        }
        std::sort(lefts.begin(), lefts.end());
        for (const int left : lefts) {
            const QRect at(QPoint(left, top), size);
            if (room.contains(at) && clearOf(at, along))
                return at;
        }
    }
    return std::nullopt;
}

/// A notice as wide as its longest line, so that a path is read whole, by the window it speaks for, where it hides
/// none of the window's fields, buttons and bars: over the window's status bar where it has one, left of the bar's
/// buttons; else just below the window, or beside it, where the screen has room; else at the window's foot, left of
/// its buttons, where that covers nothing; else in the lowest part of the window that holds none of its fields,
/// buttons, grids and bars, beside the last row of fields or over labels and empty space, wrapping as that part
/// needs; else at the window's foot all the same. A text wider than its room wraps at its spaces, and the notice
/// stays on the screen.
void fitNotice(QLabel& notice) {
    const QWidget* window = notice.parentWidget();
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room =
        (screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768)).marginsRemoved(QMargins(8, 8, 8, 8));
    const auto fitted = [&](int width) {
        // Narrower than that, a path would take more lines than it is worth; the notice covers the first button.
        constexpr int narrowest = 240;
        width = std::min(room.width(), std::max(width, narrowest));
        notice.setWordWrap(false);
        QSize size = notice.sizeHint();
        if (size.width() > width) {
            notice.setWordWrap(true);
            size = QSize(width, notice.heightForWidth(width));
        }
        notice.resize(size);
        return size;
    };
    const auto onScreen = [&](QPoint at, const QSize& size) {
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
        return at;
    };
    if (!window) {
        fitted(room.width());
        notice.move(room.topLeft());
        return;
    }
    if (const QStatusBar* bar = statusBarOf(*window)) {
        const QSize size = fitted(freePart(*bar).width());
        notice.move(onScreen(bar->mapToGlobal(QPoint(0, bar->height() - size.height())), size));
        return;
    }
    QSize size = fitted(room.width());
    if (const std::optional<QPoint> beside = besideWindow(size, *window, room)) {
        notice.move(*beside);
        return;
    }
    const std::vector<QRect> parts = shownParts(*window);
    // The part of the window on the screen, in the window's coordinates.
    const QRect inside = QRect(QPoint(), window->size())
                             .intersected(QRect(window->mapFromGlobal(room.topLeft()), room.size()))
                             .marginsRemoved(QMargins(noticeGap, noticeGap, noticeGap, noticeGap));
    const auto atFoot = [&] {
        size = fitted(footWidth(*window));
        return onScreen(window->mapToGlobal(QPoint(noticeGap, window->height() - noticeGap - size.height())), size);
    };
    const QPoint foot = atFoot();
    if (clearOf(QRect(window->mapFromGlobal(foot), size), parts)) {
        notice.move(foot);
        return;
    }
    // As wide as its text first, then narrower, wrapped, down to its longest word; the lowest place wins, the widest
    // of the notices that stand as low.
    notice.setWordWrap(true);
    const int shortest = notice.minimumSizeHint().width();
    std::vector<int> widths{std::min(fitted(inside.width()).width(), inside.width())};
    while (widths.back() * 3 / 4 > shortest)
        widths.push_back(widths.back() * 3 / 4);
    if (widths.back() > shortest)
        widths.push_back(shortest);
    std::optional<QRect> best;
    for (const int width : widths) {
        const QSize wrapped = fitted(width);
        if (wrapped.width() > width)
            break;
        const std::optional<QRect> place = freePlace(wrapped, inside, parts);
        if (place && (!best || place->bottom() > best->bottom()))
            best = place;
    }
    if (!best) {
        notice.move(atFoot());
        return;
    }
    fitted(best->width());
    notice.move(window->mapToGlobal(best->topLeft()));
}

/// The notice, which tells the watch as soon as it starts to go: while a label is destroyed, its window's events still
/// pass the watch, which must no longer take it for a label.
class NoticeLabel : public QLabel {
public:
    NoticeLabel(QWidget* window, std::function<void()> going)
        : QLabel(window,
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
          going_(std::move(going)) {}
    ~NoticeLabel() override { going_(); }

private:
    std::function<void()> going_;
};

} // namespace

/// The notice stands from the moment it is shown until the user's next key or click, which goes on to do what it
/// does, or until its window closes. Only a key or a click that the user pressed once the notice could be read takes
/// it: a key typed before it showed (on its way, or held while the work ran and given back after it), a key held down
/// since then, or one within half a second of its showing was pressed for what came before. A message box that follows
/// it leaves it standing: the key or click that answers the box is the box's, and the notice counts as shown anew once
/// the box has gone, so that both are read. It moves with its window,
/// hides while its window is minimised or a dialog stands over it, and comes back with the window or as the dialog
/// closes; a modal dialog's notice passes to the window that the dialog stood over. A notice shown while its window was
/// not yet the active one (a print from the preview, told as its printer's dialog closes) is made anew once the window
/// is active, in front of it. A file dialog also fits its list to its texts.
class WindowUser::ScreenWatch : public QObject {
public:
    ScreenWatch() { qApp->installEventFilter(this); }

    ~ScreenWatch() override {
        qApp->removeEventFilter(this);
        delete notice_;
    }

    QLabel* notice() const { return notice_; }

    /// A new notice for that window, in place of the one before.
    QLabel& noticeFor(QWidget* window) {
        delete notice_;
        // A window of its window's own, which the window manager keeps with it: never over another program's
        // windows.
        notice_ = new NoticeLabel(window, [this] {
            notice_ = nullptr;
            standing_ = false;
        });
        notice_->setAttribute(Qt::WA_ShowWithoutActivating);
        notice_->setTextFormat(Qt::PlainText);
        notice_->setProperty("role", "notice");
        cover_ = nullptr;
        return *notice_;
    }

    void stand() {
        standing_ = true;
        shown_.reset();
        cover_ = nullptr;
        if (notice_)
            coverOf(*notice_);
        place();
        // A text that takes the place of one still shown is new to the user all the same.
        if (notice_ && notice_->isVisible() && !shown_)
            shown_ = TypeAhead::now();
    }

    void remove() {
        standing_ = false;
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (auto* files = qobject_cast<QFileDialog*>(watched); files && files->isWindow() && type == QEvent::Show)
            fitFileDialog(*files);
        if (!notice_)
            return false;
        QLabel& notice = *notice_;
        QWidget* window = notice.parentWidget();
        // A key that a shortcut takes comes only as its override. A key or a click that answers a message box is the
        // box's: the notice that the box stood over is read once the box has gone.
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress ||
            type == QEvent::MouseButtonDblClick) {
            if (notice.isVisible() && firstReceiver(watched, *event) && pressedOnceRead(*event) &&
                !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                remove();
            return false;
        }
        if (type == QEvent::Hide && qobject_cast<QMessageBox*>(watched) && notice.isVisible())
            shown_ = TypeAhead::now();
        // A notice never takes the focus: where the window system makes it the active window all the same, its
        // window gets the activation back.
        if (watched == &notice && type == QEvent::WindowActivate) {
            if (window && window->isVisible())
                QApplication::setActiveWindow(window);
            return false;
        }
        if (!window || !watched->isWidgetType())
            return false;
        // It comes back to the front with its window, over which the window manager may have raised the window.
        // A restored window's notice comes back once the window is active again: shown while the window manager
        // still restores the window, a window of its own would have it minimise the window again.
        if (watched == window && type == QEvent::WindowActivate) {
            place();
            // Once the activation's events have been read; never for a notice that has gone meanwhile.
            if (notice.isVisible() && shownInactive_)
                QTimer::singleShot(0, &notice, [this, window = QPointer<QWidget>(window)] {
                    if (window)
                        renew(*window);
                });
            else if (notice.isVisible())
                notice.raise();
            return false;
        }
        if (watched == window && type == QEvent::Hide) {
            // Minimised, the window is still visible to Qt, and comes back with its notice.
            if (!window->isVisible())
                closing(*window);
            place();
            return false;
        }
        if (watched == window && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            if (type == QEvent::Show && (!event->spontaneous() || window->isActiveWindow()))
                place();
            if (notice.isVisible())
                QTimer::singleShot(0, &notice, [&notice] { fitNotice(notice); });
            return false;
        }
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        if (type == QEvent::Hide && dialog == cover_) {
            cover_ = nullptr;
            place();
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (type != QEvent::Show && !dialog->isVisible())
            return false;
        // Once the dialog stands where the window manager put it, and again wherever it moves or grows to.
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (notice_ && standing_ && dialog != cover_ && covers(*dialog, *notice_)) {
                cover_ = dialog;
                place();
            }
        });
        return false;
    }

private:
    /// The window closes: a modal dialog's notice passes to the window that the dialog stood over, any other goes.
    /// The notice that passes is a window of its own, made for the window beneath: a window hidden and shown again at
    /// once, as a reparented one is, may be lost to the window manager, which takes the hiding after the showing.
    void closing(QWidget& window) {
        QWidget* under = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        if (standing_ && window.isModal() && under && under->isVisible())
            passTo(*under);
        else
            standing_ = false;
    }

    /// The standing notice, with its text and the moment it could first be read, as a window of its own made anew for
    /// that window.
    void passTo(QWidget& window) {
        const QString text = notice_->text();
        const auto shown = shown_;
        noticeFor(&window).setText(text);
        standing_ = true;
        shown_ = shown;
        coverOf(*notice_);
    }

    /// The notice shown while its window was not the active one: the window manager raises the window as it activates
    /// it, after it has stacked the notice, and a modal window then stands over its own notice, which no request to
    /// raise brings back over it. Made anew once the window is active, it is stacked over the window.
    void renew(QWidget& window) {
        if (!notice_ || !notice_->isVisible() || notice_->parentWidget() != &window || !shownInactive_)
            return;
        passTo(window);
        place();
    }

    /// A dialog that already stands over where the notice goes keeps it hidden until the dialog closes.
    void coverOf(QLabel& notice) {
        fitNotice(notice);
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(shown); dialog && covers(*dialog, notice))
                cover_ = dialog;
        }
    }

    /// Whether a dialog stands over the notice: a modal one, such as a file dialog, over its place. A message box
    /// leaves it standing, so that the user reads what the box follows.
    static bool covers(const QDialog& dialog, const QLabel& notice) {
        return dialog.isVisible() && dialog.isModal() && !qobject_cast<const QMessageBox*>(&dialog) &&
               &dialog != notice.parentWidget() && dialog.frameGeometry().intersects(notice.geometry());
    }

    /// Shows the notice where it stands and its window and the dialogs over it leave it to be seen; hides it else.
    void place() {
        if (!notice_)
            return;
        const QWidget* window = notice_->parentWidget();
        const bool seen = standing_ && (!window || (window->isVisible() && !window->isMinimized())) &&
                          !(cover_ && cover_->isVisible());
        if (seen && !notice_->isVisible()) {
            // The window manager minimises a window's own windows with it: shown so, the notice would minimise its
            // window again.
            notice_->setWindowState(notice_->windowState() & ~Qt::WindowMinimized);
            fitNotice(*notice_);
            notice_->show();
            shownInactive_ = window && !window->isActiveWindow();
            shown_ = TypeAhead::now();
        } else if (!seen && notice_->isVisible()) {
            notice_->hide();
        }
    }

    /// Whether the key or the click reaches its first receiver: its window, or the widget that has the focus or lies
    /// under the pointer. A notice that the key's own work shows stands when a widget passes the key on to its
    /// parents.
    static bool firstReceiver(QObject* watched, const QEvent& event) {
        if (watched->isWindowType())
            return true;
        if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick)
            return watched == QApplication::focusWidget();
        const auto& click = static_cast<const QMouseEvent&>(event);
        return watched == QApplication::widgetAt(click.globalPosition().toPoint());
    }

    /// Whether the key or the click was pressed once the notice could be read.
    bool pressedOnceRead(const QEvent& event) const {
        if (event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride) {
            if (static_cast<const QKeyEvent&>(event).isAutoRepeat())
                return false;
        }
        const auto pressed = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride
                                 ? TypeAhead::typedAt()
                                 : TypeAhead::now();
        return shown_ && pressed - *shown_ >= TypeAhead::unseen;
    }

    QLabel* notice_ = nullptr;
    /// When the notice last came on the screen, or a message box over it went.
    std::optional<std::chrono::steady_clock::time_point> shown_;
    /// Shown and not yet taken away by a key, a click, the next notice or its window's closing.
    bool standing_ = false;
    /// The dialog that stands over the notice's place.
    QPointer<QWidget> cover_;
    /// Whether the notice came on the screen while its window was not the active one.
    bool shownInactive_ = false;
};

WindowUser::WindowUser() : watch_(std::make_unique<ScreenWatch>()) {
    // Keys are known by when they were typed from the first.
    TypeAhead::watch();
}

WindowUser::~WindowUser() = default;

QLabel& WindowUser::noticeFor(QWidget* window) {
    if (QLabel* notice = watch_->notice(); notice && notice->parentWidget() == window)
        return *notice;
    return watch_->noticeFor(window);
}

void WindowUser::tell(const Message& message) {
    // A stop or a warning refuses or fails what the user did; the rest tell.
    const bool refuses = message.icon == Icon::Stop || message.icon == Icon::Warning;
    if (!ended_)
        showBox(message, QMessageBox::Ok, QMessageBox::Ok,
                message.refusesALine ? TypeAhead::Raised::RefusalOfALine
                : refuses            ? TypeAhead::Raised::Refusal
                                     : TypeAhead::Raised::Notice);
}

Answer WindowUser::ask(const Question& question) {
    static const QMap<Answer, QMessageBox::StandardButton> buttons{
        {Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}, {Answer::Cancel, QMessageBox::Cancel}};
    const auto offered =
        QMessageBox::Yes | QMessageBox::No | (question.canCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
    const int pressed = showBox(question.message, offered, buttons[question.preselected], TypeAhead::Raised::Question);
    return buttons.key(QMessageBox::StandardButton(pressed), question.canCancel ? Answer::Cancel : Answer::No);
}

std::optional<QString> WindowUser::input(const Prompt& prompt) {
    QInputDialog dialog(dialogOwner());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(prompt.title);
    dialog.setLabelText(prompt.label);
    dialog.setTextEchoMode(prompt.secret ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(prompt.proposal);
    // As a message box: room for the title, with the bar's icon and buttons beside it ("Abrir fo... nombre").
    // The dialog's layout holds it to its contents, so the box is what widens.
    if (auto* box = dialog.findChild<QLineEdit*>())
        box->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(prompt.title) + 120);
    const FocusReturn back;
    // Raised between keys, as a box: the keys typed before it could be seen were typed for the window beneath.
    std::optional<TypeAhead::Box> standing;
    if (!prompt.requested)
        standing.emplace(dialog);
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.textValue()) : std::nullopt;
}

void WindowUser::notice(const QString& text) {
    if (text.isEmpty()) {
        watch_->remove();
        return;
    }
    QWidget* window = dialogOwner();
    QLabel& notice = noticeFor(window ? window->window() : nullptr);
    notice.setText(text);
    watch_->stand();
    if (notice.isVisible())
        notice.repaint();
}

void WindowUser::copyToClipboard(const QString& text) {
    QApplication::clipboard()->setText(text);
}

void WindowUser::endProgram() {
    ended_ = true;
    QApplication::exit(1);
}

} // namespace nivar
