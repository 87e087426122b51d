/*
 * Sets a report in pages once, on construction, and from then on only reads the result, so copies
 * can share it. Drawing has one path: image() and paintOn() scale their target until a unit is one
 * point and leave the marks to paint(), and savePdf() runs paintOn() on a PDF writer. text() reads
 * the same marks without painting.
 */
#include "output/document.h"

#include "base/refusal.h"
#include "output/engine/composer.h"
#include "output/files.h"

#include <QPainter>
#include <QPdfWriter>

namespace nivar {
namespace {

using banded::Mark;

// `current` holds the type last set on this page, so a run of marks of one type sets font and pen
// once. It starts empty, which makes the first text set both whatever the painter held.
void paintText(QPainter& painter, const Mark& mark, std::optional<banded::Type>& current) {
    if (current != mark.type) {
        painter.setFont(banded::fontOf(mark.type));
        painter.setPen(QColor(mark.type.colour));
        current = mark.type;
    }
    painter.drawText(QPointF(mark.x, mark.y) * banded::fontScale, mark.text);
}

QString textOf(const std::vector<Mark>& page) {
    std::map<int, std::multimap<float, QString>> lines;
    for (const Mark& mark : page) {
        if (mark.kind == Mark::Kind::Text)
            lines[qRound(mark.y)].emplace(mark.x, mark.text);
    }
    QString text;
    for (const auto& [baseline, cells] : lines) {
        for (const auto& [left, cell] : cells)
            text += cell + ' ';
        // Each line has at least one cell, so the last character is the blank after it, which
        // becomes the line end.
        text.back() = '\n';
    }
    return text;
}

} // namespace

Document::Document(const Layout& layout, Report report, const Progress& progress) {
    // A sample keeps the order of its rows, even where the layout names one.
    if (!layout.order.isEmpty() && !report.isSample && !report.rows.empty())
        report.rows = report.rows.sorted(layout.order);
    report_ = std::make_shared<const Report>(std::move(report));
    pages_ = std::make_shared<const banded::Pages>(banded::compose(layout, *report_, progress));
}

QString Document::title() const {
    return pages_->title;
}

int Document::pageCount() const {
    return int(pages_->marks.size());
}

QSizeF Document::pageSize() const {
    return pages_->size;
}

void Document::paint(QPainter& painter, int page) const {
    constexpr double scale = banded::fontScale;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Coordinates are multiplied by fontScale and the painter is shrunk by as much, so positions
    // stay in points while fonts are set at the larger size.
    painter.scale(1 / scale, 1 / scale);
    std::optional<banded::Type> current;
    for (const Mark& mark : pages_->marks.at(page)) {
        const QRectF area(mark.x * scale, mark.y * scale, mark.width * scale, mark.height * scale);
        if (mark.kind == Mark::Kind::Text)
            paintText(painter, mark, current);
        else if (mark.kind == Mark::Kind::Fill)
            painter.fillRect(area, QColor(mark.type.colour));
        else
            painter.drawImage(area, pages_->pictures.value(mark.text));
    }
    painter.restore();
}

QImage Document::image(int page, double dotsPerInch) const {
    const double scale = dotsPerInch / 72;
    // At 96 dots per inch the scale is 1.33, and a page of 595 by 842 points gives 793 by 1123
    // pixels.
    QImage image((pageSize() * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter, page);
    return image;
}

bool Document::paintOn(QPagedPaintDevice& device, const Progress& progress) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    for (int page = 0; page < pageCount(); ++page) {
        // Asked before each page, with pages counted from 0; an answer of false refuses the job.
        // Without a callback nothing can cancel it.
        refuseIf(progress && !progress(page, pageCount()), {});
        // begin() has already opened the first page, so only later ones ask for a new one.
        if (page > 0 && !device.newPage())
            return false;
        paint(painter, page);
    }
    return painter.end();
}

void Document::savePdf(const QString& path, const Progress& progress) const {
    writeFile(path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setTitle(title());
        writer.setCreator("nivar");
        // With this resolution the scaling in paintOn() and the shrinking in paint() cancel out,
        // up to the rounding to a whole number.
        writer.setResolution(int(72 * banded::fontScale));
        writer.setPageSize(QPageSize(pageSize(), QPageSize::Point, {}, QPageSize::ExactMatch));
        writer.setPageMargins({});
        return paintOn(writer, progress);
    });
}

QString Document::text() const {
    QString text;
    for (const auto& page : pages_->marks)
        text += textOf(page);
    return text;
}

} // namespace nivar
