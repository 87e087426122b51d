#include "db/dialect.h"

#include "db/db_error.h"
#include "db/odbc.h"

#include <array>

namespace nivar::dialect {
namespace {

QString literally(QString text) {
    return text.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
}

} // namespace

QString marker(const Value& value) {
    // Everything travels as text. Without the cast the server would guess a type from the context, and in
    // "2 * ?" it guesses an integer.
    switch (markerKind(value)) {
    case 'i':
        return QStringLiteral("cast(? as integer)");
    case 'I':
        return QStringLiteral("cast(? as bigint)");
    case 'n':
        return QStringLiteral("cast(? as numeric)");
    case 'd':
        return QStringLiteral("cast(? as date)");
    case 't':
        return QStringLiteral("cast(? as timestamp)");
    case 'b':
        return QStringLiteral("cast(? as boolean)");
    case 'y':
        return QStringLiteral("decode(?, 'hex')");
    default:
        return QStringLiteral("?");
    }
}

char markerKind(const Value& value) {
    switch (value.type()) {
    case Value::Type::Integer:
        return value.integer() == qint32(value.integer()) ? 'i' : 'I';
    case Value::Type::Number:
        return 'n';
    case Value::Type::Date:
        return 'd';
    case Value::Type::DateTime:
        return 't';
    case Value::Type::Logical:
        return 'b';
    case Value::Type::Bytes:
        return 'y';
    case Value::Type::Null:
        return '0';
    default:
        return 's';
    }
}

QString quoted(const QString& name) {
    return '"' + name.toLower().replace('"', "\"\"") + '"';
}

Sql locked(const Sql& select) {
    return select + " for no key update";
}

Sql lockedAgainstWriters(const QStringList& tables) {
    return "lock table " + tables.join(", ") + " in exclusive mode";
}

Sql firstRows(const Sql& select, int count) {
    return select + QString(" fetch first %1 rows only").arg(count);
}

Sql returning(const Sql& statement, const QString& columns) {
    return statement + " returning " + columns;
}

Sql unlessPresent(const Sql& insert) {
    return insert + " on conflict do nothing";
}

Sql withDeleted(const Sql& deletion, const QString& name, const Sql& statement) {
    return Sql("with " + name + " as (") + returning(deletion, "*") + ") " + statement;
}

Sql call(const QString& routine, const std::vector<Value>& arguments) {
    if (arguments.empty())
        return "select * from " + routine + "()";
    return {"select * from " + routine + "(:arguments)", {{"arguments", arguments}}};
}

Sql callNamed(const QString& routine, const std::vector<std::pair<QString, Value>>& arguments) {
    Sql text("select * from " + routine + "(");
    bool first = true;
    for (const auto& [name, value] : arguments) {
        const QString parameter = name.toLower();
        text += Sql((first ? "" : ", ") + parameter + " => :" + parameter, {{parameter, value}});
        first = false;
    }
    return text + ")";
}

Sql like(const QString& expression, const QString& pattern) {
    // The columns' case-blind collation cannot match patterns. The database's own can, and folds "Ñ" too.
    return {"(" + expression + ") collate \"default\" ilike :pattern", {{"pattern", pattern}}};
}

Sql contains(const QString& expression, const QString& text) {
    return like(expression, '%' + literally(text) + '%');
}

Sql startsWith(const QString& expression, const QString& text) {
    return like(expression, literally(text) + '%');
}

const std::vector<std::pair<QString, QString>>& transactionPlanning() {
    // A posting's statements are keyed by codes and numbers, so that the plan made when each is first prepared serves
    // every later run; the server would otherwise plan anew, on every run, each statement whose list it cannot size
    // (the products of a sale), which cost a sale about as much as all its statements' binds.
    // The costs are those of a company whose pages stay in memory and whose texts all compare in the case-blind
    // collation. The server counts a page read at random as four read in order, and a row scanned or hashed as almost
    // nothing, where hashing a code in that collation takes some 2 microseconds: on a table of a few hundred rows it
    // would hash every row to find the five of a sale, and their index finds them in a tenth of the time (on the
    // sample company, 0.92 ms against 0.08 for the update of a sale's stock rows, 0.55 against 0.05 for their read).
    static const std::vector<std::pair<QString, QString>> settings{
        {"plan_cache_mode", "force_generic_plan"}, {"random_page_cost", "1.1"}, {"cpu_tuple_cost", "0.05"}};
    return settings;
}

const std::vector<std::pair<QString, QString>>& workersPlanning() {
    // The server counts each row that a worker hands over as a tenth of a row read, and takes it that each worker
    // sums some of the lines of every document, so that the workers of a month's history summed by document hand
    // over three or four rows per document. They hand over one, as each document's lines lie together in their
    // index: at a hundredth, the server sums a million lines on its workers (on the aged company, the tax report's
    // statement in 0.9 s in place of 1.35; its rows come in the same order, merged by document).
    static const std::vector<std::pair<QString, QString>> settings{{"parallel_tuple_cost", "0.01"}};
    return settings;
}

std::optional<NumberedMarkers> numberedMarkers(const QString& statement) {
    const QStringView text(statement);
    qsizetype at = 0;
    while (at < text.size() && (text[at].isSpace() || text[at] == u'('))
        ++at;
    qsizetype wordEnd = at;
    while (wordEnd < text.size() && text[wordEnd].isLetter())
        ++wordEnd;
    static const std::array<QStringView, 6> plannable{u"select", u"insert", u"update", u"delete", u"with", u"values"};
    const QStringView word = text.sliced(at, wordEnd - at);
    if (std::none_of(plannable.begin(), plannable.end(),
                     [word](QStringView kind) { return word.compare(kind, Qt::CaseInsensitive) == 0; }))
        return std::nullopt;
    NumberedMarkers numbered;
    numbered.text.reserve(statement.size() + 16);
    const auto isWordCharacter = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype copied = 0;
    const auto skipTo = [&](qsizetype end) { at = std::min(end, text.size()); };
    at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        if (c == u'\'' || c == u'"') {
            // A quoted text or name ends at its quote that is not doubled; after an E a backslash escapes.
            const bool escapes = c == u'\'' && at > 0 && (text[at - 1] == u'E' || text[at - 1] == u'e') &&
                                 (at < 2 || !isWordCharacter(text[at - 2]));
            qsizetype end = at + 1;
            while (end < text.size()) {
                if (escapes && text[end] == u'\\') {
                    end += 2;
                } else if (text[end] == c) {
                    if (end + 1 < text.size() && text[end + 1] == c)
                        end += 2;
                    else
                        break;
                } else {
                    ++end;
                }
            }
            if (end >= text.size())
                return std::nullopt;
            skipTo(end + 1);
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = text.indexOf(u'\n', at);
            skipTo(end < 0 ? text.size() : end);
        } else if (c == u'/' && next == u'*') {
            int depth = 1;
            qsizetype end = at + 2;
            for (; end < text.size() && depth > 0; ++end) {
                if (text[end] == u'/' && end + 1 < text.size() && text[end + 1] == u'*')
                    ++depth, ++end;
                else if (text[end] == u'*' && end + 1 < text.size() && text[end + 1] == u'/')
                    --depth, ++end;
            }
            if (depth > 0)
                return std::nullopt;
            skipTo(end);
        } else if (c == u'$' && (at == 0 || !isWordCharacter(text[at - 1])) && !next.isDigit()) {
            // A dollar-quoted body, $tag$ ... $tag$; a $ in a name or a numbered parameter is neither.
            qsizetype tagEnd = at + 1;
            while (tagEnd < text.size() && isWordCharacter(text[tagEnd]))
                ++tagEnd;
            if (tagEnd >= text.size() || text[tagEnd] != u'$') {
                ++at;
                continue;
            }
            const QStringView tag = text.sliced(at, tagEnd - at + 1);
            const qsizetype end = text.indexOf(tag, tagEnd + 1);
            if (end < 0)
                return std::nullopt;
            skipTo(end + tag.size());
        } else if (c == u'$' && next.isDigit() && (at == 0 || !isWordCharacter(text[at - 1]))) {
            // Numbered parameters of its own would clash with the markers'.
            return std::nullopt;
        } else if (c == u'?') {
            numbered.text += text.sliced(copied, at - copied);
            numbered.text += u'$' + QString::number(++numbered.count);
            copied = ++at;
        } else {
            ++at;
        }
    }
    numbered.text += text.sliced(copied);
    return numbered;
}

