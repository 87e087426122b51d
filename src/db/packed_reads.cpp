/*
 * Learns the types of tables' columns, derives from them the kinds by which a packed record is
 * read, and runs statements whose rows each arrive as one text. A shape is looked for among those
 * lately asked for, then by its key, and only then built from the column types, which may take a
 * query. Records that the driver hands to the reader are gathered in pieces and unpacked on
 * threads while more arrive; otherwise the result's rows are unpacked one at a time. A bounded
 * read that meets an unreadable record is run again without the bound.
 */
#include "db/connection.h"
#include "db/connection_state.h"
#include "db/packed_rows.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

// The columns' types that a connection learns from the server, and the reads of rows packed as one record's text.

namespace nivar {

void Connection::learnColumnTypes() {
    // Built aside and moved into the state at the end, so a query that fails leaves the earlier
    // types and shapes in place.
    std::unordered_map<QString, QHash<QString, QString>, connection_state::TextHash> learnt;
    for (const Row& row : query(dialect::everyColumnType())) {
        QHash<QString, QString>& types = learnt[row.text("name").toLower()];
        // One cell holds all of a table's columns: 0x1e stands between columns and 0x1f between a
        // name and its type. Names are kept in lower case because shapeOf looks them up so.
        for (const QString& column : row.text("columns").split(QChar(0x1e), Qt::SkipEmptyParts))
            types.insert(column.section(QChar(0x1f), 0, 0).toLower(), column.section(QChar(0x1f), 1));
    }
    state_->columnTypes = std::move(learnt);
    state_->learntColumnTypes = true;
    // Shapes were derived from the types just replaced, so both stores of them must go. A shape
    // that a caller still holds lives on through its shared pointer.
    state_->packedShapes.clear();
    state_->askedShapes.clear();
}

// A null answer means that these columns cannot be read packed, and it is remembered like any
// other.
std::shared_ptr<const Connection::PackedShape> Connection::packedShape(const QString& table,
                                                                       const QStringList& columns) {
    std::vector<State::AskedShape>& asked = state_->askedShapes;
    for (const State::AskedShape& shape : asked) {
        // Compares the lists' shared storage rather than their names, which is cheap. The entry
        // holds its own copy of the list, so that storage cannot be freed and taken by another
        // list meanwhile. An equal list with storage of its own merely goes on to shapeOf.
        if (shape.columns.isSharedWith(columns) && shape.table == table)
            return shape.shape;
    }
    const std::shared_ptr<const PackedShape> shape = shapeOf(table, columns);
    constexpr std::size_t keptAsked = 16;
    // With 16 entries kept, the oldest makes room for the new one.
    if (asked.size() >= keptAsked)
        asked.erase(asked.begin());
    asked.push_back({columns, table, shape});
    return shape;
}

std::shared_ptr<const Connection::PackedShape> Connection::shapeOf(const QString& table, const QStringList& columns) {
    // The separator keeps lists apart that would otherwise run together: "ab", "c" and "a", "bc"
    // give different keys.
    QString key = table;
    for (const QString& column : columns)
        key += QChar(0x1f) + column;
    if (const auto known = state_->packedShapes.find(key); known != state_->packedShapes.end())
        return known->second;
    const QHash<QString, QString>& types = columnTypes(table);
    auto shape = std::make_shared<PackedShape>();
    for (const QString& column : columns) {
        // One column without a kind is enough to give up the whole shape, since a record is read
        // by the kinds of all its columns.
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
    // The result lives until the whole call ends, so its rows can be passed on by reference.
    unpackEach(statement, explanation, execute(statement, explanation).rows, each);
}

void Connection::unpackEach(const Located<Sql>& statement, const std::optional<Message>& explanation,
                            const Table& records, const std::function<void(const Row&)>& each) {
    // Only a DbError gets the statement and explanation added. RecordCutShort is another type and
    // passes through to readPacked, which depends on it. Records before the failing one have
    // already been given to the callback.
    try {
        for (const Row& record : records)
            each(record);
    } catch (const DbError& unreadable) {
        DbError error = state_->fail(unreadable, statement.text(), statement.origin);
        error.explanation = explanation;
        throw error;
    }
}

namespace {

/// The tag of a record whose last field is one character, "(...,1)".
template <typename Text>
std::optional<char> packedTag(const Text& record) {
    const auto size = record.size();
    // In "(a,b,1)" the third character from the end is the comma and the tag is the one between it
    // and the parenthesis. "(a,12)" has no comma there and so no tag.
    if (size < 4 || record[size - 3] != ',' || record[size - 1] != ')')
        return std::nullopt;
    if constexpr (std::is_same_v<Text, QString>)
        return char(record[size - 2].unicode());
    else
        return record[size - 2];
}

/// Records as the driver hands them over, in pieces, each unpacked on its own: a report's hundreds of thousands of
/// records on a few threads, while the driver hands over the next ones.
class PackedPieces {
public:
    // The kinds are held by reference and read by the threads, so the vector must outlive this
    // object.
    PackedPieces(const std::vector<Value::Type>& kinds, bool tagged) : kinds_(kinds), tagged_(tagged) {}
    // Needed when execute throws before values() is reached: the threads wait on the condition,
    // and joining them without setting done_ first would never end.
    ~PackedPieces() { finish(); }

    void add(std::string_view record) {
        Piece& piece = current();
        if (const std::optional<char> tag = tagged_ ? packedTag(record) : std::nullopt) {
            tags_[static_cast<unsigned char>(*tag)] = true;
            // The tag and its comma are taken out and the parenthesis put back: "(a,b,1)" is kept
            // as "(a,b)".
            piece.bytes.append(record.substr(0, record.size() - 3));
            piece.bytes.push_back(')');
        } else {
            piece.bytes.append(record);
        }
        piece.ends.push_back(piece.bytes.size());
        // Once handed over, a full piece belongs to a thread; the next record finds it full and
        // starts another, so the two sides do not touch the same piece.
        if (piece.ends.size() == recordsOfAPiece)
            hand(pieces_.size() - 1);
    }

    /// Every record's values, in order; the first record that cannot be read fails them all.
    std::vector<std::vector<Value>> values() {
        // The last piece, and a few records alone, are unpacked here, while the threads end theirs.
        for (const auto& piece : pieces_)
            if (!piece->handed)
                unpack(*piece);
        // Joins the threads before their results are read. They empty the queue before they end,
        // so no piece is left without its values.
        finish();
        std::vector<std::vector<Value>> all;
        std::size_t count = 0;
        for (const auto& piece : pieces_)
            count += piece->values.size();
        all.reserve(count);
        for (const auto& piece : pieces_) {
            // Failures wait in their pieces and are looked at in the records' order, whichever
            // thread met one first.
            if (piece->failure)
                throw *piece->failure;
            std::ranges::move(piece->values, std::back_inserter(all));
        }
        return all;
    }

    /// The tags that began the records.
    std::set<char> tags() const {
        std::set<char> seen;
        for (std::size_t tag = 0; tag < tags_.size(); ++tag)
            if (tags_[tag])
                seen.insert(char(tag));
        return seen;
    }

private:
    // Fewer records than this start no thread. Of 20,000 records, two pieces go to the threads and
    // the remaining 3,616 are unpacked by the caller.
    static constexpr std::size_t recordsOfAPiece = 8192;

    struct Piece {
        std::string bytes;
        std::vector<std::size_t> ends;
        bool handed = false;
        std::vector<std::vector<Value>> values;
        std::optional<DbError> failure;
    };

    Piece& current() {
        if (pieces_.empty() || pieces_.back()->ends.size() == recordsOfAPiece)
            pieces_.push_back(std::make_unique<Piece>());
        return *pieces_.back();
    }

    /// Each record's texts are shared with the record before where they are the same.
    void unpack(Piece& piece) const {
        piece.values.reserve(piece.ends.size());
        try {
            std::size_t start = 0;
            for (const std::size_t end : piece.ends) {
                // A piece's first record has no predecessor to share with, which keeps the pieces
                // independent of each other.
                piece.values.push_back(packed::unpacked(std::string_view(piece.bytes).substr(start, end - start),
                                                        kinds_, piece.values.empty() ? nullptr : &piece.values.back()));
                start = end;
            }
        } catch (const DbError& unreadable) {
            // An exception that left a thread's function would end the process, so it is stored
            // for values() to throw.
            piece.failure = unreadable;
        }
    }

    void hand(std::size_t index) {
        if (threads_.empty()) {
            // Gives one to four threads: eight processors give four, and an unknown count,
            // reported as 0, gives one.
            const std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
            for (std::size_t thread = 0; thread < count; ++thread)
                threads_.emplace_back([this] { work(); });
        }
        pieces_[index]->handed = true;
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(pieces_[index].get());
        }
        ready_.notify_one();
    }

    void work() {
        for (;;) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return done_ || next_ < waiting_.size(); });
                // The wait ends with nothing left in the queue only when done_ is set, so this is
                // the thread's end.
                if (next_ == waiting_.size())
                    return;
                piece = waiting_[next_++];
            }
            unpack(*piece);
        }
    }

    // Runs twice when values() was called, there and in the destructor; the second time there are
    // no threads left to join.
    void finish() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ready_.notify_all();
        threads_.clear();
    }

    const std::vector<Value::Type>& kinds_;
    const bool tagged_;
    std::array<bool, 256> tags_{};
    // Held through pointers so that a piece stays at its address when the vector grows while a
    // thread works on it.
    std::vector<std::unique_ptr<Piece>> pieces_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Piece*> waiting_;
    std::size_t next_ = 0;
    bool done_ = false;
    std::vector<std::jthread> threads_;
};

} // namespace

