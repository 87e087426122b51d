/*
 * Describes a form's fields through chained calls that end in a FieldRules, from which
 * Field::create later builds the control. The free functions at the end start a description for
 * each kind of control, and the methods refine it. Every refinement goes through with(), which
 * changes a copy, so one description can serve as the base of several. Nothing here touches a
 * widget: callbacks and conditions are stored for the field or the form to call.
 */
#include "forms/field_spec.h"

#include "core/session_core.h"
#include "forms/form.h"

namespace nivar {

using Kind = FieldRules::Kind;

// The first column is the caption and the second the value, so each row needs at least two.
Choices choicesOf(const Table& rows) {
    Choices choices;
    for (const Row& row : rows)
        choices.push_back({row.at(0).text(), row.at(1)});
    return choices;
}

// The control is named after its column until named() gives it another name; the column stays as
// it was.
FieldSpec::FieldSpec(Kind kind, const QString& column, const QString& label)
    : rules_(std::make_shared<FieldRules>(FieldRules{.kind = kind, .name = column, .column = column, .label = label})) {
}

// The rules are shared between copies of a spec, so they are cloned before the change. The result
// has to be used: calling a method and ignoring what it returns changes nothing.
FieldSpec FieldSpec::with(const std::function<void(FieldRules&)>& change) const {
    auto rules = std::make_shared<FieldRules>(*rules_);
    change(*rules);
    FieldSpec changed = *this;
    changed.rules_ = std::move(rules);
    return changed;
}

FieldSpec FieldSpec::named(const QString& name) const {
    return with([&](FieldRules& rules) { rules.name = name; });
}

FieldSpec FieldSpec::tip(const QString& text) const {
    return with([&](FieldRules& rules) { rules.tip = text; });
}

FieldSpec FieldSpec::suffix(const QString& text) const {
    return with([&](FieldRules& rules) { rules.suffix = text; });
}

FieldSpec FieldSpec::width(int characters) const {
    return with([&](FieldRules& rules) { rules.width = characters; });
}

FieldSpec FieldSpec::wide() const {
    return with([](FieldRules& rules) { rules.wide = true; });
}

FieldSpec FieldSpec::lines(int count) const {
    return with([&](FieldRules& rules) { rules.lines = count; });
}

// Sizes of zero or less leave the font as it is.
FieldSpec FieldSpec::large(int points) const {
    return with([&](FieldRules& rules) { rules.points = points; });
}

FieldSpec FieldSpec::vertical() const {
    return with([](FieldRules& rules) { rules.vertical = true; });
}

// Can be typed in for a new row and is closed when an existing one is modified.
FieldSpec FieldSpec::key() const {
    return newOnly().with([](FieldRules& rules) { rules.key = true; });
}

FieldSpec FieldSpec::newOnly() const {
    return with([](FieldRules& rules) { rules.inModify = false; });
}

FieldSpec FieldSpec::modifyOnly() const {
    return with([](FieldRules& rules) { rules.inNew = false; });
}

// Closes New and Modify but does not touch Browse, so together with alwaysEditable the field is
// open in Browse alone.
FieldSpec FieldSpec::readOnly() const {
    return newOnly().modifyOnly();
}

FieldSpec FieldSpec::alwaysEditable() const {
    return with([](FieldRules& rules) { rules.inBrowse = true; });
}

FieldSpec FieldSpec::unbound() const {
    return with([](FieldRules& rules) { rules.bound = false; });
}

FieldSpec FieldSpec::optional() const {
    return with([](FieldRules& rules) { rules.optional = true; });
}

FieldSpec FieldSpec::skipTab() const {
    return with([](FieldRules& rules) { rules.skipTab = true; });
}

// On a refusal validate() blanks the field instead of leaving the text pending, unless it has
// `shows`: then the controller's value comes back.
FieldSpec FieldSpec::emptiedWhenRefused() const {
    return with([](FieldRules& rules) { rules.emptiedWhenRefused = true; });
}

FieldSpec FieldSpec::staysOnEnterWhileEmpty() const {
    return with([](FieldRules& rules) { rules.staysOnEnterWhileEmpty = true; });
}

FieldSpec FieldSpec::staysOnTabWhileEmpty() const {
    return with([](FieldRules& rules) { rules.staysOnTabWhileEmpty = true; });
}

// A second call replaces the first condition; to ask for both, join them in one.
FieldSpec FieldSpec::enabledIf(Condition condition) const {
    return with([&](FieldRules& rules) { rules.enabledIf = condition; });
}

FieldSpec FieldSpec::shownIf(Condition condition) const {
    return with([&](FieldRules& rules) { rules.shownIf = condition; });
}

// Goes before the blank value of the field's kind, both when the field is created and in reset().
FieldSpec FieldSpec::initially(const Value& value) const {
    return with([&](FieldRules& rules) { rules.initial = value; });
}

FieldSpec FieldSpec::required(const Message& message) const {
    return with([&](FieldRules& rules) { rules.required = message; });
}

FieldSpec FieldSpec::maxLength(int characters) const {
    return with([&](FieldRules& rules) { rules.maxLength = characters; });
}

FieldSpec FieldSpec::mask(const QString& mask) const {
    return with([&](FieldRules& rules) { rules.mask = mask; });
}

// digits(4) gives the mask "9999", pads to 4 and limits the length to 4.
FieldSpec FieldSpec::digits(int count) const {
    return mask(QString(count, '9')).zeroPadded(count);
}

// Sets the length as well, so a maxLength meant to differ has to come after it.
FieldSpec FieldSpec::zeroPadded(int width) const {
    return with([&](FieldRules& rules) { rules.padTo = rules.maxLength = width; });
}

FieldSpec FieldSpec::upperCase() const {
    return with([](FieldRules& rules) { rules.upperCase = true; });
}

FieldSpec FieldSpec::password() const {
    return with([](FieldRules& rules) { rules.password = true; });
}

FieldSpec FieldSpec::notNegative() const {
    return with([](FieldRules& rules) { rules.notNegative = true; });
}

FieldSpec FieldSpec::verbatim() const {
    return with([](FieldRules& rules) { rules.verbatim = true; });
}

FieldSpec FieldSpec::runsTogether() const {
    return with([](FieldRules& rules) { rules.runsTogether = true; });
}

FieldSpec FieldSpec::onEnter(Action action) const {
    return with([&](FieldRules& rules) { rules.onEnter = action; });
}

// Runs in validate(), once the text has been tidied. It may throw a Refusal, which keeps the field
// pending if there is text to mend.
FieldSpec FieldSpec::onLeave(Action action) const {
    return with([&](FieldRules& rules) { rules.onLeave = action; });
}

// Runs when the user edits the field and in Field::enter(), not when the program calls set().
FieldSpec FieldSpec::onChange(Action action) const {
    return with([&](FieldRules& rules) { rules.onChange = action; });
}

// The counterpart of onChange: it runs on each set(), including those made by a refresh of a bound
// field.
FieldSpec FieldSpec::onSet(Action action) const {
    return with([&](FieldRules& rules) { rules.onSet = action; });
}

FieldSpec FieldSpec::search(Action action, const QKeySequence& key) const {
    return with([&](FieldRules& rules) {
        rules.search = action;
        rules.searchKey = key;
    });
}

// Tells the user but refuses nothing, so as an onLeave it lets the field be left empty. The
// arguments are captured by value because the action runs after this call has returned.
Action warnIfEmpty(const QString& field, const Message& message) {
    return [=](Form& form) {
        if (form[field].isEmpty())
            form.session.user.tell(message);
    };
}

FieldSpec campo(const QString& column, const QString& label) {
    return {Kind::Text, column, label};
}

FieldSpec numero(const QString& column, const QString& label, const QString& picture) {
    return FieldSpec(Kind::Number, column, label).mask(picture);
}

FieldSpec fecha(const QString& column, const QString& label) {
    return {Kind::Date, column, label};
}

FieldSpec combos(const QString& column, const QString& label, Choices choices) {
    return FieldSpec(Kind::Combo, column, label).with([&](FieldRules& rules) { rules.choices = choices; });
}

// Keeps a source that is given the form, where the overload above fixes the choices in the
// description.
FieldSpec combos(const QString& column, const QString& label, FormCallback<Choices> source) {
    return FieldSpec(Kind::Combo, column, label).with([&](FieldRules& rules) { rules.choiceSource = source; });
}

// The label stays empty because the box carries its own caption. The order of the two choices
// matters to readers of the list: yes comes first with the caption, no second without one, so
// Field::caption() is empty when unchecked.
FieldSpec check_si_no(const QString& column, const QString& caption, const Value& yes, const Value& no) {
    return FieldSpec(Kind::Check, column, {}).with([&](FieldRules& rules) {
        rules.choices = {{caption, yes}, {{}, no}};
    });
}

FieldSpec optgroup(const QString& column, const QString& label, Choices choices) {
    return FieldSpec(Kind::Options, column, label).with([&](FieldRules& rules) { rules.choices = choices; });
}

FieldSpec descripcion(const QString& column, const QString& label) {
    return FieldSpec(Kind::Memo, column, label).wide();
}

} // namespace nivar
