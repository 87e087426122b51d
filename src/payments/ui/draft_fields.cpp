#include "payments/ui/draft_fields.h"

namespace nivar {
namespace {

Choices namesWithCodes(const Table& rows) {
    Choices choices;
    for (const Row& row : rows) {
        const QString name = row.at(0).text(), code = row.at(1).text();
        choices.push_back({name == code ? name : name + "  ·  " + code, code});
    }
    return choices;
}

} // namespace

FieldSpec DraftFields::list(const FieldSpec& field, QString PaymentDraft::*member, std::function<Table()> rows,
                            const Rule& rule) {
    showers_.push_back([this, name = field.rules().name, rows, offered = Table()]() mutable {
        if (const Table current = rows(); current != offered) {
            offered = current;
            form_[name].setChoices(namesWithCodes(offered));
        }
    });
    return shown(field, member).onChange(storing(field, member, rule));
}

FieldSpec DraftFields::shown(const FieldSpec& field, std::function<Value()> source) {
    showers_.push_back([this, name = field.rules().name, source] {
        if (const Value value = source(); form_[name].value() != value)
            form_[name].set(value);
    });
    return field;
}

void DraftFields::show() const {
    for (const auto& show : showers_)
        show();
}

} // namespace nivar
