#pragma once

#include "core/counters.h"
#include "ledger/journal_lines.h"

/// Numbering, writing and reading journal entries. Writes belong inside the caller's transaction, and the caller
/// words their failure with explaining().
namespace nivar {

class Session;

/// Names a journal entry. Empty for a document that has none.
struct EntryKey {
    /// The entry type.
    QString ctipasient;
    /// The number within the type: ten digits.
    QString cnumasient;

    bool isEmpty() const { return cnumasient.isEmpty(); }
    /// As the two columns that documents keep it in.
    Values columns() const { return {{"ctipasient", ctipasient}, {"cnumasient", cnumasient}}; }
};

struct JournalHeader {
    EntryKey key;
    QString description;
    QString secondDescription;
    /// The entry's date; the work date when not given.
    QDateTime date;
    /// The entry's date when not given.
    QDateTime created;
    /// The creation date when not given.
    QDateTime modified;
    QString branch;
    /// "S" marks the entry for the ledger's own review; transfers and counts write "N".
    QString cmarcadoas = "S";

    /// The header with `text` as its description: its first 250 characters in the first description, the next
    /// 250 in the second, as a description longer than the first is kept.
    JournalHeader described(const QString& text) const;
};

/// What each posting decides for itself.
struct JournalPolicy {
    /// The refusal of an entry that does not balance, where the posting has a text of its own for it.
    std::optional<Message> unbalanced;
    /// Why this entry may be written out of balance: only where something after writeEntry balances it, such as a
    /// routine of the database that adds the exchange difference, or where it reverses a stored entry line by line.
    /// Empty for every other entry, which is refused.
    const char* mayNotBalanceBecause = nullptr;
    /// Whether the entry is written even where the older suite keeps the accounts.
    bool underOlderSuite = false;
};

Counter entryCounter(const QString& type);
/// Takes the next number of the entry type, under its counter's lock; without such a type, refuses with `missing`.
/// A failed statement throws with db's message: db.orSay(...).
EntryKey takeEntryNumberOr(const Statements& db, const QString& type, const Message& missing);
/// The key of the entry numbered by what was taken from entryCounter(type), or the refusal when its row is missing.
EntryKey entryKeyOr(const QString& type, std::optional<qint64> number, const Message& missing);

/// The one way a posting writes its entry: the whole of it, header and lines in one request. Refuses an entry whose
/// debits and credits differ, unless the policy says why it may. Answers whether the policy had it written.
bool writeEntry(Session& session, const JournalHeader& header, const JournalLines& lines,
                const JournalPolicy& policy = {});
/// An entry to write with others.
struct JournalEntry {
    JournalHeader header;
    JournalLines lines;
};
/// Several entries, each as writeEntry writes it, their headers and lines together in one request however many they
/// are. Refuses them all when one does not balance, unless the policy says why it may.
bool writeEntries(Session& session, const std::vector<JournalEntry>& entries, const JournalPolicy& policy = {});
/// Adds lines to an entry that writeEntry has written, for the ledger's own balancing lines.
void writeEntryLines(const Statements& db, const EntryKey& key, const JournalLines& lines);

/// The lines of an entry, whether it is still unposted, posted or in history.
JournalLines readEntryLines(const Statements& db, const EntryKey& key);
/// The same from a second set of entry tables that an installation keeps beside these: its headers, and its unposted
/// lines; posted and history lines are the usual ones.
JournalLines readEntryLines(const Statements& db, const EntryKey& key, const QString& headers,
                            const QString& unpostedLines);
/// The lines of an entry that the ledger has not posted yet, which a void may mirror; none once it is posted or in
/// history.
JournalLines readUnpostedEntryLines(const Statements& db, const EntryKey& key);
/// Credits less debits of the unposted lines written so far.
Decimal writtenImbalance(const Statements& db, const EntryKey& key);

} // namespace nivar
