#pragma once

#include "core/session.h"

namespace nivar {

/// Asks for a product's model, serial number and damage until the user confirms them, and answers the three lines.
QStringList adicionales(Session& session);

/// Has the desktop open the target ("Open", or no verb) or print it ("Print"). With parameters the target is a
/// program to start. False when nothing could be started.
bool shellexec(Session& session, const QString& target, const QString& verb = {}, const QString& parameters = {});

/// Opens one of the desktop's dialogs: "T" date and time, "B" file search, "A" shut-down, "E" run, "R" network.
/// Their programs are settings.
void shellset(Session& session, const QString& option);

} // namespace nivar
