#include "forms/key_repeats.h"

#include "forms/key_stamps.h"
#include "forms/type_ahead.h"

namespace nivar::keys {

bool Repeats::release(int key, ulong stamp, bool markedByQt) {
    lastRelease_.reset();
    if (!lastPress_ || lastPress_->key != key)
        return markedByQt;
    lastRelease_ = Stroke{key, stamp,
                          lastPress_->repeat ||
                              stampsApart(stamp, lastPress_->stamp) > (TypeAhead::burst + TypeAhead::jitter).count()};
    lastPress_.reset();
    // Qt marks the release where the press of the pair has come: the pattern tells whether it is a repeat's.
    return markedByQt && lastRelease_->repeat;
}

bool Repeats::press(int key, ulong stamp, bool markedByQt) {
    bool repeat = markedByQt;
    if (lastRelease_ && lastRelease_->key == key && stampsApart(stamp, lastRelease_->stamp) <= 0) {
        repeat = lastRelease_->repeat;
    } else if (lastPress_ && lastPress_->key == key) {
        const std::int64_t since = stampsApart(stamp, lastPress_->stamp);
        repeat = markedByQt || (lastPress_->repeat ? since <= interval.count()
                                                   : since >= (delay - TypeAhead::jitter).count() && since <= 1000);
    }
    lastRelease_.reset();
    lastPress_ = Stroke{key, stamp, repeat};
    return repeat;
}

} // namespace nivar::keys
