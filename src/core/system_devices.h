#pragma once

#include "core/settings.h"
#include "output/devices.h"

namespace nivar {

/// The workstation's own printers, mail and viewer, as its settings describe them, with no layouts yet.
std::shared_ptr<Devices> systemDevices(const Settings& settings, std::shared_ptr<OutputDialogs> dialogs);
/// Where printed and exported files go unless the user says otherwise.
QString outputFolder(const Settings& settings);

} // namespace nivar
