#include "forms/form.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/errors.h"
#include "forms/grid.h"
#include "forms/orphan_keys.h"
#include "forms/type_ahead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>

#include <optional>

namespace nivar {
namespace {

QSettings rememberedSizes() {
    return QSettings("nivar", "form-sizes");
}

QString developerName(int code, const QString& undefined) {
    return code == 1 ? undefined : code >= 2 && code <= 69 ? QString("Programador %1").arg(code) : QString();
}

/// The height of the frame that the window manager adds to a window: as it framed the main window, once that is on
/// the screen; before, as a title bar is at most.
int titleBarOf(const QWidget& window) {
    if (const QWidget* main = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        main && main->isVisible()) {
        if (const int frame = main->frameGeometry().height() - main->height(); frame > 0)
            return frame;
    }
    return std::max(32, window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

/// The size the window was laid out for, within the work area, and within the 1366×768 screen that forms are designed
/// for, less the desktop's panel and the title bar; as high as the work area where the form asks for it. Left to
/// itself Qt opens a window at most two thirds of the screen high, which squeezes its grids to a few rows.
QSize designSize(const QWidget& window, const QRect& workArea, bool fillsTheScreensHeight) {
    constexpr QSize designScreen(1366, 710);
    QSize size = window.sizeHint().boundedTo(designScreen);
    if (!workArea.isEmpty()) {
        const QSize room = workArea.size() - QSize(0, titleBarOf(window));
        size = size.boundedTo(room);
        if (fillsTheScreensHeight)
            size.setHeight(room.height());
    }
    // The window manager cuts a title wider than its window, down to nothing on a narrow one: the window leaves room
    // for its title with the bar's icon and buttons beside it.
    QFont titleFont = window.font();
    titleFont.setBold(true);
    const int titled = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 140;
    return size.expandedTo(window.minimumSizeHint())
        .expandedTo(QSize(workArea.isEmpty() ? titled : std::min(titled, workArea.width()), 0));
}

/// A frame's left or top within [low, high - length], or at `low` where it does not fit.
int within(int at, int length, int low, int high) {
    return std::max(low, std::min(at, high - length));
}

} // namespace

Form::Form(Workspace& workspace, const QString& name, const QString& caption)
    : QDialog(workspace.desktop), workspace(workspace), session(workspace.session) {
    // A cashier types ahead of the windows: no key is lost while this one, or a dialog over it, opens.
    TypeAhead::watch();
    setObjectName(name);
    setWindowTitle(caption);
    if (const std::optional<Host>& host = session.mirvol) {
        prp_codiopcion = session.values().vpbc_codiopcion;
        if (workspace.has(name) && !session.values().vpbc_detaaplica.isEmpty())
            setWindowTitle(session.values().vpbc_detaaplica);
        if (host->prp_usacolores) {
            setStyleSheet(QString("QHeaderView::section { background: %1; color: %2; }")
                              .arg(host->formgridheader, host->formetiquetacolor));
        }
    }
    // The form sees each key before its controls do.
    qApp->installEventFilter(this);
}

Form::~Form() {
    qApp->removeEventFilter(this);
}

void Form::setBody(const Item& body, QWidget* bar) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins({});
    outer->setSpacing(0);
    if (bar)
        outer->addWidget(bar);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(14, 12, 14, 14);
    outer->addLayout(inner, 1);
    inner->addWidget(Down{body}.place(*this).widget);
    refresh();
}

Field& Form::operator[](const QString& name) const {
    if (Field* field = findField(name))
        return *field;
    throw std::out_of_range("No existe el campo " + name.toStdString() + ".");
}

Field* Form::findField(const QString& name) const {
    auto found = std::ranges::find_if(fields_, [&](const Field* field) { return same(field->name(), name); });
    if (found == fields_.end())
        found = std::ranges::find_if(fields_, [&](const Field* field) { return same(field->column(), name); });
    return found == fields_.end() ? nullptr : *found;
}

Row Form::values() const {
    Values values;
    for (const Field* field : fields_)
        values.push_back({field->column(), field->value()});
    return Row(values);
}

void Form::setValues(const Row& row) {
    for (Field* field : fields_) {
        if (row.has(field->column()))
            field->set(row[field->column()]);
    }
    refresh();
}

void Form::checkRequired() const {
    for (const Field* field : fields_)
        field->checkRequired();
}

void Form::setMode(Mode mode) {
    mode_ = mode;
    pending_ = nullptr;
    refresh();
}

namespace {

/// The form whose action runs now, innermost first: the one whose dialogs these are. It is the process's, as Qt's
/// active window is: actions run on the one thread of the windows, an inner one (from a dialog) inside the outer,
/// whatever session each form belongs to.
QPointer<Form>& actingForm() {
    static QPointer<Form> acting;
    return acting;
}

} // namespace

bool Form::act(const Action& action) {
    session.values().vpbcnomfor = objectName();
    if (!session.mirvol)
        session.values().vpbc_detaaplica = windowTitle();
    else if (!prp_codiopcion.isEmpty())
        session.values().vpbc_codiopcion = prp_codiopcion;

    const QPointer<Form> alive(this);
    // The dialogs that the action opens are this form's, whichever window the desktop has activated meanwhile.
    const QPointer<Form> outer = std::exchange(actingForm(), this);
    const auto restore = qScopeGuard([&] { actingForm() = outer; });
    // A key typed for this window once the action's dialog has closed waits for the action's end.
    const TypeAhead::Acting acting(*this);
    // Whether the Enter or Tab that ends a field runs it, or any other key, a button or a click.
    const ActionsKey key(std::exchange(endsAField_, false));
    const QString document = document_ ? document_() : QString();
    const int changesLeft = changesLeft_;
    const Mode mode = mode_;
    QString blamed;
    const bool completed = guarded(session, [&] {
        try {
            action(*this);
        } catch (const Refusal& refusal) {
            blamed = refusal.field;
            throw;
        }
    });
    // A change left shows what is stored: by a command of the document's, by the edit's end, or by another document.
    if (alive)
        guarded(session, [&] {
            if (changesLeft_ != changesLeft || (mode != Mode::Browse && mode_ == Mode::Browse) ||
                (document_ && document_() != document))
                showStored();
        });
    if (alive && guarded(session, [this] { refresh(); }) && !blamed.isEmpty())
        focus(blamed);
    return completed;
}

void Form::showStored() {
    pending_ = nullptr;
    for (Field* field : fields_)
        field->showStored();
}

void Form::commitField() {
    if (pending_ && pending_->isEditable())
        pending_->validate();
    for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
        if (auto* grid = dynamic_cast<Grid*>(widget))
            return grid->commitCell();
    }
}

void Form::bind(KeyBinding binding) {
    // The latest binding of a key is asked first, so a form can take over one of its base class.
    keys_.insert(keys_.begin(), std::move(binding));
}

void Form::refresh() {
    for (Field* field : fields_)
        field->refresh();
    for (const auto& work : refreshers_)
        work();
}

bool Form::focus(const QString& name) {
    const Field* field = findField(name);
    QWidget* widget = field ? &field->editor() : findChild<QWidget*>(name);
    return widget && focus(*widget);
}

bool Form::focus(QWidget& widget) {
    refresh();
    if (!widget.isEnabled())
        return false;
    for (QWidget* page = &widget; page != this; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(page);
        else if (page->isHidden() && page->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    ++focusRequests_;
    // The field in front shows its focus as after a Tab, also when it is a list: the user goes by keys.
    widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget.setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(&widget))
        line->selectAll();
    return true;
}

void Form::focusFirstField() {
    for (const Field* field : fields_) {
        if (field->isEditable() && focus(field->editor()))
            return;
    }
}

QWidget* dialogOwner() {
    if (Form* acting = actingForm(); acting && acting->isVisible())
        return acting;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    return QApplication::activeWindow();
}

FocusReturn::FocusReturn() : window_(dialogOwner()) {
    if (window_)
        control_ = window_->focusWidget();
}

FocusReturn::~FocusReturn() {
    if (!window_ || !window_->isVisible())
        return;
    window_->activateWindow();
    // As a window coming back to the front: no field counts as entered again.
    if (control_ && control_->window() == window_ && control_->isEnabled() && control_->isVisible())
        control_->setFocus(Qt::ActiveWindowFocusReason);
}

bool Form::showModal(Opened opened) {
    session.db.endMoment();
    if (session.db.inTransaction())
        throw std::logic_error("No se puede abrir un diálogo durante una transacción.");
    const QString caller = session.values().vpbcnomfor;
    const QString option = session.values().vpbc_detaaplica;
    if (QWidget* active = dialogOwner(); active && active != this && qobject_cast<QDialog*>(active))
        setParent(active, windowFlags());
    bool accepted = false;
    {
        const FocusReturn back;
        std::optional<TypeAhead::Box> standing;
        if (opened == Opened::OfItsOwn)
            standing.emplace(*this, TypeAhead::Raised::Dialog);
        else
            TypeAhead::dialogOpened();
        accepted = exec() == QDialog::Accepted;
    }
    session.values().vpbcnomfor = caller;
    session.values().vpbc_detaaplica = option;
    return accepted;
}

void Form::reject() {
    bool allowed = false;
    act([&] { allowed = mayClose(); });
    if (allowed)
        QDialog::reject();
}

void Form::done(int result) {
    pending_ = nullptr;
    if (isVisible())
        guarded(session, [this] { closing(); });
    if (resizable())
        rememberedSizes().setValue(objectName(), size());
    OrphanKeys::handOver(*this);
    QDialog::done(result);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    // A button's letter presses it at once. Qt's own shortcut only animates the click and presses the button a
    // moment later, and the keys typed meanwhile would go to the control that had the focus, not to what the button
    // opens.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button->window() != this || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto& target = static_cast<QWidget&>(*watched);
    const auto& key = static_cast<QKeyEvent&>(*event);
    if (target.window() == this)
        return pressKey(target, key);
    // The open list of one of its lists is no window of its own for the form's keys: it closes, and the key acts on
    // the form from the list, as Esc does where the form binds none.
    QWidget* popup = target.window();
    auto* list = popup->windowType() == Qt::Popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    if (!list || list->window() != this || !isFormsKey(key))
        return false;
    list->hidePopup();
    if (!pressKey(*list, key) && key.key() == Qt::Key_Escape)
        reject();
    return true;
}

bool Form::isFormsKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape || (key.key() >= Qt::Key_F2 && key.key() <= Qt::Key_F12);
}

bool Form::pressKey(QWidget& target, const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const Qt::Key code = key.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(key.key());
    const QKeySequence pressed(QKeyCombination(modifiers, code));
    // The action of an Enter or a Tab, which ends what was typed in a field (or presses the button that the Enter
    // reaches), is the field's own; that of any other key is its key's work (`ActionsKey`).
    endsAField_ = (code == Qt::Key_Return || code == Qt::Key_Tab || code == Qt::Key_Backtab) &&
                  !modifiers.testFlag(Qt::ControlModifier);
    const auto forget = qScopeGuard([this] { endsAField_ = false; });
    bool blocked = false;
    for (const KeyBinding& candidate : keys_) {
        if (candidate.key != pressed || (candidate.applies && !candidate.applies(*this)))
            continue;
        if (candidate.blocked && candidate.blocked(*this)) {
            blocked = true;
            continue;
        }
        act([this, binding = candidate] {
            if (binding.commitsField)
                commitField();
            binding.action(*this);
        });
        return true;
    }
    if (blocked || (modifiers == Qt::AltModifier && pressMnemonic(code)))
        return true;
    // A list opens by its own keys (space, Alt+Down), not by a function key that the form does not take now.
    if (qobject_cast<QComboBox*>(&target) && key.key() != Qt::Key_Escape && isFormsKey(key))
        return true;
    // Alt and a letter that no button carries is no typing either, whatever the control: it types nothing.
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) && code <= 0xff &&
        QChar(code).isLetterOrNumber())
        return true;

    const bool tab = code == Qt::Key_Tab || code == Qt::Key_Backtab;
    // Shift+Tab comes as Backtab from the window system, and as Tab with Shift from a key sent by a program.
    const bool forward = code == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier);
    if (tab && modifiers.testFlag(Qt::ControlModifier))
        return turnTab(target, forward ? 1 : -1);
    // Ctrl+PgDown and Ctrl+PgUp as Ctrl+Tab, from any control: a grid would page its rows, and a control outside the
    // pages would never pass the key on to them.
    if ((code == Qt::Key_PageDown || code == Qt::Key_PageUp) && modifiers == Qt::ControlModifier)
        return turnTab(target, code == Qt::Key_PageDown ? 1 : -1);
    if (!tab && code != Qt::Key_Return)
        return false;
    for (Field* field : fields_) {
        if (!field->owns(target))
            continue;
        // A box left empty takes what was typed and wiped in it as empty, and keeps the cursor.
        const bool stays = tab ? forward && field->rules().staysOnTabWhileEmpty : field->rules().staysOnEnterWhileEmpty;
        if (stays && field->text().trimmed().isEmpty()) {
            act([this] { commitField(); });
            return true;
        }
        return (tab || !field->takesEnter() || modifiers.testFlag(Qt::ControlModifier)) &&
               leave(*field, tab ? forward : true);
    }
    auto* button = qobject_cast<QAbstractButton*>(&target);
    if (button && !tab)
        button->click();
    return button && !tab;
}