Table Connection::queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                              const PackedShape& shape) {
    return readPacked(statement, explanation, shape, nullptr);
}

Table Connection::queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                              const PackedShape& shape, std::set<char>& tags) {
    return readPacked(statement, explanation, shape, &tags);
}

namespace {

/// A record of a bounded statement that came cut short, which is then read again of no stated length.
struct RecordCutShort {};

} // namespace

Table Connection::readPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                             const PackedShape& shape, std::set<char>* tags) {
    const QString wide = packed::unbounded(statement.text());
    // An unchanged text means that there was no bound to lift, so one read settles it.
    if (wide == statement.text())
        return readPackedOnce(statement, explanation, shape, tags, false);
    try {
        return readPackedOnce(statement, explanation, shape, tags, true);
    } catch (const RecordCutShort&) {
        return readPackedOnce(Located<Sql>(Sql::withMarkers(wide, statement.values()), statement.origin), explanation,
                              shape, tags, false);
    }
}

Table Connection::readPackedOnce(const Located<Sql>& statement, const std::optional<Message>& explanation,
                                 const PackedShape& shape, std::set<char>* tags, bool bounded) {
    // A record cut short by the bound is no failure of the moment's, which reads the statement again. The cut may
    // fall anywhere, a ")" inside a quoted text among the places: any record of a bounded read that cannot be read is
    // taken for one cut short, and a record that is unreadable whole fails the read of no stated length.
    const auto cutShort = [&] {
        // Does nothing for a read without a bound, and the caller then goes on to report the
        // failure.
        if (bounded)
            throw RecordCutShort{};
    };
    Table rows(shape.columns);
    // Collected here and merged into the caller's set only at the end, so an attempt that is given
    // up leaves no tags behind.
    std::set<char> seen;
    PackedPieces pieces(shape.kinds, tags != nullptr);
    const RecordReader keep = [&](std::string_view record) { pieces.add(record); };
    const Result result = execute(statement, explanation, &keep);
    if (!result.recordsRead) {
        unpackEach(statement, explanation, result.rows, [&](const Row& record) {
            QString text = record.at(0).text();
            if (const std::optional<char> tag = tags ? packedTag(text) : std::nullopt) {
                seen.insert(*tag);
                // Removes the comma and the tag but not the parenthesis, as PackedPieces does for
                // its records.
                text.remove(text.size() - 3, 2);
            }
            try {
                rows.add(packed::unpacked(text, shape.kinds));
            } catch (const DbError& unreadable) {
                cutShort();
                throw;
            }
        });
        if (tags)
            tags->merge(seen);
        return rows;
    }
    std::vector<std::vector<Value>> values;
    try {
        values = pieces.values();
    } catch (const DbError& unreadable) {
        cutShort();
        // These records did not pass through unpackEach, so the statement and explanation are
        // added here.
        DbError error = state_->fail(unreadable, statement.text(), statement.origin);
        error.explanation = explanation;
        throw error;
    }
    for (std::vector<Value>& row : values)
        rows.add(std::move(row));
    if (tags)
        tags->merge(pieces.tags());
    return rows;
}

std::vector<Table> Connection::queryPackedParts(const Located<Sql>& statement,
                                                const std::optional<Message>& explanation,
                                                const std::vector<const PackedShape*>& shapes) {
    std::vector<Table> tables;
    for (const PackedShape* shape : shapes)
        tables.emplace_back(shape->columns);
    unpack(statement, explanation, [&](const Row& record) {
        // The first cell is the part's index, counted from 0, and the second the record to be read
        // by that part's shape. An index outside the shapes makes at() throw; a part without
        // records stays an empty table.
        const auto part = std::size_t(record.at(0).integer());
        tables.at(part).add(packed::unpacked(record.at(1).text(), shapes.at(part)->kinds));
    });
    return tables;
}

// The reference points into the state's own map and holds until learnColumnTypes replaces that
// map.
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
    // Kept under the name as it was given, even when no column came back, so the same name does
    // not query again.
    return state_->columnTypes[table] = std::move(types);
}

} // namespace nivar
