#pragma once

#include "forms/form.h"
#include "payments/split/payment_draft.h"

namespace nivar {

/// Keeps fields and the members of a payment draft alike: what is typed goes into the draft at once, and show() brings
/// back whatever the rules have changed.
class DraftFields {
public:
    using Rule = std::function<void()>;

    DraftFields(Form& form, PaymentDraft& draft) : form_(form), draft_(draft) {}

    /// A field that the cashier types in. The rule runs when it is left.
    template <typename Type>
    FieldSpec typed(const FieldSpec& field, Type PaymentDraft::*member, const Rule& rule = {}) {
        return shown(field, member).onChange(storing(field, member, {})).onLeave(storing(field, member, rule));
    }

    /// A list of names and codes. The rule runs on each choice.
    FieldSpec list(const FieldSpec& field, QString PaymentDraft::*member, std::function<Table()> rows,
                   const Rule& rule = {});
    FieldSpec list(const FieldSpec& field, QString PaymentDraft::*member, Table PaymentDraft::*rows,
                   const Rule& rule = {}) {
        return list(
            field, member, [this, rows] { return draft_.*rows; }, rule);
    }

    /// A field that only shows.
    template <typename MemberOrFunction>
    FieldSpec fixed(const FieldSpec& field, MemberOrFunction source) {
        return shown(field, source).readOnly();
    }

    void show() const;

private:
    template <typename Type>
    FieldSpec shown(const FieldSpec& field, Type PaymentDraft::*member) {
        return shown(field, [this, member] { return Value(draft_.*member); });
    }
    FieldSpec shown(const FieldSpec& field, std::function<Value()> source);

    template <typename Type>
    Action storing(const FieldSpec& field, Type PaymentDraft::*member, const Rule& rule) {
        return [=, this] {
            assign(draft_.*member, form_[field.rules().name].value());
            if (rule)
                rule();
        };
    }

    static void assign(QString& member, const Value& value) { member = value.text(); }
    static void assign(Decimal& member, const Value& value) { member = value.number(); }
    static void assign(int& member, const Value& value) { member = int(value.integer()); }

    Form& form_;
    PaymentDraft& draft_;
    std::vector<std::function<void()>> showers_;
};

} // namespace nivar
