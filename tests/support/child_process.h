#pragma once

#include <QString>

#include <functional>

namespace nivar {

/// Runs `work` in a child process whose address space may grow by at most `megabytes` past what the test already
/// holds, for at most a minute, and answers what came of it: the text of the Refusal it threw, "finished" when it
/// ended without one, or how the child ended otherwise ("out of memory", "signal 6"). Under the address sanitizer,
/// which reserves its own shadow memory, the limit is left off.
QString refusalInChild(qint64 megabytes, const std::function<void()>& work);

} // namespace nivar
