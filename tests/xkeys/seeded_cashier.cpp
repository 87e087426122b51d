#include "xkeys/seeded_cashier.h"

#include <algorithm>

namespace nivar::xkeys {
namespace {

/// The seed of a run where NIVAR_CASHIER_SEED is not set.
constexpr std::uint64_t everyRunsSeed = 20270102;

/// A code that no product has.
const QString unknownCode = "7441000009999";

/// Apart within a burst, as a scanner sends its keys.
constexpr milliseconds scanner = 8ms;
/// Between one item and the next, as a trained cashier goes.
constexpr milliseconds nextItem = 200ms;
/// Before the letters that choose Crédito in the payment list, so that the list begins its search anew.
constexpr milliseconds newSearch = 600ms;

std::uint64_t mixed(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9;
    value = (value ^ (value >> 27)) * 0x94d049bb133111eb;
    return value ^ (value >> 31);
}

/// The keys that the scripts name; any other word is typed as its characters.
bool isKeyName(const QString& word) {
    static const QStringList names{"Return", "Tab", "shift+Tab", "Escape", "Delete", "Up",
                                   "Down",   "F5",  "F6",        "F8",     "F9"};
    return names.contains(word);
}

/// As the database's numbers read: "2100", "1469.5".
QString amount(Decimal number) {
    return number.toString();
}

/// Digits as the cashier types an amount of whole colones.
QString typed(Decimal number) {
    return QString::number(number.toInteger());
}

/// To line `line` of `lines` on the grid, from wherever its cursor stands: up to the first, then down.
QString toLine(int line, int lines) {
    QStringList keys;
    for (int up = 0; up < lines; ++up)
        keys += "Up";
    for (int down = 0; down < line; ++down)
        keys += "Down";
    return keys.join(' ');
}

enum class Event { UnknownInTheBurst, UnknownOnceRead, ScanOnTheRefusal, DeleteLine, KeepAtTheQuestion, Discard };
enum class Pay { CashExact, CashWithChange, Credit, CashAndCredit };

constexpr Event registerEvents[]{Event::UnknownInTheBurst, Event::DeleteLine,       Event::UnknownOnceRead,
                                 Event::KeepAtTheQuestion, Event::ScanOnTheRefusal, Event::Discard};
constexpr Event quickEvents[]{Event::UnknownInTheBurst, Event::DeleteLine, Event::UnknownOnceRead,
                              Event::ScanOnTheRefusal};
constexpr Pay payments[]{Pay::CashExact, Pay::Credit, Pay::CashWithChange, Pay::CashAndCredit};

} // namespace

std::uint64_t cashierSeed() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("NIVAR_CASHIER_SEED").toULongLong(&ok);
    return ok ? seed : everyRunsSeed;
}

Decimal ExpectedInvoice::total() const {
    Decimal sum;
    for (const Line& line : lines)
        sum += line.amount;
    return sum;
}

QStringList ExpectedInvoice::lineTexts() const {
    QStringList texts;
    for (const Line& line : lines)
        texts += QStringList{line.code, amount(line.quantity), amount(line.price), amount(line.amount)}.join('|');
    return texts;
}

QStringList ExpectedInvoice::paymentTexts() const {
    QStringList texts;
    for (const Payment& payment : payments)
        texts += QStringList{payment.form, amount(payment.received), amount(payment.applied)}.join('|');
    texts.sort();
    return texts;
}

/// A sale being written: its acts, what each leaves on the invoice, and its story.
class SeededCashier::Sale {
public:
    explicit Sale(ScriptedSale& sale) : sale_(sale) {}

    ExpectedInvoice& invoice() { return sale_.invoice; }
    const ScriptedSale& script() const { return sale_; }

