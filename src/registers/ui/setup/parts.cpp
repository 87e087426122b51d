#include "registers/ui/setup/parts.h"

#include "base/texts.h"

namespace nivar::setup {

Condition ticked(const QString& field) {
    return [field](Form& form) { return form[field].yes(); };
}

Condition chosen(const QString& field, const QString& value) {
    return [=](Form& form) { return same(form[field].text(), value); };
}

Action opens(const QString& name) {
    return [name](Form& form) { form.workspace.doform(name); };
}

Item onlyIf(bool wanted, const Item& item) {
    return wanted ? item : Item();
}

ButtonSpec searchButton(const QString& name, const QString& tip, Action action) {
    return comando(name, {}, std::move(action)).icon("search").tip(tip).enabledIf(editing);
}

Choices choicesWithCodes(const Table& rows) {
    Choices choices = choicesOf(rows);
    for (Choice& choice : choices) {
        if (choice.caption != choice.value.text())
            choice.caption += " (" + choice.value.text() + ')';
    }
    return choices;
}

} // namespace nivar::setup
