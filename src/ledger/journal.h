#pragma once

#include "core/counters.h"
#include "core/session.h"
#include "ledger/journal_lines.h"

/// Numbering, writing and reading journal entries. Writes belong inside the caller's transaction, and the caller
/// words their failure with explaining().
namespace nivar {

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
};

/// What each posting decides for itself.
struct JournalPolicy {
    /// When set, an entry that does not balance is refused with this.
    std::optional<Message> unbalanced;
    /// Whether the entry is written even where the older suite keeps the accounts.
    bool underOlderSuite = false;
};

Counter entryCounter(const QString& type);
/// Takes the next number of the entry type; nothing when there is no such type.
std::optional<EntryKey> takeEntryNumber(const Statements& db, const QString& type);

/// Writes a whole entry, header and lines in one request, and answers whether the policy had it written.
bool writeEntry(Session& session, const JournalHeader& header, const JournalLines& lines,
                const JournalPolicy& policy = {});
/// The two halves of writeEntry, without a policy, for an entry that several steps add to.
void writeEntryHeader(Session& session, const JournalHeader& header);
void writeEntryLines(const Statements& db, const EntryKey& key, const JournalLines& lines);

/// The lines of an entry, whether it is still unposted, posted or in history.
JournalLines readEntryLines(const Statements& db, const EntryKey& key);
/// Credits less debits of the unposted lines written so far.
Decimal writtenImbalance(const Statements& db, const EntryKey& key);

} // namespace nivar
