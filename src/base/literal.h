#pragma once

#include <QString>

namespace nivar {

/// The text of a string literal, such as a column's name. Each thread converts a literal once and shares that text
/// after, finding it by the literal's address and, unless the address is in the constant data, comparing its bytes
/// with those it converted, so that any other text passed is converted as ever.
QString literalText(const char* text);
/// Whether the address lies in the program's constant data, its string literals among them: the parts of the program's
/// own file that are mapped without the right to write, which hold the same bytes for as long as it runs. A buffer,
/// on the stack, on the heap or in writable static data, never does.
bool inConstantData(const void* address);
/// Whether the text is the ASCII text at that address, letter by letter: beyond ASCII a letter takes several bytes,
/// and such a text is never taken for spelled so.
bool spelledAs(const QString& text, const char* letters);

} // namespace nivar