Sql isOneOf(const QString& expression, const QStringList& texts) {
    // The unit separator cannot stand in a code; an empty list splits into no element, which matches nothing. Read as
    // the rows of a list, so that a long one is looked up in the expression's index: tested against each row of the
    // table instead, every row pays a comparison in the case-blind collation.
    const QChar separator(0x1f);
    return {"(" + expression + ") in (select unnest(string_to_array(cast(:texts as varchar), chr(31))))",
            {{"texts", texts.isEmpty() ? QString("") : texts.join(separator)}}};
}

Sql listedRows(const QString& table, const std::vector<Values>& rows, const QString& name) {
    // A JSON array of objects, which the server types by the table's row.
    QString text;
    text.reserve(qsizetype(rows.size()) * 64);
    const auto quote = [&text](const QString& value) {
        text += '"';
        for (const QChar c : value) {
            if (c == '"' || c == '\\')
                text += '\\';
            if (c.unicode() < 0x20)
                text += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            else
                text += c;
        }
        text += '"';
    };
    text += '[';
    for (const Values& row : rows) {
        if (text.size() > 1)
            text += ',';
        text += '{';
        bool first = true;
        for (const auto& [column, value] : row) {
            if (!std::exchange(first, false))
                text += ',';
            quote(column.toLower());
            text += ':';
            if (value.isNull())
                text += QStringLiteral("null");
            else
                quote(odbc::parameterText(value));
        }
        text += '}';
    }
    text += ']';
    return {"json_populate_recordset(cast(null as " + table + "), cast(:rows as json)) as " + name, {{"rows", text}}};
}

