/*
 * Turns text with ":name" markers into statement text with positional markers and a parallel list
 * of values, and joins such pieces into larger ones. The constructor resolves the names, bind()
 * and appendValue() write the markers, and the operators append text and values together. The rule
 * behind it: values_ holds one value for each marker written, in the order of the text.
 */
#include "db/sql.h"

#include "db/dialect.h"

#include <stdexcept>

namespace nivar {
namespace {

bool isNameCharacter(QChar character) {
    return character.isLetterOrNumber() || character == '_';
}

// The parentheses keep each side whole: "a or b" joined by "and" to "c" gives "(a or b) and (c)".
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
    text_.reserve(text.size());
    QChar openQuote;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == openQuote)
            openQuote = {};
        else if (openQuote.isNull() && (character == '\'' || character == '"'))
            openQuote = character;

        // A colon outside quotes and before a letter starts a marker. In "a::text" the first colon
        // is followed by a colon and the second preceded by one, so a cast stays as it is.
        const bool marker = character == ':' && openQuote.isNull() && i + 1 < text.size() && text[i + 1].isLetter() &&
                            (i == 0 || text[i - 1] != ':');
        if (!marker)
            continue;
        text_ += QStringView(text).mid(copied, i - copied);
        const qsizetype start = i + 1;
        while (i + 1 < text.size() && isNameCharacter(text[i + 1]))
            ++i;
        const QString name = text.mid(start, i + 1 - start);
        const auto binding = std::ranges::find(bindings, name, &Binding::name);
        if (binding == bindings.end())
            throw std::logic_error("Falta el valor del parámetro " + name.toStdString() + ".");
        bind(binding->values);
        copied = i + 1;
    }
    text_ += QStringView(text).mid(copied);
}

Sql Sql::withMarkers(QString text, std::vector<Value> values) {
    Sql sql;
    sql.text_ = std::move(text);
    sql.values_ = std::move(values);
    return sql;
}

Sql Sql::of(const Value& value) {
    Sql sql;
    sql.appendValue(value);
    return sql;
}

void Sql::bind(const std::vector<Value>& values) {
    // An empty list turns "in (:codes)" into "in (null)", which is valid SQL and matches no row.
    if (values.empty())
        text_ += u"null";
    for (std::size_t position = 0; position < values.size(); ++position) {
        if (position > 0)
            text_ += u", ";
        appendValue(values[position]);
    }
}

Sql& Sql::appendValue(const Value& value) {
    // NULL goes into the text and adds no value, so values_ counts markers, not items.
    if (value.isNull()) {
        text_ += u"null";
    } else {
        text_ += dialect::marker(value);
        values_.push_back(value);
    }
    return *this;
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

// "= null" is never true in SQL, so a null value is tested with "is null". No columns give an
// empty condition, for which where() adds no clause.
Sql equal(const Values& columns) {
    std::vector<Sql> tests;
    for (const auto& [column, value] : columns)
        tests.push_back(value.isNull() ? Sql(column + QStringLiteral(" is null"))
                                       : Sql(column + QStringLiteral(" = ")) + Sql::of(value));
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
