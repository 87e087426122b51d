#include "db/batch.h"
#include "db/dialect.h"
#include "db/packed_rows.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <random>

namespace nivar {
namespace {

using Database = Scenario;

const char* const scratch = "create table scratch (id integer primary key, t varchar(3000) collate es default 'none')";

TEST_F(Database, ValuesSurviveTheTrip) {
    given("create table trip (t varchar(3000), e varchar(5), n numeric(30,4), d date, m timestamp, b boolean, "
          "i bigint, y bytea, missing varchar(5))");
    const Values sent{{"t", "Ñandú 'O\"Hara' :x ? {fn} \\ ₡\r\n\n" + QString(2500, 'x')},
                      {"e", QString()},
                      {"n", -12345678901234567890.1234_d},
                      {"d", QDate(2024, 2, 29)},
                      {"m", QDateTime(QDate(2001, 12, 31), QTime(23, 59, 58))},
                      {"b", true},
                      {"i", 5'000'000'000},
                      {"y", Value::ofBytes(QByteArray("\0\xff", 2))},
                      {"missing", Value()}};
    db.insert("trip", sent);
    const Row stored = db.find("trip").value();
    for (const auto& [column, expected] : sent)
        EXPECT_EQ(stored[column], expected) << column.toStdString();
    EXPECT_EQ(value("select sum(n) / 2 from trip"), -6172839450617283945.0617_d);

    // The first statement of a transaction goes with its beginning, its values written in by the driver: the same
    // values arrive, and are read back by a first statement so.
    given("delete from trip");
    {
        Transaction transaction(db);
        db.insert("trip", sent);
        transaction.commit();
    }
    Transaction reading(db);
    const Row first = db.find("trip").value();
    for (const auto& [column, expected] : sent)
        EXPECT_EQ(first[column], expected) << column.toStdString();
}

// A packed row reads as the same row read cell by cell: each value of the same kind, whatever its text holds.
TEST_F(Database, APackedRowIsTheRowReadCellByCell) {
    given("create table packing (id integer, t varchar(60), c char(6), x text, n numeric(38,10), f float8, s smallint, "
          "i bigint, b boolean, d date, m timestamp, y bytea)");
    given(
        "insert into packing (id, t, c, x, n, f, s, i, b, d, m) values "
        "(1, 'plain', 'ab', 'x', 1.25, 0.1, 1, 1, true, '2026-12-29', '2026-12-29 10:11:12'), "
        "(2, '', '', '', 0, -1.5e-7, -32768, -9223372036854775808, false, '0987-01-02', '0987-01-02 00:00:00.007'), "
        "(3, ' a, b (c) \"d\" \\e ', '  ', ')', -12345678901234567890.1234567891, 1e300, 32767, "
        "9223372036854775807, null, '2024-02-29', '2024-12-31 23:59:59.999999'), "
        "(4, 'Ñandú ₡ ''x''', 'ñ', E'line\\nnext\\ttab', 100, null, null, null, null, null, '2001-01-01 00:00:00.1'), "
        "(5, null, null, null, null, null, null, null, null, null, null), "
        "(6, '\"', ',', '\\', 0.0000000001, 0, 0, 0, true, '2000-01-01', '2000-01-01 12:00:00'), "
        // A moment as the row before's, then one a second later.
        "(7, null, null, null, null, null, null, null, null, null, '2000-01-01 12:00:00'), "
        "(8, null, null, null, null, null, null, null, null, null, '2000-01-01 12:00:01')");
    const QStringList columns{"id", "t", "c", "x", "n", "f", "s", "i", "b", "d", "m"};
    const Table plain = db.query("select " + columns.join(", ") + " from packing order by id");
    const qint64 before = db.requests();
    const Table packed = db.selectPacked("packing", columns, " order by id");
    EXPECT_EQ(db.requests(), before + 1);
    ASSERT_EQ(packed.columns(), plain.columns());
    ASSERT_EQ(packed.size(), 8);
    ASSERT_EQ(plain.size(), 8);
    for (qsizetype row = 0; row < plain.size(); ++row) {
        for (const QString& column : columns) {
            const Value& expected = plain[row][column];
            const Value& read = packed[row][column];
            EXPECT_EQ(read, expected) << column.toStdString() << " of row " << row + 1;
            EXPECT_EQ(read.type(), expected.type()) << column.toStdString() << " of row " << row + 1;
        }
    }
    EXPECT_EQ(packed[2].text("t"), " a, b (c) \"d\" \\e");
    EXPECT_EQ(packed[3].text("x"), "line\nnext\ttab");

    // A column of a type that a record does not carry here is read cell by cell.
    const Table withBytes = db.selectPacked("packing", {"id", "y"}, " where id = 1");
    ASSERT_EQ(withBytes.size(), 1);
    EXPECT_EQ(withBytes.columns(), QStringList({"id", "y"}));
    EXPECT_TRUE(withBytes.front()["y"].isNull());

    // A number that is none fails the statement, as it does read by itself, with the caller's explanation.
    given("insert into packing (id, n) values (7, 'NaN')");
    EXPECT_THROW(db.query("select n from packing where id = 7"), DbError);
    try {
        Transaction transaction(db);
        db.orSay("No fue posible leer los productos.").selectPacked("packing", {"id", "n"}, " where id = 7");
        ADD_FAILURE() << "A NaN was read";
    } catch (const DbError& error) {
        EXPECT_THAT(error.description, Mentions("no es un número: NaN"));
        ASSERT_TRUE(error.explanation);
        EXPECT_EQ(error.explanation->text, "No fue posible leer los productos.");
        EXPECT_THAT(error.statement, Mentions("as varchar) as packed from packing"));
    }
}

// Many packed rows read as their cells, however they come: in pieces unpacked together, texts that repeat the row
// before's or not, moments that repeat among a few or among more than a thread keeps, records longer than the
// driver's buffer, and a value that cannot be read in a late piece.
TEST_F(Database, ManyPackedRowsReadAsTheirCells) {
    given("create table packs (id integer, t varchar(2000), k varchar(10), n numeric(18,4), m timestamp, "
          "few timestamp, many timestamp)");
    given("insert into packs select i, case when i % 9000 = 7 then repeat('ñ', 1500) when i % 3 = 0 then 'Ñandú' "
          "when i % 3 = 1 then 'a' || (i / 2) else '' end, case when i % 11 = 0 then null else 'k' || (i / 100) "
          "end, i * 0.0625 - 1000, timestamp '2026-12-01' + (i % 40) * interval '1 day' + i * interval '1 second', "
          "timestamp '2026-12-01' + (i * 7 % 3) * interval '1 day', timestamp '2026-12-01 08:00' + (i * 7 % 23) * "
          "interval '1 minute' from generate_series(1, 30000) i");
    const QStringList columns{"id", "t", "k", "n", "m", "few", "many"};
    const Table plain = db.query("select " + columns.join(", ") + " from packs order by id");
    const Table packed = db.selectPacked("packs", columns, " order by id");
    ASSERT_EQ(packed.size(), 30000);
    ASSERT_EQ(plain.size(), 30000);
    for (qsizetype row = 0; row < plain.size(); ++row)
        for (const QString& column : columns) {
            ASSERT_EQ(packed[row][column], plain[row][column]) << column.toStdString() << " of row " << row + 1;
            ASSERT_EQ(packed[row][column].type(), plain[row][column].type()) << column.toStdString();
        }
    EXPECT_EQ(packed[6].text("t"), QString(1500, u'ñ'));

    given("update packs set n = 'NaN' where id = 29000");
    try {
        db.orSay("No fue posible leer los movimientos.").selectPacked("packs", columns, " order by id");
        ADD_FAILURE() << "A NaN was read";
    } catch (const DbError& error) {
        EXPECT_THAT(error.description, Mentions("no es un número: NaN"));
        ASSERT_TRUE(error.explanation);
        EXPECT_EQ(error.explanation->text, "No fue posible leer los movimientos.");
    }
}

// A record longer than its bound comes cut short at the bound, whatever character falls there, and is read again
// whole within the moment: a ")" or a doubled quote inside a quoted text at the cut looks like a record's end.
TEST_F(Database, ARecordCutAtItsBoundIsReadAgainWhole) {
    given("create table cuts (id integer, t varchar(2000))");
    const Connection::PackedShape shape{.kinds = {Value::Type::Integer, Value::Type::Text},
                                        .columns = std::make_shared<const Columns>(QStringList{"id", "t"})};
    const Located<Sql> bounded("select " + packed::boundedRecord("q") +
                               " as packed from (select id, t from cuts) q "
                               "order by id");
    // The record is "(1,"" and the text: the text's 996th character falls at the bound, a quote or a backslash as
    // the first of the two that stand for it.
    for (const QChar atTheBound : {u')', u'"', u'\\', u'a'}) {
        SCOPED_TRACE(QString(atTheBound).toStdString());
        const QString text = QString(995, u'x') + atTheBound + "y) z";
        db.run("delete from cuts");
        db.insert("cuts", {{"id", 1}, {"t", text}});
        const ReadingMoment moment(db);
        const Table rows = db.queryPacked(bounded, std::nullopt, shape);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.front().text("t"), text);
        EXPECT_TRUE(db.inTransaction());
    }
}

// Reads sent together give what each would give alone, in its own order and of the same kinds, in one request.
TEST_F(Database, PackedSelectsSentTogetherReadAsEachAlone) {
    given("create table stocked (code varchar(15) collate es, place varchar(4), n numeric(12,4))");
    given("insert into stocked values ('A', '0001', 2.5), ('b', '0002', 0), ('c', '0001', 7)");
    given("create table layered (id integer, code varchar(15), n numeric(12,4), d date)");
    given("insert into layered values (1, 'a', 3, '2026-05-01'), (2, 'a', 1, null), (3, 'B', 4, '2026-01-01'), "
          "(4, 'a', 0, '2025-01-01'), (5, 'a', 9, '2026-05-01')");
    given("create table raw (id integer, y bytea)");
    given("insert into raw values (1, '\\x00ff')");
    const auto texts = [](const Table& table) {
        QStringList lines;
        for (const Row& row : table) {
            QStringList cells;
            for (qsizetype column = 0; column < row.columns().size(); ++column)
                cells += row.at(column).text() + ":" + QString::number(int(row.at(column).type()));
            lines += cells.join('|');
        }
        return lines;
    };
    const auto alone = [&](const Statements::PackedSelect& select) {
        return texts(db.selectPacked(select.table, select.columns,
                                     select.order.isEmpty() ? select.condition
                                                            : select.condition + Sql(" order by " + select.order)));
    };
    const Statements::PackedSelect stock{.table = "stocked",
                                         .columns = {"code", "place", "n"},
                                         .condition = " where " + dialect::isOneOf("code", {"a", "B"})};
    const Statements::PackedSelect layers{.table = "layered",
                                          .columns = {"id", "code", "n"},
                                          .condition = Sql(" where n > 0"),
                                          .order = dialect::nullsLowest("d") + ", id desc"};
    const Statements::PackedSelect none{.table = "layered", .columns = {"id"}, .condition = Sql(" where n > 100")};
    const Statements::PackedSelect bytes{.table = "raw", .columns = {"id", "y"}, .condition = Sql(" where id = 1")};

    qint64 before = db.requests();
    std::vector<Table> read = db.selectPackedTogether({stock, layers, none});
    EXPECT_EQ(db.requests(), before + 1);
    ASSERT_EQ(read.size(), 3);
    QStringList stockRead = texts(read[0]);
    stockRead.sort();
    EXPECT_EQ(stockRead, alone(stock));
    EXPECT_EQ(texts(read[1]), alone(layers));
    EXPECT_EQ(texts(read[1]).value(0).section('|', 0, 0), "2:2");
    EXPECT_EQ(read[1].columns(), db.selectPacked(layers.table, layers.columns, Sql()).columns());
    EXPECT_TRUE(read[2].empty());

    // A table that cannot be read packed takes a request for each select, with the same rows.
    before = db.requests();
    read = db.selectPackedTogether({bytes, layers});
    EXPECT_EQ(db.requests(), before + 2);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(texts(read[0]), alone(bytes));
    EXPECT_EQ(texts(read[1]), alone(layers));
}

TEST_F(Database, DatesAndMomentsKeepEveryDigit) {
    given("create table moments (d date, m timestamp(3))");
    for (const QDateTime& moment :
         {QDateTime(QDate(987, 1, 2), QTime(0, 0, 0, 7)), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))}) {
        db.run("delete from moments");
        db.insert("moments", {{"d", moment.date()}, {"m", moment}});
        const Row stored = db.find("moments").value();
        EXPECT_EQ(stored["d"], Value(moment.date())) << moment.toString().toStdString();
        EXPECT_EQ(stored["m"], Value(moment)) << moment.toString().toStdString();
        EXPECT_TRUE(db.exists("select 1 from moments where m = :m and d = :d", {{"m", moment}, {"d", moment.date()}}));
    }
}

