#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <vector>

/// The actions of the program's windows that run, which the keys typed meanwhile for their window wait for.
namespace nivar::keys {

class Actions {
public:
    void began(QWidget& window) { acting_.push_back({&window, ++actions_}); }
    void ended(QWidget& window);

    /// The window whose action, the latest that still runs on a shown window other than the box, raised the box;
    /// none where no such action runs.
    const QWidget* raiserOf(const QWidget& box) const;
    /// The first action of the window that still runs; 0 where none does.
    std::uint64_t actionOf(const QWindow* window) const;
    bool running(std::uint64_t action) const;
    /// Whether an action of the window still runs, which its key would enter again midway.
    bool busy(const QWindow* target) const { return actionOf(target) != 0; }

private:
    struct Running {
        QPointer<QWidget> window;
        std::uint64_t serial;
    };

    std::vector<Running> acting_;
    std::uint64_t actions_ = 0;
};

} // namespace nivar::keys
