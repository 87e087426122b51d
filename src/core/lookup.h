#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

struct LookupColumn {
    /// A column or an expression, optionally followed by "as name".
    QString expression;
    /// Empty for a column that is handed back but not shown. Such columns come last.
    QString heading;
    int width = 120;
    /// Mask of the search box, or picture of a number.
    QString mask;
};

/// What a lookup offers to pick from.
struct Lookup {
    QString title;
    /// What follows "from": a table, a view or a join.
    Sql source;
    std::vector<LookupColumn> columns;
    /// A fixed condition.
    Sql filter;
    QString groupBy;
    /// The column to sort and search by at first, counted from 1.
    int initialOrder = 2;
    /// The source is in the older suite: this is the twin `busquedas50`.
    bool olderSuite = false;
};

/// A comparison that the user can choose: "$" contains, "" from the value on, or an SQL operator.
struct SearchOperator {
    QString caption;
    QString symbol;
};

struct Search {
    /// Counted from 0.
    int column = 0;
    bool descending = false;
    QString symbol;
    /// NULL lists every row.
    Value sought;
    int rows = 10;
};

/// The queries behind the lookup dialog.
class LookupQuery {
public:
    /// Reads the user's preferences and the types of the columns.
    LookupQuery(Session& session, Lookup lookup);

    const Lookup& lookup() const { return lookup_; }
    const std::vector<SearchOperator>& operators() const;
    const Search& firstSearch() const { return first_; }
    /// Text, Number or Date.
    Value::Type typeOf(int column) const { return types_.at(column); }
    Table run(const Search& search) const;

private:
    Sql select(const Sql& condition, bool distinct) const;
    Sql condition(const Search& search) const;
    QString order(const Search& search) const;
    Table read(const Sql& statement) const;

    Session& session_;
    Lookup lookup_;
    Search first_;
    std::vector<Value::Type> types_;
};

/// The condition that a column compares so with the value. "like" finds a text anywhere, and means "at least" for
/// numbers and dates.
Sql comparison(const QString& column, const QString& symbol, const Value& value);

} // namespace nivar
