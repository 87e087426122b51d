/*
 * Builds a bar whose buttons have no fixed look or task. Each button keeps a function that
 * describes it, which is called on a refresh to dress the button, on a key to see whether the key
 * applies, and on a click or key to get the action. Clicks and keys share one routine, so both
 * commit the field, act and tell the form in the same order.
 */
#include "forms/record_bar.h"

#include "forms/form.h"
#include "forms/style.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace nivar {
namespace {

void dress(QToolButton& button, const BarCommand& command) {
    const QString key = keyText(command.key);
    // The key follows the caption in parentheses, or stands alone where there is no caption.
    button.setText(command.caption.isEmpty() ? key : command.caption + (key.isEmpty() ? "" : " (" + key + ')'));
    button.setProperty("keyText", key);
    button.setToolTip(command.tip);
    button.setEnabled(command.enabled);
    button.setVisible(command.shown);
    // The name of the icon is kept on the button, so that a refresh builds the icon again just
    // when it changes.
    if (button.property("iconName") != command.icon) {
        button.setProperty("iconName", command.icon);
        button.setIcon(icon(command.icon, command.icon == "trash" ? colours::danger : colours::accent));
    }
    // A button that changes its caption never shrinks, so the bar keeps still.
    button.setMinimumWidth(std::max(button.minimumWidth(), button.sizeHint().width()));
}

} // namespace

RecordBar::RecordBar(Form& form) : QFrame(&form), form_(form), row_(new QHBoxLayout(this)) {
    setObjectName("barra");
    row_->setContentsMargins(8, 4, 8, 4);
    row_->setSpacing(0);
}

void RecordBar::addButton(const QString& name, const QList<QKeySequence>& keys, std::function<BarCommand()> describe) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click leaves the focus in the field being typed in, which is why the routine below commits
    // that field itself.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize({20, 20});
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setPointSize(*button, 8);
    row_->addWidget(button);

    const Action run = [describe](Form& form) {
        // Described again at the moment of use, since the form may have changed after the last
        // refresh.
        const BarCommand command = describe();
        const bool leavesFieldAlone =
            command.key == QKeySequence(Qt::Key_Escape) || command.key == QKeySequence(Qt::Key_F3);
        // What the command says wins over the rule by key: an Esc command with commitsField set to
        // true still commits.
        if (command.commitsField.value_or(!leavesFieldAlone))
            form.commitField();
        command.action(form);
        // Every command of the bar moves off, begins, saves or drops what the form shows.
        form.changeLeft();
    };
    connect(button, &QToolButton::clicked, this, [this, run] { form_.act(run); });
    // Every key the button can have is bound once, and the condition lets through the one it has
    // now. A button given two keys that currently describes the second does not answer to the
    // first.
    for (const QKeySequence& key : keys) {
        const Condition applies = [this, describe, key] {
            // A hidden bar's keys go to the window's other controls.
            if (isHidden())
                return false;
            const BarCommand command = describe();
            // keyAlways makes up for a disabled button, but not for one that is not shown.
            return command.key == key && command.shown && (command.enabled || command.keyAlways);
        };
        form_.bind({key, run, applies, false});
    }
    form_.onRefresh([button, describe] { dress(*button, describe()); });
}

void RecordBar::addSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(13);
    line->setStyleSheet("color: #d3dae2");
    row_->addWidget(line);
}

void RecordBar::addModeBadge() {
    auto* badge = new QLabel("Modificando", this);
    badge->setProperty("role", "badge");
    badge->setAlignment(Qt::AlignCenter);
    QSizePolicy policy = badge->sizePolicy();
    // The hidden badge keeps its place, so the bar does not shift when the mode changes.
    policy.setRetainSizeWhenHidden(true);
    badge->setSizePolicy(policy);
    badge->setFixedWidth(104);
    // The stretch pushes the badge to the right end; whatever is added to the bar later stands to
    // the right of it.
    row_->addStretch();
    row_->addWidget(badge, 0, Qt::AlignVCenter);
    form_.onRefresh([this, badge] {
        // Browse mode also sets "Modificando" here, which goes unseen because the next line hides
        // the badge.
        badge->setText(form_.mode() == Mode::New ? "Nuevo" : "Modificando");
        badge->setVisible(form_.mode() != Mode::Browse);
    });
}

} // namespace nivar
