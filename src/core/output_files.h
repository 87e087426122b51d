#pragma once

#include "base/refusal.h"

#include <QString>

#include <optional>

/// The checks made before a file of the program's output is written, and where it goes.
namespace nivar {

class Session;

/// The general parameters' places for the program's files, from their one row (`geparamgen`): whether the
/// installation is hosted (`ceslanubec`, where the database has it), and the folder kept for printed files and
/// workbooks (`crutaimpre`), trimmed; empty when none is kept.
struct KeptFolder {
    bool cloud = false;
    QString folder;
    /// Where the program saves its prints (`outputFolder`, ~/Documents/nivar unless the settings say otherwise).
    QString prints;
    /// The folder that workbooks start from: the folder kept, or where none is the print folder with its "/", made
    /// when it is missing.
    QString orDefault() const;
};
/// Both in one read. A failed read throws as any statement does, or refuses with `failure` where there is one.
KeptFolder keptFolder(Session& session, const std::optional<Message>& failure = std::nullopt);

/// `fnc_existearchivo`: whether the file must not be written, with the reason in `message`: a name without a
/// folder, a folder that does not exist, or a file there that cannot be replaced. `kind` is "S" for a workbook.
bool fnc_existearchivo(const QString& fullName, const QString& kind, QString& message);
/// `validararchivo`: the reason why a workbook cannot be written under that name (without its extension), or empty
/// when it can. With `replace`, a file already there is replaced.
QString validararchivo(const QString& name, bool replace);

} // namespace nivar
