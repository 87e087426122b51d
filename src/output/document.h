#pragma once

#include "output/report.h"

#include <QSizeF>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace nivar {

struct Layout;
namespace banded {
struct Pages;
}

/// A report set in pages, ready for the screen, a printer or a file. Copies share the pages.
class Document {
public:
    Document(const Layout& layout, Report report, const Progress& progress = {});

    const Report& report() const { return *report_; }
    QString title() const;
    int pageCount() const;
    /// In points.
    QSizeF pageSize() const;

    /// Paints a page, counted from 0, on a painter whose unit is the point.
    void paint(QPainter& painter, int page) const;
    QImage image(int page, double dotsPerInch) const;
    /// Paints every page. False when the device failed.
    bool paintOn(QPagedPaintDevice& device, const Progress& progress = {}) const;
    /// Refuses when the file cannot be written. A failed or cancelled job leaves the path as it was.
    void savePdf(const QString& path, const Progress& progress = {}) const;
    /// What the pages say, line by line, with one blank between the cells of a line.
    QString text() const;

private:
    std::shared_ptr<const Report> report_;
    std::shared_ptr<const banded::Pages> pages_;
};

/// Data to show a layout with: its own sample, or rows made up from the names that it reads.
Report sampleReport(const Layout& layout);

} // namespace nivar