QString joined(const QStringList& texts) {
    return texts.join(" || ");
}

Sql beyond(const QStringList& columns, const std::vector<Value>& values, bool backwards) {
    Sql condition("(" + columns.join(", ") + (backwards ? ") < (" : ") > ("));
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            condition += ", ";
        condition.appendValue(values[i]);
    }
    return condition += ")";
}

bool isDuplicateKey(const DbError& error) {
    return error.state == "23505";
}

bool duplicatesPrimaryKey(const DbError& error, const QString& table) {
    return isDuplicateKey(error) && error.description.contains(table.section('.', -1) + "_pkey\"");
}

QString nullsLowest(const QString& expression, bool descending) {
    return expression + (descending ? " desc nulls last" : " nulls first");
}

QString bytewise(const QString& expression) {
    return expression + " collate \"C\"";
}

QString caseBlind(const QString& expression) {
    return expression + " collate es";
}

QString firstOfEach(const QString& keys) {
    return "distinct on (" + keys + ")";
}

QString textList(const QString& text, QChar separator) {
    const QString quoted = separator.unicode() < 32 ? QString("chr(%1)").arg(separator.unicode())
                                                    : "'" + QString(separator).replace("'", "''") + "'";
    return "string_to_array(" + text + ", " + quoted + ")";
}

QString eachOf(const QString& list) {
    return "unnest(" + list + ")";
}

QString sideBySide(const QStringList& lists, const QString& name, const QStringList& columns) {
    return "unnest(" + lists.join(", ") + ") with ordinality as " + name + "(" + columns.join(", ") + ")";
}

QString nextIdentity(const QString& table, const QString& column) {
    return "nextval(pg_get_serial_sequence(" + table + ", " + column + "))";
}

QString takeSessionLock(int lockClass, const QString& key, bool shared) {
    return QString(shared ? "pg_try_advisory_lock_shared(%1, %2)" : "pg_try_advisory_lock(%1, %2)")
        .arg(lockClass)
        .arg(key);
}

QString freeSessionLock(int lockClass, const QString& key, bool shared) {
    return QString(shared ? "pg_advisory_unlock_shared(%1, %2)" : "pg_advisory_unlock(%1, %2)").arg(lockClass).arg(key);
}

QString sessionLockHeld(int lockClass, const QString& key, LockHolder holder) {
    const char* sessions = holder == LockHolder::ThisSession     ? " and l.pid = pg_backend_pid()"
                           : holder == LockHolder::OtherSessions ? " and l.pid <> pg_backend_pid()"
                                                                 : "";
    return QString("exists (select 1 from pg_locks l where l.locktype = 'advisory' and l.granted and l.objsubid = 2 "
                   "and l.database = (select d.oid from pg_database d where d.datname = current_database()) "
                   "and l.classid = %1 and l.objid = cast(%2 as oid)%3)")
        .arg(lockClass)
        .arg(key, sessions);
}

