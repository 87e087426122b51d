#include "forms/number_validator.h"

#include <QRegularExpression>

namespace nivar {

namespace {

const QRegularExpression& numberShape() {
    static const QRegularExpression shape(R"(^-?([\d,]*)(\.(\d*))?$)");
    return shape;
}

} // namespace

bool NumberValidator::fits(const QString& text) const {
    const QRegularExpressionMatch parts = numberShape().match(text.trimmed());
    if (!parts.hasMatch())
        return true;
    const QString whole = parts.captured(1);
    return whole.size() - whole.count(',') <= digits_.whole && parts.captured(3).size() <= digits_.decimals;
}

QValidator::State NumberValidator::validate(QString& text, int&) const {
    const QRegularExpressionMatch parts = numberShape().match(text);
    // A point where the picture has no decimals is no number that the box takes.
    if (!parts.hasMatch() || (digits_.decimals == 0 && parts.hasCaptured(2))) {
        if (parts.hasMatch() && tooLarge_)
            tooLarge_();
        return Invalid;
    }
    if (!fits(text)) {
        if (tooLarge_)
            tooLarge_();
        return tooLarge_ ? Intermediate : Invalid;
    }
    return parts.captured(1).contains(',') && !parseAmount(text) ? Intermediate : Acceptable;
}

} // namespace nivar
