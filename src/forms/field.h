#pragma once

#include "db/catalogue.h"
#include "forms/field_spec.h"

#include <QObject>

class QLabel;
class QWidget;

namespace nivar {

enum class Mode { Browse, New, Modify };

/// A control that holds a value, as a form built it from its description.
class Field : public QObject {
public:
    /// The form owns the field.
    static Field& create(Form& form, const FieldRules& rules);

    const FieldRules& rules() const { return rules_; }
    const QString& name() const { return rules_.name; }
    const QString& column() const { return rules_.column; }

    virtual Value value() const = 0;
    QString text() const { return value().text(); }
    Decimal number() const { return value().number(); }
    QDate date() const { return value().date(); }
    bool yes() const { return value().yes(); }
    bool isEmpty() const { return value().isEmpty(); }

    /// Names the search button inside the box, and says in its tooltip what it does, with the key that searches: the
    /// box's own, or one that the window binds to the same search.
    void nameSearchButton(const QString& name, const QString& action, const QKeySequence& key = {});

    /// The program's change: only onSet runs.
    void set(const Value& value);
    /// As if the user had entered the value and left the field: onChange and onLeave run.
    void enter(const Value& value);
    /// Back to what a new row starts with.
    void reset();
    /// Checks and tidies what was typed, then runs onLeave. Throws the refusal.
    void validate();
    void checkRequired() const;

    /// Code's own switches. The mode and the description's conditions apply as well.
    void setEnabled(bool enabled);
    void setShown(bool shown);
    bool isEditable() const;
    bool isShown() const;
    void setLabel(const QString& text);
    void setMask(const QString& mask);
    /// Lists only. The value stays; an empty one becomes the first choice.
    virtual void setChoices(Choices choices);
    /// The same, only when the choices differ from the list's, so that a refresh keeps the user's place in it.
    void keepChoices(Choices choices);
    /// Option groups only: whether the option of that value can be picked. Others ignore it.
    virtual void setChoiceEnabled(const Value& value, bool enabled);
    bool isChoiceEnabled(const Value& value) const;
    /// The caption of the chosen item of a list or an option group.
    QString caption() const;
    /// Takes the length or the digits of the column, unless the description is stricter.
    void fitTo(const ColumnInfo& column);

    /// Whether the cursor stands in the field: it is its window's focus, whether or not the desktop has made that
    /// window the active one yet, since the keys typed ahead reach it all the same.
    bool holdsTheCursor() const;

    /// The control that takes the focus.
    QWidget& editor() const { return *editor_; }
    /// The control with its suffix, as it is placed in the window.
    QWidget& box() const { return *box_; }
    QLabel* label() const { return label_; }

protected:
    Field(Form& form, const FieldRules& rules);
    /// To be called by the constructor of each kind. A key line, when given, is shown under the box while it can
    /// be typed in.
    void adopt(QWidget* editor, const QString& keyLine = {});
    /// To be called on each change by the user.
    void edited();

    virtual void show(const Value& value) = 0;
    /// The value of a new row without `initially`; nothing keeps the one shown.
    virtual std::optional<Value> blank() const { return std::nullopt; }
    virtual void tidy() {}
    /// Applies mask, length and width.
    virtual void applyLimits() {}
    virtual void allowEditing(bool editable);
    virtual bool takesEnter() const { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    Form& form_;
    FieldRules rules_;
    /// The options that cannot be picked now.
    std::vector<Value> disabledChoices_;

private:
    friend class Form;
    void refresh();
    /// A bound field shows its controller's value, whatever it held.
    void showStored();
    bool owns(const QWidget& widget) const;
    /// The cursor has come by Tab: the next key replaces the text, as Qt has it in the active window only.
    void cameByTab();
    void addSearchButton();

    QWidget* editor_ = nullptr;
    QWidget* box_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* keyLine_ = nullptr;
    bool enabled_ = true;
    bool shown_ = true;
    /// What a bound field's controller held at the last refresh.
    std::optional<Value> controllerValue_;
};

} // namespace nivar
