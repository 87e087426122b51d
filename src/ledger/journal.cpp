/*
 * Numbers, writes and reads back journal entries. A key comes from the type's counter, padded to
 * fixed width; writeEntries then checks each entry's balance, builds all rows and only then
 * inserts headers and lines. New entries get status N and their lines go to codesgnoapli. Reading
 * follows the header's status to the table that holds the lines, while writeEntryLines and
 * writtenImbalance work on codesgnoapli directly, without looking at the header.
 */
#include "ledger/journal.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

constexpr int numberWidth = 10;
constexpr int textWidth = 250;

QDateTime orElse(const QDateTime& moment, const QDateTime& otherwise) {
    return moment.isValid() ? moment : otherwise;
}

/// Its names are literals, which cost no conversion: the row is built for every line of every sale.
Values rowOf(const EntryKey& key, const JournalLine& line) {
    // The amount is rounded here exactly as storedImbalance rounds it; changing one without the
    // other would let the balance check disagree with what is stored. Text past 250 characters is
    // cut.
    return {{QStringLiteral("ctipasient"), key.ctipasient},
            {QStringLiteral("cnumasient"), key.cnumasient},
            {QStringLiteral("ccuentacon"), line.account},
            {QStringLiteral("ctipomovim"), sideCode(line.side)},
            {QStringLiteral("nmontomovi"), line.amount.rounded(2)},
            {QStringLiteral("cdocurefer"), line.reference},
            {QStringLiteral("cdetalleli"), line.text.left(textWidth)},
            {QStringLiteral("ntipocambi"), line.rate},
            {QStringLiteral("cidasociad"), line.associate},
            {QStringLiteral("ccodcentro"), line.costCentre}};
}

/// The columns of a line that lineOf reads.
const QString lineColumns =
    "ccuentacon, ctipomovim, nmontomovi, cdetalleli, ntipocambi, cdocurefer, cidasociad, ccodcentro";

// Reads by column name, so a field added here also has to be added to lineColumns.
JournalLine lineOf(const Row& row) {
    return {.account = row.text("ccuentacon"),
            .side = sideOfCode(row.text("ctipomovim")),
            .amount = row.number("nmontomovi"),
            .text = row.text("cdetalleli"),
            .rate = row.number("ntipocambi"),
            .reference = row.text("cdocurefer"),
            .associate = row["cidasociad"],
            .costCentre = row.text("ccodcentro")};
}

Values headerOf(Session& session, const JournalHeader& header) {
    // The fallbacks chain, so their order matters: date falls back to the session's date, created
    // to that result, and modified to created. With only created given, dfechamodi repeats it
    // while dfechaasie takes the session's date.
    const QDateTime date = orElse(header.date, session.vpbdfechahoy);
    const QDateTime created = orElse(header.created, date);
    return {{QStringLiteral("ctipasient"), header.key.ctipasient},
            {QStringLiteral("cnumasient"), header.key.cnumasient},
            {QStringLiteral("cdescrip01"), header.description.left(textWidth)},
            {QStringLiteral("cdescrip02"), header.secondDescription.left(textWidth)},
            {QStringLiteral("dfechaasie"), date},
            {QStringLiteral("dfechacrea"), created},
            {QStringLiteral("dfechamodi"), orElse(header.modified, created)},
            {QStringLiteral("cusuariosi"), session.vpbc_codusuario},
            {QStringLiteral("ccodsucurs"), header.branch},
            {QStringLiteral("cstatusasi"), "N"},
            {QStringLiteral("cmarcadoas"), header.cmarcadoas},
            {QStringLiteral("casieforan"), "S"},
            {QStringLiteral("cautomodif"), "N"}};
}

std::vector<Values> linesOf(const EntryKey& key, const JournalLines& lines) {
    std::vector<Values> rows;
    for (const JournalLine& line : lines)
        rows.push_back(rowOf(key, line));
    return rows;
}

// Any status other than N or H, in effect a posted one, leads to codesgaplic.
QString linesTable(const QString& status) {
    if (same(status, "N"))
        return "codesgnoapli";
    return same(status, "H") ? "codesghist" : "codesgaplic";
}

/// Credits less debits, as the lines are stored.
Decimal storedImbalance(const JournalLines& lines) {
    // Rounds line by line, not the total. Three credits of 10.004 against a debit of 30.012 match
    // unrounded, but are stored as 30.00 and 30.01, so the result is -0.01 and the entry counts as
    // unbalanced.
    Decimal imbalance;
    for (const JournalLine& line : lines)
        imbalance += line.side == Side::Credit ? line.amount.rounded(2) : -line.amount.rounded(2);
    return imbalance;
}

Message unbalancedEntry(const JournalHeader& header, const Decimal& imbalance) {
    return {"El asiento contable " + header.key.ctipasient + " " + header.key.cnumasient +
                " está descuadrado: los créditos menos los débitos suman " + imbalance.toString(2) + ".",
            Icon::Stop};
}

} // namespace

Counter entryCounter(const QString& type) {
    return {"cotipasien", "nconsecuti", {{"ctipasient", type}}};
}

