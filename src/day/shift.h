#pragma once

#include "core/session_core.h"
#include "day/cashier.h"
#include "day/day.h"
#include "day/day_log.h"
#include "quicksale/quick_posting.h"
#include "registers/sign_on.h"
#include "restaurant/restaurant_void.h"
#include "tickets/ticket_posting.h"
#include "voiding/invoice_void.h"

#include <QRandomGenerator>

/// What a register's operations of the day share: its shift, the draws, the sample's products.
namespace nivar::day {

/// The sample's products 1 to 200 go round the valuations "P", "C", "F" and "L"; these few run out during the day.
inline constexpr int scarceProducts[] = {9, 10, 11, 12};

inline QString product(int n) {
    return QString::number(7441000000000 + n).rightJustified(15, '0');
}

/// A register at work, and what its operations share.
class Shift : public Cashier {
public:
    Shift(const RegisterShift& shift, DayLog& log) : Cashier(shift.source, shift.regdb, shift.ccodigocaj), log_(log) {
        log_.write({"PID", session().db.value("select pg_backend_pid()").text()});
    }
    DayLog& log() { return log_; }

    /// The quick sale of this register from warehouse 0001 at the associates' prices, signed on when first used.
    const QuickSale& quickSale() {
        if (!quickSale_) {
            const Table warehouses = cargar_bodegas(session(), code());
            const Row* central = warehouses.find("ccodbodega", "0001");
            refuseIf(!central, "La caja " + code() + " no vende de la bodega 0001.");
            quickSale_ = startQuickSale(session(), {.ccodigocaj = code(),
                                                    .cnombrecaj = till().cnombrecaj,
                                                    .ccodbodega = "0001",
                                                    .cdesbodega = central->text("cdesbodega"),
                                                    .ccodtipcli = "0001"});
        }
        return *quickSale_;
    }
    /// The ticket register of the same code, signed on to when first used, as the ticket sale form opens.
    const tickets::TicketSale& ticketSale() {
        if (!ticketSale_) {
            const QString name = "Pasajes " + code();
            tickets::TicketSale sale = tickets::startTicketSale(session(), {code(), name});
            tickets::cargar_saldo(session(), sale);
            ticketClaim_.emplace(session(), code(), ticketRegisters());
            ticketSale_ = sale;
        }
        return *ticketSale_;
    }
    /// What the void form reads when it opens.
    const VoidSettings& voidSettings() {
        if (!voidSettings_)
            voidSettings_ = readVoidSettings(session());
        return *voidSettings_;
    }
    /// What the restaurant's void form reads when it opens.
    const RestaurantVoidSettings& restaurantVoidSettings() {
        if (!restaurantVoidSettings_)
            restaurantVoidSettings_ = readRestaurantVoidSettings(session());
        return *restaurantVoidSettings_;
    }

private:
    DayLog& log_;
    std::optional<QuickSale> quickSale_;
    std::optional<VoidSettings> voidSettings_;
    std::optional<RestaurantVoidSettings> restaurantVoidSettings_;
    std::optional<tickets::TicketSale> ticketSale_;
    std::optional<RegisterClaim> ticketClaim_;
};

using Random = QRandomGenerator;

inline int pick(Random& random, int below) {
    return int(random.bounded(below));
}

template <typename List>
const auto& anyOf(Random& random, const List& list) {
    return list[pick(random, int(std::size(list)))];
}

/// A product of the day: now and then a scarce one, in a quantity that soon exhausts it.
inline std::pair<int, int> anyProduct(Random& random) {
    if (pick(random, 12) == 0)
        return {anyOf(random, scarceProducts), 5 + pick(random, 10)};
    return {13 + pick(random, 188), 1 + pick(random, 2)};
}

/// A product of the day that is never scarce, in a quantity of one or two.
inline std::pair<int, int> plentifulProduct(Random& random) {
    return {13 + pick(random, 188), 1 + pick(random, 2)};
}

/// One to three products of the day, none of them twice: `draw` picks each, and `line` takes each one kept, with its
/// quantity, before the next is drawn, so that a line may draw more of its own. Answers how many were kept.
template <typename Draw, typename Line>
int someProducts(Random& random, Draw draw, Line line) {
    QStringList taken;
    for (int left = 1 + pick(random, 3); left > 0; --left) {
        const auto [code, quantity] = draw(random);
        if (taken.contains(product(code)))
            continue;
        taken += product(code);
        line(code, quantity);
    }
    return int(taken.size());
}

/// The storekeeper's and the purchasing clerk's operations, one function a kind (`back_office_kinds.cpp`).
void adjustment(Shift& shift, Random& random, int n);
void costNote(Shift& shift, Random& random, int n);
void transfer(Shift& shift, Random& random, int n);
void count(Shift& shift, Random& random, int n);
void requisition(Shift& shift, Random& random, int n);
void purchase(Shift& shift, Random& random, int n);
void purchaseReturn(Shift& shift, Random& random, int n);
void requisitionVoid(Shift& shift, Random& random, int n);
void consignment(Shift& shift, Random& random, int n);
void consignmentVoid(Shift& shift, Random& random, int n);
void commissionConversion(Shift& shift, Random& random, int n);
void bankApplication(Shift& shift, Random& random, int n);

} // namespace nivar::day
