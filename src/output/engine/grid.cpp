/*
 * Sets a table in columns: the constructor reads and formats the cells, measures them and fixes
 * the widths, after which headings, rows and totals are written into the same tracks. Reading
 * comes before measuring because the decimals of a column depend on its numbers, and sharing the
 * width comes last because it needs the measurements of all tracks. Row positions refer to the
 * rows given to the constructor, so later ranges must be taken from that same table.
 */
#include "output/engine/grid.h"

#include "base/dates.h"
#include "base/picture.h"
#include "base/refusal.h"
#include "base/texts.h"

#include <numeric>

namespace nivar::banded {
namespace {

/// A text of up to this many ems, such as a code, stays on one line.
constexpr double unbrokenText = 10;
constexpr double rowPadding = 1.6;

bool isTotalled(const Column& column) {
    return column.summed;
}

Type inBold(Type type, QRgb colour = ink::text) {
    type.bold = true;
    type.colour = colour;
    return type;
}

} // namespace

// Tracks point to their columns, so the vector must outlive the grid. Narrow spans get tighter
// padding.
Grid::Grid(Typesetter& typesetter, const std::vector<Column>& columns, const Scope& rows, Span span, float typeSize,
           const Progress& progress)
    : typesetter_(typesetter), span_(span), type_{typeSize}, padding_(typeSize * (span.width < 250 ? 0.25 : 0.45)) {
    for (const Column& column : columns) {
        refuseIf(progress && !progress(&column - columns.data(), std::ssize(columns)), {});
        if (column.shown && !column.shown(rows))
            continue;
        Track& track = tracks_.emplace_back(Track{&column, column.heading(rows), column.fewestDecimals});
        read(track, rows);
        measure(track);
    }
    // Sharing the width divides by the number of tracks.
    if (empty())
        return;
    shrinkToFit();
    shareWidth();
}

// Two passes: the first collects the values and finds the decimals, the second formats the numbers
// once the decimals are final for the whole column.
void Grid::read(Track& track, const Scope& rows) {
    const Column& column = *track.column;
    track.cells.resize(rows.count());
    // Starts as true so that the second pass leaves text and date cells alone.
    std::vector<bool> blank(rows.count(), true);
    for (qsizetype index = 0; index < rows.count(); ++index) {
        const Value value = column.source.value(rows.row(index));
        // A row is one line of its columns: a line break in a name would print the rest of it as a row of its own.
        if (column.kind != Column::Kind::Number) {
            track.cells[index] = column.kind == Column::Kind::Date && value.isTemporal()
                                     ? dateText(value.date())
                                     : withControlsBlanked(displayed(value));
            continue;
        }
        const Decimal number = track.numbers.emplace_back(value.number());
        // Affects just the printed cell. The number is stored regardless, which keeps numbers and
        // rows at the same index.
        blank[index] = value.isNull() || (column.hidesZero && number.isZero());
        // Takes the fewest decimals that show each number exactly, within the column's limits.
        // From 2 to 4 decimals, 1.5 and 2.125 give 3 for both.
        while (track.decimals < column.mostDecimals && number.rounded(track.decimals) != number)
            ++track.decimals;
    }
    for (qsizetype index = 0; index < rows.count(); ++index) {
        if (!blank[index])
            track.cells[index] = amountText(track.numbers[index], track.decimals);
    }
}

// Finds the narrowest acceptable width and the width that avoids line breaks. Measures in bold,
// since a row or total may be set so.
void Grid::measure(Track& track) {
    const Type bold = inBold(type_);
    double widest = 0;
    for (const QString& cell : track.cells)
        widest = std::max(widest, typesetter_.width(cell, bold));
    if (track.column->summed) {
        // No subtotal is longer than this.
        const Decimal bound = std::accumulate(track.numbers.begin(), track.numbers.end(), Decimal(),
                                              [](Decimal sum, Decimal number) { return sum - number.abs(); });
        widest = std::max(widest, typesetter_.width(amountText(bound, track.decimals), bold));
    }

    const bool wraps = track.column->kind == Column::Kind::Text;
    // Only text may wrap: at size 8.5, a text 200 wide insists on 85 and wants 200. Numbers and
    // dates insist on their full width.
    const double unbroken = wraps ? std::min(widest, unbrokenText * type_.size) : widest;
    track.least = std::max(unbroken, typesetter_.longestWord(track.heading, bold)) + 2 * padding_;
    track.wanted = std::max(widest, typesetter_.width(track.heading, bold)) + 2 * padding_;
}

// When even the least widths exceed the span, type, padding and measurements shrink by one factor.
// The size is rounded down to a step of fontScale, as rounding up could overrun the span again.
void Grid::shrinkToFit() {
    double least = 0;
    for (const Track& track : tracks_)
        least += track.least;
    if (least <= span_.width)
        return;
    const float size = float(std::floor(type_.size * span_.width / least * fontScale) / fontScale);
    const double factor = size / type_.size;
    type_.size = size;
    padding_ *= factor;
    for (Track& track : tracks_) {
        track.least *= factor;
        track.wanted *= factor;
    }
}

void Grid::shareWidth() {
    double spare = span_.width;
    std::vector<Track*> byNeed;
    for (Track& track : tracks_) {
        spare -= track.least;
        byNeed.push_back(&track);
    }
    // Smallest needs first, so what they leave of their equal share passes to the larger ones.
    // With 90 to spare and needs of 10, 30 and 80, the grants are 10, 30 and 50.
    std::ranges::stable_sort(byNeed, {}, [](const Track* track) { return track->wanted - track->least; });
    auto waiting = double(byNeed.size());
    for (Track* track : byNeed) {
        const double granted = std::min(track->wanted - track->least, spare / waiting--);
        track->span.width = track->least + granted;
        spare -= granted;
    }

    // What is left gives every column some air, and the rest goes above all to the long texts.
    const double air = std::min(spare / double(tracks_.size()), 2.0 * type_.size);
    spare -= air * double(tracks_.size());
    // Squaring favours long texts: wanted widths of 100 and 200 share the rest as 1 to 4. Without
    // text columns it is shared equally.
    const auto pull = [](const Track& track) {
        return track.column->kind == Column::Kind::Text ? track.wanted * track.wanted : 1;
    };
    double pulls = 0;
    for (const Track& track : tracks_)
        pulls += pull(track);
    double left = span_.left;
    for (Track& track : tracks_) {
        const double width = track.span.width + air + spare * pull(track) / pulls;
        // The padding is taken from the track's span, while the next track starts after the full
        // width.
        track.span = Span{left, width}.inset(padding_);
        left += width;
    }
}

bool Grid::hasTotals() const {
    return std::ranges::any_of(tracks_, [](const Track& track) { return isTotalled(*track.column); });
}

Strip Grid::heading() {
    constexpr double padding = 3;
    Strip words;
    // Written first, because a heading that wraps decides the height of the band.
    for (const Track& track : tracks_)
        typesetter_.write(words, 0, track.heading, inBold(type_, ink::accent), track.span, track.column->align);
    Strip strip{.keepWithNext = true};
    if (words.marks.empty())
        return strip;
    const double height = words.height + 2 * padding;
    strip.fill(span_.left, 0, span_.width, height, ink::band);
    strip.fill(span_.left, height - 0.7, span_.width, 0.7, ink::accent);
    strip.overlay(std::move(words), padding);
    strip.height = height + 1;
    return strip;
}

Strip Grid::row(qsizetype index, bool striped, bool bold) {
    Strip strip{.height = rowPadding + type_.lineHeight()};
    strip.marks.reserve(tracks_.size() + 1);
    // The stripe must be the first mark to lie behind the text, but its height is known after the
    // cells are written, so it is filled in below.
    if (striped)
        strip.fill(span_.left, 0, span_.width, 0, ink::stripe);
    for (const Track& track : tracks_)
        typesetter_.write(strip, rowPadding, track.cells[index], bold ? inBold(type_) : type_, track.span,
                          track.column->align);
    strip.height += rowPadding;
    if (striped)
        strip.marks.front().height = float(strip.height);
    return strip;
}

// Adds up the stored numbers, so zeros and nulls hidden in the cells do not shift the range. A
// summed column without numbers prints nothing.
QString Grid::totalOf(const Track& track, const Scope& rows) {
    const auto first = track.numbers.begin() + rows.first();
    return track.numbers.empty() ? QString()
                                 : amountText(std::accumulate(first, first + rows.count(), Decimal()), track.decimals);
}

// The label goes to the left of the first summed column if it fits there. Otherwise it takes the
// full width and the amounts move below it.
Strip Grid::totals(const Scope& rows, const QString& label, bool grand) {
    const Type type = inBold(type_, grand ? ink::accent : ink::text);
    const auto first = std::ranges::find_if(tracks_, [](const Track& track) { return isTotalled(*track.column); });
    const Span whole = span_.inset(padding_);
    const Span before{whole.left, (first == tracks_.end() ? whole.right() : first->span.left) - whole.left - padding_};
    const bool fits = typesetter_.width(label, type) <= before.width;

    Strip words;
    typesetter_.write(words, 0, label, type, fits ? before : whole, fits ? Align::Right : Align::Left);
    const double top = fits ? 0 : words.height;
    for (const Track& track : tracks_) {
        // Leftwards there is room for a total that is longer than foreseen: it must not be broken.
        if (isTotalled(*track.column))
            typesetter_.write(words, top, totalOf(track, rows), type, {0, track.span.right()}, Align::Right);
    }

    const double padding = grand ? 3.5 : 2.5;
    const double height = words.height + 2 * padding;
    Strip strip;
    // Fills come before the words, so the band does not cover them.
    if (grand)
        strip.fill(span_.left, 1, span_.width, height, ink::band);
    strip.fill(span_.left, 1, span_.width, grand ? 0.9 : 0.5, grand ? ink::accent : ink::line);
    strip.overlay(std::move(words), 1 + padding);
    strip.height = height + 3;
    return strip;
}

} // namespace nivar::banded
