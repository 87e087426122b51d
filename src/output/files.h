#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace nivar {

/// Writes a file whole or not at all, and refuses when it cannot. The writer answers whether it succeeded.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& writer);
void writeFile(const QString& path, const QByteArray& contents);

/// The name, trimmed, with each character that would lead out of a folder or that no file name should hold ("/",
/// "\\", ":", the controls, the line and paragraph separators and the noncharacters: `withControlsBlanked`) a "-",
/// and without its format characters (`withoutFormatCharacters`), which would show it otherwise than it is, a false
/// extension in reverse: a code or a title from the database made fit to name a file. Half a surrogate pair is a "-"
/// too, and the leading dots and blanks go, since a name that begins with a dot is hidden.
QString safeFileName(const QString& name);

/// The text cut to at most `bytes` bytes of UTF-8, between two characters as a reader sees them, never inside one.
QString cutToBytes(const QString& text, qsizetype bytes);

/// A path in the folder that no file has yet: "name.ext", "name (2).ext"... The folder is made when it is missing,
/// and the name cannot lead out of it (`safeFileName`). A stamp, which the program writes itself, follows the name:
/// "name stamp (2).ext". The name is cut by its UTF-8 bytes so that the file's whole name fits in the 255 bytes that
/// a file system allows; a name that is empty once made safe, or cut to nothing, is "Documento", unless a stamp names
/// the file alone.
QString unusedPath(const QString& folder, const QString& name, const QString& extension, const QString& stamp = {});

} // namespace nivar
