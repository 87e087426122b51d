/*
 * Builds the plain values that describe a layout; nothing is measured or drawn here. A function
 * such as `amount` or `paragraph` makes a column or block with its defaults, and chained modifiers
 * then change single fields and hand the value on by move. The modifiers work on temporaries only,
 * so a named column or block has to be passed through `std::move` first. When two modifiers set
 * the same field, the later one wins.
 */
#include "output/layout.h"

namespace nivar::banded {

Column Column::total() && {
    summed = true;
    return std::move(*this);
}

// Sets both ends of the range, so it replaces the defaults of `amount` and `quantity`:
// `quantity(...).decimals(3)` has exactly three, no longer two to four.
Column Column::decimals(int count) && {
    fewestDecimals = mostDecimals = count;
    return std::move(*this);
}

Column Column::blankWhenZero() && {
    hidesZero = true;
    return std::move(*this);
}

Column Column::centered() && {
    align = Align::Center;
    return std::move(*this);
}

// Replaces an earlier condition; two calls do not combine into one that needs both.
Column Column::when(Condition condition) && {
    shown = std::move(condition);
    return std::move(*this);
}

Block Block::bold() && {
    isBold = true;
    return std::move(*this);
}

Block Block::italic() && {
    isItalic = true;
    return std::move(*this);
}

Block Block::muted() && {
    isMuted = true;
    return std::move(*this);
}

Block Block::size(double typeSize) && {
    points = typeSize;
    return std::move(*this);
}

Block Block::centered() && {
    align = Align::Center;
    return std::move(*this);
}

Block Block::right() && {
    align = Align::Right;
    return std::move(*this);
}

Block Block::share(double ofWidth) && {
    parts = ofWidth;
    return std::move(*this);
}

Block Block::when(Condition condition) && {
    shown = std::move(condition);
    return std::move(*this);
}

Column column(Source source, Text heading) {
    return {std::move(source), std::move(heading)};
}

Column date(Source source, Text heading) {
    return {std::move(source), std::move(heading), Column::Kind::Date};
}

// The values go in by position: kind, alignment, fewest and most decimals. Moving a field within
// `Column` would shift them, here and in the other column functions.
Column amount(Source source, Text heading) {
    return {std::move(source), std::move(heading), Column::Kind::Number, Align::Right, 2, 2};
}

Column quantity(Source source, Text heading) {
    return {std::move(source), std::move(heading), Column::Kind::Number, Align::Right, 2, 4};
}

Column integer(Source source, Text heading) {
    return {std::move(source), std::move(heading), Column::Kind::Number, Align::Right};
}

Block paragraph(Text text) {
    return {.kind = Block::Kind::Paragraph, .text = std::move(text)};
}

// Size and weight are only defaults: `size` can replace the 13 points, but no modifier takes the
// bold away.
Block caption(Text text) {
    return {.kind = Block::Kind::Caption, .text = std::move(text), .points = 13, .isBold = true};
}

Block facts(std::vector<Fact> facts) {
    return {.kind = Block::Kind::Facts, .facts = std::move(facts)};
}

Block totals(std::vector<Fact> facts) {
    return {.kind = Block::Kind::Totals, .facts = std::move(facts)};
}

// `text` holds the title and `table` the name to look up. Designated initializers must keep the
// order in which `Block` declares its fields, which is why the name comes last.
Block sideTable(const QString& name, Text title, std::vector<Column> columns) {
    return {.kind = Block::Kind::SideTable, .text = std::move(title), .columns = std::move(columns), .table = name};
}

Block beside(Blocks blocks) {
    return {.kind = Block::Kind::Beside, .children = std::move(blocks)};
}

Block stacked(Blocks blocks) {
    return {.kind = Block::Kind::Stacked, .children = std::move(blocks)};
}

Block boxed(Text title, Blocks blocks) {
    return {.kind = Block::Kind::Boxed, .text = std::move(title), .children = std::move(blocks)};
}

// The path travels in `text`, and `millimetres` is the picture's height, the field that `gap` uses
// for its empty space.
Block picture(Text path, double height) {
    return {.kind = Block::Kind::Picture, .text = std::move(path), .millimetres = height};
}

Block letterhead(Blocks lines) {
    return {.kind = Block::Kind::Letterhead, .children = std::move(lines)};
}

Block rule() {
    return {.kind = Block::Kind::Rule};
}

Block gap(double millimetres) {
    return {.kind = Block::Kind::Gap, .millimetres = millimetres};
}

Block logo(double height) {
    return picture("{vpbc_rutalogo?}", height);
}

Block signatures(std::vector<Text> legends) {
    Blocks lines;
    // The 14 mm gap leaves room to sign above the rule. The legends are this function's own copy,
    // so they can be moved out.
    for (Text& legend : legends)
        lines.push_back(stacked({gap(14), rule(), paragraph(std::move(legend)).centered().muted()}));
    // A single signature would take the whole width. Empty gaps on both sides leave it 1 of 1.8
    // parts, about 56%, in the middle. The list copies the block before the assignment replaces
    // the vector that holds it.
    if (lines.size() == 1)
        lines = {gap(0).share(0.4), lines.front(), gap(0).share(0.4)};
    return beside(std::move(lines));
}

} // namespace nivar::banded

namespace nivar {

// The new names replace the old ones instead of joining them, and the first is the one that
// `sampleReport` gives its report. An empty title keeps the layout's own. The caller's layout
// stays as it was, since this works on a copy.
Layout renamed(Layout layout, const QStringList& names, banded::Text title) {
    layout.names = names;
    if (title)
        layout.title = std::move(title);
    return layout;
}

Layout codesAndNames(const QString& name, const QString& title, const QString& code, const QString& description,
                     const QString& counted) {
    using namespace banded;
    // `counted` becomes part of the footer's pattern: "Unidades" makes "Unidades: {count}", whose
    // placeholder is still unfilled here.
    return {.names = {name},
            .title = title,
            .columns = {column(code, "Código"), column(description, "Descripción")},
            .footer = {rule(), paragraph(counted + ": {count}").muted()}};
}

} // namespace nivar