    /// Keys by name, separated by spaces, at a scanner's speed, the first after `pause`.
    void type(const QString& what, const QString& keys, milliseconds pause = nextItem) {
        type(what, keys, pause, false);
    }
    /// The keys typed on the box in front once it has been read, at once.
    void typeOnTheBox(const QString& what, const QString& keys) { type(what, keys, 0ms, true); }
    /// The keys at a scanner's speed, as `type` types them, of which the `raising`th (from 0) raises a box.
    void typeRaising(const QString& what, const QString& keys, std::size_t raising, milliseconds pause = nextItem) {
        type(what, keys, pause, false);
        sale_.acts.back().raises = raising;
    }
    void type(const QString& what, const QString& keys, milliseconds pause, bool onTheBox) {
        Act act{.kind = Act::Kind::Type, .onTheBox = onTheBox};
        milliseconds before = pause;
        for (const QString& word : keys.split(' ', Qt::SkipEmptyParts)) {
            // The display presses the X names of a chord's keys in turn, and releases them the other way round.
            const QString key = word == "shift+Tab" ? "Shift_L+Tab" : word;
            const QStringList strokes = isKeyName(word) ? QStringList{key} : word.split("", Qt::SkipEmptyParts);
            for (const QString& stroke : strokes) {
                act.strokes.push_back({stroke, before});
                before = scanner;
            }
        }
        act.told = what + ": " + keys + (pause > scanner ? QString(" (%1 ms after)").arg(pause.count()) : "");
        sale_.acts.push_back(std::move(act));
    }
    void awaitWindow(const QString& title) {
        sale_.acts.push_back({.kind = Act::Kind::AwaitWindow, .title = title, .told = "until \"" + title + "\" shows"});
    }
    void read() { sale_.acts.push_back({.kind = Act::Kind::Read, .told = "a second to read"}); }
    void awaitGone(const QString& title) { sale_.acts.push_back({.kind = Act::Kind::AwaitGone, .title = title}); }
    /// The box read, then the answer.
    void answer(const QString& title, const QString& what, const QString& key) {
        awaitWindow(title);
        read();
        type(what, key, 0ms);
        awaitGone(title);
    }
    void awaitSaved(int invoices) {
        sale_.acts.push_back({.kind = Act::Kind::AwaitSaved,
                              .invoices = invoices,
                              .told = QString("until invoice %1 of the run is saved").arg(invoices)});
    }
    void awaitPrinted(int files) { sale_.acts.push_back({.kind = Act::Kind::AwaitPrinted, .printed = files}); }

    void sold(const Article& article, Decimal quantity) {
        const Decimal amount = (quantity * article.price * (100 + article.taxPercent) / 100).rounded(2);
        invoice().lines.push_back({article.code, quantity, article.price, amount});
    }

private:
    ScriptedSale& sale_;
};

SeededCashier::SeededCashier(std::uint64_t seed, int part, std::vector<Article> articles)
    : random_(mixed(seed ^ mixed(std::uint64_t(part)))), articles_(std::move(articles)) {
    // The turns of the events and the payments are the seed's alone, so that the parts' sales, taken together, hold
    // every one of them.
    std::mt19937_64 turns(mixed(seed));
    eventTurn_ = int(turns() % 6);
    payTurn_ = int(turns() % 4);
}

int SeededCashier::pick(int n) {
    return int(random_() % std::uint64_t(n));
}

const Article& SeededCashier::anotherArticle(const ScriptedSale& sale) {
    for (;;) {
        const Article& article = articles_[std::size_t(pick(int(articles_.size())))];
        const auto& lines = sale.invoice.lines;
        if (std::none_of(lines.begin(), lines.end(), [&](const auto& line) { return line.code == article.code; }))
            return article;
    }
}

std::vector<ScriptedSale> SeededCashier::sales(Till till, int count, int firstIndex) {
    std::vector<ScriptedSale> sales(static_cast<std::size_t>(count));
    int saved = 0;
    int printed = 0;
    for (int index = 0; index < count; ++index) {
        ScriptedSale& scripted = sales[std::size_t(index)];
        Sale sale(scripted);
        if (till == Till::Register)
            registerSale(sale, firstIndex + index);
        else
            quickSale(sale, firstIndex + index);
        // The print's dialog: Esc prints nothing, Enter prints to the file that it offers.
        scripted.invoice.printed = chance(4);
        sale.awaitWindow(printTitle);
        sale.type(scripted.invoice.printed ? "to a file" : "no paper", scripted.invoice.printed ? "Return" : "Escape",
                  0ms);
        const auto& payments = scripted.invoice.payments;
        if (std::any_of(payments.begin(), payments.end(), [](const auto& payment) { return payment.form == "99"; }))
            sale.answer(refusalTitle, "the credit operation's number read", "Return");
        sale.awaitSaved(++saved);
        if (scripted.invoice.printed)
            sale.awaitPrinted(++printed);
    }
    return sales;
}

