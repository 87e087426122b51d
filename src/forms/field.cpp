/*
 * Runs a form's input control from its rules: builds the widgets around the editor, takes values
 * from the program or the user, and decides when it is shown and editable. The form and its fields
 * share one pointer, pending_, to the field whose typed text has not yet been accepted. Typing
 * sets it through edited(), validate() clears it and sets it again on a refusal, and set() drops
 * it because the program's value replaces the text. refresh() reads it to know whether a bound
 * field may take its controller's value.
 */
#include "forms/field.h"

#include "base/picture.h"
#include "forms/field_kinds.h"
#include "forms/form.h"
#include "forms/style.h"

#include <QAction>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace nivar {

// The limits are applied before the first value is shown, so that it already takes the mask. It
// goes in through show(), not set(), so onSet does not run while the form is being built.
Field& Field::create(Form& form, const FieldRules& rules) {
    const bool typed = rules.kind == FieldRules::Kind::Text || rules.kind == FieldRules::Kind::Number ||
                       rules.kind == FieldRules::Kind::Date || rules.kind == FieldRules::Kind::Memo;
    Field& field = typed ? createTypedField(form, rules) : createChoiceField(form, rules);
    field.applyLimits();
    if (const std::optional<Value> start = rules.initial ? rules.initial : field.blank())
        field.show(*start);
    form.fields_.push_back(&field);
    return field;
}

Field::Field(Form& form, const FieldRules& rules) : QObject(&form), form_(form), rules_(rules) {}

void Field::adopt(QWidget* editor, const QString& keyLine) {
    // The box grows outwards from the editor: first a row with the suffix, then a column with the
    // key line. Without either, box and editor are the same widget.
    editor_ = box_ = editor;
    editor->setParent(&form_);
    editor->setObjectName(name());
    editor->setToolTip(rules_.tip);
    editor->installEventFilter(this);
    keepLegible(*editor);
    if (rules_.skipTab)
        editor->setFocusPolicy(Qt::ClickFocus);
    if (rules_.points > 0)
        setPointSize(*editor, rules_.points, true);
    if (rules_.search)
        addSearchButton();
    if (!rules_.label.isEmpty()) {
        label_ = new QLabel(rules_.label, &form_);
        label_->setBuddy(editor);
    }
    if (!rules_.suffix.isEmpty()) {
        box_ = new QWidget(&form_);
        auto* row = new QHBoxLayout(box_);
        row->setContentsMargins({});
        row->addWidget(editor);
        row->addWidget(new QLabel(rules_.suffix));
    }
    if (!keyLine.isEmpty()) {
        QWidget* boxed = box_;
        box_ = new QWidget(&form_);
        auto* column = new QVBoxLayout(box_);
        column->setContentsMargins({});
        column->setSpacing(1);
        column->addWidget(boxed);
        keyLine_ = new QLabel(keyLine);
        keyLine_->setObjectName(name() + "_teclas");
        keyLine_->setProperty("role", "hint");
        QSizePolicy policy = keyLine_->sizePolicy();
        // The key line hides whenever the field cannot be edited; keeping its space stops the
        // layout from jumping.
        policy.setRetainSizeWhenHidden(true);
        keyLine_->setSizePolicy(policy);
        column->addWidget(keyLine_);
    }
}

void Field::nameSearchButton(const QString& name, const QString& action, const QKeySequence& key) {
    if (auto* button = editor_->findChild<QAction*>()) {
        button->setObjectName(name);
        button->setToolTip(action + " (" + keyText(key.isEmpty() ? rules_.searchKey : key) + ")");
    }
}

void Field::addSearchButton() {
    auto* line = qobject_cast<QLineEdit*>(editor_);
    QAction* button = line->addAction(icon("search"), QLineEdit::TrailingPosition);
    button->setToolTip("Buscar (" + keyText(rules_.searchKey) + ")");
    connect(button, &QAction::triggered, this, [this] { form_.act(rules_.search); });
    // Several fields may search with the same key, so it applies only to the one that has the
    // focus and can be edited. The half-typed text is not committed first, as it may be what the
    // user is searching for.
    form_.bind({.key = rules_.searchKey,
                .action = rules_.search,
                .applies = [this] { return form_.focusWidget() == editor_ && isEditable(); },
                .commitsField = false});
}