namespace {

/// The letter that a caption's "&" marks, without its accent and in capitals: "&Órdenes" is pressed by Alt+O.
QChar mnemonicLetter(const QString& caption) {
    for (qsizetype at = caption.indexOf('&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf('&', at + 2)) {
        if (caption[at + 1] != '&')
            return QString(caption[at + 1]).normalized(QString::NormalizationForm_D).front().toUpper();
    }
    return {};
}

} // namespace

bool Form::pressMnemonic(Qt::Key code) {
    if (code > 0xff || !QChar(code).isLetterOrNumber())
        return false;
    // An enabled button whose letter carries no accent has been pressed by then, by Qt's own shortcut; what reaches
    // here is an accented letter, or the letter of a button that may not be pressed now, which must not be typed.
    bool known = false;
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->window() != this || mnemonicLetter(button->text()) != QChar(code).toUpper())
            continue;
        known = true;
        if (button->isEnabled() && button->isVisibleTo(this)) {
            button->click();
            return true;
        }
    }
    return known;
}

bool Form::leave(Field& field, bool forwards) {
    const int requests = focusRequests_;
    const QPointer<Form> alive(this);
    const QWidget* focused = focusWidget();
    const bool valid = act([&] { forwards ? field.validate() : commitField(); });
    if (!alive || !valid || requests != focusRequests_ || focused != focusWidget())
        return true;
    focusNextPrevChild(forwards);
    // Qt selects what a box that Tab reaches holds only in the active window; the keys typed ahead of a window that
    // the desktop has not activated again reach the box all the same, and replace its text as they would there.
    if (QWidget* reached = isActiveWindow() ? nullptr : focusWidget()) {
        for (Field* each : fields_) {
            if (each->owns(*reached))
                each->cameByTab();
        }
    }
    return true;
}

