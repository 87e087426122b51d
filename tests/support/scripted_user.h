#pragma once

#include "core/user.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace nivar {

/// A user who answers from a script and remembers what was shown. A question without an answer fails the test.
class ScriptedUser : public UserInterface {
public:
    void willAnswer(Answer answer) { answers_.push_back(answer); }
    void willType(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    /// The texts of the messages since the last call.
    QStringList told();

    void tell(const Message& message) override {
        messages.push_back(message);
        if (whenTold)
            whenTold(message);
    }
    Answer ask(const Question& question) override;
    std::optional<QString> input(const Prompt& prompt) override;
    void notice(const QString& text) override { notices += text; }
    void copyToClipboard(const QString& text) override { clipboard = text; }
    void endProgram() override { ended = true; }

    std::vector<Message> messages;
    QStringList questions;
    QStringList notices;
    /// The notice on show when each question was asked, empty where none was.
    QStringList noticesWhenAsked;
    QString clipboard;
    bool ended = false;
    /// When set, answers whatever the script does not.
    std::optional<Answer> standingAnswer;
    /// When set, cancels the prompts that the script does not answer.
    bool cancelsPrompts = false;
    /// When set, called with each message as it is shown, while the window that told it waits.
    std::function<void(const Message&)> whenTold;
    /// When set, called with each question as it is asked, before it is answered.
    std::function<void(const Question&)> whenAsked;
    /// When set, answers each question in place of the script: a user at the screen.
    std::function<Answer(const Question&)> answeredBy;

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> inputs_;
};

} // namespace nivar
