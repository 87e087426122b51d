#pragma once

#include <array>

#include "db/connection.h"

#include <memory>

namespace nivar {

struct ColumnInfo {
    QString name;
    /// Text, Number, DateTime, Logical or Bytes.
    Value::Type type = Value::Type::Text;
    /// Characters of a text or digits of a number; 0 when unlimited or unknown.
    int length = 0;
    int decimals = 0;
};

/// What the database holds. Each answer is read once and ignores case. A table may be written "schema.table".
class Catalogue {
public:
    explicit Catalogue(Connection& db) : db_(db) {}

    /// Whether the table or view has the column.
    bool fnc_existecampotabla(const QString& table, const QString& column);
    /// Whether the table has the optional column and the suite marks it as in use (`geopccampo`).
    bool fnc_activocampotabla(const QString& table, const QString& column);
    /// Whether it has all the columns.
    bool fnc_existecampostabla(const QString& table, const QStringList& columns);
    /// Whether all the tables exist.
    bool fnc_existentablas(const QStringList& tables);
    /// Whether the stored procedure exists.
    bool fnc_existeusp(const QString& name);
    /// Whether all the stored procedures exist.
    bool fnc_existenusps(const QStringList& names);
    /// Whether the stored function exists.
    bool fnc_existefnc(const QString& name) { return fnc_existeusp(name); }
    /// Whether the stored procedure has a parameter of that name, written with or without "@".
    bool fnc_existenparametrosusp(const QString& routine, const QString& parameter);
    bool hasTable(const QString& table) { return !known(table).empty(); }
    bool hasView(const QString& name);
    bool hasSchema(const QString& name);

    /// Empty when there is no such table.
    std::vector<ColumnInfo> columns(const QString& table);
    std::optional<ColumnInfo> column(const QString& table, const QString& column);
    /// The values whose columns the table has.
    Values existing(const QString& table, Values values);
    /// The columns that the table has, of those, joined for a select list, each after "alias." where an alias is
    /// given; "*" when it has none of them, so that what reads them fails as it would have on the whole row.
    QString selectList(const QString& table, const QStringList& columns, const QString& alias = {});
    /// The values with each text cut to the width of its column.
    Values fitted(const QString& table, Values values);

    /// A table of another database whose name comes from data, checked and quoted. An unknown one is a DbError.
    QString tableIn(const QString& database, const QString& table);
    /// A column whose name comes from data, checked and quoted. An unknown one is a DbError.
    QString columnOf(const QString& table, const QString& column);

    /// What a caller makes of the catalogue's answers alone, such as a posting's lists of the columns present and
    /// the shapes of the rows it reads: made the first time it is asked for by that name, and again after `forget`.
    /// The name tells apart everything else that the making depends on. What was made stays the holder's through a
    /// `forget` meanwhile.
    template <typename T, typename Make>
    std::shared_ptr<const T> derived(const QString& name, Make&& make) {
        std::shared_ptr<const void>& kept = derived_[name];
        if (!kept)
            kept = std::make_shared<const T>(make());
        return std::static_pointer_cast<const T>(kept);
    }

    /// To be called after the schema has changed.
    void forget();

private:
    QString presentOf(const QString& table, const QStringList& columns, const QString& alias);
    enum class ObjectKind { Table, View, Routine, Schema };
    const Row* object(ObjectKind kind, const QString& name);
    /// A table's columns as first read, and where each stands by its name in lower case.
    struct KnownTable {
        std::vector<ColumnInfo> columns;
        QHash<QString, std::size_t> positions;
    };
    /// Without a copy: a posting asks of them many times.
    const KnownTable& knownTable(const QString& table);
    const std::vector<ColumnInfo>& known(const QString& table) { return knownTable(table).columns; }

    Connection& db_;
    QHash<QString, KnownTable> tables_;
    std::optional<QHash<QString, Row>> objects_;
    /// What each name was found to be, by the name as it was asked for, of each kind: a posting asks of the same
    /// routines for every line.
    std::array<QHash<QString, const Row*>, 4> askedObjects_;
    QHash<QString, bool> inUse_;
    QHash<QString, QString> selectLists_;
    /// The lists last asked for, each with a copy of the columns as given, which keeps their data from being reused.
    struct AskedList {
        QStringList columns;
        QString table;
        QString alias;
        QString list;
    };
    static constexpr std::size_t keptAskedLists = 16;
    std::vector<AskedList> askedLists_;
    std::size_t nextAskedList_ = 0;
    QHash<QString, std::shared_ptr<const void>> derived_;
};

} // namespace nivar
