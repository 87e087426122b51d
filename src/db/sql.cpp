#include "db/sql.h"

#include "db/dialect.h"

#include <stdexcept>

namespace nivar {
namespace {

bool isNameCharacter(QChar character) {
    return character.isLetterOrNumber() || character == '_';
}

Sql combined(const Sql& a, const char* word, const Sql& b) {
    if (a.isEmpty() || b.isEmpty())
        return a + b;
    return "(" + a + ") " + word + " (" + b + ")";
}

} // namespace

Sql::Sql(const QString& text, const Bindings& bindings) {
    if (!text.contains(':')) {
        text_ = text;
        return;
    }
    QChar openQuote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == openQuote)
            openQuote = {};
        else if (openQuote.isNull() && (character == '\'' || character == '"'))
            openQuote = character;

        const bool marker = character == ':' && openQuote.isNull() && i + 1 < text.size() && text[i + 1].isLetter() &&
                            (i == 0 || text[i - 1] != ':');
        if (!marker) {
            text_ += character;
            continue;
        }
        const qsizetype start = i + 1;
        while (i + 1 < text.size() && isNameCharacter(text[i + 1]))
            ++i;
        const QString name = text.mid(start, i + 1 - start);
        const auto binding = std::ranges::find(bindings, name, &Binding::name);
        if (binding == bindings.end())
            throw std::logic_error("Falta el valor del parámetro " + name.toStdString() + ".");
        bind(binding->values);
    }
}

Sql Sql::of(const Value& value) {
    Sql sql;
    sql.bind({value});
    return sql;
}

void Sql::bind(const std::vector<Value>& values) {
    QStringList markers;
    for (const Value& value : values) {
        markers += value.isNull() ? QStringLiteral("null") : dialect::marker(value);
        if (!value.isNull())
            values_.push_back(value);
    }
    text_ += markers.isEmpty() ? QStringLiteral("null") : markers.join(", ");
}

Sql& Sql::operator+=(const Sql& other) {
    text_ += other.text_;
    values_.insert(values_.end(), other.values_.begin(), other.values_.end());
    return *this;
}

Sql operator&&(const Sql& a, const Sql& b) {
    return combined(a, "and", b);
}

Sql operator||(const Sql& a, const Sql& b) {
    return combined(a, "or", b);
}

Sql where(const Sql& condition) {
    return condition.isEmpty() ? Sql() : " where " + condition;
}

Sql equal(const Values& columns) {
    std::vector<Sql> tests;
    for (const auto& [column, value] : columns)
        tests.push_back(value.isNull() ? Sql(column + " is null") : Sql(column + " = ") + Sql::of(value));
    return joined(tests, " and ");
}

Sql joined(const std::vector<Sql>& pieces, const char* separator) {
    const Sql between(separator);
    Sql result;
    for (const Sql& piece : pieces) {
        if (!result.isEmpty())
            result += between;
        result += piece;
    }
    return result;
}

} // namespace nivar
