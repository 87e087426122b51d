#include "support/key_simulation.h"

#include "forms/type_ahead.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace nivar {
namespace {

/// A code that no product has, as the scanner reads it from a label that the shop did not load.
const QString unknownCode = "7441000009999";

bool isFault(const SimulatedKey& key) {
    return !key.fault.isEmpty();
}

/// How long a held key's stroke lasts beyond its press: "{Enter held 1.5s}".
int heldFor(const QString& stroke) {
    static const QRegularExpression held(R"( held (\d+(?:\.\d+)?)s\})");
    const QRegularExpressionMatch match = held.match(stroke);
    return match.hasMatch() ? int(match.captured(1).toDouble() * 1000) : 0;
}

/// Whether the Enter typed for a box that does not come is stamped once the print could be read, apart from the burst
/// of the Esc before it: half a second or more after the print showed, as the burst of the key that saves came (the
/// keys of a burst come together, no sooner than any key before them).
bool enterStampedOnceThePrintCouldBeRead(const KeySequence& sequence) {
    std::int64_t stamp = 0;
    std::int64_t comes = 0;
    int held = 0;
    bool first = true;
    bool saved = false;
    bool shown = false;
    for (const SimulatedAct& act : sequence.acts) {
        for (const SimulatedKey& key : act.keys) {
            if (!first)
                stamp += held + key.gap;
            held = heldFor(key.stroke);
            shown = shown || (saved && !first && (key.gap > TypeAhead::burst.count() || key.late > 0));
            first = false;
            if (!shown)
                comes = std::max(comes, stamp + key.late);
            saved = saved || (&key == &act.keys.back() &&
                              (act.told == "paid and saved" || act.told == "the cash received and saved"));
            if (key.meant == "a box that does not come")
                return shown && key.gap > (TypeAhead::burst + TypeAhead::jitter).count() &&
                       stamp - comes >= TypeAhead::unseen.count();
        }
    }
    return false;
}

} // namespace

KeySequence KeySequence::typedAs(const QString& keys, std::vector<SimulatedItem> items) {
    KeySequence sequence;
    sequence.acts.push_back({"the case's keys", {{keys, "the case"}}, -1, false});
    sequence.items = std::move(items);
    sequence.firstStamp = 1000;
    return sequence;
}

QString KeySequence::typed() const {
    QString keys;
    int late = 0;
    bool first = true;
    for (const SimulatedAct& act : acts) {
        for (const SimulatedKey& key : act.keys) {
            // A pause or a change of delivery starts a group of keys of its own.
            if (!first && (key.gap > 0 || key.late != late))
                keys += QString("{+%1ms}").arg(key.gap);
            if (key.late != late || (first && key.late > 0))
                keys += QString("{late %1ms}").arg(key.late);
            late = key.late;
            first = false;
            keys += key.stroke;
        }
    }
    return keys;
}

QString KeySequence::told() const {
    QString story =
        QString("Sequence %1 of NIVAR_KEYS_SEED=%2, its first stamp %3:\n").arg(number).arg(seed).arg(firstStamp);
    std::uint32_t stamp = firstStamp;
    int held = 0;
    bool first = true;
    for (const SimulatedAct& act : acts) {
        story += "  -- " + act.told + "\n";
        for (const SimulatedKey& key : act.keys) {
            if (!first)
                stamp += std::uint32_t(held + key.gap);
            first = false;
            held = heldFor(key.stroke);
            story += QString("    %1 (+%2)%3  %4  for %5%6\n")
                         .arg(stamp)
                         .arg(key.gap)
                         .arg(key.late ? QString(" delivered %1 ms late").arg(key.late) : QString())
                         .arg(key.stroke, -20)
                         .arg(key.meant)
                         .arg(key.fault.isEmpty() ? QString() : ", " + key.fault);
        }
    }
    story += "  The items:";
    for (const SimulatedItem& item : items)
        story += QString(" %1%2 x %3 (%4)")
                     .arg(item.nextSale ? "next sale " : "")
                     .arg(item.code)
                     .arg(item.quantity)
                     .arg(item.unknown              ? "unknown"
                          : item.fate == Fate::Kept ? "kept"
                                                    : "whole or nothing");
    return story + "\n";
}

int KeySequence::keyCount() const {
    int count = 0;
    for (const SimulatedAct& act : acts)
        count += int(act.keys.size());
    return count;
}

