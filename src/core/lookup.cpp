/*
 * Turns the description of a lookup into SQL and runs it. The constructor settles the first search
 * and learns the type of each column; those types then decide how condition compares and how order
 * sorts in each run. The olderSuite flag changes the list of operators, the use of preferences,
 * the meaning of a blank symbol and the way a failure is told.
 */
#include "core/lookup.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "db/dialect.h"

#include <QRegularExpression>

namespace nivar {
namespace {

/// Installations that break ties in the second column by the first.
NIVAR_QUIRK(sortsByTwoColumns, "E045");
/// Installations where searching from a text on includes that text.
NIVAR_QUIRK(includesStartingText, "0379");

// An alias may not stand in a where clause, so "a.nombre as cliente" is compared as "a.nombre".
QString withoutAlias(QString expression) {
    static const QRegularExpression alias(R"(\s+as\s+\w+\s*$)", QRegularExpression::CaseInsensitiveOption);
    return expression.remove(alias);
}

} // namespace

LookupQuery::LookupQuery(Session& session, Lookup lookup) : session_(session), lookup_(std::move(lookup)) {
    // Turns a position counted from 1 into an index and keeps it in range: the default 2 on a
    // lookup with one column gives 0. At least one column is required, as std::clamp needs an
    // upper bound not below the lower.
    first_.column = std::clamp(lookup_.initialOrder, 1, int(lookup_.columns.size())) - 1;
    // The older suite skips the preferences and keeps the defaults of Search, 10 rows and a blank
    // symbol.
    if (!lookup_.olderSuite) {
        const Row user = session.db.orSay({"{error}", Icon::Stop, "Mensaje de error"})
                             .row("select nnumregcon, ccriterbus from geadminusu where ccodigousu = :user",
                                  {{"user", session.vpbc_codusuario}})
                             .value_or(Row());
        if (const qint64 rows = user.optional("nnumregcon").integer(); rows > 0)
            first_.rows = int(rows);
        // The preference counts from 1 in the standard list: 4 picks index 3, ">". A value outside
        // the list leaves the symbol blank.
        if (const qint64 preferred = user.optional("ccriterbus").integer();
            preferred >= 1 && preferred <= std::ssize(operators()))
            first_.symbol = operators()[preferred - 1].symbol;
    }
    // Types are asked for with the same select list as the real query, so each letter matches its
    // column by position. Letters other than N and D count as text.
    const Row letters = read(dialect::typesOf(select({}, false), int(lookup_.columns.size()))).front();
    for (qsizetype column = 0; column < letters.columns().size(); ++column) {
        const QString letter = letters.at(column).text();
        types_.push_back(letter == "N" ? Value::Type::Number : letter == "D" ? Value::Type::Date : Value::Type::Text);
    }
}

const std::vector<SearchOperator>& LookupQuery::operators() const {
    static const std::vector<SearchOperator> standard{
        {"contiene", "$"},           {"ninguno", ""},      {"igual a", "="},
        {"mayor que", ">"},          {"menor que", "<"},   {"mayor o igual que", ">="},
        {"menor o igual que", "<="}, {"diferente a", "<>"}};
    static const std::vector<SearchOperator> containsLast = [] {
        auto list = standard;
        // Moves "contiene" from first to last, so "ninguno" leads the older suite's list and the
        // other operators each move up one place.
        std::ranges::rotate(list, list.begin() + 1);
        return list;
    }();
    return lookup_.olderSuite ? containsLast : standard;
}

Table LookupQuery::run(const Search& search) const {
    // Duplicates are removed only when something is sought outside the older suite; a plain
    // listing keeps them.
    const bool distinct = !search.sought.isNull() && !lookup_.olderSuite;
    const Sql statement = dialect::firstRows(select(condition(search), distinct) + order(search), search.rows);
    if (!lookup_.olderSuite)
        session_.user.copyToClipboard(statement.text());
    return read(statement);
}

Sql LookupQuery::select(const Sql& condition, bool distinct) const {
    QStringList expressions;
    for (const LookupColumn& column : lookup_.columns)
        expressions += column.expression;
    return Sql((distinct ? "select distinct " : "select ") + expressions.join(", ") + " from ") + lookup_.source +
           where(condition && lookup_.filter) +
           (lookup_.groupBy.isEmpty() ? QString() : " group by " + lookup_.groupBy);
}

Sql LookupQuery::condition(const Search& search) const {
    // Without a sought value only the lookup's fixed filter remains.
    if (search.sought.isNull())
        return {};
    const QString expression = withoutAlias(lookup_.columns.at(search.column).expression);
    // Numbers and dates cannot contain a text, so "$" and a blank symbol both mean "from this
    // value on": 100 lists 100 and above.
    if (typeOf(search.column) != Value::Type::Text)
        return comparison(expression, search.symbol.isEmpty() || search.symbol == "$" ? ">=" : search.symbol,
                          search.sought);

    const QString text = withoutQuotes(search.sought.text());
    if (search.symbol == "$")
        return dialect::like(expression, '%' + text + '%');
    // With a blank symbol a text search starts strictly after the typed text. The older suite, or
    // the quirk with a text that is not empty, includes the text itself.
    const bool inclusive = lookup_.olderSuite || (session_.fnc_eselcliente(includesStartingText) && !text.isEmpty());
    return comparison(expression, !search.symbol.isEmpty() ? search.symbol : inclusive ? ">=" : ">", text);
}

// Sorts by position in the select list, so aliases and "select distinct" cause no trouble: column
// 1 descending, when a text, gives "2 desc".
QString LookupQuery::order(const Search& search) const {
    const auto item = [&](int column) {
        const QString position = QString::number(column + 1);
        // Texts are not NULL, and a plain order can use their index.
        return typeOf(column) == Value::Type::Text ? position + (search.descending ? " desc" : "")
                                                   : dialect::nullsLowest(position, search.descending);
    };
    // The tie-break applies only when the second column is sorted, and follows the same direction.
    const bool both = search.column == 1 && !lookup_.olderSuite && session_.fnc_eselcliente(sortsByTwoColumns);
    return " order by " + item(search.column) + (both ? ", " + item(0) : QString());
}

Table LookupQuery::read(const Sql& statement) const {
    const QString title = "Error ejecutando consulta";
    if (!lookup_.olderSuite)
        return session_.db.orSay({"{error}", Icon::Warning, title}).query(statement);
    // The older suite's failure is caught here so that the failed statement reaches the clipboard
    // before the refusal is thrown.
    Table rows;
    if (const auto error = session_.db.attempt([&] { rows = session_.db.query(statement); })) {
        session_.user.copyToClipboard(error->statement);
        throw Refusal(toldFailure(session_, *error), Icon::Warning, title);
    }
    return rows;
}

// Apart from "like", the symbol goes into the SQL as it is, so "$" and a blank one must be
// replaced first, as LookupQuery::condition does.
Sql comparison(const QString& column, const QString& symbol, const Value& value) {
    if (symbol == "like" && value.type() == Value::Type::Text)
        return dialect::contains(column, value.text());
    return Sql(column + ' ' + (symbol == "like" ? ">=" : symbol) + ' ') + Sql::of(value);
}

} // namespace nivar
