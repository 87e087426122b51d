#include "forms/grid.h"
#include "forms/printing/window_dialogs.h"
#include "forms/type_ahead.h"
#include "printing/layouts/printing_layouts.h"
#include "quicksale/ui/quick_sale_form.h"
#include "support/form_scenario.h"
#include "support/key_simulation.h"

#include <tuple>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using namespace drawn;

/// The kinds of draw that the keeper still places where they were not typed for, each left out of the runs, and the
/// case of its finding skipped, until the finding that it names is mended.

const KeySimulation::StillFailing stillFailing{};

/// The quick sale, with a cashier who types items ahead as the simulation draws them, the X server's repeats as it
/// sends them.
class QuickSaleSimulation : public FormScenario {
protected:
    QuickSaleSimulation() {
        showBoxes();
        repeatsAsX = true;
        closesUnscriptedDialogs = true;
        user.standingAnswer = Answer::No;
        // The register has the cash for any change, and offers the print of each sale in its dialog, to a file.
        given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic) values ('0001', '001', "
              "1000000, 1000000)");
        given("update facajas set cselecimpr = 'S' where ccodigocaj = '0001'");
        // And the stock for thousands of sales, in the shop, in all, and in the cost layers of the products valued by
        // their purchases (first in, first out or last in), whose cost is theirs alone: sold out, a line is refused.
        given("update inexistenc set nexistenci = 1000000");
        given("update inproducto set nexistenci = 1000000 where cmaneexist = 'S'");
        given("update invalprodu set ncantidad = 1000000, nexistenci = 1000000");
        session.devices->layouts.add(printingLayouts());
        session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
        session.devices->currentPrinter = Spooler::filePrinter();
    }

    static QString code(int n) { return QString::number(7441000000000 + n); }
    /// An item as a cashier types it at the quick sale, its quantity before it where one is given, each key that long
    /// after the one before.
    static QString anItem(const QString& code, std::chrono::milliseconds apart, const QString& quantity = {}) {
        return keyByKey(quantity + "{Tab}" + code + "{Enter}{Enter}{Enter}{Enter}", apart);
    }

    QStringList saleLines() {
        QStringList lines;
        const Table& rows = form_->control<Grid>("grdDetalle").rows();
        for (const Row& row : rows)
            lines += row.text("cnumproduc").right(13) + " x " + row.number("ncantidad").toString();
        return lines;
    }

    /// Types the sequence on the quick sale, the one that the sequence before left where its line entry stands empty;
    /// what went where it was not typed for, or nothing.
    QStringList run(const KeySequence& sequence, bool anew = true) {
        boxesRead.clear();
        boxKeys.clear();
        if (form_ && !anew) {
            // The lines of the sequence before deleted.
            form_->focus("grdDetalle");
            for (qsizetype left = form_->control<Grid>("grdDetalle").rows().size(); left > 0; --left)
                type("{Delete}");
            form_->focus("ncantidad");
        }
        if (anew || !form_ || !form_->isVisible() || !saleLines().isEmpty() ||
            !(*form_)["cnumproduc"].text().isEmpty() || (*form_)["ncantidad"].number() != 1 ||
            focused() != "ncantidad") {
            form_.reset();
            inDialog("fafpcajrap", "{Enter}");
            form_.emplace(workspace);
            show(*form_);
        }
        QuickSaleForm& form = *form_;
        user.questions.clear();
        user.told();
        FieldWatch cantidad(form["ncantidad"].editor(), "Cantidad");
        FieldWatch producto(form["cnumproduc"].editor(), "Producto");
        FieldWatch descuento(form["ndescuento"].editor(), "% Descuento");
        const qint64 savedBefore = value("select count(*) from fadocument").integer();
        const auto printedBefore = output.reports.size();
        stampKeysFrom(sequence.firstStamp);
        typeAhead("{+3s}" + sequence.typed());

        QStringList wrong;
        std::vector<SimulatedItem> sale = sequence.itemsFor(false);
        const std::vector<SimulatedItem> next = sequence.itemsFor(true);
        const qint64 saves = value("select count(*) from fadocument").integer() - savedBefore;
        const bool meantSaved = sequence.savesTheSale();
        if (saves > 1 || (saves > 0 && !meantSaved))
            wrong += QString("%1 sales saved").arg(saves);
        if (!form.isVisible())
            wrong += "the quick sale closed";
        const bool mustSave = sequence.saveAssured && std::ranges::any_of(sale, [](const SimulatedItem& each) {
                                  return !each.unknown && each.fate == Fate::Kept;
                              });
        if (meantSaved && saves == 0 && mustSave)
            wrong += "the sale was not saved";
        // A save refused, where the items that it needed were whole or nothing, leaves the next customer's keys to the
        // sale, as the cashier typed them after the refusal.
        if (saves == 0)
            sale.insert(sale.end(), next.begin(), next.end());
        const QStringList lines =
            saves == 0
                ? saleLines()
                : rows("select right(cnumproduc, 13) || ' x ' || ncantidad::integer from fadetadocu where nconsdocum = "
                       "(select max(nconsdocum) from fadocument) order by norden");
        if (const QString held = KeySimulation::judge(sale, lines); !held.isEmpty())
            wrong += held + " (" + lines.join(", ") + ")";
        if (saves > 0) {
            if (const QString held = KeySimulation::judge(next, saleLines()); !held.isEmpty())
                wrong += "the next sale: " + held;
            // The next customer's item is whole on the next sale or nothing: no quantity of it waits in the line entry
            // without its code, which shows the quantity of a new sale or of the line after a kept one.
            const Decimal quantity = form["ncantidad"].number();
            if (quantity != 0 && quantity != 1 && form["cnumproduc"].text().isEmpty())
                wrong += QString("the next sale's line entry holds Cantidad %1, Producto \"%2\"")
                             .arg(form["ncantidad"].text(), form["cnumproduc"].text());
            const bool printed = output.reports.size() > printedBefore;
            if (printed != (sequence.printAnswer == "{Enter}"))
                wrong += QString(printed ? "the sale printed" : "the sale did not print") + ", the answer typed for " +
                         "the print " + (sequence.printAnswer.isEmpty() ? "none" : sequence.printAnswer);
        }
        if (!user.questions.isEmpty())
            wrong += "asked \"" + user.questions.join("\", \"") + "\"";
        const QStringList codes = sequence.codes();
        for (const QString& seen : producto.noneOf(codes))
            wrong += seen + ", which is no code typed whole";
        for (const QString& seen : cantidad.seen)
            if (seen.size() - seen.indexOf(": ") - 2 > 2)
                wrong += seen + ", which is no quantity typed";
        for (const QString& seen : descuento.seen)
            if (seen.contains(QRegularExpression("[1-9]")))
                wrong += seen + ", though nobody typed a discount";
        return wrong;
    }

    /// Types the `part`th of four parts of a run, side by side with the others.
    void simulate(int part) {
        KeySimulation::simulatePart(
            KeySimulation::Till::QuickSale, {code(5), code(6), code(7), code(8), code(17)}, 20270104, 1100, part,
            stillFailing, [this](const KeySequence& sequence, bool anew) { return run(sequence, anew); },
            [this] { return "The boxes read: " + boxesRead.join("; "); });
    }

    std::optional<QuickSaleForm> form_;
};

