#pragma once

#include "forms/callbacks.h"

#include <QFrame>
#include <QKeySequence>

#include <optional>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace nivar {

/// What a button of the bar looks like and does at some moment.
struct BarCommand {
    QString caption;
    QString icon;
    QString tip;
    QKeySequence key;
    Action action;
    bool enabled = true;
    bool shown = true;
    /// Whether the field being typed in is validated first. Unless said, it is for every key but those that leave it
    /// alone: Esc, which reverts or closes, and the search key.
    std::optional<bool> commitsField;
    /// Its key acts even while the button is disabled.
    bool keyAlways = false;
};

/// A row of tool buttons over a form, each of which is described anew whenever the form refreshes.
class RecordBar : public QFrame {
public:
    explicit RecordBar(Form& form);

    /// `keys` are all the keys that the button can have.
    void addButton(const QString& name, const QList<QKeySequence>& keys, std::function<BarCommand()> describe);
    void addSeparator();
    /// Takes up the slack, and says whether a row is being added or modified.
    void addModeBadge();

private:
    Form& form_;
    QBoxLayout* row_;
};

} // namespace nivar
