#pragma once

#include "base/refusal.h"
#include "db/db_error.h"

namespace nivar {

/// Runs a step of a save; whatever stops it is followed by the save's own line for the step.
template <typename Work>
void step(const QString& saveLine, Work&& work) {
    try {
        work();
    } catch (Refusal& refusal) {
        refusal.message.text += "\n\n" + saveLine;
        throw;
    } catch (DbError& error) {
        Message explanation = error.explanation.value_or(Message(QString(), Icon::Stop));
        explanation.text += (explanation.text.isEmpty() ? "" : "\n\n") + saveLine;
        error.explanation = explanation;
        throw;
    }
}

} // namespace nivar