void Field::set(const Value& value) {
    if (form_.pending_ == this)
        form_.pending_ = nullptr;
    show(value);
    if (rules_.onSet)
        rules_.onSet(form_);
}

// Unlike set(), this leaves onSet alone and can throw, as validate() passes on any refusal.
void Field::enter(const Value& value) {
    show(value);
    if (rules_.onChange)
        rules_.onChange(form_);
    validate();
}

void Field::reset() {
    if (const std::optional<Value> start = rules_.initial ? rules_.initial : blank())
        set(*start);
}

void Field::validate() {
    // No longer pending while its rule runs, as that may open a dialog; pending again if it refuses.
    if (form_.pending_ == this)
        form_.pending_ = nullptr;
    try {
        tidy();
        if (rules_.onLeave)
            rules_.onLeave(form_);
    } catch (Refusal& refusal) {
        // A refusal that names no field is taken as this one's. The exception is caught by
        // reference, so the name goes along when it is thrown again.
        if (refusal.field.isEmpty())
            refusal.field = name();
        if (refusal.field == name() && rules_.emptiedWhenRefused) {
            // A bound field shows its controller's value again once the action ends.
            if (!rules_.shows)
                show(blank().value_or(Value()));
        } else if (refusal.field == name() && !(isEmpty() && editor_->property("text").toString().isEmpty())) {
            // Pending again only if the refusal is about this field and something is left in it. A
            // box with no text at all is let go, while text that gives no value still has to be
            // mended.
            form_.pending_ = this;
        }
        throw;
    }
}

void Field::checkRequired() const {
    // A hidden field is not required, since the user could not fill it.
    if (rules_.required && isShown())
        refuseIf(isEmpty(), *rules_.required, name());
}

void Field::edited() {
    // One field is pending at a time: if another still holds unchecked text, that is committed
    // first. When the commit fails, this field does not take its place and its onChange does not
    // run.
    if (form_.pending_ && form_.pending_ != this && !form_.act([this] { form_.commitField(); }))
        return;
    form_.pending_ = this;
    if (rules_.onChange)
        form_.act(rules_.onChange);
    else
        form_.refresh();
}

bool Field::eventFilter(QObject*, QEvent* event) {
    // Entered. What it runs waits until the focus has settled, since it may show a box; coming back from one, or
    // from another window, is no entering.
    if (event->type() == QEvent::FocusIn && rules_.onEnter) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QTimer::singleShot(0, this, [this] {
                // Asked again because the focus may have moved on, or the form closed, before the
                // timer fired. The editor counts as entered when one of its inner widgets has the
                // focus.
                if (form_.isVisible() && (editor_->hasFocus() || editor_->isAncestorOf(QApplication::focusWidget())))
                    form_.act(rules_.onEnter);
            });
        }
    }
    // Left by the mouse. The check waits until the click has been handled, since it may show a box.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        QTimer::singleShot(0, this, [this] {
            // The click may itself have settled the field, for example through a button that
            // commits it, so pending_ is looked at again.
            if (form_.pending_ == this && form_.isVisible())
                form_.act([this] { form_.commitField(); });
        });
    }
    // The filter only watches: the editor still handles its own focus events.
    return false;
}

void Field::setEnabled(bool enabled) {
    enabled_ = enabled;
    refresh();
}

void Field::setShown(bool shown) {
    shown_ = shown;
    refresh();
}

bool Field::isEditable() const {
    const Mode mode = form_.mode();
    // The mode picks one of three flags, and the other switches can only narrow it. A key field
    // has inModify off, so in Modify it stays closed even if setEnabled(true) is called.
    const bool byMode = mode == Mode::New ? rules_.inNew : mode == Mode::Modify ? rules_.inModify : rules_.inBrowse;
    return byMode && enabled_ && isShown() && (!rules_.enabledIf || rules_.enabledIf(form_));
}

bool Field::isShown() const {
    return shown_ && (!rules_.shownIf || rules_.shownIf(form_));
}

void Field::setLabel(const QString& text) {
    // A check box carries its text in the editor itself, so there the caption changes instead of a
    // label.
    if (label_)
        label_->setText(text);
    else if (rules_.kind == FieldRules::Kind::Check)
        editor_->setProperty("text", text);
}

void Field::setMask(const QString& mask) {
    const Value current = value();
    rules_.mask = mask;
    applyLimits();
    show(current);
}

void Field::setChoices(Choices) {
    throw std::logic_error("El campo " + name().toStdString() + " no es una lista.");
}

