/*
 * Sets a report in pages by walking its rows through nested groups and pouring the resulting
 * strips into a flow. The composer decides what comes next, and the flow decides where it lands,
 * calling back for a heading whenever a page fills up. That callback reads the composer's state
 * about open groups and column headings, so the state has to be updated in step with each strip
 * added. Labels bypass the filling and take a page per row. Page feet on sheets come last, when
 * the number of pages is known.
 */
#include "output/engine/composer.h"

#include "base/refusal.h"
#include "base/texts.h"
#include "output/engine/block_setter.h"
#include "output/engine/grid.h"

namespace nivar::banded {
namespace {

constexpr Type marginalType{.size = 7.5, .colour = ink::muted};
// Room kept below the layout's own footer for the rule and the line with title and page number.
constexpr double folioHeight = 18;
constexpr qsizetype rowsBetweenReports = 1000;

/// Company, title, filter, date and user.
Blocks listingHeading(const Layout& layout) {
    // The filter names what was chosen, a client's name among it: a value, on one line as every value is.
    const Text filter = [](const Scope& scope) { return withControlsBlanked(scope.report().filter); };
    if (layout.paper.kind == Paper::Kind::Roll) {
        return {logo(12).centered(),
                paragraph("{vpbc_nomempresa?}").bold().centered(),
                paragraph(layout.title).bold().size(10).centered(),
                paragraph(filter).centered(),
                paragraph("{printed_at?}  {vpbc_nomusuario?}").size(7).centered(),
                rule()};
    }
    return {beside({letterhead({caption(layout.title).size(15), paragraph(filter).muted()}).size(10).share(3),
                    facts({{"Fecha", "{printed_at?}"}, {"Usuario", "{vpbc_nomusuario?}"}}).size(7.5).right()}),
            gap(3.5)};
}

/// Fills pages with strips, from top to bottom.
class Flow {
public:
    Flow(Pages& pages, double top, double bottom) : pages_(pages), top_(top), bottom_(bottom) {}

    // A strip that must stay with the next is held back and joined to what follows, so a title,
    // the column headings and the first row move to a new page as one.
    void add(Strip strip) {
        const bool waits = strip.keepWithNext;
        waiting_.append(std::move(strip));
        if (!waits)
            flush();
    }
    void add(Strips strips) {
        for (Strip& strip : strips)
            add(std::move(strip));
    }
    // Places what is waiting. The waiting strip is emptied first, so the page turn below starts
    // clean.
    void flush() {
        Strip strip = std::exchange(waiting_, {});
        const bool overflows = y_ + strip.height > bottom_;
        // Blank space that does not fit is dropped; it must not open a page of its own.
        if (overflows && strip.marks.empty())
            return;
        // At the top of the body a new page would offer no more room, so the strip is cut instead.
        if (overflows && y_ > bodyTop_)
            turnPage();
        // Needs some room left: if the heading fills the page, a cut of zero would never use up
        // the strip.
        while (y_ + strip.height > bottom_ && y_ < bottom_ && !strip.marks.empty()) {
            put(takeTop(strip, bottom_ - y_));
            if (strip.marks.empty())
                return;
            turnPage();
        }
        put(std::move(strip));
    }
    // Does not place waiting strips; a caller that breaks the page on purpose must flush first or
    // they land on the new page.
    void startPage(Strip heading) {
        if (!pages_.marks.empty())
            pages_.marks.back().shrink_to_fit();
        pages_.marks.emplace_back();
        y_ = top_;
        put(std::move(heading));
        // Marks where the heading ends, so that flush can tell an untouched page from one with
        // content.
        bodyTop_ = y_;
    }
    double depth() const { return y_; }

