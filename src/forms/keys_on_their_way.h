#pragma once

#include <functional>

/// Whether the keys that the window system has sent the application are all in its queue.
namespace nivar::keys {

/// Asks the window system to tell once the application has read every event that the window system sent it before the
/// question: a key on its way until then, still in the connection or in Qt's reader of it, is by then in the window
/// system's queue, where it can be seen, or delivered. On the X platform the question is a message that the server
/// sends to a window of the application's own, after every event before it on the same connection. Answers false where
/// it cannot be asked (another platform, whose keys are in the queue as soon as they are sent): nothing is on its way
/// there. An answer runs once, on the application's thread, after the events read with it; a later question replaces
/// the one before, whose answer then never runs.
bool askWhetherKeysAreOnTheirWay(std::function<void()> answered);

} // namespace nivar::keys
