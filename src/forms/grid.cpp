/*
 * Shows a table whose cells are edited in place, with each edit run through the form so that a
 * rule can refuse it. The model holds the rows, the columns and, for a long list, the pager that
 * reads the rest; the delegate makes the editors and draws the check boxes. Typing goes from the
 * editor to the delegate's `setModelData`, then to the model's `setData`, which converts it, and
 * to `userEdited`, which stores it, runs `onEdit` and puts the old value back on a refusal. A
 * number that its picture cannot hold is stopped earlier by `refusalOf`, which keeps the cell in
 * edit. Moves made by code set `movedByCode_`, so that they neither refuse nor run `onMove`.
 */
#include "forms/grid.h"

#include "base/dates.h"
#include "base/picture.h"
#include "core/session_core.h"
#include "forms/field_kinds.h"
#include "forms/form.h"
#include "forms/number_validator.h"
#include "forms/style.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace nivar {
namespace {

/// A check box's cell: a flag "S", a logical, or a mark of 1.
bool isTicked(const Value& cell) {
    // Any number but zero counts as ticked, so a 2 shows the same tick as a 1.
    return cell.isNumeric() ? !cell.number().isZero() : cell.yes();
}

// The height of a row in pixels. The row header and both size hints share it, so that
// `visibleRows_` rows fit exactly.
constexpr int lineHeight = 24;

// The column's mask has the first say on a number; without one, a whole number falls through to
// the plain text of the value.
QString cellText(const Value& value, const GridColumn& column) {
    if (value.isNumeric() && !column.mask.isEmpty())
        return numberText(value.number(), column.mask);
    // Two decimals where they lose nothing, four otherwise: 2.5 equals itself rounded to 2 and
    // asks for two, while 2.125 does not and asks for four.
    if (value.type() == Value::Type::Number && value.number() != value.number().truncated())
        return amountText(value.number(), value.number() == value.number().rounded(2) ? 2 : 4);
    // A time of exactly midnight is taken as no time, and the date is shown alone.
    if (value.isTemporal() && value.dateTime().time() == QTime(0, 0))
        return dateText(value.date());
    return value.text();
}

/// True for the picture of a number ("999,999.99", "9999"), false for a text's mask.
bool isNumberPicture(const QString& mask) {
    // The test for empty is needed because `all_of` is true of an empty mask, which would make
    // each column without a mask a number's.
    return !mask.isEmpty() && std::ranges::all_of(mask, [](QChar c) { return QStringView(u"9#,.-").contains(c); });
}

/// The validator of a cell's editor that takes a number, if it is one.
const NumberValidator* numberValidator(const QWidget* editor) {
    // A null editor, or one that is no line edit, gives null here, so callers may ask without
    // checking first.
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    return line ? dynamic_cast<const NumberValidator*>(line->validator()) : nullptr;
}

// The keypad's Enter carries the keypad modifier and a backward Tab carries Shift, so those two
// are let through; with Ctrl or Alt the key does not count as leaving.
bool leavesTheCell(const QKeyEvent& key) {
    return (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0 &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Tab ||
            key.key() == Qt::Key_Backtab);
}

/// What the user typed, as a value of the cell's type.
Value typedValue(const QString& text, const Value& old, const GridColumn& column) {
    // A number that cannot be read, such as "1,5", is refused before it comes here (`Grid::refusalOf`).
    if (old.isNumeric()) {
        // Unreadable text that has a digit keeps the old number, while text with none, such as an
        // emptied cell, becomes 0.
        const std::optional<Decimal> number = parseAmount(text);
        return number ? Value(*number) : text.contains(QRegularExpression("\\d")) ? old : Value(0);
    }
    if (old.isTemporal())
        return parseDate(text).isValid() ? parseDate(text) : old;
    if (column.mask.isEmpty())
        return text.trimmed();
    // Text that cannot be shaped to the mask leaves the cell as it was.
    const std::optional<QString> shaped = shapedByMask(text.trimmed(), column.mask);
    return shaped ? *shaped : old;
}

} // namespace