    /// What a page begins with when the one before it has filled up.
    std::function<Strip()> continuation;

private:
    void turnPage() { startPage(continuation()); }
    // Turns positions within the strip into positions on the page. A page must have been started.
    void put(Strip strip) {
        for (Mark& mark : strip.marks) {
            mark.y += float(y_);
            pages_.marks.back().push_back(std::move(mark));
        }
        y_ += strip.height;
    }
    /// Cuts a strip that is taller than a page; fills are cut with it.
    static Strip takeTop(Strip& strip, double room) {
        // Text beyond the cut needs space above it on the next page, so the rest starts 12 before
        // the cut when there is room enough. With a cut at 100 the shift is 88, and text at 105
        // lands at 17.
        constexpr float lineAbove = 12;
        const auto cut = float(room);
        const float shift = cut > 2 * lineAbove ? cut - lineAbove : cut;
        Strip top;
        Strip rest{.height = strip.height - shift};
        // Works on a copy, since a fill that crosses the cut goes into both parts.
        for (Mark mark : strip.marks) {
            const float overhang = mark.kind == Mark::Kind::Fill ? mark.y + mark.height - cut : 0;
            if (mark.y <= cut) {
                top.marks.push_back(mark);
                if (overhang <= 0)
                    continue;
                // With the cut at 100, a fill from 50 that is 80 high keeps 50 here, and its other
                // part starts at 0 with a height of 42: the 30 left over plus the 12 of the shift.
                top.marks.back().height -= overhang;
                mark.y = shift;
                mark.height = overhang + cut - shift;
            }
            mark.y -= shift;
            rest.marks.push_back(std::move(mark));
        }
        strip = std::move(rest);
        return top;
    }

    Pages& pages_;
    double top_;
    double bottom_;
    double y_ = 0;
    double bodyTop_ = 0;
    Strip waiting_;
};

class Composer {
public:
    // The members are built in the order of their declaration, which matters here: blocks_ and
    // grid_ use typesetter_, blocks_ refers to the pictures in pages_, and footTop reads foot_
    // before flow_ exists. The callback captures this, so a composer must stay where it was built.
    Composer(const Layout& layout, const Report& report, const Progress& progress)
        : layout_(layout), progress_(progress), all_(report, report.rows),
          onSheets_(layout.paper.kind == Paper::Kind::Sheet),
          margin_(layout.paper.margin * pointsPerMillimetre), pages_{layout.title(all_),
                                                                     QSizeF(layout.paper.width, layout.paper.height) *
                                                                         pointsPerMillimetre},
          span_(Span{0, pages_.size.width()}.inset(margin_)), blocks_(typesetter_, pages_.pictures, onSheets_ ? 9 : 8),
          grid_(typesetter_, layout.columns, all_, span_, onSheets_ ? 8.5 : 7.5,
                [&](qsizetype, qsizetype) { return !progress || progress(0, all_.count()); }),
          heading_(joined(blocks_.set(listingHeading(layout), all_, span_))),
          foot_(joined(blocks_.set(layout.pageFooter, all_, span_))), flow_(pages_, margin_, footTop()) {
        flow_.continuation = [this] { return continuation(); };
    }

    Pages compose() && {
        if (layout_.paper.kind == Paper::Kind::Label)
            setLabels();
        else
            setBody();
        if (onSheets_)
            setFeet();
        return std::move(pages_);
    }

private:
    // Lower limit of the body. On sheets it leaves room for the foot; elsewhere the body runs down
    // to the margin.
    double footTop() const { return pages_.size.height() - margin_ - (onSheets_ ? foot_.height + folioHeight : 0); }

    // Asks at row 0 and at each thousandth row after it, and refuses to go on when the answer is
    // false.
    void reportProgress(qsizetype row) const {
        refuseIf(progress_ && row % rowsBetweenReports == 0 && !progress_(row, all_.count()), {});
    }

    // Each row starts a page directly, with no heading or continuation. A report without rows
    // still gets one blank page.
    void setLabels() {
        for (qsizetype row = 0; row < all_.count(); ++row) {
            reportProgress(row);
            flow_.startPage(joined(blocks_.set(layout_.detail, all_.row(row), span_)));
        }
        if (pages_.marks.empty())
            flow_.startPage({});
    }