std::vector<SimulatedItem> KeySequence::itemsFor(bool nextSale) const {
    std::vector<SimulatedItem> those;
    std::ranges::copy_if(items, std::back_inserter(those),
                         [&](const SimulatedItem& item) { return item.nextSale == nextSale; });
    return those;
}

bool KeySequence::savesTheSale() const {
    return saveAssured || std::ranges::any_of(acts, [](const SimulatedAct& act) {
               return act.told == "paid and saved" || act.told == "the cash received and saved";
           });
}

QStringList KeySequence::codes() const {
    QStringList typed;
    for (const SimulatedItem& item : items)
        typed += item.code;
    return typed;
}

KeySimulation::KeySimulation(std::uint64_t seed, Till till, QStringList products, int first)
    : seed_(seed), till_(till), products_(std::move(products)), number_(first) {}

std::uint64_t KeySimulation::seed(std::uint64_t fixed) {
    bool ok = false;
    const std::uint64_t given = qEnvironmentVariable("NIVAR_KEYS_SEED").toULongLong(&ok);
    return ok ? given : fixed;
}

int KeySimulation::runs(int fixed) {
    bool ok = false;
    const int given = qEnvironmentVariable("NIVAR_KEYS_RUNS").toInt(&ok);
    return ok && given > 0 ? given : fixed;
}

KeySequence KeySimulation::next() {
    KeySequence sequence;
    sequence.seed = seed_;
    sequence.number = number_++;
    // Each sequence from the seed and its number alone, so that one can be drawn again on its own.
    random_.seed(seed_ * 0x9E3779B97F4A7C15ull + std::uint64_t(sequence.number) + (till_ == Till::QuickSale ? 7 : 0));
    if (till_ == Till::Register)
        registerSale(sequence);
    else
        quickSale(sequence);
    addFaults(sequence);
    // One sequence in eight is typed as the window system's stamps wrap, some way into it.
    sequence.firstStamp = chance(8) ? std::uint32_t(0) - std::uint32_t(pick(0, 3000)) : std::uint32_t(pick(1, 1 << 30));
    settle(sequence);
    return sequence;
}

std::vector<SimulatedKey> KeySimulation::scan(const QString& code, const QString& meant, int speed, bool tab) {
    std::vector<SimulatedKey> keys;
    // A scanner set to a delay between keys sends them that far apart, give or take its jitter.
    const auto apart = [&] { return std::min(speed + pick(0, 1), 101); };
    if (tab)
        keys.push_back({"{Tab}", meant, 0});
    for (const QChar digit : code)
        keys.push_back({QString(digit), meant, keys.empty() ? 0 : apart()});
    keys.push_back({"{Enter}", meant, apart()});
    return keys;
}

QString KeySimulation::anotherProduct(const KeySequence& sequence) {
    QStringList left;
    for (const QString& product : products_)
        if (!sequence.codes().contains(product))
            left += product;
    return left.isEmpty() ? QString() : left[pick(0, int(left.size()) - 1)];
}

int KeySimulation::addItem(KeySequence& sequence, const QString& code, int quantity, bool nextSale) {
    sequence.items.push_back({code, quantity, code == unknownCode || code == "9999", nextSale});
    return int(sequence.items.size()) - 1;
}