// A text of 300 characters is split into 250 and 50; a short one leaves the second description
// empty, replacing any set before. Whatever lies beyond 500 is dropped when headerOf cuts the
// second part.
JournalHeader JournalHeader::described(const QString& text) const {
    JournalHeader header = *this;
    header.description = text.left(textWidth);
    header.secondDescription = text.mid(textWidth);
    return header;
}

EntryKey takeEntryNumberOr(const Statements& db, const QString& type, const Message& missing) {
    return entryKeyOr(type, takeNumber(db, entryCounter(type)), missing);
}

// The check must come before the number is dereferenced. Number 57 becomes "0000000057".
EntryKey entryKeyOr(const QString& type, std::optional<qint64> number, const Message& missing) {
    refuseIf(!number, missing);
    return {type, zeroPadded(*number, numberWidth)};
}

bool writeEntry(Session& session, const JournalHeader& header, const JournalLines& lines, const JournalPolicy& policy) {
    return writeEntries(session, {{header, lines}}, policy);
}

bool writeEntries(Session& session, const std::vector<JournalEntry>& entries, const JournalPolicy& policy) {
    // Returns before the balance check, so an entry that the policy keeps out of the older suite
    // is neither written nor refused.
    if (session.onOlderSuite() && !policy.underOlderSuite)
        return false;
    std::vector<Values> headers;
    std::vector<Values> rows;
    // Every entry is checked before the first insert, so a refusal on the last one leaves none of
    // them written.
    for (const auto& [header, lines] : entries) {
        const Decimal imbalance = storedImbalance(lines);
        // Only whether the pointer is null counts here; the reason's text is not used.
        if (!policy.mayNotBalanceBecause)
            refuseIf(!imbalance.isZero(), policy.unbalanced.value_or(unbalancedEntry(header, imbalance)));
        headers.push_back(headerOf(session, header));
        for (const JournalLine& line : lines)
            rows.push_back(rowOf(header.key, line));
    }
    // Having nothing to write still answers true, since the policy did not hold anything back.
    if (headers.empty())
        return true;
    // The headers and their lines in one request, with what else waits where the caller gathers writes, unless they
    // need several of their own: past one statement's worth of rows they go together only where they travel as
    // lists.
    const auto asOne = [&](const QString& table, const std::vector<Values>& some) {
        // Yields one statement for the table, or nullopt when the rows exceed rowsPerInsertion and
        // cannot travel as lists.
        return std::ssize(some) <= rowsPerInsertion ? std::optional(session.db.inserting(table, some))
                                                    : session.db.insertingAsLists(table, some);
    };
    const std::optional<Sql> header = asOne("coasientos", headers);
    // Without any lines this stays empty, so entries made of headers alone take the insertAll path
    // below.
    const std::optional<Sql> together = rows.empty() ? std::nullopt : asOne("codesgnoapli", rows);
    // Both statements are needed to go as one request; if either is missing, both tables fall back
    // to insertAll. Headers precede lines on either path.
    if (header && together) {
        GatheredWrites entry(session.db);
        session.db.write(*header);
        session.db.write(*together);
    } else {
        session.db.insertAll("coasientos", headers);
        session.db.insertAll("codesgnoapli", rows);
    }
    return true;
}

// Checks neither balance nor status: the lines land among the unposted ones whatever the header
// says.
void writeEntryLines(const Statements& db, const EntryKey& key, const JournalLines& lines) {
    db.insertAll("codesgnoapli", linesOf(key, lines));
}

JournalLines readEntryLines(const Statements& db, const EntryKey& key) {
    return readEntryLines(db, key, "coasientos", "codesgnoapli");
}

// The header is read first because its status picks the lines' table. unpostedLines applies to
// status N alone; with status H the lines come from codesghist even when another headers table is
// passed. Without a header the result is empty.
JournalLines readEntryLines(const Statements& db, const EntryKey& key, const QString& headers,
                            const QString& unpostedLines) {
    JournalLines lines;
    const std::optional<Row> header = db.row(Sql("select cstatusasi from " + headers) + where(equal(key.columns())));
    if (!header)
        return lines;
    const QString status = header->text("cstatusasi");
    const Sql select = "select " + lineColumns + " from " + (same(status, "N") ? unpostedLines : linesTable(status));
    for (const Row& row : db.query(select + where(equal(key.columns())) + " order by nidlinea"))
        lines.add(lineOf(row));
    return lines;
}

// Skips the header altogether, so lines found only in the posted or history tables are not
// returned.
JournalLines readUnpostedEntryLines(const Statements& db, const EntryKey& key) {
    JournalLines lines;
    for (const Row& row :
         db.query("select " + lineColumns + " from codesgnoapli" + where(equal(key.columns())) + " order by nidlinea"))
        lines.add(lineOf(row));
    return lines;
}

// Each code other than DB counts as a credit, so debits of 100.00 and credits of 103.50 give 3.50,
// the sign that offsetting expects.
Decimal writtenImbalance(const Statements& db, const EntryKey& key) {
    return db
        .value("select sum(case ctipomovim when 'DB' then -nmontomovi else nmontomovi end) from codesgnoapli" +
               where(equal(key.columns())))
        .number();
}

} // namespace nivar
