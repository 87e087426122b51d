#pragma once

#include "output/engine/typesetter.h"

namespace nivar::banded {

/// Sets the rows of a table under column headings. The columns get their widths from their contents: numbers and
/// dates are never broken, texts wrap, and the type shrinks when even that is not enough.
class Grid {
public:
    Grid(Typesetter& typesetter, const std::vector<Column>& columns, const Scope& rows, Span span, float typeSize,
         const Progress& progress = {});

    bool empty() const { return tracks_.empty(); }
    bool hasTotals() const;
    Strip heading();
    Strip row(qsizetype index, bool striped, bool bold = false);
    Strip totals(const Scope& rows, const QString& label, bool grand);

private:
    struct Track {
        const Column* column;
        QString heading;
        int decimals = 0;
        std::vector<QString> cells;
        std::vector<Decimal> numbers;
        double least = 0;
        double wanted = 0;
        Span span{};
    };

    void read(Track& track, const Scope& rows);
    void measure(Track& track);
    void shrinkToFit();
    void shareWidth();
    static QString totalOf(const Track& track, const Scope& rows);

    Typesetter& typesetter_;
    Span span_;
    Type type_;
    double padding_;
    std::vector<Track> tracks_;
};

} // namespace nivar::banded