void KeySimulation::registerSale(KeySequence& sequence) {
    // The scanner's delay between keys, for the whole sequence: 8 ms as most send, up to 100 ms as some are set.
    const int speed = chance(3) ? 8 : pick(8, 100);
    const auto hand = [&] { return pick(90, 250); };
    SimulatedAct open{"a new invoice", {{"{F5}", "the sale"}}, -1, false};
    if (chance(3)) {
        for (const QChar digit : QString("1001"))
            open.keys.push_back({QString(digit), "the customer", hand()});
        open.keys.push_back({"{Enter}", "the customer", hand()});
    }
    open.keys.push_back({"{F6}", "the sale", hand()});
    sequence.acts.push_back(open);
    const int count = pick(1, 4);
    for (int n = 0; n < count; ++n) {
        const bool unknown = chance(4);
        // A code that no product has, scanned, or typed by hand as "9999".
        const bool byHand = unknown && chance(3);
        const QString code = byHand ? QString("9999") : unknown ? unknownCode : anotherProduct(sequence);
        if (code.isEmpty())
            break;
        const int item = addItem(sequence, code, 1, false);
        const QString meant = QString("item %1").arg(item + 1);
        SimulatedAct act{(unknown ? "an unknown code, " : "a scan, ") + code,
                         scan(code, meant, byHand ? pick(90, 250) : speed, false), item};
        // Scanned in the burst of the one before, or as the cashier takes the next product.
        act.keys.front().gap = n == 0 ? hand() : chance(4) ? pick(8, 100) : pick(150, 1200);
        // An impatient second press of the Enter.
        if (chance(6))
            act.keys.push_back({"{Enter}", meant + ", pressed again", pick(30, 400)});
        sequence.acts.push_back(act);
        // The answer for the refusal that the cashier knows will come, typed ahead or held down.
        if (unknown && chance(3))
            sequence.acts.push_back({"the refusal's answer typed ahead",
                                     {{chance(4) ? "{Enter held 1.5s}" : "{Enter}", "the refusal", pick(40, 400)}},
                                     -1,
                                     true,
                                     true});
    }
    // A sale with a product on it, paid exactly, saved, and the print answered or left to stand.
    if (chance(2) || std::ranges::all_of(sequence.items, [](const SimulatedItem& item) { return item.unknown; }))
        return;
    // A refusal that may stand the cashier reads and answers first: a key typed on it once read that is none of its
    // answers goes nowhere.
    const auto unknowns = std::ranges::count_if(sequence.items, [](const SimulatedItem& item) { return item.unknown; });
    if (unknowns > 0 && chance(2))
        sequence.acts.push_back({"the refusal read and answered", {{"{Enter}", "the refusal", pick(1000, 1500)}}});
    // F9 F9 F5 at once, or by hand.
    SimulatedAct pay{"paid and saved", {}, -1, false};
    const bool atOnce = chance(2);
    for (const QString key : {"{F9}", "{F9}", "{F5}"})
        pay.keys.push_back({key, "the payment and the save",
                            pay.keys.empty() ? pick(150, 900)
                            : atOnce         ? pick(8, 30)
                                             : pick(8, 250)});
    sequence.acts.push_back(pay);
    afterTheSave(sequence, speed);
}

void KeySimulation::quickSale(KeySequence& sequence) {
    const int speed = chance(3) ? 8 : pick(8, 100);
    const int count = pick(1, 4);
    for (int n = 0; n < count; ++n) {
        const bool unknown = chance(4);
        const QString code = unknown ? unknownCode : anotherProduct(sequence);
        if (code.isEmpty())
            break;
        const int quantity = chance(2) ? pick(2, 5) : 1;
        const int item = addItem(sequence, code, quantity, false);
        const QString meant = QString("item %1").arg(item + 1);
        SimulatedAct act{
            QString("%1%2 x %3").arg(unknown ? "an unknown code, " : "an item, ", code).arg(quantity), {}, item};
        // The quantity by hand, and the scanner's Tab before its code; or the scan's Tab alone, from Cantidad.
        const bool typedQuantity = quantity > 1 || chance(3);
        if (typedQuantity)
            act.keys.push_back({QString::number(quantity), meant});
        std::vector<SimulatedKey> scanned = scan(code, meant, speed, true);
        if (typedQuantity && chance(2)) {
            scanned.front().gap = pick(100, 500);
            act.inTwoBursts = true;
        } else if (typedQuantity) {
            scanned.front().gap = speed;
        }
        act.keys.insert(act.keys.end(), scanned.begin(), scanned.end());
        // The Enters behind the code that keep the item: the scanner's, or the cashier's.
        for (int enter = 0; enter < 3; ++enter)
            act.keys.push_back({"{Enter}", meant, chance(2) ? speed : pick(30, 300)});
        act.keys.front().gap = n == 0 ? 0 : chance(4) ? pick(8, 100) : pick(150, 1200);
        sequence.acts.push_back(act);
    }
    // The cash received, by F8, its amount and Enter, which save the sale and offer its print.
    if (chance(2) || std::ranges::all_of(sequence.items, [](const SimulatedItem& item) { return item.unknown; }))
        return;
    const bool atOnce = chance(2);
    SimulatedAct cash{"the cash received and saved", {{"{F8}", "the cash and the save", pick(300, 900)}}, -1, false};
    for (const QChar digit : QString("90000"))
        cash.keys.push_back({QString(digit), "the cash and the save", atOnce ? 8 : pick(90, 200)});
    cash.keys.push_back({"{Enter}", "the cash and the save", atOnce ? 8 : pick(90, 300)});
    sequence.acts.push_back(cash);
    afterTheSave(sequence, speed);
}