bool Form::turnTab(const QWidget& target, int step) {
    // The pages that hold the control, or else the window's first.
    QTabWidget* tabs = nullptr;
    for (QWidget* widget = target.parentWidget(); widget && widget != this && !tabs; widget = widget->parentWidget())
        tabs = qobject_cast<QTabWidget*>(widget);
    if (!tabs)
        tabs = findChild<QTabWidget*>();
    if (!tabs || !act([this] { commitField(); }))
        return tabs != nullptr;
    int index = tabs->currentIndex();
    do {
        index = (index + step + tabs->count()) % tabs->count();
    } while (index != tabs->currentIndex() && !(tabs->isTabVisible(index) && tabs->isTabEnabled(index)));
    tabs->setCurrentIndex(index);
    return true;
}

bool Form::event(QEvent* event) {
    // A form may be polished before its body is laid out; it is shown only after.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (!shown_)
            prepareWindow();
        // Placed at the size that its layout gives it, which a fixed size set just now gives only once it is laid out.
        if (layout())
            layout()->activate();
        // A window that its caller has put somewhere keeps that place.
        const bool placed = testAttribute(Qt::WA_Moved);
        const bool handled = QDialog::event(event);
        shown_ = true;
        if (!placed) {
            placeWindow();
            // As Qt's own placing: the next showing places the window again.
            setAttribute(Qt::WA_Moved, false);
        }
        return handled;
    }
    if (event->type() == QEvent::Polish)
        prepareWindow();
    else if (event->type() == QEvent::ContextMenu && resizable())
        offerDesignSize();
    else if (event->type() == QEvent::MouseButtonDblClick)
        showCredits();
    return QDialog::event(event);
}

