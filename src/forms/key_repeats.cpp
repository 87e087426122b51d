#include "forms/key_repeats.h"

#include "forms/key_stamps.h"
#include "forms/type_ahead.h"

namespace nivar::keys {

void Repeats::release(int key, ulong stamp) {
    lastRelease_.reset();
    if (lastPress_ && lastPress_->key == key) {
        lastRelease_ = Stroke{key, stamp,
                              lastPress_->repeat || stampsApart(stamp, lastPress_->stamp) >
                                                        (TypeAhead::burst + TypeAhead::jitter).count()};
        lastPress_.reset();
    }
}

bool Repeats::press(int key, ulong stamp, bool markedByQt) {
    const bool repeat = markedByQt ||
                        (lastRelease_ && lastRelease_->repeat && lastRelease_->key == key &&
                         stampsApart(stamp, lastRelease_->stamp) <= 0) ||
                        (lastPress_ && lastPress_->key == key && stampsApart(stamp, lastPress_->stamp) <= 1000);
    lastRelease_.reset();
    lastPress_ = Stroke{key, stamp, repeat};
    return repeat;
}

} // namespace nivar::keys
