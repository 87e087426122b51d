#pragma once

#include "base/picture.h"

#include <QValidator>

#include <functional>

namespace nivar {

/// A number as the user types it into a box: a sign in front, digits, commas and one point, within the digits of
/// the box's picture. It is acceptable only when its commas stand between groups of three digits, as parseAmount
/// reads it; "1,5" stays typed, since it may yet become "1,500", and the box refuses it on leaving.
class NumberValidator : public QValidator {
public:
    /// `tooLarge` is told of digits beyond the picture's, which are refused.
    explicit NumberValidator(QObject* parent, std::function<void()> tooLarge = {})
        : QValidator(parent), tooLarge_(std::move(tooLarge)) {}

    void setDigits(PictureDigits digits) { digits_ = digits; }
    State validate(QString& text, int& cursor) const override;

private:
    PictureDigits digits_{15, 2};
    std::function<void()> tooLarge_;
};

} // namespace nivar