// The rows and columns as Qt's view reads them. A change of their number must go through `replace`
// or `fetchMore`, which announce it to the view; `Grid::setCell` changes a value in place.
class Grid::Model : public QAbstractTableModel {
public:
    explicit Model(Grid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    int rowCount(const QModelIndex& = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(columns.size()); }
    Value cell(const QModelIndex& index) const { return rows[index.row()].optional(columns[index.column()].column); }

    QVariant data(const QModelIndex& index, int role) const override {
        const GridColumn& column = columns[index.column()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // A check column gives no text, so that nothing is written beside its box.
            return column.check ? QString() : cellText(cell(index), column);
        case Qt::CheckStateRole:
            return column.check ? QVariant(isTicked(cell(index)) ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::TextAlignmentRole:
            // The value of the cell decides, not the column's mask: a text in a column of numbers
            // stands on the left.
            return int(Qt::AlignVCenter | (cell(index).isNumeric() ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::FontRole: {
            QFont font = grid_.font();
            font.setBold(grid_.boldIf && grid_.boldIf(rows[index.row()]));
            return font;
        }
        case Qt::ForegroundRole:
            if (const auto colour = grid_.colourOf ? grid_.colourOf(rows[index.row()]) : std::nullopt)
                return QColor(*colour);
            // Without a colour for the row the empty answer leaves the view's own.
            [[fallthrough]];
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole) {
            if (columns[section].check)
                return int(Qt::AlignCenter);
            // The first row speaks for the whole column; with no rows there is no value to ask,
            // and the mask decides.
            const bool numeric =
                rows.empty() ? isNumberPicture(columns[section].mask) : cell(index(0, section)).isNumeric();
            return int(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
        }
        return role == Qt::DisplayRole ? QVariant(columns[section].title) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!index.isValid() || !editable || !columns[index.column()].editable)
            return plain;
        // A check cell is tickable but not editable, so no editor opens on it, and a double click
        // on it counts as one on a cell that is only read.
        return plain | (columns[index.column()].check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    }

    bool setData(const QModelIndex& index, const QVariant& entered, int role) override {
        // A copy, since the rule run by `userEdited` may replace the columns while the name is
        // still needed to put the old value back.
        const GridColumn column = columns[index.column()];
        const Value old = cell(index);
        const bool ticked = entered.toInt() == Qt::Checked;
        // A tick is written in the type that the cell already has: a logical, a 1 or 0, or else a
        // flag made by `yesNo`.
        const Value value = role != Qt::CheckStateRole           ? typedValue(entered.toString(), old, column)
                            : old.type() == Value::Type::Logical ? Value(ticked)
                            : old.isNumeric()                    ? Value(qint64(ticked ? 1 : 0))
                                                                 : Value(yesNo(ticked));
        // Leaving a cell unchanged runs no rule. The result is true even after a refusal, which
        // `userEdited` records in `refused_` instead.
        if (value != old)
            grid_.userEdited(index.row(), column.column, value);
        return true;
    }

    // A reset makes the view forget its current cell and close its editor, so callers read the row
    // and column before it and restore them after.
    void replace(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && pager; }

    /// The view asks for more as the user nears the last row read.
    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent))
            return;
        Table more;
        // The pager gets the last row read, to go on from there, or null when there is none. `act`
        // shows a failure, since the view that asked could not handle an exception.
        const bool read = grid_.form_.act([&] { more = pager(rows.empty() ? nullptr : &rows.back(), page); });
        // A failed page ends the list where it is rather than being asked for again at each scroll.
        if (!read || more.size() < page)
            pager = nullptr;
        // An empty page comes back when the list's length is an exact multiple of the page, and Qt
        // must not be told of an insertion of no rows.
        if (more.empty())
            return;
        // Qt wants the first and last new positions: 30 rows added to 50 are announced as 50 to
        // 79.
        beginInsertRows({}, int(rows.size()), int(rows.size() + more.size() - 1));
        rows.append(more);
        endInsertRows();
    }

    Table rows;
    /// Reads the rest of a long list; none once it has all been read.
    RowPager pager;
    // How many rows to ask for at a time; it counts only while there is a pager.
    qsizetype page = 0;
    std::vector<GridColumn> columns;
    // The switch for the whole grid; a cell opens only if its column is editable too.
    bool editable = true;

private:
    Grid& grid_;
};

// Makes, fills and empties the editor of a cell. What the cell held and showed when it opened is
// kept in the grid, in `beforeEdit_` and `openedWith_`, where the refusals read it.
class Grid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(Grid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    /// A number typed beyond the cell's picture stays as typed and is told at once, as in a box; it is no number that
    /// the cell holds (`setModelData`), nor is one that it cannot read, and leaving the cell refuses both.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* line = new QLineEdit(parent);
        const QString& mask = grid_.model_->columns[index.column()].mask;
        // The value in the cell, not the column, decides whether the editor takes numbers. Without
        // a mask it allows nine whole digits and two decimals.
        if (grid_.model_->cell(index).isNumeric()) {
            NumberValidator::takingNumbers(*line, [this](const QString& notice) {
                grid_.form_.session.user.notice(notice);
            }).setPicture(mask.isEmpty() ? "999999999.99" : mask);
            line->setAlignment(Qt::AlignRight);
        } else {
            // A masked text can be no longer than its mask.
            line->setMaxLength(mask.isEmpty() ? 250 : int(mask.size()));
        }
        // `textEdited` comes from the user's typing and not from filling the editor, so opening a
        // cell stores nothing.
        if (grid_.storesEachKey)
            connect(line, &QLineEdit::textEdited, &grid_, [this, line] { grid_.commitData(line); });
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor is filled first, so that `openedWith_` is the text exactly as the user finds
        // it.
        QStyledItemDelegate::setEditorData(editor, index);
        grid_.beforeEdit_ = grid_.model_->cell(index);
        if (const auto* line = qobject_cast<const QLineEdit*>(editor))
            grid_.openedWith_ = line->text();
    }

    /// A number that the picture cannot hold, or that cannot be read ("1,5"), is never stored, cut, whole or read
    /// otherwise: the cell keeps what it had when its editing began, also where it stores each key (the count of a
    /// note, whose total would follow the number).
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (!grid_.refusalOf(editor))
            return QStyledItemDelegate::setModelData(editor, model, index);
        // The cell differs here only if earlier keys were stored. With 5 at the start, keys that
        // stored 12 and then a refused number bring back 5, through `userEdited` so that `onEdit`
        // follows it.
        if (grid_.beforeEdit_ && *grid_.beforeEdit_ != grid_.model_->cell(index))
            grid_.userEdited(index.row(), grid_.model_->columns[index.column()].column, *grid_.beforeEdit_);
    }