// The cases that the simulation found, each shrunk to the fewest keys that still went wrong.

const QString unknown = "7441000009999";

SimulatedItem item(const QString& code, int quantity = 1, Fate fate = Fate::Kept) {
    return {code, quantity, code == unknown, false, fate};
}

// An unknown code, an item typed whole on its refusal once it could be read, and the next item 50 ms later, the
// server stalled after its code's first digit: both items were lost, the whole one with the split one.
TEST_F(QuickSaleSimulation, AnItemSplitByAStallLeavesTheWholeOneBeforeItOnTheSale) {
    const KeySequence sequence = KeySequence::typedAs(
        anItem(unknown, 60ms) + "{+560ms}" + anItem(code(6), 59ms) + "{+50ms}" + keyByKey("{Tab}7", 60ms) + "{+400ms}" +
            keyByKey("441000000007{Enter}{Enter}{Enter}{Enter}", 60ms),
        {item(unknown), item(code(6)), item(code(7), 1, Fate::WholeOrNothing)});
    EXPECT_THAT(run(sequence), IsEmpty());
}

// On the refusal of an unknown code, an item whose quantity was typed by hand before the refusal could be read and
// whose code the server split with a stall: the quantity, 5, went to the next item, scanned whole: "006 x 5". Once
// the refusal could be read: a quantity typed on its own, its Tab a quarter second later and its code split by a stall,
// left the code's tail as the next item's quantity ("008 x 9999", "007 x 17"); a quantity and its Tab typed as a
// scan, its code a second later split by a stall, left the quantity to the next item ("017 x 2").
TEST_F(QuickSaleSimulation, TheQuantityOfAnItemSplitOnTheRefusalGoesToNoOtherItem) {
    WAITS_FOR_ITS_FINDING(stillFailing, splitBehindUnknown);
    const KeySequence cases[]{
        KeySequence::typedAs(anItem(unknown, 8ms, "2") + "{+276ms}5{+206ms}" + keyByKey("{Tab}744100000", 8ms) +
                                 "{+403ms}" + keyByKey("0007{Enter}{Enter}{Enter}{Enter}", 8ms) + "{+784ms}" +
                                 anItem(code(6), 8ms),
                             {item(unknown, 2), item(code(7), 5, Fate::WholeOrNothing), item(code(6))}),
        KeySequence::typedAs(anItem(unknown, 96ms, "5") + "{+525ms}5{+337ms}" + keyByKey("{Tab}7441000000", 96ms) +
                                 "{+385ms}" + keyByKey("9999{Enter}{Enter}{Enter}", 96ms) + "{+169ms}{Enter}{+87ms}" +
                                 anItem(code(8), 96ms),
                             {item(unknown, 5), item(unknown, 5), item(code(8), 1, Fate::WholeOrNothing)}),
        KeySequence::typedAs(
            keyByKey("5{Tab}" + unknown + "{Enter}", 8ms) + "{+65ms}{Enter}{+126ms}{Enter}{+208ms}" +
                "{Enter}{+763ms}3{+234ms}" + keyByKey("{Tab}744100000", 8ms) + "{+243ms}" +
                keyByKey("0017{Enter}{Enter}{Enter}", 8ms) + "{+135ms}{Enter}{+605ms}" + anItem(code(7), 8ms),
            {item(unknown, 5), item(code(17), 3, Fate::WholeOrNothing), item(code(7), 1, Fate::WholeOrNothing)}),
        KeySequence::typedAs(
            keyByKey("4{Tab}" + unknown + "{Enter}", 8ms) + "{+167ms}{Enter}{+8ms}{Enter}{+149ms}" +
                "{Enter}{+796ms}2{+8ms}{Tab}{+935ms}" + keyByKey("744100", 8ms) + "{+548ms}" +
                keyByKey("0000006{Enter}", 8ms) + "{+299ms}{Enter}{+57ms}{Enter}{+8ms}{Enter}" + "{+981ms}" +
                anItem(code(17), 8ms),
            {item(unknown, 4), item(code(6), 2, Fate::WholeOrNothing), item(code(17), 1, Fate::WholeOrNothing)}),
    };
    for (const KeySequence& sequence : cases)
        EXPECT_THAT(run(sequence), IsEmpty()) << sequence.typed().toStdString();
}

