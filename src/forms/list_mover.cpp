/*
 * Moves entries between two tree lists and tells the form of each move. The buttons call move()
 * directly, while Enter, a double click and a drop from the other list reach it through
 * sendSelection() and adduno(). An entry exists only as the two texts of an item, so moving it
 * deletes that item and makes a new one in the other list. The enabled state of the button panel
 * doubles as the permission that move() checks.
 */
#include "forms/list_mover.h"

#include "forms/form.h"
#include "forms/style.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace nivar {
namespace {

constexpr int codeWidth = 80;
constexpr int textWidth = 300;

struct ButtonTexts {
    const char *name, *tip;
};

struct Texts {
    const char *available, *chosen;
    std::array<ButtonTexts, 4> buttons;
};

// The constructor pairs these buttons with buttonMoves by index, so both must keep the same order:
// add one, add all, remove one, remove all.
constexpr Texts sortedTexts{"lstDisponibles",
                            "LstDerecho",
                            {{{"cmdAdicionaUno", "Agregar uno"},
                              {"cmdAdicionaTodos", "Agregar todos"},
                              {"cmdQuitaUno", "Eliminar uno"},
                              {"cmdQuitaTodos", "Eliminar todos"}}}};
constexpr Texts orderedTexts{"lstSource",
                             "lstSelected",
                             {{{"cmdAdd", "Agregar los elementos seleccionados"},
                               {"cmdAddAll", "Agregar todos los elementos"},
                               {"cmdRemove", "Quitar los elementos seleccionados"},
                               {"cmdRemoveAll", "Quitar todos los elementos"}}}};

struct ButtonMove {
    const char* icon;
    ListMover::Direction direction;
    bool all;
};
constexpr std::array<ButtonMove, 4> buttonMoves{{{"chevron-right", ListMover::Direction::Add, false},
                                                 {"chevron-double-right", ListMover::Direction::Add, true},
                                                 {"chevron-left", ListMover::Direction::Remove, false},
                                                 {"chevron-double-left", ListMover::Direction::Remove, true}}};

ListMover::Entry entryOf(const QTreeWidgetItem& item) {
    return {item.text(0), item.text(1)};
}

} // namespace

// One of the two lists. away_ is the direction in which its entries leave: Add for the available
// list, Remove for the chosen one.
class ListMover::List : public QTreeWidget {
public:
    List(ListMover& mover, Direction away, bool sorted) : QTreeWidget(&mover), mover_(mover), away_(away) {
        setColumnCount(2);
        setColumnWidth(0, codeWidth);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        setHeaderHidden(true);
        setRootIsDecorated(false);
        setAlternatingRowColors(true);
        setSelectionMode(ExtendedSelection);
        setDragDropMode(DragDrop);
        setMinimumSize(codeWidth + textWidth, 150);
        if (sorted) {
            setSortingEnabled(true);
            sortByColumn(0, Qt::AscendingOrder);
        }
        connect(this, &QTreeWidget::doubleClicked, this, [this] { sendSelection(); });
    }

    void add(const Entry& entry) {
        auto* item = new QTreeWidgetItem({entry.code, entry.text});
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        addTopLevelItem(item);
    }

    // The result is a list of its own, so callers can delete or take items while they walk through
    // it.
    QList<QTreeWidgetItem*> all() const { return findItems({}, Qt::MatchContains); }

    Entries entries() const {
        Entries entries;
        for (const QTreeWidgetItem* item : all())
            entries.push_back(entryOf(*item));
        return entries;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A list that has just taken the focus shows its current item without selecting it.
            if (selectedItems().isEmpty() && currentItem())
                currentItem()->setSelected(true);
            sendSelection();
        } else if (event->key() == Qt::Key_Question)
            selectAll();
        else
            QTreeWidget::keyPressEvent(event);
    }

    // A drop within the chosen list reorders it, if it is unsorted. A drop between the lists of
    // one mover sends the source's selection across, but only once control is back in the event
    // loop, because sending deletes items that the drag in progress may still use. Drops from
    // elsewhere change nothing.
    void dropEvent(QDropEvent* event) override {
        auto* from = dynamic_cast<List*>(event->source());
        if (from == this && away_ == Direction::Remove && !isSortingEnabled())
            placeSelectionBefore(itemAt(event->position().toPoint()));
        else if (from && from != this && &from->mover_ == &mover_)
            QTimer::singleShot(0, from, [from] { from->sendSelection(); });
        // The items are moved here; Qt must neither copy nor remove them.
        event->setDropAction(Qt::IgnoreAction);
        // QTreeWidget's own dropEvent, which would end the dragging state, is not called, so that
        // is done here.
        setState(NoState);
        viewport()->update();
    }