void SeededCashier::registerSale(Sale& sale, int index) {
    const Event event = registerEvents[(index + eventTurn_) % 6];
    const Pay pay = payments[(index + payTurn_) % 4];
    const bool credit = pay == Pay::Credit || pay == Pay::CashAndCredit;
    ExpectedInvoice& invoice = sale.invoice();
    if (credit || chance(4))
        invoice.customer = chance(2) ? "1001" : "1002";
    const auto begin = [&] {
        if (invoice.customer.isEmpty())
            sale.type("a new cash sale", "F5 F6");
        else
            sale.type("a new sale to " + invoice.customer, "F5 " + invoice.customer + " Return F6");
    };
    const auto scan = [&] {
        const Article& article = anotherArticle(sale.script());
        sale.type("scan", article.code + " Return");
        sale.sold(article, 1);
    };
    const auto item = [&] {
        if (!chance(3))
            return scan();
        // From Producto back to Cantidad, the quantity, and on to Producto for the scan.
        const Article& article = anotherArticle(sale.script());
        const int quantity = 2 + pick(3);
        sale.type("a quantity, then the scan", QString("shift+Tab %1 Tab %2 Return").arg(quantity).arg(article.code));
        sale.sold(article, quantity);
    };
    const auto unknown = [&](const QString& andThen) {
        sale.type("an unknown code" + andThen, unknownCode + " Return");
    };

    begin();
    const int items = 2 + pick(3);
    // Where the event comes among the items: a line is deleted, and a sale kept or discarded, once it has some.
    int at = pick(items + 1);
    if (event == Event::DeleteLine)
        at = 2 + pick(items - 1);
    else if (event == Event::KeepAtTheQuestion || event == Event::Discard)
        at = 1 + pick(items);
    for (int done = 0; done <= items; ++done) {
        if (done == at) {
            switch (event) {
            case Event::UnknownInTheBurst: {
                // The next scan straight after, in the burst that the refusal comes in; the box read, then Enter.
                const Article& article = anotherArticle(sale.script());
                sale.typeRaising("an unknown code and at once a scan",
                                 unknownCode + " Return " + article.code + " Return", std::size_t(unknownCode.size()));
                sale.sold(article, 1);
                sale.answer(unknownCodeTitle, "the refusal answered", "Return");
                break;
            }
            case Event::UnknownOnceRead:
                unknown(", answered once read");
                sale.answer(unknownCodeTitle, "the refusal answered", "Return");
                break;
            case Event::ScanOnTheRefusal: {
                // A scan typed on the box once it has been read is the window's, and the box stands for its Enter.
                unknown(", the next scan typed on its refusal once read");
                sale.awaitWindow(unknownCodeTitle);
                sale.read();
                const Article& article = anotherArticle(sale.script());
                sale.typeOnTheBox("scan on the refusal", article.code + " Return");
                sale.sold(article, 1);
                sale.read();
                sale.type("the refusal answered", "Return", 0ms);
                sale.awaitGone(unknownCodeTitle);
                break;
            }
            case Event::DeleteLine: {
                // From Producto six Tabs reach the lines, which the arrows go through from the first.
                const int lines = int(invoice.lines.size());
                const int line = pick(lines);
                sale.type(QString("line %1 deleted").arg(line + 1),
                          "Tab Tab Tab Tab Tab Tab " + toLine(line, lines) + " Delete");
                sale.answer(refusalTitle, "Sí", "s");
                invoice.lines.erase(invoice.lines.begin() + line);
                break;
            }
            case Event::KeepAtTheQuestion:
                sale.type("Esc", "Escape");
                sale.answer(questionTitle, "No: the sale goes on", "n");
                break;
            case Event::Discard:
                sale.type("Esc", "Escape");
                sale.answer(questionTitle, "Sí: the sale is discarded", "s");
                invoice.lines.clear();
                begin();
                if (done == items)
                    scan();
                break;
            }
        }
        if (done < items)
            item();
    }

    const Decimal total = invoice.total();
    switch (pay) {
    case Pay::CashExact:
        sale.type("the exact amount in cash", "F9 F9");
        invoice.payments = {{"01", total, total}};
        break;
    case Pay::CashWithChange: {
        const Decimal received = (total / 1000).floor() * 1000 + 1000;
        sale.type("cash, with change", "F9 Tab " + typed(received) + " F9");
        invoice.payments = {{"01", received, total}};
        break;
    }
    case Pay::Credit:
        sale.type("on credit", "F9 c r F9");
        invoice.payments = {{"99", total, total}};
        break;
    case Pay::CashAndCredit: {
        const Decimal part = std::max(Decimal(100), (total / 200).floor() * 100);
        sale.type("part in cash", "F9 Tab " + typed(part) + " Tab " + typed(part) + " F9");
        sale.type("the rest on credit", "c r F9", newSearch);
        invoice.payments = {{"01", part, part}, {"99", total - part, total - part}};
        break;
    }
    }
    sale.type("saved", "F5");
}

