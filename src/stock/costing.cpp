/*
 * Answers what one stock move costs and, when asked to update, also posts it to layers and stock.
 * The two entry points that take a move alone choose a Manner and pass through serve, which either
 * quotes from the layers or runs post inside a transaction; the one that takes a product row
 * quotes directly. In all of them the answer starts at notCosted and is replaced as the work
 * advances, so a failed statement leaves a negative code behind.
 */
#include "stock/costing.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

/// How the two forms of the service differ.
struct Manner {
    LotProcedures procedures;
    /// The answer when the product's total cannot be written.
    int totalNotWritten;
    /// Whether a product that does not exist costs nothing when its valuation needs no layers.
    bool unknownIsFree;
    bool reportsFailures;
};
constexpr Manner standard{LotProcedures::Used, notCosted, false, false};
constexpr Manner plain{LotProcedures::Ignored, stockNotWritten, true, true};

// The first letter of the valuation decides: under plain, "P" or "C" costs 0, while another letter
// gives -1, as standard does for every valuation.
Decimal costOfUnknownProduct(const StockMove& move, const Manner& manner) {
    return manner.unknownIsFree && isOneOf(move.valuation.left(1), {"P", "C"}) ? 0 : notCosted;
}

Decimal quoted(Session& session, const StockMove& move, const Manner& manner) {
    const std::optional<Row> product =
        session.db.row("select cnumproduc, ctipvaluac, npreciouni, ntotal, cmaneexist, ccateprodu from inproducto "
                       "where cnumproduc = :product",
                       {{"product", move.product}});
    if (!product)
        return costOfUnknownProduct(move, manner);
    // This object lives for the quote alone and its write() is never called, so no layer changes.
    return CostLayers(session, manner.procedures).quote(*product, move).value_or(notCosted);
}

/// `answer` holds at each step what a failure there answers, and the cost at the end.
void post(Session& session, const StockMove& move, const Manner& manner, Decimal& answer) {
    Transaction transaction(session.db);
    StockPosting stock(session, {move.product}, manner.procedures);
    const std::optional<Decimal> cost = stock.move(move);
    if (!cost) {
        // The move answers nothing both for an unknown product and for one that cannot be costed;
        // looking the product up tells them apart. Returning here skips the commit.
        answer = stock.product(move.product) ? notCosted : costOfUnknownProduct(move, manner);
        return;
    }
    // Set before the write because a throw leaves at once: a failure in writeStock answers -2, and
    // one in writeProducts -1 under standard or -2 under plain.
    answer = stockNotWritten;
    stock.writeStock();
    answer = manner.totalNotWritten;
    stock.writeProducts();
    transaction.commit();
    // The cost becomes the answer only once the commit has gone through.
    answer = *cost;
}

void attempt(Session& session, const Manner& manner, const std::function<void()>& work) {
    if (manner.reportsFailures)
        tolerate(session, work);
    else if (const std::optional<DbError> error = session.db.attempt(work))
        session.user.copyToClipboard(error->statement);
}

Decimal serve(Session& session, const StockMove& move, StockUpdate update, const Manner& manner) {
    Decimal answer = notCosted;
    attempt(session, manner, [&] {
        if (update == StockUpdate::Yes)
            post(session, move, manner, answer);
        else
            answer = quoted(session, move, manner);
    });
    return answer;
}

} // namespace

Decimal getcosto(Session& session, const StockMove& move, StockUpdate update) {
    return serve(session, move, update, standard);
}

Decimal getcosto(Session& session, const Row& product, const StockMove& move) {
    Decimal answer = notCosted;
    attempt(session, standard, [&] { answer = CostLayers(session).quote(product, move).value_or(notCosted); });
    return answer;
}

Decimal costoprodu(Session& session, const StockMove& move, StockUpdate update) {
    return serve(session, move, update, plain);
}

} // namespace nivar
