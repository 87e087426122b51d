#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace nivar {

/// `fnc_validahora`: whether the text is an hour of a twelve-hour clock, "hh:mm" from 01:00 to 12:59.
bool fnc_validahora(const QString& typed);
/// The time of a twelve-hour clock: twelve o'clock "AM" is midnight and "PM" noon. Nothing when it is no hour.
std::optional<QTime> twelveHourTime(const QString& typed, const QString& half);

} // namespace nivar
