/*
 * Numbers, saves, edits and deletes physical count sheets while they are pending, and turns a
 * pending sheet into stock movements and a journal entry. Processing passes one CountProcessing
 * from step to step, and the order matters: parameters, claim, lines and accounts, stock, journal,
 * each reading what the earlier ones left in it. The four writing calls each open a transaction,
 * check the posting right first and commit last, so a refusal thrown on the way leaves the sheet
 * as it was.
 */
#include "inventory/count_posting.h"
#include "inventory/inventory_quirks.h"

#include "base/texts.h"
#include "core/counters.h"
#include "core/history.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "core/user.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "stock/stock_posting.h"
#include "stock/warehouse_accounts.h"

namespace nivar {

namespace {

constexpr auto costCentreRoutine = "Usp_SEL_Inventario_ValidarLogicaCentroCosto";
// The pending table comes first and its history twin second. moveToHistory takes rows out of the
// first, so code that runs after the claim must read the second.
const HistoryTwins headers{"inencfisic", "inhencfisi"};
const HistoryTwins details{"indetfisic", "inhdetfisi"};

const Message notProcessed = stop("No se pudo procesar el inventario físico");
const Message headerNotSaved = stop("Error actualizando el encabezado de la toma física");
// Shared by processing and deletion: whichever of the two comes second finds no pending header and
// is refused with this text.
const Message alreadyGone = stop("El inventario físico ya fue procesado o eliminado.");
constexpr auto noCost = "No fue posible obtener el precio de costo.";

// The proposal and the save go through this one counter, so the number shown on a new form is the
// one a save takes unless another sheet is saved in between.
Counter countCounter() {
    return {"inparametr", "nconfisico", {}, Counter::Holds::Next};
}

Values sheetKey(qint64 number) {
    return {{"nconfisico", number}};
}

// Stored form of the lines: lots trimmed, quantities to four decimals, so 1.23456 is kept as
// 1.2346. saveCountChanges trims and rounds the same way, and the two must stay alike for its
// updates to find these rows.
std::vector<Values> lineRows(qint64 number, const CountSheet& sheet) {
    std::vector<Values> rows;
    for (const CountLine& line : sheet.lines)
        rows.push_back({{"nconfisico", number},
                        {"cnumproduc", line.cnumproduc},
                        {"clote", line.clote.trimmed()},
                        {"nexistenci", line.nexistenci.rounded(4)},
                        {"nexistfisi", line.nexistfisi.rounded(4)}});
    return rows;
}

void writeLines(Session& session, qint64 number, const CountSheet& sheet) {
    // A header may stand without lines, and saveCountChanges passes an empty sheet when each line
    // given already had its row; neither case reaches the insert.
    if (!sheet.lines.empty())
        session.db.insertAll("indetfisic", lineRows(number, sheet));
}

/// A processing on its way into the books: what its steps hand each other.
struct CountProcessing {
    CountProcessing(Session& session, qint64 number) : session(session), number(number) {}

    // Held by reference, so the session must outlive the processing. It is declared ahead of the
    // chart because members are initialised in declaration order and the chart's initialiser uses
    // it.
    Session& session;
    const qint64 number;
    QDateTime now;
    /// The date of the movements.
    QDateTime moment;
    Row parameters;
    /// The claimed header, as history now keeps it.
    Row header;
    Row warehouse;
    // Stays empty unless the optional routine exists and answers "S"; the journal lines take it as
    // it is.
    QString costCentre;
    std::vector<CountLine> lines;
    // Empty until processCount has read the lines, because it is built from their product codes.
    // moveStock and checkedCost dereference it without a test, so neither may run earlier.
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    // Filled just for installations that accept a zero cost; checkedCost looks a line's code up
    // here by exact match.
    std::set<QString> exemptFromCost;
    ProcessedCount processed;