private:
    void sendSelection() {
        mover_.form_.act([this] { mover_.adduno(away_); });
    }

    // Moves the selected items before the target, or to the end without one, and keeps their
    // order. From A B C D, with B and D selected and A the target, the list becomes B A C D and
    // then B D A C.
    void placeSelectionBefore(QTreeWidgetItem* target) {
        // A selected target would itself be taken out and leave no index to insert at.
        if (target && target->isSelected())
            return;
        for (QTreeWidgetItem* item : all()) {
            if (!item->isSelected())
                continue;
            // Taking the item out shifts the indexes, so the place to insert is read only
            // afterwards.
            takeTopLevelItem(indexOfTopLevelItem(item));
            insertTopLevelItem(target ? indexOfTopLevelItem(target) : topLevelItemCount(), item);
        }
    }

    ListMover& mover_;
    Direction away_;
};

ListMover::ListMover(Form& form, const QString& availableTitle, const QString& chosenTitle, Kind kind)
    : QWidget(&form), form_(form), available_(new List(*this, Direction::Add, kind == Kind::Sorted)),
      chosen_(new List(*this, Direction::Remove, kind == Kind::Sorted)), buttons_(new QWidget(this)) {
    const Texts& texts = kind == Kind::Sorted ? sortedTexts : orderedTexts;
    available_->setObjectName(texts.available);
    chosen_->setObjectName(texts.chosen);

    auto* column = new QVBoxLayout(buttons_);
    column->setContentsMargins({});
    for (std::size_t index = 0; index < buttonMoves.size(); ++index) {
        // The button's action keeps this reference after the loop; it stays valid because
        // buttonMoves lives as long as the program.
        const ButtonMove& does = buttonMoves[index];
        const Item button = comando(texts.buttons[index].name, {}, [this, &does] { move(does.direction, does.all); })
                                .icon(does.icon)
                                .tip(texts.buttons[index].tip);
        column->addWidget(button.place(form).widget);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->addWidget(new QLabel(availableTitle), 0, 0);
    grid->addWidget(new QLabel(chosenTitle), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addWidget(buttons_, 1, 1, Qt::AlignVCenter);
    grid->addWidget(chosen_, 1, 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An Ordered mover starts disabled and needs habilitar(true).
    habilitar(kind == Kind::Sorted);
}

// Nothing compares the two lists: an entry passed in both shows in both.
void ListMover::setAvailable(const Entries& entries, const Entries& chosen) {
    available_->clear();
    chosen_->clear();
    for (const Entry& entry : entries)
        available_->add(entry);
    for (const Entry& entry : chosen)
        chosen_->add(entry);
}

ListMover::Entries ListMover::available() const {
    return available_->entries();
}

ListMover::Entries ListMover::chosen() const {
    return chosen_->entries();
}

void ListMover::habilitar(bool allowed) {
    // A disabled parent widget also makes isEnabled() false in move(), so moves between the lists
    // stop then too.
    buttons_->setEnabled(allowed);
}

void ListMover::adduno(Direction direction) {
    move(direction, false);
}

void ListMover::addtodos(Direction direction) {
    move(direction, true);
}

// Items move one at a time: hook, deletion, new item, onChange. If the hook throws at B while A, B
// and C are selected, A has already moved and B and C stay. The hooks must not refill the lists,
// since the items still to move are held by pointer.
void ListMover::move(Direction direction, bool all) {
    if (!buttons_->isEnabled())
        return;
    const bool adding = direction == Direction::Add;
    QList<QTreeWidgetItem*> items = source(direction).all();
    items.removeIf([all](const QTreeWidgetItem* item) { return !all && !item->isSelected(); });
    for (const QTreeWidgetItem* item : items) {
        const Entry entry = entryOf(*item);
        if (const auto& hook = adding ? onAdd : onRemove)
            hook(entry);
        delete item;
        (adding ? chosen_ : available_)->add(entry);
        if (onChange)
            onChange(form_);
    }
}

} // namespace nivar
