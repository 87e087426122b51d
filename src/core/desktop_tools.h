#pragma once

namespace nivar {

class Session;

/// Asks for a product's model, serial number and damage until the user confirms them, and answers the three lines.
QStringList adicionales(Session& session);

} // namespace nivar