    /// Qt's editor keeps an Enter or a Tab to itself, silently, while its number is not acceptable, and closes back
    /// to the cell's value as the focus leaves it. A number that the cell refuses is refused aloud at the Enter or
    /// the Tab, and once the control clicked has had its click; while a box or another window is in front, the cell
    /// waits as typed.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        // The type of the event is tested before the cast, which would be wrong for another event.
        const bool keyLeaving = event->type() == QEvent::KeyPress && leavesTheCell(*static_cast<QKeyEvent*>(event));
        if ((keyLeaving || event->type() == QEvent::FocusOut) && editor) {
            if (const std::optional<QString> notice = grid_.refusalOf(editor)) {
                if (keyLeaving)
                    grid_.refuse(editor, *notice);
                else if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                         reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    grid_.leftForAnother(editor);
                // A refused key is swallowed. A loss of focus still reaches the editor, but not
                // Qt's own filter, which would close the cell.
                return keyLeaving;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    /// A check box stands alone in its column, so it is drawn in the middle of the cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!isCheck(index))
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        // Copied before the indicator is taken out of `cell`, so that it still knows whether the
        // box is ticked.
        QStyleOptionViewItem box(cell);
        // Without this the style would draw a second box at its usual place.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        box.rect = checkBox(option);
        box.state = (box.state & ~QStyle::State_HasFocus) |
                    (box.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const auto type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                           type == QEvent::MouseButtonDblClick;
        // The space bar passes to Qt's delegate, which ticks by it; the mouse is handled here
        // because Qt would look for the click where it draws its own box.
        if (!isCheck(index) || !mouse)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton || !checkBox(option).contains(click->position().toPoint()) ||
            !index.flags().testFlag(Qt::ItemIsUserCheckable))
            return false;
        // The press is taken but does nothing yet; the release turns the tick, so that one click
        // turns it once.
        if (type != QEvent::MouseButtonRelease)
            return true;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    bool isCheck(const QModelIndex& index) const { return grid_.model_->columns[index.column()].check; }

    // Painting and clicking both use this rectangle, so the box answers exactly where it is seen.
    static QRect checkBox(const QStyleOptionViewItem& option) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    }

    Grid& grid_;
};

Grid::Grid(Form& form, const QString& name, std::vector<GridColumn> columns, int visibleRows)
    : QTableView(&form), form_(form), model_(new Model(*this)), visibleRows_(visibleRows) {
    setObjectName(name);
    setModel(model_);
    setItemDelegate(new Delegate(*this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Enter opens a cell too, through `keyPressEvent`.
    setEditTriggers(DoubleClicked | AnyKeyPressed);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    keepLegible(*this);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(lineHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setColumns(std::move(columns));
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // On an editable cell the double click already opens the editor, so it does not activate
        // the row as well.
        if (onActivate && !index.flags().testFlag(Qt::ItemIsEditable))
            form_.act(onActivate);
    });
}

void Grid::setColumns(std::vector<GridColumn> columns) {
    // The columns go in first, since the header measures their titles below through the model.
    model_->replace([&] { model_->columns = std::move(columns); });
    int widest = 0;
    for (int index = 0; GridColumn & column : model_->columns) {
        column.width = std::max(column.width, horizontalHeader()->sectionSizeHint(index) + 6);
        horizontalHeader()->setSectionResizeMode(index, QHeaderView::Fixed);
        setColumnWidth(index, column.width);
        // The widest column that is no number takes the spare width: of a number of 80 and texts
        // of 200 and 150, the 200 does. The first column keeps that part if no text is wider than
        // it.
        if (!isNumberPicture(column.mask) && column.width > model_->columns[widest].width)
            widest = index;
        ++index;
    }
    if (!model_->columns.empty())
        horizontalHeader()->setSectionResizeMode(widest, QHeaderView::Stretch);
    // The size hint adds up the column widths, so the layout has to ask for it again.
    updateGeometry();
}

void Grid::setRows(Table rows) {
    const qsizetype row = currentRow();
    const int column = currentIndex().column();
    model_->replace([&] {
        model_->rows = std::move(rows);
        // These rows are the whole list, so a pager left from an earlier one must not add to them.
        model_->pager = nullptr;
    });
    keepRowAndColumn(row, column);
}

void Grid::setPagedRows(RowPager pager, qsizetype page) {
    const qsizetype row = currentRow();
    const int column = currentIndex().column();
    // Read before the model is touched and outside `act`: if it throws, the old rows stay and the
    // caller gets the exception.
    Table first = pager(nullptr, page);
    model_->replace([&] {
        model_->rows = std::move(first);
        model_->page = page;
        // A first page that is not full is the whole list, and no pager is kept.
        model_->pager = model_->rows.size() < page ? nullptr : std::move(pager);
    });
    // Reads on until the row that was current exists again: row 120 in pages of 50 takes reading
    // up to 150 rows. A short or failed page drops the pager, which ends the loop.
    while (row >= model_->rows.size() && model_->canFetchMore({}))
        model_->fetchMore({});
    keepRowAndColumn(row, column);
}

// True once nothing more will be asked for, which is also so after a page that failed.
bool Grid::complete() const {
    return !model_->pager;
}

void Grid::keepRowAndColumn(qsizetype row, int column) {
    const QScopedValueRollback byCode(movedByCode_, true);
    const auto editable = std::ranges::find(model_->columns, true, &GridColumn::editable);
    const int start = editable == model_->columns.end() ? 0 : int(editable - model_->columns.begin());
    // The row is held within the list: 7 of a list now of 5 becomes 4, and none becomes 0. An
    // empty list gives -1, an invalid index. Where no column was current, the first editable one
    // is taken.
    setCurrentIndex(
        model_->index(std::min(int(std::max<qsizetype>(row, 0)), model_->rowCount() - 1), column < 0 ? start : column));
}

const Table& Grid::rows() const {
    return model_->rows;
}

void Grid::setCell(qsizetype row, const QString& column, const Value& value) {
    model_->rows.set(row, column, value);
    // Only a repaint: announcing the change to the view would make Qt fill an open editor again,
    // over what the user is typing.
    viewport()->update();
}

std::optional<QString> Grid::refusalOf(const QWidget* editor) const {
    const NumberValidator* number = numberValidator(editor);
    const QString text = number ? static_cast<const QLineEdit*>(editor)->text() : QString();
    // Text left as it was when the cell opened is not refused, so a stored number too long for its
    // picture can be opened and left.
    return number && text != openedWith_ ? number->refusalOf(text) : std::nullopt;
}

QWidget* Grid::refusedEditor() const {
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    return editor && refusalOf(editor) ? editor : nullptr;
}

void Grid::refuse(QWidget* editor, const QString& notice) {
    // The message may let other events run, and the editor may be gone when it closes.
    const QPointer<QWidget> alive(editor);
    form_.act([&] { throw Refusal(Message(notice)); });
    if (!alive)
        return;
    // As a refused box: the next key typed replaces what was refused.
    if (auto* line = qobject_cast<QLineEdit*>(alive.data()))
        line->selectAll();
    alive->setFocus(Qt::OtherFocusReason);
}

void Grid::leftForAnother(QWidget* editor) {
    // Waits until the click that took the focus has been handled. With the editor as context, the
    // call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, editor, [this, editor] {
        const QWidget* now = QApplication::focusWidget();
        // Nothing to do if the focus came back, went to another window or nowhere, or if the cell
        // is no longer the one in edit.
        if (editor->hasFocus() || !now || now->window() != window() || indexWidget(currentIndex()) != editor)
            return;
        if (const std::optional<QString> notice = refusalOf(editor))
            return refuse(editor, *notice);
        // The click may have made the text acceptable. Qt's filter did not see the focus leave, so
        // the storing and closing it would have done are done here.
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    });
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A row that the program moves to leaves the cell as it was, in silence.
    if (hint != QAbstractItemDelegate::RevertModelCache && !movedByCode_)
        if (const std::optional<QString> notice = refusalOf(editor))
            return refuse(editor, *notice);
    QTableView::closeEditor(editor, hint);
}

