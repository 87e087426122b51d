#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

class QWidget;

namespace nivar {

/// The kinds of draw that a sequence holds (`KeySequence::kinds`), by which a test leaves out those still failing.
namespace drawn {
inline constexpr const char* nextCustomerInTheSave = "the next customer in the save's burst";
inline constexpr const char* answerForNoBox = "an answer for a box that does not come";
inline constexpr const char* payingByHand = "F9 F9 F5 otherwise than at once";
inline constexpr const char* splitBehindUnknown = "a scan split behind an unknown code";
inline constexpr const char* printAnswerAhead = "the print's answer typed ahead";
inline constexpr const char* printReadAndLeft = "the print read and left";
inline constexpr const char* unknownBehindUnknown = "an unknown code behind an unknown code";
inline constexpr const char* twoBurstsBehindUnknown = "an item in two bursts behind an unknown code";
inline constexpr const char* freshPressAfterLostRelease = "a fresh press after a lost release";
inline constexpr const char* itemInTheEntersBurst = "an item in the burst of an unknown code's Enters by hand";
inline constexpr const char* saveOnARefusal = "a save typed on a refusal";
} // namespace drawn

/// One key as the cashier or the scanner typed it, and as the window system stamps and delivers it.
struct SimulatedKey {
    /// As `FormScenario::typeAhead` takes it: "7", "{Enter}", "{0 doubled}", "{Enter down}", "{Enter held 1.5s}".
    QString stroke;
    /// What it was typed for: "item 2", "answer", "print", "next customer"...
    QString meant;
    /// Its stamp, that long after the key before's.
    int gap = 0;
    /// Delivered that long after its stamp; the keys after it come no sooner.
    int late = 0;
    /// Its stamp's gap as the scanner or the cashier sent it, before the window system's fault.
    int sentGap = 0;
    /// What the window system did to it, for the story: "stamped late", "stalled", "doubled", "release lost".
    QString fault;
};

/// What the sale must hold of an item, given the stamps of the keys concerned.
enum class Fate {
    /// Its line, whole, with its quantity.
    Kept,
    /// Its line whole or nothing of it.
    WholeOrNothing,
};

/// An item typed: its bar code, the quantity typed before it (1 where none was), and where it was meant to go.
struct SimulatedItem {
    QString code;
    int quantity = 1;
    /// A code that no product has: it is on no line.
    bool unknown = false;
    /// Typed for the next customer, after the sale was saved.
    bool nextSale = false;
    Fate fate = Fate::Kept;
    /// Its scan may come with the quantity of one where the quantity before it was typed on a box on its own.
    bool mayLoseItsQuantity = false;
};

/// A group of keys that the simulation may leave out as a whole while it shrinks a failing sequence.
struct SimulatedAct {
    QString told;
    std::vector<SimulatedKey> keys;
    /// The item that the keys type, an index into `KeySequence::items`, or -1.
    int item = -1;
    /// Leaving it out leaves a sequence that still means something.
    bool optional = true;
    /// Typed in two bursts, the quantity by hand before the scan: what a box takes of such keys once it could be read,
    /// on their own, cannot be told from a stray key and its rest.
    bool inTwoBursts = false;
    /// Typed only after the act before it, and left out with it: an answer behind its unknown code, the next
    /// customer's scan behind the customer.
    bool follows = false;
};

/// A sequence of keys typed for a sale, with what each was typed for and what the sale must hold.
struct KeySequence {
    std::uint64_t seed = 0;
    int number = 0;
    std::vector<SimulatedAct> acts;
    std::vector<SimulatedItem> items;
    /// The window system's stamp of the first key, near 2^32 where the stamps wrap within the sequence.
    std::uint32_t firstStamp = 0;
    /// The answer typed ahead for the print that the save offers, "{Enter}" to print or "{Esc}", or empty.
    QString printAnswer;
    /// No box can stand when the sale's payment and save are typed: a sale with a product kept is saved.
    bool saveAssured = false;
    /// The associate typed for the next customer, or empty.
    QString nextCustomer;
    /// An Enter stamped on the next invoice before the next customer's keys, which moves its cursor from Cliente: its
    /// Nombre takes them.
    bool nextCustomerInNombre = false;
    /// The kinds of draw that it holds, by which a test may leave some out: "the next customer in the save's burst",
    /// "an answer for a box that does not come", "a late key behind an unknown code"...
    QStringList kinds;

    /// A sequence of a case of its own: the keys as `FormScenario::typeAhead` takes them, and what they type.
    static KeySequence typedAs(const QString& keys, std::vector<SimulatedItem> items);

    /// The keys as `FormScenario::typeAhead` takes them.
    QString typed() const;
    /// Each key with its stamp, its delivery and what it was typed for, one a line.
    QString told() const;
    int keyCount() const;
    /// The items typed for the sale, or for the next customer's.
    std::vector<SimulatedItem> itemsFor(bool nextSale) const;
    /// Whether the keys save the sale: F9 F9 F5 at the register, the cash received at the quick sale.
    bool savesTheSale() const;
    /// The bar codes typed whole, known or not.
    QStringList codes() const;
};

/// What a run of the simulation typed, and what went wrong in it, by kind.
struct SimulationRun {
    int sequences = 0;
    int keys = 0;
    qint64 milliseconds = 0;
    std::map<QString, int> failures;
    /// How many sequences typed were drawn of each kind.
    std::map<QString, int> kinds;
    /// "2000 sequences, 90000 keys, in 15000 ms", the kinds drawn, and the failures.
    std::string told() const;
};

/// Draws sequences of keys typed as cashiers and scanners do, delivered as a loaded X server delivers them: a key
/// stamped late by up to a second, a stall after which the keys typed meanwhile come stamped together, a key delivered
/// late, a scanner's doubled character, an Enter whose release never comes, stamps that wrap. The fate of each item
/// follows from the keys as drawn: an item typed while no box of the program can stand is kept; one typed behind an
/// unknown code whose keys, or those between, the server stamped or delivered otherwise than a scanner sends them
/// is whole or nothing.
class KeySimulation {
public:
    enum class Till { Register, QuickSale };

