#include "xkeys/seeded_cashier.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

namespace nivar::xkeys {
namespace {

/// How many sales each test types; the register's are shared out among parts that run side by side, each on a
/// display and a company of its own, all from the one seed.
constexpr int salesEach = 5;
constexpr int registerParts = 4;

/// A cashier who sells on the real program from the seed, and the invoices read back as saved.
class SeededSales : public RealProgramTest {
protected:
    /// Sells the part's sales at the till, and compares each invoice saved with what its keys typed.
    void sell(Till till, int part) {
        const std::uint64_t seed = cashierSeed();
        std::cout << "The cashier's seed: " << seed << " (NIVAR_CASHIER_SEED sets another)" << std::endl;
        RecordProperty("cashier_seed", std::to_string(seed));
        SCOPED_TRACE("NIVAR_CASHIER_SEED=" + std::to_string(seed) + ", part " + std::to_string(part));
        // A fund in the drawer, so that the register can give change.
        db.run("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', "
               "100000, 100000)");
        before_ = value("select coalesce(max(nconsdocum), 0) from fadocument").integer();
        const std::vector<ScriptedSale> sales =
            SeededCashier(seed, part, articles()).sales(till, salesEach, part * salesEach);
        ASSERT_FALSE(HasFailure()) << "the program did not start and sign on:\n" << program.log().toStdString();
        if (till == Till::Register)
            program.openRegister();
        else
            program.openQuickSale();
        ASSERT_FALSE(HasFailure()) << "the till did not open";
        for (std::size_t index = 0; index < sales.size(); ++index) {
            const ScriptedSale& sale = sales[index];
            SCOPED_TRACE(QString("sale %1 of the part, whose story is printed").arg(index + 1).toStdString());
            story_ = {};
            again_.clear();
            for (const Act& act : sale.acts) {
                perform(act);
                if (HasFatalFailure() || IsSkipped())
                    break;
            }
            std::cout << "Sale " << index + 1 << " of the part:\n  " << story_.join("\n  ").toStdString() << std::endl;
            if (HasFatalFailure() || IsSkipped())
                return;
            expectSaved(int(index), sale.invoice);
        }
        EXPECT_EQ(savedSoFar(), qint64(sales.size())) << "invoices that nobody typed";
        EXPECT_TRUE(program.running()) << program.log().toStdString();
    }

private:
    /// The products with stock that cost up to 4,000 before tax, so that the credit sales stay within the
    /// associates' credit.
    std::vector<Article> articles() {
        std::vector<Article> articles;
        for (const Row& row :
             db.query("select substr(cnumproduc, 3) as code, nprecioven, nimpuestos from inproducto "
                      "where substr(cnumproduc, 1, 6) = '007441' and cmaneexist = 'S' and nprecioven <= 4000 "
                      "order by cnumproduc"))
            articles.push_back({row.text("code"), row.number("nprecioven"), row.number("nimpuestos")});
        EXPECT_GE(articles.size(), 100u);
        return articles;
    }

    qint64 savedSoFar() {
        return value("select count(*) from fadocument where nconsdocum > " + QString::number(before_)).integer();
    }

    void perform(const Act& act) {
        switch (act.kind) {
        case Act::Kind::Type: {
            const std::size_t from = display.keysTyped();
            display.strokes(act.strokes);
            const std::vector<milliseconds> gaps = display.gapsSince(from);
            const milliseconds widest = gaps.empty() ? 0ms : *std::ranges::max_element(gaps);
            const milliseconds withinScans = XDisplay::widestWithinScans(act.strokes, gaps);
            story_ += act.told + QString(" [widest gap %1 ms; within a scan %2]")
                                     .arg(widest.count())
                                     .arg(QString::fromStdString(told(withinScans)));
            // Where a box stands, every key's stamp tells.
            if (act.onTheBox || act.raises)
                story_ += "stamped " + QString::fromStdString(told(gaps));
            if (act.onTheBox)
                typedOnTheBox(act, withinScans, widest, gaps);
            if (act.raises)
                typedBehindABox(act, gaps);
            break;
        }
        case Act::Kind::AwaitWindow:
            story_ += act.told;
            ASSERT_NE(display.awaitActive(act.title).id, 0ul) << "\"" << act.title.toStdString() << "\" never showed";
            break;
        case Act::Kind::Read:
            story_ += act.told;
            std::this_thread::sleep_for(1100ms);
            break;
        case Act::Kind::AwaitGone:
            ASSERT_TRUE(display.awaitGone(act.title)) << "\"" << act.title.toStdString() << "\" stands";
            if (!again_.empty()) {
                program.settle();
                const milliseconds gap = display.strokesStamped(std::exchange(again_, {}));
                story_ += "typed again [widest gap " + QString::fromStdString(told(gap)) + "]";
            }
            break;
        case Act::Kind::AwaitSaved:
            story_ += act.told;
            ASSERT_TRUE(XDisplay::waitFor([&] { return savedSoFar() >= act.invoices; }))
                << "invoice " << act.invoices << " of the part never saved";
            break;
        case Act::Kind::AwaitPrinted:
            ASSERT_TRUE(XDisplay::waitFor([&] { return program.printed().size() >= act.printed; }))
                << "no file printed";
            break;
        }
    }

