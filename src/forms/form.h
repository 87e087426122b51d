#pragma once

#include "core/form_rights.h"
#include "forms/field.h"
#include "forms/layout.h"
#include "forms/workspace.h"

#include <QDialog>
#include <QPointer>

namespace nivar {

/// The window that a dialog opened now belongs to: the modal window on top where one is open, since after an earlier
/// dialog closes the desktop may not have given the activation back to it yet; the active window otherwise. A dialog
/// made its child stays above it, and the desktop gives the activation back to it when the dialog closes.
QWidget* dialogOwner();

/// While it lives, a dialog is open: it remembers the window that was active and the control that had the focus, and
/// gives the focus back to them when it goes, so that the next keys reach the form that opened the dialog and not the
/// window that the desktop happens to choose.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_, control_;
};

struct KeyBinding {
    QKeySequence key;
    Action action;
    /// When false the key goes on to the focused control.
    Condition applies;
    /// A search key leaves the half-typed field alone.
    bool commitsField = true;
    /// When true the key does nothing at all, as a disabled button's: it goes neither to the action nor to the
    /// focused control, unless another binding of the key applies.
    Condition blocked = {};
};

/// The base form `formbase`: every window and dialog derives from it. It owns the fields, moves on with Enter,
/// dispatches the function keys, and is the one place where an action's failure is caught.
class Form : public QDialog {
public:
    Form(Workspace& workspace, const QString& name, const QString& caption);
    ~Form() override;

    /// Builds the window from its description, under an optional bar.
    void setBody(const Item& body, QWidget* bar = nullptr);

    /// A field by its control name or its column.
    Field& operator[](const QString& name) const;
    Field* findField(const QString& name) const;
    const std::vector<Field*>& fields() const { return fields_; }
    /// A button, label or other control by its name.
    template <typename Widget = QWidget>
    Widget& control(const QString& name) const {
        if (auto* widget = findChild<Widget*>(name))
            return *widget;
        throw std::out_of_range("No existe el control " + name.toStdString() + ".");
    }
    /// The value of each field, by its column.
    Row values() const;
    /// Shows in each field the row's column of its name, where the row has one.
    void setValues(const Row& row);
    /// Refuses at the first required field that is shown and empty.
    void checkRequired() const;

    /// Which fields can be edited. A form that never sets it has them all open.
    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    /// Runs a user's action: shows what it throws, focuses the field that a refusal names, and refreshes.
    /// True when it ran to its end.
    bool act(const Action& action);
    /// Validates what the user has typed in the current field and not yet left; throws its refusal.
    void commitField();
    void bind(KeyBinding binding);
    /// The keys that the form answers itself, the latest first.
    const std::vector<KeyBinding>& keyBindings() const { return keys_; }
    void onKey(const QKeySequence& key, Action action) { bind({key, std::move(action)}); }

    /// A document dropped, a change cancelled, a record loaded or saved: nothing typed or refused before stays on the
    /// screen or is read again, and every bound field shows its controller's value, a list the first choice of it.
    /// `act` calls it itself once an action has left the change (`changeLeft`, the mode back to Browse, or the
    /// document named by `followDocument` another); a form calls it only where its own code loads a record again.
    void showStored();
    /// Said by a command of the document's own (its record bar's, `DocumentCommands`, a line's commands) that has run
    /// to its end: it began, saved, dropped, reverted, loaded or moved off what was under entry, and once the action
    /// ends the form shows what is stored.
    void changeLeft() { ++changesLeft_; }
    /// Names the document that the form shows and its state, asked before and after each action, for a form whose
    /// keys of its own open, drop, save or load a document without a command of the document's: an action that
    /// changes it has left the change.
    void followDocument(std::function<QString()> document) { document_ = std::move(document); }

    /// Applies every enabledIf and shownIf again.
    void refresh();
    void onRefresh(std::function<void()> work) { refreshers_.push_back(std::move(work)); }
    /// Focuses a field or control, turning to its tab. False when it cannot take the focus.
    bool focus(const QString& name);
    bool focus(QWidget& widget);
    void focusFirstField();

    /// The right of a form that keeps no rights of its own and that the menu's right alone guards, as each of its
    /// writes reads it again inside its transaction (`requirePostingRight`).
    PostingRight menuRight(RightKind kind) const { return {objectName(), kind, menuRightOnly}; }

    /// What opens a form as a dialog: the user's own key, to type into it (the payment by F9, a lookup), or the
    /// program of its own, as what an action leads to (the print after a save). It decides where the keys typed before
    /// the dialog could be read go (`TypeAhead`).
    enum class Opened { ByTheUsersKey, OfItsOwn };
    /// Shows the form as a dialog and waits. True when it was closed with accept().
    bool showModal(Opened opened = Opened::ByTheUsersKey);
    void reject() override;
    void done(int result) override;

    Workspace& workspace;
    Session& session;

    /// Whether its date fields read and show the month first; a form may switch them for the rest of its life.
    bool datesMonthFirst = false;
    /// Whether the user may resize the form, where the workstation allows it.
    bool prp_ajustable = true;
    /// Whether the user may resize it even where the workstation keeps forms at their size, as a preview must be.
    bool alwaysResizable = false;
    /// Whether the form opens as high as the screen, as one that a cashier faces all day does, rather than at the
    /// height it was laid out for.
    bool fillsTheScreensHeight = false;
    /// Who wrote the form and who last changed it, with the dates; a double click on its background shows them.
    QString fecha_desarrollo = "28/12/2001";
    int codigo_programador = 7;
    QString fecha_modifica = "28/12/2001";
    int codigo_modifica = 7;

protected:
    /// Asked when the user closes the form, by Esc or by its close box.
    virtual bool mayClose() { return true; }
    /// Runs once the form is certain to close.
    virtual void closing() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class Field;

    bool pressKey(QWidget& target, const QKeyEvent& key);
    /// F2 to F12 and Esc, which act on the form wherever the cursor stands.
    static bool isFormsKey(const QKeyEvent& key);
    bool leave(Field& field, bool forwards);
    /// Alt and a letter that no shortcut took: the button whose caption marks it, accented or not, is pressed when it
    /// may be; true when a button of the window carries that letter, so that it is not typed.
    bool pressMnemonic(Qt::Key code);
    /// Ctrl+Tab, Ctrl+PgDown and their backward keys: turns the pages that hold the control, or else the window's
    /// first pages, to the next page that can be chosen.
    bool turnTab(const QWidget& target, int step);
    bool resizable() const;
    void prepareWindow();
    /// Puts the window where it is seen whole: a dialog centred on the window that opened it, a form in the work area.
    void placeWindow();
    void offerDesignSize();
    void showCredits();

    std::vector<Field*> fields_;
    std::vector<KeyBinding> keys_;
    std::vector<std::function<void()>> refreshers_;
    /// The field that holds typing not yet validated.
    Field* pending_ = nullptr;
    std::function<QString()> document_;
    /// Counts the commands that have left the change (`changeLeft`).
    int changesLeft_ = 0;
    /// The key being pressed is an Enter or a Tab, whose action is a field's own (`ActionsKey`).
    bool endsAField_ = false;
    /// Counts calls of focus(), so that Enter does not move on after a rule has chosen the next field.
    int focusRequests_ = 0;
    Mode mode_ = Mode::New;
    /// The window has been on the screen, and so has its size.
    bool shown_ = false;
    /// The suite's menu option of this form.
    QString prp_codiopcion;
};

} // namespace nivar