bool Form::resizable() const {
    return alwaysResizable || (prp_ajustable && session.values().vpbc_cmodiforms);
}

void Form::prepareWindow() {
    if (!layout())
        return;
    if (!resizable() && designSize(*this, workspace.workArea(*this), fillsTheScreensHeight) == sizeHint())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    else if (!resizable())
        setFixedSize(designSize(*this, workspace.workArea(*this), fillsTheScreensHeight));
    else if (const QSize size = rememberedSizes().value(objectName()).toSize(); size.isValid())
        resize(size);
    else if (!testAttribute(Qt::WA_Resized))
        resize(designSize(*this, workspace.workArea(*this), fillsTheScreensHeight));
}

void Form::placeWindow() {
    if (!isWindow())
        return;
    const QRect area = workspace.workArea(*this);
    if (area.isEmpty())
        return;
    QRect frame(QPoint(), size() + QSize(0, titleBarOf(*this)));
    const QWidget* opener = parentWidget() ? parentWidget()->window() : nullptr;
    // A dialog stands over the window that opened it; a form in the work area, below the main window's menu.
    if (opener && opener != workspace.desktop && opener->isVisible())
        frame.moveCenter(opener->frameGeometry().center());
    else
        frame.moveCenter(area.center());
    // A window taller than the work area covers the menu rather than lose its top or its bottom.
    const QRect room = frame.height() <= area.height() || !screen() ? area : screen()->availableGeometry();
    frame.moveTo(within(frame.left(), frame.width(), room.left(), room.right() + 1),
                 within(frame.top(), frame.height(), room.top(), room.bottom() + 1));
    // Until the window manager has framed the window Qt knows at most a thin border, and a move puts the frame that
    // it knows where the whole frame was meant to be: the title bar would then come above, over the menu. The room
    // kept for the frame that Qt does not know yet is left above the window.
    const int unknownFrame = frame.height() - frameGeometry().height();
    move(frame.left(), frame.top() + std::max(0, unknownFrame));
}

void Form::offerDesignSize() {
    const Message question{"Desea volver al tamaño original del formulario.", Icon::Question, "Tamaño de Formulario."};
    if (session.user.ask({question, Answer::Cancel, true}) == Answer::Yes)
        resize(designSize(*this, workspace.workArea(*this), fillsTheScreensHeight));
}

void Form::showCredits() {
    session.user.tell({"Este Formulario fue desarrollado por " + developerName(codigo_programador, "No Definido") +
                           "\nFecha Desarrollo: " + fecha_desarrollo + "\n\nModificado por: " +
                           developerName(codigo_modifica, "No Definido.") + "\nFecha Modifica: " + fecha_modifica,
                       Icon::Information, "Formulario: " + objectName()});
}

} // namespace nivar
