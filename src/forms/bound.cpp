/*
 * Ties a field description to a getter and an optional setter: the getter becomes what the field
 * shows, and the setter is put in front of its leave or change hook.
 */
#include "forms/bound.h"

#include "forms/form.h"

namespace nivar {

FieldSpec bound(const FieldSpec& spec, std::function<Value()> get, std::function<void(const Value&)> set) {
    return spec.with([&](FieldRules& rules) {
        if (rules.shows)
            throw std::logic_error("El campo " + rules.name.toStdString() + " ya está ligado.");
        rules.shows = std::move(get);
        if (!set)
            return;
        const bool typed = rules.kind == FieldRules::Kind::Text || rules.kind == FieldRules::Kind::Number ||
                           rules.kind == FieldRules::Kind::Date || rules.kind == FieldRules::Kind::Memo;
        Action& hook = typed ? rules.onLeave : rules.onChange;
        // The setter runs first, so when it refuses by throwing, the hook that was there before
        // does not run.
        hook = [name = rules.name, set = std::move(set), then = hook](Form& form) {
            set(form[name].value());
            if (then)
                then(form);
        };
    });
}

} // namespace nivar