    // Sheet 125 gives "IF125". The recorded movement carries this key, while the costing request
    // carries the bare number.
    QString key() const { return "IF" + QString::number(number); }
    QString warehouseCode() const { return header.text("ccodbodega"); }
    // Must ask the same question as the zero test in moveStock: an entry number is taken exactly
    // when at least one line is going to move. Where each count equals its book quantity, no
    // number is used up.
    bool anyDiffers() const {
        return std::ranges::any_of(lines, [](const CountLine& line) { return line.nexistfisi != line.nexistenci; });
    }
};

// Runs ahead of the claim because claimSheet writes the entry type into the history header. A
// value made of blanks is refused like a missing one, so the later steps can use the three types
// without testing them again.
void readParameters(CountProcessing& c) {
    const std::optional<Row> row = c.session.db.row("select ctipasintb, centrafisi, csalidfisi from inparametr");
    refuseIf(!row, stop("No está definido el tipo de asiento para inventarios"));
    c.parameters = *row;
    refuseIf(row->text("ctipasintb").trimmed().isEmpty(), stop("No está definido el tipo de asiento para inventarios"));
    refuseIf(row->text("centrafisi").trimmed().isEmpty(),
             stop("No está definido el tipo de movimiento para entrada por toma física"));
    refuseIf(row->text("csalidfisi").trimmed().isEmpty(),
             stop("No está definido el tipo de movimiento para salida por toma física"));
    c.processed.entry.ctipasient = row->text("ctipasintb");
}

/// The first write: the header moves to history, and only one workstation can move it.
void claimSheet(CountProcessing& c) {
    // The history row starts with zero costs and an empty entry number, since it is not yet known
    // whether a line differs; processCount fills the number in later. The application date is the
    // working day at midnight, because a QDateTime built from a valid date and no time starts the
    // day.
    const int moved = moveToHistory(c.session, headers, Sql("nconfisico = :number", {{"number", c.number}}),
                                    {{"cobservaci", Sql("trim(cobservaci)")},
                                     {"ncostofisi", Sql::of(0)},
                                     {"ncostoexis", Sql::of(0)},
                                     {"cnumasient", Sql::of(QString())},
                                     {"ctipasient", Sql::of(c.processed.entry.ctipasient)},
                                     {"dfechaapli", Sql::of(QDateTime(c.session.workDate(), {}))}});
    // If another workstation has processed or deleted the sheet, no row is left to move, the count
    // is 0 and the processing stops before it touches stock.
    refuseIf(moved != 1, alreadyGone);
    // Read from history because the pending row has just left its table. The result is
    // dereferenced untested: the check above has established that exactly one header was moved.
    c.header = *c.session.db.row("select ccodbodega, ccodigousu, dfechacrea from inhencfisi where nconfisico = :number",
                                 {{"number", c.number}});
}

/// The stored lines, read under the claim, and the warehouse's accounts.
void readSheet(CountProcessing& c) {
    // Packed: a sheet can hold every product of the warehouse, and four cells a line cost the driver more than one.
    static const QStringList lineColumns{"cnumproduc", "clote", "nexistenci", "nexistfisi"};
    // The ordering by product and lot is also the order in which moveStock later makes the
    // movements.
    const Table stored = c.session.db.selectPacked(
        "indetfisic", lineColumns,
        Sql(" where nconfisico = :number order by cnumproduc, clote", {{"number", c.number}}));
    c.lines.reserve(std::size_t(stored.size()));
    // By position, in the order of lineColumns.
    for (const Row& row : stored)
        c.lines.push_back({row.at(0).text(), row.at(1).text().trimmed(), row.at(2).number(), row.at(3).number()});
    // Must follow the read above, which takes the lines from the pending table. The number of rows
    // moved is not checked, as a sheet may have no lines.
    moveToHistory(c.session, details, Sql("nconfisico = :number", {{"number", c.number}}));

    c.warehouse = readWarehouseAccounts(c.session.db, c.warehouseCode(), "ccuentacon, ccuentaing, ccuentagas",
                                        stop("No existe la bodega seleccionada"));
    // These are the accounts that writeJournal may ask the chart about: inventory, surplus and
    // shortfall. Another account used there should be loaded here as well.
    c.chart.load({c.warehouse.text("ccuentacon"), c.warehouse.text("ccuentaing"), c.warehouse.text("ccuentagas")});

    // The routine is optional in the database, so its existence is checked before the call.
    // Without it, or with an answer other than "S", the entry carries no cost centre.
    if (c.session.catalogue.fnc_existeusp(costCentreRoutine)) {
        const Table answer = c.session.db.call(costCentreRoutine, {c.warehouseCode()});
        if (!answer.empty() && same(answer.front().text("aplica"), "S"))
            c.costCentre = answer.front().text("ccodcentro").trimmed();
    }
    if (c.session.fnc_eselcliente(countsExemptAtZeroCost)) {
        const QStringList codes = StockPosting::productsOf(c.lines);
        // A sheet without lines has no codes, and the in-list of the query would have nothing in
        // it.
        if (!codes.isEmpty()) {
            for (const Row& row : c.session.db.query(
                     "select cnumproduc from inproducto where cnumproduc in (:codes) and cexoinvfis <> 'N'",
                     {{"codes", codes}}))
                c.exemptFromCost.insert(row.text("cnumproduc"));
        }
    }
}

/// The costing service's answer for one line: nothing is -2 when the product is known (its stock or layers could not
/// move), else -1; zero is refused unless the installation accepts it for an exempt product.
Decimal checkedCost(const CountProcessing& c, const CountLine& line, const std::optional<Decimal>& cost) {
    if (!cost) {
        const bool stockFailed = c.stock->product(line.cnumproduc) != nullptr;
        throw Refusal(stop(QString(noCost) + (stockFailed ? " La existencia es incorrecta" : "")));
    }
    const auto zeroAccepted = [&] {
        return c.session.fnc_eselcliente(countsExemptAtZeroCost) && c.exemptFromCost.contains(line.cnumproduc);
    };
    // A negative cost is refused even for an exempt product. The test reads the cost before
    // rounding, so 0.004 passes although the movement then records a total of 0.00.
    refuseIf(*cost < 0 || (cost->isZero() && !zeroAccepted()), stop(noCost));
    return *cost;
}

// Moves stock for each line whose count differs from its book quantity and adds the signed cost to
// the net value that writeJournal posts. A single refusal stops the whole sheet, not just its
// line.
void moveStock(CountProcessing& c) {
    const QString entryType = c.parameters.text("centrafisi");
    const QString exitType = c.parameters.text("csalidfisi");
    // What every line's movement shares, made once for a sheet that can hold the whole warehouse.
    const QString warehouse = c.warehouseCode();
    const QString document = QString::number(c.number);
    const QString documentKey = c.key();
    const QString user = c.header.text("ccodigousu");
    const QString kind = QStringLiteral("IF");
    const QString description = QStringLiteral("Ajuste por inventario físico");
    // The contra account follows the sign of each line, whereas writeJournal chooses one account
    // by the sign of the net. On a mixed sheet, some movements therefore carry an account that the
    // entry does not use.
    const Values surplusColumns{{"ccuentacon", c.warehouse.text("ccuentaing")}, {"ccodbodego", ""}};
    const Values shortfallColumns{{"ccuentacon", c.warehouse.text("ccuentagas")}, {"ccodbodego", ""}};
    for (const CountLine& line : c.lines) {
        // Counted less book: 8 counted against 10 in the books gives -2, which becomes an exit of
        // 2. The sign is carried by the direction and the quantity passed on is positive.
        const Decimal difference = line.nexistfisi - line.nexistenci;
        if (difference.isZero())
            continue;
        c.session.user.notice(QStringLiteral("Actualizando producto ") + line.cnumproduc);
        const bool surplus = difference > 0;
        const StockPlace place{warehouse, line.cnumproduc, line.clote};
        // The costing service answers -1 for a product that is not there.
        refuseIf(!c.stock->product(line.cnumproduc), stop(noCost));
        // Comes before the unit is read and the stock is moved, since both work on this same
        // warehouse, product and lot, and a count may turn up a lot that the warehouse had no row
        // for.
        c.stock->createStockRow(place);
        const QString unit = c.stock->unitOf(place);
        const Decimal quantity = difference.abs();
        const std::optional<Decimal> answer =
            c.stock->move({.product = line.cnumproduc,
                           .quantity = quantity,
                           .warehouse = warehouse,
                           .lot = line.clote,
                           .direction = surplus ? StockDirection::Entry : StockDirection::Exit,
                           .document = document});
        const Decimal cost = checkedCost(c, line, answer);
        // The service answers the cost of the whole quantity. A cost of 10.00 for 3 units gives
        // 3.33 each, and the total is recorded from the cost itself as 10.00, not as 3 times 3.33.
        // The quantity cannot be zero here, because equal lines were skipped above.
        const Decimal unitCost = (cost / quantity).rounded(2);
        // Stock before and after are the sheet's book and counted quantities, not a fresh reading
        // of the stock. The unit cost of this movement fills both the before and the after cost.
        c.stock->record({.place = place,
                         .unit = unit,
                         .movementType = surplus ? entryType : exitType,
                         .kind = kind,
                         .documentKey = documentKey,
                         .date = c.moment,
                         .quantity = quantity,
                         .unitCost = unitCost,
                         .totalCost = cost.rounded(2),
                         .stockBefore = line.nexistenci,
                         .stockAfter = line.nexistfisi,
                         .costBefore = unitCost,
                         .costAfter = unitCost,
                         .entry = c.processed.entry,
                         .description = description,
                         .user = user,
                         .otherColumns = surplus ? surplusColumns : shortfallColumns});
        // Added unrounded; rounding happens once, in the journal. A surplus costing 100 and a
        // shortfall costing 30 leave a net of 70.
        c.processed.netValue += surplus ? cost : -cost;
        ++c.processed.moved;
    }
    // Stands after the loop, once each movement has been handed to record; a refusal inside the
    // loop means it is not reached.
    c.stock->write();
}

// Posts the net of the sheet as two lines. When surplus and shortfall cancel out, such as 50
// against 50, it returns early and journalWritten stays false, although the history header keeps
// the number already taken.
void writeJournal(CountProcessing& c) {
    if (c.processed.entry.isEmpty() || c.processed.netValue.isZero())
        return;
    const Decimal net = c.processed.netValue;
    const QString inventory = c.warehouse.text("ccuentacon");
    refuseIf(!c.chart.takesPostings(inventory), stop("La cuenta contable del inventario de la bodega es incorrecta"));
    // A net of 70 debits inventory and credits the surplus account; a net of -30 credits inventory
    // and debits the shortfall account.
    const QString difference = c.warehouse.text(net > 0 ? "ccuentaing" : "ccuentagas");
    refuseIf(!c.chart.takesPostings(difference),
             stop("La cuenta contable de la bodega para toma física es incorrecta. " +
                  QString(net > 0 ? "Verifique la cuenta de ingresos por diferencia en toma física."
                                  : "Verifique la cuenta de gastos por diferencia en toma física.")));
    const QString number = QString::number(c.number);
    const QString text = "Movimiento de inventario por toma física " + number;
    JournalLines lines({.reference = number, .associate = "", .costCentre = c.costCentre});
    const Decimal amount = net.abs().rounded(2);
    // A net of 0.004 is not zero but rounds to 0.00. No lines are posted then, yet writeEntry is
    // still called and its answer sets journalWritten.
    if (!amount.isZero()) {
        const Side stockSide = net > 0 ? Side::Debit : Side::Credit;
        lines.post(stockSide, inventory, amount, text);
        lines.post(opposite(stockSide), difference, amount, text);
    }
    // The entry is dated on the working day even where the movements take the server's day, so the
    // two can bear different dates.
    const QDateTime date(c.session.workDate(), {});
    c.processed.journalWritten =
        writeEntry(c.session,
                   {.key = c.processed.entry,
                    .description = "Toma de inventario físico Bodega " + c.warehouseCode(),
                    .secondDescription = " Fecha " + c.header.date("dfechacrea").toString("dd/MM/yyyy") +
                                         ". Consecutivo Inventario " + number,
                    .date = date,
                    .created = date,
                    .modified = date,
                    .cmarcadoas = "N"},
                   lines, {.underOlderSuite = true});
}

} // namespace

// Looks at the counter without taking from it, so two open forms can show the same number.
// saveNewCount takes its own and returns it, and that is the number to rely on.
std::optional<qint64> proposedCountNumber(Session& session) {
    return peekNumber(session.db, countCounter());
}

qint64 saveNewCount(Session& session, const CountSheet& sheet, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db, {.requestsUnderCounters = 4});
    requirePostingRight(session, right);
    // Declared outside the step because the lines and the return value need it afterwards; past
    // the step it holds a number, since a missing one is refused inside.
    std::optional<qint64> number;
    step(headerNotSaved.text, [&] {
        number = takeNumber(session.db, countCounter());
        refuseIf(!number, Message(QString(), Icon::Stop));
        session.db.insert("inencfisic", {{"nconfisico", *number},
                                         {"dfechacrea", sheet.dfechacrea},
                                         {"ccodbodega", sheet.ccodbodega},
                                         {"ccodigousu", session.vpbc_codusuario},
                                         {"cobservaci", sheet.cobservaci},
                                         {"ncostofisi", 0},
                                         {"ncostoexis", 0},
                                         {"cnumasient", ""},
                                         {"ctipasient", ""}});
    });
    // Outside the step above, so a failure among the lines is not reported as a header that could
    // not be saved.
    writeLines(session, *number, sheet);
    transaction.commit();
    return *number;
}

