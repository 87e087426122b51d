#pragma once

#include "base/refusal.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

/// The lines of a document under entry (an adjustment, an order, a count, a purchase document), without a window:
/// which line is being entered, the selected line, and the rule that a key appears on one line only. The window's
/// part is `line_commands` in `forms/add_delete.h`.
namespace nivar {

/// What the line fields hold: 0 no line, 1 a new line, 2 the selected line being modified.
enum class LineMode { None = 0, New = 1, Modify = 2 };

/// In which line modes a control is enabled, as the document's table of line states says.
struct LineModeRule {
    QString control;
    /// Enabled in None, New and Modify.
    std::array<bool, 3> enabled;
};
using LineModeRules = std::vector<LineModeRule>;

/// The line mode with its transitions and the caller's table of what each mode enables.
class LineModes {
public:
    explicit LineModes(LineModeRules rules = {}) : rules_(std::move(rules)) {}

    LineMode mode() const { return mode_; }
    bool editing() const { return mode_ != LineMode::None; }
    /// Whether the table enables the control in this mode; a control that the table does not name is enabled.
    bool allows(const QString& control) const;

    /// None to New.
    void startNew();
    /// None to Modify.
    void startModify();
    /// Back to None, from any mode.
    void finish() { mode_ = LineMode::None; }

private:
    LineModeRules rules_;
    LineMode mode_ = LineMode::None;
};

/// The lines themselves, each with a key (a product's code): at most one line per key.
template <typename Line>
class DocumentLines {
public:
    using KeyOf = std::function<QString(const Line&)>;

    /// `duplicate` is what a new or modified line whose key another line holds is refused with.
    DocumentLines(KeyOf key, Message duplicate, LineModeRules rules = {})
        : key_(std::move(key)), duplicate_(std::move(duplicate)), modes_(std::move(rules)) {}

    const std::vector<Line>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    LineMode mode() const { return modes_.mode(); }
    bool editing() const { return modes_.editing(); }
    bool allows(const QString& control) const { return modes_.allows(control); }

    /// The selected line, where there is one.
    std::optional<qsizetype> selected() const { return selected_; }
    const Line* selectedLine() const { return selected_ ? &lines_[*selected_] : nullptr; }
    /// Selects a line; out of range selects none.
    void select(qsizetype row) {
        selected_ = row >= 0 && row < qsizetype(lines_.size()) ? std::optional(row) : std::nullopt;
    }
    /// The row of the line with that key.
    std::optional<qsizetype> find(const QString& key) const {
        for (qsizetype row = 0; row < qsizetype(lines_.size()); ++row) {
            if (key_(lines_[row]).compare(key, Qt::CaseInsensitive) == 0)
                return row;
        }
        return std::nullopt;
    }

    void startNew() { modes_.startNew(); }
    /// Opens the selected line; refuses, in silence, when none is selected.
    void startModify() {
        refuseIf(!selected_, Message());
        modes_.startModify();
    }
    /// Drops the line being entered.
    void cancel() { modes_.finish(); }

    /// Whether saving a line with that key would repeat another line's: the row of that line.
    std::optional<qsizetype> repeated(const QString& key) const {
        const std::optional<qsizetype> holder = find(key);
        if (!holder || (mode() == LineMode::Modify && holder == selected_))
            return std::nullopt;
        return holder;
    }
    /// Ends the entry on a repeated key: the line that holds it is selected, and the refusal is thrown.
    [[noreturn]] void refuseRepeated(qsizetype holder) {
        modes_.finish();
        selected_ = holder;
        throw Refusal(duplicate_);
    }
    /// Stores the line being entered, a new one at the end or the modified one in its place, selects it and ends
    /// the entry. A key that another line holds ends the entry too, selecting that line, and is refused.
    qsizetype save(Line line) {
        refuseIf(!editing(), Message());
        if (const std::optional<qsizetype> holder = repeated(key_(line)))
            refuseRepeated(*holder);
        if (mode() == LineMode::Modify && selected_) {
            lines_[*selected_] = std::move(line);
        } else {
            lines_.push_back(std::move(line));
            selected_ = qsizetype(lines_.size()) - 1;
        }
        modes_.finish();
        return *selected_;
    }
    /// Deletes the selected line; nothing when none is selected. The next line, or the last one, is then selected.
    std::optional<Line> remove() {
        if (!selected_)
            return std::nullopt;
        Line removed = std::move(lines_[*selected_]);
        lines_.erase(lines_.begin() + *selected_);
        select(std::min(*selected_, qsizetype(lines_.size()) - 1));
        return removed;
    }
    /// Takes lines read elsewhere (a document loaded again), ending any entry.
    void replace(std::vector<Line> lines) {
        lines_ = std::move(lines);
        modes_.finish();
        select(lines_.empty() ? -1 : 0);
    }
    void clear() { replace({}); }

private:
    KeyOf key_;
    Message duplicate_;
    LineModes modes_;
    std::vector<Line> lines_;
    std::optional<qsizetype> selected_;
};

} // namespace nivar
