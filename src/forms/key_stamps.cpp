/*
 * Ties the window system's 32-bit stamps to the steady clock through one reference key, which
 * learn picks and from which stampAt and momentOf count in opposite directions.
 */
#include "forms/key_stamps.h"

#include <algorithm>

namespace nivar {

std::int64_t stampsApart(ulong later, ulong earlier) {
    return std::int32_t(std::uint32_t(later) - std::uint32_t(earlier));
}

void StampScale::learn(ulong stamp, Instant taken) {
    recent_.push_back({taken, stamp});
    // The key just added has an age of zero, so the loop stops before the deque is empty.
    while (taken - recent_.front().at > recent)
        recent_.pop_front();
    // How far each key's stamp stands ahead of the newest's, against how much earlier it came.
    const Seen& newest = recent_.back();
    // A key stamped 100 ms before the newest that came 120 ms before it is 20 ahead: it took 20 ms
    // less to arrive.
    const auto ahead = [&newest](const Seen& key) {
        return stampsApart(key.stamp, newest.stamp) -
               std::chrono::duration_cast<std::chrono::milliseconds>(key.at - newest.at).count();
    };
    scale_ = *std::ranges::max_element(recent_, {}, ahead);
}

ulong StampScale::stampAt(Instant moment) const {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(moment - scale_->at).count();
    return ulong(std::uint32_t(scale_->stamp + std::uint64_t(since)));
}

StampScale::Instant StampScale::momentOf(ulong stamp) const {
    return scale_->at + std::chrono::milliseconds(stampsApart(stamp, scale_->stamp));
}

std::chrono::milliseconds StampScale::lateness() const {
    std::chrono::milliseconds latest{0};
    for (const Seen& key : recent_)
        latest = std::max(latest, std::chrono::duration_cast<std::chrono::milliseconds>(key.at - momentOf(key.stamp)));
    return latest;
}

void StampScale::forget() {
    scale_.reset();
    recent_.clear();
}

} // namespace nivar