void Field::keepChoices(Choices choices) {
    const Choices& now = rules().choices;
    // Compared in order, so the same choices in another order count as different.
    if (!std::ranges::equal(choices, now, [](const Choice& a, const Choice& b) {
            return a.value == b.value && a.caption == b.caption;
        }))
        setChoices(std::move(choices));
}

void Field::setChoiceEnabled(const Value& value, bool enabled) {
    // Removed first in both cases, so a value disabled twice is held once and a single enabling
    // frees it.
    std::erase_if(disabledChoices_, [&](const Value& disabled) { return compare(disabled, value) == 0; });
    if (!enabled)
        disabledChoices_.push_back(value);
}

bool Field::isChoiceEnabled(const Value& value) const {
    return std::ranges::none_of(disabledChoices_, [&](const Value& disabled) { return compare(disabled, value) == 0; });
}

QString Field::caption() const {
    const auto chosen =
        std::ranges::find_if(rules_.choices, [&](const Choice& choice) { return compare(choice.value, value()) == 0; });
    return chosen == rules_.choices.end() ? QString() : chosen->caption;
}

void Field::fitTo(const ColumnInfo& column) {
    if (rules_.kind == FieldRules::Kind::Number && column.type == Value::Type::Number) {
        // A column of length 10 with 2 decimals leaves 8 whole digits; without a mask of the
        // form's own they become "99,999,999.99". A column without a length counts as 9 whole
        // digits.
        const int whole = column.length > 0 ? column.length - column.decimals : 9;
        const PictureDigits asked =
            rules_.mask.isEmpty() ? PictureDigits{whole, column.decimals} : digitsOf(rules_.mask);
        // The picture keeps its groups of thousands, or their absence, as the form asked.
        QString nines(std::min(whole, asked.whole), '9');
        if (rules_.mask.isEmpty() || rules_.mask.contains(','))
            for (qsizetype at = nines.size() - 3; at > 0; at -= 3)
                nines.insert(at, ',');
        rules_.mask = nines + '.' + QString(std::min(column.decimals, asked.decimals), '9');
    } else if (column.type == Value::Type::Text && column.length > 0) {
        // Zero stands for no limit, so it must not win the comparison with the column's length.
        rules_.maxLength = rules_.maxLength > 0 ? std::min(rules_.maxLength, column.length) : column.length;
    }
    setMask(rules_.mask);
}

void Field::allowEditing(bool editable) {
    editor_->setEnabled(editable);
}

void Field::refresh() {
    // A bound field shows its controller's value again, except while it holds what the user is typing or has to
    // mend: that stays until the controller's value itself changes, as when a search fills the field, or until the
    // form leaves the change (showStored).
    if (rules_.shows) {
        const Value held = rules_.shows(form_);
        const bool changed = !controllerValue_ || *controllerValue_ != held;
        controllerValue_ = held;
        // With 5 in the controller and 7 being typed, 5 has not changed and the 7 stays; if a
        // search then puts 8 there, set(8) replaces it and ends the pending state. A field that is
        // not pending is compared with what it shows.
        if (form_.pending_ == this ? changed : value() != held)
            set(held);
    }
    const bool shown = isShown();
    for (QWidget* widget : {box_, static_cast<QWidget*>(label_)}) {
        // A widget not yet shown or hidden by itself appears along with its parent, so it is left
        // alone until it first has to hide.
        if (widget && (!shown || widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            widget->setVisible(shown);
    }
    const bool editable = isEditable();
    allowEditing(editable);
    if (keyLine_)
        keyLine_->setVisible(editable);
}

// Goes through set(), so text still pending is dropped and onSet runs. Fields without `shows` keep
// what they hold.
void Field::showStored() {
    if (!rules_.shows)
        return;
    // Shown whatever the field holds: a list whose choices share a value shows the first, as for a record loaded.
    controllerValue_ = rules_.shows(form_);
    set(*controllerValue_);
}

bool Field::holdsTheCursor() const {
    return editor_->window()->focusWidget() == editor_;
}

void Field::cameByTab() {
    if (auto* line = qobject_cast<QLineEdit*>(editor_); line && holdsTheCursor())
        line->selectAll();
}

bool Field::owns(const QWidget& widget) const {
    return editor_ == &widget || editor_->isAncestorOf(&widget);
}

} // namespace nivar