// Two unknown codes, the second typed on the first's refusal once it could be read, and an item typed whole a second
// later: the item was lost.
TEST_F(QuickSaleSimulation, AnItemTypedBehindTwoUnknownCodesGoesOnTheSale) {
    WAITS_FOR_ITS_FINDING(stillFailing, unknownBehindUnknown);
    const KeySequence sequence = KeySequence::typedAs(keyByKey("4{Tab}" + unknown + "{Enter}{Enter}", 8ms) +
                                                          "{+229ms}{Enter}{+154ms}{Enter}{+625ms}" +
                                                          keyByKey("1{Tab}" + unknown + "{Enter}{Enter}{Enter}", 8ms) +
                                                          "{+250ms}{Enter}{+1143ms}" + anItem(code(7), 8ms, "3"),
                                                      {item(unknown, 4), item(unknown), item(code(7), 3)});
    EXPECT_THAT(run(sequence), IsEmpty());
}

// On the refusal of an unknown code once it could be read, a quantity typed by hand and its item a quarter second
// later, which went nowhere as a stray key and its rest, and 0.86 s later an item typed whole: that one was lost too.
TEST_F(QuickSaleSimulation, AnItemTypedWholeAfterAStrayKeyAndItsRestGoesOnTheSale) {
    const KeySequence sequence = KeySequence::typedAs(
        anItem(unknown, 14ms) + "{+967ms}4{+240ms}" + keyByKey("{Tab}" + code(6) + "{Enter}", 14ms) +
            "{+217ms}{Enter}{+217ms}{Enter}{+14ms}{Enter}{+862ms}" + anItem(code(17), 14ms, "2"),
        {item(unknown), item(code(6), 4, Fate::WholeOrNothing), item(code(17), 2)});
    EXPECT_THAT(run(sequence), IsEmpty());
}

