#pragma once

#include "forms/key_held.h"
#include "forms/key_rests.h"

#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace nivar {
class StampScale;
}

/// How the keys pressed on a box are judged: a scan, which is the window's as a whole or reaches nothing, the rest of
/// one split by a late key, and keys typed on their own, which answer the box.
namespace nivar::keys {

class Boxes;
struct StandingBox;

/// The characters pressed on a message box, or on a form's dialog that the program opened of its own, once it could be
/// read, or a Tab before them, each in the burst of the one before (on such a dialog, or after a stall), with their
/// releases: the key after them tells whether they are a scan (an Enter or a Tab) or were typed on their own (any other
/// key, or none).
struct Pending {
    QWidget* box;
    std::vector<HeldKey> keys;
    /// The stamp of the key pressed on the box before them, where it typed a character.
    std::optional<ulong> characterBefore;
    /// Whether they were typed on a form's dialog that the program opened of its own, which takes what is typed on it
    /// by hand.
    bool onADialog = false;
    /// Whether a character stamped later than their burst allows goes on with them: on such a dialog, fewer than the
    /// shortest scan's in a burst may be the head of a scan that a stall cut.
    bool acrossAStall = false;
    /// Whether an Enter ended them on such a dialog, across a stall: it waits with them for the key in its burst.
    bool endedByAnEnter = false;
    /// Whether a Tab stamped later than the burst of such characters allows went on with them, as late as a stall
    /// stamps it: it waits with them for the code in its burst, whose quantity they may be.
    bool tabAcrossAStall = false;
};

/// The keys pressed on a box that wait for the key after them, and what they are once it has come or none has.
class PendingKeys {
public:
    PendingKeys(HeldKeys& held, Boxes& boxes, const StampScale& scale, std::function<Instant()> now);

    bool active() const { return pending_.has_value(); }
    /// Whether keys wait to be judged on that box.
    bool on(const QWidget* box) const { return pending_ && pending_->box == box; }
    std::optional<Instant> decidedAt() const { return pending_ ? std::optional(decideAt_) : std::nullopt; }

    /// Whether the key that reached the box on which the keys wait is taken with them: the release of one of them.
    /// A press that does not go on with them leaves them typed on their own; a form's key in the burst of an Enter
    /// that waits with them leaves nothing of them.
    bool takes(const StandingBox& top, const KeyEvent& key, Instant typed);
    /// The character pressed on the box goes on with them, or the Enter that ends them across a stall.
    void add(const StandingBox& top, const KeyEvent& key, Instant typed);
    /// A character, or a Tab before one, begins them.
    void begin(const StandingBox& top, const KeyEvent& key, Instant typed, std::optional<ulong> characterBefore);
    /// They make a scan, which is held whole.
    Pending takeAsAScan();
    /// They go with their box.
    void drop();

    /// How many characters wait to be judged, in their longest burst.
    qsizetype charactersPending() const;
    /// Whether a stall split the characters that wait, on a form's dialog (`Pending::acrossAStall`).
    bool acrossAStall() const { return pending_->acrossAStall; }
    /// Whether a Tab that a stall stamped apart from the characters that wait went on with them, a code after it.
    bool tabAcrossAStall() const { return pending_->tabAcrossAStall; }
    /// Whether the key is that Tab, which waits with them.
    bool waitsForItsTab(const KeyEvent& key) const;
    /// The keys waiting were typed on their own; where a stall or a key of a scan's stamped late `cut` them, they may
    /// be the head of a scan, whose tail is their rest however late it comes.
    void onItsOwn(bool cut = false);

private:
    bool pendingPress(int key) const;
    bool goesOnWithThePending(const KeyEvent& key) const;
    bool ofThePendingsKind(const KeyEvent& key) const;
    const HeldKey& lastPendingPress() const;
    void awaitTheNextKey();
    void waitUntilDecided();
    void nothingFollowed();

    HeldKeys& held_;
    Boxes& boxes_;
    const StampScale& scale_;
    std::function<Instant()> now_;
    std::optional<Pending> pending_;
    QTimer alone_;
    /// When the keys that wait on a box are judged typed on their own if no key has come.
    Instant decideAt_{};
    /// Whether the window system has told, since that deadline passed, that every key it sent before has been read.
    bool allRead_ = false;
};

/// Judges a key pressed on the message box, prompt or question on top, and keeps its scans.
class Scans {
public:
    Scans(HeldKeys& held, Boxes& boxes, PendingKeys& pending) : held_(held), boxes_(boxes), pending_(pending) {}

    /// Where the key that reached the box goes, unless it is the release of a press held for the window beneath.
    Verdict judge(StandingBox& top, const KeyEvent& key, Instant typed);
    /// A form's dialog that the program opened of its own goes on from the keys held behind it as it was raised.
    void typedBeforeItShowed(StandingBox& top);

private:
    /// What a press on the box has made of the scan and the item's Enters, once judged not to split the scan.
    struct Press {
        bool enter;
        bool character;
        bool ofTheItem;
        std::optional<ulong> characterBefore;
        bool nextScan;
        /// The stamp of the key pressed on the box before it.
        std::optional<ulong> pressBefore;
    };
    Press follow(StandingBox& top, const KeyEvent& key, bool burstGoesOn, bool lateForTheScan);
    Verdict beforeItCouldBeRead(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press);
    void unread(StandingBox& top, ulong stamp, std::size_t at, const Press& press);
    Verdict withThePending(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press);
    Verdict onItsOwnOnTheBox(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press);
    Verdict onItsOwnOnADialog(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press);
    Verdict pastTheNotice(StandingBox& top, const KeyEvent& key, Instant typed);
    /// Whether the scan held from where it begins is an item's quantity: fewer characters than a code.
    bool aQuantity(const StandingBox& top) const;

    HeldKeys& held_;
    Boxes& boxes_;
    PendingKeys& pending_;
    Rests rests_{held_};
};

} // namespace nivar::keys