// Stores the cell still in edit, for an action that needs its value. It throws on a refusal, so
// that the caller's action stops too.
void Grid::commitCell() {
    QWidget* editor = state() == EditingState ? viewport()->focusWidget() : nullptr;
    if (!editor)
        return;
    if (const std::optional<QString> notice = refusalOf(editor)) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        throw Refusal(Message(*notice));
    }
    // Cleared first because `userEdited` does not run for an unchanged value, and an old refusal
    // would then be read as new.
    refused_ = false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (std::exchange(refused_, false))
        throw Refusal();
}

void Grid::setEditable(bool editable) {
    model_->editable = editable;
}

void Grid::setCurrentRow(qsizetype row) {
    // The program's own move must not run `onMove` or refuse the cell being left.
    const QScopedValueRollback byCode(movedByCode_, true);
    setCurrentIndex(model_->index(int(row), std::max(0, currentIndex().column())));
}

QSize Grid::sizeHint() const {
    constexpr int scrollBar = 20;
    int width = scrollBar;
    for (const GridColumn& column : model_->columns)
        width += column.width;
    // The header, the rows and 2 pixels more: 8 rows take 8 * 24 + 2 = 194 below the header.
    return {std::min(width, 1280), horizontalHeader()->sizeHint().height() + visibleRows_ * lineHeight + 2};
}