void KeySimulation::afterTheSave(KeySequence& sequence, int speed) {
    switch (pick(0, 3)) {
    case 0:
        sequence.kinds += "the print's answer typed ahead";
        sequence.acts.push_back({"the print's Enter typed at once", {{"{Enter}", "the print", pick(8, 150)}}});
        break;
    case 1:
        sequence.kinds += "the print's answer typed ahead";
        sequence.acts.push_back({"the print's Esc typed at once", {{"{Esc}", "the print", pick(8, 150)}}});
        break;
    case 2:
        // The Esc for the print and the Enter for the operation's number that only a credit sale raises.
        sequence.acts.push_back({"the print's Esc, and an Enter for a box that does not come",
                                 {{"{Esc}", "the print", pick(8, 100)}, {"{Enter}", "a box that does not come", 8}}});
        sequence.kinds += "an answer for a box that does not come";
        break;
    default:
        break;
    }
    if (chance(2))
        return;
    // The next customer's keys, in the burst of the save, just under half a second after, or once the print was seen:
    // a print left to stand the cashier who sees it answers first, as keys typed on it once it could be read are its
    // own. The print shows here at the very moment of the key that saves, with no time for the save's work, so that
    // keys half a second after that key come once it could be read.
    int after = std::vector{pick(8, 150), 150, 490, pick(1000, 1500)}[pick(0, 3)];
    const bool saved =
        sequence.acts.back().told == "paid and saved" || sequence.acts.back().told == "the cash received and saved";
    // At the quick sale the cashier may scan the next customer's item on the print that stands once it could be read:
    // a scanner sends nothing that the print asks for.
    const bool scannedOnThePrint = saved && till_ == Till::QuickSale && chance(2);
    if (scannedOnThePrint)
        after = pick(1000, 1500);
    if (after < 1000) {
        sequence.kinds += "the next customer in the save's burst";
    } else if (scannedOnThePrint) {
        sequence.kinds += "the next customer's item scanned on the print";
    } else if (saved) {
        sequence.kinds += "the print read and left";
        sequence.acts.push_back({"the print read and left", {{"{Esc}", "the print", after}}, -1, false});
        after = pick(200, 600);
    }
    SimulatedAct customer{"the next customer", {}, -1};
    if (till_ == Till::Register) {
        for (const QChar digit : QString("1001"))
            customer.keys.push_back({QString(digit), "the next customer", customer.keys.empty() ? after : 8});
        customer.keys.push_back({"{Enter}", "the next customer", 8});
        customer.keys.push_back({"{F6}", "the next customer", 8});
        sequence.acts.push_back(customer);
    }
    if (const QString code = anotherProduct(sequence); !code.isEmpty()) {
        // At the quick sale, its quantity typed before the scanner's Tab, or none.
        const int quantity = till_ == Till::QuickSale && chance(3) ? pick(2, 5) : 1;
        const int item = addItem(sequence, code, quantity, true);
        SimulatedAct act{"the next customer's item, " + code,
                         scan(code, "the next customer's item", speed, till_ == Till::QuickSale), item};
        if (till_ == Till::QuickSale) {
            if (quantity > 1) {
                act.keys.front().gap = speed;
                act.keys.insert(act.keys.begin(), {QString::number(quantity), "the next customer's item"});
            }
            for (int enter = 0; enter < 3; ++enter)
                act.keys.push_back({"{Enter}", "the next customer's item", speed});
            act.keys.front().gap = after;
            // Scanned on the print, the item is cut by a stall as often as not.
            if (scannedOnThePrint && chance(2))
                stallBefore(act.keys, std::size_t(pick(1, int(act.keys.size()) - 1)));
        } else {
            act.keys.front().gap = pick(8, 300);
            act.follows = true;
        }
        sequence.acts.push_back(act);
    }
}