QString lockKeyOf(const QString& text) {
    return "hashtext(" + bytewise("upper(" + text + ")") + ") & 2147483647";
}

QString now() {
    return "cast(date_trunc('second', clock_timestamp()) as timestamp)";
}

QString dayOf(const QString& expression) {
    return "cast(" + expression + " as date)";
}

QString plusDays(const QString& expression, const QString& days) {
    return "(" + expression + " + (" + days + ") * interval '1 day')";
}

QString daysBetween(const QString& from, const QString& to) {
    return "(" + dayOf(to) + " - " + dayOf(from) + ")";
}

QString startOfDay(const QString& expression) {
    return "date_trunc('day', " + expression + ")";
}

QString monthsAgo(int months) {
    return QString("date_trunc('month', current_date) - interval '%1 months'").arg(months);
}

QString dayMonthYear(const QString& expression) {
    return "to_char(" + expression + ", 'DD/MM/YYYY')";
}

QString hourOfDay(const QString& expression) {
    return "lpad(to_char(" + expression + ", 'FMHH12:MI'), 5) || ' ' || to_char(" + expression + ", 'AM')";
}

Sql typesOf(const Sql& select, int columns) {
    QStringList names;
    QStringList types;
    for (int column = 0; column < columns; ++column) {
        names += QString("c%1").arg(column);
        types += "(select cast(typcategory as varchar) from pg_type where oid = pg_typeof(" + names.back() + "))";
    }
    return Sql("select " + types.join(", ") + " from (select 1) as one left join (") + select + ") as source (" +
           names.join(", ") + ") on false";
}

QString serverName() {
    return "coalesce(nullif(current_setting('cluster_name'), ''), host(inet_server_addr()), 'localhost')";
}

QString databaseName() {
    return "cast(current_database() as varchar)";
}

Sql columnsOf(const QString& schema, const QString& table) {
    return {R"(select cast(a.attname as varchar) as name, cast(t.typcategory as varchar) as type,
                      case when a.atttypmod < 4 then 0 when t.typname = 'numeric' then (a.atttypmod - 4) >> 16
                           else a.atttypmod - 4 end as length,
                      case when a.atttypmod >= 4 and t.typname = 'numeric' then (a.atttypmod - 4) & 65535
                           else 0 end as decimals
               from pg_attribute a join pg_type t on t.oid = a.atttypid
               where a.attrelid = to_regclass(:name) and a.attnum > 0 and not a.attisdropped order by a.attnum)",
            {{"name", schema.isEmpty() ? quoted(table) : quoted(schema) + '.' + quoted(table)}}};
}

Sql columnTypesOf(const QString& table) {
    return {R"(select cast(a.attname as varchar) as name, cast(t.typname as varchar) as type
               from pg_attribute a join pg_type t on t.oid = a.atttypid
               where a.attrelid = to_regclass(:name) and a.attnum > 0 and not a.attisdropped)",
            {{"name", table}}};
}

Sql everyColumnType() {
    return R"(select cast(c.relname as varchar) as name,
                     cast(string_agg(a.attname || chr(31) || t.typname, chr(30)) as varchar) as columns
              from pg_class c join pg_attribute a on a.attrelid = c.oid join pg_type t on t.oid = a.atttypid
              where c.relnamespace = to_regnamespace(current_schema()) and c.relkind in ('r', 'p') and a.attnum > 0
                    and not a.attisdropped
              group by c.relname)";
}

char listKind(const std::vector<const Value*>& values) {
    char kind = '0';
    for (const Value* value : values) {
        const char own = markerKind(*value);
        if (own == '0' || own == kind)
            continue;
        if (own == 'y')
            return 'x';
        if (kind == '0')
            kind = own;
        else if ((kind == 'i' && own == 'I') || (kind == 'I' && own == 'i'))
            kind = 'I';
        else
            return 'x';
    }
    return kind;
}