    /// Keys typed on a box once it could be read, judged by how the server stamped them: within a burst the program
    /// takes them whole, and the invoice holds what they typed; split, nothing of them reaches the window, and the
    /// cashier types them again once the box is gone, so that the invoice holds them once all the same. Apart, they
    /// are two typings, whose second the program may take as a scan of its own, as a cashier may mean it, and an Enter
    /// so late after the scan's is one on its own, which answers the box: nothing that follows can be expected of the
    /// part.
    void typedOnTheBox(const Act& act, milliseconds gap, milliseconds widest, const std::vector<milliseconds>& gaps) {
        if (stampedAs(widest) == Stamped::Apart)
            GTEST_SKIP() << "the server stamped the keys typed on the box " << told(gaps)
                         << " apart: the part's invoices cannot be expected from there on";
        switch (stampedAs(gap)) {
        case Stamped::InABurst:
            break;
        case Stamped::Split:
            again_ = act.strokes;
            story_ += "nothing of it reaches the sale; typed again once the box is gone";
            break;
        case Stamped::Apart:
            GTEST_SKIP() << "the server stamped the keys typed on the box " << told(gap)
                         << ": the part's invoices cannot be expected from there on";
        }
    }

    /// Keys typed behind the one that raised a box, in its burst: the program holds them for the window, whole, where
    /// the server stamped each before the box could be read (`beforeItCouldBeRead`). A burst of them that it stamped
    /// half a second after the raising key or later came where the box may have been read, or not, as the program
    /// placed its showing: whole or nothing of them may reach the window, and the part's invoices cannot be expected
    /// from there on.
    void typedBehindABox(const Act& act, const std::vector<milliseconds>& gaps) {
        if (*act.raises >= gaps.size())
            return;
        const std::vector<milliseconds> behind(gaps.begin() + std::ptrdiff_t(*act.raises), gaps.end());
        if (!beforeItCouldBeRead(behind))
            GTEST_SKIP() << "the server stamped the keys behind the box's " << told(behind)
                         << ", where it may have been read: the part's invoices cannot be expected from there on";
    }

    /// The `index`th invoice of the part, read back: its customer and total, its lines in order, its payments.
    void expectSaved(int index, const ExpectedInvoice& expected) {
        const QStringList header =
            rows(QString("select nconsdocum, coalesce(cidasociad, ''), nmontotota from fadocument where nconsdocum > "
                         "%1 order by nconsdocum offset %2 limit 1")
                     .arg(before_)
                     .arg(index));
        ASSERT_EQ(header.size(), 1) << "no invoice saved";
        const QString id = header[0].section('|', 0, 0);
        EXPECT_EQ(header[0].section('|', 1), expected.customer + "|" + expected.total().toString());
        EXPECT_EQ(rows("select substr(cnumproduc, 3), ncantidad, npreciouni, npreciotot from "
                       " fadetadocu where nconsdocum = " +
                       id + " order by norden"),
                  expected.lineTexts());
        EXPECT_EQ(rows("select ccodformpa, nmontoreci, nmontoapli from fapagodocu where nconsdocum = " + id +
                       " order by ccodformpa, nmontoapli"),
                  expected.paymentTexts());
    }

    qint64 before_ = 0;
    /// What the cashier did in the sale so far, with the widest gap that the server stamped between each act's keys.
    QStringList story_;
    /// The keys typed on a box that reached nothing, typed again once the box is gone.
    std::vector<Stroke> again_;
};

class AtTheRegister : public SeededSales, public testing::WithParamInterface<int> {};

TEST_P(AtTheRegister, EachInvoiceSavedHoldsWhatTheCashiersKeysTyped) {
    sell(Till::Register, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SeededCashier, AtTheRegister, testing::Range(0, registerParts));

/// The quick sale's part follows the register's, under their one name.
class AtTheQuickSale : public SeededSales, public testing::WithParamInterface<int> {};

TEST_P(AtTheQuickSale, EachInvoiceSavedHoldsWhatTheCashiersKeysTyped) {
    sell(Till::QuickSale, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SeededCashier, AtTheQuickSale, testing::Values(registerParts));

} // namespace
} // namespace nivar::xkeys
