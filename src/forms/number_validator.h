#pragma once

#include "base/picture.h"

#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;

namespace nivar {

/// A number as a box or a grid's cell shows it: in groups of thousands where its picture has a comma, and without them
/// where it has none, as the numbers of deposits and documents.
QString numberText(Decimal number, const QString& picture);

/// A number as the user types it into a box or a grid's cell: a sign in front, digits, commas and one point. It is
/// acceptable only when its commas stand between groups of three digits, as parseAmount reads it, and its digits fit
/// the picture; "1,5" stays typed, since it may yet become "1,500", and leaving refuses it (`refusalOf`).
class NumberValidator : public QValidator {
public:
    /// Without `tooLarge`, a key that would put digits beyond the picture's, or a point where it has no decimals, is
    /// not taken. With it, the digits stay as typed, `tooLarge` is told, and the box refuses the number on leaving
    /// (`fits`): a number is never cut to its picture, as a scan typed into a discount would be, nor is "1.5" read as
    /// 15 where the picture has no decimals.
    explicit NumberValidator(QObject* parent, std::function<void()> tooLarge = {})
        : QValidator(parent), tooLarge_(std::move(tooLarge)) {}

    /// The validator of a box or a grid's cell that takes numbers: a number typed beyond the picture stays as typed,
    /// and `tell` gets `tooLargeNotice` while the line has the cursor, once as the number grows past the picture and
    /// again only once it has fitted since.
    static NumberValidator& takingNumbers(QLineEdit& line, std::function<void(const QString& notice)> tell);

    void setPicture(const QString& picture);
    State validate(QString& text, int& cursor) const override;
    /// Whether the digits of a number typed fit the picture, its whole part and its decimals.
    bool fits(const QString& text) const;
    /// What a number that does not fit is refused with: "El monto máximo que admite el campo es 99.99".
    QString tooLargeNotice() const;
    /// What a number typed is refused with as its box or cell is left, if it is: digits that do not fit
    /// (`tooLargeNotice`), or commas that stand elsewhere than between thousands, as in "1,5", which is never read as
    /// another number. A text without digits ("", "-") is no number typed: it reads as zero.
    std::optional<QString> refusalOf(const QString& text) const;

private:
    QString picture_ = "999999999999999.99";
    PictureDigits digits_{15, 2};
    std::function<void()> tooLarge_;
    bool told_ = false;
};

} // namespace nivar
