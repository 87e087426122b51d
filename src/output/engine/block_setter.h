/*
 * Declares the setter that page headings, footers and detail blocks share, with one private method
 * for each kind that needs more than a line of code.
 */
#pragma once

#include "output/engine/typesetter.h"

namespace nivar::banded {

/// Turns the blocks of headers and footers into strips.
class BlockSetter {
public:
    // Keeps references to the typesetter and the picture map, so both must outlive the setter. The
    // type size applies to blocks that state none.
    BlockSetter(Typesetter& typesetter, QHash<QString, QImage>& pictures, float typeSize)
        : typesetter_(typesetter), pictures_(pictures), typeSize_(typeSize) {}

    Strips set(const Blocks& blocks, const Scope& scope, Span span);
    Strips set(const Block& block, const Scope& scope, Span span);

private:
    Type typeOf(const Block& block) const;
    Strips setFacts(const Block& block, const Scope& scope, Span span);
    Strips setTotals(const Block& block, const Scope& scope, Span span);
    Strips setSideTable(const Block& block, const Scope& scope, Span span);
    Strips setBeside(const Block& block, const Scope& scope, Span span);
    Strips setBoxed(const Block& block, const Scope& scope, Span span);
    Strips setPicture(const Block& block, const Scope& scope, Span span);
    Strips setLetterhead(const Block& block, const Scope& scope, Span span);

    // Declared before use by blocks and grids alike, which measure and write with it.
    Typesetter& typesetter_;
    QHash<QString, QImage>& pictures_;
    float typeSize_;
};

} // namespace nivar::banded
