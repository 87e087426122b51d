/*
 * Checks the in-memory Table and Row: sorting, grouping, appending and finding cells by column
 * name. The first three tests share the small table built by sales(), while the others build rows
 * of their own. Column names match in any letter case, whether they come from a literal, a QString
 * or a character buffer whose letters change between calls.
 */
#include "base/table.h"
#include "support/printers.h"

#include <gmock/gmock.h>

#include <cstring>

namespace nivar {
namespace {

using testing::ElementsAre;

// The rows hold what sorting and grouping must decide: a null code, a letter beyond ASCII, and B
// and b, which count as equal. The amounts are distinct, so a total shows which rows went into it.
Table sales() {
    return {{"Code", "note", "amount"},
            {{"ñ", "first", 1}, {"B", "second", 2.5_d}, {Value(), "third", 4}, {"b", "fourth", 8}, {"o", "fifth", 16}}};
}

TEST(Table, SortsStablyAsTheDatabaseDoes) {
    // The null code comes first and ñ falls between b and o. B and b tie, so they keep their input
    // order, second before fourth.
    EXPECT_THAT(sales().sorted({"CODE"}).texts("note"), ElementsAre("third", "second", "fourth", "first", "fifth"));
    EXPECT_EQ(sales().sorted({"-amount"}).front().text("note"), "fifth");
    // Five rows leave four codes, because B and b are one.
    EXPECT_EQ(sales().selected({"code"}).distinct().size(), 4);
}

TEST(Table, GroupsTakeTheirLastRow) {
    const Table groups = sales().grouped({"code"}, {"amount"});
    // Groups come out in code order. B and b add up to 2.5 + 8 = 10.5, and the group's note is
    // that of its later row, fourth.
    EXPECT_THAT(groups.texts("amount"), ElementsAre("4", "10.5", "1", "16"));
    EXPECT_EQ(groups[1].text("note"), "fourth");
}

TEST(Table, AppendsByName) {
    Table table = sales();
    table.append(Row{{"amount", 32}, {"extra", "x"}});
    // The five sales add up to 31.5, and the new row brings 32. Its extra column reads as null in
    // the older rows, whereas a name found nowhere throws.
    EXPECT_EQ(table.sum("amount"), 63.5_d);
    EXPECT_TRUE(table.front()["extra"].isNull());
    EXPECT_THROW(table.front()["absent"], std::out_of_range);
}

TEST(Table, ARowFindsItsColumnsInAnyCase) {
    const Row row{{"CNumProduc", 1}, {"nexistenci", 2}};
    for (const char* name : {"cnumproduc", "CNUMPRODUC", "cNumProduc"})
        EXPECT_EQ(row.integer(name), 1) << name;
    EXPECT_EQ(row.integer("NExistenci"), 2);
    for (const char* name : {"cnumprodu", "CNUMPRODU", ""})
        EXPECT_FALSE(row.has(name)) << name;
}

// A cell set by a literal's name is the column's in any case, and a name the row lacks is added as spelled.
TEST(Table, ARowSetsACellByItsNameAsItReadsOne) {
    Row row{{"CNumProduc", 1}, {"nexistenci", 2}};
    row.set("cnumproduc", 5);
    row.set(QString("NEXISTENCI"), 6);
    row.set("ntotal", 7);
    EXPECT_EQ(row.columns(), QStringList({"cnumproduc", "nexistenci", "ntotal"}));
    EXPECT_EQ(row.integer("CNUMPRODUC"), 5);
    EXPECT_EQ(row.integer("nexistenci"), 6);
    EXPECT_EQ(row.integer(QString("NTotal")), 7);
    // The buffer keeps its address while its letters change, so a lookup that went by address
    // alone would write 9 into ntotal.
    char name[16] = "ntotal";
    row.set(name, 8);
    std::strcpy(name, "nprecio");
    row.set(name, 9);
    EXPECT_EQ(row.integer("ntotal"), 8);
    EXPECT_EQ(row.integer("nprecio"), 9);
}

TEST(Table, ARowFindsASpelledNameByItsLettersInAnyCase) {
    const Row row{{"ccodigocaj", 1}, {"ccodbodega", 2}, {QString::fromUtf8("año"), 3}};
    char name[16] = "ccodigocaj";
    EXPECT_EQ(row.integer(name), 1);
    EXPECT_EQ(row.integer(name), 1);
    // The same address with other letters, as a reused buffer has.
    std::strcpy(name, "ccodigocajx");
    EXPECT_FALSE(row.has(name));
    std::strcpy(name, "ccodigocaj");
    EXPECT_EQ(row.integer(name), 1);
    std::strcpy(name, "ccodbodega");
    EXPECT_EQ(row.integer(name), 2);
    std::strcpy(name, "ccodigoca");
    EXPECT_FALSE(row.has(name));
    std::strcpy(name, "CCODIGOCAJ");
    EXPECT_EQ(row.integer(name), 1);
    EXPECT_EQ(row.integer("año"), 3);
    EXPECT_EQ(row.integer("AÑO"), 3);
    EXPECT_FALSE(row.has("añoo"));
}

// A hundred names force collisions in a small lookup table, and the later rounds look each name up
// again after the others have had their turn.
TEST(Table, ManyNamesSharingPlacesStillFindTheirColumns) {
    QStringList columns;
    std::vector<std::string> names;
    std::vector<Value> values;
    for (int column = 0; column < 100; ++column) {
        names.push_back("c" + std::to_string(column));
        columns += QString::fromStdString(names.back());
        values.push_back(column);
    }
    const Row row(std::make_shared<Columns>(columns), values);
    for (int round = 0; round < 3; ++round) {
        for (int column = 0; column < 100; ++column)
            ASSERT_EQ(row.integer(names[std::size_t(column)].c_str()), column) << names[std::size_t(column)];
    }
}

} // namespace
} // namespace nivar