void KeySimulation::addFaults(KeySequence& sequence) {
    const int faults = pick(0, 2);
    for (int fault = 0; fault < faults; ++fault) {
        // A key other than the very first.
        std::vector<std::pair<int, int>> places;
        for (int act = 0; act < int(sequence.acts.size()); ++act)
            for (int key = 0; key < int(sequence.acts[act].keys.size()); ++key)
                if (act + key > 0 && !isFault(sequence.acts[act].keys[key]))
                    places.emplace_back(act, key);
        if (places.empty())
            return;
        const auto [actAt, keyAt] = places[pick(0, int(places.size()) - 1)];
        std::vector<SimulatedKey>& keys = sequence.acts[actAt].keys;
        SimulatedKey& key = keys[keyAt];
        for (SimulatedKey& each : keys)
            each.sentGap = each.fault.isEmpty() ? each.gap : each.sentGap;
        switch (pick(0, 4)) {
        case 0:
            key.gap += pick(100, 1000);
            key.fault = "stamped late";
            break;
        case 1:
            key.late = pick(50, 1000);
            key.fault = "delivered late";
            break;
        case 2:
            stallBefore(keys, std::size_t(keyAt));
            break;
        case 3:
            // A digit that the scanner sends twice, the two read by the server at once.
            if (keyAt + 1 < int(keys.size()) && key.stroke.size() == 1 && key.stroke[0].isDigit() &&
                keys[keyAt + 1].stroke == key.stroke && !isFault(keys[keyAt + 1])) {
                key.stroke = "{" + key.stroke + " doubled}";
                key.fault = "doubled";
                keys.erase(keys.begin() + keyAt + 1);
            }
            break;
        default:
            if (key.stroke == "{Enter}") {
                key.stroke = "{Enter down}";
                key.fault = "its release lost";
            }
            break;
        }
    }
}

void KeySimulation::stallBefore(std::vector<SimulatedKey>& keys, std::size_t at) {
    for (SimulatedKey& each : keys)
        each.sentGap = each.fault.isEmpty() ? each.gap : each.sentGap;
    // A stall of up to a second: the key is stamped once the server goes on, however long before it was typed.
    keys[at].gap = std::max(keys[at].gap, std::min(keys[at].gap + pick(150, 1000), 990));
    keys[at].fault = "after a stall";
    for (std::size_t after = at + 1, end = at + std::size_t(pick(2, 5)); after < end && after < keys.size(); ++after) {
        keys[after].gap = pick(0, 2);
        keys[after].fault = "stamped with the stall's";
    }
}

