#pragma once

#include "base/refusal.h"
#include "db/db_error.h"

#include <concepts>

namespace nivar {

/// Runs a step of a save; whatever stops it is followed by the save's own line for the step, which is made a text
/// only then.
template <typename Line, typename Work>
requires std::constructible_from<QString, const Line&>
void step(const Line& saveLine, Work&& work) {
    try {
        work();
    } catch (Refusal& refusal) {
        refusal.message.text += "\n\n" + QString(saveLine);
        throw;
    } catch (DbError& error) {
        Message explanation = error.explanation.value_or(Message(QString(), Icon::Stop));
        explanation.text += (explanation.text.isEmpty() ? "" : "\n\n") + QString(saveLine);
        error.explanation = explanation;
        throw;
    }
}

} // namespace nivar
