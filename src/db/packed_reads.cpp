#include "db/connection.h"
#include "db/connection_state.h"
#include "db/packed_rows.h"

// The columns' types that a connection learns from the server, and the reads of rows packed as one record's text.

namespace nivar {

void Connection::learnColumnTypes() {
    std::unordered_map<QString, QHash<QString, QString>, connection_state::TextHash> learnt;
    for (const Row& row : query(dialect::everyColumnType())) {
        QHash<QString, QString>& types = learnt[row.text("name").toLower()];
        for (const QString& column : row.text("columns").split(QChar(0x1e), Qt::SkipEmptyParts))
            types.insert(column.section(QChar(0x1f), 0, 0).toLower(), column.section(QChar(0x1f), 1));
    }
    state_->columnTypes = std::move(learnt);
    state_->learntColumnTypes = true;
    state_->packedShapes.clear();
    state_->askedShapes.clear();
}

std::shared_ptr<const Connection::PackedShape> Connection::packedShape(const QString& table,
                                                                       const QStringList& columns) {
    std::vector<State::AskedShape>& asked = state_->askedShapes;
    for (const State::AskedShape& shape : asked) {
        if (shape.columns.isSharedWith(columns) && shape.table == table)
            return shape.shape;
    }
    const std::shared_ptr<const PackedShape> shape = shapeOf(table, columns);
    constexpr std::size_t keptAsked = 16;
    if (asked.size() >= keptAsked)
        asked.erase(asked.begin());
    asked.push_back({columns, table, shape});
    return shape;
}

std::shared_ptr<const Connection::PackedShape> Connection::shapeOf(const QString& table, const QStringList& columns) {
    QString key = table;
    for (const QString& column : columns)
        key += QChar(0x1f) + column;
    if (const auto known = state_->packedShapes.find(key); known != state_->packedShapes.end())
        return known->second;
    const QHash<QString, QString>& types = columnTypes(table);
    auto shape = std::make_shared<PackedShape>();
    for (const QString& column : columns) {
        const std::optional<Value::Type> kind = packed::kindOf(types.value(column.toLower()));
        if (!kind) {
            shape.reset();
            break;
        }
        shape->kinds.push_back(*kind);
    }
    if (columns.isEmpty())
        shape.reset();
    if (shape) {
        shape->columns = std::make_shared<const Columns>(columns);
        shape->selectList = packed::selectList(columns);
    }
    return state_->packedShapes[key] = shape;
}

void Connection::unpack(const Located<Sql>& statement, const std::optional<Message>& explanation,
                        const std::function<void(const Row&)>& each) {
    const Table records = execute(statement, explanation).rows;
    try {
        for (const Row& record : records)
            each(record);
    } catch (const DbError& unreadable) {
        DbError error = state_->fail(unreadable, statement.text(), statement.origin);
        error.explanation = explanation;
        throw error;
    }
}

Table Connection::queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                              const PackedShape& shape) {
    Table rows(shape.columns);
    unpack(statement, explanation,
           [&](const Row& record) { rows.add(packed::unpacked(record.at(0).text(), shape.kinds)); });
    return rows;
}

std::vector<Table> Connection::queryPackedParts(const Located<Sql>& statement,
                                                const std::optional<Message>& explanation,
                                                const std::vector<const PackedShape*>& shapes) {
    std::vector<Table> tables;
    for (const PackedShape* shape : shapes)
        tables.emplace_back(shape->columns);
    unpack(statement, explanation, [&](const Row& record) {
        const auto part = std::size_t(record.at(0).integer());
        tables.at(part).add(packed::unpacked(record.at(1).text(), shapes.at(part)->kinds));
    });
    return tables;
}

const QHash<QString, QString>& Connection::columnTypes(const QString& table) {
    auto known = state_->columnTypes.find(table);
    // A table that the statement names as the schema does, without its schema.
    if (known == state_->columnTypes.end() && !table.contains(u'.') && !table.contains(u'"'))
        known = state_->columnTypes.find(table.toLower());
    if (known != state_->columnTypes.end())
        return known->second;
    QHash<QString, QString> types;
    for (const Row& row : query(dialect::columnTypesOf(table)))
        types.insert(row.text("name").toLower(), row.text("type"));
    return state_->columnTypes[table] = std::move(types);
}

} // namespace nivar