    void setBody() {
        flow_.startPage(layout_.ownHeading ? Strip() : heading_);
        setBlocks(layout_.header, all_);
        setLevel(0, all_);
        // The grand total needs a label, a summed column and at least one row.
        if (const QString label = layout_.total(all_); !label.isEmpty() && grid_.hasTotals() && all_.count() > 0)
            flow_.add(grid_.totals(all_, label, true));
        // Pages that the footer spills on to must not repeat the column headings.
        inTable_ = false;
        flow_.add(blocks_.set(layout_.footer, all_.atLastRow(), span_));
        if (!onSheets_)
            flow_.add(foot_);
        flow_.flush();
        // A roll that fits on one page is cut to its content, but never shorter than it is wide.
        // The flush above is needed for the depth to be complete.
        if (!onSheets_ && pages_.marks.size() == 1)
            pages_.size.setHeight(std::max(flow_.depth() + 2 * margin_, pages_.size.width()));
    }

    /// Blocks interrupt the table, whose column headings are then repeated.
    void setBlocks(const Blocks& blocks, const Scope& scope) {
        Strips strips = blocks_.set(blocks, scope, span_);
        if (strips.empty())
            return;
        // Reset before adding, because adding can turn the page and the continuation looks at
        // these flags.
        inTable_ = hasHeadings_ = false;
        flow_.add(std::move(strips));
        flow_.add(Strip{.height = 6});
    }

    // Splits the range into runs of adjacent equal rows and recurses until the groups are
    // exhausted. Keys A, A, B, A make three groups, so the rows have to arrive sorted to give one
    // group per key.
    void setLevel(std::size_t level, const Scope& rows) {
        if (level == layout_.groups.size())
            return setRows(rows);
        const Group& group = layout_.groups[level];
        const qsizetype end = rows.first() + rows.count();
        for (qsizetype first = rows.first(), next; first < end; first = next) {
            for (next = first + 1; next < end && inSameGroup(group, first, next);)
                ++next;
            // The first group of a range stays on the page already begun.
            if (group.newPage && first > rows.first()) {
                flow_.flush();
                inTable_ = hasHeadings_ = false;
                flow_.startPage(layout_.ownHeading ? Strip() : heading_);
            }
            setGroup(level, rows.over(first, next));
        }
    }

    bool inSameGroup(const Group& group, qsizetype a, qsizetype b) const {
        return std::ranges::all_of(group.by, [&](const QString& column) {
            const Value first = all_.row(a)[column];
            const Value second = all_.row(b)[column];
            // Values that differ by == may still compare as equal, and then count as one group.
            return first == second || compare(first, second) == 0;
        });
    }

    void setGroup(std::size_t level, const Scope& rows) {
        const Group& group = layout_.groups[level];
        const QString title = group.title(rows);
        // With header blocks the column headings wait for the first row, as the blocks would
        // separate them from it.
        if (group.header.empty())
            showHeadings();
        flow_.add(groupTitle(title, level));
        setBlocks(group.header, rows);
        // Stays open until the subtotal is set, so a subtotal pushed to a new page still comes
        // under its titles.
        openTitles_ += title;
        setLevel(level + 1, rows);
        if (const QString label = group.total(rows); !label.isEmpty())
            flow_.add(grid_.totals(rows, label, false));
        openTitles_.removeLast();
        // A closed title no longer counts as printed, or the next group's title would be repeated
        // before its first appearance.
        printedTitles_ = std::min(printedTitles_, openTitles_.size());
        setBlocks(group.footer, rows.atLastRow());
    }