QSize Grid::minimumSizeHint() const {
    // On a screen too short for its window a grid keeps three rows in sight, and scrolls.
    return sizeHint().boundedTo({400, horizontalHeader()->sizeHint().height() + 3 * lineHeight + 2});
}

// Enter opens an editable cell if the grid has no `onActivate`, and runs `onActivate` otherwise.
// An Enter that fits neither case goes no further than here.
void Grid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState && currentIndex().flags().testFlag(Qt::ItemIsEditable) && !onActivate)
        edit(currentIndex());
    else if (enter && state() != EditingState && onActivate && current())
        form_.act(onActivate);
    else if (!enter)
        QTableView::keyPressEvent(event);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    // A click elsewhere in the grid leaves the cell, which keeps a number that it refuses in edit.
    if (QWidget* editor = refusedEditor())
        return refuse(editor, *refusalOf(editor));
    QTableView::mousePressEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    // The press was spent on the refusal, so its release must not reach the view alone.
    if (!refusedEditor())
        QTableView::mouseReleaseEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!refusedEditor())
        QTableView::mouseDoubleClickEvent(event);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Nor does the user move off a cell whose number is refused, by the arrows or the page keys: the cursor stays.
    if (QWidget* editor =
            movedByCode_ || !previous.isValid() || current == previous ? nullptr : indexWidget(previous)) {
        if (const std::optional<QString> notice = refusalOf(editor)) {
            {
                // Going back calls this method again; the flag lets that inner call pass without a
                // second refusal. The inner block ends it before the message is shown.
                const QScopedValueRollback byCode(movedByCode_, true);
                setCurrentIndex(previous);
            }
            return refuse(editor, *notice);
        }
    }
    // Qt stores and closes the editor of the cell left, so this comes before `onMove`, which then
    // reads the new value.
    QTableView::currentChanged(current, previous);
    // Reaching the last row read, by keys too, reads the next page.
    if (current.isValid() && current.row() == model_->rowCount() - 1 && model_->canFetchMore({}))
        model_->fetchMore({});
    // A move along the same row is no move to another record, and runs nothing.
    if (movedByCode_ || !current.isValid() || current.row() == previous.row())
        return;
    if (onMove)
        form_.act(onMove);
    else
        form_.refresh();
}

void Grid::userEdited(qsizetype row, const QString& column, const Value& value) {
    const Value old = rows()[row].optional(column);
    // Stored before the rule runs, so that `onEdit` finds the new value in the rows.
    setCell(row, column, value);
    const bool accepted = form_.act([&] {
        if (onEdit)
            onEdit(row, column);
    });
    refused_ = !accepted;
    // The rule may have replaced the rows with fewer, so the row is checked before the old value
    // goes back.
    if (!accepted && row < rows().size())
        setCell(row, column, old);
}

Item cuadricula(const QString& name, std::vector<GridColumn> columns, int visibleRows) {
    // The grid needs its form, which is given only when the layout is built; until then the lambda
    // keeps its own copies of the arguments.
    return deferred([=](Form& form) { return Item(new Grid(form, name, columns, visibleRows)); });
}

} // namespace nivar
