#pragma once

#include <QWidget>

#include <functional>

namespace nivar {

class Form;

/// The progress bar `xpprogressbar`: 25 blocks that fill from the left. A form that places one cannot be resized.
class BlockProgressBar : public QWidget {
public:
    explicit BlockProgressBar(Form& form, int width = 0);

    /// Sets `curval`, and paints at once, since the task that it follows keeps the event loop waiting.
    void setValue(qint64 curval);
    /// Rounded up to a width that the blocks fill evenly.
    void setBarWidth(int width);
    /// The percentage shown.
    int npercent() const { return percent_; }
    int blocksShown() const;

    /// Whether the value is a percentage; otherwise it counts up to `maxval`.
    bool per_cent = true;
    /// The value that stands for 100 %. With 0 the bar stays empty.
    qint64 maxval = 0;
    /// Called whenever the percentage changes.
    std::function<void()> progressupdated;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = -1;
    /// What each block has beyond its least width.
    int spread_ = 0;
};

} // namespace nivar
