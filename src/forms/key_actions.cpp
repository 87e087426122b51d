/*
 * Keeps the running actions in the order they began, so a search from the back finds the latest
 * and one from the front the outermost; serials start at 1, leaving 0 for none.
 */
#include "forms/key_actions.h"

#include <algorithm>
#include <iterator>
#include <ranges>

namespace nivar::keys {

void Actions::ended(QWidget& window) {
    // Actions of one window can nest: the inner one ends first, and the outer keeps its serial.
    const auto last = std::find_if(acting_.rbegin(), acting_.rend(),
                                   [&window](const Running& running) { return running.window == &window; });
    // A reverse iterator's base lies one past its element: for a match at index 1, last.base() is
    // index 2, the stepped one index 1.
    if (last != acting_.rend())
        acting_.erase(std::next(last).base());
    // A window that its own action closed and deleted is gone from the list already.
    std::erase_if(acting_, [](const Running& running) { return !running.window; });
}

const QWidget* Actions::raiserOf(const QWidget& box) const {
    const auto raiser = std::find_if(acting_.rbegin(), acting_.rend(), [&box](const Running& running) {
        return running.window && running.window->isVisible() && running.window->window() != &box;
    });
    return raiser != acting_.rend() ? raiser->window->window() : nullptr;
}

std::uint64_t Actions::actionOf(const QWindow* window) const {
    if (!window)
        return 0;
    const auto first = std::ranges::find_if(acting_, [window](const Running& running) {
        return running.window && running.window->windowHandle() == window;
    });
    return first == acting_.end() ? 0 : first->serial;
}

bool Actions::running(std::uint64_t action) const {
    return action != 0 &&
           std::ranges::any_of(acting_, [action](const Running& running) { return running.serial == action; });
}

} // namespace nivar::keys
