#pragma once

#include "forms/form.h"
#include "forms/grid.h"
#include "forms/record_bar.h"

namespace nivar {

/// A list of bands of days under a bar, with boxes in which one band is entered.
class BandForm : public Form {
protected:
    using Form::Form;

    bool isEditing() const { return mode() != Mode::Browse; }
    /// A bar that starts with the button for a new band, which saves while one is being edited.
    RecordBar* startBar();
    /// A button that reverts while a band is being edited, and otherwise is that command.
    void addRevertOr(RecordBar& bar, const QString& name, const BarCommand& command);
    void finishBar(RecordBar& bar);
    static BarCommand deleteCommand(Action action, bool enabled = true, const QKeySequence& key = Qt::Key_Delete);

    virtual void startNew() = 0;
    virtual void save() = 0;
    virtual void revert() = 0;

    bool mayClose() override { return !isEditing(); }
};

} // namespace nivar
