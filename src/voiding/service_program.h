#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nivar {

/// Runs an outside service's program, named in the settings: it reads the input and answers on its output. Nothing,
/// with the reason in `failure`, when it cannot be started or does not end well within a minute.
std::optional<QString> runServiceProgram(const QString& program, const QStringList& arguments, const QString& input,
                                         QString* failure = nullptr);

} // namespace nivar
