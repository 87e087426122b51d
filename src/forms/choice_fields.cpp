/*
 * Builds the combo, check box and radio group fields over a common base that keeps the chosen
 * value. A user's pick goes through picked(), which turns an index into that choice's value and
 * calls edited(); a value set by the program goes through show(), which moves the control without
 * reaching picked(). The order of the choices holds both ways together: an index is the combo's
 * row, the radio button's id, or 0 for ticked and 1 for unticked.
 */
#include "forms/field_kinds.h"
#include "forms/form.h"
#include "forms/style.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace nivar {
namespace {

/// Holds its value apart from its control, so that a stored value which is not on offer survives a save.
class ChoiceField : public Field {
public:
    Value value() const override { return value_; }

protected:
    using Field::Field;

    /// -1 when no choice has the value.
    int position() const {
        const auto found = std::ranges::find_if(
            rules_.choices, [&](const Choice& choice) { return compare(choice.value, value_) == 0; });
        return found == rules_.choices.end() ? -1 : int(found - rules_.choices.begin());
    }

    // The index must be that of a choice: at() throws for the -1 with which a combo reports that
    // nothing is selected.
    void picked(int index) {
        value_ = rules_.choices.at(index).value;
        edited();
    }

    Value value_ = "";
};

class ComboField : public ChoiceField {
public:
    ComboField(Form& form, const FieldRules& rules) : ChoiceField(form, rules), combo_(new QComboBox) {
        adopt(combo_);
        combo_->setMaxVisibleItems(16);
        combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo_->setIconSize({0, 0});
        connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) { picked(index); });
        ComboField::setChoices(rules.choiceSource ? rules.choiceSource(form) : rules.choices);
    }

    void setChoices(Choices choices) override {
        // Clearing and refilling the combo moves its current index. Unblocked, those signals would
        // reach picked() and pass for edits by the user, the -1 after clear() even throwing.
        const QSignalBlocker quiet(combo_);
        rules_.choices = std::move(choices);
        combo_->clear();
        int longest = 0;
        for (const Choice& choice : rules_.choices) {
            combo_->addItem(choice.caption);
            longest = std::max(longest, combo_->fontMetrics().horizontalAdvance(choice.caption));
        }
        const int digit = combo_->fontMetrics().horizontalAdvance('0');
        // A width given in digits is taken as it is; otherwise the longest caption decides, held
        // between 14 and 42 digits. With a digit 8 pixels wide, a width of 6 gives 36 + 48 = 84,
        // and a longest caption of 90 is raised to 112, giving 148.
        combo_->setMinimumWidth(
            36 + (rules_.width > 0 ? rules_.width * digit : std::clamp(longest, 14 * digit, 42 * digit)));
        combo_->view()->setMinimumWidth(std::min(longest + 36, 600));
        // Only an empty value that no choice has gives way to the first choice. An empty value
        // that is on offer stays, and so does a filled one that is not.
        const bool takeFirst = value_.text().isEmpty() && position() < 0 && !rules_.choices.empty();
        ComboField::show(takeFirst ? rules_.choices.front().value : value_);
    }

private:
    void show(const Value& value) override {
        const QSignalBlocker quiet(combo_);
        value_ = value;
        // For a value not on offer position() is -1, which leaves the combo with nothing selected
        // while value_ keeps the value.
        combo_->setCurrentIndex(position());
    }

    QComboBox* combo_;
};

class CheckField : public ChoiceField {
public:
    CheckField(Form& form, const FieldRules& rules)
        : ChoiceField(form, rules), check_(new QCheckBox(rules.choices[0].caption)) {
        adopt(check_);
        // The first choice stands for ticked and the second for unticked, so both must be given.
        // The box starts unticked.
        value_ = rules.choices[1].value;
        connect(check_, &QCheckBox::clicked, this, [this](bool ticked) { picked(ticked ? 0 : 1); });
    }

private:
    void show(const Value& value) override {
        const Value& yes = rules_.choices[0].value;
        // A logical value decides by itself; any other ticks the box when its text begins with the
        // ticked choice's, in either case: if that is "S", then "s" and "Si" both tick it. What is
        // kept afterwards is the value of one of the two choices, not the text received.
        const bool ticked = value.type() == Value::Type::Logical
                                ? value.yes()
                                : value.text().startsWith(yes.text(), Qt::CaseInsensitive);
        value_ = rules_.choices[ticked ? 0 : 1].value;
        check_->setChecked(ticked);
    }

    QCheckBox* check_;
};

class OptionsField : public ChoiceField {
public:
    OptionsField(Form& form, const FieldRules& rules) : ChoiceField(form, rules), group_(new QButtonGroup(this)) {
        auto* panel = new QWidget;
        auto* layout = new QBoxLayout(rules.vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, panel);
        layout->setContentsMargins({});
        layout->setSpacing(rules.vertical ? 4 : 14);
        for (const Choice& choice : rules.choices) {
            auto* button = new QRadioButton(choice.caption);
            keepLegible(*button);
            // The count before the button is added is its position, so the ids run 0, 1, 2 in step
            // with the choices. The stretch is added only after the loop.
            group_->addButton(button, layout->count());
            layout->addWidget(button);
        }
        layout->addStretch();
        adopt(panel);
        connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
            editor().setFocusProxy(group_->button(index));
            picked(index);
        });
        OptionsField::show(rules.choices.at(0).value);
    }

    void setChoiceEnabled(const Value& value, bool enabled) override {
        Field::setChoiceEnabled(value, enabled);
        for (qsizetype index = 0; index < std::ssize(rules_.choices); ++index)
            if (compare(rules_.choices[index].value, value) == 0)
                group_->button(int(index))->setEnabled(enabled);
    }

private:
    void show(const Value& value) override {
        value_ = value;
        // An exclusive group does not let its checked button be unchecked, so a value that is not
        // on offer could not clear them all.
        group_->setExclusive(false);
        for (QAbstractButton* button : group_->buttons())
            button->setChecked(group_->id(button) == position());
        group_->setExclusive(true);
        // Without a matching choice, position() is -1 and the first button takes the focus.
        editor().setFocusProxy(group_->button(std::max(0, position())));
    }

    QButtonGroup* group_;
};

} // namespace

// Whatever is neither a combo nor a check becomes a radio group, whose constructor throws if there
// are no choices.
Field& createChoiceField(Form& form, const FieldRules& rules) {
    if (rules.kind == FieldRules::Kind::Combo)
        return *new ComboField(form, rules);
    if (rules.kind == FieldRules::Kind::Check)
        return *new CheckField(form, rules);
    return *new OptionsField(form, rules);
}

} // namespace nivar