void SeededCashier::quickSale(Sale& sale, int index) {
    const Event event = quickEvents[(index + eventTurn_) % 4];
    ExpectedInvoice& invoice = sale.invoice();
    // Each item is its quantity, Tab, the scan, and the Enters that take it through the discount to "Guardar Item".
    const auto keysOf = [](int quantity, const QString& code) {
        return QString("%1 Tab %2 Return Return Return Return").arg(quantity).arg(code);
    };
    const auto item = [&](milliseconds pause, bool onTheBox = false) {
        const Article& article = anotherArticle(sale.script());
        const int quantity = 1 + pick(3);
        if (onTheBox)
            sale.typeOnTheBox("an item on the refusal", keysOf(quantity, article.code));
        else
            sale.type("an item", keysOf(quantity, article.code), pause);
        sale.sold(article, quantity);
    };
    const int items = 2 + pick(3);
    const int at = event == Event::DeleteLine ? 2 + pick(items - 1) : pick(items + 1);
    for (int done = 0; done <= items; ++done) {
        if (done == at) {
            switch (event) {
            case Event::UnknownInTheBurst: {
                // The next item straight after, behind the Enter that ends the unknown code.
                const Article& article = anotherArticle(sale.script());
                const int quantity = 1 + pick(3);
                sale.typeRaising("an item of an unknown code and at once the next",
                                 keysOf(1, unknownCode) + " " + keysOf(quantity, article.code),
                                 std::size_t(unknownCode.size()) + 2);
                sale.sold(article, quantity);
                sale.answer(refusalTitle, "the refusal answered", "Return");
                break;
            }
            case Event::UnknownOnceRead:
                sale.type("an item of an unknown code, answered once read", keysOf(1, unknownCode));
                sale.answer(refusalTitle, "the refusal answered", "Return");
                break;
            case Event::ScanOnTheRefusal:
                sale.type("an item of an unknown code, the next typed on its refusal once read",
                          keysOf(1, unknownCode));
                sale.awaitWindow(refusalTitle);
                sale.read();
                item(0ms, true);
                sale.read();
                sale.type("the refusal answered", "Return", 0ms);
                sale.awaitGone(refusalTitle);
                break;
            case Event::DeleteLine: {
                // From Cantidad six Shift+Tabs reach the lines, past the buttons; deleting asks nothing.
                const int lines = int(invoice.lines.size());
                const int line = pick(lines);
                sale.type(QString("line %1 deleted").arg(line + 1),
                          "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab " + toLine(line, lines) +
                              " Delete");
                invoice.lines.erase(invoice.lines.begin() + line);
                break;
            }
            default:
                break;
            }
        }
        if (done < items)
            item(nextItem);
    }
    const Decimal total = invoice.total();
    const Decimal received = chance(2) ? total : (total / 1000).floor() * 1000 + 1000;
    sale.type("F8 and the cash received", "F8 " + typed(received) + " Return");
    invoice.payments = {{"01", received, total}};
}

} // namespace nivar::xkeys
