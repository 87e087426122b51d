#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "treasury/cash_office.h"

/// The money summary of one closing `cur_cierre`, read back from what the closing archived: printed right after the
/// closing, and again from the register-closing report.
namespace nivar {

/// Where the two printings of the summary differ, installation by installation.
struct SummaryVariant {
    /// "Saldo Inicial" is the fund, and the layout is `farecieca2`.
    const Quirk* fundAsOpening;
    /// The shortage line "Faltantes/Sobrantes".
    const Quirk* shortage;
    /// Payments on credit ("99") have their line.
    const Quirk* listsCredit;
    /// The restaurant's archived payments and deposits of the closing count too.
    const Quirk* withRestaurant;
    /// Whether it is printed again from the report of closings, which always shows the documents balance.
    bool reprinted = false;
    /// Texts of the compact summary's failures.
    QString cashierFailure;
    QString currencyFailure;
};

/// As printed right after a closing.
const SummaryVariant& summaryAtClosing();
/// As printed again from the register-closing report.
const SummaryVariant& summaryReprinted();

/// The summary of the closing at that register: the standard one, or the compact one of some installations.
/// Refuses when the closing is not the register's.
Report closingSummary(Session& session, const RegisterFamily& family, const SummaryVariant& variant, qint64 closing,
                      const QString& ccodigocaj);

/// A closing's moment as the summary writes it: day/month/year and the time on a 12-hour clock.
QString closingMomentText(const QDateTime& moment);

} // namespace nivar

namespace nivar {

/// The closings of a day, of every register, latest first: as choices "hh:mm (number)" of their numbers.
Table closingsOfTheDay(Session& session, const RegisterFamily& family, QDate day);

/// The summary's layouts: `fareciecaj` and `farecieca2`, and the compact `farecieca1`.
std::vector<Layout> closingSummaryLayouts();

} // namespace nivar
