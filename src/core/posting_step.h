#pragma once

#include "base/refusal.h"
#include "db/db_error.h"

#include <concepts>

namespace nivar {

/// Runs a step of a save; whatever stops it is followed by the save's own line for the step, which is made a text
/// only then, or when a write made in the step waits to be sent with others (Wording).
template <typename Line, typename Work>
requires std::constructible_from<QString, const Line&>
void step(const Line& saveLine, Work&& work) {
    try {
        const Wording::Scope frame(
            {.kind = Wording::Kind::SaveLine, .line = &saveLine, .lineText = [](const void* line) {
                 return QString(*static_cast<const Line*>(line));
             }});
        work();
    } catch (Refusal& refusal) {
        if (!refusal.toldAlone)
            refusal.message.text += "\n\n" + QString(saveLine);
        throw;
    } catch (DbError& error) {
        Wording::addSaveLine(error, QString(saveLine));
        throw;
    }
}

} // namespace nivar
