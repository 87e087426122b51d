#pragma once

#include "db/connection.h"

#include <set>

namespace nivar {

/// What must hold after any operation.
enum class BooksRule {
    /// Every journal entry balances, and every line has its header.
    Entries,
    /// No invoice number is used twice at a register, in the open periods and in history together.
    Numbers,
    /// Each stock row holds what its movements add up to.
    Movements,
    /// Each product's total is the sum of its stock rows.
    ProductTotals,
    /// Under "F" and "L" the layers hold the product's total.
    Layers,
    /// Each period holds its opening amount, payments and cash movements, less its deposits.
    RegisterTotals,
    /// And the right share of that is in documents. Installation 0040, which counts cheques as cash, breaks this one.
    RegisterDocuments,
    /// The same two rules at the ticket registers, over their own tables.
    TicketRegisters,
};

/// The books check. It is worked out in SQL from the stored rows, on purpose without the program's own rules.
void expectBooksBalance(Connection& db, const std::set<BooksRule>& exceptions = {});
/// The rules that the stored rows break, each with the rows that show it.
std::map<BooksRule, QString> brokenBooksRules(Connection& db);

} // namespace nivar
