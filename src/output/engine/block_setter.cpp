/*
 * Dispatches a tree of blocks by kind and turns each visible one into strips, whose marks are
 * placed relative to the strip's own top. Container kinds go back through the public set methods
 * for their children, so visibility is tested again at each depth. A kind that returns several
 * strips lets a page end between them, while one that joins its content into a single strip keeps
 * it together. Text goes through the shared typesetter, and loaded images collect in a map owned
 * by the caller.
 */
#include "output/engine/block_setter.h"

#include "output/engine/grid.h"

namespace nivar::banded {
namespace {

constexpr double gutter = 12;

struct Statement {
    QString label;
    QString value;
};

// A fact that is hidden or whose value is empty drops out together with its label, so callers can
// measure and number just the lines that will be printed. The value of a hidden fact is not
// computed.
std::vector<Statement> stated(const std::vector<Fact>& facts, const Scope& scope) {
    std::vector<Statement> statements;
    for (const Fact& fact : facts) {
        const QString value = !fact.shown || fact.shown(scope) ? fact.value(scope) : QString();
        if (!value.isEmpty())
            statements.push_back({fact.label(scope), value});
    }
    return statements;
}

bool isShown(const Block& block, const Scope& scope) {
    return !block.shown || block.shown(scope);
}

Strip ruleAcross(Span span) {
    Strip strip{.height = 4.5};
    strip.fill(span.left, 2, span.width, 0.5, ink::muted);
    return strip;
}

} // namespace

Strips BlockSetter::set(const Blocks& blocks, const Scope& scope, Span span) {
    Strips strips;
    for (const Block& block : blocks)
        std::ranges::move(set(block, scope, span), std::back_inserter(strips));
    return strips;
}

// A hidden block gives no strips at all, not an empty one; setBlocks in the composer relies on
// this to tell whether anything interrupted the table.
Strips BlockSetter::set(const Block& block, const Scope& scope, Span span) {
    if (!isShown(block, scope))
        return {};
    using enum Block::Kind;
    switch (block.kind) {
    case Paragraph:
    case Caption:
        return typesetter_.lines(block.text(scope), typeOf(block), span, block.align);
    case Facts:
        return setFacts(block, scope, span);
    case Totals:
        return setTotals(block, scope, span);
    case SideTable:
        return setSideTable(block, scope, span);
    case Beside:
        return setBeside(block, scope, span);
    case Stacked:
        return set(block.children, scope, span);
    case Boxed:
        return setBoxed(block, scope, span);
    case Picture:
        return setPicture(block, scope, span);
    case Letterhead:
        return setLetterhead(block, scope, span);
    case Rule:
        return {ruleAcross(span)};
    case Gap:
        return {Strip{.height = block.millimetres * pointsPerMillimetre}};
    }
    return {};
}

// Muted wins over the accent colour of a caption, and a size of zero or less falls back to the
// setter's own.
Type BlockSetter::typeOf(const Block& block) const {
    const QRgb colour = block.kind == Block::Kind::Caption ? ink::accent : ink::text;
    return {block.points > 0 ? float(block.points) : typeSize_, block.isBold, block.isItalic,
            block.isMuted ? ink::muted : colour};
}

// Labels and values form two columns measured over the whole list. Each fact becomes its own
// strip, so a long list can run on to another page.
Strips BlockSetter::setFacts(const Block& block, const Scope& scope, Span span) {
    const Type valueType = typeOf(block);
    const Type labelType{.size = valueType.size, .colour = ink::muted};
    const auto statements = stated(block.facts, scope);
    double labels = 0;
    double values = 0;
    for (const auto& [label, value] : statements) {
        // Capped at half the span, so one long label cannot squeeze the values out.
        labels = std::min(std::max(labels, typesetter_.width(label, labelType)), span.width / 2);
        values = std::max(values, typesetter_.width(value, valueType));
    }
    const double indent = labels + valueType.size * 0.8;
    // Moves the pair of columns to the right edge when it fits. In a 200 wide span with labels 40,
    // values 60 and size 10, the indent is 48 and the block takes the last 108.
    if (block.align == Align::Right && indent + values < span.width)
        span = {span.right() - indent - values, indent + values};

    Strips strips;
    for (const auto& [label, value] : statements) {
        Strip& strip = strips.emplace_back();
        typesetter_.write(strip, 1, label, labelType, {span.left, labels});
        typesetter_.write(strip, 1, value, valueType, {span.left + indent, span.width - indent}, block.align);
    }
    return strips;
}

// Sets a right-aligned column of amounts as one strip, with the last statement larger and on a
// band. The width is at least 200 unless the span itself is narrower.
Strips BlockSetter::setTotals(const Block& block, const Scope& scope, Span span) {
    constexpr double padding = 4;
    const Type plain = typeOf(block);
    const Type last{plain.size + 1.5F, true, false, ink::accent};
    const auto statements = stated(block.facts, scope);
    double width = 200;
    // Measured in the type of the last line, the largest and boldest, so the plain lines fit as
    // well.
    for (const auto& [label, value] : statements)
        width = std::max(width, typesetter_.width(label + value, last) + 2 * gutter);
    width = std::min(width, span.width);
    span = {span.right() - width, width};

    Strip strip{.height = 3};
    for (const Statement& statement : statements) {
        // Compares addresses, not contents, so an earlier statement with the same text is not
        // taken for the last.
        const bool standsOut = &statement == &statements.back();
        const Type& type = standsOut ? last : plain;
        const Span inner = span.inset(padding);
        Strip line;
        // The label ends one padding short of the value, which is set in the same line from the
        // right.
        typesetter_.write(line, 0, statement.label, type,
                          {inner.left, inner.width - typesetter_.width(statement.value, type) - padding});
        typesetter_.write(line, 0, statement.value, type, inner, Align::Right);
        if (standsOut) {
            // The band is added before the text so that it lies beneath it. Raising the height by
            // the padding afterwards puts the text 4 below the band's top.
            strip.fill(span.left, strip.height + 2, span.width, line.height + 2 * padding, ink::band);
            strip.fill(span.left, strip.height + 2, span.width, 0.9, ink::accent);
            strip.height += padding;
        }
        strip.overlay(std::move(line), strip.height + 2);
    }
    strip.height += padding + 3;
    return {strip};
}

// Lists the rows of another table of the scope. Without rows the title disappears too.
Strips BlockSetter::setSideTable(const Block& block, const Scope& scope, Span span) {
    const Scope rows = scope.table(block.table);
    if (rows.count() == 0)
        return {};
    Grid grid(typesetter_, block.columns, rows, span, typeOf(block).size - 0.5F);
    // The title waits for the column headings, and these for the first row, so a page cannot end
    // on either alone.
    Strip title{.keepWithNext = true};
    typesetter_.write(title, 6, block.text(scope), {typeSize_, true, false, ink::accent}, span);
    title.height += 3;

    Strips strips{title, grid.heading()};
    for (qsizetype index = 0; index < rows.count(); ++index)
        strips.push_back(grid.row(index, index % 2));
    if (grid.hasTotals())
        strips.push_back(grid.totals(rows, "Total", false));
    return strips;
}

// Hidden children are removed before the width is divided, so the others take up their room.
Strips BlockSetter::setBeside(const Block& block, const Scope& scope, Span span) {
    std::vector<const Block*> shown;
    double parts = 0;
    for (const Block& child : block.children) {
        if (isShown(child, scope)) {
            shown.push_back(&child);
            parts += child.parts;
        }
    }
    // With a width of 512 and two children of 3 and 1 parts, 500 remains after the gutter: they
    // get 375 and 125, and the second starts at 387.
    const double room = span.width - gutter * (double(shown.size()) - 1);
    Strip strip;
    double left = span.left;
    for (const Block* child : shown) {
        const double width = room * child->parts / parts;
        // Each child is joined into one strip and laid at the same top.
        strip.overlay(joined(set(*child, scope, {left, width})), 0);
        left += width + gutter;
    }
    return {strip};
}

Strips BlockSetter::setBoxed(const Block& block, const Scope& scope, Span span) {
    constexpr double padding = 6;
    constexpr double margin = 3;
    constexpr double stroke = 0.5;
    Strip contents = joined(set(block.children, scope, span.inset(padding)));
    // A box whose children print nothing is left out, frame and title included.
    if (contents.marks.empty())
        return {};
    Strip strip{.height = margin + padding - 1};
    typesetter_.write(strip, strip.height, block.text(scope).toUpper(), {typeSize_ - 1.5F, true, false, ink::accent},
                      span.inset(padding));
    strip.append(std::move(contents));
    // The frame is drawn last because its lower edge depends on the height of the contents.
    const double bottom = strip.height + padding - 1;
    for (const double y : {margin, bottom})
        strip.fill(span.left, y, span.width, stroke, ink::line);
    // The right stroke is moved in by its own thickness to stay within the span.
    for (const double x : {span.left, span.right() - stroke})
        strip.fill(x, margin, stroke, bottom - margin, ink::line);
    strip.height = bottom + margin;
    return {strip};
}

// The mark carries just the path; the image itself stays in pictures_ under that key. A file that
// fails to load is stored as a null image, so it is not tried again for each strip that names it.
Strips BlockSetter::setPicture(const Block& block, const Scope& scope, Span span) {
    const QString path = block.text(scope);
    // A layout whose picture has no path (no logo set) opens no file: an empty name only warns.
    if (!pictures_.contains(path))
        pictures_.insert(path, path.isEmpty() ? QImage() : QImage(path));
    const QImage image = pictures_.value(path);
    if (image.isNull())
        return {};
    // Fits the picture into the span's width and the block's height: 400 by 200 in a space of 100
    // by 60 becomes 100 by 50. Smaller images are enlarged likewise.
    const QSizeF size =
        QSizeF(image.size()).scaled(span.width, block.millimetres * pointsPerMillimetre, Qt::KeepAspectRatio);
    const double spare = block.align == Align::Left ? 0 : span.width - size.width();
    const double left = span.left + (block.align == Align::Center ? spare / 2 : spare);
    return {
        Strip{.height = size.height(),
              .marks = {{Mark::Kind::Picture, float(left), 0, float(size.width()), float(size.height()), {}, path}}}};
}

// Puts the logo, at most a third of the width, beside the company name and the children. Without a
// logo the words start at the left edge.
Strips BlockSetter::setLetterhead(const Block& block, const Scope& scope, Span span) {
    Strip strip = joined(setPicture(logo(14), scope, {span.left, span.width / 3}));
    // The picture is the sole mark of its strip, so the first mark gives the width actually used
    // after scaling.
    const double indent = strip.marks.empty() ? 0 : strip.marks.front().width + gutter;
    const Span words{span.left + indent, span.width - indent};
    Strip lines;
    typesetter_.write(lines, 0, scope.optional("vpbc_nomempresa").text(),
                      {block.points > 0 ? float(block.points) : 12, true}, words);
    lines.append(joined(set(block.children, scope, words)));
    strip.overlay(std::move(lines), 0);
    return {strip};
}

} // namespace nivar::banded