void saveCountChanges(Session& session, qint64 nconfisico, const CountSheet& sheet,
                      const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The header is updated first as the test that the sheet is still pending: a count of 0 stops
    // the save before lines could be added to a sheet that is gone. The warehouse and the user
    // stay as first saved.
    const int changed = session.db.update(
        "inencfisic", {{"dfechacrea", sheet.dfechacrea}, {"cobservaci", sheet.cobservaci}}, sheetKey(nconfisico));
    refuseIf(changed != 1, headerNotSaved);
    // The lines given are those that changed: each replaces its stored twin or joins the sheet, and the stored lines
    // that the screen did not show stay as they are.
    CountSheet added{.ccodbodega = sheet.ccodbodega};
    for (const CountLine& line : sheet.lines) {
        // The lot is trimmed as lineRows stores it. With trailing blanks the key could miss the
        // stored row, and the line would be inserted a second time.
        const int updated = session.db.update(
            "indetfisic", {{"nexistenci", line.nexistenci.rounded(4)}, {"nexistfisi", line.nexistfisi.rounded(4)}},
            {{"nconfisico", nconfisico}, {"cnumproduc", line.cnumproduc}, {"clote", line.clote.trimmed()}});
        if (updated == 0)
            added.lines.push_back(line);
    }
    writeLines(session, nconfisico, added);
    transaction.commit();
}