void KeySimulation::settle(KeySequence& sequence) {
    // What the acts drawn, or left after shrinking, type for the save, the print and the next customer.
    const auto acted = [&](const QString& told) {
        return std::ranges::find(sequence.acts, told, &SimulatedAct::told) != sequence.acts.end();
    };
    const auto pay = std::ranges::find_if(sequence.acts, [](const SimulatedAct& act) {
        return act.told == "paid and saved" || act.told == "the cash received and saved";
    });
    const auto unknowns = std::ranges::count_if(sequence.items, [](const SimulatedItem& item) { return item.unknown; });
    // With no refusal that may stand, F9 F9 F5 save however the server stamped or delivered them: a key sent to the
    // payment dialog as the F9 before it closes it reaches the register.
    // A refusal read and answered by the cashier is so only where the server delivered the keys before as sent.
    const bool answered = unknowns == 1 && acted("the refusal read and answered") &&
                          std::all_of(sequence.acts.begin(), pay,
                                      [](const SimulatedAct& act) { return std::ranges::none_of(act.keys, isFault); });
    const bool byHand = pay != sequence.acts.end() && pay->told == "paid and saved" &&
                        (pay->keys[1].gap > 30 || pay->keys[2].gap > 30 || std::ranges::any_of(pay->keys, isFault));
    sequence.saveAssured = pay != sequence.acts.end() && (unknowns == 0 || answered) &&
                           (pay->told == "paid and saved" || std::ranges::none_of(pay->keys, isFault));
    sequence.printAnswer.clear();
    for (const SimulatedAct& act : sequence.acts)
        for (const SimulatedKey& key : act.keys)
            if (key.meant == "the print" && sequence.printAnswer.isEmpty())
                sequence.printAnswer = QString(key.stroke).replace(" down}", "}");
    sequence.nextCustomer = acted("the next customer") ? "1001" : "";
    // An Enter typed for a box that does not come that the server stamped once the print could be read, apart from the
    // Esc's burst, is by every stamp an Enter typed on the next invoice, as the cashier's keys typed ahead for it are:
    // the program cannot tell it from one, and the issue asks nothing else of it. It moves the cursor from Cliente to
    // Nombre, which takes the next customer's "1001".
    sequence.nextCustomerInNombre = !sequence.nextCustomer.isEmpty() && enterStampedOnceThePrintCouldBeRead(sequence);
    sequence.kinds.removeAll("a stall within the next customer's item on the print");
    if (sequence.kinds.contains("the next customer's item scanned on the print") &&
        std::ranges::any_of(sequence.acts, [](const SimulatedAct& act) {
            return act.told.startsWith("the next customer's item") &&
                   std::ranges::any_of(act.keys, [](const SimulatedKey& key) { return key.fault == "after a stall"; });
        }))
        sequence.kinds += "a stall within the next customer's item on the print";
    sequence.kinds.removeAll("F9 F9 F5 otherwise than at once");
    if (byHand)
        sequence.kinds += "F9 F9 F5 otherwise than at once";
    // Behind an unknown code the refusal stands; the items that follow it where the server stamped or delivered any
    // key of the sale otherwise than it was sent are whole or nothing, as what a box takes can be told only by stamps.
    bool box = false;
    bool troubled = false;
    /// The act of the unknown code just before, if the one before was one.
    const SimulatedAct* before = nullptr;
    sequence.kinds.removeAll("a fault behind an unknown code");
    sequence.kinds.removeAll("a scan split behind an unknown code");
    sequence.kinds.removeAll("an unknown code behind an unknown code");
    sequence.kinds.removeAll("an item in two bursts behind an unknown code");
    for (const SimulatedAct& act : sequence.acts) {
        troubled = troubled || std::ranges::any_of(act.keys, isFault);
        if (act.item < 0)
            continue;
        SimulatedItem& item = sequence.items[std::size_t(act.item)];
        item.fate = item.nextSale || (box && (troubled || act.inTwoBursts)) ? Fate::WholeOrNothing : Fate::Kept;
        // A quantity stamped over half a second before its scan, on a box, is a key on its own, which the box takes
        // for nothing; the scan after it is one of its own.
        item.mayLoseItsQuantity = box && act.keys.size() > 1 && act.keys[1].stroke == "{Tab}" &&
                                  act.keys[0].stroke != "{Tab}" && act.keys[1].gap > 500;
        if (box && troubled && !item.nextSale && !sequence.kinds.contains("a fault behind an unknown code"))
            sequence.kinds += "a fault behind an unknown code";
        // A key stamped late within a code's characters, after its first.
        const bool split = std::ranges::any_of(act.keys, [](const SimulatedKey& key) {
            return key.stroke.size() == 1 && key.stroke[0].isDigit() && key.gap > 110;
        });
        const auto kind = [&](const QString& name, bool drawn) {
            if (drawn && !sequence.kinds.contains(name))
                sequence.kinds += name;
        };
        kind("a scan split behind an unknown code", box && split && act.keys.size() > 2);
        kind("an unknown code behind an unknown code", box && item.unknown);
        kind("an item in two bursts behind an unknown code", box && act.inTwoBursts);
        // The Enters behind an unknown code typed by hand, and the next item in their burst.
        kind("an item in the burst of an unknown code's Enters by hand",
             box && act.keys.front().gap <= 100 && before != nullptr && before->keys.size() > 3 &&
                 std::any_of(before->keys.end() - 3, before->keys.end(),
                             [](const SimulatedKey& key) { return key.stroke.startsWith("{Enter") && key.gap > 100; }));
        box = box || item.unknown;
        before = item.unknown ? &act : nullptr;
    }
    // The print's Esc typed with an Enter for a box that does not come is as much the print's answer typed ahead, of
    // that kind too behind the refusal of an unknown code scanned behind another.
    if (acted("the print's Esc, and an Enter for a box that does not come") &&
        sequence.kinds.contains("an unknown code behind an unknown code") &&
        !sequence.kinds.contains("the print's answer typed ahead"))
        sequence.kinds += "the print's answer typed ahead";
    // A fresh press of a key whose release was lost, in the second after it.
    sequence.kinds.removeAll("a fresh press after a lost release");
    QString down;
    int since = 0;
    for (const SimulatedAct& act : sequence.acts) {
        for (const SimulatedKey& key : act.keys) {
            since += key.gap;
            if (!down.isEmpty() && key.stroke == "{Enter}" && since < 1100 &&
                !sequence.kinds.contains("a fresh press after a lost release"))
                sequence.kinds += "a fresh press after a lost release";
            if (key.fault == "its release lost") {
                down = key.stroke;
                since = 0;
            }
        }
    }
    sequence.kinds.removeAll("a save that may be refused");
    sequence.kinds.removeAll("a save typed on a refusal");
    if (pay != sequence.acts.end() && unknowns > 0 && !acted("the refusal read and answered"))
        sequence.kinds += "a save typed on a refusal";
    if (pay != sequence.acts.end() && std::ranges::none_of(sequence.items, [](const SimulatedItem& item) {
            return !item.unknown && !item.nextSale && item.fate == Fate::Kept;
        }))
        sequence.kinds += "a save that may be refused";
}

