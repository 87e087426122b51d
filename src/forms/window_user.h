#pragma once

#include "core/user.h"

#include <QLabel>

#include <memory>

namespace nivar {

/// The user at the screen: message boxes, questions and notices.
class WindowUser : public UserInterface {
public:
    WindowUser();
    ~WindowUser() override;

    void tell(const Message& message) override;
    Answer ask(const Question& question) override;
    std::optional<QString> input(const Prompt& prompt) override;
    void notice(const QString& text) override;
    void copyToClipboard(const QString& text) override;
    void endProgram() override;

    /// Whether a failure has ended the program.
    bool ended() const { return ended_; }

private:
    class ScreenWatch;

    /// The notice belongs to the window whose work raised it, and goes with it.
    QLabel& noticeFor(QWidget* window);

    bool ended_ = false;
    std::unique_ptr<ScreenWatch> watch_;
};

} // namespace nivar
