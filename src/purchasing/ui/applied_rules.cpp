/*
 * Runs a rule on a copy of a form's values and writes back to the fields just those that differ
 * from the snapshot taken before.
 */
#include "purchasing/ui/applied_rules.h"

#include "forms/field.h"

namespace nivar {

void applyRule(Form& form, const std::function<void(Row&)>& rule, const std::function<void(const Row&)>& lists) {
    // Stays untouched while the rule works on the copy.
    const Row before = form.values();
    Row values = before;
    const auto show = [&] {
        if (lists)
            lists(values);
        for (Field* field : form.fields()) {
            const QString& column = field->column();
            if (values.has(column) && values[column] != before[column])
                field->set(values[column]);
        }
        form.refresh();
    };
    try {
        rule(values);
    } catch (...) {
        show();
        throw;
    }
    show();
}

} // namespace nivar
