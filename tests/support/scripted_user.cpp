/*
 * Stands in for the person at the screen: it records what is shown and takes answers and typed
 * texts from two queues, in the order they were scripted.
 */
#include "support/scripted_user.h"

#include <gtest/gtest.h>

namespace nivar {

// Empties `messages`, so a second call in a row returns nothing.
QStringList ScriptedUser::told() {
    QStringList texts;
    for (const Message& message : messages)
        texts += message.text;
    messages.clear();
    return texts;
}

// `whenAsked` only watches; the answer comes from `answeredBy` if set, else from the queue, else
// from `standingAnswer`.
Answer ScriptedUser::ask(const Question& question) {
    questions += question.message.text;
    noticesWhenAsked += notices.isEmpty() ? QString() : notices.back();
    if (whenAsked)
        whenAsked(question);
    if (answeredBy)
        return answeredBy(question);
    if (answers_.empty()) {
        EXPECT_TRUE(standingAnswer) << "Unexpected question: " << question.message.text.toStdString();
        return standingAnswer.value_or(Answer::No);
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedUser::input(const Prompt& prompt) {
    questions += prompt.label;
    if (inputs_.empty()) {
        if (cancelsPrompts)
            return std::nullopt;
        ADD_FAILURE() << "Unexpected prompt: " << prompt.label.toStdString();
        return std::nullopt;
    }
    // A scripted nullopt is a cancelled prompt, and fails nothing.
    const std::optional<QString> text = inputs_.front();
    inputs_.pop_front();
    return text;
}

} // namespace nivar
