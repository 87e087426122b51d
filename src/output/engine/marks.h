#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <vector>

/// What pages are made of. Lengths are in points.
namespace nivar::banded {

constexpr double pointsPerMillimetre = 72 / 25.4;

namespace ink {
constexpr QRgb text = 0xff1a1d21;
constexpr QRgb muted = 0xff5c6670;
constexpr QRgb accent = 0xff1f3f66;
constexpr QRgb line = 0xffaab4bf;
constexpr QRgb band = 0xffe3eaf2;
constexpr QRgb stripe = 0xfff5f7fa;
} // namespace ink

struct Type {
    float size = 9;
    bool bold = false;
    bool italic = false;
    QRgb colour = ink::text;

    double lineHeight() const { return size * 1.3; }
    friend bool operator==(const Type&, const Type&) = default;
};

struct Mark {
    enum class Kind { Text, Fill, Picture };
    Kind kind;
    float x;
    /// A text's baseline; the top of anything else.
    float y;
    float width;
    float height;
    Type type;
    /// The words, or a picture's path.
    QString text;
};

/// A slice across the page that is not broken if that can be helped.
struct Strip {
    void fill(double x, double y, double width, double depth, QRgb colour) {
        marks.push_back({Mark::Kind::Fill, float(x), float(y), float(width), float(depth), {.colour = colour}});
    }
    /// Puts another strip's marks at that height, and grows to hold them.
    void overlay(Strip other, double top) {
        for (Mark& mark : other.marks) {
            mark.y += float(top);
            marks.push_back(std::move(mark));
        }
        height = std::max(height, top + other.height);
    }
    void append(Strip other) { overlay(std::move(other), height); }

    double height = 0;
    bool keepWithNext = false;
    std::vector<Mark> marks;
};
using Strips = std::vector<Strip>;

inline Strip joined(Strips strips) {
    Strip whole;
    for (Strip& strip : strips)
        whole.append(std::move(strip));
    return whole;
}

/// The horizontal room that something is set in.
struct Span {
    double left;
    double width;

    double right() const { return left + width; }
    Span inset(double margin) const { return {left + margin, width - 2 * margin}; }
};

struct Pages {
    QString title;
    QSizeF size;
    std::vector<std::vector<Mark>> marks;
    QHash<QString, QImage> pictures;
};

} // namespace nivar::banded
