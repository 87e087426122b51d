/*
 * Turns nested descriptions of a form into Qt widgets and layouts. An Item holds a function that
 * runs when the item is placed on a form and answers a Placed: the widget, its label if it has
 * one, and whether it grows wide or tall. A container places its items first, lays them out on a
 * panel of its own and answers that panel as a Placed, so containers nest freely. Visibility that
 * depends on the form's state is registered with onRefresh during placing and worked out again at
 * each refresh.
 */
#include "forms/layout.h"

#include "forms/form.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace nivar {
namespace {

constexpr int gap = 10;
constexpr int rowGap = 6;

// Items that answer no widget are dropped here, so the containers can use the widget of what
// remains without a check; the order is kept.
std::vector<Placed> placeAll(Form& form, const Items& items) {
    std::vector<Placed> placed;
    for (const Item& item : items) {
        if (const Placed one = item.place(form); one.widget)
            placed.push_back(one);
    }
    return placed;
}

bool anyOf(const std::vector<Placed>& items, bool Placed::*trait) {
    return std::ranges::any_of(items, [&](const Placed& item) { return item.*trait; });
}

template <typename Layout>
Layout* panel(Form& form, int spacing) {
    // The layout is installed on a new widget, which callers reach through parentWidget() and hand
    // on as the item.
    auto* layout = new Layout(new QWidget(&form));
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    return layout;
}

/// The item as one widget, with its label beside it.
QWidget* withLabel(Form& form, const Placed& item) {
    if (!item.label)
        return item.widget;
    auto* row = panel<QHBoxLayout>(form, gap);
    row->addWidget(item.label);
    // A wide box takes the spare width; beside any other, the stretch added below takes it, which
    // keeps the box next to its label.
    row->addWidget(item.widget, item.wide ? 1 : 0);
    if (!item.wide)
        row->addStretch();
    return row->parentWidget();
}

// A widget on which the property was never set reads as false, so plain fields need no mark.
bool isBlock(const Placed& item) {
    return item.widget->property("block").toBool();
}

/// A box of several lines: a note that shows more than one, or choices one under another.
bool isTallBox(const Placed& item) {
    if (!item.label)
        return false;
    // With a label 16 pixels high, a note counts as tall from 37 pixels on (2 * 16 + 4 = 36 is not
    // enough).
    if (item.widget->inherits("QPlainTextEdit") || item.widget->inherits("QTextEdit"))
        return item.widget->sizeHint().height() > 2 * item.label->sizeHint().height() + 4;
    const auto* column = qobject_cast<const QBoxLayout*>(item.widget->layout());
    return column && column->direction() == QBoxLayout::TopToBottom && column->count() > 1;
}

Placed block(QWidget* widget, bool tall) {
    widget->setProperty("block", true);
    return {.widget = widget, .wide = true, .tall = tall};
}

/// A row whose items are all hidden leaves no gap behind.
void collapseWhenEmpty(Form& form, QWidget* container, const std::vector<Placed>& items) {
    // A widget not shown yet also reports isHidden(); the attribute tells that it was hidden by an
    // explicit call. Without it, a form still being built would find all its rows empty.
    const auto hidden = [](const QWidget* widget) {
        return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    };
    // The captures are copies, since the function runs long after the caller's list is gone.
    form.onRefresh([=] {
        const bool empty = std::ranges::all_of(items, hidden, &Placed::widget);
        if (empty != hidden(container))
            container->setHidden(empty);
    });
}

Placed placeFields(Form& form, const Items& items, int columns) {
    const std::vector<Placed> placed = placeAll(form, items);
    const bool labelled = std::ranges::any_of(placed, [](const Placed& item) { return item.label != nullptr; });
    // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows. With no items there are 0 rows,
    // but then the loop that divides by them does not run.
    const int rows = (int(placed.size()) + columns - 1) / columns;
    auto* grid = panel<QGridLayout>(form, rowGap);
    grid->setHorizontalSpacing(gap);
    for (int index = 0; index < std::ssize(placed); ++index) {
        const Placed& item = placed[index];
        const int row = index % rows;
        // Items run down before they run across, and each column of items takes three of the grid:
        // label, box and gap. With 3 rows, item 4 stands in row 1 with its label in grid column 3
        // and its box in 4.
        const int column = index / rows * 3;
        const Qt::Alignment alignment = item.wide ? Qt::Alignment() : Qt::AlignLeft;
        if (isTallBox(item)) {
            // Beside a box of several lines the label stands level with its first line.
            item.label->setContentsMargins(0, 4, 0, 0);
            grid->addWidget(item.label, row, column, Qt::AlignTop);
        } else if (item.label) {
            grid->addWidget(item.label, row, column);
        }
        // An item without a label spans the label's column too if it is a block or if no item has
        // a label; otherwise it lines up under the other boxes.
        if (!item.label && (!labelled || isBlock(item)))
            grid->addWidget(item.widget, row, column, 1, 2, alignment);
        else
            grid->addWidget(item.widget, row, column + 1, alignment);
        grid->setRowStretch(row, item.tall ? 1 : 0);
        grid->setColumnStretch(column + 1, 1);
        if (column > 0)
            grid->setColumnMinimumWidth(column - 1, gap);
    }
    // Columns of boxes that none of them fills keep together, and the slack goes after the last.
    if (columns > 1 && !anyOf(placed, &Placed::wide)) {
        // Undoes the stretch given to the box columns above (1, 4 and 7 for three columns) and
        // gives it to the unused column after them, here 9.
        for (int column = 1; column < columns * 3; column += 3)
            grid->setColumnStretch(column, 0);
        grid->setColumnStretch(columns * 3, 1);
    }
    const bool tall = anyOf(placed, &Placed::tall);
    // The empty row after the last takes the spare height, unless a tall item is there to use it.
    grid->setRowStretch(rows, tall ? 0 : 1);
    collapseWhenEmpty(form, grid->parentWidget(), placed);
    return block(grid->parentWidget(), tall);
}

Placed placeDown(Form& form, const Items& items) {
    const std::vector<Placed> placed = placeAll(form, items);
    auto* column = panel<QVBoxLayout>(form, gap);
    for (const Placed& item : placed) {
        // A row that asks for 300 pixels gets a stretch of 30 and one of 100 gets 10; the minimum
        // of 1 keeps a very short tall part growing.
        QWidget* row = withLabel(form, item);
        // Parts that grow share the height in proportion to what each asks, so that none gets less.
        column->addWidget(row, item.tall ? std::max(1, row->sizeHint().height() / 10) : 0);
    }
    const bool tall = anyOf(placed, &Placed::tall);
    // Room left below short content goes under it. The spacer does not ask for that room, so a frame
    // around this column stays as short as what it holds.
    if (!tall && placed.size() > 1) {
        // A lone item gets no spacer, which is the case of the content that fill passes.
        column->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Preferred));
        column->setStretch(column->count() - 1, 1);
    }
    return block(column->parentWidget(), tall);
}

