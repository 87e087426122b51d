#pragma once

#include "forms/layout.h"

#include <QTableView>

namespace nivar {

struct GridColumn {
    QString column;
    QString title;
    /// In pixels. The widest text column takes up the slack.
    int width = 100;
    /// The picture of a number, which also limits what can be typed; or the mask of a text.
    QString mask;
    bool editable = false;
    /// A check box over a flag, a logical or a mark of 0 or 1. Space ticks it when the column is editable.
    bool check = false;
};

/// The rows that follow `after` in a list's order, at most `count` of them; without a row, the first ones.
/// Fewer than `count` means that the list ends there.
using RowPager = std::function<Table(const Row* after, qsizetype count)>;

/// The grid `cuadricula`: shows a Table.
class Grid : public QTableView {
public:
    Grid(Form& form, const QString& name, std::vector<GridColumn> columns, int visibleRows = 10);

    void setColumns(std::vector<GridColumn> columns);
    /// Stays on the same row number where there is one.
    void setRows(Table rows);
    /// A list too long to read at once: shows its first rows and reads the next ones a page at a time as the
    /// user scrolls towards the end. It stays on the same row number, reading up to it, where the list has one.
    void setPagedRows(RowPager pager, qsizetype page = 100);
    /// The rows read so far: all of them, unless the rows come from a pager.
    const Table& rows() const;
    /// Whether every row of the list has been read.
    bool complete() const;
    void setCell(qsizetype row, const QString& column, const Value& value);
    /// Stores what is being typed in a cell; stops the action when that is refused.
    void commitCell();
    /// Whether the editable columns can be edited now.
    void setEditable(bool editable);

    /// -1 when there are no rows.
    qsizetype currentRow() const { return currentIndex().row(); }
    const Row* current() const { return currentRow() < 0 ? nullptr : &rows()[currentRow()]; }
    void setCurrentRow(qsizetype row);

    /// Enter or a double click on a row.
    Action onActivate;
    /// The user moved to another row.
    Action onMove;
    /// The user changed a cell, which now holds the new value. A Refusal puts the old one back.
    std::function<void(qsizetype row, const QString& column)> onEdit;
    /// The colour of a row's text, if it is not the usual one.
    std::function<std::optional<QRgb>(const Row&)> colourOf;
    /// Whether a row is shown in bold.
    std::function<bool(const Row&)> boldIf;
    /// A cell is stored on each key typed into it, not only when it is left.
    bool storesEachKey = false;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    /// A number that the cell cannot read or hold is refused as the cell is left, however the user leaves it, save by
    /// Esc, and the cell stays in edit with the text typed.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Model;
    class Delegate;
    void keepRowAndColumn(qsizetype row, int column);
    void userEdited(qsizetype row, const QString& column, const Value& value);
    /// What the editor's number is refused with as the cell is left, as a box's would be
    /// (`NumberValidator::refusalOf`), if it is; never for the text that the cell opened with, a program's value that
    /// its picture cannot hold.
    std::optional<QString> refusalOf(const QWidget* editor) const;
    /// The editor of the cell being edited, while it holds a number that leaving the cell refuses.
    QWidget* refusedEditor() const;
    /// Tells why, and keeps the cell in edit, its text selected and the cursor in it, as a refused box.
    void refuse(QWidget* editor, const QString& notice);
    /// The user left the editor for another control: once that has had its click, the number is refused, or the
    /// cell closed as it would have been.
    void leftForAnother(QWidget* editor);

    Form& form_;
    Model* model_;
    int visibleRows_;
    bool movedByCode_ = false;
    bool refused_ = false;
    /// The cell's value and text as its editing began.
    std::optional<Value> beforeEdit_;
    QString openedWith_;
};

/// A grid in a description; the form reaches it as control<Grid>(name).
Item cuadricula(const QString& name, std::vector<GridColumn> columns, int visibleRows = 10);

} // namespace nivar
