#pragma once

#include <QByteArray>
#include <QDate>

namespace nivar {

struct SavedInvoice;

/// The 40-column receipt of the reduced print of one installation, with its page-length command first. Refuses a
/// receipt longer than the command can say.
QByteArray e002Receipt(const SavedInvoice& invoice, const QString& company, const QDate& workDate,
                       const QString& serverTime);

} // namespace nivar
