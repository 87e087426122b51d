#pragma once

#include "base/decimal.h"
#include "xkeys/real_program.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace nivar::xkeys {

/// A product as the cashier sells it: its bar code, its price before tax and its tax.
struct Article {
    QString code;
    Decimal price;
    Decimal taxPercent;
};

/// What a saved invoice must hold when every key reached what it was typed for.
struct ExpectedInvoice {
    struct Line {
        QString code;
        Decimal quantity;
        Decimal price;
        Decimal amount;
    };
    struct Payment {
        /// "01" cash, "99" credit.
        QString form;
        Decimal received;
        Decimal applied;
    };

    /// The associate, or empty for a cash sale to nobody in particular.
    QString customer;
    std::vector<Line> lines;
    std::vector<Payment> payments;
    /// Printed to a file ("Guardar en archivo") rather than left unprinted.
    bool printed = false;

    Decimal total() const;
    /// "code|quantity|price|amount", in the order typed.
    QStringList lineTexts() const;
    /// "form|received|applied", by form.
    QStringList paymentTexts() const;
};

/// One thing that the cashier does: keys typed, or what the cashier waits to see before typing on.
struct Act {
    enum class Kind {
        /// The strokes, each after its pause.
        Type,
        /// Until the window whose title begins with `title` has the focus.
        AwaitWindow,
        /// The cashier reads the box that has just shown: a second and a little more.
        Read,
        /// Until no window's title begins with `title`.
        AwaitGone,
        /// Until the till has saved `invoices` invoices of this cashier's.
        AwaitSaved,
        /// Until `printed` files are in the folder of "Guardar en archivo".
        AwaitPrinted,
    };
    Kind kind = Kind::Type;
    std::vector<Stroke> strokes;
    QString title;
    int invoices = 0;
    int printed = 0;
    /// Typed on a box once it could be read, a scan or an item that the program takes whole where the server stamped
    /// its keys within a burst and of which nothing reaches the window otherwise: then the cashier, whose scan went
    /// nowhere, types it again once the box is gone.
    bool onTheBox = false;
    /// The stroke that raises a box, where one of the strokes does: those after it are typed behind it, before the box
    /// could be read, and the program holds them for the window whole, where the server stamped each so.
    std::optional<std::size_t> raises;
    /// What the cashier did, with its keys, as the sale's story tells it, to name the sale where it goes wrong; empty
    /// for a wait that it does not tell.
    QString told;
};

/// A sale as the cashier types it, and the invoice that it must leave.
struct ScriptedSale {
    std::vector<Act> acts;
    ExpectedInvoice invoice;
};

enum class Till { Register, QuickSale };

/// Besides the program's titles, that of the register's refusal of an unknown code, which is titled by the routine
/// that reads the product.
inline const QString unknownCodeTitle = "cargar_producto";

/// The seed of the cashier's sales: NIVAR_CASHIER_SEED where it is set, else the one of every run.
std::uint64_t cashierSeed();

/// A cashier whose sales follow from a seed: at the register, scans, quantities typed before a scan, unknown codes
/// (the next scan typed in the burst that the refusal came in, or once it was read), lines deleted, sales discarded
/// or kept at the question, paid in cash, exactly or with change, on an associate's credit, or both; at the quick
/// sale, items each with its quantity, unknown codes, lines deleted and cash. Keys come at a scanner's speed, 8 ms
/// apart, and items 0.2 s apart; on a box only in the burst that raised it, or once it has been read a second.
class SeededCashier {
public:
    /// `part` sets apart the sales of each test that shares the seed.
    SeededCashier(std::uint64_t seed, int part, std::vector<Article> articles);

    /// The sales from the `firstIndex`th of the seed's on, each saved in turn.
    std::vector<ScriptedSale> sales(Till till, int count, int firstIndex);

private:
    class Sale;
    /// 0 to n - 1.
    int pick(int n);
    bool chance(int inEvery) { return pick(inEvery) == 0; }
    const Article& anotherArticle(const ScriptedSale& sale);
    void registerSale(Sale& sale, int index);
    void quickSale(Sale& sale, int index);

    std::mt19937_64 random_;
    std::vector<Article> articles_;
    /// Where the seed's turns of events and payments begin.
    int eventTurn_ = 0;
    int payTurn_ = 0;
};

} // namespace nivar::xkeys
