#pragma once

#include "forms/key_held.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace nivar {
class StampScale;
}

/// The boxes that stand over the windows that they were raised over, what raised them, and whether a key pressed on
/// one was typed once it could be read.
namespace nivar::keys {

struct StandingBox {
    QWidget* box;
    QPointer<QWindow> beneath;
    std::shared_ptr<Behind> behind;
    std::optional<Instant> shown;
    /// The stamp of the last key of a burst typed before the box could be read, the one that raised the box or one
    /// begun before the half second had passed, while that burst goes on: its keys were typed before the box could be
    /// read, however late they are taken.
    std::optional<ulong> raisingBurst;
    /// The keys whose press was held, whose release goes with it.
    std::vector<int> heldDown;
    /// The stamp of the last key pressed on the box.
    std::optional<ulong> lastPress;
    /// The stamp of the last key pressed on the box, where it typed a character.
    std::optional<ulong> lastCharacter;
    /// A scan goes on in the burst: from its first character on, every key of the burst has been a scan's (a
    /// character, a Tab or an Enter). Its keys are the window's.
    bool scanning = false;
    /// The stamp of the last key pressed on the box of those judged typed on their own, or of their rest since: a key
    /// pressed on it within `TypeAhead::lateTail` of the key before is of the rest, up to the Enter or the Tab
    /// that ends it, and so are the keys of that one's burst that go with it. Whether the rest of a scan split by a
    /// late key or keys typed on after a stray one, it makes no scan and answers nothing.
    std::optional<ulong> rest;
    /// The Enter or the Tab that has ended the rest, if one has: only keys of its burst still go with it, after a Tab
    /// any (the code that a scanner sends after a quantity and its Tab, up to the Enter that ends it, which ends the
    /// rest anew), after an Enter its Enters: a Tab after them begins the next item.
    std::optional<int> restEndedBy;
    /// Whether the rest is what is left of a scan cut within its characters: two keys of a scan or more in one burst,
    /// a character among them, that no key followed in time or one of a scan's stamped late. Its characters, and the
    /// Enter or the Tab that ends them, are of it however late they come.
    bool restOfACutScan = false;
    /// Where the keys held of the scan that goes on begin.
    std::optional<std::size_t> scanFrom;
    /// Where the keys held of an item's quantity and its Tab begin, while its code is still to come: fewer characters
    /// than a code, ended by the Tab. Nothing of the item reaches the window unless its code does.
    std::optional<std::size_t> quantityFrom;
    /// Whether that scan began before the box could be read.
    bool scanUnread = false;
    /// Whether the last key pressed on the box was an Enter.
    bool lastEnter = false;
    /// The stamp of the last Enter of the item whose code's Enter raised the box, while more of them may come, and
    /// how many have come.
    std::optional<ulong> itemsEnter;
    int itemsEnters = 0;
    /// Whether those Enters are of an item whose scan is held for the window beneath, which they go with, rather
    /// than of the code that raised the box, with which they go nowhere.
    bool itemsEntersHeld = false;
    /// The stamp of the last key pressed on the box before it could be read, where it was a form's key (F2 to F12)
    /// held for the window beneath: a key pressed on a message box within `TypeAhead::lateTail` after it, once it
    /// could be read, was typed on from it for what it leads to (the print's answer after F9 F9 F5), and waits with it.
    std::optional<ulong> formsKeyAhead;
    /// Whether a key other than a dialog's answer was typed for the window beneath before the box could be read: the
    /// answers after it are no longer the dialog's.
    bool othersTypedAhead = false;
    /// What hands the focus to the window beneath once the box is answered.
    QMetaObject::Connection handingOver;
};

/// The boxes that stand, the latest on top.
class Boxes {
public:
    explicit Boxes(const StampScale& scale) : scale_(scale) {}

    bool empty() const { return boxes_.empty(); }
    StandingBox& top() { return boxes_.back(); }
    const StandingBox& top() const { return boxes_.back(); }
    StandingBox* find(const QWidget& box);
    /// Whether the key's window is the box on top.
    bool onTheTop(const QWindow* target) const;

    StandingBox& raise(QWidget& box, QWindow* beneath, std::shared_ptr<Behind> behind,
                       std::optional<ulong> raisingBurst);
    /// The box has shown, at the moment that `now` tells: it can be read from `TypeAhead::unseen` on.
    template <typename Now>
    void shown(const QObject& box, Now now) {
        for (StandingBox& standing : boxes_) {
            if (standing.box == &box && !standing.shown)
                standing.shown = now();
        }
    }
    void remove(const QWidget& box);

    /// Whether the key, typed before the dialog could be read, is one of the answers that come first, or the release
    /// of one or of a key pressed before them; a press of any other key ends them.
    static bool answersFirst(StandingBox& dialog, std::vector<int>& answering, const HeldKey& key);
    bool couldBeRead(StandingBox& top, ulong stamp) const;
    /// Whether the box had shown for `TypeAhead::unseen` when the key was stamped.
    bool shownLongEnough(const StandingBox& top, ulong stamp) const;
    bool standsAsABox(const QWindow* window) const;
    /// The message box on top, none where a form's dialog is.
    const QWidget* standingBox() const;

private:
    const StampScale& scale_;
    std::vector<StandingBox> boxes_;
};

} // namespace nivar::keys
