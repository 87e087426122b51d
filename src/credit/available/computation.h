#pragma once

#include "credit/availability.h"
#include "credit/credit_line.h"

namespace nivar {

/// One computation of available credit. The virtual steps are those that an installation does in its own way.
class AvailabilityComputation {
public:
    AvailabilityComputation(Session& session, AvailabilityRequest request);
    virtual ~AvailabilityComputation() = default;

    /// Throws a Refusal when data is missing.
    Availability run();

protected:
    struct Freeze {
        bool total = false;
        Decimal amount;
    };

    virtual Message lineMissing() const;
    virtual Message associateMissing() const;
    /// A row that stands for the whole computation.
    virtual std::optional<AvailabilityRow> soleRow() { return std::nullopt; }
    virtual void adjustLineProducts(std::vector<CreditBacking>&) {}
    virtual bool incrementsGlobalPercentages() const { return true; }
    /// What counts as the credit being asked for.
    virtual Decimal requestedAmount() const;
    /// Whether payroll amounts in transit lower the balances of that side.
    virtual bool subtractsTransit(AvailabilityKind side) const;
    virtual void adjustLineBalance(CreditBalance&) {}
    /// The line's row, for a line that has backing.
    virtual AvailabilityRow lineRow();
    virtual bool capsGlobalAmount() const { return true; }
    virtual void applyFreeze(const Freeze& freeze);

    /// The row of that side: the base less the balances, with the share that they take.
    static AvailabilityRow remainder(AvailabilityKind side, Decimal base, Decimal owed);
    /// The description of the first approval condition that the row meets, where those are in use.
    QString approvalOf(const AvailabilityRow& row) const;
    /// The condition that a band of days holds the associate's seniority.
    Sql holdsSeniority(const QString& firstDay, const QString& lastDay) const;
    /// Zeroes every row.
    void freezeAll();
    /// Adds a freeze's marker to balances that are not empty.
    void mark(AvailabilityDetail& detail, const QString& description, Decimal amount = 0) const;

    Session& session_;
    /// A failure of these statements is followed by a box with the server's text.
    const Statements db_;
    const AvailabilityRequest request_;
    /// The request's line and associate, as ":line" and ":associate".
    const Bindings keys_;
    CreditLine line_{Row()};
    Row parameters_;
    Availability result_;

private:
    // computation.cpp
    void readFreeze();
    void readLineAndAssociate();
    void readParameters();
    Decimal salary(bool gross) const;
    void addRows();
    void addCapacity();
    std::optional<Decimal> specialCapacity() const;
    void addOverdraft();

    // backing.cpp
    void readLineBacking();
    void readGlobalBacking();
    void readMembershipBacking();
    std::vector<CreditBacking> products(const Sql& rules, Decimal increment, std::optional<Decimal> fixed = {}) const;
    void addSalary(AvailabilityDetail& detail, Decimal percentage) const;
    void addPayOff(AvailabilityDetail& detail, const QString& description, Decimal percentage) const;

    // balances.cpp
    void readLineBalances();
    void readGlobalBalances();
    void readMembershipBalances();
    Sql loans(const QString& condition) const;
    Sql requests(const QString& condition, const char* pendingStates) const;
    std::vector<CreditBalance> balances(const std::vector<Sql>& selects) const;
    void addRequested(std::vector<CreditBalance>& balances, const AvailabilityDetail& backedBy) const;
    void subtractTransit(std::vector<CreditBalance>& balances, AvailabilityKind side) const;
    void addFixedCharges(std::vector<CreditBalance>& balances) const;

    std::optional<Freeze> freeze_;
    Row associate_;
    /// Days of membership; nothing without a joining date.
    std::optional<qint64> seniority_;
    /// The percentage points that seniority adds to the products and to the capacity.
    Decimal increment_, capacityIncrement_;
};

/// The available credit of the installation that limits it by membership time and by guarantees given.
Availability dispholvik(Session& session, const AvailabilityRequest& request);

} // namespace nivar
