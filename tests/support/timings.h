#pragma once

namespace nivar {

/// Whether a test's time limits apply to this build. The sanitizers make every step several times slower, so a build
/// under them checks what a timed test does but not how long it takes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool timingsApply = false;
#else
inline constexpr bool timingsApply = true;
#endif

} // namespace nivar