// On the refusal of an unknown code, an item typed in two bursts, and the next item in the burst of its last Enter:
// that one, typed whole, was lost.
TEST_F(QuickSaleSimulation, AnItemTypedInTheBurstOfATwoBurstItemsEntersGoesOnTheSale) {
    WAITS_FOR_ITS_FINDING(stillFailing, twoBurstsBehindUnknown);
    const KeySequence cases[]{
        KeySequence::typedAs(keyByKey("3{Tab}" + unknown, 99ms) + "{+99ms}{Enter}{+171ms}{Enter}{+98ms}{Enter}" +
                                 "{+176ms}{Enter}{+73ms}5{+244ms}" + anItem(code(5), 99ms) + "{+51ms}" +
                                 anItem(code(17), 99ms),
                             {item(unknown, 3), item(code(5), 5, Fate::WholeOrNothing), item(code(17))}),
        KeySequence::typedAs(keyByKey("5{Tab}" + unknown, 24ms) + "{+24ms}{Enter}{+168ms}{Enter}{+23ms}{Enter}" +
                                 "{+102ms}{Enter}{+31ms}1{+420ms}" + anItem(code(7), 24ms) + "{+38ms}" +
                                 anItem(code(6), 24ms, "1"),
                             {item(unknown, 5), item(code(7), 1, Fate::WholeOrNothing), item(code(6))}),
    };
    for (const KeySequence& sequence : cases)
        EXPECT_THAT(run(sequence), IsEmpty()) << sequence.typed().toStdString();
}