TEST_F(Database, ManyRowsArriveWhole) {
    // Bounded columns are read many rows at a time: several batches, blank and missing cells, characters that take
    // two units, and cells longer than their column first declared.
    given("create table many (id integer primary key, c char(4), v varchar(3), n numeric(15,4), d date, "
          "m timestamp, b boolean, free varchar)");
    db.run("insert into many select i, case when i % 7 = 0 then null else 'ab' end, "
           "case when i % 5 = 0 then '' else '😀ñ' || (i % 10) end, i * 1.5 - 2000, date '2024-02-29' + i, "
           "timestamp '2001-12-31 23:59:58.125' + i * interval '1 hour', i % 2 = 0, "
           "case when i % 1000 = 3 then repeat('ñ', 900) || i else 'f' || i end "
           "from generate_series(1, 5000) i");
    // The driver sizes a computed text by the longest cell of the first run; later runs may hold longer ones.
    const QString select =
        "select id, c, v, n, d, m, b, cast(free || '' as varchar) as free, "
        "cast(case when id = 4 then null end as varchar(3)) as gone, cast(n * 1e40 as numeric) as huge "
        "from many where id > :after order by id";
    EXPECT_EQ(db.query(select, {{"after", 4990}}).size(), 10);
    const Table rows = db.query(select, {{"after", 0}});
    ASSERT_EQ(rows.size(), 5000);
    for (qsizetype position = 0; position < rows.size(); ++position) {
        const Row& row = rows[position];
        const int i = int(position + 1);
        ASSERT_EQ(row["id"], Value(i));
        ASSERT_EQ(row["c"], i % 7 == 0 ? Value() : Value("ab")) << i;
        ASSERT_EQ(row["v"], Value(i % 5 == 0 ? QString() : "😀ñ" + QString::number(i % 10))) << i;
        ASSERT_EQ(row["n"], Value(Decimal(i) * 1.5_d - 2000)) << i;
        ASSERT_EQ(row["d"], Value(QDate(2024, 2, 29).addDays(i))) << i;
        ASSERT_EQ(row["m"], Value(QDateTime(QDate(2001, 12, 31), QTime(23, 59, 58, 125)).addSecs(3600 * i))) << i;
        ASSERT_EQ(row["b"], Value(i % 2 == 0)) << i;
        ASSERT_EQ(row["free"],
                  Value(i % 1000 == 3 ? QString(900, u'ñ') + QString::number(i) : "f" + QString::number(i)))
            << i;
        ASSERT_EQ(row["gone"], Value()) << i;
        ASSERT_EQ(row["huge"], Value(Decimal::parse(QString::number(i * 15 - 20000) + "e39").value())) << i;
    }
    EXPECT_TRUE(db.query("select id, v from many where id < 0").empty());
    // A cell too long to be bound arrives in parts, which may end inside a character.
    const QString longText = "a" + QString(3000, u'€') + "😀" + QString(1000, u'ñ') + " x";
    EXPECT_EQ(db.value(Sql("select cast(:t as text)", {{"t", longText}})).text(), longText);
}

