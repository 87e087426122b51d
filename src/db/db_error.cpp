#include "db/db_error.h"

#include <ranges>

namespace nivar {

std::vector<Wording::Frame>& Wording::frames() {
    // The thread's, not a connection's: each frame is a scope that stands on this thread's stack, whichever connection
    // the work inside it reaches, and goes with it.
    thread_local std::vector<Frame> standing;
    return standing;
}

std::vector<Wording::Kept> Wording::keep() {
    std::vector<Kept> kept;
    kept.reserve(frames().size());
    for (const Frame& frame : frames())
        kept.push_back({frame.kind, frame.kind == Kind::SaveLine ? Message(frame.lineText(frame.line), Icon::Stop)
                                                                 : *frame.message});
    return kept;
}

void Wording::word(DbError& error, const std::vector<Kept>& frames) {
    for (const Kept& frame : std::views::reverse(frames)) {
        switch (frame.kind) {
        case Kind::Explaining:
            explain(error, frame.message);
            break;
        case Kind::Step:
            explainStep(error, frame.message);
            break;
        case Kind::SaveLine:
            addSaveLine(error, frame.message.text);
            break;
        }
    }
    error.worded = true;
}

} // namespace nivar