Placed placeAcross(Form& form, const Items& items) {
    const std::vector<Placed> placed = placeAll(form, items);
    auto* row = panel<QHBoxLayout>(form, gap);
    for (const Placed& item : placed) {
        // The first label stays out of the row, as it can be handed up with the row itself.
        if (item.label && &item != &placed.front())
            row->addWidget(item.label);
        row->addWidget(item.widget, item.wide ? 1 : 0);
    }
    if (!anyOf(placed, &Placed::wide))
        row->addStretch();
    collapseWhenEmpty(form, row->parentWidget(), placed);
    // A row needs a block among its items to grow downwards: a stretch() between plain boxes, tall
    // but no block, only widens it.
    const bool tall = anyOf(placed, &Placed::tall) && std::ranges::any_of(placed, isBlock);
    // Led by a plain field, the row passes for a field with that label, so a surrounding grid
    // lines the label up with its others. The check for an empty list must come before front().
    if (!placed.empty() && !isBlock(placed.front()))
        return {row->parentWidget(), placed.front().label, true, tall};
    return block(row->parentWidget(), tall);
}

Placed placeStrip(Form& form, const Items& items) {
    const std::vector<Placed> placed = placeAll(form, items);
    auto* grid = panel<QGridLayout>(form, 2);
    grid->setHorizontalSpacing(gap);
    // Labels go in grid row 0 and boxes in row 1, so a box without a label still stands level with
    // the rest.
    for (int column = 0; const Placed& item : placed) {
        if (item.label)
            grid->addWidget(item.label, 0, column);
        grid->addWidget(item.widget, 1, column, item.wide ? Qt::Alignment() : Qt::AlignLeft);
        grid->setColumnStretch(column++, item.wide ? 1 : 0);
    }
    // The column after the last takes the slack when no item is wide, which keeps the boxes
    // together at the left.
    grid->setColumnStretch(int(placed.size()), anyOf(placed, &Placed::wide) ? 0 : 1);
    return block(grid->parentWidget(), false);
}

/// Puts the content inside the frame, with a margin. True when it grows downwards.
bool fill(Form& form, QWidget* frame, const Item& content) {
    // Placing the content as a column of one puts its label beside it, so the frame has a single
    // widget to hold.
    const Placed inside = placeDown(form, {content});
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->addWidget(inside.widget);
    return inside.tall;
}

// The role is captured as a pointer, not a copy, so it must outlive the item; the callers here
// pass literals.
Item label(const QString& text, const QString& name, const char* role) {
    return Item([=](Form& form) {
        auto* label = new QLabel(text, &form);
        label->setObjectName(name);
        // Text that looks like markup is shown as it is written.
        label->setTextFormat(Qt::PlainText);
        label->setProperty("role", role);
        return Placed{label};
    });
}

} // namespace

