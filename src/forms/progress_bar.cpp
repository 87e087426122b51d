/*
 * Turns a count or a percentage into a row of green blocks. setValue reduces the value to a whole
 * percentage and repaints when that changes, and paintEvent draws the blocks that the percentage
 * fills, widened by the spread that setBarWidth worked out.
 */
#include "forms/progress_bar.h"

#include "forms/form.h"

#include <QPainter>

namespace nivar {
namespace {

constexpr int blocks = 25;
// Both insets, 24 pitches and the last block: 2 * 5 + 24 * 7 + 5 = 183. A change to those
// constants must be carried over here.
constexpr int leastWidth = 183;
constexpr int barHeight = 22;
constexpr int inset = 5;
constexpr int blockWidth = 5;
constexpr int blockPitch = 7;
constexpr int stripeHeight = 2;
constexpr QRgb stripes[]{qRgb(171, 238, 171), qRgb(125, 227, 125), qRgb(77, 218, 80),  qRgb(45, 211, 49),
                         qRgb(66, 216, 69),   qRgb(117, 226, 119), qRgb(142, 230, 114)};

} // namespace

BlockProgressBar::BlockProgressBar(Form& form, int width) : QWidget(&form) {
    form.prp_ajustable = false;
    setBarWidth(width);
    // percent_ starts at -1, so this first 0 counts as a change.
    setValue(0);
}

void BlockProgressBar::setValue(qint64 curval) {
    const qint64 whole = per_cent ? 100 : maxval;
    // Counting to a maxval of 200, a value of 50 gives 25; values above the maximum stop at 100,
    // and a maximum of 0 avoids the division.
    const int percent = whole > 0 ? int(std::min(curval, whole) * 100 / whole) : 0;
    // Steps too small to move the percentage cost no repaint and no callback.
    if (std::exchange(percent_, percent) == percent)
        return;
    repaint();
    if (progressupdated)
        progressupdated();
}

void BlockProgressBar::setBarWidth(int width) {
    // The extra width is shared among the blocks and rounded up: 200 leaves 17 over, which gives
    // each block 1 more and a bar of 208.
    spread_ = (std::max(0, width - leastWidth) + blocks - 1) / blocks;
    setFixedSize(leastWidth + spread_ * blocks, barHeight);
}

int BlockProgressBar::blocksShown() const {
    // Each block stands for 4 %, rounded down: 3 % shows none, 50 % shows 12.
    return std::max(0, percent_ * blocks / 100);
}

void BlockProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().base());
    // The half pixel puts the one-pixel outline on whole pixels, which antialiasing would
    // otherwise blur.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    for (int block = 0; block < blocksShown(); ++block) {
        // Centres the stripes: seven of height 2 in a bar of 22 start at 4.
        int top = (barHeight - int(std::size(stripes)) * stripeHeight) / 2;
        for (const QRgb colour : stripes) {
            painter.fillRect(inset + block * (blockPitch + spread_), top, blockWidth + spread_, stripeHeight, colour);
            top += stripeHeight;
        }
    }
}

} // namespace nivar
