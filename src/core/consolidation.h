#pragma once

namespace nivar {

class Session;

/// Where a query finds its tables: in the company's own database, or in the consolidation database.
class SourceDatabase {
public:
    /// The company's own.
    SourceDatabase() = default;
    /// The consolidation database where the installation has one and it is switched on; else the company's own.
    static SourceDatabase consolidation(Session& session);

    bool isConsolidation() const { return name_.has_value(); }
    /// The table, ready to stand in a statement. A database that does not exist is a DbError.
    QString table(Session& session, const QString& name) const;

private:
    std::optional<QString> name_;
};

} // namespace nivar
