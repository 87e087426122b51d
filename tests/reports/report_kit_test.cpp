#include "reports/kit/statement_pieces.h"
#include "reports/other_movements.h"
#include "reports/sales/sales_report.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using testing::ElementsAre;

/// December's filters of a report that is not the sales report: the month, its voids and returns.
class MonthFilters : public PieceFilters {
public:
    MovementWindow window{QDate(2026, 12, 1).startOfDay(), QDate(2027, 1, 1).startOfDay()};
    ReportCurrency reportCurrency{.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)};
    QString local = "001";

    Sql condition(const PeriodTables&) const override { return window.holds("d.dfechacrea"); }
    Sql movements(const PeriodTables& in) const override {
        std::vector<Sql> alternatives;
        for (const QString& movements : movementTables)
            for (const Sql& movement : {voidWithin(movements, window), returnWithin(movements, window)})
                alternatives.push_back("(" + (movement && condition(in)) + ")");
        return "(" + joined(alternatives, " or ") + ")";
    }
    Sql voidedLater(const PeriodTables&) const override { return {}; }
    bool byRegister() const override { return false; }
    const ReportCurrency& currency() const override { return reportCurrency; }
    const QString& localCurrency() const override { return local; }
    bool returnsOnly() const override { return false; }
    bool showsReturns() const override { return true; }
    Sql returned() const override { return returnedWithin(window); }
};

class ReportKit : public Scenario {
protected:
    ReportKit() { givenScript("tests/reports/sales_month.sql"); }

    /// The month's rows over both periods, the voids and returns against them, regrouped by the columns given.
    QStringList month(const std::function<Sql(const Half&)>& piece, const QString& outer) {
        const auto half = [&](const PeriodTables& in) {
            const Half h(filters, in);
            return h.empty() ? Sql() : piece(h);
        };
        const Sql rows =
            overBothPeriods(half, {{PeriodPiece::Main}, {PeriodPiece::Movements, true}, {PeriodPiece::VoidedLater}});
        Table table = db.query(Sql(outer.section("%rows%", 0, 0)) + rows + outer.section("%rows%", 1));
        QStringList lines;
        for (const Row& row : table) {
            QStringList values;
            for (const QString& column : table.columns())
                values += row[column].isNumeric() ? row.number(column).toString() : row.text(column);
            lines += values.join("|");
        }
        return lines;
    }

    MonthFilters filters;
};

TEST_F(ReportKit, APieceOfEachPeriodWithTheVoidsAndTheReturnedPartAgainstIt) {
    // The void of 9102 takes its eight units; the one unit of four returned from 9104 takes a quarter of its line.
    const auto products = [](const Half& each) {
        // Each row adds up the lines of several invoices of one currency.
        const Half h = each.grouped();
        return "select l.cnumproduc, sum(" + h.quantity("l.ncantidad") + ") as ncantidad, " +
               h.amount("l.npreciotot", "nmontotota") + ", " +
               h.amount("l.nmontocost * l.ncantidad", "nmontocost", true) + h.from() + h.where() +
               " group by l.cnumproduc";
    };
    EXPECT_THAT(
        month(products,
              "select cnumproduc, sum(ncantidad) as ncantidad, sum(nmontotota) as nmontotota, sum(nmontocost) as "
              "nmontocost from (%rows%) s "
              "group by cnumproduc order by cnumproduc"),
        ElementsAre("000000000000001|1|1130|600", "007441000000001|21|5650|2100"));

    // The header's amounts take the share of the invoice that is undone, each in the report's currency.
    given("update fadocument set ccodmoneda = '002' where nconsdocum = 9104");
    given("delete from cotipocambio where dfechatipo = '2026-12-28'");
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values ('002', '2026-12-28', 500, "
          "520)");
    const auto invoices = [](const Half& h) {
        return "select d.nconsdocum, " + h.piece() + ", " + h.plain(h.undone("d.nmontotota", true), "nmontotota") +
               h.from() + h.where() +
               " and d.nconsdocum in (9102, 9104) group by d.nconsdocum, d.nmontotota, "
               "d.ccodmoneda";
    };
    EXPECT_THAT(month(invoices, "select * from (%rows%) s order by nconsdocum, npieza"),
                ElementsAre("9102|0|2000", "9102|1|-2000", "9104|0|500000", "9104|1|-125000"));
}

TEST_F(ReportKit, AReturnIsOfItsOwnInvoicesLineWhateverTheRegisterWithTheSameNumber) {
    // 9107 has 9101's number at another register, which sells from the central warehouse; the return is 9101's.
    given("update fadocument set ccodbodega = '0002' where nconsdocum = 9107");
    given("update fadetadocu set ccodbodega = '0002' where nconsdocum = 9107");
    given("insert into inmovinven (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega) "
          "values ('007441000000001', '0001', 'DE', 'DE000000000000101', '2026-12-20 10:00', 1, '0001')");
    const Sql returned =
        "select d.nconsdocum, " + returnedWithin(filters.window) +
        " as ndevuelto from fadocument d join fadetadocu l on l.nconsdocum = d.nconsdocum where l.cnumproduc = "
        "'007441000000001' and d.cnumdocume = '000000000000101' and " +
        returnWithin("inmovinven", filters.window) + " order by d.nconsdocum";
    const Table rows = db.query(returned);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().number("nconsdocum"), Decimal(9101));
    EXPECT_EQ(rows.front().number("ndevuelto"), Decimal(1));
}

TEST_F(ReportKit, AVoidThatAnInventoryClosingArchivedCountsWithoutTheEarlierPeriodsQuestion) {
    given("insert into inhmovinve select * from inmovinven where cllavedocu = 'AF00000000000010231'");
    given("delete from inmovinven where cllavedocu = 'AF00000000000010231'");
    SalesOptions options{.from = QDate(2026, 12, 1),
                         .to = QDate(2026, 12, 31),
                         .type = SalesType::ByInvoice,
                         .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)},
                         .others = OtherMovements::Voids};
    // No to the earlier invoices: November's voided invoice stays out, the archived void of the month counts.
    user.willAnswer(Answer::No);
    const Table rows = salesReport(session, options).rows;
    QStringList voids;
    for (const Row& row : rows)
        if (row.number("nmontotota") < Decimal(0))
            voids += row.text("cnumdocume") + "|" + row.number("nmontotota").toString();
    EXPECT_THAT(voids, ElementsAre("102|-2000"));
}

} // namespace
} // namespace nivar