QString KeySimulation::judge(const std::vector<SimulatedItem>& items, const QStringList& lines) {
    std::size_t next = 0;
    for (const QString& line : lines) {
        std::size_t found = next;
        const auto holds = [&line](const SimulatedItem& item) {
            return !item.unknown && (line == QString("%1 x %2").arg(item.code).arg(item.quantity) ||
                                     (item.mayLoseItsQuantity && line == item.code + " x 1"));
        };
        while (found < items.size() && !holds(items[found]))
            ++found;
        if (found == items.size())
            return "the sale holds " + line + ", which nobody typed there, or not in that order";
        for (std::size_t skipped = next; skipped < found; ++skipped)
            if (!items[skipped].unknown && items[skipped].fate == Fate::Kept)
                return "the sale lost " + items[skipped].code;
        next = found + 1;
    }
    for (; next < items.size(); ++next)
        if (!items[next].unknown && items[next].fate == Fate::Kept)
            return "the sale lost " + items[next].code;
    return {};
}

std::string SimulationRun::told() const {
    QString story = QString("%1 sequences, %2 keys, in %3 ms").arg(sequences).arg(keys).arg(milliseconds);
    for (const auto& [kind, count] : kinds)
        story += QString("\n%1 drawn: %2").arg(count).arg(kind);
    for (const auto& [kind, count] : failures)
        story += QString("\n%1 failed: %2").arg(count).arg(kind);
    return story.toStdString();
}

SimulationRun KeySimulation::simulate(int runs, const std::function<QStringList(const KeySequence&, bool anew)>& type,
                                      const std::function<bool(const KeySequence&)>& leftOut,
                                      const std::function<QString()>& told) {
    SimulationRun run;
    QElapsedTimer timer;
    timer.start();
    const QString only = qEnvironmentVariable("NIVAR_KEYS_ONLY");
    for (int n = 0; n < runs; ++n) {
        const KeySequence sequence = next();
        if (leftOut(sequence) || (!only.isEmpty() && only.toInt() != sequence.number))
            continue;
        ++run.sequences;
        run.keys += sequence.keyCount();
        for (const QString& kind : sequence.kinds)
            ++run.kinds[kind];
        const QStringList reused = type(sequence, false);
        if (reused.isEmpty())
            continue;
        const QStringList wrong = type(sequence, true);
        if (wrong.isEmpty()) {
            ADD_FAILURE() << sequence.told().toStdString()
                          << "went wrong only after the sequence before: " << reused.join("; ").toStdString();
            continue;
        }
        const QString kind = kindOf(wrong);
        if (run.failures[kind]++ > 0 || run.failures.size() > 5)
            continue;
        const KeySequence shrunk =
            shrink(sequence, [&](const KeySequence& fewer) { return kindOf(type(fewer, true)) == kind; });
        const QStringList shrunkWrong = type(shrunk, true);
        ADD_FAILURE() << shrunk.told().toStdString() << "typed as " << shrunk.typed().toStdString()
                      << "\nwent wrong: " << shrunkWrong.join("; ").toStdString() << "\n"
                      << told().toStdString() << "\nDrawn as " << sequence.told().toStdString()
                      << "where it went wrong: " << wrong.join("; ").toStdString();
    }
    run.milliseconds = timer.elapsed();
    if (qEnvironmentVariableIsSet("NIVAR_KEYS_TELL"))
        ADD_FAILURE() << run.told();
    return run;
}