    /// The sequences of the seed from the `first`th on, so that tests side by side each type a part of a run.
    KeySimulation(std::uint64_t seed, Till till, QStringList products, int first = 0);

    /// The next sequence.
    KeySequence next();

    /// Whether the lines ("code x quantity", in the order of the sale) are what the items allow: every kept item's,
    /// those whole or nothing either whole or missing, in the order typed, and no other. Empty where they are; else
    /// what is wrong.
    static QString judge(const std::vector<SimulatedItem>& items, const QStringList& lines);

    /// What went wrong, without what differs from one sequence to another (codes, stamps, texts), to tell a failure
    /// of one kind from another's.
    static QString kindOf(const QStringList& wrong);

    /// The sequence with as few acts and faults as still fail as it does, by `fails`.
    static KeySequence shrink(KeySequence sequence, const std::function<bool(const KeySequence&)>& fails);

    /// Sets the fates of the items from the keys as they stand.
    static void settle(KeySequence& sequence);

    /// Types `runs` sequences by `type`, which answers what went wrong where the sequence was typed on the window that
    /// the sequence before left (`anew` false) or on one opened anew. A sequence that fails, of a kind not seen
    /// before, is shrunk and fails the test, told with its seed and its keys' stamps; `leftOut` draws are not typed.
    /// `told` adds what the window showed. NIVAR_KEYS_ONLY types the sequence of that number alone; NIVAR_KEYS_TELL
    /// fails the test with the run's figures, for `./check` to show them.
    SimulationRun simulate(int runs, const std::function<QStringList(const KeySequence&, bool anew)>& type,
                           const std::function<bool(const KeySequence&)>& leftOut,
                           const std::function<QString()>& told);

    /// The draws of a kind that the keeper still fails, and the finding that each waits for.
    using StillFailing = std::vector<std::pair<QString, QString>>;

    /// Whether the draws of the kind are left out, and the cases of its finding skipped, while the keeper fails it.
    static bool leavesOut(const StillFailing& stillFailing, const QString& kind);

    /// The `part`th of a run of the seed (NIVAR_KEYS_SEED, else `fixedSeed`) of `fixedRuns` sequences a part
    /// (NIVAR_KEYS_RUNS), as `simulate` types them, leaving out the draws of the kinds `stillFailing`; its seed and
    /// figures printed.
    static SimulationRun simulatePart(Till till, const QStringList& products, std::uint64_t fixedSeed, int fixedRuns,
                                      int part, const StillFailing& stillFailing,
                                      const std::function<QStringList(const KeySequence&, bool anew)>& type,
                                      const std::function<QString()>& told);

    /// NIVAR_KEYS_SEED where it is set, else the fixed one.
    static std::uint64_t seed(std::uint64_t fixed);
    /// NIVAR_KEYS_RUNS where it is set, else the fixed count.
    static int runs(int fixed);

private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(int inEvery) { return pick(1, inEvery) == 1; }
    /// The keys of a scan: a Tab before the code where the scanner sends one, the code, its Enter, each `speed` apart.
    std::vector<SimulatedKey> scan(const QString& code, const QString& meant, int speed, bool tab);
    void registerSale(KeySequence& sequence);
    void quickSale(KeySequence& sequence);
    void addFaults(KeySequence& sequence);
    /// The server stopped before the key, and stamps the keys typed meanwhile together once it goes on.
    void stallBefore(std::vector<SimulatedKey>& keys, std::size_t at);
    /// The print's answer typed ahead, or none, and the next customer's keys.
    void afterTheSave(KeySequence& sequence, int speed);
    int addItem(KeySequence& sequence, const QString& code, int quantity, bool nextSale);
    QString anotherProduct(const KeySequence& sequence);

    std::mt19937_64 random_;
    std::uint64_t seed_;
    Till till_;
    QStringList products_;
    int number_ = 0;
};

/// Records what a field holds as each Enter or Tab reaches it, to tell whether a part of a scan ever did.
class FieldWatch : public QObject {
public:
    FieldWatch(QWidget& field, QString name);
    ~FieldWatch() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// "name: text" for each Enter or Tab that reached the field holding text.
    QStringList seen;
    /// What the field held, of those seen, that is none of the codes whole (or that code behind zeros).
    QStringList noneOf(const QStringList& codes) const;

private:
    QPointer<QWidget> field_;
    QString name_;
};

/// Skips a case of a finding while the simulation leaves out the draws of its kind.
#define WAITS_FOR_ITS_FINDING(stillFailing, kind)                                                                      \
    if (KeySimulation::leavesOut(stillFailing, kind))                                                                  \
    GTEST_SKIP() << "left out until the keeper is mended: " << kind

} // namespace nivar
