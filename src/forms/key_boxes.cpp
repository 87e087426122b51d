#include "forms/key_boxes.h"

#include "forms/key_kinds.h"
#include "forms/key_stamps.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace nivar::keys {

StandingBox* Boxes::find(const QWidget& box) {
    const auto standing = std::ranges::find_if(boxes_, [&box](const StandingBox& each) { return each.box == &box; });
    return standing != boxes_.end() ? &*standing : nullptr;
}

bool Boxes::onTheTop(const QWindow* target) const {
    return !boxes_.empty() && target && target == boxes_.back().box->windowHandle();
}

StandingBox& Boxes::raise(QWidget& box, QWindow* beneath, std::shared_ptr<Behind> behind,
                          std::optional<ulong> raisingBurst) {
    boxes_.push_back({.box = &box,
                      .beneath = beneath,
                      .behind = std::move(behind),
                      .shown = std::nullopt,
                      .raisingBurst = raisingBurst});
    return boxes_.back();
}

void Boxes::remove(const QWidget& box) {
    const auto standing = std::ranges::find_if(boxes_, [&box](const StandingBox& each) { return each.box == &box; });
    if (standing != boxes_.end())
        boxes_.erase(standing);
}

bool Boxes::answersFirst(StandingBox& dialog, std::vector<int>& answering, const HeldKey& key) {
    if (key.type == QEvent::KeyRelease) {
        const auto pressed = std::ranges::find(answering, key.key);
        return pressed != answering.end() ? (answering.erase(pressed), true) : !dialog.othersTypedAhead;
    }
    dialog.othersTypedAhead = dialog.othersTypedAhead || !answersADialog(key.key, key.modifiers);
    if (dialog.othersTypedAhead)
        return false;
    answering.push_back(key.key);
    return true;
}

/// Whether the key pressed on the box was typed once the box could be read: stamped at least `unseen` after the
/// box showed, and not of a burst typed before, the one that raised the box or one begun before the half second
/// had passed, which no one typed as an answer to what the box says.
bool Boxes::couldBeRead(StandingBox& top, ulong stamp) const {
    if (top.raisingBurst) {
        if (sameBurst(stamp, *top.raisingBurst)) {
            if (stampsApart(stamp, *top.raisingBurst) > 0)
                top.raisingBurst = stamp;
            return false;
        }
        top.raisingBurst.reset();
    }
    if (shownLongEnough(top, stamp))
        return true;
    top.raisingBurst = stamp;
    return false;
}

bool Boxes::shownLongEnough(const StandingBox& top, ulong stamp) const {
    return top.shown && scale_.known() && stampsApart(stamp, scale_.stampAt(*top.shown)) >= TypeAhead::unseen.count();
}

bool Boxes::standsAsABox(const QWindow* window) const {
    return std::ranges::any_of(boxes_,
                               [window](const StandingBox& each) { return each.box->windowHandle() == window; });
}

const QWidget* Boxes::standingBox() const {
    return boxes_.empty() || boxes_.back().behind->by == Raised::Dialog ? nullptr : boxes_.back().box;
}

} // namespace nivar::keys
