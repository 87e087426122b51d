#pragma once

#include "base/refusal.h"

#include <optional>

namespace nivar {

class Connection;

enum class Answer { Yes, No, Cancel };

struct Question {
    Message message;
    /// The answer that Enter gives.
    Answer preselected = Answer::Yes;
    bool canCancel = false;
};

struct Prompt {
    QString label;
    QString title = QStringLiteral("Mensaje del sistema");
    QString proposal;
    bool secret = false;
    /// Opened by the user's own key or choice, as a dialog is, so that the keys typed straight after it are for it.
    /// Otherwise it comes between keys, as a message box does, and takes only the keys pressed once it could be seen.
    bool requested = false;
};

/// All that rules can do to the person at the workstation. The program implements it with windows, tests with
/// a script.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual void tell(const Message& message) = 0;
    virtual Answer ask(const Question& question) = 0;
    /// Nothing when the user cancels.
    virtual std::optional<QString> input(const Prompt& prompt) = 0;
    /// A passing notice, which takes neither the focus nor a key. It stands until the user's next key or click, which
    /// goes on to do what it does, or until the next notice; an empty text removes it.
    virtual void notice(const QString& text) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    virtual void endProgram() = 0;
};

/// A session's way to its user, which sees to it that no box waits while a transaction holds locks:
/// a message is held back until the transaction has ended, and a question there is a programming error.
class User {
public:
    User(UserInterface& interface, Connection& db) : interface_(interface), db_(db) {}

    void tell(const Message& message);
    void inform(const QString& text) { tell({text, Icon::Information}); }
    Answer ask(const Question& question);
    /// A yes-or-no question.
    bool confirm(const QString& text, const QString& title = QStringLiteral("Mensaje del sistema"),
                 Answer preselected = Answer::Yes);
    std::optional<QString> input(const Prompt& prompt);
    void notice(const QString& text) { interface_.notice(text); }
    void copyToClipboard(const QString& text) { interface_.copyToClipboard(text); }
    void endProgram();

private:
    void requireNoTransaction() const;

    UserInterface& interface_;
    Connection& db_;
};

} // namespace nivar