    Strip groupTitle(const QString& title, std::size_t level) {
        Strip strip{.keepWithNext = true};
        if (title.isEmpty())
            return strip;
        const Type type{level == 0 && onSheets_ ? 9.5F : 8.5F, true, false, level == 0 ? ink::accent : ink::text};
        typesetter_.write(strip, level == 0 ? 7 : 4, title, type, span_.inset(3.8 + 6 * double(level)));
        strip.height += 2;
        if (level == 0)
            strip.fill(span_.left, strip.height - 0.5, span_.width, 0.5, ink::line);
        return strip;
    }

    void showHeadings() {
        if (!std::exchange(hasHeadings_, true) && !grid_.empty())
            flow_.add(grid_.heading());
    }

    void setRows(const Scope& rows) {
        // Asked with the whole report, not the group. Column headings are still set, for the
        // totals that follow.
        if (layout_.rowsShown && !layout_.rowsShown(all_)) {
            showHeadings();
            inTable_ = true;
            printedTitles_ = openTitles_.size();
            return;
        }
        for (qsizetype offset = 0; offset < rows.count(); ++offset) {
            // The index counts from the start of the report, as the grid expects; the offset
            // restarts the stripes in each group.
            const qsizetype index = rows.first() + offset;
            const Scope row = rows.row(index);
            reportProgress(index);
            showHeadings();
            Strips detail = blocks_.set(layout_.detail, row, grid_.empty() ? span_ : span_.inset(12));
            if (!grid_.empty()) {
                const bool striped = onSheets_ && layout_.detail.empty() && offset % 2;
                Strip strip = grid_.row(index, striped, layout_.emphasised && layout_.emphasised(row));
                // Keeps a row on the same page as the start of its detail.
                strip.keepWithNext = !detail.empty();
                flow_.add(std::move(strip));
            }
            flow_.add(std::move(detail));
            // Set after the row is added. The first row carries the waiting headings with it, so a
            // page turned for it must not add them a second time.
            inTable_ = true;
            printedTitles_ = openTitles_.size();
        }
    }

    // Heading of a page that continues another, used even where the layout supplies its own for
    // the first. Inside the table it repeats the column headings and the titles already printed; a
    // title still waiting with its first row is left out.
    Strip continuation() {
        Strip strip = heading_;
        if (!inTable_)
            return strip;
        strip.append(grid_.heading());
        for (qsizetype level = 0; level < printedTitles_; ++level) {
            if (!openTitles_[level].isEmpty())
                strip.append(groupTitle(openTitles_[level] + " (continuación)", level));
        }
        return strip;
    }

    void setFeet() {
        // A loose page says which report it belongs to, and where it stands in it.
        const QString title = pages_.title.simplified();
        for (std::size_t page = 0; page < pages_.marks.size(); ++page) {
            Strip foot = foot_;
            const double top = foot.height + 6;
            foot.fill(span_.left, top, span_.width, 0.5, ink::line);
            typesetter_.write(foot, top + 3, title, marginalType, {span_.left, span_.width * 0.7});
            typesetter_.write(foot, top + 3, QString("Página %1 de %2").arg(page + 1).arg(pages_.marks.size()),
                              marginalType, span_, Align::Right);
            // Moved by hand, since the flow writes on the last page alone.
            for (Mark& mark : foot.marks) {
                mark.y += float(footTop());
                pages_.marks[page].push_back(std::move(mark));
            }
        }
    }

    const Layout& layout_;
    const Progress& progress_;
    const Scope all_;
    const bool onSheets_;
    const double margin_;
    Pages pages_;
    const Span span_;
    Typesetter typesetter_;
    BlockSetter blocks_;
    Grid grid_;
    const Strip heading_;
    const Strip foot_;
    Flow flow_;

    /// Whether the column headings have been added since the last block, and whether a row has followed them.
    bool hasHeadings_ = false;
    bool inTable_ = false;
    /// The titles of the groups being set, and how many of them are on a page already.
    QStringList openTitles_;
    qsizetype printedTitles_ = 0;
};

} // namespace

Pages compose(const Layout& layout, const Report& report, const Progress& progress) {
    return Composer(layout, report, progress).compose();
}

} // namespace nivar::banded
