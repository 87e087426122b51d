#include "forms/window_user.h"

#include "forms/form.h"
#include "forms/style.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeView>

namespace nivar {
namespace {

/// A notice on the screen moves below the box, clear of its title and its buttons, once the box stands.
void keepClear(QWidget& notice, const QWidget& box) {
    if (!notice.isVisible())
        return;
    const QRect frame = box.frameGeometry();
    QPoint at(frame.center().x() - notice.width() / 2, frame.bottom() + 12);
    if (const QScreen* screen = box.screen(); screen && at.y() + notice.height() > screen->availableGeometry().bottom())
        at.setY(frame.top() - 12 - notice.height());
    notice.move(at);
}

int showBox(const Message& message, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preselected) {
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

/// A notice as wide as its longest line, so that a path is read whole, and centred at the top of the window it speaks
/// over. A text wider than the screen wraps at its spaces, and the notice stays on the screen.
void fitNotice(QLabel& notice, const QWidget* window) {
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room =
        (screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768)).marginsRemoved(QMargins(8, 8, 8, 8));
    notice.setWordWrap(false);
    QSize size = notice.sizeHint();
    if (size.width() > room.width()) {
        notice.setWordWrap(true);
        size = QSize(room.width(), notice.heightForWidth(room.width()));
    }
    notice.resize(size);
    QPoint at = window ? window->mapToGlobal(QPoint((window->width() - size.width()) / 2, 8)) : room.topLeft();
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - size.width()));
    notice.move(at);
}

} // namespace

/// Every dialog that opens while a notice stands, a message box, a file dialog or a form's own, moves the notice clear
/// of it; a file dialog also fits its list to its texts. The user's next key or click takes the notice away and goes on
/// to do what it does.
class WindowUser::ScreenWatch : public QObject {
public:
    explicit ScreenWatch(QWidget& notice) : notice_(notice) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A key that a shortcut takes comes only as its override.
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress ||
            type == QEvent::MouseButtonDblClick) {
            if (notice_.isVisible() && firstReceiver(watched, *event))
                notice_.hide();
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || (type != QEvent::Show && !dialog->isVisible()))
            return false;
        if (auto* files = qobject_cast<QFileDialog*>(dialog); files && type == QEvent::Show)
            fitFileDialog(*files);
        // Once the window stands where its manager put it, and again wherever it moves or grows to.
        QTimer::singleShot(0, dialog, [this, dialog] { keepClear(notice_, *dialog); });
        return false;
    }

private:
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

    QWidget& notice_;
};

WindowUser::WindowUser() : watch_(std::make_unique<ScreenWatch>(notice_)) {
    notice_.setWindowFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    notice_.setAttribute(Qt::WA_ShowWithoutActivating);
    notice_.setTextFormat(Qt::PlainText);
    notice_.setProperty("role", "notice");
}

WindowUser::~WindowUser() = default;

void WindowUser::tell(const Message& message) {
    if (!ended_)
        showBox(message, QMessageBox::Ok, QMessageBox::Ok);
}

Answer WindowUser::ask(const Question& question) {
    static const QMap<Answer, QMessageBox::StandardButton> buttons{
        {Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}, {Answer::Cancel, QMessageBox::Cancel}};
    const auto offered =
        QMessageBox::Yes | QMessageBox::No | (question.canCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
    const int pressed = showBox(question.message, offered, buttons[question.preselected]);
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
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.textValue()) : std::nullopt;
}

void WindowUser::notice(const QString& text) {
    notice_.setText(text);
    const QWidget* window = dialogOwner();
    fitNotice(notice_, window);
    notice_.setVisible(!text.isEmpty());
    notice_.repaint();
}

void WindowUser::copyToClipboard(const QString& text) {
    QApplication::clipboard()->setText(text);
}

void WindowUser::endProgram() {
    ended_ = true;
    QApplication::exit(1);
}

} // namespace nivar
