#pragma once

#include "base/refusal.h"

#include <optional>
#include <source_location>

namespace nivar {

/// What follows once a failed statement has rolled its transaction back and the user has been told.
enum class AfterFailure {
    /// The user goes on working: the way of the transactions on `adocon`.
    Continue,
    /// The program ends: the way of the transactions on the handle `conexion`.
    EndProgram,
};

/// A statement that failed. It travels up to the form's action, where the central handler reports it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description) : runtime_error(description.toStdString()), description(description) {}

    /// The server's own words, without the driver's prefixes and without details that could repeat a value.
    QString description;
    /// The five-character SQLSTATE.
    QString state;
    QString statement;
    std::source_location origin;
    /// Set when the statement ran inside a transaction.
    std::optional<AfterFailure> transaction;
    /// What the caller wants said after the central handler's box; "{error}" stands for the description.
    std::optional<Message> explanation;
    /// What is said after the explanation: the failed step's own words, where the explanation named the statement.
    std::optional<Message> followUp;
};

/// Runs the work; a statement that fails in it, and names no message of its own, gets this one.
template <typename Work>
decltype(auto) explaining(const Message& message, Work&& work) {
    try {
        return work();
    } catch (DbError& error) {
        if (!error.explanation)
            error.explanation = message;
        throw;
    }
}

/// Runs one step of an operation; a statement that fails in it says the step's message, after the explanation of
/// the statement itself where it names one.
template <typename Work>
decltype(auto) explainingStep(const Message& message, Work&& work) {
    try {
        return work();
    } catch (DbError& error) {
        if (!error.explanation)
            error.explanation = message;
        else if (!error.followUp && error.explanation->text != message.text)
            error.followUp = message;
        throw;
    }
}

} // namespace nivar