TEST_F(Database, DecimalAgreesWithNumeric) {
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        const Decimal b = Decimal(random() % 9'999'999 + 1) / 10'000;
        // Every other quotient lies exactly half-way between two cents.
        const Decimal a = trial % 2 ? Decimal(qint64(random() % 2'000'000'000) - 1'000'000'000) / 100
                                    : b * (Decimal(qint64(random() % 200'000) - 100'000) / 100 + 0.005_d);
        const Row row = *db.row("select :a + :b as s, :a - :b as d, round(:a * :b, 2) as p, "
                                "round(round(:a, 30) / :b, 2) as q",
                                {{"a", a}, {"b", b}});
        ASSERT_EQ(row.number("s"), a + b);
        ASSERT_EQ(row.number("d"), a - b);
        ASSERT_EQ(row.number("p"), (a * b).rounded(2));
        ASSERT_EQ(row.number("q"), (a / b).rounded(2));
    }
}

TEST_F(Database, TextsIgnoreCaseAndPatternsAreLiteral) {
    given(scratch);
    db.insertAll("scratch", {{{"id", 1}, {"t", "PIÑA 50% "}}, {{"id", 2}, {"t", "piña 500"}}, {{"id", 3}}});
    EXPECT_TRUE(db.has("scratch", {{"t", "piña 50%"}}));
    EXPECT_EQ(db.query("select id from scratch where " + dialect::contains("t", "ña 50%")).size(), 1);
    // A list bound as one value compares as "in" would, case-blind, and an empty one matches nothing.
    EXPECT_EQ(db.query("select id from scratch where " + dialect::isOneOf("t", {"PIÑA 500", "otra"})).size(), 1);
    EXPECT_EQ(db.query("select id from scratch where " + dialect::isOneOf("t", {})).size(), 0);
    EXPECT_THAT(rows("select t from scratch where id in (:ids) and t <> ':no'", {{"ids", std::vector<Value>{3, 9}}}),
                ElementsAre("none"));
    EXPECT_EQ(db.fun_traevalor("scratch", "id < 3", "t"), "");
    EXPECT_EQ(db.update("scratch", {{"t", "x"}}, {{"id", 9}}), 0);
    EXPECT_EQ(db.increase("scratch", {{"id", 10}}, {}), 3);
}

TEST_F(Database, EachValueOfAnInsertLandsInItsColumnWhateverTheOrderAndCaseOfTheNames) {
    given(scratch);
    // Alike rows, rows in another order, a name given twice, a column that only one row names.
    db.insertAll("scratch", {{{"id", 1}, {"t", "a"}}, {{"id", 2}, {"t", "b"}}});
    db.insertAll("scratch", {{{"id", 3}, {"t", "c"}}, {{"t", "d"}, {"id", 4}}});
    db.insertAll("scratch", {{{"id", 5}, {"ID", 6}}, {{"id", 7}, {"Id", 8}}});
    db.insertAll("scratch", {{{"id", 9}}, {{"id", 10}, {"T", "j"}}});
    EXPECT_THAT(rows("select id || t from scratch order by id"),
                ElementsAre("1a", "2b", "3c", "4d", "6none", "8none", "9none", "10j"));
}

TEST_F(Database, LongListsOfRowsAndChangesTravelInAFewStatementsWhole) {
    given("create table listed (code varchar(20) collate es primary key, t varchar(50), n numeric(15,4), d date, "
          "m timestamp(3), b boolean, kept varchar(5) default 'dft')");
    const QString tricky = "Ñandú 'O\"Hara' \\ {fn} :x ?\n\t₡";
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    std::vector<Values> sent;
    for (int i = 1; i <= 250; ++i) {
        Values row{{"code", QString("C%1").arg(i, 3, 10, QChar('0'))},
                   {"t", i % 50 == 0 ? Value() : Value(i == 7 ? tricky : "t" + QString::number(i))},
                   {"N", Decimal(i) / 8},
                   {"d", moment.date().addDays(i)},
                   {"m", moment},
                   {"b", i % 2 == 0}};
        // A run of rows in the middle names a column more, and one name twice: the last value stands.
        if (i > 100 && i <= 120)
            row.insert(row.end(), {{"kept", "k"}, {"kept", "K"}});
        sent.push_back(std::move(row));
    }
    qint64 before = db.requests();
    QStringList texts;
    db.afterStatement = [&texts](const Sql& statement) { texts += statement.text(); };
    db.insertAll("listed", sent);
    db.afterStatement = nullptr;
    EXPECT_EQ(db.requests() - before, 3);
    // Each column one list of its type, not rows of the table's type.
    EXPECT_THAT(texts, testing::Each(testing::AllOf(Mentions("unnest(cast("), testing::Not(Mentions("json")))));
    EXPECT_EQ(value("select t from listed where code = 'c007'"), tricky);
    EXPECT_THAT(
        rows("select code, coalesce(t, '-'), n, d, m, b, kept from listed where code in ('C050', 'C101', 'C121') "
             "order by code"),
        ElementsAre("C050|-|6.25|" + Value(moment.date().addDays(50)).text() + "|" + Value(moment).text() + "|" +
                        Value(true).text() + "|dft",
                    "C101|t101|12.625|" + Value(moment.date().addDays(101)).text() + "|" + Value(moment).text() + "|" +
                        Value(false).text() + "|K",
                    "C121|t121|15.125|" + Value(moment.date().addDays(121)).text() + "|" + Value(moment).text() + "|" +
                        Value(false).text() + "|dft"));

    // A column whose values are of two kinds goes as rows of the table's type.
    std::vector<Values> mixed;
    for (int i = 1; i <= 150; ++i)
        mixed.push_back({{"code", QString("M%1").arg(i)}, {"t", i == 1 ? Value(qint64(5)) : Value("x")}});
    db.insertAll("listed", mixed);
    EXPECT_THAT(rows("select t from listed where code in ('M1', 'M2') order by code"), ElementsAre("5", "x"));
    given("delete from listed where left(code, 1) = 'M'");

    // Changes of two shapes, keyed case-blind, one with an expression of the row's own columns.
    std::vector<RowChange> changes;
    for (int i = 1; i <= 200; ++i) {
        RowChange change{{{"code", QString("c%1").arg(i, 3, 10, QChar('0'))}}};
        change.increase("n", 1);
        if (i % 2 == 0)
            change.set({{"t", "even"}}).set("d", "d + 1");
        changes.push_back(std::move(change));
    }
    before = db.requests();
    updateEach(db, "listed", changes);
    EXPECT_EQ(db.requests() - before, 2);
    EXPECT_THAT(
        rows("select code, coalesce(t, '-'), n, d from listed where code in ('C001', 'C002', 'C250') order by code"),
        ElementsAre("C001|t1|1.125|" + Value(moment.date().addDays(1)).text(),
                    "C002|even|1.25|" + Value(moment.date().addDays(3)).text(),
                    "C250|-|31.25|" + Value(moment.date().addDays(250)).text()));
    EXPECT_EQ(value("select sum(n) from listed"), (250 * 251 / 2) / 8_d + 200);
}

TEST_F(Database, InsertsOfOneShapeTakeTheMarkersOfTheirOwnValues) {
    // The same names each time, with values of other kinds and NULL in other places.
    given("create table kinds (id integer primary key, n numeric, b bigint)");
    db.insertAll("kinds", {{{"id", 1}, {"n", 1.5_d}, {"b", Value()}}, {{"id", 2}, {"n", Value()}, {"b", 3}}});
    db.insertAll("kinds", {{{"id", 3}, {"n", Value()}, {"b", 5'000'000'000}}});
    db.insert("kinds", {{"id", 4}, {"n", 7}, {"b", 4}});
    db.insert("kinds", {{"id", 5}, {"n", 7}, {"b", 4}});
    EXPECT_EQ(db.insertAndRead("kinds", {{"id", 6}, {"n", 2.25_d}, {"b", Value()}}, {"n"}).number("n"), 2.25_d);
    EXPECT_THAT(rows("select id || ':' || coalesce(cast(n as text), '-') || ':' || coalesce(cast(b as text), '-') "
                     "from kinds order by id"),
                ElementsAre("1:1.5:-", "2:-:3", "3:-:5000000000", "4:7:4", "5:7:4", "6:2.25:-"));
}

TEST_F(Database, SeveralRowsTravelAsAListForEachColumnTypedAsTheColumnIs) {
    given("create table lists (id integer, t varchar(20), c char(6), n numeric(12,2), d date, m timestamp(3), "
          "b boolean, big bigint, k varchar(5) default 'dft')");
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    // Texts that a number, a date and a fixed width take as theirs, a column of NULLs only, integers that need a
    // bigint, the characters that a list quotes, and zero bytes, which the server cannot store.
    const std::vector<Values> sent{{{"id", 1},
                                    {"t", "a\"b\\c{d},e NULL ñ  "},
                                    {"c", "ab"},
                                    {"n", "12.5"},
                                    {"d", "2024-02-29"},
                                    {"m", moment},
                                    {"b", Value()},
                                    {"big", 1}},
                                   {{"id", 2},
                                    {"t", QString::fromUtf16(u"x\0y \0", 5)},
                                    {"c", Value()},
                                    {"n", Value()},
                                    {"d", Value()},
                                    {"m", Value()},
                                    {"b", Value()},
                                    {"big", 5'000'000'000}},
                                   {{"id", 3},
                                    {"t", "NULL"},
                                    {"c", "x"},
                                    {"n", "-0.755"},
                                    {"d", "2000-01-01"},
                                    {"m", moment},
                                    {"b", Value()},
                                    {"big", Value()}}};
    const StatementsSeen seen(db);
    db.insertAll("lists", sent);
    // The same columns again, in more rows, and of other kinds where the values are: NULL and true in one column.
    std::vector<Values> more(4, sent[1]);
    for (int i = 0; i < 4; ++i) {
        more[std::size_t(i)][0].value = 10 + i;
        more[std::size_t(i)][6].value = i % 2 == 0 ? Value(true) : Value();
    }
    const qint64 before = db.requests();
    db.insertAll("lists", more);
    EXPECT_EQ(db.requests() - before, 1);
    const QStringList inserts = seen.all().filter("insert into lists");
    ASSERT_EQ(inserts.size(), 2);
    for (const QString& insert : inserts)
        EXPECT_EQ(insert.count('?'), 8) << "one value for each column: " << insert.toStdString();
    EXPECT_THAT(rows("select id, coalesce(t, '-'), coalesce(c, '-'), coalesce(cast(n as text), '-'), "
                     "coalesce(cast(d as text), '-'), coalesce(cast(m as text), '-'), coalesce(cast(b as text), '-'), "
                     "coalesce(cast(big as text), '-'), k from lists where id < 12 order by id"),
                ElementsAre("1|a\"b\\c{d},e NULL ñ|ab|12.50|2024-02-29|2024-02-29 23:59:58.125|-|1|dft",
                            "2|x y|-|-|-|-|-|5000000000|dft",
                            "3|NULL|x|-0.76|2000-01-01|2024-02-29 23:59:58.125|-|-|dft",
                            "10|x y|-|-|-|-|true|5000000000|dft", "11|x y|-|-|-|-|-|5000000000|dft"));
    // A value bound alone is written as an item of a list is: a zero byte goes as a blank, and trailing blanks go.
    EXPECT_EQ(db.value(Sql("select cast(:t as varchar)", {{"t", QString::fromUtf16(u"x\0y \0", 5)}})).text(), "x y");

    // Values of two kinds in one column, or bytes, go as rows of values; a column unknown fails as it always has.
    db.insertAll("lists", {{{"id", 20}, {"n", 1.5_d}}, {{"id", 21}, {"n", "2"}}});
    EXPECT_THAT(rows("select cast(n as text) from lists where id >= 20 order by id"), ElementsAre("1.50", "2.00"));
    EXPECT_THROW(db.insertAll("lists", {{{"id", 30}, {"nothing", "x"}}, {{"id", 31}, {"nothing", "y"}}}), DbError);
}

TEST_F(Database, AFewChangesOfOneShapeTravelAsAListForEachColumn) {
    given("create table shelf (code varchar(10) collate es primary key, q numeric(12,2), note varchar(20), d date)");
    db.insertAll("shelf", {{{"code", "a"}, {"q", 1}, {"note", "-"}, {"d", QDate(2024, 1, 31)}},
                           {{"code", "b"}, {"q", 2}, {"note", "-"}, {"d", QDate(2024, 2, 28)}},
                           {{"code", "c"}, {"q", 3}, {"note", "-"}, {"d", QDate(2024, 12, 31)}}});
    // Keys told case-blind, an increase, a value that is a text, NULL or empty, and an expression of the row's own.
    std::vector<RowChange> changes;
    for (const auto& [code, note] : {std::pair<QString, Value>("A", "x\"y\\z,{}"),
                                     std::pair<QString, Value>("b", Value()), std::pair<QString, Value>("C", "")}) {
        RowChange change{{{"code", code}}};
        change.increase("q", 2.5_d).set({{"note", note}}).set("d", "d + 1");
        changes.push_back(std::move(change));
    }
    const StatementsSeen seen(db);
    updateEach(db, "shelf", changes);
    ASSERT_EQ(seen.all().size(), 1);
    EXPECT_EQ(seen.all().front().count('?'), 3) << "one value for each listed column";
    EXPECT_THAT(rows("select code, q, coalesce(note, '-null-'), d from shelf order by code"),
                ElementsAre("a|3.5|x\"y\\z,{}|" + Value(QDate(2024, 2, 1)).text(),
                            "b|4.5|-null-|" + Value(QDate(2024, 2, 29)).text(),
                            "c|5.5||" + Value(QDate(2025, 1, 1)).text()));
}

TEST_F(Database, AShapedStatementIsBuiltOnceAndTakesEachCallsValues) {
    given(scratch);
    db.insertAll("scratch", {{{"id", 1}, {"t", "a"}}, {{"id", 2}, {"t", "b"}}, {{"id", 3}, {"t", "c"}}});
    int built = 0;
    const auto ids = [&](const QStringList& texts, int above) {
        const Sql select =
            db.shaped("scratch above",
                      [&] {
                          ++built;
                          return Sql("select id from scratch where ") +
                                 (dialect::isOneOf("t", texts) && Sql("id > :above", {{"above", above}})) +
                                 " order by id";
                      },
                      {texts.join(QChar(0x1f)), above});
        QStringList found;
        for (const Row& row : db.query(select))
            found += row.text("id");
        return found;
    };
    EXPECT_THAT(ids({"A", "b"}, 0), ElementsAre("1", "2"));
    EXPECT_THAT(ids({"c", "b", "x"}, 2), ElementsAre("3"));
    EXPECT_THAT(ids({}, 0), IsEmpty());
    EXPECT_EQ(built, 1);
    // Values that do not fit the statement's markers are a mistake of the program.
    EXPECT_THROW(db.shaped("other", [] { return Sql("select :a", {{"a", 1}}); }, {1, 2}), std::logic_error);
    EXPECT_THROW(db.shaped("null", [] { return Sql("select :a", {{"a", 1}}); }, {Value()}), std::logic_error);
}

TEST_F(Database, RowsChangedEachInTheirOwnWayTakeTheirOwnValuesEveryTime) {
    given("create table stock (w varchar(4), p varchar(4), q numeric, c numeric, note varchar(10), "
          "primary key (w, p))");
    db.insertAll("stock", {{{"w", "01"}, {"p", "a"}, {"q", 1}, {"c", 10}, {"note", "-"}},
                           {{"w", "01"}, {"p", "b"}, {"q", 2}, {"c", 20}, {"note", "-"}},
                           {{"w", "02"}, {"p", "a"}, {"q", 3}, {"c", 30}, {"note", "-"}}});
    // The same shape twice, with other values: the second runs the text that the first built.
    for (int round = 1; round <= 2; ++round) {
        std::vector<RowChange> changes(3);
        changes[0].key = {{"w", "01"}, {"p", "b"}};
        changes[0].increase("q", Decimal(round)).set({{"note", QString("b%1").arg(round)}});
        changes[1].key = {{"w", "02"}, {"p", "a"}};
        changes[1].set({{"c", 100 * round}});
        changes[2].key = {{"w", "01"}, {"p", "a"}};
        changes[2].increase("q", Decimal(-round)).set({{"c", 7 * round}});
        updateEach(db, "stock", changes);
    }
    EXPECT_THAT(rows("select w || p || ':' || q || ':' || c || ':' || note from stock order by w, p"),
                ElementsAre("01a:-2:14:-", "01b:5:20:b2", "02a:3:200:-"));
    // The same columns with a NULL and a value past an integer's reach, which their markers must follow.
    std::vector<RowChange> changes(3);
    changes[0].key = {{"w", "01"}, {"p", "b"}};
    changes[0].increase("q", 3).set({{"note", "b3"}});
    changes[1].key = {{"w", "02"}, {"p", "a"}};
    changes[1].set({{"c", Value()}});
    changes[2].key = {{"w", "01"}, {"p", "a"}};
    changes[2].increase("q", -3).set({{"c", 5'000'000'000}});
    updateEach(db, "stock", changes);
    EXPECT_THAT(rows("select w || p || ':' || q || ':' || coalesce(c::text, 'null') || ':' || note from stock "
                     "order by w, p"),
                ElementsAre("01a:-5:5000000000:-", "01b:8:20:b3", "02a:3:null:-"));
}

TEST_F(Database, ATransactionWithACaughtFailureCannotCommit) {
    given(scratch);
    {
        Transaction transaction(db);
        db.insert("scratch", {{"id", 1}});
        EXPECT_THROW(db.insert("scratch", {{"id", 1}}), DbError);
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_THAT(rows("select id from scratch"), IsEmpty());
    db.insert("scratch", {{"id", 1}});
}

TEST_F(Database, AReadingMomentSeesOneInstantUntilAQuestionOrAPostingOfItsOwnEndsIt) {
    given(scratch);
    Connection other(company.source());
    const auto count = [&] { return db.value("select count(*) from scratch").integer(); };
    const auto committedElsewhere = [&](int id) { other.insert("scratch", {{"id", id}}); };
    {
        const ReadingMoment moment(db);
        // Nothing is held before the first read, so the user may still be asked.
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(count(), 0);
        EXPECT_TRUE(db.inTransaction());
        committedElsewhere(1);
        EXPECT_EQ(count(), 0);
        // A read whose failure is tolerated fails alone, and the moment goes on.
        EXPECT_TRUE(db.attempt([&] { db.value("select 1 / 0"); }).has_value());
        EXPECT_TRUE(db.attempt([&] { count(); }) == std::nullopt);
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(count(), 0);
        // It writes nothing.
        EXPECT_THROW(db.insert("scratch", {{"id", 9}}), DbError);
        // A question ends it; the next read takes a new moment.
        db.endMoment();
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(count(), 1);
        committedElsewhere(2);
        EXPECT_EQ(count(), 1);
        // A posting inside it is one of its own, and the next read sees it.
        {
            Transaction posting(db);
            db.insert("scratch", {{"id", 3}});
            posting.commit();
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(count(), 3);
        committedElsewhere(4);
        EXPECT_EQ(count(), 3);
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 4);
    // A moment begun inside a posting reads in the posting.
    Transaction posting(db);
    db.insert("scratch", {{"id", 5}});
    {
        const ReadingMoment moment(db);
        EXPECT_EQ(count(), 5);
    }
    EXPECT_TRUE(db.inTransaction());
    posting.commit();
}

// A packed select's rows may end with a tag of one character, which is gathered and left out of the row; read
// untagged, the same field is a column like any other.
TEST_F(Database, PackedRowsGatherTheirTagsAndAreReadWithoutThem) {
    given(scratch);
    given("insert into scratch (id, t) select n, 'row ' || n from generate_series(1, 4) n");
    const Located<Sql> tagged("select cast(cast(q as text) as varchar(100)) from (select id, t, case when id <= 2 "
                              "then '1' else '2' end as cparte from scratch) q order by id");
    const Connection::PackedShape shape{.kinds = {Value::Type::Integer, Value::Type::Text},
                                        .columns = std::make_shared<const Columns>(QStringList{"id", "t"})};
    const ReadingMoment moment(db);
    std::set<char> tags;
    QStringList got;
    for (const Row& row : db.queryPacked(tagged, std::nullopt, shape, tags))
        got += QString::number(row.integer("id")) + " " + row.text("t");
    EXPECT_THAT(got, ElementsAre("1 row 1", "2 row 2", "3 row 3", "4 row 4"));
    EXPECT_THAT(tags, ElementsAre('1', '2'));
    const Connection::PackedShape withTag{.kinds = {Value::Type::Integer, Value::Type::Text, Value::Type::Text},
                                          .columns = std::make_shared<const Columns>(QStringList{"id", "t", "cparte"})};
    QStringList untagged;
    for (const Row& row : db.queryPacked(tagged, std::nullopt, withTag))
        untagged += row.text("cparte");
    EXPECT_THAT(untagged, ElementsAre("1", "1", "2", "2"));
}

// How many workers a query takes is the server's setting: neither a report's moment nor a table changes it.
TEST_F(Database, AMomentAndTheTablesTakeTheServersOwnWorkers) {
    const auto workers = [&] { return db.value("select current_setting('max_parallel_workers_per_gather')").text(); };
    const QString own = workers();
    {
        const ReadingMoment moment(db);
        EXPECT_EQ(workers(), own);
    }
    EXPECT_EQ(db.value("select count(*) from pg_class where array_to_string(reloptions, ',') like "
                       "'%parallel_workers%'")
                  .integer(),
              0);
}

TEST_F(Database, ReadsPlannedInMemoryKeepTheirMomentAndItsCostsEndWithThem) {
    given(scratch);
    Connection other(company.source());
    const auto cost = [&] { return db.value("select current_setting('random_page_cost')").text(); };
    const auto count = [&] { return db.value("select count(*) from scratch").integer(); };
    const QString own = cost();
    {
        const ReadingMoment moment(db);
        EXPECT_EQ(count(), 0);
        other.insert("scratch", {{"id", 1}});
        {
            const PlannedInMemory planned(db);
            EXPECT_EQ(cost(), "1.1");
            EXPECT_EQ(count(), 0);
            // A question ends the moment; the next takes the costs with its beginning.
            db.endMoment();
            EXPECT_EQ(cost(), "1.1");
            EXPECT_EQ(count(), 1);
        }
        EXPECT_EQ(cost(), own);
        other.insert("scratch", {{"id", 2}});
        EXPECT_EQ(count(), 1);
    }
    // Outside a transaction the scope is a moment of its own.
    {
        const PlannedInMemory planned(db);
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(db.inTransaction());
        other.insert("scratch", {{"id", 3}});
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(cost(), "1.1");
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(cost(), own);
    EXPECT_EQ(count(), 3);
}

TEST_F(Database, ReadsPlannedForWorkersTakeTheirCostForTheirScopeAlone) {
    const auto cost = [&] { return db.value("select current_setting('parallel_tuple_cost')").text(); };
    const QString own = cost();
    {
        const ReadingMoment moment(db);
        EXPECT_EQ(cost(), own);
        {
            const PlannedForWorkers planned(db);
            EXPECT_EQ(cost(), "0.01");
        }
        EXPECT_EQ(cost(), own);
    }
    {
        const PlannedForWorkers planned(db);
        EXPECT_EQ(cost(), "0.01");
        EXPECT_TRUE(db.inTransaction());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(cost(), own);
}

// The tests' programs fail a transaction past its limits: here the breaches are only gathered, and then the
// program's way, which tells them once the transaction has ended and lets the work go on.
TEST_F(Database, ATransactionIsHeldToTheLimitsItDeclares) {
    QStringList told;
    const auto tellTest = Connection::failPastLimits([&](const QString& breach) { told += breach; });
    const auto underCounters = [&](int requests, std::optional<int> limit) {
        Transaction transaction(db, {.requestsUnderCounters = limit});
        db.run("select 1");
        db.takingCounter();
        for (int each = 1; each < requests; ++each)
            db.run("select 1");
        transaction.commit();
    };
    EXPECT_NO_THROW(underCounters(4, 4));
    EXPECT_EQ(db.requestsUnderCounters(), 4);
    EXPECT_THAT(told, IsEmpty());
    // The commit is counted, a rollback is not: a posting that fails on its last request is not past its limits.
    EXPECT_THROW(underCounters(5, 4), std::logic_error);
    EXPECT_THAT(told,
                ElementsAre(testing::AllOf(Mentions("connection_test.cpp:"), Mentions("sends request 5 under the "
                                                                                      "counters, past the 4 that it "
                                                                                      "declares"))));
    told.clear();
    {
        Transaction transaction(db, {.requestsUnderCounters = 1});
        db.takingCounter();
        EXPECT_THROW(db.run("select 1 / 0"), DbError);
    }
    EXPECT_THAT(told, IsEmpty());
    EXPECT_THROW(underCounters(1, std::nullopt), std::logic_error);
    EXPECT_THAT(told, ElementsAre(Mentions("takes a shared counter without declaring its limit")));
    told.clear();
    // A savepoint's limits hold where the transaction around it declares none; outside a transaction there are none.
    {
        Transaction outer(db);
        const Transaction savepoint(db, {.requestsUnderCounters = 1});
        EXPECT_THROW(underCounters(2, std::nullopt), std::logic_error);
    }
    told.clear();
    db.takingCounter();
    db.run("select 1");

    Connection::failPastLimits(nullptr);
    QStringList logged;
    db.pastLimits = [&](const QString& breach) { logged += breach; };
    EXPECT_NO_THROW(underCounters(6, 4));
    EXPECT_NO_THROW(underCounters(2, std::nullopt));
    EXPECT_NO_THROW(underCounters(2, 4));
    EXPECT_THAT(logged, ElementsAre(Mentions("took 6 requests under the counters, past the 4 that it declares."),
                                    Mentions("took a shared counter without declaring its limit under the counters, "
                                             "and then 2 requests.")));
    EXPECT_THAT(told, IsEmpty());
    db.pastLimits = nullptr;
    Connection::failPastLimits(tellTest);
}

TEST_F(Database, ATransactionPlansItsStatementsOnceAndEndsOnTheServer) {
    given("create table pair (id integer, constraint single unique (id) deferrable initially deferred)");
    const auto settings = [&] {
        std::vector<std::pair<QString, QString>> current;
        for (const auto& [name, setting] : dialect::transactionPlanning())
            current.emplace_back(name, value("select current_setting(:name)", {{"name", name}}).text());
        return current;
    };
    const auto outside = settings();
    EXPECT_NE(outside, dialect::transactionPlanning());
    Connection observer(company.source());
    {
        Transaction transaction(db);
        EXPECT_EQ(settings(), dialect::transactionPlanning());
        db.insert("pair", {{"id", 1}});
        EXPECT_EQ(observer.value("select count(*) from pair").integer(), 0);
        transaction.commit();
    }
    EXPECT_EQ(settings(), outside);
    EXPECT_EQ(observer.value("select count(*) from pair").integer(), 1);

    // A commit that the server refuses is an error, and leaves nothing of the transaction behind.
    {
        Transaction transaction(db);
        db.insert("pair", {{"id", 2}});
        db.insert("pair", {{"id", 2}});
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_EQ(settings(), outside);
    EXPECT_EQ(observer.value("select count(*) from pair").integer(), 1);
    {
        Transaction transaction(db);
        db.insert("pair", {{"id", 3}});
    }
    db.insert("pair", {{"id", 4}});
    EXPECT_EQ(observer.value("select string_agg(cast(id as varchar), ',' order by id) from pair").text(), "1,4");
}

// Every code compares in the case-blind collation, whose every row hashed costs the server far more than it counts:
// a posting's few codes are looked up in the index even of a table of a few hundred rows, read or written.
// The beginning travels with the first statement, or savepoint, of a transaction: one request for both. A transaction
// that sends nothing sends no request.
TEST_F(Database, ATransactionBeginsInTheRequestOfItsFirstStatement) {
    given(scratch);
    Connection observer(company.source());
    auto sent = [&, last = db.requests()]() mutable { return db.requests() - std::exchange(last, db.requests()); };
    {
        Transaction transaction(db);
        transaction.commit();
    }
    { Transaction transaction(db); }
    EXPECT_EQ(sent(), 0);
    {
        Transaction transaction(db);
        db.insert("scratch", {{"id", 1}, {"t", "uno"}});
        EXPECT_EQ(sent(), 1);
        // Inside the transaction: another workstation sees nothing yet, and the planning holds.
        EXPECT_EQ(observer.value("select count(*) from scratch").integer(), 0);
        EXPECT_EQ(db.value("select current_setting('plan_cache_mode')").text(), "force_generic_plan");
        transaction.commit();
    }
    EXPECT_EQ(db.requestsOfLastTransaction(), 3);
    EXPECT_EQ(observer.value("select count(*) from scratch").integer(), 1);
    EXPECT_EQ(db.value("select current_setting('plan_cache_mode')").text(), "auto");

    // A first statement that fails fails the transaction, which leaves nothing behind.
    sent();
    try {
        Transaction transaction(db);
        db.insert("scratch", {{"id", 2}, {"t", "dos"}});
        db.insert("scratch", {{"id", 1}});
        transaction.commit();
        ADD_FAILURE() << "A duplicate key was stored";
    } catch (const DbError& error) {
        EXPECT_TRUE(dialect::isDuplicateKey(error)) << error.description.toStdString();
        EXPECT_TRUE(error.transaction);
    }
    EXPECT_EQ(sent(), 3);
    try {
        Transaction transaction(db);
        db.query("select absent from scratch");
        ADD_FAILURE() << "A column that is not there was read";
    } catch (const DbError& error) {
        EXPECT_THAT(error.statement, Mentions("select absent"));
        EXPECT_TRUE(error.transaction);
    }
    EXPECT_THAT(rows("select t from scratch order by id"), ElementsAre("uno"));
    {
        // A first read answers its rows; a savepoint first takes the beginning along.
        Transaction transaction(db);
        EXPECT_THAT(db.query("select id, t from scratch").texts("t"), ElementsAre("uno"));
        transaction.commit();
    }
    sent();
    {
        Transaction transaction(db);
        EXPECT_FALSE(db.attempt([&] { db.insert("scratch", {{"id", 3}, {"t", "tres"}}); }));
        EXPECT_EQ(sent(), 3);
        transaction.commit();
    }
    EXPECT_EQ(observer.value("select count(*) from scratch").integer(), 2);
}

// The first statement keeps its plan in the server from one transaction to the next, its values given anew each time;
// a request that failed, whether in the statement or in its values, leaves the next to work as the first did.
TEST_F(Database, AFirstStatementKeepsItsPlanFromOneTransactionToTheNext) {
    given(scratch);
    given("insert into scratch (id, t) values (1, 'uno'), (2, 'dos'), (3, 'tres')");
    const auto keptPlans = [&] {
        return db.value("select count(*) from pg_prepared_statements where from_sql").integer();
    };
    const auto firstRead = [&](const Value& id) {
        Transaction transaction(db);
        const QStringList read =
            db.query(Sql::withMarkers("select t from scratch where id = cast(? as integer) and t <> '?'", {id}))
                .texts("t");
        transaction.commit();
        return read;
    };
    EXPECT_THAT(firstRead(1), ElementsAre("uno"));
    const qint64 kept = keptPlans();
    EXPECT_GE(kept, 1);
    EXPECT_THAT(firstRead(3), ElementsAre("tres"));
    EXPECT_THAT(firstRead(2), ElementsAre("dos"));
    EXPECT_EQ(keptPlans(), kept);
    try {
        firstRead("x");
        ADD_FAILURE() << "A text was compared as a number";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.transaction);
    }
    // The failure was the values', and the plan serves again without being made anew.
    EXPECT_THAT(firstRead(3), ElementsAre("tres"));
    EXPECT_EQ(keptPlans(), kept);
    // A plan of whole rows whose table gains a column is made anew once the program forgets its plans.
    const auto wholeRow = [&] {
        Transaction transaction(db);
        const Table rows = db.query(Sql::withMarkers("select * from scratch where id = cast(? as integer)", {1}));
        transaction.commit();
        return rows.columns().size();
    };
    const qsizetype columns = wholeRow();
    given("alter table scratch add column extra integer");
    db.forgetPreparedStatements();
    EXPECT_EQ(wholeRow(), columns + 1);
    // A statement that the server cannot plan without its values' types, and a command that it cannot keep as a
    // plan, begin the transaction with their literals.
    {
        Transaction transaction(db);
        EXPECT_EQ(
            db.value(Sql::withMarkers("select count(*) from scratch where ? is null or t = ?", {"x", "uno"})).integer(),
            1);
        transaction.commit();
    }
    {
        Transaction transaction(db);
        db.run(dialect::lockedAgainstWriters({"scratch"}));
        db.insert("scratch", {{"id", 4}, {"t", "cuatro"}});
        transaction.commit();
    }
    EXPECT_THAT(firstRead(4), ElementsAre("cuatro"));
}

// Only what the server reads as markers is numbered, and only statements that it can keep as a plan.
TEST(Dialect, NumbersTheMarkersOfAStatementThatCanBeKept) {
    struct Case {
        QString statement;
        std::optional<QString> numbered;
        std::size_t count = 0;
    };
    const std::vector<Case> cases{
        {"select ? from t where a = ? and b = '?' and \"c?\" = ?",
         "select $1 from t where a = $2 and b = '?' and \"c?\" = $3", 3},
        {" (select 'it''s ?' || ?)", " (select 'it''s ?' || $1)", 1},
        {"update t set a = E'\\' ?' where b = ?", "update t set a = E'\\' ?' where b = $1", 1},
        {"insert into t values (?) -- why?\n, (/* a ? /* b? */ ? */ ?)",
         "insert into t values ($1) -- why?\n, (/* a ? /* b? */ ? */ $2)", 2},
        {"with x as (select $q$ ? $q$ as a, ?) delete from t", "with x as (select $q$ ? $q$ as a, $1) delete from t",
         1},
        {"VALUES (a$b, ?)", "VALUES (a$b, $1)", 1},
        {"select 1", "select 1", 0},
        {"select $1", std::nullopt},
        {"select 'open ?", std::nullopt},
        {"lock table t in share mode", std::nullopt},
        {"call p(?)", std::nullopt},
    };
    for (const Case& each : cases) {
        const std::optional<dialect::NumberedMarkers> numbered = dialect::numberedMarkers(each.statement);
        ASSERT_EQ(numbered.has_value(), each.numbered.has_value()) << each.statement.toStdString();
        if (numbered) {
            EXPECT_EQ(numbered->text, *each.numbered) << each.statement.toStdString();
            EXPECT_EQ(numbered->count, each.count) << each.statement.toStdString();
        }
    }
}

TEST_F(Database, ATransactionFindsAFewCodesOfASmallTableInItsIndex) {
    given("create table coded (code varchar(15) collate es primary key, quantity integer)");
    given("insert into coded select lpad(cast(n as varchar), 15, '0'), n from generate_series(1, 400) as n");
    given("analyze coded");
    const QString codes = "concat_ws(chr(31), '000000000000007', '000000000000093', '000000000000211')";
    const auto plan = [&](const QString& statement) { return rows("explain execute " + statement).join('\n'); };
    Transaction transaction(db);
    // As the postings send them: the codes read as one value, and the changes as one list for each column.
    db.run("prepare reading (varchar) as select quantity from coded where " +
           QString(dialect::isOneOf("code", {}).text()).replace(u'?', "$1"));
    db.run("prepare changing (varchar[], integer[]) as update coded set quantity = quantity + listed.v1 "
           "from unnest($1, $2) as listed (v0, v1) where coded.code = listed.v0");
    for (const QString& statement :
         {"reading(" + codes + ")", "changing(string_to_array(" + codes + ", chr(31)), array[1, 2, 3])"}) {
        const std::string shown = plan(statement).toStdString();
        EXPECT_THAT(shown, testing::HasSubstr("Index Scan using coded_pkey"));
        EXPECT_THAT(shown, testing::Not(testing::HasSubstr("Seq Scan on coded")));
    }
}

TEST_F(Database, GatheredWritesTravelTogetherAndApartWhereOneWouldSeeAnother) {
    given(scratch);
    given("create table other (id integer primary key, n integer)");
    given("create table third (id integer primary key)");
    auto sent = [&, last = db.requests()]() mutable { return db.requests() - std::exchange(last, db.requests()); };
    const auto ids = [&](const char* table) {
        return rows(QString("select string_agg(cast(id as varchar), ',' order by id) from %1").arg(table)).value(0);
    };
    db.insert("other", {{"id", 1}, {"n", 1}});
    {
        Transaction transaction(db);
        sent();
        {
            GatheredWrites gathered(db);
            db.insert("scratch", {{"id", 1}});
            updateEach(db, "other", {RowChange{{{"id", 1}}}.increase("n", 4)});
            db.insertAll("third", {{{"id", 1}}, {{"id", 2}}});
            EXPECT_EQ(sent(), 0);
            gathered.send();
            EXPECT_EQ(sent(), 1);
            // Each sees what was sent before it: the update waits until the insert of its table has gone. Writes
            // of other explanations wait together.
            db.insert("scratch", {{"id", 2}});
            db.write("update scratch set t = 'seen' where id = 2");
            db.orSay("Otra explicación").insert("other", {{"id", 3}, {"n", 0}});
            EXPECT_EQ(sent(), 1);
            // A write whose count is read goes at once, after what waits.
            EXPECT_EQ(db.run("update other set n = n where id in (1, 3)"), 2);
            EXPECT_EQ(sent(), 2);
            // A query sends what waits first, and reads it.
            EXPECT_EQ(ids("other"), "1,3");
            EXPECT_EQ(ids("third"), "1,2");
            db.insert("other", {{"id", 4}, {"n", 0}});
        }
        EXPECT_EQ(ids("other"), "1,3,4");
        transaction.commit();
    }
    EXPECT_EQ(rows("select t from scratch where id = 2"), QStringList{"seen"});
    EXPECT_EQ(rows("select n from other where id = 1"), QStringList{"5"});
    EXPECT_EQ(ids("scratch"), "1,2");

    // The failure of one is the failure of them all; on the way up they are dropped.
    try {
        Transaction transaction(db);
        GatheredWrites gathered(db);
        db.insert("other", {{"id", 9}, {"n", 0}});
        db.insert("scratch", {{"id", 1}});
        gathered.send();
        ADD_FAILURE() << "A duplicate key was stored";
    } catch (const DbError& error) {
        EXPECT_TRUE(dialect::isDuplicateKey(error)) << error.description.toStdString();
    }
    try {
        GatheredWrites gathered(db);
        db.insert("other", {{"id", 10}, {"n", 0}});
        throw std::runtime_error("given up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ids("other"), "1,3,4");
}

// In a scope that lets them, the writes that wait go in the request of the next statement that reads, unless it names
// one of their tables; a failure is worded as its own part's.
TEST_F(Database, WaitingWritesGoWithTheNextReadThatNamesNoneOfTheirTables) {
    given(scratch);
    given("create table other (id integer primary key, n integer)");
    given("create table third (id integer primary key)");
    db.insert("other", {{"id", 1}, {"n", 1}});
    auto sent = [&, last = db.requests()]() mutable { return db.requests() - std::exchange(last, db.requests()); };
    {
        Transaction transaction(db);
        db.insert("scratch", {{"id", 1}});
        sent();
        {
            GatheredWrites carried(db, GatheredWrites::Carried::ByTheNextRead);
            db.insert("scratch", {{"id", 2}});
            db.insertAll("third", {{{"id", 3}}, {{"id", 4}}});
            // A read of another table, and one that begins with a WITH of its own, carry them.
            EXPECT_EQ(db.value("with o as (select n from other where id = 1) select n from o").integer(), 1);
            EXPECT_EQ(sent(), 1);
            db.insert("scratch", {{"id", 5}});
            EXPECT_THAT(db.row(Sql("update other set n = n + 1 where id = 1 returning n"))->integer("n"), 2);
            EXPECT_EQ(sent(), 1);
            // One that names their table sends them first, and sees them.
            db.insert("scratch", {{"id", 6}});
            EXPECT_EQ(db.value("select count(*) from scratch").integer(), 4);
            EXPECT_EQ(sent(), 2);
        }
        {
            // Without being told, a scope's reads send what waits first.
            GatheredWrites gathered(db);
            db.insert("scratch", {{"id", 7}});
            EXPECT_EQ(db.value("select n from other").integer(), 2);
            EXPECT_EQ(sent(), 2);
        }
        transaction.commit();
    }
    EXPECT_EQ(rows("select count(*) from scratch"), QStringList{"5"});
    EXPECT_EQ(rows("select count(*) from third"), QStringList{"2"});

    const auto saved = [&](const std::function<void()>& carrier) -> QString {
        try {
            Transaction transaction(db);
            GatheredWrites carried(db, GatheredWrites::Carried::ByTheNextRead);
            explainingStep(Message("No fue posible guardar las líneas"), [&] {
                db.orSay("Líneas").insert("scratch", {{"id", 1}});
            });
            explainingStep(Message("No fue posible leer el saldo"), carrier);
            transaction.commit();
        } catch (const DbError& error) {
            return error.explanation.value_or(Message()).text + " | " + error.followUp.value_or(Message()).text;
        }
        return "saved";
    };
    // The waiting write's failure, named by its table, is worded where it was made; the carrier's own where it is.
    EXPECT_EQ(saved([&] { db.value("select n from other"); }), "Líneas | No fue posible guardar las líneas");
    given("delete from scratch where id = 1");
    EXPECT_EQ(saved([&] { db.orSay("Saldo").value("select n / 0 from other"); }),
              "Saldo | No fue posible leer el saldo");
    db.sabotage = [](const QString& statement) { return statement.startsWith("select n from"); };
    EXPECT_EQ(saved([&] { db.orSay("Saldo").value("select n from other"); }), "Saldo | No fue posible leer el saldo");
    db.sabotage = nullptr;
    EXPECT_EQ(rows("select count(*) from scratch"), QStringList{"4"});
    EXPECT_EQ(saved([&] { db.value("select n from other"); }), "saved");
    EXPECT_EQ(rows("select count(*) from scratch"), QStringList{"5"});
}

TEST_F(Database, AGatheredWriteThatFailsIsWordedAsWhereItWasMadeWhicheverStepSendsIt) {
    given(scratch);
    given("create table other (id integer primary key, n integer)");
    db.insert("other", {{"id", 1}, {"n", 1}});
    // The header and the lines wait; the third step's query sends them.
    const auto saved = [&](const std::function<void()>& lines) -> QString {
        try {
            Transaction transaction(db);
            GatheredWrites gathered(db);
            explainingStep(Message("No fue posible guardar el encabezado"), [&] {
                explaining(Message("Encabezado: {error}"), [&] { db.insert("scratch", {{"id", 1}}); });
            });
            explainingStep(Message("No fue posible guardar las líneas"), lines);
            explainingStep(Message("No fue posible guardar el asiento"), [&] { db.query("select 1"); });
            transaction.commit();
        } catch (const DbError& error) {
            return error.explanation.value_or(Message()).text + " | " + error.followUp.value_or(Message()).text;
        }
        return "saved";
    };
    // Named by the server, through its constraint.
    EXPECT_EQ(saved([&] {
                  db.orSay("Líneas").insert("other", {{"id", 1}, {"n", 0}});
              }),
              "Líneas | No fue posible guardar las líneas");
    // A failure that names no table is the first part's.
    EXPECT_EQ(saved([&] { db.write("update other set n = n / 0 where id = 1"); }),
              "Encabezado: {error} | No fue posible guardar el encabezado");
    // A fault injected into a part is that part's.
    db.sabotage = [](const QString& statement) { return statement.startsWith("update other"); };
    EXPECT_EQ(saved([&] { db.write("update other set n = n + 1 where id = 1"); }),
              "No fue posible guardar las líneas | ");
    db.sabotage = nullptr;

    EXPECT_EQ(saved([&] { db.write("update other set n = n + 1 where id = 1"); }), "saved");
    EXPECT_EQ(rows("select n from other"), QStringList{"2"});
    EXPECT_EQ(rows("select id from scratch"), QStringList{"1"});
}

TEST_F(Database, AToleratedFailureLosesOnlyItsOwnWork) {
    given(scratch);
    Transaction transaction(db);
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(db.attempt([&] { db.query("select absent from scratch where id = :id", {{"id", 1}}); }));
    db.insert("scratch", {{"id", 1}});
    const auto error = db.attempt([&] {
        db.insert("scratch", {{"id", 2}});
        db.insert("scratch", {{"id", 1}});
    });
    ASSERT_TRUE(error);
    EXPECT_TRUE(dialect::isDuplicateKey(*error)) << error->state.toStdString();
    db.insert("scratch", {{"id", 3}});
    transaction.commit();
    EXPECT_THAT(rows("select id from scratch order by id"), ElementsAre("1", "3"));

    // A write that waits to be sent is not the attempt's own, and its failure is not tolerated there.
    Transaction another(db);
    GatheredWrites gathered(db);
    db.insert("scratch", {{"id", 1}});
    EXPECT_THROW(db.attempt([&] { db.query("select 1"); }), DbError);
}

TEST_F(Database, AStatementRunAgainTakesItsNewValues) {
    given(scratch);
    // One statement for every row: the buffers of its values grow, shrink and change type from one run to the next.
    const QStringList texts{"", "a", QString(300, 'l') + "ñ", "b", QString(2100, 'w') + "€", ""};
    const QString insert = "insert into scratch (id, t) values (:id, :t)";
    for (int id = 0; id < texts.size(); ++id)
        db.run(insert, {{"id", id}, {"t", texts[id]}});
    for (int id = 0; id < texts.size(); ++id)
        EXPECT_EQ(value("select t from scratch where id = :id", {{"id", id}}), Value(texts[id])) << id;
    EXPECT_EQ(db.query("select id from scratch where id > :id", {{"id", 3}}).size(), 2);
    EXPECT_TRUE(db.query("select id from scratch where id > :id", {{"id", 9}}).empty());
    EXPECT_EQ(db.run("update scratch set t = :t where id > :id", {{"t", "x"}, {"id", 9}}), 0);

    // A failed run tells the server's words and leaves the statement ready for the next.
    try {
        db.run(insert, {{"id", 1}, {"t", "twice"}});
        ADD_FAILURE() << "A duplicate key was stored";
    } catch (const DbError& error) {
        EXPECT_TRUE(dialect::isDuplicateKey(error)) << error.state.toStdString();
        EXPECT_THAT(error.description, Mentions("duplicate key value violates unique constraint"));
        EXPECT_FALSE(error.description.startsWith("ERROR")) << error.description.toStdString();
    }
    db.run(insert, {{"id", 7}, {"t", "again"}});
    EXPECT_EQ(value("select t from scratch where id = :id", {{"id", 7}}), "again");
}

TEST_F(Database, ProbesAskTheCatalogueOnce) {
    given("create function usp_twice(amount numeric, out result numeric) language sql as 'select amount * 2'");
    Catalogue& catalogue = session.catalogue;
    EXPECT_TRUE(catalogue.fnc_existenparametrosusp("USP_Twice", "@Amount"));
    EXPECT_TRUE(catalogue.fnc_existecampotabla("FADOCUMENT", "cNumDocume"));
    const qint64 before = db.requests();
    EXPECT_FALSE(catalogue.fnc_existecampotabla("fadocument", "absent"));
    EXPECT_FALSE(catalogue.fnc_existeusp("absent"));
    EXPECT_TRUE(catalogue.hasView("ClienteFac"));
    EXPECT_EQ(db.requests(), before);
    EXPECT_FALSE(catalogue.fnc_existecampotabla("absent", "absent"));
    EXPECT_EQ(catalogue.column("inunidades", "cnomunidad")->length, 60);
    EXPECT_EQ(db.call("usp_twice", {1.25_d}).front().number("result"), 2.5_d);
    EXPECT_THROW(catalogue.tableIn("histo; drop table x", "gebitacora"), DbError);
}

// A select list and what is derived from the columns are kept for the session, and made again once the catalogue
// forgets, whether the list is a constant or spelled anew.
TEST_F(Database, WhatIsMadeOfTheColumnsIsMadeAgainAfterTheyChange) {
    given("create table scratch (a integer, b integer)");
    Catalogue& catalogue = session.catalogue;
    static const QStringList constant{"a", "b", "c"};
    int made = 0;
    const auto derived = [&] {
        return catalogue.derived<QString>("scratch's list", [&] {
            ++made;
            return catalogue.selectList("scratch", constant);
        });
    };
    EXPECT_EQ(catalogue.selectList("scratch", constant), "a, b");
    EXPECT_EQ(catalogue.selectList("scratch", constant, "s"), "s.a, s.b");
    EXPECT_EQ(catalogue.selectList("scratch", QStringList{"c", "a"}), "a");
    const std::shared_ptr<const QString> held = derived();
    EXPECT_EQ(*derived(), "a, b");
    EXPECT_EQ(made, 1);

    given("alter table scratch add column c integer");
    catalogue.forget();
    EXPECT_EQ(catalogue.selectList("scratch", constant), "a, b, c");
    EXPECT_EQ(catalogue.selectList("scratch", QStringList{"c", "a"}), "c, a");
    EXPECT_EQ(*derived(), "a, b, c");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(*held, "a, b");

    // A list changed where it is kept is another list.
    QStringList changing{"a"};
    EXPECT_EQ(catalogue.selectList("scratch", changing), "a");
    changing[0] = "b";
    EXPECT_EQ(catalogue.selectList("scratch", changing), "b");
    EXPECT_EQ(catalogue.selectList("scratch", {"absent"}), "*");
}

TEST_F(Database, AnOptionalColumnIsInUseWhereItExistsAndTheSuiteMarksIt) {
    Catalogue& catalogue = session.catalogue;
    given("update geopccampo set cenusocamp = 'N'");
    EXPECT_FALSE(catalogue.fnc_activocampotabla("cpprovedor", "cgenalertf"));
    given("update geopccampo set cenusocamp = 'S'");
    // Asked once a session.
    EXPECT_FALSE(catalogue.fnc_activocampotabla("CPPROVEDOR", "CGENALERTF"));
    catalogue.forget();
    EXPECT_TRUE(catalogue.fnc_activocampotabla("CPPROVEDOR", "CGENALERTF"));
    given("insert into geopccampo (ctablacamp, cnombcampo, cenusocamp) values ('cpprovedor', 'absent', 'S')");
    EXPECT_FALSE(catalogue.fnc_activocampotabla("cpprovedor", "absent"));
}

TEST_F(Database, ANumberThatIsNoneIsAnErrorNeverZero) {
    // A column read many rows at a time, one read cell by cell beside a text of no bounded width, and a float.
    for (const char* select :
         {"select n from (values (1.5::numeric), ('NaN'::numeric)) v(n) order by n",
          "select cast('x' as varchar) as t, 'NaN'::numeric as n", "select 'Infinity'::float8 as n"}) {
        EXPECT_THROW(db.query(select), DbError) << select;
        EXPECT_EQ(value("select 2.5::numeric"), 2.5_d) << "The statement after " << select;
    }
}

TEST_F(Database, NoConnectionIsExplainedWithoutThePassword) {
    EXPECT_THAT(refusalOf([] { Connection({.dsn = "absent"}); }),
                Mentions("No existe el origen de datos ODBC 'absent'"));
    const QString text =
        refusalOf([] { Connection({.dsn = "rt80", .userdsn = "rt80", .clavedsn = "s3;cr}et", .database = "absent"}); });
    EXPECT_THAT(text, Mentions("No fue posible conectarse"));
    EXPECT_FALSE(text.contains("s3;cr"));
}

TEST_F(Database, NoNameInTheSettingsAddsAnAttributeToTheConnection) {
    // Each would connect to another database than the data source's, or turn its encryption off.
    for (const DataSource& source :
         {DataSource{.dsn = "rt80", .userdsn = "rt80;Database=postgres"},
          DataSource{.dsn = "rt80;Database=postgres", .userdsn = "rt80"},
          DataSource{.dsn = "rt80", .userdsn = "rt80", .database = "postgres;SSLmode=disable"},
          DataSource{.dsn = "rt80", .userdsn = "{rt80}"}}) {
        EXPECT_THAT(refusalOf([&] { Connection{source}; }), Mentions("no puede llevar ';', '{' ni '}'"))
            << source.dsn.toStdString() << " " << source.userdsn.toStdString();
    }
    DataSource withPassword = company.source();
    withPassword.clavedsn = "a;Database=postgres}";
    Connection braced(withPassword);
    EXPECT_EQ(braced.value("select current_database()").text(), company.source().database);
}

// What the next test runs in a process of its own: a connection opened and closed, and the program's end.
TEST_F(Database, DISABLED_ConnectsAndEnds) {
    Connection other(company.source());
    EXPECT_EQ(other.value("select 2.5::numeric"), 2.5_d);
}

// The driver names its log after the program, the user and the process, and writes it as connections close and
// the program ends: a workstation's program leaves none in the temporary folder, where they would gather by the
// thousand.
TEST_F(Database, AProgramThatConnectedLeavesNoDriverLogBehind) {
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests", "--gtest_filter=Database.DISABLED_ConnectsAndEnds"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardOutput().toStdString();
    const QString ending = QString::number(program.processId()) + ".log";
    QStringList left;
    for (const QString& folder : {QString("/tmp"), QDir::tempPath()})
        for (const QString& name : QDir(folder).entryList({"psqlodbc_*.log", "mylog_*.log"}, QDir::Files))
            if (name.endsWith(ending))
                left << folder + "/" + name;
    left.removeDuplicates();
    EXPECT_THAT(left, testing::IsEmpty());
    for (const QString& log : left)
        QFile::remove(log);
}

} // namespace
} // namespace nivar
