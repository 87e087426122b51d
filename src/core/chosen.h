#pragma once

#include <QString>

namespace nivar {

/// A code chosen in a list or a lookup, with the words that name it in a report's caption.
struct Chosen {
    QString code;
    QString name;
    bool chosen() const { return !code.trimmed().isEmpty(); }
    bool operator==(const Chosen&) const = default;
};

} // namespace nivar
