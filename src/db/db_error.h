#pragma once

#include "base/refusal.h"

#include <optional>
#include <source_location>
#include <vector>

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
    /// Worded already, by the frames that a write which waited among gathered writes was made in: the frames that
    /// it passes on its way up from where the writes were sent add nothing.
    bool worded = false;
};

/// The frames that word a failure on its way up (`explaining`, `explainingStep`, and a save's `step`), as they stand
/// around the statement being made, outermost first. A write that waits among gathered writes keeps a copy
/// (`keep`), so that its failure, whenever the writes are sent, is worded as it would have been where it was made.
class Wording {
public:
    enum class Kind { Explaining, Step, SaveLine };
    /// A frame that stands while its work runs: the message or the line is the frame's own.
    struct Frame {
        Kind kind;
        const Message* message = nullptr;
        /// A save's line, made a text only when it is kept.
        const void* line = nullptr;
        QString (*lineText)(const void*) = nullptr;
    };
    /// A frame copied out of its scope.
    struct Kept {
        Kind kind;
        Message message;
    };

    /// Stands while its scope lasts.
    class Scope {
    public:
        explicit Scope(const Frame& frame) { frames().push_back(frame); }
        ~Scope() { frames().pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// The frames that stand now, made to last.
    static std::vector<Kept> keep();
    /// Words the error as the kept frames would have on its way up, innermost first, and marks it worded.
    static void word(DbError& error, const std::vector<Kept>& frames);

    /// What each kind of frame does to a failure that passes it.
    static void explain(DbError& error, const Message& message) {
        if (!error.worded && !error.explanation)
            error.explanation = message;
    }
    static void explainStep(DbError& error, const Message& message) {
        if (error.worded)
            return;
        if (!error.explanation)
            error.explanation = message;
        else if (!error.followUp && error.explanation->text != message.text)
            error.followUp = message;
    }
    static void addSaveLine(DbError& error, const QString& line) {
        if (error.worded)
            return;
        Message explanation = error.explanation.value_or(Message(QString(), Icon::Stop));
        explanation.text += (explanation.text.isEmpty() ? "" : "\n\n") + line;
        error.explanation = explanation;
    }

private:
    static std::vector<Frame>& frames();
};

/// Runs the work; a statement that fails in it, and names no message of its own, gets this one.
template <typename Work>
decltype(auto) explaining(const Message& message, Work&& work) {
    try {
        const Wording::Scope frame({Wording::Kind::Explaining, &message});
        return work();
    } catch (DbError& error) {
        Wording::explain(error, message);
        throw;
    }
}

/// Runs one step of an operation; a statement that fails in it says the step's message, after the explanation of
/// the statement itself where it names one.
template <typename Work>
decltype(auto) explainingStep(const Message& message, Work&& work) {
    try {
        const Wording::Scope frame({Wording::Kind::Step, &message});
        return work();
    } catch (DbError& error) {
        Wording::explainStep(error, message);
        throw;
    }
}

} // namespace nivar
