#pragma once

#include <QString>

namespace nivar {

/// The number format of a cell of the first sheet, read from the file's `styles.xml` as stored, where a reader would
/// turn a custom text equal to a built-in format into that format: "14" for a built-in one, "165 mm-dd-yy" for a
/// custom one with its text, "0" for a cell without a style.
QString storedNumberFormat(const QString& xlsx, const QString& cell);
/// Every custom number format that the file's `styles.xml` declares, "id text" a line.
QString storedCustomFormats(const QString& xlsx);

} // namespace nivar
