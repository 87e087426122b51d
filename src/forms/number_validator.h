#pragma once

#include "base/picture.h"

#include <QValidator>

#include <functional>

namespace nivar {

/// A number as the user types it into a box: a sign in front, digits, commas and one point. It is acceptable only
/// when its commas stand between groups of three digits, as parseAmount reads it, and its digits fit the box's picture;
/// "1,5" stays typed, since it may yet become "1,500", and the box refuses it on leaving.
class NumberValidator : public QValidator {
public:
    /// Without `tooLarge`, a key that would put digits beyond the picture's is not taken. With it, the digits stay as
    /// typed, `tooLarge` is told, and the box refuses the number on leaving (`fits`): a number is never cut to its
    /// picture, as a scan typed into a discount would be.
    explicit NumberValidator(QObject* parent, std::function<void()> tooLarge = {})
        : QValidator(parent), tooLarge_(std::move(tooLarge)) {}

    void setDigits(PictureDigits digits) { digits_ = digits; }
    State validate(QString& text, int& cursor) const override;
    /// Whether the digits of a number typed fit the picture, its whole part and its decimals.
    bool fits(const QString& text) const;

private:
    PictureDigits digits_{15, 2};
    std::function<void()> tooLarge_;
};

} // namespace nivar
