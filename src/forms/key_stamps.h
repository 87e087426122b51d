#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace nivar {

/// How many milliseconds the later stamp of the window system's is after the earlier: the stamps are 32 bits, which
/// wrap every 49.7 days, so the difference is taken modulo 2^32; one that goes back is negative.
std::int64_t stampsApart(ulong later, ulong earlier);

/// Where the window system's stamps of its keys stand on the workstation's steady clock, on which the boxes are seen
/// to show: the key that came soonest after it was typed, among the recent ones, tells. Only recent keys tell it,
/// since the window system's clock may run apart from the workstation's, as a remote display's does: a key of hours
/// before would place the stamps seconds away.
class StampScale {
public:
    using Instant = std::chrono::steady_clock::time_point;

    /// How long a key counts among the recent ones.
    static constexpr std::chrono::seconds recent{10};

    /// A key stamped so came at that moment.
    void learn(ulong stamp, Instant taken);
    /// Whether a key has been seen since the scale was last forgotten.
    bool known() const { return scale_.has_value(); }
    /// The window system's stamp of that moment; the scale must be known.
    ulong stampAt(Instant moment) const;
    /// The moment on the steady clock that the key so stamped would have come, as soon as the least late of the recent
    /// keys; the scale must be known.
    Instant momentOf(ulong stamp) const;
    /// How much later than that the latest of the recent keys came.
    std::chrono::milliseconds lateness() const;
    void forget();

private:
    struct Seen {
        Instant at;
        ulong stamp;
    };
    /// The least late of the recent keys.
    std::optional<Seen> scale_;
    /// The keys that came lately, the latest last.
    std::deque<Seen> recent_;
};

} // namespace nivar
