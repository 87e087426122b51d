#pragma once

#include <QString>

/// The checks made before a file of the program's output is written.
namespace nivar {

/// `fnc_existearchivo`: whether the file must not be written, with the reason in `message`: a name without a
/// folder, a folder that does not exist, or a file there that cannot be replaced. `kind` is "S" for a workbook.
bool fnc_existearchivo(const QString& fullName, const QString& kind, QString& message);
/// `validararchivo`: the reason why a workbook cannot be written under that name (without its extension), or empty
/// when it can. With `replace`, a file already there is replaced.
QString validararchivo(const QString& name, bool replace);

} // namespace nivar