QString listType(char kind) {
    switch (kind) {
    case 'i':
        return "integer";
    case 'I':
        return "bigint";
    case 'n':
        return "numeric";
    case 'd':
        return "date";
    case 't':
        return "timestamp";
    case 'b':
        return "boolean";
    default:
        return {};
    }
}

QString unnested(const QStringList& types) {
    QString text = "unnest(";
    for (qsizetype column = 0; column < types.size(); ++column) {
        if (column > 0)
            text += ", ";
        text += "cast(? as " + types[column] + "[])";
    }
    return text + ")";
}

namespace {

/// What a list makes of a character of an unquoted item: 0 nothing, 1 an end or a mark that the item must be quoted
/// for, 2 a quote or a backslash, which must be escaped as well. Characters outside ASCII are quoted too.
constexpr std::array<unsigned char, 128> listMarks = [] {
    std::array<unsigned char, 128> marks{};
    for (std::size_t c = 0; c <= ' '; ++c)
        marks[c] = 1;
    marks[0x7f] = marks['{'] = marks['}'] = marks[','] = 1;
    marks['"'] = marks['\\'] = 2;
    return marks;
}();

/// Appends a text as an item of a list, as a parameter's text (`odbc::appendParameterText`: without its trailing blanks
/// and zero bytes, any other zero byte a blank), in one look at its characters: most items are codes, which go as
/// they stand.
void appendListText(std::u16string& text, const QString& stored) {
    const auto* item = reinterpret_cast<const char16_t*>(stored.constData());
    std::size_t length = std::size_t(stored.size());
    while (length > 0 && (item[length - 1] == u' ' || item[length - 1] == u'\0'))
        --length;
    unsigned marks = length == 0 ? 1 : 0;
    for (std::size_t place = 0; place < length; ++place)
        marks |= item[place] < 0x80 ? listMarks[item[place]] : 1;
    if (marks == 0 && length == 4) {
        const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        if (upper(item[0]) == u'N' && upper(item[1]) == u'U' && upper(item[2]) == u'L' && upper(item[3]) == u'L')
            marks = 1;
    }
    if (marks == 0) {
        text.append(item, length);
        return;
    }
    text += u'"';
    for (std::size_t place = 0; place < length; ++place) {
        const char16_t c = item[place] == u'\0' ? u' ' : item[place];
        if ((marks & 2) != 0 && (c == u'"' || c == u'\\'))
            text += u'\\';
        text += c;
    }
    text += u'"';
}

/// Appends a value as an item of a list: unquoted where the list takes it as it stands, as it takes numbers, dates
/// and most codes, which spares the driver the quotes; otherwise quoted, with its quotes and backslashes escaped,
/// since nothing else is special inside the quotes.
void appendListItem(std::u16string& text, const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
        text += u"NULL";
        return;
    case Value::Type::Integer:
    case Value::Type::Number:
    case Value::Type::Date:
    case Value::Type::Logical:
        // Digits, signs, points and letters.
        odbc::appendParameterText(text, value);
        return;
    case Value::Type::DateTime:
        // A date and a time apart by a blank.
        text += u'"';
        odbc::appendParameterText(text, value);
        text += u'"';
        return;
    case Value::Type::Text:
        appendListText(text, *value.storedText());
        return;
    default:
        // Bytes, in hexadecimal digits.
        appendListText(text, odbc::parameterText(value));
        return;
    }
}

} // namespace

QString listOf(const std::vector<const Value*>& values) {
    std::u16string text;
    text.reserve(2 + 16 * values.size());
    text += u'{';
    for (std::size_t place = 0; place < values.size(); ++place) {
        if (place > 0)
            text += u',';
        appendListItem(text, *values[place]);
    }
    text += u'}';
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

Sql namedObjects() {
    return R"(select case when relkind = 'v' then 'view' else 'table' end as kind, cast(relname as text) as name,
                     '' as parameters
              from pg_class where relkind in ('r', 'p', 'v') and relnamespace = to_regnamespace(current_schema())
              union all
              select 'routine', proname, coalesce(array_to_string(proargnames, ','), '')
              from pg_proc where pronamespace = to_regnamespace(current_schema())
              union all
              select 'schema', nspname, '' from pg_namespace where nspname !~ '^(pg_|information_schema)')";
}

} // namespace nivar::dialect