SimulationRun KeySimulation::simulatePart(Till till, const QStringList& products, std::uint64_t fixedSeed,
                                          int fixedRuns, int part, const StillFailing& stillFailing,
                                          const std::function<QStringList(const KeySequence&, bool anew)>& type,
                                          const std::function<QString()>& told) {
    const std::uint64_t seed = KeySimulation::seed(fixedSeed);
    const int count = runs(fixedRuns);
    std::cout << "NIVAR_KEYS_SEED=" << seed << ", NIVAR_KEYS_RUNS=" << count << ", part " << part << std::endl;
    KeySimulation simulation(seed, till, products, part * count);
    const SimulationRun run = simulation.simulate(
        count, type,
        [&](const KeySequence& sequence) {
            return std::ranges::any_of(stillFailing,
                                       [&](const auto& kind) { return sequence.kinds.contains(kind.first); });
        },
        told);
    std::cout << run.told() << std::endl;
    return run;
}

bool KeySimulation::leavesOut(const StillFailing& stillFailing, const QString& kind) {
    return std::ranges::any_of(stillFailing, [&](const auto& failing) { return failing.first == kind; });
}

QString KeySimulation::kindOf(const QStringList& wrong) {
    static const QRegularExpression particulars(R"("[^"]*"|\([^)]*\)|\d+|, its lines.*$)");
    return wrong.isEmpty() ? QString() : QString(wrong.front()).remove(particulars).simplified();
}

KeySequence KeySimulation::shrink(KeySequence sequence, const std::function<bool(const KeySequence&)>& fails) {
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        // Whole acts first, from the last.
        for (int at = int(sequence.acts.size()) - 1; at >= 0; --at) {
            if (!sequence.acts[std::size_t(at)].optional)
                continue;
            KeySequence fewer = sequence;
            // The act, and those that follow it.
            for (bool first = true;
                 std::size_t(at) < fewer.acts.size() && (first || fewer.acts[std::size_t(at)].follows); first = false) {
                const int item = fewer.acts[std::size_t(at)].item;
                fewer.acts.erase(fewer.acts.begin() + at);
                if (item >= 0) {
                    fewer.items.erase(fewer.items.begin() + item);
                    for (SimulatedAct& act : fewer.acts)
                        act.item -= act.item > item ? 1 : 0;
                }
            }
            settle(fewer);
            if (fails(fewer)) {
                sequence = fewer;
                shrunk = true;
            }
        }
        // Then the faults, one key at a time: a key's pause as a scanner sends it, delivered on time, a digit sent
        // once each time, a release that comes.
        for (std::size_t act = 0; act < sequence.acts.size() && !shrunk; ++act) {
            for (std::size_t at = 0; at < sequence.acts[act].keys.size() && !shrunk; ++at) {
                KeySequence tried = sequence;
                std::vector<SimulatedKey>& keys = tried.acts[act].keys;
                SimulatedKey& key = keys[at];
                if (key.fault.isEmpty())
                    continue;
                if (key.fault == "doubled") {
                    key.stroke = key.stroke.mid(1, 1);
                    const SimulatedKey again = key;
                    keys.insert(keys.begin() + std::ptrdiff_t(at) + 1, again);
                } else if (key.fault == "its release lost") {
                    key.stroke = "{Enter}";
                }
                keys[at].fault.clear();
                keys[at].late = 0;
                keys[at].gap = keys[at].sentGap;
                settle(tried);
                if (fails(tried)) {
                    sequence = tried;
                    shrunk = true;
                }
            }
        }
    }
    return sequence;
}

FieldWatch::FieldWatch(QWidget& field, QString name) : field_(&field), name_(std::move(name)) {
    field.installEventFilter(this);
}

FieldWatch::~FieldWatch() {
    if (field_)
        field_->removeEventFilter(this);
}

QStringList FieldWatch::noneOf(const QStringList& codes) const {
    QStringList parts;
    for (const QString& each : seen)
        if (const QString held = each.mid(each.indexOf(": ") + 2); held.size() < 13 || !codes.contains(held.right(13)))
            parts += each;
    return parts;
}

bool FieldWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (line && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && !line->text().isEmpty())
            seen += name_ + ": " + line->text();
    }
    return false;
}

} // namespace nivar
