#pragma once

#include "registers/register_family.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QFile>

namespace nivar {

/// The cash office of the sample shop, on the day of sales in day_of_sales.sql.
class TreasuryScenario : public FormScenario {
protected:
    TreasuryScenario() { session.vpbdfechahoy = QDateTime(QDate(2026, 12, 28), QTime(17, 0)); }

    /// Loads the day's invoices, their payment lines and the period of register 0001, as the posting leaves them.
    void sellTheDay() {
        QFile file("tests/treasury/day_of_sales.sql");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "tests/treasury/day_of_sales.sql";
        QString script;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            script += line.startsWith("--") ? QString() : line + '\n';
        for (const QString& statement : script.split(";\n", Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                given(statement);
        }
    }

    const RegisterFamily& shop = shopRegisters();
};

} // namespace nivar