// The spec is copied into the function, because the field is created only when the item is placed.
Item::Item(const FieldSpec& spec)
    : Item([spec](Form& form) {
          const Field& field = Field::create(form, spec.rules());
          return Placed{&field.box(), field.label(), spec.rules().wide};
      }) {}

// The widget exists before the item is placed, and the form becomes its parent only then. Placing
// the item again would move this same widget, not make another.
Item::Item(QWidget* widget)
    : Item([widget](Form& form) {
          widget->setParent(&form);
          // Only a policy that expands counts: a widget that expands downwards becomes a tall
          // block, one that expands just sideways is a wide plain item.
          const Qt::Orientations grows = widget->sizePolicy().expandingDirections();
          return grows.testFlag(Qt::Vertical) ? block(widget, true)
                                              : Placed{widget, nullptr, grows.testFlag(Qt::Horizontal)};
      }) {}

Items joined(Items first, const Items& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Fields::Fields(Items items, int columns) : Item([=](Form& form) { return placeFields(form, items, columns); }) {}

Down::Down(Items items) : Item([=](Form& form) { return placeDown(form, items); }) {}

Across::Across(Items items) : Item([=](Form& form) { return placeAcross(form, items); }) {}

Strip::Strip(Items items) : Item([=](Form& form) { return placeStrip(form, items); }) {}

Buttons::Buttons(std::initializer_list<Item> buttons)
    : Item([items = Items(buttons)](Form& form) {
          auto* row = panel<QHBoxLayout>(form, 8);
          row->setContentsMargins(0, 4, 0, 0);
          // The stretch comes before the buttons and so pushes them to the right; their labels, if
          // any, are not added.
          row->addStretch();
          for (const Placed& item : placeAll(form, items))
              row->addWidget(item.widget);
          return block(row->parentWidget(), false);
      }) {}

Group::Group(const QString& title, const Item& content)
    : Item([=](Form& form) {
          auto* frame = new QGroupBox(title, &form);
          return block(frame, fill(form, frame, content));
      }) {}

Tabs::Tabs(std::vector<TabPage> pages)
    : Item([=](Form& form) {
          auto* tabs = new QTabWidget(&form);
          tabs->setObjectName("paginas");
          // Ctrl+Tab and Ctrl+PgDown turn the pages (`Form::turnTab`); the bar takes no focus of its own, so that a
          // form opens on its first field.
          tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
          for (const TabPage& page : pages) {
              auto* sheet = new QWidget;
              fill(form, sheet, page.content);
              // Hiding or disabling a tab leaves the indices of the others as they are, so the
              // index captured below keeps naming this page.
              const int index = tabs->addTab(sheet, page.title);
              if (page.shownIf)
                  form.onRefresh(
                      [&form, tabs, index, shown = page.shownIf] { tabs->setTabVisible(index, shown(form)); });
              if (page.enabledIf)
                  form.onRefresh(
                      [&form, tabs, index, enabled = page.enabledIf] { tabs->setTabEnabled(index, enabled(form)); });
          }
          return block(tabs, true);
      }) {}

Item etiqueta(const QString& text, const QString& name) {
    return label(text, name, "label");
}

Item hint(const QString& text, const QString& name) {
    return label(text, name, "hint");
}

Item linadivision() {
    return Item([](Form& form) {
        auto* line = new QFrame(&form);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet("color: #d3dae2");
        return block(line, false);
    });
}

// Grows both ways but is not marked as a block, which placeAcross relies on.
Item stretch() {
    return Item([](Form& form) { return Placed{new QWidget(&form), nullptr, true, true}; });
}

Item shownIf(Condition condition, const Item& item) {
    return Item([=](Form& form) {
        Placed placed = item.place(form);
        // Wrapped, so that this condition and those of the fields inside do not undo each other.
        for (QWidget** part : {&placed.widget, &placed.label}) {
            if (!*part)
                continue;
            auto* wrapper = panel<QVBoxLayout>(form, 0);
            wrapper->addWidget(*part);
            // The wrapper takes the item's place, so it must carry the mark for isBlock to judge
            // it as it would the part inside.
            wrapper->parentWidget()->setProperty("block", (*part)->property("block"));
            *part = wrapper->parentWidget();
            // Captures the wrapper, not the part, since the pointer was replaced just above; the
            // label's wrapper follows the same condition as the box's.
            form.onRefresh([&form, widget = *part, condition] { widget->setVisible(condition(form)); });
        }
        return placed;
    });
}

// The description is asked for at placing, with the form at hand, and is not asked for again at a
// refresh.
Item deferred(std::function<Item(Form&)> describe) {
    return Item([describe](Form& form) { return describe(form).place(form); });
}

} // namespace nivar