// The cash received and its Enter, then the print's answer typed ahead, or none, and the next customer's item in the
// same burst or half a second later: the item's Enters accepted the print, or the Enter typed for it answered nothing.
TEST_F(QuickSaleSimulation, ThePrintAfterTheCashIsAnsweredByTheKeysTypedForItAlone) {
    const QString sale = anItem(code(5), 8ms, "3") + "{+600ms}{F8}" + keyByKey("90000{Enter}", 120ms);
    // The keys after the cash's Enter and the answer typed for the print. The print shows at the Enter's own moment:
    // the next item just under half a second after it was typed before it could be read. The Esc or the Enter typed
    // straight after the cash's Enter, and an Enter for a box that does not come, went nowhere: the quick sale had not
    // the focus yet.
    const std::pair<QString, QString> cases[]{
        {"{+490ms}" + anItem(code(8), 8ms), ""},
        {"{+88ms}{Esc}{+126ms}" + anItem(code(8), 38ms), "{Esc}"},
        {"{+69ms}{Enter}", "{Enter}"},
        {"{+57ms}{Esc}{+8ms}{Enter}{+1120ms}" + anItem(code(8), 8ms), "{Esc}"},
    };
    for (const auto& [after, answer] : cases) {
        SCOPED_TRACE(after.toStdString());
        KeySequence sequence = KeySequence::typedAs(sale + after, {item(code(5), 3)});
        if (after.contains("{Tab}"))
            sequence.items.push_back({code(8), 1, false, true, Fate::WholeOrNothing});
        sequence.acts.front().told = "the cash received and saved";
        sequence.saveAssured = true;
        sequence.printAnswer = answer;
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// The next customer's item typed before the print after the cash could be read, half a second after the cash's Enter
// or as it saved (held while the save ran), a key of it stamped late once the print could be read, as a stall stamps
// it: an Enter of the item more than 750 ms after the one before, the scan's own Enter, or a character within the
// code, a second later than its burst allows. The late Enter printed, or the code's tail went into Copias and its Enter
// printed. An Enter that may be one of the item's goes with the item, and a late key within the code or at its end
// leaves nothing of it: the print stands for the cashier. An Enter once the item has all its Enters is the cashier's
// for the print, and prints.
TEST_F(QuickSaleSimulation, TheNextCustomersItemStampedLateOnThePrintAnswersNothingOfIt) {
    const QString sale = anItem(code(7), 38ms) + "{+586ms}{F8}" + keyByKey("90000{Enter}", 8ms);
    struct Case {
        QString after;
        int item;
        QString answer;
    };
    const Case cases[]{
        {"{+490ms}" + keyByKey("{Tab}" + code(17) + "{Enter}", 38ms) + "{+929ms}" +
             keyByKey("{Enter}{Enter}{Enter}", 38ms),
         17, ""},
        {"{+490ms}" + keyByKey("{Tab}" + code(17) + "{Enter}{Enter}{Enter}", 100ms) + "{+1100ms}{Enter}", 17, ""},
        {"{+490ms}" + anItem(code(17), 38ms) + "{+1200ms}{Enter}", 17, "{Enter}"},
        {"{+490ms}" + keyByKey("{Tab}744100000000", 77ms) + "{+1077ms}" +
             keyByKey("8{Enter}{Enter}{Enter}{Enter}", 77ms),
         8, ""},
        // Held while the save ran.
        {"{+41ms}" + keyByKey("{Tab}" + code(17) + "{Enter}{Enter}", 30ms) + "{+596ms}{Enter}{+30ms}{Enter}", 17, ""},
        {"{+46ms}" + keyByKey("{Tab}7441000000", 8ms) + "{+595ms}" + keyByKey("017{Enter}{Enter}{Enter}{Enter}", 8ms),
         17, ""},
        {"{+10ms}" + keyByKey("{Tab}" + code(8), 80ms) + "{+666ms}" + keyByKey("{Enter}{Enter}{Enter}{Enter}", 79ms), 8,
         ""},
    };
    for (const auto& [after, next, answer] : cases) {
        SCOPED_TRACE(after.toStdString());
        KeySequence sequence =
            KeySequence::typedAs(sale + after, {item(code(7)), {code(next), 1, false, true, Fate::WholeOrNothing}});
        sequence.acts.front().told = "the cash received and saved";
        sequence.saveAssured = true;
        sequence.printAnswer = answer;
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// The next customer's item typed a second after the cash's Enter, once the print could be read, split by a stall: its
// quantity stamped apart from the Tab and the code, the Tab from the code, the code within, or its Enters from it, the
// keys after the stall stamped together, up to a second later than their burst allows. The quantity went to the print
// and the item went on the next sale with one unit; a tail half a second late or more was typed on the print on its
// own: its Enter printed, and the head, given to the quick sale, raised the refusal of an unknown code. The item is
// whole or nothing, and the print stands for the cashier. And the scan's Enter stamped late, which split it, its last
// Enter after a second stall, 941 ms after the one before: the rest's Enters had not counted as the item's, and that
// Enter printed. And a stall after the Tab as well as within the code: the quantity and its Tab, held, reached the
// quick sale once the print was answered.
TEST_F(QuickSaleSimulation, TheNextCustomersItemSplitByAStallOnceThePrintCouldBeReadIsWholeOrNothing) {
    const QString sale = anItem(code(7), 38ms) + "{+586ms}{F8}" + keyByKey("90000{Enter}", 8ms);
    const QStringList keys = QString("2 {Tab} 7 4 4 1 0 0 0 0 0 0 0 0 6 {Enter} {Enter} {Enter} {Enter}").split(' ');
    QStringList typed;
    for (const qsizetype at : {1, 2, 12, 15})
        for (const int stall : {250, 600, 1000})
            typed += "{+1000ms}" + keyByKey(keys.mid(0, at).join(""), 8ms) + QString("{+%1ms}").arg(stall) +
                     keyByKey(keys.mid(at).join(""), 1ms);
    typed += "{+1242ms}" + keyByKey("2{Tab}" + code(6), 25ms) + "{+182ms}" + keyByKey("{Enter}{Enter}{Enter}", 25ms) +
             "{+941ms}{Enter}";
    // Two stalls: after the Tab, and within the code. The quantity and its Tab, held, reached the quick sale.
    const QString enters = "{Enter}{Enter}{Enter}{Enter}";
    for (const int wait : {100, 300, 490, 600, 1000}) {
        const QString head = QString("{+%1ms}2{+9ms}{Tab down}{+258ms}{Tab up}").arg(wait);
        typed += head + keyByKey("7441000000", 1ms) + "{+601ms}" + keyByKey("006" + enters, 1ms);
        typed += head + keyByKey(code(6) + enters, 1ms);
    }
    // The Tab alone, the code stamped late after it, and the item's last Enters after a stall, as the simulation drew
    // it: the code was cut, and an Enter of its item printed.
    const QString alone = "{+1059ms}{Tab}{+249ms}" + keyByKey(code(6) + "{Enter}{Enter}", 9ms) + "{+990ms}" +
                          keyByKey("{Enter}{Enter}", 9ms);
    for (const QString& after : typed + QStringList{alone}) {
        SCOPED_TRACE(after.toStdString());
        KeySequence sequence = KeySequence::typedAs(
            sale + after, {item(code(7)), {code(6), after == alone ? 1 : 2, false, true, Fate::WholeOrNothing}});
        sequence.acts.front().told = "the cash received and saved";
        sequence.saveAssured = true;
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// F8, the amount and Enter typed at once on the refusal of an unknown code once it could be read, and the next item
// after the print: F8 went nowhere, the amount and its Enter were taken for a scan and went into Cantidad, and the next
// item took 90000 units.
TEST_F(QuickSaleSimulation, TheAmountTypedWithF8OnARefusalIsNoScan) {
    for (const QString& before : {QString(), anItem(code(8), 8ms, "2") + "{+337ms}"}) {
        SCOPED_TRACE(before.toStdString());
        KeySequence sequence =
            KeySequence::typedAs(before + anItem(unknown, 8ms, "1") + "{+503ms}" + keyByKey("{F8}90000{Enter}", 8ms) +
                                     "{+1238ms}{Esc}" + "{+481ms}" + anItem(code(5), 8ms),
                                 {item(unknown), {code(5), 1, false, true, Fate::WholeOrNothing}});
        if (!before.isEmpty())
            sequence.items.insert(sequence.items.begin(), item(code(8), 2));
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// An unknown code scanned behind an item, F8, the amount and Enter typed at once before its refusal could be read, and
// the print's Esc 0.66 s after the cash's Enter, once it could be, with an Enter for a box that does not come: the Esc
// answered the refusal, and the Enter accepted the print. And the amount split by a stall on the refusal, the print's
// Enter after the split's tail: it is no Enter of the cash receipt's, nor the refusal's, which stands for the cashier.
TEST_F(QuickSaleSimulation, ThePrintsEscTypedAfterTheCashOnARefusalLeavesThePrint) {
    // The keys after the unknown code, the answer typed for the print, and how many times the cashier read the refusal.
    const std::tuple<QString, QString, qsizetype> cases[]{
        {"{+475ms}" + keyByKey("{F8}90000{Enter}", 8ms) + "{+659ms}{Esc}{+8ms}{Enter}", "{Esc}", 1},
        {"{+391ms}" + keyByKey("{F8}9000", 8ms) + "{+672ms}0{+8ms}{Enter}{+114ms}{Enter}", "{Enter}", 1},
    };
    for (const auto& [cash, answer, reads] : cases) {
        SCOPED_TRACE(cash.toStdString());
        KeySequence sequence = KeySequence::typedAs("2{+347ms}" + keyByKey("{Tab}" + code(6) + "{Enter}", 100ms) +
                                                        "{+194ms}" + keyByKey("{Enter}{Enter}{Enter}", 100ms) +
                                                        "{+931ms}" + anItem(unknown, 100ms) + cash,
                                                    {item(code(6), 2), item(unknown)});
        sequence.acts.front().told = "the cash received and saved";
        sequence.printAnswer = answer;
        EXPECT_THAT(run(sequence), IsEmpty());
        // The refusal stood for the cashier, who read it and answered it, where nothing else did.
        EXPECT_EQ(boxesRead.size(), reads);
    }
}

// An unknown code whose Enters the cashier typed by hand, a quarter second apart, and the next item in the burst of
// the last: the item's code went into Cantidad, refused by its mask, and the item was lost.
TEST_F(QuickSaleSimulation, AnItemTypedInTheBurstOfTheEntersBehindAnUnknownCodeGoesOnTheSale) {
    WAITS_FOR_ITS_FINDING(stillFailing, itemInTheEntersBurst);
    const KeySequence sequence = KeySequence::typedAs(
        keyByKey("{Tab}" + unknown + "{Enter}", 9ms) + "{+285ms}{Enter}{+224ms}{Enter}{+101ms}{Enter}{+9ms}" +
            keyByKey("5{Tab}" + code(17) + "{Enter}", 9ms) + "{+240ms}{Enter}{+155ms}{Enter}{+8ms}{Enter}",
        {item(unknown), item(code(17), 5)});
    EXPECT_THAT(run(sequence), IsEmpty());
}

// An item's Enter whose release never came, and the next Enter pressed 0.7 to 0.9 s later: the fresh press was taken
// for the held key's repeat and the item was never kept.
TEST_F(QuickSaleSimulation, AFreshEnterAfterOneWhoseReleaseWasLostKeepsTheItem) {
    WAITS_FOR_ITS_FINDING(stillFailing, freshPressAfterLostRelease);
    const std::vector<std::pair<QString, SimulatedItem>> cases{
        {keyByKey("{Tab}" + code(6), 8ms) + "{+9ms}{Enter down}{+855ms}{Enter}{+8ms}{Enter}{+8ms}{Enter}",
         item(code(6))},
        {keyByKey("2{Tab}" + code(17) + "{Enter}", 16ms) + "{+34ms}{Enter}{+15ms}{Enter down}{+874ms}{Enter}",
         item(code(17), 2)},
    };
    for (const auto& [keys, typed] : cases) {
        SCOPED_TRACE(keys.toStdString());
        EXPECT_THAT(run(KeySequence::typedAs(keys, {typed})), IsEmpty());
    }
}

TEST_F(QuickSaleSimulation, EveryKeyReachesWhatItWasTypedForFirstPart) {
    simulate(0);
}

TEST_F(QuickSaleSimulation, EveryKeyReachesWhatItWasTypedForSecondPart) {
    simulate(1);
}

TEST_F(QuickSaleSimulation, EveryKeyReachesWhatItWasTypedForThirdPart) {
    simulate(2);
}

TEST_F(QuickSaleSimulation, EveryKeyReachesWhatItWasTypedForFourthPart) {
    simulate(3);
}

} // namespace
} // namespace nivar
