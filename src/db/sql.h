#pragma once

#include "base/value.h"

#include <QStringList>

namespace nivar {

/// The value of a ":name" marker. A list stands for its items, as in "where cnumproduc in (:codes)".
struct Binding {
    Binding(QString name, Value value) : name(std::move(name)), values{std::move(value)} {}
    Binding(QString name, std::vector<Value> list) : name(std::move(name)), values(std::move(list)) {}
    Binding(QString name, const QStringList& list) : name(std::move(name)), values(list.begin(), list.end()) {}

    QString name;
    std::vector<Value> values;
};

using Bindings = std::vector<Binding>;

/// A statement, or a piece of one, with its values. Pieces are joined with +, and each keeps its own markers:
///
///     Sql where = Sql("ccodigocaj = :caja", {{"caja", code}}) && equal({{"cestadodoc", "N"}});
///     db.query("select * from fadocument where " + where);
class Sql {
public:
    Sql() = default;
    Sql(const char* text) : Sql(QString::fromUtf8(text)) {}
    Sql(const QString& text, const Bindings& bindings = {});
    /// A lone bound value.
    static Sql of(const Value& value);
    /// A text whose markers are in place already, each "?" with its value in order: a statement built before.
    static Sql withMarkers(QString text, std::vector<Value> values);

    /// With a "?" for each value. Only this is ever logged or shown, so no value can leak.
    const QString& text() const { return text_; }
    const std::vector<Value>& values() const { return values_; }
    bool isEmpty() const { return text_.isEmpty(); }

    Sql& operator+=(const Sql& other);
    /// Appends a lone bound value, as of() makes it, without a piece of its own.
    Sql& appendValue(const Value& value);
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }
    /// Conditions joined by "and" and "or"; an empty one is left out.
    friend Sql operator&&(const Sql& a, const Sql& b);
    friend Sql operator||(const Sql& a, const Sql& b);

private:
    void bind(const std::vector<Value>& values);

    QString text_;
    std::vector<Value> values_;
};

/// " where " and the condition, or nothing for an empty one.
Sql where(const Sql& condition);
/// The condition that each column has its value.
Sql equal(const Values& columns);
Sql joined(const std::vector<Sql>& pieces, const char* separator);

} // namespace nivar
