#pragma once

#include <concepts>
#include <functional>

namespace nivar {

class Form;

/// A function of the form, or of nothing: [](Form& form) {...} in a description, [this] {...} in a form class.
template <typename Result>
class FormCallback : public std::function<Result(Form&)> {
public:
    FormCallback() = default;
    template <std::invocable<Form&> Function>
    FormCallback(Function function) : std::function<Result(Form&)>(std::move(function)) {}
    template <std::invocable Function>
    FormCallback(Function function) : std::function<Result(Form&)>([function](Form&) { return function(); }) {}
};

/// Something the user sets off. It stops by throwing a Refusal.
using Action = FormCallback<void>;
/// Asked again after every action, so it must be cheap and must not go to the database.
using Condition = FormCallback<bool>;

} // namespace nivar
