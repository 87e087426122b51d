/*
 * Keeps the text of a line edit within the digits that a picture allows and words the refusal when
 * it does not. validate() judges the text as it is typed, through fits(); a box made by
 * takingNumbers() lets too long a number stand and reports it through a callback, while any other
 * rejects the key. refusalOf() gives the reason in words.
 */
#include "forms/number_validator.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace nivar {

namespace {

const QRegularExpression& numberShape() {
    // Every part is optional, so a half-typed "-" or an empty box matches. Group 1 is the whole
    // part with its commas, group 3 the decimals: "-1,234.5" gives "1,234" and "5".
    static const QRegularExpression shape(R"(^-?([\d,]*)(\.(\d*))?$)");
    return shape;
}

} // namespace

QString numberText(Decimal number, const QString& picture) {
    const int decimals = digitsOf(picture).decimals;
    return picture.contains(',') ? amountText(number, decimals) : number.toString(decimals);
}

NumberValidator& NumberValidator::takingNumbers(QLineEdit& line, std::function<void(const QString&)> tell) {
    auto* validator = new NumberValidator(&line);
    validator->tooLarge_ = [validator, &line, tell = std::move(tell)] {
        if (line.hasFocus() && !line.isReadOnly() && !validator->told_)
            tell(validator->tooLargeNotice());
        // Keeps the notice from being repeated at every key; it is set even when the notice was
        // held back, and cleared once the text fits.
        validator->told_ = true;
    };
    connect(&line, &QLineEdit::textChanged, validator, [validator, &line] {
        if (validator->fits(line.text()))
            validator->told_ = false;
    });
    line.setValidator(validator);
    return *validator;
}

void NumberValidator::setPicture(const QString& picture) {
    picture_ = picture;
    digits_ = digitsOf(picture);
}

bool NumberValidator::fits(const QString& text) const {
    const QRegularExpressionMatch parts = numberShape().match(text.trimmed());
    if (!parts.hasMatch())
        return true;
    const QString whole = parts.captured(1);
    return whole.size() - whole.count(',') <= digits_.whole && parts.captured(3).size() <= digits_.decimals;
}

QString NumberValidator::tooLargeNotice() const {
    const auto [whole, decimals] = digits_;
    const QString nines = QString(whole, '9') + (decimals > 0 ? "." + QString(decimals, '9') : QString());
    return "El monto máximo que admite el campo es " + numberText(parseAmount(nines).value_or(0), picture_);
}

std::optional<QString> NumberValidator::refusalOf(const QString& text) const {
    static const QRegularExpression digit("\\d");
    if (!fits(text))
        return tooLargeNotice();
    // Text without a digit, such as "-", is not refused here.
    if (text.contains(digit) && !parseAmount(text))
        return "El número no es válido: la coma solo separa los miles, de tres en tres, y el punto los decimales.";
    return std::nullopt;
}

QValidator::State NumberValidator::validate(QString& text, int&) const {
    const QRegularExpressionMatch parts = numberShape().match(text);
    if (!parts.hasMatch())
        return Invalid;
    // A point where the picture has no decimals is no key that a box without `tooLarge_` takes; with it, the point
    // stays, and the decimals typed after it do not fit.
    if (!tooLarge_ && digits_.decimals == 0 && parts.hasCaptured(2))
        return Invalid;
    if (!fits(text)) {
        if (tooLarge_)
            tooLarge_();
        return tooLarge_ ? Intermediate : Invalid;
    }
    // "1,2" may still become "1,234", so a wrong grouping is left as Intermediate.
    return parts.captured(1).contains(',') && !parseAmount(text) ? Intermediate : Acceptable;
}

} // namespace nivar
