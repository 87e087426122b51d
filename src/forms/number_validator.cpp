#include "forms/number_validator.h"

#include <QRegularExpression>

namespace nivar {

QValidator::State NumberValidator::validate(QString& text, int&) const {
    static const QRegularExpression shape(R"(^-?([\d,]*)(\.(\d*))?$)");
    const QRegularExpressionMatch parts = shape.match(text);
    if (!parts.hasMatch())
        return Invalid;
    const QString whole = parts.captured(1);
    const qsizetype wholeDigits = whole.size() - whole.count(',');
    if (wholeDigits > digits_.whole || parts.captured(3).size() > digits_.decimals ||
        (digits_.decimals == 0 && parts.hasCaptured(2))) {
        if (tooLarge_)
            tooLarge_();
        return Invalid;
    }
    return whole.contains(',') && !parseAmount(text) ? Intermediate : Acceptable;
}

} // namespace nivar