void deleteCount(Session& session, qint64 nconfisico, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The header decides whether the sheet was still there; the lines removed next are not
    // counted, since a sheet can have none.
    refuseIf(session.db.remove("inencfisic", sheetKey(nconfisico)) != 1, alreadyGone);
    session.db.remove("indetfisic", sheetKey(nconfisico));
    transaction.commit();
}

ProcessedCount processCount(Session& session, qint64 nconfisico, const std::optional<PostingRight>& right) {
    refuseIf(nconfisico <= 0, Message("Debe seleccionar el inventario que desea procesar", Icon::Stop));
    Transaction transaction(session.db, {.requestsUnderCounters = 6});
    requirePostingRight(session, right);
    CountProcessing c(session, nconfisico);
    c.now = serverNow(session);
    // With a working date of 5 March and a server clock at 6 March 09:30, the movements are dated
    // 5 March 09:30, or 6 March 00:00 where the installation counts on the server's day.
    c.moment = session.fnc_eselcliente(countsOnServerDay) ? QDateTime(c.now.date(), {})
                                                          : QDateTime(session.workDate(), c.now.time());
    step(notProcessed.text, [&] {
        readParameters(c);
        session.user.notice("Aplicando inventario físico histórico ");
        claimSheet(c);
        readSheet(c);
        // The sheet asks nothing of its products but whether they are there.
        c.stock.emplace(session, StockPosting::productsOf(c.lines), LotProcedures::Used,
                        StockPosting::ProductColumns::Stock);
        // The number must be taken before moveStock, whose movements carry the entry key. The
        // header is already in history by now, so the number is written there.
        if (c.anyDiffers()) {
            c.processed.entry =
                takeEntryNumberOr(session.db, c.processed.entry.ctipasient, Message(QString(), Icon::Stop));
            session.db.update("inhencfisi", {{"cnumasient", c.processed.entry.cnumasient}}, sheetKey(nconfisico));
        }
        // Precedes the journal because it builds up the net value that the entry posts.
        moveStock(c);
        session.user.notice("Generando asiento contable...");
        writeJournal(c);
        if (session.fnc_eselcliente(countsByShelf))
            session.db.update("inencaxest", {{"cestadofis", "A"}}, {{"cestadofis", "P"}});
    });
    transaction.commit();
    session.user.notice("Proceso concluido...");
    return c.processed;
}

} // namespace nivar
