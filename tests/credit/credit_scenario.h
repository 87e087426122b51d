/*
 * Gives the credit tests a sample associate, a way to add loans and a standard purchase. A test
 * adjusts the data, builds a request with purchase() and hands it to post(), which commits it in a
 * transaction of its own; available() then shows what is left.
 */
#pragma once

#include "credit/availability.h"
#include "credit/loan_posting.h"
#include "support/scenario.h"

namespace nivar {

/// Associate 1001 is paid every 15 days, earns 600,000 gross and 490,000 net, and has 200,000 available on line 01,
/// which charges 18% and keeps one loan.
class CreditScenario : public Scenario {
protected:
    // The approved amount equals the balance unless the test says otherwise. Columns in more are
    // set last and replace these defaults, as cidasociad does for a loan of another associate.
    void givenLoan(const QString& number, const QString& line, Decimal balance, Values more = {}) {
        Row loan{{"cnumoperac", number},  {"cidasociad", "1001"},  {"ccodigolin", line},
                 {"nsaldocred", balance}, {"nmontoapro", balance}, {"dfechaform", session.workDate()}};
        for (const NamedValue& column : more)
            loan.set(column.name, column.value);
        db.insert("crprestamo", loan.values());
    }

    Decimal available(const QString& line = "01") { return calcular_disponible(session, "1001", line); }

    // The invoice number is padded to 15 digits, and several tests expect loan numbers or remarks
    // built from its 1234.
    static LoanRequest purchase(Decimal amount, bool opensLoan = true, int payments = 12) {
        return {.invoice = {.number = "000000000001234",
                            .registerCode = "0001",
                            .date = QDate(2026, 3, 5),
                            .customerName = "ANA",
                            .total = amount,
                            .entry = {"FAC", "0000000007"}},
                .associate = "1001",
                .payrollPlan = "01",
                .periodDays = 15,
                .line = "01",
                .amount = amount,
                .payments = payments,
                .nuevo_credito = opensLoan};
    }

    // Takes the session, so that workstations in a race can each post through their own.
    static LoanResult post(Session& at, const LoanRequest& request) {
        Transaction transaction(at.db, {.requestsUnderCounters = 38});
        const LoanResult result = actualizar_credito(at, request);
        transaction.commit();
        return result;
    }
    LoanResult post(const LoanRequest& request) { return post(session, request); }
};

} // namespace nivar
